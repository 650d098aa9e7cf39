// Record locks whatever happens to the lock file's name while programs hold rows in it: removed by
// hand, moved over, replaced by a link; and a folder that cannot be watched.
#include "platform_dao/fixture.h"

#include "platform/dao/dao_internal.h"
#include "support/RigaTenuta.h"
#include "support/figli.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace daotest;

namespace {

class LockFileName : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        addArticolo(1, 1, "uno");
        addArticolo(1, 2, "due");
        ldb = path + ".ldb";
    }
    std::unique_ptr<dao::Recordset> openAt(dao::Database& d, int art)
    {
        auto rs = d.openTable("Articoli");
        rs->setIndex("primaria");
        rs->seek("=", {1, art});
        return rs;
    }
    QStringList aside() const
    {
        return QDir(QFileInfo(path).absolutePath())
            .entryList({"*.danneggiato"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }
    QString ldb;
};

// The number of a write refused, 0 when it went through.
int refusal(const std::function<void()>& write, QString* description = nullptr)
{
    try {
        write();
    } catch (const dao::Error& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

struct Tampering {
    const char* name;
    std::function<void(const QString& ldb)> apply;
};

const Tampering kTamperings[] = {
    {"removed", [](const QString& ldb) { ASSERT_TRUE(QFile::remove(ldb)); }},
    {"moved over by a copy",
     [](const QString& ldb) {
         ASSERT_TRUE(QFile::copy(ldb, ldb + ".copia"));
         ASSERT_EQ(::rename(QFile::encodeName(ldb + ".copia").constData(), QFile::encodeName(ldb).constData()), 0);
     }},
    {"replaced by a link to it",
     [](const QString& ldb) {
         ASSERT_TRUE(QFile::rename(ldb, ldb + ".tenuto"));
         ASSERT_TRUE(QFile::link(QFileInfo(ldb).fileName() + ".tenuto", ldb));
     }},
    {"replaced by a hard link to another file",
     [](const QString& ldb) {
         QFile other(ldb + ".altro");
         ASSERT_TRUE(other.open(QIODevice::WriteOnly));
         other.close();
         ASSERT_TRUE(QFile::remove(ldb));
         ASSERT_EQ(::link(QFile::encodeName(ldb + ".altro").constData(), QFile::encodeName(ldb).constData()), 0);
     }},
};

} // namespace

// Another program holds a row in edit; the lock file's name is tampered with; then a program started
// afterwards, and one that had the lock file open before, try to write: refused with a message
// saying why, nothing written, nothing moved aside. Once the holder lets go, the writes go through.
TEST_F(LockFileName, RowHeldByAnotherProgramIsRefusedWhateverHappensToTheLockFileName)
{
    for (const Tampering& t : kTamperings) {
        SCOPED_TRACE(t.name);
        db.reset();
        dao::resetDefaultWorkspace();
        for (const QString& f : QDir(QFileInfo(path).absolutePath()).entryList({"*.ldb*"}, QDir::Files | QDir::System))
            QFile::remove(QFileInfo(path).absolutePath() + "/" + f);
        db = dao::defaultWorkspace().openDatabase(path);
        // This program looks at the lock file before the other one takes the row.
        openAt(*db, 2)->edit();

        testsupport::RigaTenuta holder(path, "Articoli", {1, 1});
        ASSERT_TRUE(holder.pronto()) << holder.errori().toStdString();
        ASSERT_TRUE(QFileInfo(ldb).isFile());
        t.apply(ldb);

        dao::Workspace later;
        auto laterDb = later.openDatabase(path);
        struct Write {
            const char* what;
            std::function<void()> run;
        };
        const Write writes[] = {
            {"edit by a program started after", [&] { openAt(*laterDb, 1)->edit(); }},
            {"statement by a program started after",
             [&] { laterDb->execute("UPDATE Articoli SET Descr = 'x' WHERE Bol32Articolo = 1"); }},
            {"delete by a program started after", [&] { openAt(*laterDb, 1)->deleteRow(); }},
            {"edit by a program there before", [&] { openAt(*db, 1)->edit(); }},
            {"statement by a program there before",
             [&] { db->execute("UPDATE Articoli SET Descr = 'x' WHERE Bol32Articolo = 1"); }},
        };
        for (const Write& w : writes) {
            QString why;
            const int number = refusal(w.run, &why);
            EXPECT_TRUE(number == dao::errCurrentlyLocked || number == dao::errLocked) << w.what << ": " << number;
            if (number == dao::errCurrentlyLocked) {
                EXPECT_TRUE(why.contains("rimosso o sostituito")) << why.toStdString();
            }
        }
        EXPECT_EQ(count("Articoli"), 2);
        EXPECT_EQ(db->openSnapshot("SELECT count(*) AS n FROM Articoli WHERE Descr = 'x'")->field("n").toLong(), 0);
        EXPECT_TRUE(aside().isEmpty()) << "a lock file in use moved aside";

        ASSERT_EQ(holder.lascia(), 0) << holder.errori().toStdString();
        auto rs = openAt(*laterDb, 1);
        rs->edit();
        rs->field("Descr") = "dopo";
        rs->update();
        db->execute("UPDATE Articoli SET Descr = 'di nuovo' WHERE Bol32Articolo = 1");
        EXPECT_EQ(db->recordsAffected(), 1);
        EXPECT_TRUE(QFileInfo(ldb).isFile() && !QFileInfo(ldb).isSymLink());
        laterDb.reset();
    }
}

// A workspace holding rows goes on with the lock file under the name at its next look (a
// statement, or its first row once it holds none), its rows taken again there: the others then meet
// them as usual, naming the holder. Until then the others wait for it. A workspace that holds
// nothing holds up no one.
TEST_F(LockFileName, HolderGoesOnWithTheFileUnderTheNameAndItsRowsStayHeld)
{
    dao::Workspace holderWs, idleWs;
    auto holderDb = holderWs.openDatabase(path);
    auto idleDb = idleWs.openDatabase(path);
    auto held = openAt(*holderDb, 1);
    held->edit();
    auto idle = openAt(*idleDb, 2);
    idle->edit();
    idle->cancelUpdate(); // the lock file open, no row held
    ASSERT_TRUE(QFile::remove(ldb));

    dao::Workspace later;
    auto laterDb = later.openDatabase(path);
    const auto expectRefused = [&](int number) {
        for (dao::Database* d : {laterDb.get(), idleDb.get()}) {
            for (int art : {1, 2}) {
                QString why;
                EXPECT_EQ(refusal([&] { openAt(*d, art)->edit(); }, &why), number) << art;
                if (number == dao::errLocked) {
                    EXPECT_TRUE(why.contains(QString("dall'utente %1 sul computer %2.")
                                                 .arg(dao::Workspace::userName(), dao::Workspace::hostName())))
                        << why.toStdString();
                }
            }
        }
    };
    // Another row taken while it holds one: the others still wait.
    auto second = openAt(*holderDb, 2);
    second->edit();
    expectRefused(dao::errCurrentlyLocked);

    // The holder's next statement looks: its rows move to the file under the name.
    holderDb->execute("UPDATE Articoli SET Descr = Descr WHERE Bol32Articolo = 2");
    ASSERT_TRUE(QFileInfo(ldb).isFile());
    expectRefused(dao::errLocked);
    held->field("Descr") = "tenuto";
    held->update();
    second->cancelUpdate();
    auto rs = openAt(*laterDb, 1);
    rs->edit();
    EXPECT_EQ(rs->field("Descr").text(), "tenuto");
    rs->cancelUpdate();

    // A workspace with the lock file open and no row held: the name removed, others go on.
    ASSERT_TRUE(QFile::remove(ldb));
    auto mine = openAt(*db, 1);
    mine->edit();
    mine->field("Descr") = "libero";
    mine->update();
}

// A folder that cannot be watched (a network share) is looked at by every write: a lock file made
// there by a program on another computer is never missed. A watched folder remembers the lock file
// absent.
TEST_F(LockFileName, UnwatchedFolderIsLookedAtByEveryWrite)
{
    const auto looks = [](const std::function<void()>& write) {
        const quint64 before = dao::detail::lockFileLooks();
        write();
        return dao::detail::lockFileLooks() - before;
    };
    const auto update = [this] { db->execute("UPDATE Articoli SET Descr = 'x' WHERE Bol32Articolo = 1"); };
    struct Reset {
        ~Reset() { dao::detail::setFolderWatchRefused(false); }
    } reset;
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "unwatched");
        db.reset();
        dao::resetDefaultWorkspace();
        QFile::remove(ldb);
        dao::detail::setFolderWatchRefused(!watched);
        db = dao::defaultWorkspace().openDatabase(path);
        update(); // the first look
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(looks(update), watched ? 0u : 1u);
        EXPECT_FALSE(QFileInfo::exists(ldb));

        dao::Workspace other;
        auto otherDb = other.openDatabase(path);
        auto theirs = openAt(*otherDb, 1);
        theirs->edit();
        EXPECT_EQ(refusal(update), dao::errLocked);
        theirs->cancelUpdate();
        update();
    }
}

// A workspace with the lock file open and no row held, the name then moved over by another lock
// file: its next row is taken in the file under the name, where the others meet it and its holder.
TEST_F(LockFileName, FirstRowAfterTheNameWasMovedOverIsTakenInTheFileUnderIt)
{
    auto idle = openAt(*db, 2);
    idle->edit();
    idle->cancelUpdate(); // the lock file open, no row held
    ASSERT_TRUE(QFile::copy(ldb, ldb + ".copia"));
    ASSERT_EQ(::rename(QFile::encodeName(ldb + ".copia").constData(), QFile::encodeName(ldb).constData()), 0);

    dao::Workspace later;
    auto laterDb = later.openDatabase(path);
    auto held = openAt(*db, 1);
    held->edit();
    QString why;
    EXPECT_EQ(refusal([&] { openAt(*laterDb, 1)->edit(); }, &why), dao::errLocked) << why.toStdString();
    EXPECT_TRUE(why.contains(dao::Workspace::userName())) << why.toStdString();
    held->cancelUpdate();
    EXPECT_EQ(refusal([&] { openAt(*laterDb, 1)->edit(); }), 0);
}

// A data file of the company under the lock file's name (linked there, or a copy) is never taken
// for the lock file: it is set aside unwritten, and locking works in a lock file of its own.
TEST_F(LockFileName, DataFileUnderTheLockFileNameIsNeverWritten)
{
    const QString ditta = QFileInfo(path).absolutePath() + "/ditta.mdb";
    dao::createDatabase(ditta, QString::fromLatin1(kSecondSchema));
    const auto hardLink = [this](const QString& target) {
        ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(ldb).constData()), 0);
    };
    const struct {
        const char* name;
        QString target; // the file whose bytes must not change
        std::function<void()> apply;
    } cases[] = {
        {"the database linked", path, [&] { hardLink(path); }},
        {"another data file linked", ditta, [&] { hardLink(ditta); }},
        {"a copy of a data file", ldb, [&] { ASSERT_TRUE(QFile::copy(ditta, ldb)); }},
    };
    const auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset();
        dao::resetDefaultWorkspace();
        const QDir folder(QFileInfo(path).absolutePath());
        for (const QString& f : folder.entryList({"*.ldb*"}, QDir::Files | QDir::System))
            QFile::remove(folder.filePath(f));
        c.apply();
        const QByteArray before = bytes(c.target);
        ASSERT_FALSE(before.isEmpty());

        db = dao::defaultWorkspace().openDatabase(path);
        auto held = openAt(*db, 1);
        held->edit();
        dao::Workspace other;
        auto otherDb = other.openDatabase(path);
        EXPECT_EQ(refusal([&] { openAt(*otherDb, 1)->edit(); }), dao::errLocked);
        held->cancelUpdate();
        otherDb.reset();

        const QStringList set = aside();
        ASSERT_EQ(set.size(), 1) << set.join(' ').toStdString();
        EXPECT_EQ(bytes(c.target == ldb ? folder.filePath(set.front()) : c.target), before);
        struct stat lock {
        }, data{};
        ASSERT_EQ(::stat(QFile::encodeName(ldb).constData(), &lock), 0);
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &data), 0);
        EXPECT_EQ(lock.st_nlink, 1u);
        EXPECT_NE(lock.st_ino, data.st_ino);
        QFile::remove(folder.filePath(set.front()));
    }
    EXPECT_EQ(db->openSnapshot("PRAGMA integrity_check")->field(0).text(), "ok");
}

namespace {

// Another program writing the file FILE: holds its write lock until let go.
SARVEL_FIGLIO(TieneIlFile)
{
    sqlite3* other = nullptr;
    if (sqlite3_open_v2(qgetenv("FILE").constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 2;
    testsupport::ProntoFinoAlRilascio();
    return sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
}

} // namespace

// Another data file of the company under the lock file's name while another program writes it: it
// is known by its name in the folder before it is opened, set aside at once, and the row is taken
// in a lock file of its own (never a wait on the other program's write, then a failure).
TEST_F(LockFileName, DataFileBeingWrittenUnderTheLockFileNameIsSetAsideUnopened)
{
    const QString ditta = QFileInfo(path).absolutePath() + "/ditta.mdb";
    dao::createDatabase(ditta, QString::fromLatin1(kSecondSchema));
    testsupport::AltroProgramma writer("TieneIlFile", {{"FILE", ditta}});
    ASSERT_TRUE(writer.pronto()) << writer.errori().toStdString();
    QFile::remove(ldb);
    ASSERT_EQ(::link(QFile::encodeName(ditta).constData(), QFile::encodeName(ldb).constData()), 0);
    QElapsedTimer clock;
    clock.start();
    QString why;
    EXPECT_EQ(refusal([&] { openAt(*db, 1)->edit(); }, &why), 0) << why.toStdString();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(aside().size(), 1);
    EXPECT_EQ(writer.lascia(), 0) << writer.errori().toStdString();
}

// A lock file set aside once more: only the last one set aside is kept.
TEST_F(LockFileName, OnlyTheLastLockFileSetAsideIsKept)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        db.reset();
        dao::resetDefaultWorkspace();
        QFile::remove(ldb);
        QFile garbage(ldb);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x') + QByteArray::number(round));
        garbage.close();
        QThread::msleep(2); // another name for each
        db = dao::defaultWorkspace().openDatabase(path);
        openAt(*db, 1)->edit();
        const QStringList set = aside();
        ASSERT_EQ(set.size(), 1) << set.join(' ').toStdString();
        QFile kept(QFileInfo(path).absolutePath() + "/" + set.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll().endsWith(QByteArray::number(round)));
    }
}

// A lock file emptied in place while another program holds a row: the row stays refused, its
// holder said to be another program as its name is lost.
TEST_F(LockFileName, RowOfAHolderWhoseNameWasLostIsSaidHeldByAnotherProgram)
{
    testsupport::RigaTenuta holder(path, "Articoli", {1, 1});
    ASSERT_TRUE(holder.pronto()) << holder.errori().toStdString();
    ASSERT_EQ(::truncate(QFile::encodeName(ldb).constData(), 0), 0);
    QString why;
    EXPECT_EQ(refusal([&] { openAt(*db, 1)->edit(); }, &why), dao::errLocked);
    EXPECT_EQ(why, "Impossibile aggiornare. Attualmente bloccato da un altro programma.");
    ASSERT_EQ(holder.lascia(), 0) << holder.errori().toStdString();
    EXPECT_EQ(refusal([&] { openAt(*db, 1)->edit(); }), 0);
}

namespace {

// The other program: stores ROWS rows at once in the file FILE, waiting for no one.
SARVEL_FIGLIO(AltroProgrammaScrive)
{
    sqlite3* other = nullptr;
    if (sqlite3_open_v2(qgetenv("FILE").constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(other, 0);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    const int rows = qEnvironmentVariableIntValue("ROWS");
    for (int i = 0; i < rows; ++i) {
        // A table of no collation of the program's: the shell knows none.
        const QByteArray sql = "INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr) VALUES (" +
                               QByteArray::number(100000 + i) + ", 1, 'altro programma')";
        if (sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
    }
    return sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
}

// Another program (a process of its own, as the sqlite3 shell) that tries to store `rows` rows
// at once: 0 when they were committed, 1 when refused, other values when it could not try.
int otherProgramStores(const QString& file, int rows)
{
    auto child = testsupport::AvviaFiglio("AltroProgrammaScrive", {{"FILE", file}, {"ROWS", QString::number(rows)}});
    if (!child->waitForFinished(60000) || child->exitStatus() != QProcess::NormalExit)
        return -1;
    return child->exitCode();
}

} // namespace

// A workspace writes in a transaction; the file is then given a second name (a hard link) and the
// program reaches it there: read by a second workspace, refused for writing by another, written by
// the same workspace through the attachment it has. The write lock of the first stays, another
// program's commit is refused, and the first commits whole.
TEST_F(LockFileName, FileOpenedUnderASecondNameKeepsTheLocksOfTheProgram)
{
    const QString alias = QFileInfo(path).absolutePath() + "/alias.mdb";
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(alias).constData()), 0);
    const struct {
        const char* name;
        std::function<void()> second;
        int stored; // rows the second name stored
    } cases[] = {
        {"a second workspace reading the second name",
         [&] { dao::Workspace().openDatabase(alias, true)->openTable("Articoli"); }, 0},
        {"a second workspace refused the second name for writing",
         [&] { expectError(dao::errCannotOpen, [&] { dao::Workspace().openDatabase(alias); }); }, 0},
        {"the same workspace writing through the second name",
         [&] {
             dao::defaultWorkspace().openDatabase(alias)->execute(
                 "INSERT INTO Clienti (CliCodice, CliNome) VALUES ('alias', 'secondo nome')");
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other program stores its rows while this one writes nothing.
        ASSERT_EQ(otherProgramStores(path, 10), 0);
        db->execute("DELETE FROM Clienti");
        db->execute("DELETE FROM Articoli WHERE BolBaseRif >= 100000");
        dao::defaultWorkspace().beginTrans();
        db->execute("UPDATE Articoli SET Descr = 'in corso'");
        for (int i = 0; i < 300; ++i)
            db->execute("INSERT INTO Clienti (CliCodice, CliNome) VALUES (?, 'questo programma')",
                        {QString::number(i)});
        EXPECT_EQ(otherProgramStores(path, 2000), 1) << "not refused while this program writes";
        c.second();
        EXPECT_EQ(otherProgramStores(path, 2000), 1) << "not refused once the file was opened under a second name";
        EXPECT_NO_THROW(dao::defaultWorkspace().commitTrans());
        EXPECT_EQ(db->openSnapshot("PRAGMA integrity_check")->field(0).text(), "ok");
        EXPECT_EQ(db->openSnapshot("SELECT count(*) FROM Articoli WHERE BolBaseRif >= 100000")->field(0).toLong(), 0);
        EXPECT_EQ(
            db->openSnapshot("SELECT count(*) FROM Clienti WHERE CliNome = 'questo programma'")->field(0).toLong(),
            300);
        EXPECT_EQ(db->openSnapshot("SELECT count(*) FROM Clienti WHERE CliNome = 'secondo nome'")->field(0).toLong(),
                  c.stored);
    }
}

// The lock file given a second name of its own (a backup made of hard links, as rsnapshot or
// `cp -al` make) while another program holds a row: still the lock file, used and never set aside.
TEST_F(LockFileName, SecondNameOfTheLockFileLeavesItTheLockFile)
{
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_TRUE(QDir(folder).mkdir("snapshot"));
    const struct {
        const char* name;
        QString second;
    } cases[] = {
        {"in a backup folder", folder + "/snapshot/dogana.mdb.ldb"},
        {"beside it", folder + "/dogana.mdb.ldb.copia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RigaTenuta holder(path, "Articoli", {1, 1});
        ASSERT_TRUE(holder.pronto()) << holder.errori().toStdString();
        ASSERT_EQ(::link(QFile::encodeName(ldb).constData(), QFile::encodeName(c.second).constData()), 0);
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(ldb).constData(), &before), 0);

        dao::Workspace later;
        auto laterDb = later.openDatabase(path);
        QString why;
        EXPECT_EQ(refusal([&] { openAt(*laterDb, 2)->edit(); }, &why), 0) << why.toStdString();
        EXPECT_EQ(refusal([&] { openAt(*laterDb, 1)->edit(); }), dao::errLocked);
        ASSERT_EQ(holder.lascia(), 0) << holder.errori().toStdString();
        laterDb.reset();

        dao::Workspace after;
        EXPECT_EQ(refusal([&] { openAt(*after.openDatabase(path), 1)->edit(); }), 0);
        EXPECT_TRUE(aside().isEmpty()) << aside().join(' ').toStdString();
        struct stat now {};
        ASSERT_EQ(::stat(QFile::encodeName(ldb).constData(), &now), 0);
        EXPECT_EQ(now.st_ino, before.st_ino) << "the lock file was replaced";
        QFile::remove(c.second);
    }
}
