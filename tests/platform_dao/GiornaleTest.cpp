// A journal left by a change cut off is played back into the file it was written for, and only
// there: a copy put in the file's place (removed and copied, copied over, an older copy moved
// there) is refused naming the journal, on a disk that keeps when files were made and on a FAT
// through FUSE that does not.
#include "platform_dao/fixture.h"

#include "platform/dao/dao_internal.h"
#include "support/disco.h"
#include "support/figli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <iostream>

#include <unistd.h>

using namespace daotest;

namespace {

// The engine's own VFS, but the program dies where it would delete a journal: the change is
// written in the file, its journal left as a hot one.
sqlite3_vfs* engineVfs = nullptr;

int dieAtJournalDeletion(sqlite3_vfs*, const char* name, int sync)
{
    if (QByteArray(name).endsWith("-journal"))
        ::_exit(0);
    return engineVfs->xDelete(engineVfs, name, sync);
}

// Another program that changes FILE with SQL and is killed: at the deletion of the journal that
// ends the commit (MORTE=cancella), or once SQL has run in a transaction left open (MORTE=prima).
// 4 when it could not change the file.
SARVEL_FIGLIO(CambiaEMuore)
{
    engineVfs = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs dying = *engineVfs;
    dying.zName = "muore";
    dying.xDelete = dieAtJournalDeletion;
    sqlite3_vfs_register(&dying, 0);

    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable("FILE")).constData(), &conn, SQLITE_OPEN_READWRITE,
                        "muore") != SQLITE_OK)
        return 4;
    dao::detail::registerCollation(conn);
    if (sqlite3_exec(conn, qEnvironmentVariable("SQL").toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << sqlite3_errmsg(conn);
        return 4;
    }
    if (qEnvironmentVariable("MORTE") == "prima")
        ::_exit(0);
    return 4; // the commit ended without deleting its journal
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` over the file in its place, the same file (inode) kept, as cp over it does. Not
// emptied first: fusefat refuses a write past the first cluster of a file it has emptied.
bool writeOver(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.write(bytes) == bytes.size() &&
           (f.size() == bytes.size() || f.resize(bytes.size()));
}

// The description of the article, read by a workspace of its own.
QString articleOf(const QString& file)
{
    return dao::Workspace()
        .openDatabase(file, true)
        ->openSnapshot("SELECT Descr FROM Articoli WHERE BolBaseRif = 1")
        ->field(0)
        .text();
}

void changeArticle(const QString& file, const QString& descr)
{
    dao::Workspace().openDatabase(file)->execute("UPDATE Articoli SET Descr = ? WHERE BolBaseRif = 1", {descr});
}

// A program changing the article of `file` killed as `morte` says; false when it was not.
bool changeAndDie(const QString& file, const char* morte, const QString& sql)
{
    auto figlio = testsupport::AvviaFiglio("CambiaEMuore", {{"FILE", file}, {"MORTE", morte}, {"SQL", sql}});
    const bool ended =
        figlio->waitForFinished(60000) && figlio->exitStatus() == QProcess::NormalExit && figlio->exitCode() == 0;
    if (!ended)
        ADD_FAILURE() << figlio->readAllStandardError().toStdString();
    return ended && QFileInfo::exists(file + "-journal");
}

const QString kToStatoC = "UPDATE Articoli SET Descr = 'STATO C' WHERE BolBaseRif = 1";

// The company folder: the file with its article "STATO B", saved after a copy of it was made
// with "STATO D" (copia.mdb).
void companyFolder(const QString& dir)
{
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + "/dogana.mdb";
    dao::createDatabase(file, QString::fromLatin1(kSchema));
    dao::Workspace().openDatabase(file)->execute(
        "INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (1, 1, 'STATO D')");
    ASSERT_TRUE(QFile::copy(file, dir + "/copia.mdb"));
    changeArticle(file, "STATO B");
}

class Giornale : public ::testing::Test {
protected:
    void SetUp() override { dao::resetDefaultWorkspace(); }
    void TearDown() override { dao::resetDefaultWorkspace(); }

    // The three ways of putting the copy in the file's place, after a change of the file killed at
    // the deletion of its journal: each refused, for reading and for writing, naming the journal,
    // neither the file nor the journal touched; with the journal moved away the copy is read.
    void copiaAlPostoDelFile(const QString& base)
    {
        const struct {
            const char* name;
            std::function<bool(const QString& file, const QString& copy)> put;
        } ways[] = {
            {"rm and cp", [](const QString& f, const QString& c) { return QFile::remove(f) && QFile::copy(c, f); }},
            {"cp over the file", [](const QString& f, const QString& c) { return writeOver(f, bytesOf(c)); }},
            {"mv of the older copy",
             [](const QString& f, const QString& c) { return ::rename(qPrintable(c), qPrintable(f)) == 0; }},
        };
        int n = 0;
        for (const auto& w : ways) {
            SCOPED_TRACE(w.name);
            const QString dir = base + QString("/%1").arg(++n);
            companyFolder(dir);
            const QString file = dir + "/dogana.mdb", journal = file + "-journal", copy = dir + "/copia.mdb";
            ASSERT_TRUE(changeAndDie(file, "cancella", kToStatoC));
            ASSERT_TRUE(w.put(file, copy));
            expectForeignJournalRefused(file);
            EXPECT_TRUE(QFile::rename(journal, dir + "/giornale-messo-da-parte"));
            EXPECT_EQ(articleOf(file), "STATO D");
        }
    }

    // Changes of the file cut off, nothing put in its place: a reading is refused, naming the
    // journal and how it is played back; an opening for writing plays it back, the change undone.
    // `spill`: also a change larger than its cache (fusefat fails such a write with an I/O error).
    void modificaInterrotta(const QString& base, bool spill)
    {
        const struct {
            const char* name;
            const char* morte;
            QString sql;
        } cuts[] = {
            {"killed at the journal's deletion", "cancella", kToStatoC},
            // The pages that no longer fit in the cache are written in the file before the commit.
            {"killed in a change larger than its cache", "prima",
             "PRAGMA cache_size = 10; BEGIN; " + kToStatoC +
                 "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                 "INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) SELECT 2 + i, 1, 'NUOVO' FROM n"},
        };
        int n = 0;
        for (const auto& c : cuts) {
            SCOPED_TRACE(c.name);
            if (!spill && c.sql != kToStatoC)
                continue;
            const QString dir = base + QString("/%1").arg(++n);
            companyFolder(dir);
            const QString file = dir + "/dogana.mdb", journal = file + "-journal";
            const qint64 size = QFileInfo(file).size();
            ASSERT_TRUE(changeAndDie(file, c.morte, c.sql));
            const QString e = describedError([&] { dao::Workspace().openDatabase(file, true); });
            EXPECT_TRUE(e.startsWith(QString::number(dao::errCannotOpen) + ' ')) << e.toStdString();
            EXPECT_TRUE(e.contains("'" + journal + "'")) << e.toStdString();
            EXPECT_TRUE(e.contains("si annulla aprendo il file per scriverlo")) << e.toStdString();
            EXPECT_NO_THROW(dao::Workspace().openDatabase(file))
                << describedError([&] { dao::Workspace().openDatabase(file); }).toStdString();
            EXPECT_FALSE(QFileInfo::exists(journal));
            EXPECT_EQ(articleOf(file), "STATO B");
            EXPECT_EQ(QFileInfo(file).size(), size);
            EXPECT_EQ(
                dao::Workspace().openDatabase(file, true)->openSnapshot("PRAGMA integrity_check")->field(0).text(),
                "ok");
        }
    }

    testsupport::TempDir tmp;
};

} // namespace

TEST_F(Giornale, CopyPutInTheFilesPlaceIsNotRolledBack) { copiaAlPostoDelFile(tmp.path()); }

TEST_F(Giornale, CopyPutInTheFilesPlaceOnAFatIsNotRolledBack)
{
    testsupport::DiscoFat fat;
    SARVEL_DISCO_FAT(fat);
    const testsupport::FatScrittaComeVfat scritta;
    copiaAlPostoDelFile(fat.path());
}

// The journal of a change cut off given a second name: refused, told to give the journal one name
// again by copying it; done so, it is played back.
TEST_F(Giornale, JournalOfTwoNamesIsGivenOneByACopyAndPlayedBack)
{
    companyFolder(tmp.path());
    const QString file = tmp.file("dogana.mdb"), journal = file + "-journal";
    ASSERT_TRUE(changeAndDie(file, "cancella", kToStatoC));
    ASSERT_EQ(::link(qPrintable(journal), qPrintable(tmp.file("altro-nome"))), 0);
    const QString e = describedError([&] { dao::Workspace().openDatabase(file); });
    EXPECT_TRUE(e.startsWith(QString::number(dao::errCannotOpen) + ' ')) << e.toStdString();
    EXPECT_TRUE(e.contains("copiare '" + journal +
                           "' con un altro nome, cancellarlo e dare alla copia il nome "
                           "'dogana.mdb-journal'"))
        << e.toStdString();
    ASSERT_TRUE(QFile::copy(journal, journal + ".copia"));
    ASSERT_TRUE(QFile::remove(journal));
    ASSERT_TRUE(QFile::rename(journal + ".copia", journal));
    EXPECT_NO_THROW(dao::Workspace().openDatabase(file));
    EXPECT_EQ(articleOf(file), "STATO B");
}

// A workspace that has the file open meets the journal at its next read: a copy written over the
// file meanwhile is refused as well, naming the journal, and the journal is kept.
TEST_F(Giornale, CopyPutInPlaceWhileTheFileIsOpenIsNotRolledBack)
{
    companyFolder(tmp.path());
    const QString file = tmp.file("dogana.mdb"), journal = file + "-journal";
    dao::Workspace ws;
    auto d = ws.openDatabase(file);
    const QString read = "SELECT Descr FROM Articoli WHERE BolBaseRif = 1";
    ASSERT_EQ(d->openSnapshot(read)->field(0).text(), "STATO B");
    ASSERT_TRUE(changeAndDie(file, "cancella", kToStatoC));
    const QByteArray copy = bytesOf(tmp.file("copia.mdb"));
    ASSERT_TRUE(writeOver(file, copy));
    const QByteArray journalBytes = bytesOf(journal);
    const QString e = describedError([&] { d->openSnapshot(read); });
    EXPECT_TRUE(e.startsWith(QString::number(dao::errCannotOpen) + ' ')) << e.toStdString();
    EXPECT_TRUE(e.contains("'" + journal + "'")) << e.toStdString();
    EXPECT_EQ(bytesOf(file), copy);
    EXPECT_EQ(bytesOf(journal), journalBytes);
}

TEST_F(Giornale, ChangeCutOffIsRolledBack) { modificaInterrotta(tmp.path(), true); }

TEST_F(Giornale, ChangeCutOffOnAFatIsRolledBack)
{
    testsupport::DiscoFat fat;
    SARVEL_DISCO_FAT(fat);
    const testsupport::FatScrittaComeVfat scritta;
    modificaInterrotta(fat.path(), false);
}
