// Editing rows: conversions and checks of assigned values, AddNew/Edit/Update/Delete, Execute,
// transactions.
#include "platform_dao/fixture.h"

#include <QDateTime>

#include <sqlite3.h>

#include <limits>
#include <optional>

using namespace daotest;

TEST_F(DaoTest, AssignmentsAreCheckedLikeTheEngine)
{
    auto rs = db->openTable("Clienti");
    rs->addNew();
    struct Case {
        const char* field;
        QVariant value;
        int error; // 0: accepted
    } cases[] = {
        {"CliCodice", "ABCDEF", 0},
        {"CliCodice", "ABCDEFG", dao::errFieldTooSmall},
        {"CliCodice", QString::fromUtf8("àèìòùé"), 0}, // accented letters count one each
        {"CliCodice", 123, 0},
        {"CliNum", "ABC", dao::errConversion},
        {"CliNum", "", dao::errConversion},
        {"CliNum", " 42 ", 0},
        {"CliNum", 2147483647.0, 0},
        {"CliNum", 2147483648.0, dao::errNumericOverflow},
        {"CliByte", 255, 0},
        {"CliByte", 300, dao::errNumericOverflow},
        {"CliByte", -1, dao::errNumericOverflow},
        {"CliShort", 40000, dao::errNumericOverflow},
        {"CliShort", -32768, 0},
        {"CliData", "non è una data", dao::errConversion},
        {"CliData", QDate(2024, 2, 29), 0},
        {"CliValore", std::numeric_limits<double>::quiet_NaN(), dao::errNumericOverflow},
        {"CliValore", std::numeric_limits<double>::infinity(), dao::errNumericOverflow},
        {"CliValore", -0.0, 0},
        {"CliValore", "1,5", 0},
        {"CliFlag", "forse", dao::errConversion},
        {"CliNote", QString(5000, 'x'), 0},
        {"CliNum", QVariant(qlonglong(2147483648LL)), dao::errNumericOverflow},
        {"CliNum", QVariant(qlonglong(-2147483648LL)), 0},
        {"CliShort", 32767, 0},
        {"CliShort", 32768, dao::errNumericOverflow},
        {"CliByte", QVariant(qlonglong(256)), dao::errNumericOverflow},
    };
    // A value held by the caller and a value handed over are checked alike.
    for (const Case& c : cases) {
        if (c.error == 0) {
            EXPECT_NO_THROW(rs->field(c.field).setValue(c.value)) << c.field;
            EXPECT_NO_THROW(rs->field(c.field).setValue(QVariant(c.value))) << c.field;
        } else {
            expectError(
                c.error, [&] { rs->field(c.field).setValue(c.value); }, c.field);
            expectError(
                c.error, [&] { rs->field(c.field).setValue(QVariant(c.value)); }, c.field);
        }
    }
    rs->field("CliCodice") = "007";
    EXPECT_DOUBLE_EQ(rs->field("CliValore").toDouble(), 1.5);
    rs->cancelUpdate();
    expectError(dao::errUpdateWithoutEdit, [&] { rs->field("CliNum") = 1; });
    expectError(dao::errUpdateWithoutEdit, [&] { rs->update(); });
    expectError(dao::errUpdateWithoutEdit, [&] { rs->cancelUpdate(); });
}

TEST_F(DaoTest, StoredValuesKeepTheirTypes)
{
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    rs->addNew();
    rs->field("CliCodice") = "007";
    rs->field("CliFlag") = true;
    rs->field("CliData") = QDate(2024, 1, 31);
    rs->field("CliImporto") = 12.345678;
    rs->field("CliByte") = 2.5; // half to even, as the engine rounds
    rs->update();
    rs->addNew();
    rs->field("CliCodice") = "008";
    rs->field("CliData") = QDateTime(QDate(1899, 12, 30), QTime(12, 0));
    rs->field("CliFlag") = false;
    rs->update();

    auto raw = db->openSnapshot("SELECT CliCodice, typeof(CliCodice) AS t, CliFlag + 0 AS flag, CliData + 0 AS serial, "
                                "CliImporto + 0 AS imp FROM Clienti ORDER BY CliCodice");
    EXPECT_EQ(raw->field("CliCodice").text(), "007");
    EXPECT_EQ(raw->field("t").text(), "text");
    EXPECT_EQ(raw->field("flag").value(), QVariant(-1));
    EXPECT_DOUBLE_EQ(raw->field("serial").toDouble(), 45322.0);
    EXPECT_DOUBLE_EQ(raw->field("imp").toDouble(), 12.3457);
    raw->moveNext();
    EXPECT_EQ(raw->field("flag").value(), QVariant(0));
    EXPECT_DOUBLE_EQ(raw->field("serial").toDouble(), 0.5);

    rs->seek("=", "7"); // no number conversion of a text key
    EXPECT_TRUE(rs->noMatch());
    rs->seek("=", "007");
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->field("CliData").toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(rs->field("CliData").value(), QVariant(QDate(2024, 1, 31)));
    EXPECT_TRUE(rs->field("CliFlag").toBool());
    EXPECT_EQ(rs->field("CliFlag").toLong(), -1);
    EXPECT_EQ(rs->field("CliByte").toLong(), 2);
    EXPECT_TRUE(rs->field("CliNum").isNull());
    EXPECT_EQ(rs->field("CliNum").toLong(), 0);
    EXPECT_EQ(rs->field("CliNome").text(), "");
    EXPECT_FALSE(rs->field("CliNome").value().isValid());
    rs->seek("=", "008");
    EXPECT_EQ(rs->field("CliData").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(rs->field("CliData").value().toDateTime().time(), QTime(12, 0));

    EXPECT_DOUBLE_EQ(dao::dateToSerial(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(dao::serialToDate(-1.0), QDate(1899, 12, 29));
    EXPECT_EQ(dao::serialToDate(45322.75), QDate(2024, 1, 31));

    // An empty text stays empty, Null stays Null.
    rs->edit();
    rs->field("CliNome") = QString("");
    rs->field("CliNote").setNull();
    rs->update();
    EXPECT_FALSE(rs->field("CliNome").isNull());
    EXPECT_TRUE(rs->field("CliNote").isNull());
}

TEST_F(DaoTest, AddNewAndEditKeepTheCurrentRow)
{
    addArticolo(1, 1, "uno");
    addArticolo(3, 1, "tre");
    auto rs = db->openTable("Articoli");
    rs->setIndex("primaria");
    rs->seek("=", {3, 1});
    rs->addNew();
    EXPECT_EQ(rs->editMode(), dao::EditMode::Add);
    rs->field("BolBaseRif") = 2;
    rs->field("Bol32Articolo") = 1;
    rs->field("Descr") = "due";
    EXPECT_EQ(rs->field("Descr").text(), "due"); // the copy being edited
    rs->update();
    EXPECT_EQ(rs->editMode(), dao::EditMode::None);
    EXPECT_EQ(rs->field("Descr").text(), "tre"); // current row as before AddNew
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->field("Descr").text(), "due");
    rs->moveNext();
    EXPECT_EQ(rs->field("Descr").text(), "tre");

    rs->movePrevious();
    rs->edit();
    EXPECT_EQ(rs->editMode(), dao::EditMode::InProgress);
    rs->field("Bol32Articolo") = 9;
    rs->field("Descr") = "due bis";
    rs->update();
    EXPECT_EQ(rs->field("Descr").text(), "due bis"); // still on the edited row
    rs->moveNext();
    EXPECT_EQ(rs->field("Descr").text(), "tre");

    rs->edit();
    rs->field("Descr") = "cambiato";
    rs->cancelUpdate();
    EXPECT_EQ(rs->field("Descr").text(), "tre");

    rs->deleteRow();
    expectError(dao::errNoCurrentRecord, [&] { rs->field("Descr").text(); });
    rs->movePrevious();
    EXPECT_EQ(rs->field("Descr").text(), "due bis");
    EXPECT_EQ(rs->recordCount(), 2);

    rs->seek("=", 77);
    expectError(dao::errNoCurrentRecord, [&] { rs->edit(); });
    expectError(dao::errNoCurrentRecord, [&] { rs->deleteRow(); });
}

// A number set to the value it holds is left out of the write; the row ends as set all the same,
// also when another recordset of the program wrote the row between Edit and Update.
TEST_F(DaoTest, NumbersSetToTheirOwnValueEndAsSet)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNome, CliNum, CliValore) VALUES ('A', 'primo', 1, 2.5)");
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    auto value = [&](const char* field) {
        return db->openSnapshot(QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = 'A'").arg(field))
            ->field(0)
            .value();
    };
    rs->seek("=", "A");
    // Fields used before the edit are read with the row, so the edit knows what they hold.
    EXPECT_EQ(rs->field("CliNum").toLong(), 1);
    EXPECT_EQ(rs->field("CliValore").value().toDouble(), 2.5);
    rs->edit();
    rs->field("CliNum") = 1;
    rs->field("CliValore") = 2.5;
    rs->field("CliNome") = "secondo";
    rs->update();
    EXPECT_EQ(value("CliNum").toInt(), 1);
    EXPECT_EQ(value("CliValore").toDouble(), 2.5);
    EXPECT_EQ(value("CliNome").toString(), "secondo");

    auto other = db->openTable("Clienti");
    other->setIndex("primaria");
    rs->seek("=", "A");
    EXPECT_EQ(rs->field("CliNum").toLong(), 1);
    rs->edit();
    other->seek("=", "A");
    other->edit(); // the same program: the lock is its own
    other->field("CliNum") = 5;
    other->field("CliValore") = 7.0;
    other->update();
    rs->field("CliNum") = 1;
    rs->field("CliValore") = 2.5;
    rs->update();
    EXPECT_EQ(value("CliNum").toInt(), 1);
    EXPECT_EQ(value("CliValore").toDouble(), 2.5);
}

// Texts written by an update or an insert, short and long, with accents and beyond the first
// block of the write's buffer, read back as they were set; a second write reuses the buffer.
TEST_F(DaoTest, TextsWrittenTogetherReadBackExactly)
{
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    const QString lunga = QString::fromUtf8("città ").repeated(20000); // 120,000 characters
    struct Caso {
        QString codice, nome, note;
    };
    const Caso casi[] = {
        {"A", QString::fromUtf8("Società Più"), lunga},
        {"B", "", QString::fromUtf8("€ ") + lunga.left(70000)},
        {QString::fromUtf8("Ç"), QString(30, QLatin1Char('x')), "breve"},
        {"D", QString::fromUtf8("Z\xF0\x9D\x84\x9E!"), QString::fromUtf8("nota \xF0\x9F\x98\x80 fine")},
    };
    for (const Caso& c : casi) {
        rs->addNew();
        rs->field("CliCodice") = c.codice;
        rs->field("CliNome") = c.nome;
        rs->field("CliNote") = c.note;
        rs->update();
    }
    for (const Caso& c : casi) {
        rs->seek("=", c.codice);
        ASSERT_FALSE(rs->noMatch());
        rs->edit();
        rs->field("CliNote") = c.note + c.nome;
        rs->field("CliNome") = c.nome.left(10);
        rs->update();
    }
    for (const Caso& c : casi) {
        auto row = db->openSnapshot("SELECT CliNome, CliNote FROM Clienti WHERE CliCodice = ?", {c.codice});
        ASSERT_EQ(row->recordCount(), 1);
        EXPECT_EQ(row->field("CliNome").text(), c.nome.left(10));
        EXPECT_TRUE(row->field("CliNote").text() == c.note + c.nome) << c.codice.toStdString();
    }
}

// Edit works on the row as it stands once locked: a field read before, and one never read, both
// show another program's change made since the row was found (also when the row was found before
// a transaction and edited in it); the fields not set keep it.
TEST_F(DaoTest, EditSeesTheRowAsItStandsOnceLocked)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNome, CliNote) VALUES ('A', 'primo', 'nota')");
    dao::Workspace other;
    auto otherDb = other.openDatabase(path);
    struct Case {
        bool readBefore, inTransaction;
    };
    int round = 0;
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.readBefore).arg(c.inTransaction).toStdString());
        auto rs = db->openTable("Clienti");
        rs->setIndex("primaria");
        rs->seek("=", "A");
        if (c.readBefore) {
            EXPECT_FALSE(rs->field("CliNome").text().isEmpty());
        }
        const QString nome = QStringLiteral("nome %1").arg(++round);
        otherDb->execute("UPDATE Clienti SET CliNome = ?, CliNote = ? WHERE CliCodice = 'A'", {nome, nome});
        std::optional<dao::Transaction> t;
        if (c.inTransaction)
            t.emplace();
        rs->edit();
        EXPECT_EQ(rs->field("CliNome").text(), nome);
        rs->field("CliNote") = "mia";
        EXPECT_EQ(rs->field("CliNote").text(), "mia");
        EXPECT_EQ(rs->field("CliNome").text(), nome);
        rs->cancelUpdate();
        EXPECT_EQ(rs->field("CliNote").text(), nome);
        rs->edit();
        rs->field("CliNote") = "scritta";
        rs->update();
        if (t)
            t->commit();
        auto check = otherDb->openSnapshot("SELECT CliNome, CliNote FROM Clienti WHERE CliCodice = 'A'");
        EXPECT_EQ(check->field("CliNome").text(), nome);
        EXPECT_EQ(check->field("CliNote").text(), "scritta");
    }
}

TEST_F(DaoTest, DuplicateKeyLeavesTableUnchangedAndEditOpen)
{
    addArticolo(1, 1, "uno");
    addArticolo(1, 2, "due");
    auto rs = db->openTable("Articoli");
    rs->setIndex("primaria");

    rs->addNew();
    rs->field("BolBaseRif") = 1;
    rs->field("Bol32Articolo") = 1;
    expectError(dao::errDuplicateKey, [&] { rs->update(); });
    EXPECT_EQ(rs->editMode(), dao::EditMode::Add); // the caller cancels
    rs->cancelUpdate();
    EXPECT_EQ(count("Articoli"), 2);

    rs->seek("=", {1, 2});
    rs->edit();
    rs->field("Bol32Articolo") = 1;
    {
        dao::Transaction t;
        expectError(dao::errDuplicateKey, [&] { rs->update(); });
        t.commit();
    }
    EXPECT_EQ(rs->editMode(), dao::EditMode::InProgress);
    rs->cancelUpdate();
    auto check = db->openSnapshot("SELECT Descr FROM Articoli WHERE Bol32Articolo = 2");
    EXPECT_EQ(check->field("Descr").text(), "due");

    rs->addNew();
    rs->field("Descr") = "senza chiave";
    expectError(dao::errNullNotAllowed, [&] { rs->update(); });
    rs->cancelUpdate();
}

TEST_F(DaoTest, CounterIsFilledOnInsert)
{
    auto rs = db->openTable("Contatori");
    for (const char* n : {"a", "b"}) {
        rs->addNew();
        rs->field("Nome") = n;
        rs->update();
    }
    rs->addNew();
    rs->field("Id") = 10;
    rs->update();
    rs->addNew();
    rs->field("Nome") = "d";
    rs->update();
    auto ids = db->openSnapshot("SELECT Id FROM Contatori ORDER BY Id");
    QList<int> got;
    for (; !ids->eof(); ids->moveNext())
        got << ids->field("Id").toLong();
    EXPECT_EQ(got, (QList<int>{1, 2, 10, 11}));
}

TEST_F(DaoTest, ExecuteBindsParametersAndFailsOnError)
{
    for (int i = 1; i <= 4; ++i)
        addArticolo(1, i, "x");
    db->execute("UPDATE Articoli SET Descr = ? WHERE Bol32Articolo >= ?", {"O'Brien; DROP TABLE", 3});
    EXPECT_EQ(db->recordsAffected(), 2);
    auto rs = db->openSnapshot("SELECT count(*) AS n FROM Articoli WHERE Descr = ?", {"O'Brien; DROP TABLE"});
    EXPECT_EQ(rs->field("n").toLong(), 2);
    expectError(dao::errSyntax, [&] { db->execute("UPDATE Articoli SET WHERE"); });
    expectError(dao::errDuplicateKey, [&] { db->execute("UPDATE Articoli SET Bol32Articolo = 1"); });
    EXPECT_EQ(count("Articoli"), 4);
    db->execute("DELETE FROM Articoli WHERE BolBaseRif = ?", {1});
    EXPECT_EQ(db->recordsAffected(), 4);
}

TEST_F(DaoTest, TransactionsNestWithSavepointsAndCoverEveryFile)
{
    const QString second = tmp.file("tabdog.mdb");
    dao::createDatabase(second, kSecondSchema);
    auto tab = dao::defaultWorkspace().openDatabase(second);
    dao::Workspace& ws = dao::defaultWorkspace();

    ws.beginTrans();
    addArticolo(1, 1, "esterna");
    tab->execute("INSERT INTO Tabella VALUES ('A', 'a')");
    ws.beginTrans();
    EXPECT_EQ(ws.transactionLevel(), 2);
    addArticolo(1, 2, "interna annullata");
    ws.rollback();
    ws.beginTrans();
    addArticolo(1, 3, "interna confermata");
    ws.commitTrans();
    ws.commitTrans();
    EXPECT_EQ(ws.transactionLevel(), 0);
    auto rs = db->openSnapshot("SELECT Bol32Articolo FROM Articoli ORDER BY 1");
    QList<int> got;
    for (; !rs->eof(); rs->moveNext())
        got << rs->field("Bol32Articolo").toLong();
    EXPECT_EQ(got, (QList<int>{1, 3}));

    {
        dao::Transaction t;
        addArticolo(2, 1, "perso");
        tab->execute("INSERT INTO Tabella VALUES ('B', 'b')");
    } // not committed: rolled back in both files
    EXPECT_EQ(count("Articoli"), 2);
    EXPECT_EQ(count("Tabella"), 1);

    // A recordset sees the rollback of its own rows.
    auto tbl = db->openTable("Articoli");
    tbl->setIndex("primaria");
    {
        dao::Transaction t;
        tbl->addNew();
        tbl->field("BolBaseRif") = 0;
        tbl->field("Bol32Articolo") = 1;
        tbl->update();
        tbl->moveFirst();
        EXPECT_EQ(tbl->field("BolBaseRif").toLong(), 0);
    }
    tbl->moveFirst();
    EXPECT_EQ(tbl->field("BolBaseRif").toLong(), 1);

    expectError(dao::errNoTransaction, [&] { ws.commitTrans(); });
    expectError(dao::errNoTransaction, [&] { ws.rollback(); });

    // Closing the last handle inside a transaction detaches after it.
    ws.beginTrans();
    tab.reset();
    ws.commitTrans();
    auto reopened = ws.openDatabase(second);
    EXPECT_EQ(reopened->openSnapshot("SELECT count(*) AS n FROM Tabella")->field("n").toLong(), 1);
}

// One statement per text: what follows the first is refused, not silently dropped.
TEST_F(DaoTest, TextAfterTheFirstStatementIsRefused)
{
    const struct {
        const char* sql;
        int number;
    } cases[] = {
        {"INSERT INTO Clienti (CliCodice) VALUES ('A'); DELETE FROM Clienti", dao::errTextAfterStatement},
        {"INSERT INTO Clienti (CliCodice) VALUES ('B'); garbage", dao::errTextAfterStatement},
        {"INSERT INTO Clienti (CliCodice) VALUES ('C');", 0},
        {"INSERT INTO Clienti (CliCodice) VALUES ('D') ; -- comment\n ;", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const int before = count("Clienti");
        if (c.number) {
            expectError(c.number, [&] { db->execute(c.sql); });
            expectError(c.number, [&] { db->openSnapshot(c.sql); });
            EXPECT_EQ(count("Clienti"), before);
        } else {
            db->execute(c.sql);
            EXPECT_EQ(count("Clienti"), before + 1);
        }
    }
}

// Execute stores what an assignment would accept, and refuses the rest with the same number,
// leaving every row of the statement as it was.
TEST_F(DaoTest, ExecuteChecksSizesAndTypesAsAssignment)
{
    db->execute("INSERT INTO Clienti (CliCodice, CliNum, CliByte) VALUES ('A', 1, 1)");
    db->execute("INSERT INTO Clienti (CliCodice, CliNum, CliByte) VALUES ('B', 2, 2)");
    const struct {
        const char* sql;
        QVariantList params;
        int number; // 0: stored
    } cases[] = {
        {"INSERT INTO Clienti (CliCodice) VALUES (?)", {"ABCDEFG"}, dao::errFieldTooSmall},
        {"INSERT INTO Clienti (CliCodice) VALUES ('ABCDEFG')", {}, dao::errFieldTooSmall},
        {"INSERT INTO Clienti (CliCodice, CliByte) VALUES ('C', ?)", {300}, dao::errNumericOverflow},
        {"INSERT INTO Clienti (CliCodice, CliNum) VALUES ('C', 'abc')", {}, dao::errConversion},
        {"INSERT INTO Clienti (CliCodice, CliShort) VALUES ('C', ?)", {40000}, dao::errNumericOverflow},
        {"INSERT INTO Clienti (CliCodice, CliData) VALUES ('C', 'non è una data')", {}, dao::errConversion},
        {"UPDATE Clienti SET CliNome = ifnull(CliNome, '') || ? WHERE CliCodice = 'B'",
         {QString(31, 'x')},
         dao::errFieldTooSmall},
        // The second row fails: the first is left as it was too.
        {"UPDATE Clienti SET CliByte = CliByte * 200", {}, dao::errNumericOverflow},
        {"UPDATE Clienti SET CliNum = 'x' || CliNum", {}, dao::errConversion},
        {"INSERT INTO Clienti (CliCodice, CliNome, CliByte) VALUES (?, ?, ?)",
         {QString::fromUtf8("àèìòùé"), QString(30, 'n'), 255},
         0},
        {"UPDATE Clienti SET CliNum = '42' WHERE CliCodice = 'A'", {}, 0},
        {"UPDATE Clienti SET CliValore = 1.5, CliByte = 0 WHERE CliCodice = 'B'", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto before = db->openSnapshot("SELECT group_concat(CliCodice || ':' || ifnull(CliNome, '') || ':' || "
                                       "ifnull(CliNum, '') || ':' || ifnull(CliByte, ''), ',') AS t FROM Clienti")
                          ->field("t")
                          .text();
        if (c.number) {
            expectError(c.number, [&] { db->execute(c.sql, c.params); });
            EXPECT_EQ(db->recordsAffected(), 0);
            auto after = db->openSnapshot("SELECT group_concat(CliCodice || ':' || ifnull(CliNome, '') || ':' || "
                                          "ifnull(CliNum, '') || ':' || ifnull(CliByte, ''), ',') AS t FROM Clienti")
                             ->field("t")
                             .text();
            EXPECT_EQ(after, before);
        } else {
            EXPECT_NO_THROW(db->execute(c.sql, c.params));
        }
    }
    auto rs = db->openSnapshot("SELECT CliNum FROM Clienti WHERE CliCodice = 'A'");
    EXPECT_EQ(rs->field("CliNum").toLong(), 42);
    EXPECT_EQ(count("Clienti"), 3);
}

// A value an update leaves unchanged is not checked again: a row stored too long by another
// program can still have its other fields changed.
TEST_F(DaoTest, ExecuteLeavesUnchangedValuesUnchecked)
{
    db.reset();
    dao::resetDefaultWorkspace();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO Articoli VALUES (1, 1, 'una descrizione troppo lunga')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    db = dao::defaultWorkspace().openDatabase(path);
    db->execute("UPDATE Articoli SET BolBaseRif = 2");
    EXPECT_EQ(db->recordsAffected(), 1);
    expectError(dao::errFieldTooSmall, [&] { db->execute("UPDATE Articoli SET Descr = Descr || 'x'"); });
}

// An update writes only the fields set to a value other than the row's as Edit read it under the
// record lock (the columns in the statement are those whose UPDATE OF trigger fires); the row
// ends as if every field set had been written.
TEST_F(DaoTest, UpdateWritesOnlyTheFieldsThatChange)
{
    db->execute(QStringLiteral("CREATE TABLE \"%1\".Scritti (campo TEXT)").arg(db->alias()));
    for (const char* f : {"CliNome", "CliNote", "CliNum", "CliValore", "CliData"})
        db->execute(QStringLiteral("CREATE TRIGGER \"%1\".\"Scritto.%2\" AFTER UPDATE OF %2 ON Clienti BEGIN "
                                   "INSERT INTO Scritti VALUES ('%2'); END")
                        .arg(db->alias(), f));
    dao::Workspace other;
    auto otherDb = other.openDatabase(path);
    struct Caso {
        const char* nome;
        QVariantList valori;  // CliNome, CliNote, CliNum, CliValore, CliData as set
        QString altro;        // run by another program after the row is read, before Edit
        bool annulla = false; // the first update of the row in a transaction rolled back
        QString proprio;      // run by this program between Edit and the sets
        QStringList scritti;  // columns in the update
        QVariantList attesi;  // the row afterwards
    };
    const QVariant nulla;
    const QVariantList riga{"primo", "nota", 1, 2.5, nulla};
    const Caso casi[] = {
        {"every value as held", riga, {}, false, {}, {}, riga},
        {"case and trailing blanks count",
         {"Primo", "nota ", 1, 2.5, nulla},
         {},
         false,
         {},
         {"CliNome", "CliNote"},
         {"Primo", "nota ", 1, 2.5, nulla}},
        {"a number, a date and an accented text",
         {"primo", QString::fromUtf8("notà"), 2, 2.5, QDate(2024, 1, 31)},
         {},
         false,
         {},
         {"CliNote", "CliNum", "CliData"},
         {"primo", QString::fromUtf8("notà"), 2, 2.5, 45322}},
        // The value read before another program's change is written back, as it always was; a
        // field not set keeps the other program's value.
        {"another program's change",
         riga,
         "UPDATE Clienti SET CliNome = 'altro', CliPeso = 9 WHERE CliCodice = 'A'",
         false,
         {},
         {"CliNome"},
         riga},
        // A value written in a transaction rolled back is written again.
        {"after a rollback",
         {"nuovo", "nota", 1, 2.5, nulla},
         {},
         true,
         {},
         {"CliNome"},
         {"nuovo", "nota", 1, 2.5, nulla}},
        // This program wrote the row after Edit: every field set is written.
        {"after a write of this program",
         riga,
         {},
         false,
         "UPDATE Clienti SET CliNome = 'mio' WHERE CliCodice = 'A'",
         {"CliNome", "CliNome", "CliNote", "CliNum", "CliValore", "CliData"},
         riga},
    };
    const char* campi[] = {"CliNome", "CliNote", "CliNum", "CliValore", "CliData"};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        db->execute("DELETE FROM Clienti");
        db->execute("INSERT INTO Clienti (CliCodice, CliNome, CliNote, CliNum, CliValore, CliPeso) "
                    "VALUES ('A', 'primo', 'nota', 1, 2.5, 1)");
        auto rs = db->openTable("Clienti");
        rs->setIndex("primaria");
        rs->seek("=", "A");
        for (const char* f : campi)
            rs->field(f).value(); // read before the edit, as a form reads its record
        if (!c.altro.isEmpty())
            otherDb->execute(c.altro);
        std::optional<dao::Transaction> t;
        if (c.annulla) {
            dao::Transaction prima;
            rs->edit();
            rs->field("CliNome") = c.valori[0];
            rs->update();
            prima.rollback();
            rs->seek("=", "A");
        }
        db->execute("DELETE FROM Scritti");
        rs->edit();
        if (!c.proprio.isEmpty())
            db->execute(c.proprio);
        for (int i = 0; i < 5; ++i)
            rs->field(campi[i]) = c.valori[i];
        rs->update();
        QStringList scritti;
        db->readRows("SELECT campo FROM Scritti ORDER BY campo", {}, [&](const dao::TextRow& r) {
            scritti << r.text(0);
            return true;
        });
        QStringList attesi = c.scritti;
        attesi.sort();
        EXPECT_EQ(scritti, attesi);
        auto letta = otherDb->openSnapshot(
            "SELECT CliNome, CliNote, CliNum, CliValore, CliData, CliPeso FROM Clienti WHERE CliCodice = 'A'");
        for (int i = 0; i < 5; ++i) {
            const QVariant v = letta->field(i).value();
            if (c.attesi[i].isNull())
                EXPECT_TRUE(v.isNull()) << campi[i];
            else if (i == 4)
                EXPECT_EQ(dao::dateToSerial(v.toDate()), c.attesi[i].toDouble()) << campi[i];
            else
                EXPECT_EQ(v.toString(), c.attesi[i].toString()) << campi[i];
        }
        EXPECT_EQ(letta->field(5).toLong(), c.altro.isEmpty() ? 1 : 9);
    }
}

// The setters without a QVariant keep, refuse and convert exactly as setValue with the same value:
// the value in the copy being edited, the error, and the stored value and type after Update.
TEST_F(DaoTest, TypedSettersActAsSetValue)
{
    enum Tipo { Testo, Doppio, Intero };
    struct Caso {
        const char* campo;
        Tipo tipo;
        QVariant valore; // QString, double or qint64
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Caso casi[] = {
        {"CliCodice", Testo, "ABCDEF"},
        {"CliCodice", Testo, "ABCDEFG"},                                   // too long
        {"CliCodice", Testo, QString::fromUtf8("àèìòùé")},                 // six letters, twelve bytes
        {"CliCodice", Testo, QString::fromUtf8("ABCDE\xF0\x9D\x84\x9E")},  // six characters, seven units
        {"CliCodice", Testo, QString::fromUtf8("ABCDEF\xF0\x9D\x84\x9E")}, // seven characters
        {"CliCodice", Testo, ""},                                          // empty, never Null
        {"CliCodice", Testo, QString()},
        {"CliNome", Testo, "A  "},
        {"CliNote", Testo, QString(5000, 'x')},
        {"CliNum", Testo, " 42 "},
        {"CliNum", Testo, "ABC"},
        {"CliValore", Testo, "1,5"},
        {"CliValore", Testo, "1.5"},
        {"CliData", Testo, "31/01/2024"},
        {"CliValore", Doppio, 2.5},
        {"CliValore", Doppio, -0.0},
        {"CliValore", Doppio, nan},
        {"CliValore", Doppio, std::numeric_limits<double>::infinity()},
        {"CliNum", Doppio, 2147483647.0},
        {"CliNum", Doppio, 2147483648.0},
        {"CliByte", Doppio, 2.5},
        {"CliImporto", Doppio, 12.345678},
        {"CliNome", Doppio, 1.5},
        {"CliNum", Intero, qint64(2147483647)},
        {"CliNum", Intero, qint64(2147483648LL)},
        {"CliByte", Intero, qint64(255)},
        {"CliByte", Intero, qint64(256)},
        {"CliByte", Intero, qint64(-1)},
        {"CliShort", Intero, qint64(-32768)},
        {"CliShort", Intero, qint64(32768)},
        {"CliValore", Intero, qint64(3)},
        {"CliNome", Intero, qint64(123)},
        {"CliFlag", Intero, qint64(1)},
        {"CliData", Intero, qint64(45322)},
    };
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    // The error of an assignment (0: none) and the value the copy being edited shows.
    auto assegna = [&](const std::function<void()>& f) {
        try {
            f();
            return 0;
        } catch (const dao::Error& e) {
            return e.number();
        }
    };
    // The stored value as SQL quotes it, with its type.
    auto scritto = [&](const char* campo) {
        auto r = db->openSnapshot(QStringLiteral("SELECT typeof(%1), quote(%1) FROM Clienti").arg(campo));
        return r->field(0).text() + QLatin1Char(' ') + r->field(1).text();
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.campo, c.valore.toString()).toStdString());
        QVariant viaValue, viaTyped;
        int erroreValue = 0, erroreTyped = 0;
        QString scrittoValue, scrittoTyped;
        for (const char* via : {"setValue", "typed"}) {
            db->execute("DELETE FROM Clienti");
            db->execute("INSERT INTO Clienti (CliCodice) VALUES ('K')");
            rs->seek("=", "K");
            ASSERT_FALSE(rs->noMatch());
            rs->edit();
            dao::Field f = rs->field(c.campo);
            if (*via == 's') {
                erroreValue = assegna([&] { f.setValue(c.valore); });
                viaValue = f.value();
                rs->update();
                scrittoValue = scritto(c.campo);
                continue;
            } else {
                erroreTyped = assegna([&] {
                    switch (c.tipo) {
                    case Testo: f.setText(c.valore.toString()); break;
                    case Doppio: f.setDouble(c.valore.toDouble()); break;
                    case Intero: f.setWhole(c.valore.toLongLong()); break;
                    }
                });
                viaTyped = f.value();
                rs->update();
                scrittoTyped = scritto(c.campo);
            }
        }
        EXPECT_EQ(erroreTyped, erroreValue);
        EXPECT_EQ(viaTyped.isNull(), viaValue.isNull());
        EXPECT_EQ(viaTyped.toString(), viaValue.toString());
        EXPECT_EQ(scrittoTyped, scrittoValue);
    }
}

// A field set without a QVariant is written only when it changes what the row holds (texts
// byte for byte, doubles bit for bit); a field set both ways keeps the last value; a new row
// after an edit has only the fields set for it.
TEST_F(DaoTest, TypedSettersWriteOnlyWhatChanges)
{
    db->execute(QStringLiteral("CREATE TABLE \"%1\".Scritti (campo TEXT)").arg(db->alias()));
    for (const char* f : {"CliNome", "CliNum", "CliValore"})
        db->execute(QStringLiteral("CREATE TRIGGER \"%1\".\"Scritto.%2\" AFTER UPDATE OF %2 ON Clienti BEGIN "
                                   "INSERT INTO Scritti VALUES ('%2'); END")
                        .arg(db->alias(), f));
    struct Caso {
        const char* nome;
        QString testo;
        qint64 numero;
        double doppio;
        QStringList scritti;
    };
    const Caso casi[] = {
        {"as held", QString::fromUtf8("città"), 7, 2.5, {}},
        {"a trailing blank", QString::fromUtf8("città "), 7, 2.5, {"CliNome"}},
        {"another case", QString::fromUtf8("Città"), 7, 2.5, {"CliNome"}},
        {"a number", QString::fromUtf8("città"), 8, 2.5, {"CliNum"}},
        {"minus zero", QString::fromUtf8("città"), 7, -0.0, {"CliValore"}},
        {"every field", "", 0, 0.1, {"CliNome", "CliNum", "CliValore"}},
    };
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        db->execute("DELETE FROM Clienti");
        db->execute(QString::fromUtf8("INSERT INTO Clienti (CliCodice, CliNome, CliNum, CliValore) "
                                      "VALUES ('A', 'città', 7, 2.5)"));
        rs->seek("=", "A");
        for (const char* f : {"CliNome", "CliNum", "CliValore"})
            rs->field(f).value(); // read with the row, as a form reads its record
        db->execute("DELETE FROM Scritti");
        rs->edit();
        rs->field("CliNome").setText(c.testo);
        rs->field("CliNum").setWhole(c.numero);
        rs->field("CliValore").setDouble(c.doppio);
        rs->update();
        QStringList scritti;
        db->readRows("SELECT campo FROM Scritti ORDER BY campo", {}, [&](const dao::TextRow& r) {
            scritti << r.text(0);
            return true;
        });
        EXPECT_EQ(scritti, c.scritti);
        auto letta = db->openSnapshot("SELECT CliNome, CliNum, CliValore FROM Clienti WHERE CliCodice = 'A'");
        EXPECT_EQ(letta->field(0).text(), c.testo);
        EXPECT_FALSE(letta->field(0).isNull());
        EXPECT_EQ(letta->field(1).toLong(), c.numero);
        EXPECT_EQ(letta->field(2).toDouble(), c.doppio);
    }

    // The last assignment holds, whichever way it was made.
    rs->seek("=", "A");
    rs->edit();
    rs->field("CliNome").setText(u"uno");
    rs->field("CliNome") = "due";
    rs->field("CliNum") = 1;
    rs->field("CliNum").setWhole(2);
    EXPECT_EQ(rs->field("CliNome").text(), "due");
    EXPECT_EQ(rs->field("CliNum").toLong(), 2);
    rs->update();
    auto letta = db->openSnapshot("SELECT CliNome, CliNum FROM Clienti WHERE CliCodice = 'A'");
    EXPECT_EQ(letta->field(0).text(), "due");
    EXPECT_EQ(letta->field(1).toLong(), 2);

    // A new row has none of the values set for the row edited before it.
    rs->addNew();
    EXPECT_TRUE(rs->field("CliNome").isNull());
    EXPECT_TRUE(rs->field("CliNum").isNull());
    rs->field("CliCodice").setText(u"B");
    rs->update();
    auto nuova = db->openSnapshot("SELECT CliNome, CliNum FROM Clienti WHERE CliCodice = 'B'");
    EXPECT_TRUE(nuova->field(0).isNull());
    EXPECT_TRUE(nuova->field(1).isNull());

    // Outside Edit and AddNew, as setValue.
    expectError(dao::errUpdateWithoutEdit, [&] { rs->field("CliNome").setText(u"x"); });
    expectError(dao::errUpdateWithoutEdit, [&] { rs->field("CliNum").setWhole(1); });
    expectError(dao::errUpdateWithoutEdit, [&] { rs->field("CliValore").setDouble(1); });
}

// Successive updates of a recordset leave a parameter bound by the update before as it is when
// the value is the same: every row still gets its own values, whatever came between (a value set
// through a QVariant, another recordset's update of the same fields, a refused update, a text of
// the same length).
TEST_F(DaoTest, SuccessiveUpdatesStoreEachRowsOwnValues)
{
    struct Passo {
        const char* codice;
        QVariant nome; // QString: setText; Null: setNull; other: setValue
        qint64 numero;
        double valore;
        bool altroPrima = false; // another recordset updates row "Z" with other values first
    };
    const Passo passi[] = {
        {"A", "ab", 1, 0.5},
        {"B", "ab", 1, 0.5},
        {"C", "ba", 1, 0.5},
        {"D", QVariant(), 2, 0.5},
        {"E", "", 2, -0.0},
        {"F", QVariant(), 2, 0.0},
        {"G", "", 3, 0.0},
        {"H", "ba", 3, 0.0, true},
        {"I", QVariant(QStringLiteral("tramite setValue")), 3, 0.0},
        {"J", "ba", 3, 0.0},
    };
    for (const Passo& p : passi)
        db->execute("INSERT INTO Clienti (CliCodice, CliNome, CliNum, CliValore) VALUES (?, 'vecchio', 99, 9.5)",
                    {p.codice});
    db->execute("INSERT INTO Clienti (CliCodice) VALUES ('Z')");
    auto rs = db->openTable("Clienti");
    rs->setIndex("primaria");
    auto altro = db->openTable("Clienti");
    altro->setIndex("primaria");
    dao::Transaction t;
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.codice);
        if (p.altroPrima) {
            altro->seek("=", "Z");
            altro->edit();
            altro->field("CliNome").setText(u"altro");
            altro->field("CliNum").setWhole(7);
            altro->field("CliValore").setDouble(7.5);
            altro->update();
        }
        rs->seek("=", p.codice);
        ASSERT_FALSE(rs->noMatch());
        rs->edit();
        if (p.nome.typeId() == QMetaType::QString && p.nome.toString() != QLatin1String("tramite setValue"))
            rs->field("CliNome").setText(p.nome.toString());
        else if (!p.nome.isValid())
            rs->field("CliNome").setNull();
        else
            rs->field("CliNome").setValue(p.nome);
        rs->field("CliNum").setWhole(p.numero);
        rs->field("CliValore").setDouble(p.valore);
        rs->update();
        // A refused update between two rows changes nothing of the next one.
        rs->edit();
        rs->field("CliCodice").setText(*p.codice == 'A' ? u"B" : u"A");
        rs->field("CliNome").setText(u"rifiutato");
        expectError(dao::errDuplicateKey, [&] { rs->update(); });
        rs->cancelUpdate();
    }
    t.commit();
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.codice);
        auto r = db->openSnapshot("SELECT CliNome, CliNum, CliValore FROM Clienti WHERE CliCodice = ?", {p.codice});
        ASSERT_EQ(r->recordCount(), 1);
        EXPECT_EQ(r->field(0).isNull(), !p.nome.isValid());
        EXPECT_EQ(r->field(0).text(), p.nome.toString());
        EXPECT_EQ(r->field(1).toLong(), p.numero);
        EXPECT_EQ(r->field(2).toDouble(), p.valore);
    }
    auto c = db->openSnapshot("SELECT CliNome, CliNum, CliValore FROM Clienti WHERE CliCodice = 'Z'");
    EXPECT_EQ(c->field(0).text(), "altro");
    EXPECT_EQ(c->field(1).toLong(), 7);
    EXPECT_EQ(c->field(2).toDouble(), 7.5);
}
