#include "platform_dao/fixture.h"
#include "support/traccia.h"

namespace {

using daotest::DaoTest;

// A rollback that fails in the destructor of a transaction cannot throw: it leaves a warning with
// the error's number and description in the program's trace.
TEST_F(DaoTest, FailedRollbackOfATransactionIsTraced)
{
    testsupport::TracciaCatturata traccia;
    {
        dao::Transaction t;
        dao::defaultWorkspace().rollback();
    }
    ASSERT_EQ(traccia.righe().size(), 1u);
    EXPECT_EQ(traccia.righe()[0].tipo, QtWarningMsg);
    const QString& riga = traccia.righe()[0].testo;
    EXPECT_TRUE(riga.contains(QString::number(dao::errNoTransaction))) << riga.toStdString();
    EXPECT_TRUE(riga.contains(dao::Error(dao::errNoTransaction).description())) << riga.toStdString();
    EXPECT_TRUE(riga.contains(QStringLiteral("Transaction"))) << riga.toStdString();
}

} // namespace
