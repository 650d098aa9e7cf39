// Settings file access of the program: the box of a failed write, the look before the first
// read, folder settings.
#include "shared/servizi/Ini.h"
#include "shared/servizi/Stato.h"
#include "platform/forms/msgbox.h"
#include "platform/os/newfile.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace shared;

namespace {

class IniTest : public ::testing::Test {
protected:
    void TearDown() override { AzzeraStatoProgramma(); }
    testsupport::TempDir dir;
    forms::ScriptedResponder risposte;
};

} // namespace

TEST_F(IniTest, AFailedWriteSaysWhichFileAndWhy)
{
    const QString fifo = dir.file("SarvelEx.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    EXPECT_FALSE(ScriviIni(fifo, "BASE", "DITTA", "01"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE");
    EXPECT_EQ(risposte.last().text, "Il file di definizione Ambiente non si può scrivere:\n" + fifo +
                                        "\nnon è un file regolare (è una cartella, una FIFO o un dispositivo).");
    EXPECT_EQ(risposte.last().buttons, forms::vbExclamation | forms::vbOKOnly);

    const QString manca = dir.file("manca/SarvelEx.ini");
    EXPECT_FALSE(ScriviIni(manca, "BASE", "DITTA", "01"));
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TRUE(risposte.last().text.startsWith("Il file di definizione Ambiente non si può scrivere:\n" + manca +
                                                "\nscrittura non consentita"));

    // Without the box for a caller that says it itself; a write that works shows nothing.
    EXPECT_FALSE(ScriviIni(manca, "BASE", "DITTA", "01", false));
    EXPECT_TRUE(ScriviIni(dir.file("a.ini"), "BASE", "DITTA", "01"));
    EXPECT_EQ(risposte.shown().size(), 2u);
}

// On a share that refuses to rename or remove a file still open (SMB): the settings file is
// written, new and replaced (the new company tool's first write, a later one), with no box and
// nothing hidden left beside it.
TEST_F(IniTest, AShareThatRefusesToRenameAnOpenFileTakesTheSettings)
{
    struct Condivisa {
        Condivisa() { os::setFileSystemForTests(os::FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename); }
        ~Condivisa() { os::setFileSystemForTests(os::FileSystemForTests::Real); }
    } condivisa;
    const QString ini = dir.file("SarvelEx.ini");
    for (const char* valore : {"P", "D"}) {
        EXPECT_TRUE(ScriviIni(ini, "STAMPE", "BEXBDW", valore)) << valore;
        EXPECT_EQ(LeggiIni(ini, "STAMPE", "BEXBDW"), valore);
    }
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SarvelEx.ini"});
}

TEST_F(IniTest, ProblemOfTheSettingsFileBeforeItIsRead)
{
    const QString ini = dir.file("SarvelEx.ini");
    EXPECT_EQ(ProblemaLetturaIni(ini), QString()); // missing: the start-up says it
    ASSERT_TRUE(QFile::link("/dev/zero", ini));
    EXPECT_EQ(ProblemaLetturaIni(ini), "Il file di definizione Ambiente non si può leggere:\n" + ini +
                                           "\nnon è un file regolare (è una cartella, una FIFO o un dispositivo).");
    QFile::remove(ini);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(2 * 1024 * 1024));
    f.close();
    EXPECT_EQ(ProblemaLetturaIni(ini), "Il file di definizione Ambiente non si può leggere:\n" + ini +
                                           "\nsupera la dimensione massima di 1024 KB.");
    // Back within the size, in text: read. Its NUL bytes make it no text file.
    ASSERT_TRUE(f.resize(10));
    EXPECT_EQ(ProblemaLetturaIni(ini),
              "Il file di definizione Ambiente non si può leggere:\n" + ini +
                  "\nnon è un file di testo (contiene caratteri nulli: forse è salvato in UTF-16).");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[BASE]\nDITTA=01\n");
    f.close();
    EXPECT_EQ(ProblemaLetturaIni(ini), QString());
}

TEST(CartellaDaImpostazione, EndsWithASlashAndARelativeOneCountsFromTheSettingsFile)
{
    const struct {
        const char* valore;
        const char* cartella;
    } casi[] = {
        {"", "/etc/sarvel/"},
        {"   ", "/etc/sarvel/"},
        {"/srv/dati", "/srv/dati/"},
        {"/srv/dati/", "/srv/dati/"},
        {" /srv/dati ", "/srv/dati/"},
        {"dati", "/etc/sarvel/dati/"},
        {"dati/01/", "/etc/sarvel/dati/01/"},
        {"../dati", "/etc/sarvel/../dati/"},
        {"/", "/"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(CartellaDaImpostazione(c.valore, "/etc/sarvel/SarvelEx.ini"), c.cartella) << c.valore;
}
