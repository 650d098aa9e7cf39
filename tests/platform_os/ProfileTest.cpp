#include "platform/os/folders.h"
#include "platform/os/profile.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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

TEST(Profile, WriteIntoMissingFolderFailsQuietly)
{
    testsupport::TempDir dir;
    const QString path = dir.file("manca/a.ini");
    EXPECT_FALSE(writeProfileString(path, "A", "X", "1"));
    EXPECT_FALSE(QFile::exists(path));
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
