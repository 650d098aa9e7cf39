#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Stato.h"
#include "support/figli.h"
#include "support/sopra.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Every case starts from the program's start values, whatever the cases before it left.
class StatoAzzerato : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { shared::AzzeraStatoProgramma(); }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    shared::CollegaAvvisi();
    if (const testsupport::Figlio figlio = testsupport::FiglioRichiesto(argc, argv))
        return figlio();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::SorvegliaControlliMostrati();
    ::testing::UnitTest::GetInstance()->listeners().Append(new StatoAzzerato);
    return RUN_ALL_TESTS();
}
