// A database file reached by a second name (a hard link) or a second road (a bind mount): never
// written by two programs each on its own name, its journal and lock file beside one name only;
// one workspace reaching its own file another way goes on with the attachment it has.
#include "platform_dao/fixture.h"

#include "support/disco.h"
#include "support/figli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <iostream>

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

// Data on another FUSE file system (a FAT through fusefat): written, the folder said once.
TEST_F(SecondName, OtherFuseFolderIsSaidOnce)
{
    testsupport::DiscoFat fat;
    SARVEL_DISCO_FAT(fat);
    QStringList said;
    const dao::FolderNotice before = dao::setFolderNotice([&said](const QString& text) { said << text; });
    for (const char* name : {"dogana.mdb", "tabdog.mdb"})
        dao::createDatabase(fat.file(QString::fromLatin1(name)),
                            QString::fromLatin1(name[0] == 'd' ? kSchema : kSecondSchema));
    {
        dao::Workspace ws;
        auto uno = ws.openDatabase(fat.file("dogana.mdb"));
        auto due = ws.openDatabase(fat.file("tabdog.mdb"));
        EXPECT_NO_THROW(uno->execute("INSERT INTO Clienti (CliCodice) VALUES ('1')"));
    }
    dao::Workspace().openDatabase(fat.file("dogana.mdb"));
    dao::setFolderNotice(before);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.front().contains(fat.path())) << said.front().toStdString();
}
