// The indexes a company file made by an older program lacks, made at its opening with their
// progress told as they are made.
#include "platform/dao/dao.h"
#include "shared/dati/Indici.h"
#include "support/figli.h"
#include "support/tempdir.h"

#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <csignal>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The environment variable that carries the path of the test's database to the child programs,
// which share no memory with the test.
constexpr char kFile[] = "SARVEL_FILE_INDICI";
// Rows of Bolle, and so the weight of one index in the progress. A report that is a multiple of it
// falls on the border between two indexes; any other falls inside one.
constexpr int kRighe = 40000;

// The order counts: the interrupted test expects the first index finished and the other two still
// missing. The names hold a dot, so SQL must quote them.
const shared::Indice kIndici[] = {
    {"Bolle.NomeChiave", "Bolle(Nome, Chiave)"},
    {"Bolle.DataChiave", "Bolle(Data, Chiave)"},
    {"Bolle.NumeroNomeChiave", "Bolle(Numero, Nome, Chiave)"},
};

// A file with the table and its rows, none of the indexes.
void CreaFile(const QString& percorso)
{
    dao::createDatabase(percorso, QStringLiteral("CREATE TABLE Bolle (Chiave LONG NOT NULL PRIMARY KEY, "
                                                 "Nome TEXT(40) COLLATE JETTEXT, Data DATETIME, Numero LONG);"));
    dao::Workspace ws;
    auto db = ws.openDatabase(percorso);
    dao::Transaction t(ws);
    // The recursive query counts i from 1 to kRighe. 7919 shares no factor with 50000, so the
    // names are all different and far from sorted: i = 1 gives DITTA 07919, i = 7 gives 55433 %
    // 50000, DITTA 05433. Dates and numbers repeat, which leaves Chiave to tell equal entries
    // apart in the indexes.
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO Bolle SELECT i, printf('DITTA %05d', (i * 7919) % 50000), 40000 + i % 900, "
                               "i % 1000 FROM n"),
                {kRighe});
    t.commit();
}

// Keeps the order of the list, so that the tests compare which indexes are missing and also their
// sequence.
std::vector<QString> Nomi(const std::vector<shared::Indice>& indici)
{
    std::vector<QString> nomi;
    for (const auto& i : indici)
        nomi.push_back(QLatin1String(i.nome));
    return nomi;
}

class Indici : public ::testing::Test {
protected:
    void SetUp() override { CreaFile(percorso); }
    // Declared before percorso, whose initialiser calls it: members are built in the order of
    // their declaration.
    testsupport::TempDir tmp;
    QString percorso = tmp.file("dogana.mdb");
};

TEST_F(Indici, MadeWithTheirProgressInSteps)
{
    auto db = dao::defaultWorkspace().openDatabase(percorso);
    // Without this starting point the empty list expected after the work would prove nothing.
    ASSERT_EQ(shared::IndiciMancanti(*db, kIndici).size(), 3u);
    std::vector<std::pair<qint64, qint64>> passi;
    shared::CreaIndici(*db, kIndici, [&](qint64 fatto, qint64 totale) { passi.emplace_back(fatto, totale); });

    EXPECT_TRUE(shared::IndiciMancanti(*db, kIndici).empty());
    ASSERT_GE(passi.size(), 2u);
    const qint64 totale = passi.front().second;
    // 3 * 40000 = 120000, the same in every report.
    EXPECT_EQ(totale, 3 * kRighe); // each index weighs the rows of its table
    EXPECT_EQ(passi.front().first, 0);
    EXPECT_EQ(passi.back().first, totale);
    int entro = 0; // steps within an index, not only at its end
    for (size_t i = 0; i < passi.size(); ++i) {
        EXPECT_EQ(passi[i].second, totale);
        if (i > 0) {
            EXPECT_GE(passi[i].first, passi[i - 1].first) << "the bar never goes back";
        }
        // With 40000 rows to an index, a report of 50000 leaves 10000 and is counted; 40000 or
        // 80000 leaves 0 and is not.
        if (passi[i].first % kRighe != 0)
            ++entro;
    }
    EXPECT_GE(entro, 6) << "the bar moves while an index is made";

    // Opened again: nothing to make, nothing shown.
    passi.clear();
    // The same connection is used again: with no index missing the callback is not called even
    // once, not even with a total of zero.
    shared::CreaIndici(*db, kIndici, [&](qint64 f, qint64 t) { passi.emplace_back(f, t); });
    EXPECT_TRUE(passi.empty());
}

TEST_F(Indici, ADatabaseOfAnotherWorkspaceTellsItsOwnProgressAndKeepsItsOwnWait)
{
    dao::Workspace proprio;
    // An unusual value, so that a wait changed during the work and not put back would show at the
    // end.
    proprio.setBusyTimeout(1234);
    // Read before the work, to be compared after it: the default workspace has no part in this
    // database and must come out unchanged.
    const int predefinita = dao::defaultWorkspace().busyTimeout();
    auto db = proprio.openDatabase(percorso);
    std::vector<qint64> fatti;
    shared::CreaIndici(*db, kIndici, [&](qint64 fatto, qint64) { fatti.push_back(fatto); });

    EXPECT_TRUE(shared::IndiciMancanti(*db, kIndici).empty());
    const auto entro = std::count_if(fatti.begin(), fatti.end(), [](qint64 f) { return f % kRighe != 0; });
    EXPECT_GE(entro, 6) << "the bar moves while an index is made in the database's own workspace";
    EXPECT_EQ(proprio.busyTimeout(), 1234);
    EXPECT_EQ(dao::defaultWorkspace().busyTimeout(), predefinita);
}

TEST_F(Indici, MadeOnlyWhereMissing)
{
    auto db = dao::defaultWorkspace().openDatabase(percorso);
    // In SQLite the alias of the database goes before the index's name, not before the table's.
    // The quotes keep the dot inside the name.
    db->execute(QStringLiteral("CREATE INDEX \"%1\".\"Bolle.DataChiave\" ON Bolle(Data, Chiave)").arg(db->alias()));
    EXPECT_EQ(Nomi(shared::IndiciMancanti(*db, kIndici)),
              (std::vector<QString>{"Bolle.NomeChiave", "Bolle.NumeroNomeChiave"}));
    qint64 totale = 0;
    shared::CreaIndici(*db, kIndici, [&](qint64, qint64 t) { totale = t; });
    // Only the missing indexes weigh: 2 * 40000 = 80000, the one made by hand left out.
    EXPECT_EQ(totale, 2 * kRighe);
    EXPECT_TRUE(shared::IndiciMancanti(*db, kIndici).empty());
}

// Texts stored decomposed, in two columns of one table and one of another: the rows counted per
// column (the window told of them all at the start), rewritten composed; a file without such
// rows is read and left as it is, the window never shown.
TEST_F(Indici, TestiScompostiContatiPerColonnaERiscrittiComposti)
{
    auto db = dao::defaultWorkspace().openDatabase(percorso);
    db->execute(QStringLiteral("CREATE TABLE \"%1\".Voci (Codice TEXT(10) COLLATE JETTEXT, Nome TEXT(30) COLLATE "
                               "JETTEXT)")
                    .arg(db->alias()));
    // Each is a plain letter followed by a combining mark, two characters where the composed form
    // has one.
    const QString e = QStringLiteral("E\u0301"), i = QStringLiteral("I\u0307");
    db->execute(QStringLiteral("UPDATE Bolle SET Nome = ? WHERE Chiave IN (5, 7)"), {QStringLiteral("CAFF") + e});
    // Of these three rows only A needs rewriting: B is composed already and C has no text at all.
    db->execute(QStringLiteral("INSERT INTO Voci VALUES (?, ?), ('B', ?), ('C', NULL)"),
                {QStringLiteral("A"), i + QStringLiteral("ZM") + i + QStringLiteral("R"), QString::fromUtf8("CAFFÈ")});
    // The columns hold 0, 2 and 1 rows to rewrite, in this order.
    const shared::ColonnaTesto colonne[] = {{"Voci", "Codice"}, {"Bolle", "Nome"}, {"Voci", "Nome"}};
    std::vector<std::pair<qint64, qint64>> passi;
    shared::ComponiTesti(*db, colonne, [&](qint64 fatto, qint64 totale) { passi.emplace_back(fatto, totale); });
    // The total is the 3 decomposed rows, not the 40000 read. After the opening report come 2 for
    // Bolle.Nome and 2 + 1 = 3 for Voci.Nome; Voci.Codice, with none, adds no report.
    EXPECT_EQ(passi, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {2, 3}, {3, 3}}));
    const auto uno = [&](const QString& sql) {
        QString v;
        db->readRows(sql, {}, [&](const dao::TextRow& r) {
            v = r.text(0);
            return false;
        });
        return v;
    };
    EXPECT_EQ(uno(QStringLiteral("SELECT Nome FROM Bolle WHERE Chiave = 7")), QString::fromUtf8("CAFFÉ"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Nome FROM Voci WHERE Codice = 'A'")), QString::fromUtf8("İZMİR"));
    // A null must stay null and not turn into an empty text.
    EXPECT_EQ(uno(QStringLiteral("SELECT count(*) FROM Voci WHERE Nome IS NULL")), QStringLiteral("1"));

    passi.clear();
    shared::ComponiTesti(*db, colonne, [&](qint64 f, qint64 t) { passi.emplace_back(f, t); });
    EXPECT_TRUE(passi.empty());
}

TEST_F(Indici, AFileOpenedReadOnlyIsLeftWithoutThem)
{
    auto db = dao::defaultWorkspace().openDatabase(percorso, true);
    std::vector<qint64> passi;
    // What is kept is the work still to do, total less done, so that a last value of 0 means the
    // end was told. The indexes cannot be written here, yet the call must not throw.
    EXPECT_NO_THROW(shared::CreaIndici(*db, kIndici, [&](qint64 f, qint64 t) { passi.push_back(t - f); }));
    EXPECT_EQ(shared::IndiciMancanti(*db, kIndici).size(), 3u);
    ASSERT_FALSE(passi.empty());
    EXPECT_EQ(passi.back(), 0) << "the window is told the work is over";
}

// The child program: makes the indexes of the file named by the environment and is killed in the
// middle of the second one.
SARVEL_FIGLIO(IndiciInterrotti)
{
    dao::Workspace& ws = dao::defaultWorkspace();
    auto db = ws.openDatabase(qEnvironmentVariable(kFile));
    shared::CreaIndici(*db, kIndici, [](qint64 fatto, qint64) {
        // The limit is 40000 + 10000 = 50000: the first index is complete and the second a quarter
        // done. SIGKILL cannot be caught, so no destructor or rollback runs and the file stays as
        // it was at that instant.
        if (fatto > kRighe + kRighe / 4)
            std::raise(SIGKILL);
    });
    return 3; // not killed
}

TEST_F(Indici, AProgramKilledWhileMakingThemLeavesTheFileWholeAndTheNextOpeningEndsTheWork)
{
    auto figlio = testsupport::AvviaFiglio("IndiciInterrotti", {{QString::fromLatin1(kFile), percorso}});
    ASSERT_TRUE(figlio->waitForFinished(60000));
    // QProcess gives CrashExit for a program ended by a signal. A child that reached its return
    // would give NormalExit, and the test would not have tried an interruption.
    EXPECT_EQ(figlio->exitStatus(), QProcess::CrashExit) << figlio->readAllStandardError().toStdString();

    auto db = dao::defaultWorkspace().openDatabase(percorso);
    QString esito;
    db->readRows(QStringLiteral("PRAGMA integrity_check"), {}, [&](const dao::TextRow& r) {
        // SQLite gives the single row "ok" for a sound file and otherwise a row for each problem.
        // Joined together, the rows equal "ok" only in the first case.
        esito += r.text(0);
        return true;
    });
    EXPECT_EQ(esito, "ok");
    // The first index survives the kill, so it was committed on its own; the second left nothing
    // behind that could pass for a finished index.
    EXPECT_EQ(Nomi(shared::IndiciMancanti(*db, kIndici)),
              (std::vector<QString>{"Bolle.DataChiave", "Bolle.NumeroNomeChiave"}));
    shared::CreaIndici(*db, kIndici);
    EXPECT_TRUE(shared::IndiciMancanti(*db, kIndici).empty());
    int righe = 0;
    // INDEXED BY makes SQLite refuse the query if it cannot use that index, so the count comes
    // from the index just made and shows that it holds every row.
    db->readRows(QStringLiteral("SELECT count(*) FROM Bolle INDEXED BY \"Bolle.NumeroNomeChiave\""), {},
                 [&](const dao::TextRow& r) {
                     righe = r.text(0).toInt();
                     return false;
                 });
    EXPECT_EQ(righe, kRighe);
}

// The child program: makes the indexes of the file named by the environment slowly, saying when
// it has begun.
SARVEL_FIGLIO(IndiciLenti)
{
    auto db = dao::defaultWorkspace().openDatabase(qEnvironmentVariable(kFile));
    bool detto = false;
    shared::CreaIndici(*db, kIndici, [&](qint64 fatto, qint64) {
        // Said once, and only after some rows are done: the report of zero comes before any work.
        if (fatto > 0 && !detto) {
            std::fputs("PRONTO\n", stdout);
            // Output to a pipe is kept in a buffer; without the flush the parent could wait for
            // the word until the child ended.
            std::fflush(stdout);
            detto = true;
        }
        // A pause at each report stretches the work, so that the parent arrives while it is still
        // going on.
        QThread::msleep(2);
    });
    return 0;
}

TEST_F(Indici, ASecondProgramWaitsWhileTheFirstMakesThem)
{
    auto figlio = testsupport::AvviaFiglio("IndiciLenti", {{QString::fromLatin1(kFile), percorso}});
    // Holds the test until the child is at work; started earlier, the parent might make the
    // indexes itself and have nobody to wait for.
    const QByteArray detto = testsupport::AttendiPronto(*figlio, 30000);
    ASSERT_TRUE(detto.contains("PRONTO")) << figlio->readAllStandardError().toStdString();

    auto db = dao::defaultWorkspace().openDatabase(percorso);
    std::vector<qint64> passi;
    shared::CreaIndici(*db, kIndici, [&](qint64 fatto, qint64) { passi.push_back(fatto); });
    EXPECT_TRUE(shared::IndiciMancanti(*db, kIndici).empty()) << "the second program did not give up";
    EXPECT_FALSE(passi.empty()) << "the second program shows the work too";
    // Values strictly between 0 and 120000 are asked for: a bar that jumped from start to end
    // would not do.
    EXPECT_TRUE(std::any_of(passi.begin(), passi.end(), [](qint64 p) { return p > 0 && p < 3 * kRighe; }))
        << "its bar moves with the indexes the first one makes";
    ASSERT_TRUE(figlio->waitForFinished(60000));
    // The first program too must come through the meeting unharmed, not only the one that waited.
    EXPECT_EQ(figlio->exitCode(), 0) << figlio->readAllStandardError().toStdString();
}

} // namespace
