// The declaration held by another program is not printed; a print writes only the register
// number and date into the header row.
#include "AiutoBolla.h"

#include "support/RigaTenuta.h"

#include <QFileInfo>

using namespace aiutobolla;
using namespace printing;

namespace {

// Both tests take the whole header row before and after a print, so a write to an unexpected
// column is noticed as well.
class InUso : public ConBolla {
protected:
    // Every column of the header row, as text.
    QStringList RigaTestata()
    {
        // SELECT * takes in columns added later without a change here.
        auto rs = Db().openSnapshot(QStringLiteral("SELECT * FROM Modellobase WHERE BolKey = ?"), {chiave});
        QStringList r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r << rs->field(i).name() + '=' + rs->field(i).text();
        return r;
    }
};

TEST_F(InUso, HeldByAnotherProgramNothingPrinted)
{
    Testata({{"BolDFS", "S"}, {"BolNumeroPS", 0}});
    // The row must be held before the print starts, hence the check of pronto.
    testsupport::RigaTenuta figlio(Db().path(), QStringLiteral("Modellobase"), {chiave});
    ASSERT_TRUE(figlio.pronto()) << figlio.errori().toStdString();

    const QStringList prima = RigaTestata();
    // Emptied first, so that finding it empty afterwards shows that the print named no file.
    lavoro.FileStampa.clear();
    StampaBase(QStringLiteral("I"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    // The two-argument arg fills %2 and %3 in one pass, so a percent sign in the user name is not
    // taken for a marker.
    const QString atteso = QStringLiteral("ATTENZIONE LA BOLLA  %1  E' IN USO DALL'UTENTE  %2  SUL PC  %3")
                               .arg(chiave)
                               .arg(dao::Workspace::userName(), dao::Workspace::hostName());
    EXPECT_EQ(risposte.last().text, atteso);
    EXPECT_TRUE(lavoro.FileStampa.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(NomeFileStampa(aperto.modello, QStringLiteral("EXB"))));
    EXPECT_EQ(RigaTestata(), prima);

    // The row is let go only after the last comparison.
    EXPECT_EQ(figlio.lascia(), 0) << figlio.errori().toStdString();
}

TEST_F(InUso, PrintWritesOnlyTheRegisterNumberAndDate)
{
    // The number 14 is already there and 30 December 1899 is the zero date of DAO, so only the
    // date is left to write.
    Testata({{"BolDFS", "S"}, {"BolNumeroPS", 14}, {"BolDataPS", QDate(1899, 12, 30)}, {"BolCumulativa", "N"}});
    Articolo(1, {{"Bol35Lordo", 5}});
    const QStringList prima = RigaTestata();
    StampaBase(QStringLiteral("I"));
    EXPECT_TRUE(risposte.shown().empty());
    const QStringList dopo = RigaTestata();
    ASSERT_EQ(dopo.size(), prima.size());
    QStringList cambiate;
    // Each entry is name=value; the part before the first = is the column name.
    for (int i = 0; i < dopo.size(); ++i)
        if (dopo[i] != prima[i])
            cambiate << dopo[i].section('=', 0, 0);
    EXPECT_EQ(cambiate, QStringList{QStringLiteral("BolDataPS")});
    EXPECT_EQ(
        Db().openSnapshot("SELECT BolDataPS FROM Modellobase WHERE BolKey = ?", {chiave})->field(0).value().toDate(),
        QDate(2012, 3, 5));
    // A reprint changes nothing.
    StampaBase(QStringLiteral("I"));
    // The date is now filled in, so the second print must leave the row as the first left it.
    EXPECT_EQ(RigaTestata(), dopo);
}

} // namespace
