// A database file reached by a second name (a hard link) or a second road (a bind mount): never
// written by two programs each on its own name, its journal and lock file beside one name only;
// one workspace reaching its own file another way goes on with the attachment it has.
#include "platform_dao/fixture.h"

#include "platform/dao/dao_internal.h"
#include "support/disco.h"
#include "support/figli.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>
#include <iostream>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace daotest;

namespace {

// Another program: opens FILE for writing and stores a row in it. 0 when stored, 3 when the
// opening was refused as for a file of two names (its message on standard error), 4 on any other
// failure.
SARVEL_FIGLIO(ApreEScrive)
{
    try {
        auto d = dao::defaultWorkspace().openDatabase(qEnvironmentVariable("FILE"));
        d->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('altro', 'altro programma')");
    } catch (const dao::Error& e) {
        std::cerr << e.description().toStdString();
        return e.number() == dao::errCannotOpen ? 3 : 4;
    }
    return 0;
}

struct Esito {
    int codice = -1;
    QString errori;
};

Esito altroProgrammaScrive(const QString& file)
{
    auto figlio = testsupport::AvviaFiglio("ApreEScrive", {{"FILE", file}});
    Esito esito;
    if (figlio->waitForFinished(60000) && figlio->exitStatus() == QProcess::NormalExit)
        esito.codice = figlio->exitCode();
    esito.errori = QString::fromUtf8(figlio->readAllStandardError());
    return esito;
}

QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool collega(const QString& da, const QString& a)
{
    return ::link(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

class SecondName : public DaoTest {
protected:
    QString folder() const { return QFileInfo(path).absolutePath(); }
};

} // namespace

// The file given a second name: neither this program on one name nor another program on the other
// may write it (each told which file and how to give it one name), nothing written; it is read,
// and once it has one name again both write as before.
TEST_F(SecondName, DataFileOfTwoNamesIsWrittenUnderNeither)
{
    ASSERT_TRUE(QDir(folder()).mkdir("02"));
    const struct {
        const char* name;
        QString second;
    } cases[] = {
        {"a second name beside it (ln)", folder() + "/alias.mdb"},
        {"a copy of the company folder made of links (cp -al)", folder() + "/02/dogana.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset();
        dao::resetDefaultWorkspace();
        ASSERT_TRUE(collega(path, c.second));
        const QByteArray before = contenuto(path);

        try {
            dao::defaultWorkspace().openDatabase(path);
            ADD_FAILURE() << "opened for writing";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), dao::errCannotOpen);
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("più di un nome")) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("copia")) << e.description().toStdString();
        }
        const Esito other = altroProgrammaScrive(c.second);
        EXPECT_EQ(other.codice, 3) << other.errori.toStdString();
        EXPECT_TRUE(other.errori.contains(c.second)) << other.errori.toStdString();
        EXPECT_EQ(dao::defaultWorkspace()
                      .openDatabase(c.second, true)
                      ->openSnapshot("SELECT count(*) FROM Clienti")
                      ->field(0)
                      .toLong(),
                  0);
        EXPECT_EQ(contenuto(path), before) << "written while it had two names";

        ASSERT_TRUE(QFile::remove(c.second));
        dao::resetDefaultWorkspace();
        db = dao::defaultWorkspace().openDatabase(path);
        db->execute("DELETE FROM Clienti");
        EXPECT_EQ(altroProgrammaScrive(path).codice, 0);
        EXPECT_EQ(count("Clienti"), 1);
        db->execute("DELETE FROM Clienti");
    }
}

// A data file linked under its own lock file's name (set aside by the lock-file rule) keeps it
// writable: that name is never opened as a data file.
TEST_F(SecondName, ItsOwnLockFileNameIsNoSecondName)
{
    db.reset();
    dao::resetDefaultWorkspace();
    ASSERT_TRUE(collega(path, path + ".ldb"));
    db = dao::defaultWorkspace().openDatabase(path);
    auto rs = db->openTable("Clienti");
    rs->addNew();
    rs->field("CliCodice").setValue("1");
    EXPECT_NO_THROW(rs->update());
    EXPECT_EQ(count("Clienti"), 1);
}

// A journal beside the file that another name reaches too, or a link: the file is not written, the
// journal named; the file it leads to stays as it was.
TEST_F(SecondName, JournalOfAnotherNameOrALinkIsRefused)
{
    const QString journal = path + "-journal";
    const QString elsewhere = folder() + "/altrove";
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"a journal with a second name", [&] { return collega(elsewhere, journal); }},
        {"a link at the journal's name", [&] { return QFile::link(elsewhere, journal); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset();
        dao::resetDefaultWorkspace();
        QFile other(elsewhere);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("del cliente");
        other.close();
        ASSERT_TRUE(c.make());
        try {
            dao::defaultWorkspace().openDatabase(path)->execute("INSERT INTO Clienti (CliCodice) VALUES ('x')");
            ADD_FAILURE() << "written";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), dao::errCannotOpen);
            EXPECT_TRUE(e.description().contains(journal)) << e.description().toStdString();
        }
        EXPECT_EQ(contenuto(elsewhere), "del cliente");
        ASSERT_TRUE(QFile::remove(journal));
        ASSERT_TRUE(QFile::remove(elsewhere));
    }
}

// One workspace writes in a transaction and reaches the same file by another road (a bind mount of
// its folder, a second name given meanwhile): it writes there through the attachment it has, and
// the commit stores every row.
TEST_F(SecondName, SameWorkspaceOnAnotherRoadGoesOnWithItsAttachment)
{
    testsupport::TempDir strada;
    const bool bound = ::mount(QFile::encodeName(folder()).constData(), QFile::encodeName(strada.path()).constData(),
                               nullptr, MS_BIND, nullptr) == 0;
    const struct {
        const char* name;
        QString other;
        bool link;
    } cases[] = {
        {"a bind mount of its folder", strada.file("dogana.mdb"), false},
        {"a second name given while it writes", folder() + "/alias.mdb", true},
    };
    bool senzaMount = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.link && !bound) {
            senzaMount = true;
            continue;
        }
        dao::defaultWorkspace().beginTrans();
        for (int i = 0; i < 300; ++i)
            db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES (?, 'strada')", {QString::number(i)});
        if (c.link) {
            ASSERT_TRUE(collega(path, c.other));
        }
        auto other = dao::defaultWorkspace().openDatabase(c.other);
        other->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('altra', 'strada')");
        EXPECT_NO_THROW(dao::defaultWorkspace().commitTrans());
        other.reset();
        EXPECT_EQ(count("Clienti"), 301);
        db->execute("DELETE FROM Clienti");
    }
    if (bound)
        ::umount2(QFile::encodeName(strada.path()).constData(), MNT_DETACH);
    // The second name checked; the road of a bind mount needs root (CI runs as root).
    if (senzaMount)
        SARVEL_DISCO_NON_MONTATO("no bind mount can be made here (the tests are not run as root)");
}

// Two file systems give their first files the same number: the files are two, each read and
// written as itself by one workspace.
TEST_F(SecondName, SameNumberOnTwoFileSystemsIsTwoFiles)
{
    testsupport::DiscoVero primo(2048), secondo(2048);
    SARVEL_DISCO_VERO(primo);
    {
        SARVEL_DISCO_VERO(secondo);
    }
    const QString uno = primo.file("dogana.mdb"), due = secondo.file("tabdog.mdb");
    dao::createDatabase(uno, QString::fromLatin1(kSchema));
    dao::createDatabase(due, QString::fromLatin1(kSecondSchema));
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat(QFile::encodeName(uno).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(due).constData(), &b), 0);
    ASSERT_EQ(a.st_ino, b.st_ino) << "the two file systems numbered their files apart: nothing to compare";
    ASSERT_NE(a.st_dev, b.st_dev);
    dao::Workspace ws;
    auto d1 = ws.openDatabase(uno);
    auto d2 = ws.openDatabase(due);
    EXPECT_NO_THROW(d2->execute("INSERT INTO Tabella (CODICE, Descrizione) VALUES ('A', 'secondo')"));
    EXPECT_NO_THROW(d1->execute("INSERT INTO Articoli (BolBaseRif, Bol32Articolo) VALUES (1, 1)"));
    EXPECT_EQ(d2->openSnapshot("SELECT count(*) FROM Tabella")->field(0).toLong(), 1);
}

// The company folder seen through a FUSE view (bindfs) as well: a program on the view is refused
// its writes, told the file to use; the program on the folder itself writes, and what it stores is
// all there is.
TEST_F(SecondName, FuseViewOfALocalFolderIsNotWrittenThrough)
{
    testsupport::VistaFuse vista(folder());
    SARVEL_VISTA_FUSE(vista);
    const Esito other = altroProgrammaScrive(vista.file("dogana.mdb"));
    EXPECT_EQ(other.codice, 3) << other.errori.toStdString();
    EXPECT_TRUE(other.errori.contains(vista.path())) << other.errori.toStdString();
    EXPECT_TRUE(other.errori.contains(path)) << other.errori.toStdString();
    EXPECT_EQ(dao::Workspace().openDatabase(vista.file("dogana.mdb"), true)->openTable("Clienti")->recordCount(), 0);
    dao::defaultWorkspace().beginTrans();
    for (int i = 0; i < 300; ++i)
        db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES (?, 'cartella')", {QString::number(i)});
    EXPECT_NO_THROW(dao::defaultWorkspace().commitTrans());
    EXPECT_EQ(count("Clienti"), 300);
}

namespace {

// Leaves `file` in WAL mode, as the sqlite3 shell leaves it (no log beside it once closed).
void inWalMode(const QString& file)
{
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(conn, "PRAGMA journal_mode=WAL; CREATE TABLE wal_t(x)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(conn);
}

// Waits until a file made now is made later than `file` (the clock of file times goes by ticks).
void afterTheBirthOf(const QString& file)
{
    const auto born = [](const QString& f) {
        struct statx sx {};
        return ::statx(AT_FDCWD, QFile::encodeName(f).constData(), 0, STATX_BTIME, &sx) == 0 &&
                       (sx.stx_mask & STATX_BTIME)
                   ? qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec
                   : qint64(-1);
    };
    const qint64 then = born(file);
    ASSERT_GE(then, 0) << "the file system keeps no time of making: nothing to compare";
    const QString probe = file + ".dopo";
    QElapsedTimer t;
    t.start();
    for (;;) {
        QFile(probe).open(QIODevice::WriteOnly);
        const qint64 now = born(probe);
        QFile::remove(probe);
        if (now > then)
            return;
        ASSERT_LT(t.elapsed(), 10000) << "the clock of file times stands still";
        QThread::yieldCurrentThread();
    }
}

} // namespace

// The files SQLite writes beside a data file (its log and index in WAL mode, its journal) with
// another name, a user's letter linked there, or a link: refused before any connection, for reading
// too, the file named; the letter stays as it was.
TEST_F(SecondName, WalFilesOfAnotherNameAreRefusedBeforeAnyConnection)
{
    db.reset();
    dao::resetDefaultWorkspace();
    inWalMode(path);
    const QString letter = folder() + "/lettera.txt";
    const struct {
        const char* name;
        const char* suffix;
        bool symlink;
        bool readOnly;
    } cases[] = {
        {"the index linked to a letter", "-shm", false, false},
        {"the index linked to a letter, read only", "-shm", false, true},
        {"the log linked to a letter", "-wal", false, false},
        {"the index a link to a letter", "-shm", true, false},
        {"the journal linked to a letter, read only", "-journal", false, true},
        {"the journal linked to a letter", "-journal", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Spett.le ditta, in allegato la fattura.\n").repeated(30));
        f.close();
        const QByteArray before = contenuto(letter);
        const QString second = path + c.suffix;
        ASSERT_TRUE(c.symlink ? QFile::link(letter, second) : collega(letter, second));
        const QString error = describedError([&] { dao::Workspace().openDatabase(path, c.readOnly); });
        EXPECT_TRUE(error.startsWith(QString::number(dao::errCannotOpen) + ' ')) << error.toStdString();
        EXPECT_TRUE(error.contains("'" + second + "'")) << error.toStdString();
        // The letter is moved away whole, never copied to the name where it would be taken for the file's.
        EXPECT_TRUE(error.contains("Spostare '" + second + "' in un'altra cartella")) << error.toStdString();
        EXPECT_FALSE(error.contains("dare alla copia")) << error.toStdString();
        EXPECT_EQ(contenuto(letter), before);
        ASSERT_TRUE(QFile::remove(second));
        ASSERT_TRUE(QFile::remove(letter));
    }
    // Nothing there: it opens, and is switched back to a rollback journal.
    EXPECT_NO_THROW(dao::Workspace().openDatabase(path)->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')"));
}

// A copy of the company folder made of links while a save was open, given one name again as the
// refusal says (copy, delete, rename): the journal copied beside it is older than the file and is
// not played back over its saved rows; the refusal names it. Once moved away, the file is written.
TEST_F(SecondName, JournalOlderThanItsFileIsRefusedNotPlayedBack)
{
    db->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')");
    ASSERT_TRUE(QDir(folder()).mkdir("02"));
    const QString copy = folder() + "/02/dogana.mdb";
    {
        dao::Workspace saving;
        auto d = saving.openDatabase(path);
        saving.beginTrans();
        d->execute("UPDATE Clienti SET CliNum = 111 WHERE CliCodice = '1'");
        ASSERT_TRUE(QFileInfo::exists(path + "-journal"));
        // cp -al while the save is open
        ASSERT_TRUE(collega(path, copy));
        ASSERT_TRUE(collega(path + "-journal", copy + "-journal"));
        const QString refused = describedError([&] { dao::Workspace().openDatabase(copy); });
        EXPECT_TRUE(refused.contains("'" + copy + "-journal'")) << "the journal named: " << refused.toStdString();
        saving.commitTrans();
    }
    db.reset();
    dao::resetDefaultWorkspace();
    afterTheBirthOf(copy + "-journal");
    ASSERT_TRUE(QFile::copy(copy, copy + ".nuovo"));
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QFile::rename(copy + ".nuovo", copy));
    expectForeignJournalRefused(copy);
    ASSERT_TRUE(QFile::rename(copy + "-journal", folder() + "/giornale-vecchio"));
    const auto saved = [&copy] {
        return dao::Workspace()
            .openDatabase(copy, true)
            ->openSnapshot("SELECT CliNum FROM Clienti WHERE CliCodice = '1'")
            ->field(0)
            .value();
    };
    EXPECT_EQ(saved(), QVariant(qint64(111)));
    EXPECT_NO_THROW(dao::Workspace().openDatabase(copy)->execute("UPDATE Clienti SET CliNome = 'copia'"));
    EXPECT_EQ(saved(), QVariant(qint64(111)));
}

// A data file mounted over another one (mount --bind of a file): neither road is written, each
// told the other.
TEST_F(SecondName, DataFileMountedOverAnotherNameIsWrittenThroughNeither)
{
    db.reset();
    dao::resetDefaultWorkspace();
    ASSERT_TRUE(QDir(folder()).mkdir("02"));
    const QString other = folder() + "/02/dogana.mdb";
    QFile(other).open(QIODevice::WriteOnly);
    if (::mount(QFile::encodeName(path).constData(), QFile::encodeName(other).constData(), nullptr, MS_BIND, nullptr) !=
        0)
        SARVEL_DISCO_NON_MONTATO("no bind mount can be made here (the tests are not run as root)");
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(other)};
    const QString mine = describedError([&] { dao::Workspace().openDatabase(path); });
    EXPECT_TRUE(mine.startsWith(QString::number(dao::errCannotOpen) + ' ')) << mine.toStdString();
    EXPECT_TRUE(mine.contains("'" + other + "'")) << mine.toStdString();
    const Esito theirs = altroProgrammaScrive(other);
    EXPECT_EQ(theirs.codice, 3) << theirs.errori.toStdString();
    EXPECT_TRUE(theirs.errori.contains("mount --bind")) << theirs.errori.toStdString();
    EXPECT_TRUE(theirs.errori.contains("aprire il file '" + path + "'")) << theirs.errori.toStdString();
    EXPECT_EQ(dao::Workspace().openDatabase(path, true)->openTable("Clienti")->recordCount(), 0);
    ::umount2(unmount.point.constData(), MNT_DETACH);
    EXPECT_EQ(altroProgrammaScrive(path).codice, 0);
}

// A FUSE view whose folder has been renamed, and then one whose old name another folder has taken:
// not written, and no file but the one behind the view is named as the one to open.
TEST_F(SecondName, FuseViewOfARenamedFolderIsNotWrittenNorNamesAnotherFile)
{
    const QString company = folder() + "/01";
    ASSERT_TRUE(QDir(folder()).mkdir("01"));
    dao::createDatabase(company + "/dogana.mdb", QString::fromLatin1(kSchema));
    testsupport::VistaFuse vista(company);
    SARVEL_VISTA_FUSE(vista);
    ASSERT_TRUE(QFile::rename(company, folder() + "/01-vecchia"));
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "another folder of the old name" : "renamed");
        if (taken) {
            ASSERT_TRUE(QDir(folder()).mkdir("01"));
            dao::createDatabase(company + "/dogana.mdb", QString::fromLatin1(kSchema));
        }
        const Esito other = altroProgrammaScrive(vista.file("dogana.mdb"));
        EXPECT_EQ(other.codice, 3) << other.errori.toStdString();
        EXPECT_TRUE(other.errori.contains(vista.path())) << other.errori.toStdString();
        EXPECT_FALSE(other.errori.contains("Aprire il file '")) << other.errori.toStdString();
        EXPECT_EQ(dao::Workspace()
                      .openDatabase(folder() + "/01-vecchia/dogana.mdb", true)
                      ->openTable("Clienti")
                      ->recordCount(),
                  0);
    }
}

// A FAT through fusefat finds a folder under any case of its name and gives each spelling a file
// of its own: two workspaces whose settings spell it apart still meet on the same row's lock.
TEST_F(SecondName, FoldersOfAFatSpelledApartAreOneFolder)
{
    testsupport::DiscoFat fat;
    SARVEL_DISCO_FAT(fat);
    const testsupport::FatScrittaComeVfat scritta;
    ASSERT_TRUE(QDir().mkpath(fat.file("demo/01")));
    dao::createDatabase(fat.file("demo/01/dogana.mdb"), QString::fromLatin1(kSchema));
    dao::Workspace()
        .openDatabase(fat.file("demo/01/dogana.mdb"))
        ->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')");
    dao::Workspace one, two;
    auto lower = one.openDatabase(fat.file("demo/01/dogana.mdb"));
    auto upper = two.openDatabase(fat.file("DEMO/01/DOGANA.MDB"));
    auto mine = lower->openTable("Clienti");
    mine->edit();
    auto theirs = upper->openTable("Clienti");
    expectError(
        dao::errLocked, [&] { theirs->edit(); }, "the row the other spelling holds");
    mine->cancelUpdate();
    EXPECT_NO_THROW(theirs->edit());
    theirs->cancelUpdate();
}

// A FAT through fusefat holds its files alone (no other road leads to them): nothing said. A view
// of such a folder is another road: said once for its mount, however many folders of it are used.
TEST_F(SecondName, OnlyAFuseFileSystemOtherRoadsLeadToIsSaidAndOnceAMount)
{
    testsupport::DiscoFat fat;
    SARVEL_DISCO_FAT(fat);
    const testsupport::FatScrittaComeVfat scritta;
    QStringList said;
    const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
    ASSERT_TRUE(QDir().mkpath(fat.file("01")));
    dao::createDatabase(fat.file("01/dogana.mdb"), QString::fromLatin1(kSchema));
    dao::createDatabase(fat.file("tabdog.mdb"), QString::fromLatin1(kSecondSchema));
    {
        dao::Workspace ws;
        auto uno = ws.openDatabase(fat.file("01/dogana.mdb"));
        auto due = ws.openDatabase(fat.file("tabdog.mdb"));
        EXPECT_NO_THROW(uno->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')"));
    }
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    testsupport::VistaFuse vista(fat.path());
    SARVEL_VISTA_FUSE(vista);
    {
        dao::Workspace ws;
        auto uno = ws.openDatabase(vista.file("01/dogana.mdb"));
        auto due = ws.openDatabase(vista.file("tabdog.mdb"));
        EXPECT_NO_THROW(uno->execute("INSERT INTO Clienti (CliCodice) VALUES ('2')"));
    }
    dao::Workspace().openDatabase(vista.file("01/dogana.mdb"));
    dao::setFolderNotice(before);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.front().contains(vista.path())) << said.front().toStdString();
}

// A disk through a FUSE driver that the mount table shows as a plain "fuse" whose source is the
// disk (here an image), as ntfs-3g shows an NTFS disk: no other road leads to its files, nothing is
// said.
TEST_F(SecondName, DiskThroughAFuseDriverShownAsPlainFuseIsNotSaid)
{
    testsupport::DiscoFat disco(true);
    SARVEL_DISCO_FAT(disco);
    const testsupport::FatScrittaComeVfat scritta;
    QFile table("/proc/self/mountinfo");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QByteArray mounts = table.readAll();
    const QByteArray line = mounts.mid(mounts.indexOf(" " + QFile::encodeName(disco.path()) + " ")).split('\n').front();
    ASSERT_TRUE(line.contains(" - fuse /"))
        << "not shown as a plain fuse with a source of its own: " << line.toStdString();
    QStringList said;
    const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
    dao::createDatabase(disco.file("dogana.mdb"), QString::fromLatin1(kSchema));
    EXPECT_NO_THROW(dao::Workspace()
                        .openDatabase(disco.file("dogana.mdb"))
                        ->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')"));
    dao::setFolderNotice(before);
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
}

// A FAT through fusefat, however its mount names it (its own type and name, a plain "fuse" or a
// type of another name whose source is the disk): fusefat damages the files it writes, so a company
// folder there is only read. Opened for writing, each file is read, said once for the mount why no
// change is saved, and nothing is written there: not the file, nor a journal, a lock file or the
// workspace's folder beside it; no file is made there. An exFAT through FUSE is written as before.
TEST_F(SecondName, FolderOnADriverThatDamagesFilesIsOnlyRead)
{
    const QString copia = tmp.file("copia.mdb");
    dao::createDatabase(copia, QString::fromLatin1(kSchema));
    dao::Workspace().openDatabase(copia)->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')");
    const struct {
        const char* come;
        bool comeDisco;
        const char* sottotipo;
    } casi[] = {
        {"fusefat as it names itself", false, ""},
        {"a plain fuse whose source is the disk", true, ""},
        {"a type of another name, its source the disk", true, "chiavetta"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.come);
        testsupport::DiscoFat fat(caso.comeDisco, QString::fromLatin1(caso.sottotipo));
        SARVEL_DISCO_FAT(fat);
        ASSERT_TRUE(QDir().mkpath(fat.file("01")));
        ASSERT_TRUE(QFile::copy(copia, fat.file("01/dogana.mdb")));
        ASSERT_TRUE(QFile::copy(copia, fat.file("tabdog.mdb")));
        const QByteArray prima = contenuto(fat.file("01/dogana.mdb"));
        const QStringList primaNomi =
            QDir(fat.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QStringList said;
        const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
        {
            dao::Workspace ws;
            auto uno = ws.openDatabase(fat.file("01/dogana.mdb"));
            auto due = ws.openDatabase(fat.file("tabdog.mdb"));
            EXPECT_EQ(uno->openTable("Clienti")->recordCount(), 1);
            expectError(dao::errReadOnly, [&] { uno->execute("INSERT INTO Clienti (CliCodice) VALUES ('2')"); });
            auto rs = due->openTable("Clienti");
            expectError(dao::errReadOnly, [&] { rs->edit(); });
            expectError(dao::errReadOnly,
                        [&] { dao::createDatabase(fat.file("01/nuovo.mdb"), QString::fromLatin1(kSchema)); });
        }
        dao::Workspace().openDatabase(fat.file("01/dogana.mdb"));
        dao::setFolderNotice(before);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said.front().contains("'" + fat.file("01") + "'")) << said.front().toStdString();
        EXPECT_TRUE(said.front().contains("fusefat")) << said.front().toStdString();
        EXPECT_TRUE(said.front().contains("sola lettura")) << said.front().toStdString();
        EXPECT_EQ(contenuto(fat.file("01/dogana.mdb")), prima);
        EXPECT_EQ(QDir(fat.file("01")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"dogana.mdb"});
        EXPECT_EQ(QDir(fat.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), primaNomi);
    }
    testsupport::DiscoExfat exfat;
    SARVEL_DISCO_EXFAT(exfat);
    ASSERT_TRUE(QFile::copy(copia, exfat.file("dogana.mdb")));
    QStringList said;
    const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
    EXPECT_NO_THROW(dao::Workspace()
                        .openDatabase(exfat.file("dogana.mdb"))
                        ->execute("INSERT INTO Clienti (CliCodice) VALUES ('2')"));
    dao::setFolderNotice(before);
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    EXPECT_EQ(dao::Workspace().openDatabase(exfat.file("dogana.mdb"), true)->openTable("Clienti")->recordCount(), 2);
}

// A disk mounted read-only (a write-protected stick): said once when its files are opened, however
// many; every change is refused.
TEST_F(SecondName, ReadOnlyDiskIsSaidOnce)
{
    testsupport::DiscoVero disco(2048);
    SARVEL_DISCO_VERO(disco);
    ASSERT_TRUE(QDir().mkpath(disco.file("01")));
    dao::createDatabase(disco.file("01/dogana.mdb"), QString::fromLatin1(kSchema));
    dao::createDatabase(disco.file("tabdog.mdb"), QString::fromLatin1(kSecondSchema));
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disco.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    QStringList said;
    const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
    {
        dao::Workspace ws;
        auto uno = ws.openDatabase(disco.file("01/dogana.mdb"));
        auto due = ws.openDatabase(disco.file("tabdog.mdb"));
        expectError(dao::errReadOnly, [&] { uno->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')"); });
    }
    dao::Workspace().openDatabase(disco.file("01/dogana.mdb"));
    dao::setFolderNotice(before);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.front().contains("sola lettura")) << said.front().toStdString();
}
