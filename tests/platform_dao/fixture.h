#pragma once
// A small database file with the declared types of the schema files, for the data-access tests.
#include "platform/dao/dao.h"
#include "support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace daotest {

inline const char* kSchema = R"(
CREATE TABLE Clienti (CliCodice TEXT(6) COLLATE JETTEXT, CliNome TEXT(30) COLLATE JETTEXT,
  CliNum LONG, CliByte BYTE, CliShort SHORT, CliData DATETIME, CliFlag BIT, CliImporto CURRENCY,
  CliPeso SINGLE, CliValore DOUBLE, CliNote LONGTEXT COLLATE JETTEXT);
CREATE UNIQUE INDEX "Clienti.primaria" ON Clienti(CliCodice);
CREATE INDEX "Clienti.nome" ON Clienti(CliNome);
CREATE TABLE Articoli (BolBaseRif LONG NOT NULL, Bol32Articolo BYTE NOT NULL, Descr TEXT(20) COLLATE JETTEXT);
CREATE UNIQUE INDEX "Articoli.primaria" ON Articoli(BolBaseRif, Bol32Articolo);
CREATE TABLE Contatori (Id COUNTER, Nome TEXT(10) COLLATE JETTEXT);
CREATE UNIQUE INDEX "Contatori.primaria" ON Contatori(Id);
)";

inline const char* kSecondSchema = R"(
CREATE TABLE Tabella (CODICE TEXT(4) COLLATE JETTEXT, Descrizione TEXT(40) COLLATE JETTEXT);
CREATE UNIQUE INDEX "Tabella.primaria" ON Tabella(CODICE);
)";

// Expects a dao::Error with the number.
inline void expectError(int number, const std::function<void()>& f, const char* what = "")
{
    try {
        f();
        ADD_FAILURE() << "no error, expected " << number << " " << what;
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), number) << e.description().toStdString() << " " << what;
    }
}

// The number and description of the dao::Error `f` raises ("3051 Impossibile ..."), empty when none.
inline QString describedError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const dao::Error& e) {
        return QString::number(e.number()) + ' ' + e.description();
    }
    return QString();
}

// A data file beside which stands a journal not written for it: refused for reading and for
// writing with 3051 naming the journal, neither of the two touched. `altroProgramma`: the journal
// is another program's, which the message names before saying to move it away.
inline void expectForeignJournalRefused(const QString& file, bool altroProgramma = false)
{
    const QString journal = file + "-journal";
    const auto bytes = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray fileBefore = bytes(file), journalBefore = bytes(journal);
    ASSERT_FALSE(journalBefore.isEmpty());
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "to read it" : "to write it");
        const QString e = describedError([&] { dao::Workspace().openDatabase(file, readOnly); });
        EXPECT_TRUE(e.startsWith(QString::number(dao::errCannotOpen) + ' ')) << e.toStdString();
        EXPECT_TRUE(e.contains("'" + journal + "'")) << e.toStdString();
        EXPECT_TRUE(e.contains("copiato o sostituito")) << e.toStdString();
        EXPECT_EQ(e.contains("è di un altro programma"), altroProgramma) << e.toStdString();
        EXPECT_EQ(bytes(file), fileBefore);
        EXPECT_EQ(bytes(journal), journalBefore);
    }
}

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dao::resetDefaultWorkspace();
        path = tmp.file("dogana.mdb");
        dao::createDatabase(path, QString::fromLatin1(kSchema));
        db = dao::defaultWorkspace().openDatabase(path);
    }
    void TearDown() override
    {
        db.reset();
        dao::resetDefaultWorkspace();
    }
    void addArticolo(int rif, int art, const QString& descr)
    {
        db->execute("INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (?, ?, ?)", {rif, art, descr});
    }
    // Rows 0 .. n-1 in one transaction: ten articles to a model, the description the prefix and
    // the row's number.
    void addArticoli(int n, const QString& prefix = QString())
    {
        dao::Transaction t;
        for (int i = 0; i < n; ++i)
            addArticolo(i / 10, i % 10, prefix + QString::number(i));
        t.commit();
    }
    int count(const QString& table)
    {
        auto rs = db->openSnapshot("SELECT count(*) AS n FROM " + table);
        return rs->field("n").toLong();
    }

    testsupport::TempDir tmp;
    QString path;
    std::shared_ptr<dao::Database> db;
};

} // namespace daotest
