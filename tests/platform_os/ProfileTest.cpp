#include "platform/os/folders.h"
#include "platform/os/newfile.h"
#include "platform/os/profile.h"
#include "support/disco.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using os::readProfileString;
using os::writeProfileString;

namespace {

void scrivi(const QString& path, const QByteArray& dati)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray leggi(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

const QByteArray kFile = "; impostazioni ditta\r\n"
                         "[BASE]\r\n"
                         "DITTA=01\r\n"
                         "  Sistema = W  \r\n"
                         "\r\n"
                         "[PATH]\r\n"
                         "DIRINI=/srv/sarvel/\r\n"
                         "Quoted=\"  C:\\dati  \"\r\n"
                         "Single='x'\r\n"
                         "Half=\"abc\r\n"
                         "Empty=\r\n"
                         "Uguale=a=b\r\n"
                         "Latin=caf\xe8\r\n"
                         "Utf8=caf\xc3\xa8\r\n"
                         ";COMMENTO=1\r\n"
                         "[base]\r\n"
                         "DITTA=99\r\n";

} // namespace

struct LetturaCaso {
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<LetturaCaso> {};

TEST_P(ProfileRead, ReadsAsPrivateProfile)
{
    testsupport::TempDir dir;
    const QString path = dir.file("SarvelEx.ini");
    scrivi(path, kFile);
    const LetturaCaso c = GetParam();
    EXPECT_EQ(readProfileString(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
              QString::fromUtf8(c.expected))
        << c.section << "/" << c.key;
}

INSTANTIATE_TEST_SUITE_P(Casi, ProfileRead,
                         ::testing::Values(LetturaCaso{"BASE", "DITTA", "01"}, // first section of the name wins
                                           LetturaCaso{"base", "ditta", "01"}, // case-insensitive
                                           LetturaCaso{" Base ", "Ditta", "01"},
                                           LetturaCaso{"BASE", "SISTEMA", "W"}, // blanks around key and value
                                           LetturaCaso{"PATH", "DIRINI", "/srv/sarvel/"},
                                           LetturaCaso{"PATH", "QUOTED",
                                                       "  C:\\dati  "}, // quotes stripped, inner blanks kept
                                           LetturaCaso{"PATH", "Single", "x"},
                                           LetturaCaso{"PATH", "Half", "\"abc"}, // an unmatched quote stays
                                           LetturaCaso{"PATH", "Empty", ""}, LetturaCaso{"PATH", "Uguale", "a=b"},
                                           LetturaCaso{"PATH", "Latin", "caf\xc3\xa8"}, // Latin-1 byte read as è
                                           LetturaCaso{"PATH", "Utf8", "caf\xc3\xa8"},
                                           LetturaCaso{"PATH", "COMMENTO", ""}, // comment lines are no keys
                                           LetturaCaso{"PATH", "DITTA", ""},    // key of another section
                                           LetturaCaso{"NESSUNA", "DITTA", ""}));

TEST(Profile, LongValueReadsFirst99Characters)
{
    testsupport::TempDir dir;
    const QString path = dir.file("a.ini");
    const QString lungo = QString(60, QLatin1Char('A')) + QString(60, QLatin1Char('B'));
    ASSERT_TRUE(writeProfileString(path, "S", "K", lungo));
    const QString letto = readProfileString(path, "S", "K");
    EXPECT_EQ(letto.size(), 99);
    EXPECT_EQ(letto, lungo.left(99));
}

TEST(Profile, MissingFileReadsEmptyAndFirstWriteCreatesIt)
{
    testsupport::TempDir dir;
    const QString path = dir.file("nuovo.ini");
    EXPECT_EQ(readProfileString(path, "BASE", "DITTA"), QString());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(writeProfileString(path, "BASE", "DITTA", "01"));
    EXPECT_EQ(leggi(path), QByteArray("[BASE]\nDITTA=01\n"));
    EXPECT_EQ(readProfileString(path, "BASE", "DITTA"), "01");
}

TEST(Profile, WriteChangesOneKeyAndKeepsEverythingElse)
{
    testsupport::TempDir dir;
    const QString path = dir.file("SarvelEx.ini");
    scrivi(path, kFile);
    ASSERT_TRUE(writeProfileString(path, "path", "dirini", "/dati/nuovi/"));
    QByteArray atteso = kFile;
    atteso.replace("DIRINI=/srv/sarvel/", "DIRINI=/dati/nuovi/");
    EXPECT_EQ(leggi(path), atteso);
}

TEST(Profile, WriteAddsKeyAtEndOfItsSectionAndNewSectionAtEnd)
{
    testsupport::TempDir dir;
    const QString path = dir.file("SarvelEx.ini");
    scrivi(path, kFile);
    ASSERT_TRUE(writeProfileString(path, "BASE", "NUOVA", "1"));
    ASSERT_TRUE(writeProfileString(path, "COLORI", "EVIDENZIA", "255"));
    QByteArray atteso = kFile;
    atteso.replace("  Sistema = W  \r\n", "  Sistema = W  \r\nNUOVA=1\r\n");
    atteso += "[COLORI]\r\nEVIDENZIA=255\r\n";
    EXPECT_EQ(leggi(path), atteso);
    EXPECT_EQ(readProfileString(path, "BASE", "NUOVA"), "1");
    EXPECT_EQ(readProfileString(path, "colori", "evidenzia"), "255");
}

TEST(Profile, WriteToFileWithoutFinalLineBreak)
{
    testsupport::TempDir dir;
    const QString path = dir.file("a.ini");
    scrivi(path, "[A]\nX=1");
    ASSERT_TRUE(writeProfileString(path, "A", "Y", "2"));
    EXPECT_EQ(leggi(path), QByteArray("[A]\nX=1\nY=2\n"));
}

TEST(Profile, ValueWithLineBreaksCannotAddLines)
{
    testsupport::TempDir dir;
    const QString path = dir.file("a.ini");
    ASSERT_TRUE(writeProfileString(path, "A", "X", "1\n[B]\nY=2"));
    EXPECT_EQ(readProfileString(path, "B", "Y"), QString());
    EXPECT_EQ(readProfileString(path, "A", "X"), "1 [B] Y=2");
}

TEST(Profile, WriteReplacesFileAtomically)
{
    testsupport::TempDir dir;
    const QString path = dir.file("SarvelEx.ini");
    scrivi(path, kFile);
    // A handle open on the old file keeps seeing the old contents: the file was replaced by a
    // rename, not rewritten in place; no temporary file is left behind.
    QFile vecchio(path);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    ASSERT_TRUE(writeProfileString(path, "BASE", "DITTA", "02"));
    EXPECT_EQ(vecchio.readAll(), kFile);
    EXPECT_EQ(readProfileString(path, "BASE", "DITTA"), "02");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SarvelEx.ini"});
}

// On an SMB share through smbnetfs (no links, a server that sets a file's execute bits as its DOS
// attributes go, no cut of an open file): the settings file is made and every later write of the
// writer's kinds takes (a key changed longer and shorter, a key and a section added), each leaving
// the bytes a local disk holds and nothing beside the file, on the server's disk too.
TEST(Profile, OnAnSmbShareEveryWriteTakes)
{
    testsupport::CondivisioneSmb condivisione;
    SARVEL_CONDIVISIONE_SMB(condivisione);
    testsupport::TempDir locale;
    ASSERT_TRUE(QDir().mkpath(condivisione.file("ditta")));
    const QString ini = condivisione.file("ditta/SarvelEx.ini");
    const QString riferimento = locale.file("SarvelEx.ini");
    const struct {
        const char* sezione;
        const char* chiave;
        const char* valore;
    } scritture[] = {
        {"BASE", "DITTA", "01"},
        {"PATH", "DIRINI", "./"},
        {"STAMPE", "BEXBDW", "P"},
        {"STAMPE", "BEXCDW", "P"},
        {"STAMPE", "BEXBDW", "DOCUMENTO DI PROVA PIU' LUNGO"},
        {"STAMPE", "BEXBDW", "D"},
        {"BASE", "DITTA", "02"},
        {"PARAMETRI", "RIGHE", "0"},
        {"PATH", "DIRINI", ""},
    };
    for (const auto& s : scritture) {
        SCOPED_TRACE(std::string(s.sezione) + "/" + s.chiave + "=" + s.valore);
        os::ProfileError errore = os::ProfileError::None;
        int sistema = 0;
        ASSERT_TRUE(writeProfileString(riferimento, s.sezione, s.chiave, s.valore));
        EXPECT_TRUE(writeProfileString(ini, s.sezione, s.chiave, s.valore, &errore, &sistema))
            << std::strerror(sistema);
        EXPECT_EQ(readProfileString(ini, s.sezione, s.chiave), s.valore);
        EXPECT_EQ(leggi(ini), leggi(riferimento));
        EXPECT_EQ(leggi(condivisione.cartellaServer() + "/ditta/SarvelEx.ini"), leggi(riferimento));
        EXPECT_EQ(QDir(condivisione.file("ditta")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"SarvelEx.ini"});
    }
}

// On a file system that is really full: the settings file made or replaced is whole or not there,
// the failure says the system's reason, and the file that was there keeps its bytes.
TEST(Profile, AFullDiskNeverLeavesAnEmptyOrCutSettingsFile)
{
    testsupport::DiscoVero disco(256);
    SARVEL_DISCO_VERO(disco);
    const QString nuovo = disco.file("SarvelEx.ini");
    const QString esistente = disco.file("Altro.ini");
    scrivi(esistente, kFile);
    disco.riempi();
    os::ProfileError errore = os::ProfileError::None;
    int sistema = 0;
    EXPECT_FALSE(writeProfileString(nuovo, "BASE", "DITTA", "01", &errore, &sistema));
    EXPECT_EQ(errore, os::ProfileError::Unwritable);
    EXPECT_EQ(sistema, ENOSPC);
    EXPECT_FALSE(QFileInfo::exists(nuovo));
    EXPECT_FALSE(writeProfileString(esistente, "BASE", "DITTA", "02", &errore, &sistema));
    EXPECT_EQ(sistema, ENOSPC);
    EXPECT_EQ(leggi(esistente), kFile);
    EXPECT_EQ(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Altro.ini", "riempimento"}));

    disco.svuota();
    EXPECT_TRUE(writeProfileString(nuovo, "BASE", "DITTA", "01", &errore, &sistema));
    EXPECT_EQ(sistema, 0);
    EXPECT_EQ(readProfileString(nuovo, "BASE", "DITTA"), "01");
}

TEST(Profile, WriteIntoMissingFolderFailsQuietly)
{
    testsupport::TempDir dir;
    const QString path = dir.file("manca/a.ini");
    EXPECT_FALSE(writeProfileString(path, "A", "X", "1"));
    EXPECT_FALSE(QFile::exists(path));
}

// What cannot be a settings file is never read (a FIFO would hang the read, a device never end
// it) and never replaced.
TEST(Profile, OnlyARegularFileOfBoundedSizeIsReadOrWritten)
{
    const struct {
        const char* name;
        os::ProfileError error;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"fifo", os::ProfileError::NotRegular,
         [](const QString& f) { ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0666), 0); }},
        {"link to /dev/zero", os::ProfileError::NotRegular,
         [](const QString& f) { ASSERT_TRUE(QFile::link("/dev/zero", f)); }},
        {"folder", os::ProfileError::NotRegular, [](const QString& f) { ASSERT_TRUE(QDir().mkdir(f)); }},
        {"too large", os::ProfileError::TooLarge,
         [](const QString& f) { scrivi(f, "[BASE]\nDITTA=01\n" + QByteArray(os::maxProfileSize, ';')); }},
        {"missing", os::ProfileError::Missing, [](const QString&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString path = dir.file("SarvelEx.ini");
        c.make(path);
        const QFileInfo prima(path);
        EXPECT_EQ(os::checkProfile(path), c.error);
        EXPECT_EQ(readProfileString(path, "BASE", "DITTA"), QString());
        if (c.error == os::ProfileError::Missing)
            continue;
        os::ProfileError error = os::ProfileError::None;
        EXPECT_FALSE(writeProfileString(path, "BASE", "DITTA", "02", &error));
        EXPECT_EQ(error, c.error);
        const QFileInfo dopo(path);
        EXPECT_EQ(dopo.isSymLink(), prima.isSymLink());
        EXPECT_EQ(dopo.isDir(), prima.isDir());
        EXPECT_EQ(dopo.size(), prima.size());
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
            1);
    }
    testsupport::TempDir dir;
    const QString path = dir.file("SarvelEx.ini");
    scrivi(path, "[BASE]\nDITTA=01\n" + QByteArray(os::maxProfileSize - 40, ';') + "\n");
    EXPECT_EQ(readProfileString(path, "BASE", "DITTA"), "01"); // within the size
}

namespace {

struct Stato {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t ino;
};

Stato statoDi(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino};
}

constexpr uid_t kAltroUtente = 65534;
constexpr gid_t kGruppo = 4321;

// Writes the key as another user of the group: the exit code tells the result, 2 when the user
// could not be taken.
int scriviComeAltroUtente(const QString& path, const QString& valore)
{
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kGruppo) != 0 || ::setuid(kAltroUtente) != 0)
            ::_exit(2);
        ::_exit(writeProfileString(path, "BASE", "DITTA", valore) ? 0 : 1);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 3;
}

} // namespace

// A write by another user of the group leaves the file to its owner, its group and its mode: the
// others keep their access. Root replaces it (atomically) with the same owner; another user
// rewrites it in place, where the file can be cut to its new length.
TEST(Profile, WriteKeepsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file another owner";
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.file("SarvelEx.ini");
    scrivi(path, kFile);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kAltroUtente, kGruppo), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(writeProfileString(path, "BASE", "DITTA", "02"));
    Stato s = statoDi(path);
    EXPECT_EQ(s.uid, kAltroUtente);
    EXPECT_EQ(s.gid, kGruppo);
    EXPECT_EQ(s.mode, 0640u);
    EXPECT_EQ(readProfileString(path, "BASE", "DITTA"), "02");

    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, kGruppo), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    const Stato prima = statoDi(path);
    ASSERT_EQ(scriviComeAltroUtente(path, "03"), 0);
    s = statoDi(path);
    EXPECT_EQ(s.uid, 0u);
    EXPECT_EQ(s.gid, kGruppo);
    EXPECT_EQ(s.mode, 0664u);
    EXPECT_EQ(s.ino, prima.ino); // rewritten in place
    QByteArray atteso = kFile;
    atteso.replace("DITTA=01", "DITTA=03");
    EXPECT_EQ(leggi(path), atteso);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SarvelEx.ini"});

    // A file that cannot be cut to its new length (smbnetfs refuses it on an open file) is not
    // rewritten: false, and the file holds its bytes, the new text longer or shorter.
    for (const char* valore : {"03 E UN VALORE PIU' LUNGO DEL PRIMO", "3"}) {
        SCOPED_TRACE(valore);
        os::failStepForTests(os::OutputStep::Cut, EIO);
        EXPECT_EQ(scriviComeAltroUtente(path, valore), 1);
        os::failStepForTests(os::OutputStep::Cut, 0);
        EXPECT_EQ(leggi(path), atteso);
        EXPECT_EQ(statoDi(path).ino, prima.ino);
    }

    // A user the file does not let write gets false and the file stays as it was.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    EXPECT_EQ(scriviComeAltroUtente(path, "04"), 1);
    EXPECT_EQ(leggi(path), atteso);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SarvelEx.ini"});
}

TEST(Profile, WriteThroughALinkWritesItsTarget)
{
    testsupport::TempDir dir;
    const QString vero = dir.file("vero.ini");
    scrivi(vero, "[BASE]\nDITTA=01\n");
    ASSERT_TRUE(QFile::link(vero, dir.file("SarvelEx.ini")));
    ASSERT_TRUE(writeProfileString(dir.file("SarvelEx.ini"), "BASE", "DITTA", "02"));
    EXPECT_TRUE(QFileInfo(dir.file("SarvelEx.ini")).isSymLink());
    EXPECT_EQ(leggi(vero), QByteArray("[BASE]\nDITTA=02\n"));
}

TEST(Folders, UserConfigFolder)
{
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(os::userConfigFolder(), "/tmp/cfg/");
    qputenv("XDG_CONFIG_HOME", "relativa");
    qputenv("HOME", "/home/u");
    EXPECT_EQ(os::userConfigFolder(), "/home/u/.config/");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    EXPECT_EQ(os::userConfigFolder(), QString());
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
    if (home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", home);
}

TEST(Folders, ProgramFolderIsExecutableFolder)
{
    const QString cartella = os::programFolder();
    EXPECT_TRUE(cartella.endsWith('/'));
    EXPECT_TRUE(QFileInfo::exists(cartella + QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).fileName()));
}

// Folders the program makes take the permissions and the group of the data folder, whatever the
// umask: every user of the group can write into them.
TEST(Folders, FolderMadeLikeTheDataFolderWhateverTheUmask)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the data folder a group of its own";
    testsupport::TempDir dir;
    const QString dati = dir.file("dati");
    ASSERT_TRUE(QDir().mkdir(dati));
    ASSERT_EQ(::chown(QFile::encodeName(dati).constData(), uid_t(-1), kGruppo), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dati).constData(), 02775), 0);
    const mode_t vecchia = ::umask(077);
    const bool fatta = os::makeFolderLike(dati + "/documenti", dati);
    ::umask(vecchia);
    ASSERT_TRUE(fatta);
    Stato s = statoDi(dati + "/documenti");
    EXPECT_EQ(s.mode, 02775u);
    EXPECT_EQ(s.gid, kGruppo);

    // A folder that is there is left as it is; one whose parent is missing is not made.
    ASSERT_EQ(::chmod(QFile::encodeName(dati + "/documenti").constData(), 0700), 0);
    EXPECT_TRUE(os::makeFolderLike(dati + "/documenti/", dati));
    EXPECT_EQ(statoDi(dati + "/documenti").mode, 0700u);
    EXPECT_FALSE(os::makeFolderLike(dati + "/manca/EDI_mario", dati));
    EXPECT_FALSE(QFileInfo::exists(dati + "/manca"));
}
