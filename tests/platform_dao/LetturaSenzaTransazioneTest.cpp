// A reader never changes its connection's transaction or attached files: SQLite counts BEGIN,
// COMMIT, ROLLBACK, SAVEPOINT, RELEASE, ATTACH and DETACH as reading, the data layer refuses them,
// however the text is spelt; a write after such a refusal is stored as any other.
#include "platform_dao/fixture.h"

using namespace daotest;

TEST_F(DaoTest, AReaderRefusesTheStatementsOfTheTransactionAndOfAttachedFiles)
{
    const QString altro = tmp.file("altro.db");
    const char* testi[] = {
        "begin",
        "BEGIN IMMEDIATE",
        "/* a read */ BEGIN",
        "-- a read\nbegin transaction",
        "\n\t COMMIT",
        "END",
        "ROLLBACK",
        "SAVEPOINT uno",
        "RELEASE uno",
        "DETACH altro",
    };
    const auto legge = [&](const QString& sql) { db->readRows(sql, {}, [](const dao::TextRow&) { return true; }); };
    for (const char* t : testi) {
        SCOPED_TRACE(t);
        expectError(
            dao::errReadOnly, [&] { legge(QString::fromLatin1(t)); }, "readRows");
        expectError(
            dao::errReadOnly, [&] { db->openSnapshot(QString::fromLatin1(t)); }, "openSnapshot");
    }
    expectError(dao::errReadOnly,
                [&] { db->readRows("ATTACH ? AS altro", {altro}, [](const dao::TextRow&) { return true; }); });
    // The connection as it was: a write outside any transaction is stored at once and stays after
    // the database is closed and opened again.
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('A', 'primo')");
    db.reset();
    dao::resetDefaultWorkspace();
    db = dao::defaultWorkspace().openDatabase(path);
    EXPECT_EQ(count("Clienti"), 1);
    // A read whose words only look like them reads.
    int n = 0;
    db->readRows("SELECT CliNome AS begin FROM Clienti /* COMMIT */", {}, [&](const dao::TextRow&) {
        ++n;
        return true;
    });
    EXPECT_EQ(n, 1);
}
