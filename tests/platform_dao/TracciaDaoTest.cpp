#include "platform_dao/fixture.h"
#include "support/traccia.h"

#include <QLoggingCategory>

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

// A text that is no date reads as no date, by design: a debug line of the data layer's own
// category, silent unless debug is on there.
TEST_F(DaoTest, AFallbackOfTheLayerIsTracedAtDebug)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('C1', 'non una data')");
    auto rs = db->openSnapshot("SELECT CliNome FROM Clienti");
    {
        testsupport::TracciaCatturata traccia;
        EXPECT_FALSE(rs->field(0).toDate().isValid());
        EXPECT_TRUE(traccia.righe().empty());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("sarvelex.dao.debug=true"));
    testsupport::TracciaCatturata traccia;
    EXPECT_FALSE(rs->field(0).toDate().isValid());
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(traccia.righe().size(), 1u);
    EXPECT_EQ(traccia.righe()[0].tipo, QtDebugMsg);
    EXPECT_TRUE(traccia.righe()[0].testo.contains(QStringLiteral("toDate"))) << traccia.righe()[0].testo.toStdString();
    EXPECT_TRUE(traccia.righe()[0].testo.contains(QStringLiteral("error"))) << traccia.righe()[0].testo.toStdString();
}

} // namespace
