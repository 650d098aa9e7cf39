// Opening files, table recordsets (seek, moves, bookmarks), snapshots and the text collation.
#include "platform_dao/fixture.h"

#include "platform/dao/dao_internal.h"
#include "platform/dao/prefix.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

using namespace daotest;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(DaoTest, OpeningRefusesMissingJetAndForeignFiles)
{
    const QString missing = tmp.file("nessuno.mdb");
    expectError(dao::errFileNotFound, [&] { dao::defaultWorkspace().openDatabase(missing); });
    EXPECT_FALSE(QFileInfo::exists(missing)) << "opening must never create the file";

    QByteArray jet("\0\1\0\0Standard Jet DB\0", 20);
    jet.append(QByteArray(2048, '\0'));
    writeFile(tmp.file("vecchio.mdb"), jet);
    try {
        dao::defaultWorkspace().openDatabase(tmp.file("vecchio.mdb"));
        FAIL() << "a Jet file was opened";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::errNotRecognised);
        EXPECT_TRUE(e.description().contains("Jet/Access")) << e.description().toStdString();
    }
    QByteArray ace("\0\1\0\0Standard ACE DB\0", 20);
    ace.append(QByteArray(2048, '\0'));
    writeFile(tmp.file("nuovo.accdb"), ace);
    expectError(dao::errNotRecognised, [&] { dao::defaultWorkspace().openDatabase(tmp.file("nuovo.accdb")); });

    writeFile(tmp.file("testo.mdb"), QByteArray("questo non è un database", 24).repeated(20));
    expectError(dao::errNotRecognised, [&] { dao::defaultWorkspace().openDatabase(tmp.file("testo.mdb")); });
    writeFile(tmp.file("vuoto.mdb"), QByteArray());
    expectError(dao::errNotRecognised, [&] { dao::defaultWorkspace().openDatabase(tmp.file("vuoto.mdb")); });

    expectError(dao::errDatabaseExists, [&] { dao::createDatabase(path, "CREATE TABLE X (A LONG)"); });
}

TEST_F(DaoTest, SameFileTwiceSharesTheAttachmentAndTablesResolveAcrossFiles)
{
    auto again = dao::defaultWorkspace().openDatabase(path);
    EXPECT_EQ(again->alias(), db->alias());
    const QString second = tmp.file("tabdog.mdb");
    dao::createDatabase(second, kSecondSchema);
    auto tab = dao::defaultWorkspace().openDatabase(second);
    EXPECT_NE(tab->alias(), db->alias());
    tab->execute("INSERT INTO Tabella VALUES (?, ?)", {"IT", "Italia"});
    addArticolo(1, 1, "IT");
    // Unqualified names in SQL text resolve across the attached files.
    auto rs = db->openSnapshot("SELECT t.Descrizione FROM Articoli a JOIN Tabella t ON t.CODICE = a.Descr");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field("Descrizione").text(), "Italia");
    EXPECT_TRUE(tab->hasTable("tabella"));
    EXPECT_FALSE(db->hasTable("Tabella"));
    expectError(dao::errNoSuchTable, [&] { db->openTable("Tabella"); });
    EXPECT_EQ(db->tableNames(), (QStringList{"Articoli", "Clienti", "Contatori"}));

    again.reset();
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(db->fieldSize("Clienti", "CliCodice"), 6);
}

TEST_F(DaoTest, DeclaredTypesGiveFieldTypeAndSize)
{
    struct Case {
        const char* field;
        dao::FieldType type;
        int size;
    } cases[] = {
        {"CliCodice", dao::FieldType::Text, 6},      {"CliNum", dao::FieldType::Long, 4},
        {"CliByte", dao::FieldType::Byte, 1},        {"CliShort", dao::FieldType::Integer, 2},
        {"CliData", dao::FieldType::Date, 8},        {"CliFlag", dao::FieldType::Boolean, 1},
        {"CliImporto", dao::FieldType::Currency, 8}, {"CliPeso", dao::FieldType::Single, 4},
        {"CliValore", dao::FieldType::Double, 8},    {"CliNote", dao::FieldType::Memo, 0},
    };
    auto rs = db->openTable("Clienti");
    for (const Case& c : cases) {
        EXPECT_EQ(rs->field(c.field).type(), c.type) << c.field;
        EXPECT_EQ(rs->field(c.field).size(), c.size) << c.field;
        EXPECT_EQ(db->fieldType("Clienti", c.field), c.type) << c.field;
    }
    auto counter = db->openTable("Contatori");
    EXPECT_EQ(counter->field("Id").type(), dao::FieldType::Counter);
    expectError(dao::errItemNotFound, [&] { rs->field("Manca"); });
    EXPECT_EQ(rs->field("clicodice").name(), "CliCodice"); // names ignore case
}

TEST_F(DaoTest, FieldTypeAndSizeOfATableNotYetOpened)
{
    // Asked before any recordset describes the table, and again after: the same answers.
    for (const bool described : {false, true}) {
        if (described)
            db->openTable("Clienti");
        EXPECT_EQ(db->fieldSize("Clienti", "CliCodice"), 6);
        EXPECT_EQ(db->fieldSize("clienti", "clinome"), 30); // names ignore case
        EXPECT_EQ(db->fieldType("Clienti", "CliImporto"), dao::FieldType::Currency);
        EXPECT_EQ(db->fieldSize("Clienti", "CliNote"), 0);
        expectError(
            dao::errItemNotFound, [&] { db->fieldSize("Clienti", "Manca"); }, "column");
        expectError(
            dao::errNoSuchTable, [&] { db->fieldSize("Mancante", "CliCodice"); }, "table");
    }
    EXPECT_EQ(db->fieldType("Contatori", "Id"), dao::FieldType::Counter);
    // A table of another attached file is not this file's.
    const QString second = tmp.file("tabdog.mdb");
    dao::createDatabase(second, kSecondSchema);
    auto tab = dao::defaultWorkspace().openDatabase(second);
    EXPECT_EQ(tab->fieldSize("Tabella", "Descrizione"), 40);
    expectError(
        dao::errNoSuchTable, [&] { db->fieldSize("Tabella", "Descrizione"); }, "other file");
}

class SeekTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        for (auto [rif, art] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {5, 1}, {5, 7}})
            addArticolo(rif, art, QString("R%1A%2").arg(rif).arg(art));
        rs = db->openTable("Articoli");
        rs->setIndex("primaria");
    }
    std::unique_ptr<dao::Recordset> rs;
};

TEST_F(SeekTest, SeekOperatorsOnWholeAndLeadingKeys)
{
    struct Case {
        const char* op;
        QVariantList keys;
        const char* found; // Descr of the row found, nullptr for no match
    } cases[] = {
        {"=", {1, 2}, "R1A2"},  {"=", {1, 4}, nullptr},    {"=", {5}, "R5A1"},     {"=", {3}, nullptr},
        {">=", {1, 4}, "R2A1"}, {">=", {2}, "R2A1"},       {">=", {6}, nullptr},   {">", {1, 3}, "R2A1"},
        {">", {1}, "R2A1"},     {">", {5}, nullptr},       {"<=", {5, 6}, "R5A1"}, {"<=", {4}, "R2A1"},
        {"<=", {1}, "R1A3"},    {"<=", {0}, nullptr},      {"<", {5, 1}, "R2A1"},  {"<", {1}, nullptr},
        {"<", {1, 2}, "R1A1"},  {"=", {"5", "7"}, "R5A7"},
    };
    for (const Case& c : cases) {
        rs->seek(c.op, c.keys);
        const QString what = QString("%1 %2").arg(c.op, QVariant(c.keys).toStringList().join(','));
        if (c.found) {
            EXPECT_FALSE(rs->noMatch()) << what.toStdString();
            if (!rs->noMatch()) {
                EXPECT_EQ(rs->field("Descr").text(), c.found) << what.toStdString();
            }
        } else {
            EXPECT_TRUE(rs->noMatch()) << what.toStdString();
            expectError(dao::errNoCurrentRecord, [&] { rs->field("Descr").text(); });
        }
    }
}

TEST_F(SeekTest, SeekLessOrEqualFindsTheHighestKeyBelowALimit)
{
    // The next model key: the last key at or below the largest Long less one.
    auto next = [&] {
        rs->seek("<=", 2147483646);
        return rs->noMatch() ? 1 : rs->field("BolBaseRif").toLong() + 1;
    };
    EXPECT_EQ(next(), 6);
    addArticolo(2147483647, 1, "max");
    EXPECT_EQ(next(), 6);
    db->execute("DELETE FROM Articoli");
    EXPECT_EQ(next(), 1);
}

TEST_F(SeekTest, MovesEofBofCountAndBookmarks)
{
    EXPECT_EQ(rs->recordCount(), 6);
    rs->moveFirst();
    EXPECT_FALSE(rs->bof());
    QStringList forward;
    while (!rs->eof()) {
        forward << rs->field("Descr").text();
        rs->moveNext();
    }
    EXPECT_EQ(forward, (QStringList{"R1A1", "R1A2", "R1A3", "R2A1", "R5A1", "R5A7"}));
    expectError(dao::errNoCurrentRecord, [&] { rs->field("Descr").text(); });
    expectError(dao::errNoCurrentRecord, [&] { rs->moveNext(); });
    rs->movePrevious();
    EXPECT_EQ(rs->field("Descr").text(), "R5A7");
    QStringList backward;
    while (!rs->bof()) {
        backward << rs->field("Descr").text();
        rs->movePrevious();
    }
    EXPECT_EQ(backward.size(), 6);
    EXPECT_EQ(backward.first(), "R5A7");
    EXPECT_EQ(backward.last(), "R1A1");
    rs->moveNext();
    EXPECT_EQ(rs->field("Descr").text(), "R1A1");

    rs->seek("=", {2, 1});
    const QByteArray mark = rs->bookmark();
    rs->moveLast();
    EXPECT_EQ(rs->field("Descr").text(), "R5A7");
    rs->setBookmark(mark);
    EXPECT_EQ(rs->field("Descr").text(), "R2A1");
    rs->moveNext();
    EXPECT_EQ(rs->field("Descr").text(), "R5A1");

    // A table recordset without an index walks in the order rows were added.
    auto plain = db->openTable("Articoli");
    EXPECT_EQ(plain->index(), "");
    EXPECT_EQ(plain->field("Descr").text(), "R1A1");
    expectError(dao::errNoCurrentIndex, [&] { plain->seek("=", 1); });
    expectError(dao::errNotInIndex, [&] { plain->setIndex("secondaria"); });

    db->execute("DELETE FROM Articoli");
    rs->moveFirst();
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(rs->recordCount(), 0);
}

TEST_F(DaoTest, LongWalksFollowTheIndexAndSeeOwnChanges)
{
    addArticoli(700);
    auto rs = db->openTable("Articoli");
    rs->setIndex("primaria");
    int n = 0, last = -1;
    bool inserted = false;
    while (!rs->eof()) {
        const int key = rs->field("BolBaseRif").toLong() * 100 + rs->field("Bol32Articolo").toLong();
        EXPECT_GT(key, last);
        last = key;
        ++n;
        if (n == 300 && !inserted) {
            addArticolo(60, 55, "nuovo"); // ahead of the cursor: seen by the walk
            inserted = true;
        }
        rs->moveNext();
    }
    EXPECT_EQ(n, 701);
    rs->moveLast();
    n = 0;
    while (!rs->bof()) {
        ++n;
        rs->movePrevious();
    }
    EXPECT_EQ(n, 701);
}

// Moves read only the key and the fields used so far: a field used for the first time in the
// middle of a batch, or after a change of index, must still come from its own row.
TEST_F(DaoTest, FieldsFirstUsedMidWalkComeFromTheirOwnRow)
{
    addArticoli(60, QStringLiteral("D"));
    struct Case {
        const char* index; // "" = no index
        int firstUse;      // row at which Descr is first read
    };
    for (const Case& c : {Case{"primaria", 0}, Case{"primaria", 5}, Case{"primaria", 45}, Case{"", 3}}) {
        auto rs = db->openTable("Articoli");
        if (*c.index)
            rs->setIndex(c.index);
        for (int n = 0; !rs->eof(); ++n, rs->moveNext()) {
            const int i = rs->field("BolBaseRif").toLong() * 10 + rs->field("Bol32Articolo").toLong();
            EXPECT_EQ(i, n) << c.index;
            if (n >= c.firstUse) {
                EXPECT_EQ(rs->field("Descr").text(), QStringLiteral("D%1").arg(i)) << c.index << " " << c.firstUse;
            }
        }
        if (!*c.index)
            rs->setIndex("primaria");
        rs->seek("<", {3, 0});
        EXPECT_EQ(rs->field("Descr").value().toString(), "D29");
    }

    // A row another workspace deleted after the batch was read has no fields left to read.
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    dao::Workspace other;
    auto otherDb = other.openDatabase(path);
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('A', 'uno'), ('B', 'due'), ('C', 'tre')");
    rs->moveFirst();
    EXPECT_EQ(rs->field("CliCodice").text(), "A");
    otherDb->execute("DELETE FROM Clienti WHERE CliCodice = 'B'");
    rs->moveNext();
    expectError(dao::errNoCurrentRecord, [&] { rs->field("CliNome").text(); });
    rs->moveNext();
    EXPECT_EQ(rs->field("CliNome").text(), "tre");
}

TEST_F(DaoTest, NullKeysSortFirstAndAreWalked)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('B', NULL), ('A', 'x'), ('C', NULL)");
    auto rs = db->openTable("Clienti");
    rs->setIndex("nome");
    QStringList order;
    while (!rs->eof()) {
        order << rs->field("CliCodice").text();
        rs->moveNext();
    }
    EXPECT_EQ(order, (QStringList{"B", "C", "A"}));
    rs->moveLast();
    rs->movePrevious();
    EXPECT_EQ(rs->field("CliCodice").text(), "C");
}

TEST_F(DaoTest, TextComparesIgnoringCaseAndTrailingBlanks)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES (?, ?), (?, ?), (?, ?), (?, ?), (?, ?)",
                {"AB", "Rossi", "x", "Èpsilon", "XA", "bianchi", "xzzz", "àlfa", "Y", "Verdi"});
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    rs->seek("=", "ab  ");
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->field("CliCodice").text(), "AB");
    rs->seek("=", "xa");
    EXPECT_FALSE(rs->noMatch());

    // A unique index refuses a code differing only in case or trailing blanks.
    expectError(dao::errDuplicateKey, [&] { db->execute("INSERT INTO Clienti (CliCodice) VALUES ('ab ')"); });

    auto range = db->openSnapshot("SELECT CliCodice FROM Clienti WHERE CliCodice BETWEEN ? AND ? ORDER BY CliCodice",
                                  {"X", "xzzz"});
    QStringList got;
    for (; !range->eof(); range->moveNext())
        got << range->field("CliCodice").text();
    EXPECT_EQ(got, (QStringList{"x", "XA", "xzzz"}));

    auto where = db->openSnapshot("SELECT count(*) AS n FROM Clienti WHERE CliNome = ?", {"ROSSI   "});
    EXPECT_EQ(where->field("n").toLong(), 1);
    // Latin-1 accented letters compare without case too.
    auto accented = db->openSnapshot("SELECT CliCodice FROM Clienti WHERE CliNome = ?", {"èPSILON"});
    ASSERT_FALSE(accented->eof());
    EXPECT_EQ(accented->field("CliCodice").text(), "x");

    auto byName = db->openTable("Clienti");
    byName->setIndex("nome");
    QStringList names;
    for (; !byName->eof(); byName->moveNext())
        names << byName->field("CliNome").text();
    EXPECT_EQ(names, (QStringList{"bianchi", "Rossi", "Verdi", "àlfa", "Èpsilon"}));
}

TEST_F(DaoTest, SnapshotsReadRowsWithParametersAndAreReadOnly)
{
    for (int i = 1; i <= 5; ++i)
        addArticolo(7, i, QString("D%1").arg(i));
    auto rs = db->openSnapshot("SELECT Bol32Articolo, Descr, Bol32Articolo * 2 AS doppio FROM Articoli "
                               "WHERE BolBaseRif = ? AND Bol32Articolo >= ? ORDER BY Bol32Articolo",
                               {7, 3});
    EXPECT_EQ(rs->type(), dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->field("Bol32Articolo").type(), dao::FieldType::Byte);
    EXPECT_EQ(rs->field("Descr").size(), 20);
    EXPECT_EQ(rs->field("doppio").value(), QVariant(6));
    rs->moveLast();
    EXPECT_EQ(rs->field("Descr").text(), "D5");
    const QByteArray mark = rs->bookmark();
    rs->moveFirst();
    rs->setBookmark(mark);
    EXPECT_EQ(rs->field("Descr").text(), "D5");
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    expectError(dao::errReadOnly, [&] { rs->edit(); });
    expectError(dao::errReadOnly, [&] { rs->addNew(); });
    expectError(dao::errNotSupported, [&] { rs->seek("=", 1); });
    expectError(dao::errTooFewParameters, [&] { db->openSnapshot("SELECT * FROM Articoli WHERE BolBaseRif = ?"); });
    expectError(dao::errNoSuchTable, [&] { db->openSnapshot("SELECT * FROM Nessuna"); });

    auto empty = db->openSnapshot("SELECT * FROM Articoli WHERE BolBaseRif = 99");
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->recordCount(), 0);
}

TEST_F(DaoTest, ForwardReadsHandRowsInOrderAndStopWhenAsked)
{
    for (int i = 1; i <= 5; ++i)
        db->execute("INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (?, ?, ?)",
                    {7, i, i == 4 ? QVariant() : QVariant(QString::fromUtf8("D%1 è").arg(i))});
    const QString sql = "SELECT Bol32Articolo, Descr FROM Articoli WHERE BolBaseRif = ? ORDER BY Bol32Articolo";
    QStringList seen;
    const int n = db->readRows(sql, {7}, [&](const dao::TextRow& r) {
        EXPECT_EQ(r.count(), 2);
        EXPECT_EQ(r.row(), int(seen.size()));
        EXPECT_EQ(r.isNull(1), r.row() == 3);
        seen << r.text(0) + "|" + r.text(1) + "|" + QString::number(r.bytes(1).size());
        return true;
    });
    EXPECT_EQ(n, 5);
    EXPECT_EQ(seen, QStringList({QString::fromUtf8("1|D1 è|5"), QString::fromUtf8("2|D2 è|5"),
                                 QString::fromUtf8("3|D3 è|5"), "4||0", QString::fromUtf8("5|D5 è|5")}));

    // Stopping early leaves no read open: the same text runs again, and the file can be written.
    EXPECT_EQ(db->readRows(sql, {7}, [](const dao::TextRow& r) { return r.row() < 1; }), 2);
    addArticolo(7, 6, "D6");
    // The same text read again from inside one of its own rows.
    int inner = 0;
    db->readRows(sql, {7}, [&](const dao::TextRow& r) {
        if (r.row() == 0)
            inner = db->readRows(sql, {7}, [](const dao::TextRow&) { return true; });
        return true;
    });
    EXPECT_EQ(inner, 6);

    auto all = [](const dao::TextRow&) { return true; };
    expectError(dao::errTooFewParameters,
                [&] { db->readRows("SELECT * FROM Articoli WHERE BolBaseRif = ?", {}, all); });
    expectError(dao::errNoSuchTable, [&] { db->readRows("SELECT * FROM Nessuna", {}, all); });
    EXPECT_EQ(db->readRows("SELECT * FROM Articoli WHERE BolBaseRif = 99", {}, all), 0);
}

// A road that reads never writes, however its text was put together: a statement that would
// change the file is refused with 3027 before it runs, on every reading road, and the rows stay.
TEST_F(DaoTest, ReadsRefuseAStatementThatWrites)
{
    for (int i = 1; i <= 3; ++i)
        addArticolo(5, i, QString("D%1").arg(i));
    QString sql = "DELETE";
    QString& pezzo = sql;
    pezzo += " FROM Articoli";
    const QStringList scritture{sql,
                                "INSERT INTO Articoli (BolBaseRif, Bol32Articolo) VALUES (9, 9)",
                                "UPDATE Articoli SET Descr = 'X'",
                                "DELETE FROM Articoli RETURNING Bol32Articolo",
                                "CREATE TABLE Altra (A LONG)",
                                "DROP INDEX \"Clienti.nome\"",
                                "PRAGMA user_version = 7"};
    auto tutte = [](const dao::TextRow&) { return true; };
    const long versione = db->openSnapshot("PRAGMA user_version")->field(0).toLong();
    bool fermato = false;
    for (const QString& s : scritture) {
        expectError(
            dao::errReadOnly, [&] { db->readRows(s, {}, tutte); }, qPrintable(s));
        expectError(
            dao::errReadOnly,
            [&] {
                db->readRowsWhile(
                    s, {}, tutte, [] { return true; }, &fermato);
            },
            qPrintable(s));
        expectError(
            dao::errReadOnly, [&] { db->openSnapshot(s); }, qPrintable(s));
    }
    EXPECT_EQ(db->readRows("SELECT * FROM Articoli", {}, tutte), 3);
    EXPECT_TRUE(db->hasTable("Articoli"));
    EXPECT_FALSE(db->hasTable("Altra"));
    EXPECT_EQ(db->openSnapshot("PRAGMA user_version")->field(0).toLong(), versione);
    // What reads still reads: a plan, a pragma that only tells.
    EXPECT_GT(db->readRows("EXPLAIN QUERY PLAN SELECT * FROM Articoli WHERE BolBaseRif = 5", {}, tutte), 0);
    EXPECT_GT(db->readRows("PRAGMA table_info(Articoli)", {}, tutte), 0);
}

// A reader takes one statement that only reads, after empty statements and comments: one that
// changes the connection (a transaction, a savepoint, an attachment, a PRAGMA that sets) is refused
// with 3027, text after the statement with 3142; the writes after them are stored and seen by
// another program at once.
TEST_F(DaoTest, ReadsTakeOneStatementThatOnlyReads)
{
    const struct {
        const char* sql;
        int refused; // 0: read
    } cases[] = {
        {";BEGIN", dao::errReadOnly},
        {"/* primo */ ; ;\n-- secondo\nBEGIN IMMEDIATE", dao::errReadOnly},
        {";SAVEPOINT a", dao::errReadOnly},
        {"PRAGMA query_only=1", dao::errReadOnly},
        {"PRAGMA main.query_only(1)", dao::errReadOnly},
        {"PRAGMA locking_mode=EXCLUSIVE", dao::errReadOnly},
        {"PRAGMA \"locking_mode\" = 'exclusive'", dao::errReadOnly},
        {"ATTACH ':memory:' AS altro", dao::errReadOnly},
        {"SELECT 1; BEGIN", dao::errTextAfterStatement},
        {";; SELECT count(*) FROM Clienti; -- fine", 0},
        {"WITH x(n) AS (SELECT 1) SELECT n FROM x", 0},
        {"PRAGMA locking_mode", 0},
        {"PRAGMA query_only", 0},
        {"PRAGMA journal_mode", 0},
        {"PRAGMA main.journal_mode", 0},
        {"PRAGMA main.journal_mode = 'delete'", dao::errReadOnly},
        {"PRAGMA journal_mode=DELETE", dao::errReadOnly},
        {"PRAGMA table_info(Clienti)", 0},
        {"PRAGMA integrity_check(10)", 0},
        {"EXPLAIN QUERY PLAN SELECT * FROM Clienti WHERE CliCodice = 'A'", 0},
    };
    auto tutte = [](const dao::TextRow&) { return true; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::function<void()> roads[] = {
            [&] { db->readRows(c.sql, {}, tutte); },
            [&] {
                bool cut = false;
                db->readRowsWhile(
                    c.sql, {}, tutte, [] { return true; }, &cut);
            },
            [&] { db->openSnapshot(c.sql); },
        };
        for (const auto& road : roads) {
            const QString e = describedError(road);
            if (c.refused)
                EXPECT_TRUE(e.startsWith(QString::number(c.refused) + ' ')) << e.toStdString();
            else
                EXPECT_EQ(e, "");
        }
        EXPECT_EQ(describedError([&] {
                      db->execute("INSERT INTO Clienti (CliCodice) VALUES ('9')");
                      db->execute("DELETE FROM Clienti");
                  }),
                  "");
    }
    // The same text run first as a statement of its own, then given to a reader.
    db->execute("PRAGMA cache_size = 100");
    expectError(dao::errReadOnly, [&] { db->readRows("PRAGMA cache_size = 100", {}, tutte); });
    db->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')");
    db->execute("INSERT INTO Clienti (CliCodice) VALUES ('2')");
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    dao::Workspace altro;
    EXPECT_EQ(altro.openDatabase(path, true)->openSnapshot("SELECT count(*) FROM Clienti")->field(0).toLong(), 2);
}

// Every pragma the engine knows, asked without an argument by a reader, of the connection and of
// the main file: read only where it leaves the file as it was (the mode of the journal told),
// else refused with 3027; the optimiser, which analyses the tables a query used through an index
// and writes its statistics, is refused.
TEST_F(DaoTest, AReaderAsksEveryPragmaWithoutArgumentOnlyToRead)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('A', 'primo')");
    auto tutte = [](const dao::TextRow&) { return true; };
    QStringList nomi;
    db->readRows("SELECT name FROM pragma_pragma_list ORDER BY name", {}, [&](const dao::TextRow& r) {
        nomi << r.text(0);
        return true;
    });
    ASSERT_GT(nomi.size(), 40);
    ASSERT_TRUE(nomi.contains("journal_mode"));
    ASSERT_TRUE(nomi.contains("optimize"));
    const auto contenuto = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QStringList letti;
    for (const QString& nome : nomi) {
        for (const QString& testo : {"PRAGMA " + nome, "PRAGMA main." + nome}) {
            SCOPED_TRACE(testo.toStdString());
            // A query through an index first: the optimiser has a table to analyse.
            db->readRows("SELECT CliCodice FROM Clienti WHERE CliNome = 'primo'", {}, tutte);
            const QByteArray prima = contenuto();
            const QString e = describedError([&] { db->readRows(testo, {}, tutte); });
            EXPECT_TRUE(e.isEmpty() || e.startsWith(QString::number(dao::errReadOnly) + ' ')) << e.toStdString();
            EXPECT_TRUE(contenuto() == prima) << "the file changed";
            EXPECT_EQ(
                db->openSnapshot("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_stat1'")->field(0).toLong(),
                0);
            if (e.isEmpty())
                letti << testo;
        }
    }
    for (const char* testo : {"PRAGMA journal_mode", "PRAGMA main.journal_mode", "PRAGMA table_list"})
        EXPECT_TRUE(letti.contains(testo)) << testo;
    for (const char* testo :
         {"PRAGMA optimize", "PRAGMA main.optimize", "PRAGMA wal_checkpoint", "PRAGMA incremental_vacuum"})
        EXPECT_FALSE(letti.contains(testo)) << testo;
    EXPECT_EQ(db->openSnapshot("PRAGMA main.journal_mode")->field(0).text().toLower(),
              db->openSnapshot("SELECT * FROM pragma_journal_mode")->field(0).text().toLower());
}

// A read its caller bounds: ended at once when asked (the rows handed stay, no error, the text
// runs again), whole when never asked to end, an error of its own still raised; the workspace's
// progress notice is called throughout and stays for the reads after.
TEST_F(DaoTest, BoundedReadsEndWhenAskedAndKeepTheProgressNotice)
{
    addArticoli(3000);
    int avvisi = 0;
    dao::defaultWorkspace().setProgressNotice([&] { ++avvisi; }, 100);
    const QString sql = "SELECT a.Bol32Articolo FROM Articoli a, Articoli b WHERE b.Bol32Articolo = 0"
                        " ORDER BY a.BolBaseRif, a.Bol32Articolo";
    const auto tutte = [](const dao::TextRow&) { return true; };
    bool tagliata = false;
    int chiesto = 0;
    const int lette = db->readRowsWhile(
        sql, {}, tutte, [&] { return ++chiesto < 3; }, &tagliata, 100);
    EXPECT_TRUE(tagliata);
    EXPECT_EQ(chiesto, 3);
    EXPECT_LT(lette, 300 * 3000);
    EXPECT_GT(avvisi, 0);

    const int intera = db->readRowsWhile(
        "SELECT * FROM Articoli", {}, tutte, [] { return true; }, &tagliata);
    EXPECT_FALSE(tagliata);
    EXPECT_EQ(intera, 3000);
    expectError(dao::errNoSuchTable, [&] {
        db->readRowsWhile(
            "SELECT * FROM Nessuna", {}, tutte, [] { return true; }, &tagliata);
    });

    avvisi = 0;
    EXPECT_EQ(db->readRows("SELECT * FROM Articoli ORDER BY Descr", {}, tutte), 3000);
    EXPECT_GT(avvisi, 0);
    dao::defaultWorkspace().setProgressNotice({});
    avvisi = 0;
    EXPECT_EQ(db->readRows("SELECT * FROM Articoli ORDER BY Descr", {}, tutte), 3000);
    EXPECT_EQ(avvisi, 0);
}

TEST_F(DaoTest, ClosedObjectsRaiseAndResetClosesEverything)
{
    addArticolo(1, 1, "a");
    auto rs = db->openTable("Articoli");
    rs->close();
    EXPECT_FALSE(rs->isOpen());
    expectError(dao::errObjectClosed, [&] { rs->moveNext(); });
    auto live = db->openTable("Articoli");
    dao::resetDefaultWorkspace();
    EXPECT_FALSE(live->isOpen());
    EXPECT_FALSE(db->isOpen());
    expectError(dao::errObjectClosed, [&] { live->field("Descr").text(); });
    expectError(dao::errObjectClosed, [&] { db->openTable("Articoli"); });
}

// A full statement cache never finalizes the statement a snapshot is still describing, keeps
// the statements used most recently, and never hands out one it has finalized.
TEST_F(DaoTest, FullStatementCacheKeepsStatementsInUse)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNum) VALUES ('A', 1)");
    dao::WorkspaceState& ws = *dao::defaultWorkspace().state();
    const auto none = [](const dao::TextRow&) { return true; };
    // Fill the cache to its size, then describe a table not described yet: the snapshot's own
    // statement is the newest and the description prepares statements of its own.
    db->execute("CREATE TABLE Nuova (X LONG, Y TEXT(4))");
    for (int i = 0; ws.cachedStatements() < dao::WorkspaceState::kCacheSize; ++i)
        db->readRows(QString("SELECT %1").arg(i), {}, none);
    // A recordset asks for its own texts again and again, across the cache's clearances.
    auto table = db->openTable("Clienti");
    table->setIndex("primaria");
    for (int i = 0; i < 1000; ++i) {
        table->seek("=", "A");
        ASSERT_FALSE(table->noMatch());
        EXPECT_EQ(table->field("CliNum").toLong(), 1);
        if (i % 100 == 0)
            db->execute(QString("CREATE TABLE Altra%1 (X LONG)").arg(i)); // tables described afresh
        auto rs = db->openSnapshot(QString("SELECT X, Y, %1 AS n FROM Nuova UNION ALL SELECT CliNum, CliCodice, %1 "
                                           "FROM Clienti")
                                       .arg(i));
        ASSERT_EQ(rs->recordCount(), 1);
        EXPECT_EQ(rs->field("n").toLong(), i);
        EXPECT_EQ(rs->field("Y").text(), "A");
        EXPECT_LE(ws.cachedStatements(), dao::WorkspaceState::kCacheSize);
    }
}

// A file in write-ahead-log mode goes back to a rollback journal when opened; while another
// program keeps it in that mode it is refused with a clear error.
TEST_F(DaoTest, WalFileGoesBackToARollbackJournalOrIsRefused)
{
    db.reset();
    dao::resetDefaultWorkspace();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    dao::detail::registerCollation(raw);
    auto journalMode = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr);
        sqlite3_step(st);
        const QString mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return mode;
    };
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(journalMode(), "wal");
    // Held open in WAL mode by another program (a read in progress).
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN; SELECT count(*) FROM Clienti", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        dao::defaultWorkspace().openDatabase(path);
        ADD_FAILURE() << "a file held in WAL mode was accepted";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::errCurrentlyLocked);
        EXPECT_TRUE(e.description().contains("WAL")) << e.description().toStdString();
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    db = dao::defaultWorkspace().openDatabase(path);
    db->execute("INSERT INTO Clienti (CliCodice) VALUES ('W')");
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    EXPECT_EQ(journalMode(), "delete");
    sqlite3_close(raw);
    EXPECT_EQ(count("Clienti"), 1);
}

// A file left in write-ahead-log mode opened for reading cannot be switched back: refused, saying
// that it is to be opened once by a program that may write it.
TEST_F(DaoTest, WalFileOpenedForReadingIsRefusedSayingHowToMendIt)
{
    db.reset();
    dao::resetDefaultWorkspace();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const QString e = describedError([&] { dao::Workspace().openDatabase(path, true); });
    EXPECT_TRUE(e.startsWith(QString::number(dao::errReadOnly) + ' ')) << e.toStdString();
    EXPECT_TRUE(e.contains("'" + path + "'")) << e.toStdString();
    EXPECT_TRUE(e.contains("modalità WAL")) << e.toStdString();
    EXPECT_TRUE(e.contains("da un programma che possa scriverlo")) << e.toStdString();
    db = dao::defaultWorkspace().openDatabase(path);
    EXPECT_NO_THROW(db->execute("INSERT INTO Clienti (CliCodice) VALUES ('W')"));
    EXPECT_NO_THROW(dao::Workspace().openDatabase(path, true));
}

// LIKE compares as the text collation: case and accents folded, trailing blanks ignored; "%" and
// "_" escaped with ESCAPE are literal.
struct LikeCase {
    const char* value;
    const char* pattern;
    const char* escape; // null: no ESCAPE
    bool matches;
};
const LikeCase kLikeCases[] = {
    {"città", "%CITTÀ%", nullptr, true},
    {"CITTÀ DI CASTELLO", "città%", nullptr, true},
    {"Abc  ", "abc", nullptr, true},
    {"abc", "ABC  ", nullptr, true},
    {"abcd", "abc", nullptr, false},
    {"Porto", "p_rto", nullptr, true},
    {"Porto", "p_to", nullptr, false},
    {"50% sconto", "50\\%%", "\\", true},
    {"500 sconto", "50\\%%", "\\", false},
    {"A_B", "a\\_b", "\\", true},
    {"AXB", "a\\_b", "\\", false},
    {"perché", "%CHÉ", nullptr, true},
    {"perche", "%CHÉ", nullptr, false},
    // The searches of the lists: a text anywhere or at the start, whatever its case.
    {"Porto di Roma", "%DI RO%", nullptr, true},
    {"Porto di Roma", "%roma%", nullptr, true},
    {"Porto di Roma", "%PORTO%", nullptr, true},
    {"Porto di Roma", "%ROMAX%", nullptr, false},
    {"RO", "%ROMA%", nullptr, false},
    {"Porto di Roma  ", "%ROMA %", nullptr, false},
    {"Roma X", "%ROMA %", nullptr, true},
    {"Porto", "por%", nullptr, true},
    {"Po", "POR%", nullptr, false},
    {"xPorto", "POR%", nullptr, false},
    {"RoRoMa", "%ROMA%", nullptr, true},
    {"50% sconto", "%0\\%%", "\\", true},
    {"500 sconto", "%0\\%%", "\\", false},
    {"ab", "%ab%", "%", false},
};

TEST_F(DaoTest, LikeFollowsTheTextCollation)
{
    for (const LikeCase& c : kLikeCases) {
        SCOPED_TRACE(std::string(c.value) + " LIKE " + c.pattern);
        QVariantList params{QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)};
        QString sql = "SELECT ? LIKE ? AS m";
        if (c.escape) {
            sql = "SELECT ? LIKE ? ESCAPE ? AS m";
            params << QString::fromUtf8(c.escape);
        }
        EXPECT_EQ(db->openSnapshot(sql, params)->field("m").toLong(), c.matches ? 1 : 0);
    }
}

// A statement reads its pattern once and compares it with every row: each row of one read finds
// what the pattern finds in that value alone, accents, trailing blanks and escapes included, and
// the same statement run again with another pattern reads the new one.
TEST_F(DaoTest, LikeOverManyRowsFindsWhatItFindsInOne)
{
    int n = 0;
    for (const LikeCase& c : kLikeCases)
        db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES (?, ?)",
                    {QString::number(n++), QString::fromUtf8(c.value)});
    for (const LikeCase& c : kLikeCases) {
        SCOPED_TRACE(std::string(c.pattern) + (c.escape ? " ESCAPE" : ""));
        QVariantList params{QString::fromUtf8(c.pattern)};
        if (c.escape)
            params << QString::fromUtf8(c.escape);
        const QString like = c.escape ? "LIKE ? ESCAPE ?" : "LIKE ?";
        QStringList attese, trovate;
        for (const LikeCase& v : kLikeCases) {
            QVariantList uno{QString::fromUtf8(v.value)};
            uno << params;
            if (db->openSnapshot("SELECT ? " + like + " AS m", uno)->field("m").toLong() == 1)
                attese << QString::fromUtf8(v.value);
        }
        db->readRows("SELECT CliNome FROM Clienti WHERE CliNome " + like + " ORDER BY rowid", params,
                     [&](const dao::TextRow& r) {
                         trovate << r.text(0);
                         return true;
                     });
        EXPECT_EQ(trovate, attese);
    }
}

// trimbytes() of SQL: the bytes a value keeps once the blanks, tabs and line ends around it are
// dropped (the width of a column of VAT numbers), as QByteArray::trimmed counts them.
TEST_F(DaoTest, TrimBytesCountsTheBytesOfTheTrimmedText)
{
    const struct {
        QVariant value;
        QVariant bytes; // null: Null
    } cases[] = {
        {QVariant(), QVariant()},
        {QStringLiteral(""), 0},
        {QStringLiteral("   "), 0},
        {QStringLiteral("IT01234567890"), 13},
        {QStringLiteral("  IT012 \t\r\n"), 5},
        {QStringLiteral("\tA B\v\f"), 3},
        {QStringLiteral("Çağlar Ö. "), 12},    // composed Turkish letters, two bytes each
        {QStringLiteral("e\u0301 "), 3},       // a letter and its combining accent
        {QStringLiteral("\U0001F4E6 SRL"), 8}, // an emoji, four bytes
        {QStringLiteral("\u00A0X\u00A0"), 5},  // a no-break space is no blank
        {qint64(12345), 5},
        {1.5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const QVariant n = db->openSnapshot("SELECT trimbytes(?) AS n", {c.value})->field("n").value();
        EXPECT_EQ(n.isNull(), c.bytes.isNull());
        if (!c.bytes.isNull()) {
            EXPECT_EQ(n.toLongLong(), c.bytes.toLongLong());
        }
        if (c.value.typeId() == QMetaType::QString) {
            EXPECT_EQ(n.toLongLong(), c.value.toString().toUtf8().trimmed().size());
        }
    }
}

// scomposto() of SQL tells a value that composto() changes (`v <> composto(v) COLLATE BINARY`)
// without the composed text made for it: decomposed and composed letters, Turkish, Greek and CJK
// letters, an emoji, a sign whose composed form is another letter, blanks, numbers, blobs, Null.
TEST_F(DaoTest, ScompostoTellsTheValuesComposedFormChanges)
{
    const struct {
        QVariant value;
        QVariant changes; // null: Null
    } cases[] = {
        {QVariant(), QVariant()},
        {QStringLiteral(""), 0},
        {QStringLiteral("CAFFE 1,5 / 1.5"), 0},
        {QString::fromUtf8("CAFFÈ"), 0},
        {QStringLiteral("CAFFE\u0300"), 1},       // E and its combining accent
        {QStringLiteral("I\u0307ZMI\u0307R"), 1}, // Turkish dotted I decomposed
        {QString::fromUtf8("İZMİR ığdır"), 0},
        {QString::fromUtf8("ΩΜΕΓΑ 東京"), 0},
        {QStringLiteral("\u2126"), 1}, // the ohm sign composes to the Greek letter
        {QStringLiteral("\U0001F4E6 SRL"), 0},
        {qint64(12345), 0},
        {1.5, 0},
        {QByteArray("AB"), 1}, // composto gives back a blob read as a text: never equal
        {QByteArray("E\xCC\x80"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        auto rs = db->openSnapshot("SELECT scomposto(?1) AS s, ?1 <> composto(?1) COLLATE BINARY AS d", {c.value});
        const QVariant s = rs->field("s").value();
        EXPECT_EQ(s.isNull(), c.changes.isNull());
        EXPECT_EQ(s.toLongLong(), c.changes.toLongLong());
        EXPECT_EQ(s.isNull(), rs->field("d").value().isNull());
        EXPECT_EQ(s.toLongLong(), rs->field("d").value().toLongLong());
    }
}

// The sqlite3 shell with the collation extension compares text as the program does.
TEST_F(DaoTest, SqliteShellWithTheExtensionComparesAsTheProgram)
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(shell.isEmpty()) << "the sqlite3 shell is a test dependency (scripts/setup.sh)";
    const QString module = testsupport::buildDir() + "/jettext";
    ASSERT_TRUE(QFileInfo::exists(module + ".so")) << module.toStdString();
    for (const char* code : {"AB", "ac", "Àb", "aa"})
        db->execute("INSERT INTO Clienti (CliCodice) VALUES (?)", {QString::fromUtf8(code)});
    QStringList programOrder;
    db->readRows("SELECT CliCodice FROM Clienti ORDER BY CliCodice", {}, [&](const dao::TextRow& r) {
        programOrder << r.text(0);
        return true;
    });
    db.reset();
    dao::resetDefaultWorkspace();
    const struct {
        const char* sql;
        QString expected;
    } cases[] = {
        {"PRAGMA integrity_check;", "ok"},
        {"SELECT CliCodice FROM Clienti WHERE CliCodice = 'ab  ';", "AB"},
        {"SELECT count(*) FROM Clienti WHERE CliCodice = 'àB';", "1"},
        {"SELECT group_concat(CliCodice, ',') FROM (SELECT CliCodice FROM Clienti ORDER BY CliCodice);",
         programOrder.join(',')},
        {"UPDATE Clienti SET CliNome = 'x' WHERE CliCodice = 'AC'; SELECT CliNome FROM Clienti WHERE CliCodice = 'ac';",
         "x"},
    };
    auto quote = [](const char* t) { return "'" + QString::fromUtf8(t).replace("'", "''") + "'"; };
    for (const LikeCase& c : kLikeCases) {
        QString sql = "SELECT " + quote(c.value) + " LIKE " + quote(c.pattern);
        if (c.escape)
            sql += " ESCAPE " + quote(c.escape);
        QProcess p;
        p.start(shell, {"-batch", "-cmd", ".load " + module, path, sql + ";"});
        ASSERT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), c.matches ? "1" : "0") << sql.toStdString();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        QProcess p;
        p.start(shell, {"-batch", "-cmd", ".load " + module, path, QString::fromUtf8(c.sql)});
        ASSERT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), "");
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), c.expected);
    }
}

// A prefix search as an index range finds exactly what the prefix LIKE finds, whatever the case,
// accents or blanks of the texts, and the index serves it.
TEST_F(DaoTest, PrefixRangeFindsWhatThePrefixLikeFinds)
{
    const char* names[] = {"città",      "CITTÀ DI CASTELLO",
                           "Cittàdella", "cittadella",
                           "CITTB",      "citt",
                           "Roma  ",     "ROMA",
                           "roma x",     "romaz",
                           "Roma@",      "ROMA{",
                           "ROMA~",      "rom",
                           "roz",        "Rz",
                           "ZZ",         "zz{",
                           "a_b",        "a%b",
                           "ab",         "perché",
                           "PERCHÉ SI",  "perche",
                           "ÿa",         "Ÿb",
                           "ÿ",          "über",
                           "ÜBERALL",    "A",
                           "a",          "@",
                           "~"};
    int code = 0;
    for (const char* n : names)
        db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES (?, ?)",
                    {QString::number(++code), QString::fromUtf8(n)});
    const char* prefixes[] = {"città",  "CITTÀ", "citt", "ROMA", "roma ", "Roma", "ro", "z", "Z", "a_",    "a%",
                              "perché", "PERCH", "ÿ",    "Ÿ",    "über",  "ü",    "a",  "@", "~", "romaz", "Rz"};
    auto names_of = [&](const QString& where, const QVariantList& params) {
        QStringList out;
        db->readRows("SELECT CliNome FROM Clienti WHERE " + where + " ORDER BY CliCodice", params,
                     [&](const dao::TextRow& r) {
                         out << r.text(0);
                         return true;
                     });
        return out;
    };
    for (const char* p : prefixes) {
        const QString prefix = QString::fromUtf8(p);
        SCOPED_TRACE(p);
        QString pattern;
        for (QChar c : prefix) {
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c;
        }
        pattern += '%';
        const dao::PrefixRange r = dao::prefixRange(prefix);
        ASSERT_FALSE(r.upper.isNull());
        const QStringList like = names_of("CliNome LIKE ? ESCAPE '\\'", {pattern});
        EXPECT_FALSE(like.isEmpty());
        // The range alone already holds every match.
        const QStringList range = names_of("CliNome >= ? AND CliNome < ?", {r.lower, r.upper});
        for (const QString& n : like)
            EXPECT_TRUE(range.contains(n)) << n.toStdString();
        EXPECT_EQ(names_of("CliNome >= ? AND CliNome < ? AND CliNome LIKE ? ESCAPE '\\'", {r.lower, r.upper, pattern}),
                  like);
    }
    auto plan = db->openSnapshot("EXPLAIN QUERY PLAN SELECT CliNome FROM Clienti WHERE CliNome >= ? AND CliNome < ?",
                                 {"a", "b"});
    EXPECT_TRUE(plan->field("detail").text().contains("Clienti.nome")) << plan->field("detail").text().toStdString();
    EXPECT_TRUE(dao::prefixRange("").upper.isNull());
}

// A range seek keeps its read going for the moves after it: the moves must find the same rows
// as a fresh read, both ways, and a write of another workspace must not wait for that read.
TEST_F(DaoTest, RangeSeeksReadOnWithoutHoldingUpOthers)
{
    addArticoli(100);
    auto rs = db->openTable("Articoli");
    rs->setIndex("primaria");
    auto key = [&] { return rs->field("BolBaseRif").toLong() * 10 + rs->field("Bol32Articolo").toLong(); };
    struct Case {
        const char* op;
        QVariantList keys;
        int first;    // -1: no match
        int way;      // 1 moveNext, -1 movePrevious
        int lastSeen; // key before EOF/BOF
    };
    const Case cases[] = {
        {">=", {3, 4}, 34, 1, 99}, {">", {3, 4}, 35, 1, 99}, {">=", {3}, 30, 1, 99},    {"<=", {3, 4}, 34, -1, 0},
        {"<", {3, 4}, 33, -1, 0},  {"<", {3}, 29, -1, 0},    {">=", {3, 4}, 34, -1, 0}, {"<=", {3, 4}, 34, 1, 99},
        {">", {9, 9}, -1, 1, 0},   {"<", {0, 0}, -1, -1, 0}, {">=", {10}, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.op).arg(c.keys.size()).arg(c.way).toStdString());
        rs->seek(c.op, c.keys);
        if (c.first < 0) {
            EXPECT_TRUE(rs->noMatch());
            continue;
        }
        ASSERT_FALSE(rs->noMatch());
        EXPECT_EQ(key(), c.first);
        int expected = c.first, last = -1;
        while (!rs->eof() && !rs->bof()) {
            EXPECT_EQ(key(), expected);
            EXPECT_EQ(rs->field("Descr").text(), QString::number(expected));
            last = key();
            expected += c.way;
            c.way > 0 ? rs->moveNext() : rs->movePrevious();
        }
        EXPECT_EQ(last, c.lastSeen);
    }

    // Another workspace writes ahead of the read, with no wait allowed: the walk sees its row.
    dao::Workspace other;
    other.setBusyTimeout(0);
    auto otherDb = other.openDatabase(path);
    rs->seek(">=", {5, 0});
    EXPECT_EQ(key(), 50);
    otherDb->execute("UPDATE Articoli SET Descr = 'altro' WHERE BolBaseRif = 5 AND Bol32Articolo = 5");
    auto mine = otherDb->openTable("Articoli");
    mine->setIndex("primaria");
    rs->seek(">", {5, 0});
    mine->seek("=", {5, 6});
    mine->edit();
    mine->field("Descr") = "modificato";
    mine->update();
    for (int i = 51; i < 57; ++i, rs->moveNext())
        EXPECT_EQ(key(), i);
    rs->movePrevious();
    EXPECT_EQ(rs->field("Descr").text(), "modificato");
    rs->movePrevious();
    EXPECT_EQ(rs->field("Descr").text(), "altro");
}

// A long walk keeps one read going between its moves; what this program writes meanwhile is
// committed at once for the others, and nothing stays locked once the program waits for events.
TEST_F(DaoTest, WalkLeavesOtherProgramsFreeToReadAndWrite)
{
    addArticoli(700);
    dao::Workspace other;
    other.setBusyTimeout(0);
    auto otherDb = other.openDatabase(path);
    auto descr = [&](int rif) {
        return otherDb->openSnapshot("SELECT Descr FROM Articoli WHERE BolBaseRif = ? AND Bol32Articolo = 0", {rif})
            ->field("Descr")
            .text();
    };
    auto rs = db->openTable("Articoli");
    rs->setIndex("primaria");
    int n = 0;
    auto walk = [&](int steps) {
        for (int i = 0; i < steps && !rs->eof(); ++i) {
            EXPECT_EQ(rs->field("Descr").text().isEmpty(), false);
            ++n;
            rs->moveNext();
        }
    };
    walk(100);
    db->execute("UPDATE Articoli SET Descr = 'execute' WHERE BolBaseRif = 60 AND Bol32Articolo = 0");
    EXPECT_EQ(descr(60), "execute");
    walk(100);
    auto one = db->openTable("Articoli");
    one->setIndex("primaria");
    one->seek("=", {61, 0});
    one->edit();
    one->field("Descr") = "update";
    one->update();
    EXPECT_EQ(descr(61), "update");
    walk(100);
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec(); // the program waits for events
    otherDb->execute("UPDATE Articoli SET Descr = 'altro' WHERE BolBaseRif = 62 AND Bol32Articolo = 0");
    walk(1000);
    EXPECT_EQ(n, 700);
    rs->seek("=", {62, 0});
    EXPECT_EQ(rs->field("Descr").text(), "altro");
}

// A contains index finds, for every text, the rows the LIKE finds, whoever wrote the table and
// however: AddNew, Edit, Delete, Execute of this program and writes of another program.
TEST_F(DaoTest, ContainsIndexFollowsItsTable)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('A', 'Città di Castello  ')");
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('B', NULL)");
    EXPECT_TRUE(db->containsIndex("Clienti").isEmpty());
    ASSERT_TRUE(db->ensureContainsIndex("Clienti", {"clinome"}));
    EXPECT_EQ(db->containsIndex("Clienti"), "\"Clienti.contains\"");
    EXPECT_TRUE(db->ensureContainsIndex("Clienti", {"CliNome"})); // already there
    EXPECT_FALSE(db->tableNames().join(' ').contains(".contains"));
    EXPECT_FALSE(db->hasTable("Clienti.contains"));

    const QStringList testi = {"città", "CITTÀ", "ttà d", "ello", "lo  ", "o d", "ÀDI", "z%_", "nuovo", "NÉ"};
    auto confronta = [&](const char* dove) {
        for (const QString& t : testi) {
            if (dao::containsMatch(t).isNull())
                continue; // left to the LIKE
            QList<qint64> perLike, perIndice;
            db->readRows("SELECT rowid FROM Clienti WHERE CliNome LIKE ? ESCAPE '\\' ORDER BY rowid",
                         {QString('%' + QString(t).replace("%", "\\%").replace("_", "\\_") + '%')},
                         [&](const dao::TextRow& r) {
                             perLike << r.text(0).toLongLong();
                             return true;
                         });
            db->readRows("SELECT rowid FROM \"Clienti.contains\" WHERE CliNome MATCH ? ORDER BY rowid",
                         {dao::containsMatch(t)}, [&](const dao::TextRow& r) {
                             perIndice << r.text(0).toLongLong();
                             return true;
                         });
            EXPECT_EQ(perLike, perIndice) << dove << " " << t.toStdString();
        }
    };
    confronta("built");

    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    rs->addNew();
    rs->field("CliCodice") = "C";
    rs->field("CliNome") = "nuovo z%_";
    rs->update();
    rs->seek("=", "A");
    rs->edit();
    rs->field("CliNome") = "CITTÀ DI CASTELLO";
    rs->update();
    rs->seek("=", "B");
    rs->edit();
    rs->field("CliNome") = QString::fromUtf8("NÉ");
    rs->update();
    confronta("program");
    rs->seek("=", "C");
    rs->deleteRow();
    db->execute("UPDATE Clienti SET CliNome = 'nuovo lo  ' WHERE CliCodice = 'A'");
    db->execute("UPDATE Clienti SET rowid = 40 WHERE CliCodice = 'B'");
    confronta("execute");

    dao::Workspace other;
    auto otherDb = other.openDatabase(path);
    otherDb->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('D', 'città nuova')");
    otherDb->execute("UPDATE Clienti SET CliNome = 'ello' WHERE CliCodice = 'A'");
    otherDb->execute("DELETE FROM Clienti WHERE CliCodice = 'B'");
    confronta("another program");

    // Short texts are left to the LIKE; a table without the column has no index.
    EXPECT_TRUE(dao::containsMatch("ab").isNull());
    EXPECT_TRUE(dao::containsMatch("à ").isNull());
    EXPECT_EQ(dao::containsMatch("A\"b"), "\"a\"\"b\"");
    expectError(dao::errItemNotFound, [&] { db->ensureContainsIndex("Clienti", {"Manca"}); });

    // A file opened read-only gets none, and keeps the one it has.
    dao::Workspace reader;
    auto ro = reader.openDatabase(path, true);
    EXPECT_FALSE(ro->ensureContainsIndex("Articoli", {"Descr"}));
    EXPECT_TRUE(ro->containsIndex("Articoli").isEmpty());
    EXPECT_TRUE(ro->ensureContainsIndex("Clienti", {"CliNome"}));
}

// The index a walk reads alone: made on the columns asked, named only for those, never one of the
// table's own indexes; a file opened read-only gets none.
TEST_F(DaoTest, WalkIndexOnTheColumnsAsked)
{
    EXPECT_TRUE(db->walkIndex("Clienti", {"CliNome", "CliCodice"}).isEmpty());
    ASSERT_TRUE(db->ensureWalkIndex("Clienti", {"clinome", "clicodice"}));
    EXPECT_EQ(db->walkIndex("Clienti", {"CliNome", "CliCodice"}), "\"Clienti.contains.walk\"");
    EXPECT_TRUE(db->walkIndex("Clienti", {"CliNome"}).isEmpty());
    EXPECT_TRUE(db->ensureWalkIndex("Clienti", {"CliNome", "CliCodice"})); // already there
    ASSERT_TRUE(db->ensureWalkIndex("Clienti", {"CliNome", "CliNum"}));    // made again on these
    EXPECT_EQ(db->walkIndex("Clienti", {"CliNome", "CliNum"}), "\"Clienti.contains.walk\"");
    EXPECT_TRUE(db->walkIndex("Clienti", {"CliNome", "CliCodice"}).isEmpty());
    expectError(dao::errItemNotFound, [&] { db->ensureWalkIndex("Clienti", {"Manca"}); });
    auto rs = db->openTable("Clienti");
    expectError(dao::errNotInIndex, [&] { rs->setIndex("contains.walk"); });

    dao::Workspace reader;
    auto ro = reader.openDatabase(path, true);
    EXPECT_FALSE(ro->ensureWalkIndex("Articoli", {"Descr"}));
    EXPECT_TRUE(ro->walkIndex("Articoli", {"Descr"}).isEmpty());
    EXPECT_EQ(ro->walkIndex("Clienti", {"CliNome", "CliNum"}), "\"Clienti.contains.walk\"");
}

// The file's version mark stays while nothing changes the file, and moves with a change of this
// workspace (before its commit too) and with one another program commits.
TEST_F(DaoTest, TheVersionMarkMovesWithEveryChangeOfTheFile)
{
    const auto prima = db->version();
    db->readRows("SELECT * FROM Clienti", {}, [](const dao::TextRow&) { return true; });
    EXPECT_EQ(db->version(), prima);

    addArticolo(1, 1, "A");
    const auto dopoScrittura = db->version();
    EXPECT_NE(dopoScrittura, prima);
    EXPECT_EQ(db->version(), dopoScrittura);

    {
        dao::Transaction t;
        addArticolo(1, 2, "B");
        EXPECT_NE(db->version(), dopoScrittura) << "a change not yet committed";
        t.rollback();
    }
    const auto dopoAnnullata = db->version();

    dao::Workspace altro;
    auto suo = altro.openDatabase(path);
    suo->execute("UPDATE Articoli SET Descr = 'C' WHERE Bol32Articolo = 1");
    const auto dopoAltro = db->version();
    EXPECT_NE(dopoAltro, dopoAnnullata) << "another program's commit";
    suo->readRows("SELECT * FROM Articoli", {}, [](const dao::TextRow&) { return true; });
    EXPECT_EQ(db->version(), dopoAltro);
}
