// Record locks between workspaces and between programs, and a program killed in a transaction.
#include "platform_dao/fixture.h"

#include "platform/dao/dao_internal.h"
#include "support/RigaTenuta.h"
#include "support/disco.h"
#include "support/figli.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace daotest;

namespace {

// A read of Articoli in `db` meets damage and names the file `damaged` alone.
void expectDamagedArticoli(dao::Database& db, const QString& damaged)
{
    try {
        db.openSnapshot("SELECT Descr FROM Articoli ORDER BY Descr DESC");
        ADD_FAILURE() << "read a damaged table";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::errDamaged);
        EXPECT_EQ(e.description(), "Il file di database '" + QFileInfo(damaged).canonicalFilePath() +
                                       "' è incompleto o danneggiato: ripristinarne una copia di sicurezza.");
    }
}

QString holderText()
{
    return QString("Impossibile aggiornare. Attualmente bloccato dall'utente %1 sul computer %2.")
        .arg(dao::Workspace::userName(), dao::Workspace::hostName());
}

// Expects 3260 naming this user and machine.
void expectLocked(const std::function<void()>& f, const char* what)
{
    try {
        f();
        ADD_FAILURE() << "not refused: " << what;
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::errLocked) << what;
        EXPECT_TRUE(e.description().contains(holderText())) << e.description().toStdString();
    }
}

// The child's file system: the program kills itself at its n-th file deletion once armed. A commit
// ends by deleting its (super-)journals, so stepping n stops a commit at each of its steps.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs killerVfs;
int deletesLeft = 0;
int killAtDeletion = 0;

int killerDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    if (--deletesLeft == 0)
        ::kill(::getpid(), SIGKILL);
    return realVfs->xDelete(realVfs, name, syncDir);
}

void installKiller(int n)
{
    realVfs = sqlite3_vfs_find(nullptr);
    killerVfs = *realVfs;
    killerVfs.zName = "dao-killer";
    killerVfs.xDelete = killerDelete;
    deletesLeft = 0;
    killAtDeletion = n;
    sqlite3_vfs_register(&killerVfs, 1);
}

// Counts from here: what the workspace deletes while opening its files does not count.
void armKiller() { deletesLeft = killAtDeletion; }

// The child's file system killing the program inside a commit across two files: at the first
// write into the file named by `writeKillTarget` once the commit has made its super-journal. The
// first file is then written and the second not yet.
QByteArray writeKillTarget;
bool superJournalMade = false;
sqlite3_file* targetFile = nullptr;
std::map<const sqlite3_io_methods*, sqlite3_io_methods> wrappedMethods;
std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> originalMethods;

int killerWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    if (f == targetFile && superJournalMade)
        ::kill(::getpid(), SIGKILL);
    return originalMethods.at(f->pMethods)->xWrite(f, data, amount, offset);
}

int killerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    const int rc = realVfs->xOpen(realVfs, name, f, flags, outFlags);
    if (flags & SQLITE_OPEN_SUPER_JOURNAL)
        superJournalMade = true;
    if (rc != SQLITE_OK || !f->pMethods)
        return rc;
    if ((flags & SQLITE_OPEN_MAIN_DB) && name && QByteArray(name).endsWith(writeKillTarget))
        targetFile = f;
    auto it = wrappedMethods.find(f->pMethods);
    if (it == wrappedMethods.end()) {
        sqlite3_io_methods copy = *f->pMethods;
        copy.xWrite = killerWrite;
        it = wrappedMethods.emplace(f->pMethods, copy).first;
        originalMethods[&it->second] = f->pMethods;
    }
    f->pMethods = &it->second;
    return rc;
}

void installWriteKiller(const QByteArray& target)
{
    realVfs = sqlite3_vfs_find(nullptr);
    killerVfs = *realVfs;
    killerVfs.zName = "dao-write-killer";
    killerVfs.xOpen = killerOpen;
    writeKillTarget = target;
    sqlite3_vfs_register(&killerVfs, 1);
}

} // namespace

class LockTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        addArticolo(1, 1, "uno");
        addArticolo(1, 2, "due");
        other = std::make_unique<dao::Workspace>();
        otherDb = other->openDatabase(path);
    }
    void TearDown() override
    {
        otherDb.reset();
        other.reset();
        DaoTest::TearDown();
    }
    std::unique_ptr<dao::Recordset> openAt(dao::Database& d, int art)
    {
        auto rs = d.openTable("Articoli");
        rs->setIndex("primaria");
        rs->seek("=", {1, art});
        return rs;
    }
    std::unique_ptr<dao::Workspace> other;
    std::shared_ptr<dao::Database> otherDb;
};

TEST_F(LockTest, EditLocksTheRowAgainstOtherWorkspacesUntilUpdate)
{
    auto mine = openAt(*db, 1);
    mine->edit();
    auto theirs = openAt(*otherDb, 1);
    expectLocked([&] { theirs->edit(); }, "edit");
    expectLocked([&] { theirs->deleteRow(); }, "delete");
    expectLocked([&] { otherDb->execute("UPDATE Articoli SET Descr = 'x' WHERE Bol32Articolo = 1"); }, "execute");
    // A statement touching the locked row changes nothing at all.
    expectLocked([&] { otherDb->execute("UPDATE Articoli SET Descr = 'x'"); }, "execute all");
    expectLocked([&] { otherDb->execute("DELETE FROM Articoli"); }, "delete all");
    EXPECT_EQ(count("Articoli"), 2);
    EXPECT_EQ(db->openSnapshot("SELECT count(*) AS n FROM Articoli WHERE Descr = 'x'")->field("n").toLong(), 0);
    // Other rows are free.
    otherDb->execute("UPDATE Articoli SET Descr = 'y' WHERE Bol32Articolo = 2");
    EXPECT_EQ(otherDb->recordsAffected(), 1);
    auto second = openAt(*otherDb, 2);
    second->edit();
    second->cancelUpdate();

    mine->field("Descr") = "mio";
    mine->update();
    theirs->edit(); // free again, and the row read afresh
    EXPECT_EQ(theirs->field("Descr").text(), "mio");
    theirs->field("Descr") = "loro";
    theirs->update();
}

TEST_F(LockTest, LocksOfOneWorkspaceAreReentrantAndReleasedByCloseAndCancel)
{
    auto a = openAt(*db, 1);
    auto b = openAt(*db, 1);
    a->edit();
    b->edit(); // same workspace: re-entrant
    auto theirs = openAt(*otherDb, 1);
    a->cancelUpdate();
    expectLocked([&] { theirs->edit(); }, "still held by the second edit");
    b->close(); // closing drops the edit and its lock
    theirs->edit();
    theirs->cancelUpdate();

    a->edit();
    dao::defaultWorkspace().releaseAllLocks(); // forced exit
    theirs->edit();
    theirs->cancelUpdate();
    a->cancelUpdate();

    // A workspace that goes away releases its locks.
    auto c = openAt(*otherDb, 2);
    c->edit();
    otherDb.reset();
    other.reset();
    auto mine = openAt(*db, 2);
    mine->edit();
    mine->cancelUpdate();
}

// ---- two programs ----------------------------------------------------------------------------

// The other program: this test executable started again as helper DaoChild, with DAO_CHILD
// naming what it does. It prints a token once it holds what the parent checks, then waits on its
// input until it is killed.
SARVEL_FIGLIO(DaoChild)
{
    const QByteArray mode = qgetenv("DAO_CHILD");
    if (qEnvironmentVariableIntValue("DAO_KILL_AT") > 0)
        installKiller(qEnvironmentVariableIntValue("DAO_KILL_AT"));
    if (qEnvironmentVariableIsSet("DAO_KILL_WRITING"))
        installWriteKiller(qgetenv("DAO_KILL_WRITING"));
    // Another OS user (root runs as nobody): file modes hold for it.
    if (qEnvironmentVariableIntValue("DAO_AS_USER") > 0 && ::geteuid() == 0) {
        if (::setgid(gid_t(qEnvironmentVariableIntValue("DAO_AS_USER"))) != 0 ||
            ::setuid(uid_t(qEnvironmentVariableIntValue("DAO_AS_USER"))) != 0)
            std::cout << "setuid failed" << std::endl;
    }
    if (mode == "exitlocked") {
        // The program's own workspace, a static, with a file still open at the end (as the
        // program's state keeps its files): it closes its lock file after the other statics.
        static std::shared_ptr<dao::Database> db;
        db = dao::defaultWorkspace().openDatabase(qEnvironmentVariable("DAO_DB1"));
        auto rs = db->openTable("Articoli");
        rs->setIndex("primaria");
        rs->seek("=", {1, 1});
        rs->edit();
        std::cout << "DAO-CHILD-READY" << std::endl;
        return 0;
    }
    dao::Workspace ws;
    auto db = ws.openDatabase(qEnvironmentVariable("DAO_DB1"));
    if (mode == "lock") {
        auto rs = db->openTable("Articoli");
        rs->setIndex("primaria");
        rs->seek("=", {1, 1});
        rs->edit();
        std::cout << "DAO-CHILD-READY" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    } else if (mode == "tryedit") {
        // The row asked for edit: "EDIT number description", 0 when it is held.
        auto rs = db->openTable("Articoli");
        rs->setIndex("primaria");
        rs->seek("=", {1, 1});
        try {
            rs->edit();
            std::cout << "EDIT 0" << std::endl;
        } catch (const dao::Error& e) {
            std::cout << "EDIT " << e.number() << " " << e.description().toStdString() << std::endl;
        }
        std::cout << "DAO-CHILD-READY" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    } else if (mode == "readonly") {
        // Every change refused with 3027, each on a line "name number".
        auto rs = db->openTable("Articoli");
        auto attempt = [&](const char* name, const std::function<void()>& f) {
            int number = 0;
            try {
                f();
            } catch (const dao::Error& e) {
                number = e.number();
            }
            std::cout << name << " " << number << std::endl;
        };
        attempt("edit", [&] { rs->edit(); });
        attempt("addnew", [&] { rs->addNew(); });
        attempt("delete", [&] { rs->deleteRow(); });
        attempt("execute", [&] { db->execute("UPDATE Articoli SET Descr = 'x'"); });
        attempt("read", [&] { rs->field("Descr").text(); });
        std::cout << "DAO-CHILD-READY" << std::endl;
    } else if (mode == "held") {
        // A row edited and stored inside a transaction that stays open until the parent says.
        ws.beginTrans();
        auto rs = db->openTable("Articoli");
        rs->setIndex("primaria");
        rs->seek("=", {1, 1});
        rs->edit();
        rs->field("Descr") = "figlio";
        rs->update();
        rs->close();
        std::cout << "DAO-CHILD-READY" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        ws.commitTrans();
        std::cout << "DAO-CHILD-COMMITTED" << std::endl;
        std::getline(std::cin, line);
    } else if (mode == "heldawhile") {
        // A write transaction that ends a moment after the parent's line.
        ws.beginTrans();
        db->execute("UPDATE Articoli SET Descr = 'figlio' WHERE Bol32Articolo = 1");
        std::cout << "DAO-CHILD-READY" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        QThread::msleep(300);
        ws.commitTrans();
    } else if (mode == "transaction") {
        auto db2 = ws.openDatabase(qEnvironmentVariable("DAO_DB2"));
        ws.beginTrans();
        db->execute("INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (9, 9, 'mai')");
        db->execute("DELETE FROM Articoli WHERE Bol32Articolo = 1");
        db2->execute("INSERT INTO Tabella VALUES ('ZZ', 'mai')");
        std::cout << "DAO-CHILD-READY" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    } else if (mode == "commits") {
        // The same counter into both files, one transaction each time, until killed.
        auto db2 = ws.openDatabase(qEnvironmentVariable("DAO_DB2"));
        armKiller();
        std::cout << "DAO-CHILD-READY" << std::endl;
        for (int n = 1; n <= 100000; ++n) {
            dao::Transaction t(ws);
            db->execute("UPDATE Articoli SET Descr = ? WHERE Bol32Articolo = 1", {n});
            db2->execute("UPDATE Tabella SET Descrizione = ? WHERE CODICE = 'CNT'", {n});
            t.commit();
            std::cout << "C" << std::endl;
        }
    }
    return 0;
}

// A folder every user may pass through, for the files of a child run as another user.
QString openToAll()
{
    auto open = [](const QString& folder) {
        for (QDir d(folder);;) {
            if (!(QFileInfo(d.path()).permissions() & QFile::ExeOther))
                return false;
            if (!d.cdUp())
                return true;
        }
    };
    return open(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
}

class TwoProgramsTest : public LockTest {
protected:
    void start(const char* mode, const QString& db2 = QString(), int killAt = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DAO_KILL_AT", QString::number(killAt));
        env.insert("DAO_CHILD", mode);
        env.insert("DAO_DB1", path);
        env.insert("DAO_DB2", db2);
        env.insert("DAO_AS_USER", QString::number(asUser));
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), testsupport::ArgomentiFiglio("DaoChild"));
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("DAO-CHILD-READY")) {
            ASSERT_TRUE(child.waitForReadyRead(15000)) << out.toStdString();
            out += child.readAllStandardOutput();
        }
        output = out;
    }
    void kill()
    {
        child.kill(); // SIGKILL: no clean-up of any kind
        ASSERT_TRUE(child.waitForFinished(10000));
    }
    void TearDown() override
    {
        if (child.state() != QProcess::NotRunning)
            kill();
        LockTest::TearDown();
    }
    QProcess child;
    int asUser = 0;
    QHash<QString, QString> extraEnv;
    QByteArray output;
};

// A program that ends with a row locked through its own workspace ends cleanly.
TEST_F(TwoProgramsTest, ProgramEndingWithALockHeldExitsCleanly)
{
    start("exitlocked");
    ASSERT_TRUE(child.waitForFinished(15000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

TEST_F(TwoProgramsTest, LockOfAnotherProgramNamesItAndIsTakenOverWhenItDies)
{
    start("lock");
    auto rs = openAt(*db, 1);
    expectLocked([&] { rs->edit(); }, "edit");
    expectLocked([&] { db->execute("UPDATE Articoli SET Descr = 'x' WHERE Bol32Articolo = 1"); }, "execute");
    auto free = openAt(*db, 2);
    free->edit();
    free->cancelUpdate();
    kill();
    rs->edit(); // the dead program's lock is stale
    rs->field("Descr") = "ripreso";
    rs->update();
    EXPECT_EQ(rs->field("Descr").text(), "ripreso");
}

// A lock taken inside a transaction is held until the transaction ends, so no second program
// can store over a change that is not committed yet.
TEST_F(TwoProgramsTest, LockTakenInATransactionIsHeldUntilItsCommit)
{
    start("held");
    auto rs = openAt(*db, 1);
    expectLocked([&] { rs->edit(); }, "edit before the commit");
    child.write("\n");
    QByteArray out;
    while (!out.contains("DAO-CHILD-COMMITTED")) {
        ASSERT_TRUE(child.waitForReadyRead(15000)) << out.toStdString();
        out += child.readAllStandardOutput();
    }
    rs->edit();
    EXPECT_EQ(rs->field("Descr").text(), "figlio");
    rs->field("Descr") = "padre";
    rs->update();
}

// A transaction's first look at a table of a file another program is writing waits for that
// program's commit, as any write does, telling the program once that it waits; it is not refused
// at once because the table's description was read before the file's write lock was asked for.
TEST_F(TwoProgramsTest, FirstTableOfATransactionWaitsForAnotherProgramsWrite)
{
    start("heldawhile");
    int notices = 0;
    const dao::WaitNotice before = dao::setWaitNotice([&] { ++notices; });
    dao::Workspace mine;
    auto file = mine.openDatabase(path);
    dao::Transaction t(mine);
    child.write("\n");
    ASSERT_TRUE(child.waitForBytesWritten(10000));
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = file->openTable("Articoli");
        rs->setIndex("primaria");
        rs->seek("=", {1, 1});
    } catch (const dao::Error& e) {
        ADD_FAILURE() << e.number() << " " << e.description().toStdString();
    }
    dao::setWaitNotice(before);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->field("Descr").text(), "figlio");
    EXPECT_EQ(notices, 1);
    rs->edit();
    rs->field("Descr") = "padre";
    rs->update();
    rs.reset();
    t.commit();
}

// The same in one program: a rollback releases the locks too; outside a transaction Update does.
TEST_F(LockTest, LocksTakenInATransactionAreReleasedWhenItEnds)
{
    auto theirs = openAt(*otherDb, 1);
    for (bool commit : {true, false}) {
        dao::Transaction t;
        auto mine = openAt(*db, 1);
        mine->edit();
        mine->field("Descr") = commit ? "c" : "r";
        mine->update();
        mine->edit();
        mine->cancelUpdate();
        mine->close();
        expectLocked([&] { theirs->edit(); }, commit ? "before commit" : "before rollback");
        if (commit)
            t.commit();
        else
            t.rollback();
        theirs->edit();
        EXPECT_EQ(theirs->field("Descr").text(), "c");
        theirs->cancelUpdate();
    }
    auto mine = openAt(*db, 1);
    mine->edit();
    mine->update();
    theirs->edit();
    theirs->cancelUpdate();
}

// The end of a transaction releases the rows it locked, never a row the workspace still edits.
TEST_F(LockTest, EndOfATransactionKeepsALockTakenOutsideIt)
{
    addArticolo(1, 3, "tre");
    auto held = openAt(*db, 1);
    held->edit(); // outside the transaction, still in edit after it
    {
        dao::Transaction t;
        for (int art : {2, 3}) {
            auto rs = openAt(*db, art);
            rs->edit();
            rs->field("Descr") = "in transazione";
            rs->update();
        }
        t.commit();
    }
    auto theirs = openAt(*otherDb, 1);
    expectLocked([&] { theirs->edit(); }, "row still in edit");
    for (int art : {2, 3}) {
        auto rs = openAt(*otherDb, art);
        rs->edit();
        rs->cancelUpdate();
    }
    held->cancelUpdate();
    theirs->edit();
    theirs->cancelUpdate();
}

// The lock file takes the mode and group of its database, whatever the creator's umask.
// Every program, of this build or an older one, must find a row and a table at the same place
// of the lock file: the places are pinned (ASCII names, and a name with an accent).
TEST(LockPlaces, RowsAndTablesKeepTheirPlacesInTheLockFile)
{
    const struct {
        const char* table;
        qint64 rowid, tableByte, rowRegion;
    } cases[] = {
        {"articoli", 1, 17186667267LL, 1567981701808128LL},
        {"modelloarticoli", 40, 17182271925LL, 986695553507328LL},
        {"citt\xC3\xA0", 7, 17190578453LL, 203901270286336LL},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        EXPECT_EQ(dao::detail::tableByte(table), c.tableByte) << c.table;
        EXPECT_EQ(dao::detail::rowRegion(table, c.rowid), c.rowRegion) << c.table;
    }
}

TEST_F(LockTest, LockFileTakesTheModeAndGroupOfItsDatabase)
{
    QFile::remove(path + ".ldb");
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                        QFile::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    const mode_t before = ::umask(077);
    auto rs = openAt(*db, 1);
    rs->edit();
    ::umask(before);
    rs->cancelUpdate();
    const QFileInfo lock(path + ".ldb");
    ASSERT_TRUE(lock.exists());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(lock.filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    EXPECT_EQ(lock.groupId(), QFileInfo(path).groupId());
}

// A file the user may not write: every change refused with 3027 at once, no lock file made.
// A file the user may not write, or one in a folder the user may not write (no journal, no lock
// file can be made there), refuses every change at once with 3027.
TEST_F(TwoProgramsTest, ReadOnlyFileOrFolderRefusesChangesAtOnceAndLeavesNoLock)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                     QFile::WriteOther;
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // Closed to its owner too: the child runs as the test's user where that is not root.
    const auto folderReadOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
    const auto folderOpen = folderReadOnly | QFile::WriteOwner;
    const struct {
        const char* name;
        QFile::Permissions file;
    } cases[] = {{"read-only file", readOnly}, {"read-only folder", all}};
    // Root passes over any right: there the child runs as another user, with the database in a
    // folder of the test's own on a path every user may pass through (the run's temporary folder
    // may be closed to others), and the child's temporary folder, where the data layer keeps its
    // work files, one it may write. Any other user runs the child as itself.
    const QString base = openToAll();
    QTemporaryDir propria(base + QStringLiteral("/sarvel-sola-lettura-XXXXXX"));
    QTemporaryDir lavoro(base + QStringLiteral("/sarvel-lavoro-XXXXXX"));
    ASSERT_TRUE(propria.isValid());
    ASSERT_TRUE(lavoro.isValid());
    QFile::setPermissions(lavoro.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::WriteOther | QFile::ExeOther);
    extraEnv.insert(QStringLiteral("TMPDIR"), lavoro.path());
    db.reset();
    otherDb.reset();
    dao::resetDefaultWorkspace();
    other.reset();
    ASSERT_TRUE(QFile::copy(path, propria.filePath("dogana.mdb")));
    path = propria.filePath("dogana.mdb");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset();
        otherDb.reset();
        dao::resetDefaultWorkspace();
        other.reset();
        QFile::remove(path + ".ldb");
        QFile::setPermissions(path, c.file);
        QFile::setPermissions(propria.path(), folderReadOnly);
        asUser = ::geteuid() == 0 ? 65534 : 0;
        output.clear();
        start("readonly");
        ASSERT_TRUE(child.waitForFinished(15000));
        output += child.readAllStandardOutput();
        for (const char* line : {"edit 3027", "addnew 3027", "delete 3027", "execute 3027", "read 0"})
            EXPECT_TRUE(output.contains(line)) << line << "\n" << output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path + ".ldb"));
        QFile::setPermissions(propria.path(), folderOpen);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db = dao::defaultWorkspace().openDatabase(path);
    }
    db.reset();
    dao::resetDefaultWorkspace();
}

// A lock file whose permissions were taken away: its owner takes it back and locks rows in it;
// another user is told why it cannot lock.
TEST_F(TwoProgramsTest, LockFileWithoutPermissionsIsTakenBackByItsOwnerOnly)
{
    // The child runs as the owner of the files: another user when the test runs as root.
    const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
    QTemporaryDir folder(openToAll() + QStringLiteral("/sarvel-blocchi-XXXXXX"));
    QTemporaryDir work(openToAll() + QStringLiteral("/sarvel-lavoro-XXXXXX"));
    ASSERT_TRUE(folder.isValid() && work.isValid());
    const QByteArray name = QFile::encodeName(folder.path());
    ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(name.constData(), 0777), 0);
    extraEnv.insert(QStringLiteral("TMPDIR"), work.path());
    db.reset();
    otherDb.reset();
    dao::resetDefaultWorkspace();
    other.reset();
    ASSERT_TRUE(QFile::copy(path, folder.filePath("dogana.mdb")));
    path = folder.filePath("dogana.mdb");
    const QByteArray data = QFile::encodeName(path), ldb = data + ".ldb";
    ASSERT_EQ(::chmod(data.constData(), 0666), 0);
    ASSERT_EQ(::chown(data.constData(), user, gid_t(-1)), 0);
    const struct {
        const char* name;
        uid_t owner;
        bool taken;
    } cases[] = {{"the user's", user, true}, {"another user's", ::geteuid() == 0 ? 0 : user + 1, false}};
    for (const auto& c : cases) {
        if (!c.taken && ::geteuid() != 0)
            continue; // not root: no file of another user can be made
        SCOPED_TRACE(c.name);
        QFile::remove(path + ".ldb");
        const int fd = ::open(ldb.constData(), O_RDWR | O_CREAT | O_EXCL, 0);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::chown(ldb.constData(), c.owner, gid_t(-1)), 0);
        asUser = ::geteuid() == 0 ? int(user) : 0;
        start("tryedit");
        if (c.taken) {
            EXPECT_TRUE(output.contains("EDIT 0\n")) << output.toStdString();
            struct stat st {};
            ASSERT_EQ(::stat(ldb.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0600, 0600u);
            dao::Workspace mine;
            auto file = mine.openDatabase(path);
            auto rs = openAt(*file, 1);
            expectError(
                dao::errLocked, [&] { rs->edit(); }, "the row the owner holds");
        } else {
            EXPECT_TRUE(output.contains("EDIT 3043 ")) << output.toStdString();
            EXPECT_TRUE(output.contains(QString::fromLocal8Bit(::strerror(EACCES)).toUtf8())) << output.toStdString();
        }
        child.write("\n");
        ASSERT_TRUE(child.waitForFinished(15000));
    }
}

TEST_F(TwoProgramsTest, ProgramKilledInATransactionLeavesBothFilesAsBefore)
{
    const QString second = tmp.file("tabdog.mdb");
    dao::createDatabase(second, kSecondSchema);
    auto tab = dao::defaultWorkspace().openDatabase(second);
    tab->execute("INSERT INTO Tabella VALUES ('IT', 'Italia')");
    start("transaction", second);
    kill();
    EXPECT_EQ(count("Articoli"), 2);
    EXPECT_EQ(db->openSnapshot("SELECT count(*) AS n FROM Articoli WHERE Bol32Articolo = 1")->field("n").toLong(), 1);
    EXPECT_EQ(tab->openSnapshot("SELECT count(*) AS n FROM Tabella")->field("n").toLong(), 1);
    // Both files are writable again.
    dao::Transaction t;
    addArticolo(3, 3, "dopo");
    tab->execute("INSERT INTO Tabella VALUES ('FR', 'Francia')");
    t.commit();
    EXPECT_EQ(count("Articoli"), 3);
}

TEST_F(TwoProgramsTest, ProgramKilledWhileCommittingTwoFilesLeavesThemEqual)
{
    const QString second = tmp.file("tabdog.mdb");
    dao::createDatabase(second, kSecondSchema);
    auto tab = dao::defaultWorkspace().openDatabase(second);
    tab->execute("INSERT INTO Tabella VALUES ('CNT', '0')");
    db->execute("UPDATE Articoli SET Descr = '0' WHERE Bol32Articolo = 1");
    // Killed from outside after a random number of commits, then by itself at each file deletion
    // of a few successive commits (from a random one on).
    const int from = 1 + int(QRandomGenerator::global()->bounded(8));
    for (int round = 0; round < 10; ++round) {
        const int killAt = round < 2 ? 0 : from + round - 2;
        start("commits", second, killAt);
        int commits = 0;
        if (killAt == 0) {
            commits = 1 + int(QRandomGenerator::global()->bounded(12));
            QByteArray out;
            while (out.count("C\n") < commits) {
                ASSERT_TRUE(child.waitForReadyRead(15000)) << out.toStdString();
                out += child.readAllStandardOutput();
            }
            kill();
        } else {
            ASSERT_TRUE(child.waitForFinished(15000));
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "round " << round;
        }
        const int one =
            db->openSnapshot("SELECT Descr FROM Articoli WHERE Bol32Articolo = 1")->field("Descr").text().toInt();
        const int two = tab->openSnapshot("SELECT Descrizione FROM Tabella WHERE CODICE = 'CNT'")
                            ->field("Descrizione")
                            .text()
                            .toInt();
        EXPECT_EQ(one, two) << "round " << round;
        EXPECT_GE(one, commits);
    }
    // Nothing but the files, their lock files and journals beside them.
    const QString folder = QFileInfo(path).absolutePath();
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(name == "dogana.mdb" || name == "tabdog.mdb" || name.endsWith(".ldb") || name.endsWith("-journal"))
            << name.toStdString();
}

// A program killed inside a commit across two files, when the first file is written and the
// second not yet: a program of another user, who cannot see the dead program's home folder,
// still rolls both files back.
TEST_F(TwoProgramsTest, CommitKilledHalfWayIsRolledBackByAnotherUser)
{
    const QString second = tmp.file("tabdog.mdb");
    dao::createDatabase(second, kSecondSchema);
    auto tab = dao::defaultWorkspace().openDatabase(second);
    tab->execute("INSERT INTO Tabella VALUES ('CNT', '0')");
    db->execute("UPDATE Articoli SET Descr = '0' WHERE Bol32Articolo = 1");
    const QString home = tmp.file("casa");
    ASSERT_TRUE(QDir().mkpath(home));
    extraEnv = {{"HOME", home}, {"XDG_DATA_HOME", home + "/.local/share"}, {"DAO_KILL_WRITING", "/tabdog.mdb"}};
    start("commits", second);
    ASSERT_TRUE(child.waitForFinished(15000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QDir().rename(home, tmp.file("casa-di-un-altro")));
    const QString one = db->openSnapshot("SELECT Descr FROM Articoli WHERE Bol32Articolo = 1")->field("Descr").text();
    const QString two =
        tab->openSnapshot("SELECT Descrizione FROM Tabella WHERE CODICE = 'CNT'")->field("Descrizione").text();
    EXPECT_EQ(one, "0");
    EXPECT_EQ(two, "0");
    EXPECT_EQ(db->openSnapshot("PRAGMA integrity_check")->field(0).text(), "ok");
}

// The workspace's main file lives in a hidden folder beside the database files, with their
// mode, and goes with the workspace.
// Another program asking to write the file at once: exits 0 when refused, as it must be while a
// program of ours is writing it; when let in, it writes 2,000 rows as a second user would.
SARVEL_FIGLIO(ScriveSubito)
{
    sqlite3* other = nullptr;
    const QByteArray file = QFile::encodeName(qEnvironmentVariable("DAO_DB1"));
    if (sqlite3_open_v2(file.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_BUSY) {
        sqlite3_close(other);
        return 0;
    }
    for (int i = 0; rc == SQLITE_OK && i < 2000; ++i)
        rc = sqlite3_exec(other,
                          QStringLiteral("INSERT INTO Articoli VALUES(%1, %2, 'altro')")
                              .arg(100 + i / 100)
                              .arg(i % 100)
                              .toUtf8()
                              .constData(),
                          nullptr, nullptr, nullptr);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    return 3;
}

// Reads of a file another program holds: each says it is busy as a read; the reads of one action
// wait once in all, the program told after about a second; a new action waits again.
TEST_F(LockTest, ReadsOfABusyFileWaitOnceAnActionAndSaySo)
{
    int longNotices = 0;
    const dao::WaitNotice before = dao::setLongWaitNotice([&] { ++longNotices; });
    struct Restore {
        dao::WaitNotice notice;
        ~Restore()
        {
            dao::setLongWaitNotice(std::move(notice));
            dao::defaultWorkspace().setBusyTimeout(10000);
        }
    } restore{before};
    const int budget = dao::kLongWait + 150;
    dao::defaultWorkspace().setBusyTimeout(budget);
    testsupport::DatabaseTenuto holder(path);
    ASSERT_TRUE(holder.pronto()) << holder.errori().toStdString();
    const auto read = [&] {
        QElapsedTimer clock;
        clock.start();
        try {
            db->openSnapshot("SELECT count(*) FROM Articoli");
            ADD_FAILURE() << "read a file another program holds";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), dao::errCurrentlyLocked);
            EXPECT_EQ(e.description(), "Impossibile leggere. Il database è in uso da parte di un altro programma.");
        }
        return clock.elapsed();
    };
    EXPECT_GE(read(), budget - 20);
    EXPECT_EQ(longNotices, 1);
    EXPECT_LT(read(), 100) << "a second wait in one action";
    dao::newWaitBudget();
    EXPECT_GE(read(), budget - 20);
    EXPECT_EQ(longNotices, 2);
    EXPECT_EQ(holder.lascia(), 0);
    EXPECT_EQ(db->openSnapshot("SELECT count(*) FROM Articoli")->field(0).toLong(), 2);
}

// A page of a table damaged: its read names the file, says it is damaged and advises its copy.
TEST_F(LockTest, DamagedPageOfATableIsSaidDamagedNamingTheFile)
{
    {
        dao::Transaction t;
        for (int i = 0; i < 3000; ++i)
            addArticolo(100 + i / 10, i % 10, QString(15, QLatin1Char('x')) + QString::number(i));
        t.commit();
    }
    db.reset();
    otherDb.reset();
    dao::resetDefaultWorkspace();
    other.reset();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 20 * 4096);
        const qint64 pages = f.size() / 4096;
        for (int k = 1; k <= 8; ++k) { // eight pages spread over the file, the first one whole
            ASSERT_TRUE(f.seek(pages * k / 9 * 4096));
            f.write(QByteArray(4096, '\xab'));
        }
    }
    db = dao::defaultWorkspace().openDatabase(path);
    expectDamagedArticoli(*db, path);
}

// Damage met by a workspace with several files attached names the damaged file alone, not the
// healthy ones (restoring those would lose their changes).
class DamagedFiles : public DaoTest {};

TEST_F(DamagedFiles, DamagedFileAmongSeveralIsNamedAlone)
{
    {
        dao::Transaction t;
        for (int i = 0; i < 3000; ++i)
            addArticolo(1000 + i / 10, i % 10, QString(18, QLatin1Char('x')) + QString::number(i % 10));
        t.commit();
    }
    const QString completo = tmp.file("Completo.mdb"), tabdog = tmp.file("tabdog.mdb");
    dao::createDatabase(completo, QString::fromLatin1(kSecondSchema));
    dao::createDatabase(tabdog, QString::fromLatin1(kSecondSchema));
    db.reset();
    dao::resetDefaultWorkspace();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 20 * 4096);
        ASSERT_TRUE(f.seek(8 * 4096)); // page 9
        f.write(QByteArray(4096, '\0'));
    }
    auto c = dao::defaultWorkspace().openDatabase(completo);
    auto t = dao::defaultWorkspace().openDatabase(tabdog);
    db = dao::defaultWorkspace().openDatabase(path);
    expectDamagedArticoli(*db, path);
}

// A file opened again while this program writes it, by the workspace that closed it in its
// transaction or by another workspace of the program: the write lock stays, another program is
// kept out, the commit goes through and the file stays whole.
TEST_F(LockTest, OpeningAFileBeingWrittenKeepsItsWriteLock)
{
    for (const bool sameWorkspace : {true, false}) {
        SCOPED_TRACE(sameWorkspace ? "the workspace writing it" : "another workspace");
        dao::Workspace writer, reader;
        auto file = writer.openDatabase(path);
        {
            dao::Transaction t(writer);
            file->execute("UPDATE Articoli SET Descr = 'scritto' WHERE Bol32Articolo = 1");
            std::shared_ptr<dao::Database> again;
            if (sameWorkspace) {
                file.reset(); // still attached until the commit
                again = writer.openDatabase(path);
            } else {
                again = reader.openDatabase(path);
            }
            auto outside = testsupport::AvviaFiglio("ScriveSubito", {{"DAO_DB1", path}});
            ASSERT_TRUE(outside->waitForFinished(15000));
            EXPECT_EQ(outside->exitCode(), 0) << "another program wrote into a file being written";
            EXPECT_NO_THROW(t.commit());
        }
        EXPECT_EQ(db->openSnapshot("PRAGMA integrity_check")->field(0).text(), "ok");
        EXPECT_EQ(db->openSnapshot("SELECT count(*) FROM Articoli WHERE Descr = 'scritto'")->field(0).toLong(), 1);
    }
}

TEST(WorkspaceFile, MainFileLivesBesideTheDatabaseFilesWithTheirMode)
{
    testsupport::TempDir tmp;
    const QString path = tmp.file("dogana.mdb");
    dao::createDatabase(path, QString::fromLatin1(kSchema));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0660), 0);
    QString file;
    {
        dao::Workspace ws;
        auto db = ws.openDatabase(path);
        file = ws.state()->mainFile;
        EXPECT_EQ(QFileInfo(file).absolutePath(), tmp.file(".sarvelex-transazioni"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0660u);
        ASSERT_EQ(::stat(QFile::encodeName(tmp.file(".sarvelex-transazioni")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 02770u);
        // A transaction across the file still works from there.
        dao::Transaction t(ws);
        db->execute("INSERT INTO Contatori (Nome) VALUES ('x')");
        t.commit();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(WorkspaceFile, MainFileStaysInAPrivateFolderWhenTheDataFolderCannotHoldIt)
{
    testsupport::TempDir tmp;
    const QString path = tmp.file("dogana.mdb");
    dao::createDatabase(path, QString::fromLatin1(kSchema));
    QFile blocker(tmp.file(".sarvelex-transazioni"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would go
    blocker.close();
    QString dir;
    {
        dao::Workspace ws;
        auto db = ws.openDatabase(path);
        dir = ws.state()->mainDir;
        EXPECT_NE(QFileInfo(ws.state()->mainFile).absolutePath(), tmp.path());
        EXPECT_TRUE(QFileInfo::exists(ws.state()->mainFile));
        EXPECT_EQ(QFileInfo(dir).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
        dao::Transaction t(ws);
        db->execute("INSERT INTO Contatori (Nome) VALUES ('x')");
        t.commit();
    }
    EXPECT_TRUE(QFileInfo(tmp.file(".sarvelex-transazioni")).isFile());
}

TEST(WorkspaceFile, DamagedFileIsRefusedNamingItAndLeavesNoFolderBehind)
{
    const struct {
        const char* name;
        std::function<void(QFile&)> damage;
    } cases[] = {
        {"truncated", [](QFile& f) { ASSERT_TRUE(f.resize(f.size() / 2)); }},
        {"first page overwritten",
         [](QFile& f) {
             ASSERT_TRUE(f.seek(100));
             f.write(QByteArray(2000, '\xab'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tmp;
        const QString path = tmp.file("dogana.mdb");
        dao::createDatabase(path, QString::fromLatin1(kSchema));
        {
            dao::Workspace ws;
            auto db = ws.openDatabase(path);
            dao::Transaction t(ws);
            for (int i = 0; i < 3000; ++i)
                db->execute("INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (?, ?, ?)",
                            {i, 1, QString(20, QLatin1Char('x'))});
            t.commit();
        }
        QDir(tmp.file(".sarvelex-transazioni")).removeRecursively();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        c.damage(f);
        f.close();
        dao::Workspace ws;
        try {
            ws.openDatabase(path);
            ADD_FAILURE() << "a damaged file was opened";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), dao::errDamaged);
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("danneggiato: ripristinarne una copia"))
                << e.description().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(tmp.file(".sarvelex-transazioni")));
    }
}

namespace {

// A journal file whose end names the super-journal `super`, as a commit over two files leaves it.
void journalNaming(const QString& journal, const QByteArray& super)
{
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray tail(512, 'p');
    const auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    tail += be32(1073741824 / 4096 + 1) + super + be32(quint32(super.size())) + be32(12345) +
            QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    f.write(tail);
}

void superJournal(const QString& file, const QStringList& journals)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& j : journals)
        f.write(QFile::encodeName(j) + '\0');
}

// A data file with the hidden folder of the main files beside it, and a process that is gone.
class DeadProgramFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dao::createDatabase(path, QString::fromLatin1(kSchema));
        ASSERT_TRUE(QDir().mkpath(dir));
        child = ::fork();
        if (child == 0)
            ::_exit(0);
        ASSERT_GT(child, 0);
        ::waitpid(child, nullptr, 0);
    }
    testsupport::TempDir tmp;
    QString path = tmp.file("dogana.mdb");
    QString dir = tmp.file(".sarvelex-transazioni");
    pid_t child = -1;
    QString host = QSysInfo::machineHostName();
};

} // namespace

// Super-journals left by programs killed inside a commit over two files go once no journal names
// them; one a journal still names (its commit is to be rolled back) stays, as do those of live
// programs and of other computers.
TEST_F(DeadProgramFiles, SuperJournalsNoJournalNamesAreRemovedWhenAWorkspaceOpens)
{
    const auto name = [&](qint64 pid, qint64 start, const QString& h, const char* tag) {
        return QStringLiteral("%1/ws_%2_%3_%4@%5.db-mj12AB349CD").arg(dir).arg(pid).arg(start).arg(tag).arg(h);
    };
    const QString gone = name(child, 7, host, "aaaaaa");
    superJournal(gone, {tmp.file("manca.mdb-journal"), tmp.file("manca2.mdb-journal")});
    const QString other = name(child, 7, host, "bbbbbb");
    superJournal(other, {tmp.file("altro.mdb-journal")});
    journalNaming(tmp.file("altro.mdb-journal"), QFile::encodeName(dir + "/ws_1_1_zzzzzz@x.db-mj000000900"));
    const QString named = name(child, 7, host, "cccccc");
    superJournal(named, {tmp.file("manca.mdb-journal"), tmp.file("tabdog.mdb-journal")});
    journalNaming(tmp.file("tabdog.mdb-journal"), QFile::encodeName(named));
    const QString live = name(::getppid(), dao::detail::processStart(::getppid()), host, "dddddd");
    superJournal(live, {tmp.file("manca.mdb-journal")});
    const QString elsewhere = name(child, 7, "altro-pc", "eeeeee");
    superJournal(elsewhere, {tmp.file("manca.mdb-journal")});

    dao::Workspace ws;
    auto db = ws.openDatabase(path);
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QFileInfo::exists(tmp.file("tabdog.mdb-journal")));
}

// A share reached through an SMB client shows the '@' of a name as "%40": the main files and
// super-journals of a dead program of this computer go all the same; another computer's stay.
TEST_F(DeadProgramFiles, MainFilesAShareSpellsApartAreRemoved)
{
    const auto name = [&](const QString& h, const char* tail) {
        return QStringLiteral("%1/ws_%2_7_aaaaaa%40%3.db%4").arg(dir).arg(child).arg(h, QLatin1String(tail));
    };
    const QString main = name(host, ""), mainJournal = name(host, "-journal");
    const QString super = name(host, "-mj12AB349CD");
    const QString elsewhere = name("altro-pc", "");
    for (const QString& f : {main, mainJournal, elsewhere})
        QFile(f).open(QIODevice::WriteOnly);
    superJournal(super, {tmp.file("manca.mdb-journal")});

    dao::Workspace().openDatabase(path);
    for (const QString& gone : {main, mainJournal, super})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

// A FAT through fusefat: rows are locked and saved there again and again, by one program after the
// other, and nothing is set aside as damaged.
TEST(LockFileOnFat, RowsAreLockedAndSavedEveryTime)
{
    testsupport::DiscoFat fat;
    SARVEL_DISCO_FAT(fat);
    const testsupport::FatScrittaComeVfat scritta;
    QStringList said;
    const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
    ASSERT_TRUE(QDir().mkpath(fat.file("01")));
    const QString path = fat.file("01/dogana.mdb");
    dao::createDatabase(path, QString::fromLatin1(kSchema));
    dao::Workspace().openDatabase(path)->execute("INSERT INTO Clienti (CliCodice, CliNum) VALUES ('1', 0)");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        dao::Workspace mine, theirs;
        auto rs = mine.openDatabase(path)->openTable("Clienti");
        ASSERT_NO_THROW(rs->edit());
        auto other = theirs.openDatabase(path)->openTable("Clienti");
        expectError(
            dao::errLocked, [&] { other->edit(); }, "held by the other workspace");
        rs->field("CliNum") = round;
        ASSERT_NO_THROW(rs->update());
    }
    EXPECT_EQ(dao::Workspace().openDatabase(path)->openSnapshot("SELECT CliNum FROM Clienti")->field(0).toLong(), 3);
    const QStringList left = QDir(fat.file("01")).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        EXPECT_FALSE(name.contains("danneggiato")) << name.toStdString();
    dao::setFolderNotice(before);
}

// ---- damaged lock files and holders that are gone ------------------------------------------

namespace {

// An open-file lock on a byte of the lock file, as a live program holds it.
struct ForeignHolder {
    int fd = -1;
    ForeignHolder(const QString& file, qint64 byte, qint64 len = 1, short type = F_WRLCK)
    {
        fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(byte);
        fl.l_len = off_t(len);
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    }
    ~ForeignHolder() { ::close(fd); }
};

void sqlExec(const QString& file, const char* sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
}

QStringList asideFiles(const QString& dbPath)
{
    return QDir(QFileInfo(dbPath).absolutePath())
        .entryList({"*.danneggiato"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

TEST_F(LockTest, DamagedLockFileNobodyHoldsIsMovedAsideAndLockingWorks)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"garbage",
         [](const QString& f) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             QByteArray junk(8192, '\0');
             for (int i = 0; i < junk.size(); ++i)
                 junk[i] = char((i * 131 + 7) & 0xff);
             out.write(junk);
         }},
        {"text",
         [](const QString& f) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write("blocchi di dogana.mdb\nutente: mario\n");
         }},
        {"directory", [](const QString& f) { ASSERT_TRUE(QDir().mkpath(f + "/sotto")); }},
        {"fifo", [](const QString& f) { ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0666), 0); }},
        {"link to a device", [](const QString& f) { ASSERT_TRUE(QFile::link("/dev/zero", f)); }},
        {"other table", [](const QString& f) { sqlExec(f, "CREATE TABLE holders(a TEXT, b INTEGER)"); }},
        {"no ws column",
         [](const QString& f) {
             sqlExec(f, "CREATE TABLE holders(slot INTEGER PRIMARY KEY, usr TEXT, host TEXT, pid INTEGER, "
                        "pstart INTEGER)");
         }},
        {"no primary key",
         [](const QString& f) {
             sqlExec(f, "CREATE TABLE holders(slot INTEGER, usr TEXT, host TEXT, pid INTEGER, pstart INTEGER, "
                        "ws INTEGER)");
         }},
    };
    const QString ldb = path + ".ldb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        otherDb.reset();
        other.reset();
        db.reset();
        dao::resetDefaultWorkspace();
        db = dao::defaultWorkspace().openDatabase(path);
        for (const QString& f : asideFiles(path)) {
            const QFileInfo aside(QFileInfo(path).absolutePath() + "/" + f);
            if (aside.isDir())
                QDir(aside.filePath()).removeRecursively();
            else
                QFile::remove(aside.filePath());
        }
        QFile::remove(ldb);
        c.make(ldb);
        other = std::make_unique<dao::Workspace>();
        otherDb = other->openDatabase(path);

        auto mine = openAt(*db, 1);
        mine->edit();
        auto theirs = openAt(*otherDb, 1);
        expectLocked([&] { theirs->edit(); }, c.name);
        mine->field("Descr") = "nuovo";
        mine->update();
        theirs->edit();
        theirs->cancelUpdate();
        EXPECT_EQ(asideFiles(path).size(), 1) << c.name;
        EXPECT_TRUE(QFileInfo(ldb).isFile());
    }
}

TEST_F(LockTest, DamagedLockFileHeldByALiveProgramIsRefusedAndKept)
{
    const QString ldb = path + ".ldb";
    {
        QFile out(ldb);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("non sono un file dei blocchi, ma qualcuno mi tiene aperto\n");
    }
    ForeignHolder live(ldb, dao::detail::kSlotBase + 7);
    auto rs = openAt(*db, 1);
    expectError(dao::errDiskOrIo, [&] { rs->edit(); });
    EXPECT_TRUE(asideFiles(path).isEmpty());
    QFile in(ldb);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.readAll().startsWith("non sono"));
}

// A row lock of a program on another computer: the length of its lock on the row's region gives
// its slot, named in the holders table; the row is free once the lock is gone (the program died).
TEST_F(LockTest, LockOfAProgramOnAnotherComputerLastsWhileItHoldsItsByte)
{
    const QString ldb = path + ".ldb";
    auto rs = openAt(*db, 2);
    rs->edit(); // makes the lock file
    rs->cancelUpdate();
    sqlExec(ldb, "INSERT INTO holders VALUES(17, 'anna', 'altro-pc', 4242, 99, 1)");
    auto theirs = openAt(*otherDb, 1);
    {
        ForeignHolder live(ldb, dao::detail::rowRegion("articoli", 1), 17 + 1);
        try {
            theirs->edit();
            ADD_FAILURE() << "a live holder lost its lock";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), dao::errLocked);
            EXPECT_TRUE(e.description().contains("dall'utente anna sul computer altro-pc."))
                << e.description().toStdString();
        }
    }
    theirs->edit(); // its byte is free: the holder is gone
    theirs->field("Descr") = "ripreso";
    theirs->update();
    EXPECT_EQ(theirs->field("Descr").text(), "ripreso");
}

// A lock on a row's region that names no slot (another program's, of another shape) makes an Edit
// or a statement on that row report the row busy after a bounded wait, never hang or name a stranger.
TEST_F(LockTest, RowLockOfUnknownShapeIsReportedBusy)
{
    const QString ldb = path + ".ldb";
    auto rs = openAt(*db, 2);
    rs->edit(); // makes the lock file
    rs->cancelUpdate();
    auto theirs = openAt(*otherDb, 1);
    {
        ForeignHolder table(ldb, dao::detail::tableByte("articoli"), 1, F_RDLCK);
        ForeignHolder taking(ldb, dao::detail::rowRegion("articoli", 1), 2 * dao::detail::kSlots);
        expectError(dao::errCurrentlyLocked, [&] { theirs->edit(); });
        expectError(dao::errCurrentlyLocked,
                    [&] { otherDb->execute("UPDATE Articoli SET Descr = 'x' WHERE Bol32Articolo = 1"); });
        auto second = openAt(*otherDb, 2);
        second->edit(); // the other rows are free
        second->cancelUpdate();
    }
    theirs->edit();
    theirs->cancelUpdate();
}

// The lock checks of the writes: a statement looks at the lock file once at most, and not at all
// while the file is known absent since the last look (its folder watched); a lock file made
// meanwhile by another workspace, or a row it locks, is seen by the next statement.
TEST_F(LockTest, WritesLookAtTheLockFileOnceAndNotWhileItIsKnownAbsent)
{
    const QString ldb = path + ".ldb";
    for (int art = 3; art <= 40; ++art)
        addArticolo(1, art, "altro");
    db->execute("INSERT INTO Clienti (CliCodice) VALUES ('A'), ('B'), ('C')");
    ASSERT_FALSE(QFileInfo::exists(ldb));
    const auto looks = [](const std::function<void()>& write) {
        const quint64 before = dao::detail::lockFileLooks();
        write();
        return dao::detail::lockFileLooks() - before;
    };
    // The row moves of an article inserted at the top and deleted again, one statement a row.
    const auto moves = [&] {
        dao::Transaction t;
        for (int art = 40; art >= 1; --art)
            db->execute("UPDATE Articoli SET Bol32Articolo = ? WHERE BolBaseRif = 1 AND Bol32Articolo = ?",
                        {art + 1, art});
        for (int art = 2; art <= 41; ++art)
            db->execute("UPDATE Articoli SET Bol32Articolo = ? WHERE BolBaseRif = 1 AND Bol32Articolo = ?",
                        {art - 1, art});
        t.commit();
    };
    EXPECT_LE(looks([&] { db->execute("UPDATE Articoli SET Descr = 'x'"); }), 1u) << "every row";
    EXPECT_EQ(looks(moves), 0u) << "known absent";
    EXPECT_EQ(looks([&] { db->execute("DELETE FROM Clienti WHERE CliCodice = 'C'"); }), 0u) << "another table";
    EXPECT_FALSE(QFileInfo::exists(ldb)) << "a write makes no lock file";

    // Another workspace locks a row, making the file: the next statement sees it.
    auto theirs = openAt(*otherDb, 2);
    theirs->edit();
    ASSERT_TRUE(QFileInfo::exists(ldb));
    expectLocked([&] { db->execute("UPDATE Articoli SET Descr = 'y' WHERE Bol32Articolo = 2"); }, "made meanwhile");
    EXPECT_EQ(looks([&] { db->execute("UPDATE Clienti SET CliNome = 'z'"); }), 1u) << "a table nobody holds";
    EXPECT_EQ(looks([&] { db->execute("UPDATE Articoli SET Descr = 'y' WHERE Bol32Articolo = 3"); }), 2u)
        << "a row of a table held: the table and the row";
    theirs->cancelUpdate();
    EXPECT_EQ(count("Articoli"), 40);
}

// The field checks of a statement's update look at the columns it assigns, and at every column of
// the rows its triggers write.
TEST_F(LockTest, UpdateChecksTheColumnsItAssignsAndEveryColumnATriggerWrites)
{
    db->execute(QStringLiteral("CREATE TRIGGER \"%1\".\"Articoli.copia\" AFTER UPDATE OF Bol32Articolo ON Articoli "
                               "WHEN new.Bol32Articolo = 99 BEGIN "
                               "UPDATE Clienti SET CliNome = 'un nome di più di trenta caratteri'; END")
                    .arg(db->alias()));
    db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES ('A', 'uno')");
    expectError(dao::errFieldTooSmall,
                [&] { db->execute("UPDATE Articoli SET Descr = 'una descrizione troppo lunga'"); });
    expectError(dao::errFieldTooSmall,
                [&] { db->execute("UPDATE Articoli SET Bol32Articolo = 99 WHERE Bol32Articolo = 1"); });
    expectError(dao::errConversion, [&] { db->execute("UPDATE Articoli SET Bol32Articolo = 'x'"); });
    expectError(dao::errNumericOverflow, [&] { db->execute("UPDATE Articoli SET Bol32Articolo = 300"); });
    db->execute("UPDATE Articoli SET Bol32Articolo = 98 WHERE Bol32Articolo = 1");
    EXPECT_EQ(db->recordsAffected(), 1);
    EXPECT_EQ(db->openSnapshot("SELECT CliNome FROM Clienti")->field("CliNome").text(), "uno");
}
