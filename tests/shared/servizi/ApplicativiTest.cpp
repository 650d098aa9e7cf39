// The launcher of the sibling programs, with a small script standing for the program.
#include "shared/servizi/Applicativi.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/forms/msgbox.h"
#include "platform/os/processes.h"
#include "support/attese.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace shared;

namespace {

// Checks how LanciaModulo finds a program through the settings file, starts it, and goes back to a
// running copy instead of starting another. Every test has its own temporary folder, where SetUp
// writes the settings file and a shell script that stands for the program. LanciaModulo records
// the copy's id and company under the program's section; the tests read them back, and take the
// arguments from the file the script names after that id. The copies run until a "stop" file
// appears, so a test adds the ids it starts to avviati, and TearDown ends them and waits.
class Lanciatore : public ::testing::Test {
protected:
    void SetUp() override
    {
        avvio.PercorsoIni = dir.file("SarvelEx.ini");
        // Lower case here, while the launcher records the company as D01; the first test checks
        // this.
        ScriviIni(avvio.PercorsoIni, "BASE", "DITTA", "d01");
        programma = creaProgramma("Raroziv.sh");
        ScriviIni(avvio.PercorsoIni, "APPLICATIVI", "Raroziv", programma);
    }

    void TearDown() override
    {
        // The script's loop ends when this file appears. The wait that follows keeps the folder in
        // place until the copies are gone, because dir is destroyed only after TearDown.
        QFile stop(dir.file("stop"));
        stop.open(QIODevice::WriteOnly);
        stop.close();
        for (qint64 pid : avviati)
            testsupport::AttendiFineProcesso(pid);
    }

    // The sibling program: writes the count and the list of its arguments into
    // "argomenti.<pid>", then runs until the file "stop" appears.
    QString creaProgramma(const QString& nome)
    {
        const QString percorso = dir.file(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The arguments go to a .tmp name first and get their final name by mv, so a reader that
        // sees the final name finds the file complete. $$ is the shell's own process id, the
        // number the launcher records. The quoted "$@" keeps an argument with a blank, such as E
        // 00123, on one line.
        f.write(
            "#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "printf '%s\\n' \"$#\" \"$@\" > \"$d/argomenti.$$.tmp\" && mv \"$d/argomenti.$$.tmp\" \"$d/argomenti.$$\"\n"
            "while [ ! -e \"$d/stop\" ]; do sleep 0.02; done\n");
        // Closed before any start, since Linux can refuse to execute a file that is still open for
        // writing.
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return percorso;
    }

    // The settings file holds the line as it stands.
    bool rigaIni(const QString& riga)
    {
        // Read raw and not through LeggiIni, so that blanks count: "HANDLE= 123" and "HANDLE=123"
        // are different lines here.
        QFile f(avvio.PercorsoIni);
        return f.open(QIODevice::ReadOnly) &&
               QString::fromLocal8Bit(f.readAll()).split(QRegularExpression("\\r?\\n")).contains(riga);
    }

    qint64 handle(const QString& sezione = "Raroziv")
    {
        // The value is recorded with a blank in front, which trimmed removes. An empty value
        // converts to 0, so 0 means that no copy was recorded.
        return LeggiIni(avvio.PercorsoIni, sezione, "HANDLE").trimmed().toLongLong();
    }

    // The arguments the copy `pid` received (count first), once it has written them.
    QStringList argomenti(qint64 pid)
    {
        const QString file = dir.file(QStringLiteral("argomenti.%1").arg(pid));
        EXPECT_TRUE(testsupport::AttendiFile(file)) << "copy " << pid << " did not start";
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QStringList righe = QString::fromLocal8Bit(f.readAll()).split('\n');
        // The output ends in a newline, so split leaves an empty last item: for one argument it
        // gives the count, the argument and an empty string.
        righe.removeLast();
        return righe;
    }

    void fermaEAttendi(qint64 pid)
    {
        QFile stop(dir.file("stop"));
        ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
        stop.close();
        ASSERT_TRUE(testsupport::AttendiFineProcesso(pid));
        EXPECT_FALSE(os::processRuns(pid, programma));
        // If the file stayed, the next copy would leave its loop at the first check and no longer
        // count as running.
        QFile::remove(dir.file("stop"));
    }

    testsupport::TempDir dir;
    QString programma;
    // The settings file keeps only the last id of a section, so a test that starts two copies must
    // hold the first id here.
    std::vector<qint64> avviati;
    forms::ScriptedResponder risposte;
};

TEST_F(Lanciatore, FirstStartRecordsTheCopySecondUsesItAfterItsEndANewOneStarts)
{
    LanciaModulo("Raroziv");
    const qint64 primo = handle();
    ASSERT_GT(primo, 0);
    avviati.push_back(primo);
    EXPECT_TRUE(rigaIni(QStringLiteral("HANDLE= %1").arg(primo))); // with the place of the sign
    EXPECT_EQ(LeggiIni(avvio.PercorsoIni, "Raroziv", "DITTA"), "D01");
    EXPECT_EQ(argomenti(primo), QStringList{"0"});
    EXPECT_TRUE(os::processRuns(primo, programma));

    LanciaModulo("Raroziv");
    EXPECT_EQ(handle(), primo); // no second copy: a start would have recorded its id
    EXPECT_EQ(QDir(dir.path()).entryList({"argomenti.*"}).size(), 1);

    fermaEAttendi(primo);
    LanciaModulo("Raroziv");
    const qint64 secondo = handle();
    avviati.push_back(secondo);
    EXPECT_NE(secondo, primo);
    EXPECT_EQ(argomenti(secondo), QStringList{"0"});
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Lanciatore, AnotherCompanyStartsItsOwnCopy)
{
    LanciaModulo("Raroziv");
    const qint64 primo = handle();
    avviati.push_back(primo);
    // The running copy is recorded for D01, so it no longer matches the request and a second one
    // starts beside it.
    ScriviIni(avvio.PercorsoIni, "BASE", "DITTA", "D02");
    LanciaModulo("Raroziv");
    const qint64 secondo = handle();
    avviati.push_back(secondo);
    EXPECT_NE(secondo, primo);
    EXPECT_EQ(LeggiIni(avvio.PercorsoIni, "Raroziv", "DITTA"), "D02");
    EXPECT_TRUE(os::processRuns(primo, programma));
    EXPECT_TRUE(os::processRuns(secondo, programma));
}

TEST_F(Lanciatore, ARecordedIdOfAnotherProgramDoesNotCount)
{
    // The test's own id belongs to a live process, but not to this program. The company matches
    // too, so only a look at the program behind the id can tell the launcher to start a copy.
    ScriviIni(avvio.PercorsoIni, "Raroziv", "HANDLE", QStringLiteral(" %1").arg(QCoreApplication::applicationPid()));
    ScriviIni(avvio.PercorsoIni, "Raroziv", "DITTA", "D01");
    LanciaModulo("Raroziv");
    const qint64 pid = handle();
    avviati.push_back(pid);
    EXPECT_NE(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(argomenti(pid), QStringList{"0"});
}

TEST_F(Lanciatore, TheArgumentGoesToOneProgramOnly)
{
    LanciaModulo("Raroziv", {"E 00123"});
    const qint64 pid = handle();
    avviati.push_back(pid);
    EXPECT_EQ(argomenti(pid), (QStringList{"1", "E 00123"}));

    // a request that finds its copy running starts nothing
    LanciaModulo("Raroziv", {"E 00456"});
    EXPECT_EQ(handle(), pid);
}

TEST_F(Lanciatore, AMissingProgramShowsItsName)
{
    // Stands for the record of an earlier copy, which a failed request must leave alone.
    ScriviIni(avvio.PercorsoIni, "Clienti", "DITTA", "D01");
    QFile ini(avvio.PercorsoIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole file is kept as bytes, so a change in any section shows in the comparison below.
    const QByteArray prima = ini.readAll();
    ini.close();
    LanciaModulo("Clienti", {"E 00123"}); // no APPLICATIVI key, and not in the program folder
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "Clienti non trovato");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    // Nothing written: the company of the copy recorded before stays.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), prima);
    ini.close();
    EXPECT_EQ(LeggiIni(avvio.PercorsoIni, "Clienti", "DITTA"), "D01");

    // the next program does not receive the argument of the failed request
    LanciaModulo("Raroziv");
    const qint64 pid = handle();
    avviati.push_back(pid);
    EXPECT_EQ(argomenti(pid), QStringList{"0"});

    // This time the key exists, but its path leads to no file.
    ScriviIni(avvio.PercorsoIni, "APPLICATIVI", "EDITOR", dir.file("manca/EDITOR"));
    LanciaModulo("EDITOR");
    EXPECT_EQ(risposte.last().text, "EDITOR non trovato");
}

TEST_F(Lanciatore, AFileThatIsNoExecutableIsNotStarted)
{
    const QString testo = dir.file("Ridazude.txt");
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/partito\"\n");
    f.close();
    // Without the execute permission the file can be found but not started.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ScriviIni(avvio.PercorsoIni, "APPLICATIVI", "Ridazude", testo);
    LanciaModulo("Ridazude", {"X"});
    ASSERT_EQ(risposte.shown().size(), 1u);
    // A file that is found but cannot be started is named by its path; a missing one is named by
    // the program's name, as in the test above.
    EXPECT_EQ(risposte.last().text, testo + " non trovato");
    EXPECT_EQ(LeggiIni(avvio.PercorsoIni, "Ridazude", "HANDLE"), "");
    // The company is recorded although the start failed, whereas a missing program leaves the
    // settings file untouched.
    EXPECT_EQ(LeggiIni(avvio.PercorsoIni, "Ridazude", "DITTA"), "D01");
    EXPECT_FALSE(QFile::exists(dir.file("partito")));
}

TEST_F(Lanciatore, AQuotedPathStartsWithoutTheQuotes)
{
    ScriviIni(avvio.PercorsoIni, "APPLICATIVI", "Raroziv", "\"" + programma + "\"");
    LanciaModulo("Raroziv");
    const qint64 pid = handle();
    avviati.push_back(pid);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(argomenti(pid), QStringList{"0"});
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Lanciatore, MembersOfTheRequest)
{
    // scriviCodiceSocieta takes the company from here and not from the BASE key, which still holds
    // d01.
    avvio.DittaCorrente = "D07";
    ModuliOpzionali m;
    // Gives the section that the later calls read and write, so it comes first.
    m.nomeProceduraChiamata("Raroziv");
    // The value passed is not kept: reading gives back the current company.
    m.codiceDitta("ALTRO");
    EXPECT_EQ(m.codiceDitta(), "D07");
    m.scriviCodiceSocieta();
    EXPECT_EQ(LeggiIni(avvio.PercorsoIni, "Raroziv", "DITTA"), "D07");
    ScriviIni(avvio.PercorsoIni, "Raroziv", "DITTA", "d09");
    m.leggiCodiceSocieta();
    EXPECT_EQ(m.codiceDitta(), "D09");

    m.scriviHandle();
    // The id is that of the calling process, with the blank as part of the value: for 4321 the
    // line is "HANDLE= 4321".
    EXPECT_EQ(m.numeroHandleString(), QStringLiteral(" %1").arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(rigaIni("HANDLE=" + m.numeroHandleString()));
    m.pulisciHandle();
    EXPECT_EQ(LeggiIni(avvio.PercorsoIni, "Raroziv", "HANDLE"), "");
    m.leggiHandle();
    EXPECT_EQ(m.numeroHandleString(), "");
}

} // namespace
