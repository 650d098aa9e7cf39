// The print file handed to the print script of the data folder.
#include "Aiuto.h"

#include "support/attese.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace aiutostampa;
using namespace printing;

namespace {

// Sends a finished print to shell scripts written as ZAPLIN.BAT in the data folder, and checks
// what they receive, what the user is told and when the print file goes. SetUp leaves a closed
// one-line print in lavoro, so a test only has to choose a script and call InviaStampa. Script and
// test talk through files in that folder: "argomenti" and "copia" come out, a line on the pipe
// "via" goes in. AttendiFineScript looks at the last job under way, so it belongs after
// InviaStampa.
class Invio : public ConStampa {
protected:
    void SetUp() override
    {
        ConStampa::SetUp();
        Abbina("BEXB", "STAMPANTE AD AGHI");
        Imposta("BEXBDW", "D");
        lavoro.ModoStampa = "S";
        Prepara();
        ASSERT_EQ(lavoro.ModoStampa, "S");
        StampaRiga(lavoro, "DICHIARAZIONE");
        ChiudiPagina(lavoro, 1);
    }

    QString Script() const { return ditta.cartella() + QStringLiteral("ZAPLIN.BAT"); }

    // A script that records its arguments, copies the file and, when `attendi`, waits for a line
    // on the pipe "via" before it ends.
    void ScriviScript(bool attendi, QFileDevice::Permissions permessi = QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner | QFileDevice::ExeOwner)
    {
        QFile f(Script());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both results are written under .tmp names and then moved, so a waiting test cannot read
        // half a file. "argomenti" is moved last: once it exists, "copia" is complete too.
        f.write("#!/bin/sh\n"
                "d=$(dirname \"$0\")\n"
                "cp \"$1\" \"$d/copia.tmp\"\n"
                "printf '%s\\n' \"$1\" \"$2\" > \"$d/argomenti.tmp\"\n"
                "mv \"$d/copia.tmp\" \"$d/copia\"\n"
                "mv \"$d/argomenti.tmp\" \"$d/argomenti\"\n");
        if (attendi)
            f.write("read riga < \"$d/via\"\n");
        // Closing flushes the text and gives up the write handle; Linux refuses to run a file
        // still open for writing.
        f.close();
        ASSERT_TRUE(f.setPermissions(permessi));
        if (attendi) {
            ASSERT_EQ(mkfifo(QFile::encodeName(ditta.cartella() + "via").constData(), 0600), 0);
        }
    }

    // Waits until the script handed the print file has ended (its exit delivered to the program).
    static bool AttendiFineScript()
    {
        if (InviiInCorso().inCorso.empty())
            return false;
        QEventLoop ciclo;
        bool finito = false;
        InviiInCorso().inCorso.back().job->whenFinished([&] {
            finito = true;
            ciclo.quit();
        });
        QTimer::singleShot(20000, &ciclo, &QEventLoop::quit);
        // If the callback has already run, its quit() came before exec() and had no effect;
        // entering the loop would then wait out the full 20 seconds.
        if (!finito)
            ciclo.exec();
        return finito;
    }
};

} // namespace

TEST_F(Invio, TheScriptGetsThePrintFileAndTheQueue)
{
    ScriviScript(false);
    InviaStampa(lavoro);
    EXPECT_TRUE(risposte.shown().empty());
    ASSERT_TRUE(testsupport::AttendiFile(ditta.cartella() + "argomenti"));
    QFile argomenti(ditta.cartella() + "argomenti");
    ASSERT_TRUE(argomenti.open(QIODevice::ReadOnly));
    // printf repeats its format for each argument, giving one line for the path and one for the
    // queue: the pairing with "STAMPANTE AD AGHI" arrives as "aghi".
    EXPECT_EQ(QString::fromUtf8(argomenti.readAll()), lavoro.FileStampa + "\naghi\n");
    QFile copia(ditta.cartella() + "copia");
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), LeggiFile());
    EXPECT_TRUE(AttendiFineScript());
}

TEST_F(Invio, MissingScript)
{
    InviaStampa(lavoro);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, " Manca il file ZAPLIN.BAT - Contattare TULVO");
    EXPECT_EQ(risposte.last().title, "SarvelEx"); // none of its own
    EXPECT_TRUE(QFileInfo::exists(lavoro.FileStampa));
}

TEST_F(Invio, ScriptThatCannotRun)
{
    // Not executable; then a link that leads out of the data folder.
    ScriviScript(false, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    InviaStampa(lavoro);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "Errore nella stampa: 75 - Permesso negato");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);

    const QString fuori = ditta.cartella() + "../altrove/ZAPLIN.BAT";
    QDir().mkpath(ditta.cartella() + "../altrove");
    ASSERT_TRUE(QFile::rename(Script(), fuori));
    // The moved script is executable, so the second refusal cannot come from missing permissions
    // as the first did.
    ASSERT_TRUE(QFile::setPermissions(fuori, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::link(fuori, Script()));
    InviaStampa(lavoro);
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TRUE(risposte.last().text.startsWith("Errore nella stampa: 75 - ")) << risposte.last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ditta.cartella() + "argomenti"));
}

TEST_F(Invio, DeletionWaitsForTheScript)
{
    ScriviScript(true);
    InviaStampa(lavoro);
    // Once "argomenti" is there, the script has only its read on the pipe left, so the deletion
    // below is asked while it still runs.
    ASSERT_TRUE(testsupport::AttendiFile(ditta.cartella() + "argomenti"));
    const QString file = lavoro.FileStampa;
    CancellaFileStampa(lavoro); // the print dialog on a "W95" system
    EXPECT_TRUE(QFileInfo::exists(file));

    // Opening for writing blocks until the script has the pipe open for reading; the newline then
    // completes its read and lets it end.
    const int via = open(QFile::encodeName(ditta.cartella() + "via").constData(), O_WRONLY);
    ASSERT_GE(via, 0);
    ASSERT_EQ(write(via, "\n", 1), 1);
    close(via);
    ASSERT_TRUE(AttendiFineScript());
    EXPECT_FALSE(QFileInfo::exists(file));

    // With no script running the file a print wrote goes at once.
    QFile(file).open(QIODevice::WriteOnly);
    // The file made again is a new one, so its identity is recorded as that of a file this print
    // wrote.
    lavoro.FileScritti[file] = os::fileIdentity(file);
    CancellaFileStampa(lavoro);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Invio, OtherModesHandNothingOver)
{
    ScriviScript(false);
    for (const char* modo : {"V", "I"}) {
        lavoro.ModoStampa = modo;
        InviaStampa(lavoro);
    }
    lavoro.ModoStampa = "S";
    // The mode is "S" again, so only the output "W" can keep the script from being used.
    motore.ModoUscita = "W";
    InviaStampa(lavoro);
    EXPECT_TRUE(InviiInCorso().inCorso.empty());
    EXPECT_TRUE(risposte.shown().empty());
}
