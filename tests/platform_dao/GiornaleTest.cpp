// A journal left by a change cut off is played back into the file it was written for, and only
// there: a copy put in the file's place (removed and copied, copied over, another copy moved
// there), older than the journal or a commit ahead of it, is refused naming the journal, on a disk
// that keeps when files were made and on a FAT or exFAT through FUSE that does not.
#include "platform_dao/fixture.h"

#include "platform/dao/dao_internal.h"
#include "support/disco.h"
#include "support/figli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <functional>
#include <iostream>

#include <unistd.h>

using namespace daotest;

namespace {

// The VFS the program writes through (PROGRAMMA=altro: SQLite's own, as another program of the
// suite writes), but the program dies where it would delete a journal: the change is written in
// the file, its journal left as a hot one.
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
    engineVfs =
        sqlite3_vfs_find(qEnvironmentVariable("PROGRAMMA") == "altro" ? nullptr : dao::detail::journalCheckingVfs());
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

// Who writes a file: this program, or another program of the suite (SQLite's own VFS).
enum class Writer { Program, Other };

// A program changing the article of `file` killed as `morte` says; false when it was not.
bool changeAndDie(const QString& file, const char* morte, const QString& sql, Writer writer = Writer::Program)
{
    auto figlio = testsupport::AvviaFiglio(
        "CambiaEMuore",
        {{"FILE", file}, {"MORTE", morte}, {"SQL", sql}, {"PROGRAMMA", writer == Writer::Other ? "altro" : "sarvel"}});
    const bool ended =
        figlio->waitForFinished(60000) && figlio->exitStatus() == QProcess::NormalExit && figlio->exitCode() == 0;
    if (!ended)
        ADD_FAILURE() << figlio->readAllStandardError().toStdString();
    return ended && QFileInfo::exists(file + "-journal");
}

// One commit of `sql` (a transaction, or one statement as VACUUM) on `file`.
void commitBy(Writer writer, const QString& file, const QString& sql)
{
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE,
                              writer == Writer::Program ? dao::detail::journalCheckingVfs() : nullptr),
              SQLITE_OK);
    dao::detail::registerCollation(conn);
    EXPECT_EQ(sqlite3_exec(conn, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(conn);
    sqlite3_close(conn);
}

quint32 changeCounter(const QString& file) { return qFromBigEndian<quint32>(bytesOf(file).constData() + 24); }

int articles(const QString& file)
{
    return dao::Workspace().openDatabase(file, true)->openSnapshot("SELECT count(*) FROM Articoli")->field(0).toLong();
}

QString integrity(const QString& file)
{
    return dao::Workspace().openDatabase(file, true)->openSnapshot("PRAGMA integrity_check")->field(0).text();
}

const QString kToStatoC = "UPDATE Articoli SET Descr = 'STATO C' WHERE BolBaseRif = 1";

// Rows of their own added to the articles, `n` of them.
QString addedRows(int n)
{
    return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) SELECT 100000 + i, 1, 'NUOVO' FROM n")
        .arg(n);
}

// A change of the article larger than the cache: pages written in the file before the commit.
const QString kSpilling = "PRAGMA cache_size = 10; BEGIN; " + kToStatoC + "; " + addedRows(3000);

// The three ways of putting a copy in the file's place.
struct Way {
    const char* name;
    std::function<bool(const QString& file, const QString& copy)> put;
};
const Way kWays[] = {
    {"rm and cp", [](const QString& f, const QString& c) { return QFile::remove(f) && QFile::copy(c, f); }},
    {"cp over the file", [](const QString& f, const QString& c) { return writeOver(f, bytesOf(c)); }},
    {"mv of the copy", [](const QString& f, const QString& c) { return ::rename(qPrintable(c), qPrintable(f)) == 0; }},
};

// The company folder: the file with its article "STATO B", saved after a copy of it was made
// with `older` (copia.mdb); `freed`: rows added and deleted first, pages left free in the file.
void companyFolder(const QString& dir, const QString& older = "STATO D", int freed = 0)
{
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + "/dogana.mdb";
    dao::createDatabase(file, QString::fromLatin1(kSchema));
    {
        dao::Workspace ws;
        auto db = ws.openDatabase(file);
        db->execute("INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (1, 1, ?)", {older});
        if (freed > 0) {
            db->execute(addedRows(freed));
            db->execute("DELETE FROM Articoli WHERE BolBaseRif > 1");
        }
    }
    ASSERT_TRUE(QFile::copy(file, dir + "/copia.mdb"));
    changeArticle(file, "STATO B");
}

// A journal header SQLite plays back, of no record: the file is only cut to `pages` pages.
QByteArray headerOnlyJournal(quint32 pages, quint32 pageSize)
{
    QByteArray j(4096, '\0');
    j.replace(0, 8, QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8));
    qToBigEndian<quint32>(0xffffffffu, j.data() + 8); // written without syncs: as many records as follow
    qToBigEndian<quint32>(0x1234u, j.data() + 12);
    qToBigEndian<quint32>(pages, j.data() + 16);
    qToBigEndian<quint32>(4096, j.data() + 20);
    qToBigEndian<quint32>(pageSize, j.data() + 24);
    return j;
}

class Giornale : public ::testing::Test {
protected:
    void SetUp() override { dao::resetDefaultWorkspace(); }
    void TearDown() override { dao::resetDefaultWorkspace(); }

    // The three ways of putting an older copy in the file's place, after a change of the file
    // killed at the deletion of its journal: each refused, for reading and for writing, naming the
    // journal, neither the file nor the journal touched; with the journal moved away the copy is
    // read.
    void copiaAlPostoDelFile(const QString& base)
    {
        int n = 0;
        for (const Way& w : kWays) {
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

    // Two copies of one company parted, each one commit on since (`ufficio` cut off in it, then
    // the laptop's copy put in its place each way): the journal is refused, for reading and for
    // writing, naming it, neither file touched; moved away, the laptop's copy reads as it was
    // saved, whole. `cuts` names the cases run (all when empty). `staging`: the two copies are
    // made there and copied to `base` before the cut (fusefat damages a file that grows).
    void copiaUnCommitAvanti(const QString& base, const QStringList& cuts = {}, const QString& staging = {})
    {
        const struct {
            const char* name;
            const char* morte;
            QString sql;
            Writer writer;
        } cutsOff[] = {
            {"this program killed at the journal's deletion", "cancella", kToStatoC, Writer::Program},
            {"this program killed in a change larger than its cache", "prima", kSpilling, Writer::Program},
            {"another program killed at the journal's deletion", "cancella", kToStatoC, Writer::Other},
        };
        const QString toPortatile = "UPDATE Articoli SET Descr = 'PORTATILE' WHERE BolBaseRif = 1";
        const struct {
            const char* name;
            std::function<void(const QString& dir)> make; // the laptop's copy, dir + "/portatile.mdb"
            QString article;
            int rows;
        } laptopsOn[] = {
            {"a description changed",
             [&](const QString& dir) { commitBy(Writer::Program, dir + "/portatile.mdb", toPortatile); }, "PORTATILE",
             1},
            {"400 rows added",
             [&](const QString& dir) {
                 commitBy(Writer::Program, dir + "/portatile.mdb",
                          "BEGIN; " + toPortatile + "; " + addedRows(400) + "; COMMIT");
             },
             "PORTATILE", 401},
            {"shrunk by a VACUUM",
             [&](const QString& dir) { commitBy(Writer::Program, dir + "/portatile.mdb", "VACUUM"); }, "STATO B", 1},
            {"a description changed by another program",
             [&](const QString& dir) { commitBy(Writer::Other, dir + "/portatile.mdb", toPortatile); }, "PORTATILE", 1},
            // No commit ahead: a company made as this one was and saved as often.
            {"another company made and saved the same way",
             [&](const QString& dir) {
                 companyFolder(dir + "/gemella", "STATO D", 400);
                 ASSERT_TRUE(QFile::rename(dir + "/gemella/dogana.mdb", dir + "/portatile.mdb"));
                 commitBy(Writer::Program, dir + "/portatile.mdb",
                          "UPDATE Articoli SET Descr = 'STATO T' WHERE BolBaseRif = 1");
             },
             "STATO T", 1},
        };
        int n = 0;
        for (const auto& c : cutsOff) {
            if (!cuts.isEmpty() && !cuts.contains(c.name))
                continue;
            SCOPED_TRACE(c.name);
            for (const auto& l : laptopsOn) {
                SCOPED_TRACE(l.name);
                for (const Way& w : kWays) {
                    SCOPED_TRACE(w.name);
                    const QString dir = base + QString("/%1").arg(++n);
                    const QString made = staging.isEmpty() ? dir : staging + QString("/%1").arg(n);
                    companyFolder(made, "STATO D", 400);
                    const QString file = dir + "/dogana.mdb", journal = file + "-journal",
                                  laptop = dir + "/portatile.mdb";
                    if (QString(l.name) != "another company made and saved the same way")
                        ASSERT_TRUE(QFile::copy(made + "/dogana.mdb", made + "/portatile.mdb"));
                    // The twin is one more commit on: the cut file is brought level with it.
                    else
                        commitBy(Writer::Program, made + "/dogana.mdb",
                                 "UPDATE Articoli SET Descr = 'STATO E' WHERE BolBaseRif = 1");
                    const quint32 parted = changeCounter(made + "/dogana.mdb");
                    l.make(made);
                    if (made != dir) {
                        ASSERT_TRUE(QDir().mkpath(dir));
                        ASSERT_TRUE(QFile::copy(made + "/dogana.mdb", file));
                        ASSERT_TRUE(QFile::copy(made + "/portatile.mdb", laptop));
                    }
                    ASSERT_TRUE(changeAndDie(file, c.morte, c.sql, c.writer));
                    if (QString(l.name) != "another company made and saved the same way")
                        ASSERT_EQ(changeCounter(laptop), parted + 1);
                    else
                        ASSERT_EQ(changeCounter(laptop), parted);
                    const QByteArray saved = bytesOf(laptop);
                    ASSERT_TRUE(w.put(file, laptop));
                    expectForeignJournalRefused(file, c.writer == Writer::Other);
                    ASSERT_TRUE(QFile::rename(journal, dir + "/giornale-messo-da-parte"));
                    EXPECT_EQ(bytesOf(file), saved);
                    EXPECT_EQ(articleOf(file), l.article);
                    EXPECT_EQ(articles(file), l.rows);
                    EXPECT_EQ(integrity(file), "ok");
                    QDir(dir).removeRecursively(); // a disk of its own is small
                    QDir(made).removeRecursively();
                }
            }
        }
    }

    // Changes of the file cut off, nothing put in its place: a reading is refused, naming the
    // journal and how it is played back; an opening for writing plays it back, the change undone;
    // so too when the file was last saved by another program of the suite (which writes no marks).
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
            {"killed in a change larger than its cache", "prima", kSpilling},
        };
        int n = 0;
        for (const bool savedByAnother : {false, true}) {
            SCOPED_TRACE(savedByAnother ? "last saved by another program" : "last saved by this program");
            for (const auto& c : cuts) {
                SCOPED_TRACE(c.name);
                if (!spill && c.sql != kToStatoC)
                    continue;
                const QString dir = base + QString("/%1").arg(++n);
                companyFolder(dir);
                const QString file = dir + "/dogana.mdb", journal = file + "-journal";
                // A commit that leaves the article as it was, but writes its page.
                if (savedByAnother)
                    commitBy(Writer::Other, file,
                             "BEGIN; UPDATE Articoli SET Descr = 'STATO Z' WHERE BolBaseRif = 1; "
                             "UPDATE Articoli SET Descr = 'STATO B' WHERE BolBaseRif = 1; COMMIT");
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
                EXPECT_EQ(articles(file), 1);
                EXPECT_EQ(QFileInfo(file).size(), size);
                EXPECT_EQ(integrity(file), "ok");
            }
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

TEST_F(Giornale, ChangeCutOffOnExfatIsRolledBack)
{
    testsupport::DiscoExfat exfat;
    SARVEL_DISCO_EXFAT(exfat);
    modificaInterrotta(exfat.path(), true);
}

TEST_F(Giornale, CopyOneCommitAheadIsNotRolledBack) { copiaUnCommitAvanti(tmp.path()); }

// Without birth times: the copy put in place by rm and cp is judged by what it holds alone.
TEST_F(Giornale, CopyOneCommitAheadOnAFatIsNotRolledBack)
{
    testsupport::DiscoFat fat;
    SARVEL_DISCO_FAT(fat);
    const testsupport::FatScrittaComeVfat scritta;
    copiaUnCommitAvanti(
        fat.path(),
        {"this program killed at the journal's deletion", "another program killed at the journal's deletion"},
        tmp.path());
}

TEST_F(Giornale, CopyOneCommitAheadOnExfatIsNotRolledBack)
{
    testsupport::DiscoExfat exfat;
    SARVEL_DISCO_EXFAT(exfat);
    copiaUnCommitAvanti(exfat.path());
}

// A journal that plays no page back, as another program of the suite may leave one: played into
// a file of the size it recorded (nothing changes), refused beside a larger file, which it would
// cut to that size.
TEST_F(Giornale, HeaderOnlyJournalIsPlayedOnlyIntoAFileOfItsSize)
{
    for (const int cut : {0, 1, 3}) {
        SCOPED_TRACE(QString("pages more than the journal's: %1").arg(cut).toStdString());
        const QString dir = tmp.file(QString::number(cut));
        companyFolder(dir, "STATO D", 400);
        const QString file = dir + "/dogana.mdb", journal = file + "-journal";
        const QByteArray before = bytesOf(file);
        const quint32 pageSize = qFromBigEndian<quint16>(before.constData() + 16);
        ASSERT_TRUE(writeOver(journal, headerOnlyJournal(quint32(before.size() / pageSize) - cut, pageSize)));
        if (cut > 0) {
            expectForeignJournalRefused(file, true); // a header with no mark: another program's
            continue;
        }
        EXPECT_NO_THROW(dao::Workspace().openDatabase(file))
            << describedError([&] { dao::Workspace().openDatabase(file); }).toStdString();
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(bytesOf(file), before);
        EXPECT_EQ(integrity(file), "ok");
    }
}

// On an SMB share through FUSE the journal is removed just after its close, while the share may
// still hold it: every commit there, a new file's schema included, succeeds and leaves no journal
// behind.
TEST_F(Giornale, EveryCommitOnAShareThroughFuseSucceeds)
{
    testsupport::CondivisioneSmb condivisione;
    SARVEL_CONDIVISIONE_SMB(condivisione);
    QStringList said;
    const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
    companyFolder(condivisione.path());
    const QString file = condivisione.path() + "/dogana.mdb";
    dao::Workspace ws;
    auto db = ws.openDatabase(file);
    for (int i = 0; i < 40; ++i) {
        const QString e = describedError([&] {
            db->execute("INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (?, 1, 'RIGA')", {1000 + i});
        });
        EXPECT_EQ(e, QString()) << "commit " << i;
        EXPECT_FALSE(QFileInfo::exists(file + "-journal")) << "commit " << i;
        if (!e.isEmpty())
            break;
    }
    db.reset();
    EXPECT_EQ(integrity(file), "ok");
    // A new file's schema is a commit too.
    for (int i = 0; i < 20; ++i) {
        const QString nuovo = condivisione.path() + QStringLiteral("/nuovo%1.mdb").arg(i);
        const QString e = describedError([&] { dao::createDatabase(nuovo, QString::fromLatin1(kSchema)); });
        EXPECT_EQ(e, QString()) << "file " << i;
        EXPECT_FALSE(QFileInfo::exists(nuovo + "-journal")) << "file " << i;
        if (!e.isEmpty())
            break;
    }
    EXPECT_EQ(said.size(), 1) << said.join('\n').toStdString(); // the share's notice, once
    dao::setFolderNotice(before);
}
