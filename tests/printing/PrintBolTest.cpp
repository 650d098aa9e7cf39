// The print dialog: its options and commands as the model asks, the departure time, what it
// prints, and which print files it deletes once closed.
#include "AiutoBolla.h"

#include "platform/forms/forms.h"
#include "platform/os/newfile.h"
#include "platform/dao/dao.h"
#include "printing/VediDoc.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Separatore.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"
#include "support/ciclo.h"
#include "support/attese.h"
#include "support/contenuto.h"
#include "support/figli.h"
#include "support/screenshot.h"
#include "support/cups.h"
#include "support/disco.h"
#include "support/sololettura.h"
#include "support/programmi.h"
#include "shared/finestre/frmPRT.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace aiutobolla;
using namespace printing;

namespace {

namespace ft = forms::test;

class Dialogo : public ConBolla {
protected:
    // Opens the dialog on the declaration with `azione` as the user; `edi`: the declaration of a
    // catalogue entry with an EDI user.
    void Apri(const std::function<void(PrintBol&)>& azione, bool edi = false)
    {
        Testata({{"BolDichiarante", edi ? "AEREO" : "STANDARD"}});
        Posiziona();
        ASSERT_EQ(aperto.modello.UtenteEdi.isEmpty(), !edi);
        ft::ModalWindow<PrintBol> driver("PrintBol", azione);
        NuovaStampa(); // each opening is a print of its own
        MostraStampaBolla(lavoro);
        ASSERT_EQ(driver.runs(), 1);
    }
    static void Sistema(const QString& valore)
    {
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("BASE"), QStringLiteral("SISTEMA"), valore);
    }
    // A print script, by default one that copies the file it is handed.
    void Script(const char* corpo = "#!/bin/sh\ncp \"$1\" \"$(dirname \"$0\")/copia\"\n")
    {
        QFile f(ditta.cartella() + QStringLiteral("ZAPLIN.BAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(corpo);
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    static void AttendiScript()
    {
        for (const auto& i : InviiInCorso().inCorso) {
            QEventLoop ciclo;
            bool finito = false;
            i.job->whenFinished([&] {
                finito = true;
                ciclo.quit();
            });
            QTimer::singleShot(20000, &ciclo, &QEventLoop::quit);
            if (!finito)
                ciclo.exec();
        }
    }
    // The texts of the boxes the print showed.
    QStringList Testi() const
    {
        QStringList testi;
        for (const auto& b : risposte.shown())
            testi << b.text;
        return testi;
    }
    // The words of the one PDF in `cartella`, as pdftotext reads them.
    static QStringList ParolePdf(const QString& cartella)
    {
        const QStringList pdf = QDir(cartella).entryList({"*.pdf"}, QDir::Files);
        EXPECT_EQ(pdf.size(), 1);
        if (pdf.size() != 1)
            return {};
        QProcess p;
        p.start("pdftotext", {"-layout", cartella + pdf.first(), "-"});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput()).split(QRegularExpression("\\s+"));
    }
    // The base sheet's print file (no exporter code: a single 0 after the key's digits).
    QString Base() const
    {
        return aperto.modello.CartellaDocumenti + QStringLiteral("EXB%1").arg(chiave % 10000, 4, 10, QLatin1Char('0')) +
               '0';
    }
};

TEST_F(Dialogo, OneArticleNewModel)
{
    Testata({{"BolCumulativa", "N"}});
    Apri([this](PrintBol& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("STAMPA BOLLA %1").arg(aperto.modello.ChiaveModello));
        for (int i : {2, 3}) {
            EXPECT_FALSE(w.Option1[i].Enabled());
            EXPECT_EQ(w.Option1[i].Caption(), "");
        }
        EXPECT_TRUE(w.Option1[1].Value());
        EXPECT_EQ(ScelteStampaBolla().OpzioneStampa, 1);
        EXPECT_FALSE(w.Option1[4].Enabled());
        EXPECT_FALSE(w.Option1[5].Enabled());
        EXPECT_TRUE(w.Command1[cmdStampa].Visible());
        EXPECT_FALSE(w.Command1[cmdRistampa].Visible());
        EXPECT_FALSE(w.Command1[cmdRinumera].Visible());
        EXPECT_FALSE(w.Command1[cmdInvia].Visible()); // no EDI user
        EXPECT_FALSE(w.Txt[cOra].Visible());
        ft::click(w.Command1[cmdUscita]);
    });
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    EXPECT_EQ(lavoro.ModoStampa, " ");
}

TEST_F(Dialogo, ProcessedModelWithoutAcceptanceDate)
{
    Articoli(2);
    for (const QVariant& data : {QVariant(), QVariant(QDate(1899, 12, 30))}) {
        Testata({{"BolCumulativa", "U"}, {"BolDataAccettazione", data}});
        Apri([this](PrintBol& w) {
            EXPECT_EQ(w.Caption(), QStringLiteral("STAMPA BOLLA %1  del  ").arg(aperto.modello.ChiaveModello));
            ft::click(w.Command1[cmdUscita]);
        });
    }
}

TEST_F(Dialogo, ProcessedModelWithEdiUser)
{
    Articoli(2);
    Testata(
        {{"BolCumulativa", "U"}, {"BolDataAccettazione", QDate(2012, 3, 5)}, {"BolDocCod", "EUR1"}, {"BolDFS", "S"}});
    Apri(
        [this](PrintBol& w) {
            EXPECT_EQ(w.Caption(),
                      QStringLiteral("STAMPA BOLLA %1  del  05/03/2012").arg(aperto.modello.ChiaveModello));
            EXPECT_FALSE(w.Command1[cmdStampa].Visible());
            EXPECT_TRUE(w.Command1[cmdInvia].Visible());
            EXPECT_EQ(w.Command1[cmdInvia].Caption(), "RE&INVIA");
            EXPECT_TRUE(w.Command1[cmdRistampa].Visible());
            EXPECT_TRUE(w.Command1[cmdRinumera].Visible());
            EXPECT_TRUE(w.Option1[2].Enabled());
            EXPECT_EQ(w.Option1[3].Caption(), "STAMPA UNICA");
            EXPECT_TRUE(w.Option1[4].Enabled());
            EXPECT_EQ(w.Option1[4].Caption(), "STAMPA EUR1");
            EXPECT_TRUE(w.Option1[5].Enabled());
            // STAMPA UNICA hides VISUALIZZA while it has the focus.
            testsupport::Guida g(w);
            g.fuoco(w.Option1[3]);
            EXPECT_FALSE(w.Command1[cmdVisualizza].Visible());
            g.fuoco(w.Option1[2]);
            EXPECT_TRUE(w.Command1[cmdVisualizza].Visible());
            ft::click(w.Command1[cmdUscita]);
        },
        true);
}

TEST_F(Dialogo, DepartureTimeOfTheAdvanceNotice)
{
    Testata({{"BolDFS", "S"}, {"BolCumulativa", "U"}});
    Apri([this](PrintBol& w) {
        testsupport::Guida g(w, &risposte);
        g.clic(w.Option1[5]);
        EXPECT_EQ(ScelteStampaBolla().OpzioneStampa, 5);
        EXPECT_EQ(w.Option1[5].Caption(), "Ora prevista part.");
        EXPECT_TRUE(w.Txt[cOra].Visible());
        EXPECT_EQ(w.ActiveControl(), &w.Txt[cOra]);
        // Nothing given: the dialog stays.
        w.Txt[cOra].setText("0");
        w.Txt[cMinuti].setText("0");
        g.clic(w.Command1[cmdRistampa]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "ORA PREVISTA PARTENZA NON INDICATA");
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(w.ActiveControl(), &w.Txt[cOra]);
        // A wrong hour and wrong minutes are shown as the box is left.
        g.casella(w.Txt[cOra], "24");
        g.tasto(forms::vbKeyReturn);
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(risposte.last().text, "ORA PREVISTA PARTENZA ERRATA");
        EXPECT_EQ(w.ActiveControl(), &w.Txt[cOra]);
        g.casella(w.Txt[cOra], "7");
        g.tasto(forms::vbKeyDown);
        EXPECT_EQ(w.ActiveControl(), &w.Txt[cMinuti]);
        g.casella(w.Txt[cMinuti], "60");
        g.tasto(forms::vbKeyUp);
        ASSERT_EQ(risposte.shown().size(), 3u);
        EXPECT_EQ(risposte.last().text, "MINUTI PREVISTA PARTENZA ERRATI");
        EXPECT_EQ(w.ActiveControl(), &w.Txt[cMinuti]);
        w.Txt[cMinuti].setText("5");
        g.clic(w.Command1[cmdRistampa]);
    });
    EXPECT_EQ(ScelteStampaBolla().OrarioPartenza, "07:05");
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    EXPECT_TRUE(lavoro.FileCreati.isEmpty()); // the advance notice has no sheet
}

TEST_F(Dialogo, ClosedFromOutsideLeavesAsUscita)
{
    Apri([](PrintBol& w) {
        w.Option1[1].setValue(true);
        ft::closeByUser(w);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    EXPECT_EQ(lavoro.ModoStampa, " ");
    EXPECT_FALSE(QFileInfo::exists(Base()));
}

TEST(RegoleDialogo, TimeBoxes)
{
    using T = CaselleOrario::Testi;
    EXPECT_FALSE(OrarioDaCaselle(T{{cOra, "0"}, {cMinuti, " "}}));
    EXPECT_EQ(OrarioDaCaselle(T{{cOra, "7"}, {cMinuti, "5"}}), QString("07:05"));
    EXPECT_EQ(OrarioDaCaselle(T{{cOra, ""}, {cMinuti, "30"}}), QString("00:30"));
    EXPECT_EQ(ControllaOrario(cOra, T{{cOra, "23"}}).errore, 0);
    EXPECT_EQ(ControllaOrario(cOra, T{{cOra, "24"}}).errore, cOra);
    EXPECT_EQ(ControllaOrario(cMinuti, T{{cMinuti, "59"}}).errore, 0);
    EXPECT_EQ(ControllaOrario(cMinuti, T{{cMinuti, "60"}}).errore, cMinuti);
}

TEST_F(Dialogo, PrintFileOfTheScriptKeptOnWntDeletedOnW95)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "D");
    Script();
    // The file the "WNT" print leaves stays when the "W95" print writes beside it.
    for (const char* sistema : {"WNT", "W95"}) {
        const bool wnt = QString(sistema) == QLatin1String("WNT");
        Sistema(sistema);
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        const QString file = wnt ? Base() : Base() + QStringLiteral("_1");
        EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
        ASSERT_EQ(lavoro.FileCreati, QStringList{file});
        AttendiScript();
        EXPECT_TRUE(QFileInfo::exists(ditta.cartella() + QStringLiteral("copia")));
        EXPECT_EQ(QFileInfo::exists(file), wnt) << sistema;
        EXPECT_TRUE(QFileInfo::exists(Base())) << sistema;
        QFile::remove(ditta.cartella() + QStringLiteral("copia"));
    }
}

// A print script that fails (an exit status, a signal) is said with its status and its file kept;
// one that ends well has its file deleted without a word.
TEST_F(Dialogo, AFailingScriptIsSaidAndItsFileKept)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "D");
    Sistema("W95");
    struct Caso {
        const char* corpo;
        const char* stato; // "" for a script that ends well
    };
    for (const Caso& c : {Caso{"exit 3", "CODICE 3"}, Caso{"kill -9 $$", "SEGNALE 9"}, Caso{"exit 0", ""}}) {
        SCOPED_TRACE(c.corpo);
        {
            QFile f(ditta.cartella() + QStringLiteral("ZAPLIN.BAT"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("#!/bin/sh\n") + c.corpo + '\n');
            f.close();
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        risposte.clear();
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        ASSERT_EQ(lavoro.FileCreati.size(), 1);
        const QString file = lavoro.FileCreati.first();
        AttendiScript();
        if (*c.stato) {
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_EQ(risposte.last().text, QStringLiteral("STAMPA NON ESEGUITA: ZAPLIN.BAT TERMINATO CON ") + c.stato +
                                                QStringLiteral("\nIL FILE ") + file +
                                                QStringLiteral(" RESTA NELLA CARTELLA"));
            EXPECT_TRUE(QFileInfo::exists(file));
            QFile::remove(file);
        } else {
            EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(file));
        }
    }
}

// A window of the program's that draws itself again whenever it can, and notes how it was drawn
// while it is watched and the print script runs (`partito` there, `finito` not yet): how often,
// and whether the hourglass was up every time.
class Testimone : public QWidget {
public:
    Testimone(QString partito, QString finito) : partito_(std::move(partito)), finito_(std::move(finito))
    {
        resize(200, 100);
    }
    bool guarda = false;
    int dipinti = 0;
    bool clessidra = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (guarda && QFileInfo::exists(partito_) && !QFileInfo::exists(finito_)) {
            ++dipinti;
            const QCursor* c = QGuiApplication::overrideCursor();
            clessidra =
                clessidra && forms::Screen::MousePointer() == forms::vbHourglass && c && c->shape() == Qt::WaitCursor;
        }
        update();
    }

private:
    const QString partito_, finito_;
};

// While the print waits for its script the hourglass is up and the windows are drawn again at
// every pause; the pointer is the user's again at the box of a script that failed within the
// wait, and once the print is over, whether the script ended well or outlasted the wait.
TEST_F(Dialogo, TheWaitForTheScriptShowsTheHourglassAndDrawsTheWindows)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "D");
    Sistema("W95");
    const QString partito = ditta.cartella() + QStringLiteral("partito");
    const QString finito = ditta.cartella() + QStringLiteral("finito");
    const QString via = ditta.cartella() + QStringLiteral("via");
    struct Caso {
        const char* come;
        const char* attesa; // what the script waits for before it ends
        int stato;
        bool oltre; // the script outlasts the print's wait
    };
    for (const Caso& c : {Caso{"ends well", "sleep 1", 0, false}, Caso{"fails within the wait", "sleep 0.5", 3, false},
                          Caso{"outlasts the wait", "while [ ! -e \"$d/via\" ]; do sleep 0.05; done", 0, true}}) {
        SCOPED_TRACE(c.come);
        for (const QString& f : {partito, finito, via})
            QFile::remove(f);
        Script(
            QStringLiteral("#!/bin/sh\nd=\"$(dirname \"$0\")\"\n: > \"$d/partito\"\n%1\n: > \"$d/finito\"\nexit %2\n")
                .arg(QLatin1String(c.attesa))
                .arg(c.stato)
                .toUtf8()
                .constData());
        Testimone testimone(partito, finito);
        testimone.show();
        risposte.clear();
        int puntatoreAlBox = -1;
        risposte.onShow = [&](const forms::ShownBox&) { puntatoreAlBox = forms::Screen::MousePointer(); };
        QElapsedTimer t;
        Apri([&](PrintBol& w) {
            t.start();
            testimone.guarda = true;
            ft::click(w.Command1[cmdStampa]);
            testimone.guarda = false;
        });
        const qint64 ms = t.elapsed();
        risposte.onShow = nullptr;
        const int dipinti = testimone.dipinti;
        QFile(via).open(QIODevice::WriteOnly);
        AttendiScript();
        EXPECT_GE(dipinti, 5) << "the windows drawn again while the script ran";
        EXPECT_TRUE(testimone.clessidra) << "the hourglass up while the script ran";
        EXPECT_TRUE(testsupport::AttendiCiclo(
            [] { return forms::Screen::MousePointer() == forms::vbDefault && !QGuiApplication::overrideCursor(); },
            5000))
            << "the pointer the user's again once the program waits for him";
        if (c.oltre) {
            EXPECT_GE(ms, 5000);
        }
        if (c.stato != 0) {
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_TRUE(risposte.last().text.startsWith("STAMPA NON ESEGUITA: ZAPLIN.BAT TERMINATO CON CODICE 3"));
            EXPECT_EQ(puntatoreAlBox, forms::vbDefault);
            QFile::remove(lavoro.FileCreati.value(0));
        } else {
            EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
        }
    }
}

// A file whose deletion waited for a script when the program was closed: cleared by the next
// print once that script has ended, kept while it runs or when it ran on another computer. A "~"
// file of the same name is the user's and stays.
TEST_F(Dialogo, AFileLeftForAScriptOfAClosedProgramIsClearedOnceTheScriptHasEnded)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "D");
    Script();
    Sistema("WNT"); // the files of these prints stay
    QProcess finito;
    finito.start(QStringLiteral("true"));
    ASSERT_TRUE(finito.waitForFinished());
    const qint64 morto = finito.processId() ? finito.processId() : 999999;
    struct Caso {
        qint64 pid;
        bool resta;
        QByteArray computer;   // "": this one
        bool cambiato = false; // the file written again by the user since its mark
    };
    Posiziona();
    // A script still running, one ended, one ended on another computer sharing the folder (never
    // judged from this one), and one ended whose file the user has written since (no longer the
    // file marked).
    for (const Caso& c : {Caso{QCoreApplication::applicationPid(), true, {}}, Caso{morto, false, {}},
                          Caso{morto, true, "altro-computer"}, Caso{morto, true, {}, true}}) {
        const QString lasciato = Base();
        {
            QFile f(lasciato);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("BOLLA LASCIATA\r\n");
        }
        const QString segno = QFileInfo(lasciato).absolutePath() + "/." + QFileInfo(lasciato).fileName() + ".attesa";
        ASSERT_TRUE(testsupport::ScriviTutto(lasciato + "~", "COPIA DELL'UTENTE"));
        // Left by a program closed long before this start, as they are in use; the mark names the
        // script's process on this computer and the file as it was left.
        {
            const struct timespec volte[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lasciato).constData(), volte, 0), 0);
        }
        os::MarkRecord record{os::markOwner(c.pid), os::fileIdentity(lasciato), QByteArray()};
        if (!c.computer.isEmpty())
            record.owner.computer = c.computer;
        ASSERT_TRUE(testsupport::ScriviTutto(segno, os::markText(record)));
        if (c.cambiato) {
            ASSERT_TRUE(testsupport::ScriviTutto(lasciato, "BOLLA DELL'UTENTE\r\n"));
        }
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        AttendiScript();
        EXPECT_EQ(lavoro.FileCreati, QStringList{c.resta ? lasciato + "_1" : lasciato}) << c.pid;
        // The mark of a file changed since goes: it no longer names a file there.
        EXPECT_EQ(QFileInfo::exists(segno), c.resta && !c.cambiato);
        if (c.cambiato) {
            EXPECT_EQ(testsupport::LeggiTutto(lasciato), "BOLLA DELL'UTENTE\r\n");
        }
        EXPECT_EQ(testsupport::LeggiTutto(lasciato + "~"), "COPIA DELL'UTENTE") << c.pid;
        for (const QString& f : {lasciato, lasciato + "_1", segno, lasciato + "~"})
            QFile::remove(f);
    }
}

// A queue that does not take the job is said, and the print file stays; a stopped queue holds
// it and says so. The job is named after the print file.
TEST_F(Dialogo, AQueueThatRefusesTheJobIsSaidAndThePrintFileKept)
{
    Abbina("BEXB", "aghi");
    Sistema("W95");
    {
        printer::RecordingPrinter registro;
        registro.refuse("aghi", printer::CallKind::End, "la coda non accetta lavori");
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        ASSERT_EQ(registro.count(), 1);
        EXPECT_EQ(registro.document(0).name, QFileInfo(Base()).fileName());
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "STAMPA NON ESEGUITA SU aghi: la coda non accetta lavori");
        EXPECT_TRUE(QFileInfo::exists(Base()));
        EXPECT_TRUE(lavoro.FileCreati.isEmpty());
        QFile::remove(Base());
    }
    {
        risposte.clear();
        printer::RecordingPrinter registro;
        registro.stop("aghi");
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text,
                  "LA CODA aghi E' FERMA: LA STAMPA " + QFileInfo(Base()).fileName() + " RESTA IN ATTESA");
        // Held by the queue, not printed yet: the print file stays until the job has left it.
        EXPECT_TRUE(QFileInfo::exists(Base()));
    }
}

TEST_F(Dialogo, LeavingDeletesNothingOfAnEarlierPrint)
{
    // The file of an earlier print (the viewer would delete one it shows), with its companion, in
    // the documents folder the dialog reads.
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdUscita]); });
    ASSERT_TRUE(QDir().mkpath(aperto.modello.CartellaDocumenti));
    QFile precedente(Base());
    ASSERT_TRUE(precedente.open(QIODevice::WriteOnly));
    precedente.close();
    QFile compagno(Base() + QLatin1Char('~'));
    ASSERT_TRUE(compagno.open(QIODevice::WriteOnly));
    compagno.close();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdUscita]); });
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    EXPECT_TRUE(QFileInfo::exists(Base()));
    EXPECT_TRUE(QFileInfo::exists(Base() + QLatin1Char('~')));
}

TEST_F(Dialogo, SendFileKeptOnlyWithAnEdiUser)
{
    Articoli(2);
    Testata({{"BolCumulativa", "U"}});
    Apri(
        [](PrintBol& w) {
            w.Option1[3].setValue(true);
            ft::click(w.Command1[cmdInvia]);
        },
        true);
    ASSERT_EQ(lavoro.FileCreati.size(), 2);
    for (const QString& f : lavoro.FileCreati)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    // Without an EDI user the send file is deleted once the dialog has closed; the files kept by
    // the first send stay, the second wrote beside them.
    const QStringList primi = lavoro.FileCreati;
    Apri([](PrintBol& w) {
        w.Option1[3].setValue(true);
        w.Command1[cmdInvia].setValue(true);
    });
    ASSERT_EQ(lavoro.FileCreati.size(), 2);
    for (const QString& f : lavoro.FileCreati)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : primi)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

// A file produced for EDI sending is the user's from the moment it has its name: no mark of the
// print's stands beside it (a program killed then would leave a mark that the next start takes for
// its own, deleting the file to be sent). Without an EDI user the send file is the print's, marked
// while it stands.
TEST_F(Dialogo, AnEdiSendFileNeverCarriesThePrintsMark)
{
    Articoli(2);
    Testata({{"BolCumulativa", "U"}});
    struct Guardia {
        ~Guardia() { os::onClaimStepForTests({}); }
    } guardia;
    for (const bool edi : {true, false}) {
        SCOPED_TRACE(edi ? "an EDI user" : "no EDI user");
        QStringList segni;
        os::onClaimStepForTests([&](os::ClaimStep s) {
            if (s != os::ClaimStep::Named)
                return;
            for (const QString& n : QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files | QDir::Hidden))
                if (n.endsWith(".copia") && !segni.contains(n))
                    segni << n;
        });
        Apri(
            [](PrintBol& w) {
                w.Option1[3].setValue(true);
                ft::click(w.Command1[cmdInvia]);
            },
            edi);
        os::onClaimStepForTests({});
        ASSERT_EQ(lavoro.FileCreati.size(), 2);
        EXPECT_EQ(segni.size(), edi ? 0 : 2) << segni.join(' ').toStdString();
        for (const QString& f : lavoro.FileCreati)
            EXPECT_EQ(QFileInfo::exists(f), edi) << f.toStdString();
    }
}

// A document saved from the viewer under the name it proposes, and a file kept for sending: the
// later prints of the declaration, opened again, write beside them and delete only their own.
TEST_F(Dialogo, SavedDocumentAndSendFileOutliveTheLaterPrints)
{
    auto leggi = [](const QString& f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(manca)");
    };
    ft::ScriptedDialogs dialoghi([](const forms::FileDialogRequest& r) { return r.initialDir + r.fileName; });
    auto visualizza = [this](const std::function<void(VediDoc&)>& nelVisore, bool edi) {
        ft::ModalWindow<VediDoc> visore("VediDoc", nelVisore);
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdVisualizza]); }, edi);
        EXPECT_EQ(visore.runs(), 1);
    };
    for (const bool edi : {false, true}) {
        SCOPED_TRACE(edi ? "send file" : "saved document");
        if (edi)
            Apri([](PrintBol& w) { ft::click(w.Command1[cmdInvia]); }, true);
        else
            visualizza([](VediDoc& w) { w.Mv_save.trigger(); }, false);
        const QByteArray tenuto = leggi(Base());
        ASSERT_NE(tenuto, "(manca)");
        EXPECT_EQ(tenuto.startsWith("{\\rtf"), !edi);
        aperto.modello.FileSalvati.clear(); // the declaration opened again, from the search

        visualizza([](VediDoc& w) { w.Mv_end.trigger(); }, edi);
        EXPECT_EQ(lavoro.FileCreati, QStringList{Base() + QStringLiteral("_1")});
        EXPECT_FALSE(QFileInfo::exists(Base() + QStringLiteral("_1")));
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdUscita]); }, edi);
        EXPECT_EQ(leggi(Base()), tenuto);
        QFile::remove(Base());
    }
}

// Each road on which a print deletes its print file, with a file put under the print's name before
// that deletion: a document the user saved there, or another computer's print kept in the shared
// folder (the same text, another file). The print deletes only the file it wrote: what stands
// there stays as it was.
TEST_F(Dialogo, APrintDeletesOnlyTheFileItWroteOnEveryRoad)
{
    enum class Strada { Pulizia, Invio, VisoreCarica, VisoreUscita, Script };
    const struct {
        const char* caso;
        Strada strada;
    } strade[] = {
        {"the dialog's clearing after a PDF print", Strada::Pulizia},
        {"the send file of an entry without an EDI user", Strada::Invio},
        {"the viewer's load", Strada::VisoreCarica},
        {"the viewer's exit, the name free while it shows", Strada::VisoreUscita},
        {"the print script's end, replaced while it runs", Strada::Script},
    };
    struct Guardia {
        ~Guardia() { os::onClaimStepForTests({}); }
    } guardia;
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Sistema("W95");
    // The script waits for "via" before it ends.
    Script("#!/bin/sh\nd=\"$(dirname \"$0\")\"\nwhile [ ! -e \"$d/via\" ]; do sleep 0.05; done\n");
    for (const auto& s : strade) {
        for (const bool altroComputer : {false, true}) {
            SCOPED_TRACE(std::string(s.caso) + (altroComputer ? ", another computer's print" : ", the user's file"));
            Imposta("BEXBDW", s.strada == Strada::Script ? "D" : "P");
            QFile::remove(ditta.cartella() + "via");
            // What the print wrote, and what is put under its name (through a name of its own, so
            // that it is another file while the print's still stands).
            QByteArray stampata;
            QByteArray messo;
            const auto metti = [&] {
                messo = altroComputer ? stampata : QByteArray("{\\rtf1 DOCUMENTO DELL'UTENTE}");
                ASSERT_FALSE(messo.isEmpty());
                ASSERT_TRUE(testsupport::ScriviTutto(Base() + ".nuovo", messo));
                ASSERT_EQ(
                    ::rename(QFile::encodeName(Base() + ".nuovo").constData(), QFile::encodeName(Base()).constData()),
                    0);
            };
            const bool subito =
                s.strada == Strada::Pulizia || s.strada == Strada::Invio || s.strada == Strada::VisoreCarica;
            os::onClaimStepForTests([&](os::ClaimStep passo) {
                if (passo != os::ClaimStep::Named || !stampata.isEmpty() || !QFileInfo::exists(Base()))
                    return;
                stampata = testsupport::LeggiTutto(Base());
                if (subito)
                    metti();
            });
            const bool visore = s.strada == Strada::VisoreCarica || s.strada == Strada::VisoreUscita;
            std::unique_ptr<ft::ModalWindow<VediDoc>> finestra;
            if (visore)
                finestra = std::make_unique<ft::ModalWindow<VediDoc>>("VediDoc", [&](VediDoc& w) {
                    if (s.strada == Strada::VisoreUscita) {
                        EXPECT_FALSE(QFileInfo::exists(Base())); // the name is free while it shows
                        metti();
                    }
                    w.Mv_end.trigger();
                });
            Apri([&](PrintBol& w) {
                switch (s.strada) {
                case Strada::Pulizia:
                case Strada::Script: ft::click(w.Command1[cmdStampa]); break;
                case Strada::Invio: w.Command1[cmdInvia].setValue(true); break;
                case Strada::VisoreCarica:
                case Strada::VisoreUscita: ft::click(w.Command1[cmdVisualizza]); break;
                }
            });
            os::onClaimStepForTests({});
            if (visore) {
                EXPECT_EQ(finestra->runs(), 1);
            }
            ASSERT_EQ(lavoro.FileCreati, QStringList{Base()});
            if (s.strada == Strada::Script) {
                metti();
                ASSERT_TRUE(testsupport::ScriviTutto(ditta.cartella() + "via", "via"));
                AttendiScript();
            }
            EXPECT_EQ(testsupport::LeggiTutto(Base()), messo);
            for (const QString& n : QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(aperto.modello.CartellaDocumenti + n);
            risposte.clear();
        }
    }
}

// A consignee and goods in Turkish, Polish and Romanian print their nearest letters in the print
// file, which the viewer shows; what has no near letter is told before the viewer opens.
TEST_F(Dialogo, LettersOutsideTheCodePagePrintNearOrAreTold)
{
    Articolo(1, {{"Bol31Descrizione1", QStringLiteral("MACCHINE")},
                 {"Bol44Descrizione1", QString::fromUtf8("İSTANBUL ŞİŞLİ ŁÓDŹ € ŐRÖS ăţ 😀 中")}});
    Testata({{"Bol05Articoli", 1}, {"Bol08Destinatario1", QString::fromUtf8("BRAȘOV TİCARET")}});
    QString mostrato;
    ft::ModalWindow<VediDoc> visore("VediDoc", [&mostrato](VediDoc& w) {
        mostrato = w.RichTextBox1.Text();
        w.Mv_end.trigger();
    });
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdVisualizza]); });
    EXPECT_EQ(visore.runs(), 1);
    EXPECT_TRUE(mostrato.contains(QString::fromUtf8("ISTANBUL SISLI LÓDZ € ORÖS at ? ?"))) << mostrato.toStdString();
    EXPECT_TRUE(mostrato.contains(QStringLiteral("BRASOV TICARET"))) << mostrato.toStdString();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.shown().front().text, QString::fromUtf8("ATTENZIONE: NEL FILE DI STAMPA I CARATTERI\n😀 中\n"
                                                               "SONO STAMPATI COME \"?\" (NESSUNA LETTERA SIMILE)"));

    // Every letter with a near one: nothing to tell.
    Db().execute(QStringLiteral("DELETE FROM ModelloArticoli WHERE BolBaseRif = ?"), {chiave});
    Articolo(1, {{"Bol44Descrizione1", QString::fromUtf8("ŁÓDŹ")}});
    Testata({{"Bol08Destinatario1", QStringLiteral("BRASOV")}});
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdVisualizza]); });
    EXPECT_EQ(visore.runs(), 2);
    EXPECT_TRUE(risposte.shown().empty());
}

// A link planted in the documents folder under the print's name and its "~" companion's: the
// files outside the folder stay as they were.
TEST_F(Dialogo, APrintNeverWritesThroughALink)
{
    Posiziona(); // the documents folder of the declaration
    const QString altrove = ditta.cartella() + QStringLiteral("altrove/");
    ASSERT_TRUE(QDir().mkpath(altrove));
    ASSERT_TRUE(QDir().mkpath(aperto.modello.CartellaDocumenti));
    QFile dogana(altrove + QStringLiteral("dogana.mdb"));
    ASSERT_TRUE(dogana.open(QIODevice::WriteOnly));
    dogana.write("SQLite format 3");
    dogana.close();
    const QString documenti = QStringLiteral("../altrove/dogana.mdb");
    ASSERT_TRUE(QFile::link(documenti, Base()));
    ASSERT_TRUE(QFile::link(documenti, Base() + QLatin1Char('~')));
    ASSERT_TRUE(QFile::link(documenti, Base() + QStringLiteral("_1~")));
    {
        ft::ModalWindow<VediDoc> visore("VediDoc", [](VediDoc& w) {
            EXPECT_FALSE(w.RichTextBox1.Text().contains(QStringLiteral("SQLite")));
            w.Mv_end.trigger();
        });
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdVisualizza]); });
        EXPECT_EQ(visore.runs(), 1);
    }
    ASSERT_TRUE(dogana.open(QIODevice::ReadOnly));
    EXPECT_EQ(dogana.readAll(), "SQLite format 3");
    EXPECT_TRUE(QFileInfo(Base()).isSymLink());
    EXPECT_EQ(lavoro.FileCreati, QStringList{Base() + QStringLiteral("_1")});
    // The links are not the program's: they stay, and the viewer's copy went beside them.
    EXPECT_TRUE(QFileInfo(Base() + QLatin1Char('~')).isSymLink());
    EXPECT_TRUE(QFileInfo(Base() + QStringLiteral("_1~")).isSymLink());
    EXPECT_EQ(QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QFileInfo(Base()).fileName(), QFileInfo(Base()).fileName() + "_1~",
                           QFileInfo(Base()).fileName() + "~"}));
}

// A print file this print could not write is never handed to the print script: the file of
// another declaration under that name stays as it was.
TEST_F(Dialogo, APrintFileNotWrittenIsNeverHandedToTheScript)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "D");
    Script();
    Sistema("W95");
    struct Caso {
        const char* documenti; // PATH DOCUMENTI
        int risposta;          // to the file error
        const char* messaggio;
    };
    const Caso casi[] = {
        {"doc[1]", forms::vbOK, "Il nome dell'archivio %1 non e' corretto"},
        {"manca/doc", forms::vbCancel, "Questo percorso non esiste."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.documenti);
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"), c.documenti);
        Posiziona();
        const QString vecchio = Base();
        const bool cartella = QFileInfo(QFileInfo(vecchio).path()).isDir();
        if (cartella) {
            QFile f(vecchio);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("BOLLA DI UN'ALTRA DITTA\r\n");
        }
        risposte.clear();
        risposte.push(c.risposta);
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        AttendiScript();
        ASSERT_FALSE(risposte.shown().empty());
        const QString atteso = QString::fromUtf8(c.messaggio);
        EXPECT_EQ(risposte.shown().back().text, atteso.contains(QStringLiteral("%1")) ? atteso.arg(vecchio) : atteso);
        EXPECT_TRUE(lavoro.FileCreati.isEmpty());
        EXPECT_TRUE(InviiInCorso().inCorso.empty());
        EXPECT_FALSE(QFileInfo::exists(ditta.cartella() + QStringLiteral("copia")));
        if (cartella) {
            QFile f(vecchio);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "BOLLA DI UN'ALTRA DITTA\r\n");
        }
    }

    // The file of another declaration that cannot be rewritten: the print writes beside it.
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"), QString());
    Posiziona();
    QDir().mkpath(aperto.modello.CartellaDocumenti);
    {
        QFile f(Base());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BOLLA DI UN'ALTRA DITTA\r\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
    }
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    AttendiScript();
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(lavoro.FileCreati, QStringList{Base() + QStringLiteral("_1")});
    QFile copia(ditta.cartella() + QStringLiteral("copia"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QByteArray stampato = copia.readAll();
    EXPECT_FALSE(stampato.isEmpty());
    EXPECT_NE(stampato, "BOLLA DI UN'ALTRA DITTA\r\n");
    QFile vecchio(Base());
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), "BOLLA DI UN'ALTRA DITTA\r\n");
}

TEST_F(Dialogo, Picture)
{
    Articoli(2);
    Testata({{"BolDFS", "S"}, {"BolDocCod", "EUR1"}});
    Apri(
        [this](PrintBol& w) {
            ft::click(w.Option1[5]);
            w.Txt[cOra].setText("07");
            w.Txt[cMinuti].setText("05");
            const QImage img = testsupport::screenshot(w.widget(), QStringLiteral("PrintBol"));
            // The whole dialog of a new model with an EDI user and the advance notice chosen.
            EXPECT_EQ(img.size(), w.widget()->size());
            EXPECT_EQ(w.Caption(), QStringLiteral("STAMPA BOLLA %1").arg(aperto.modello.ChiaveModello));
            QStringList opzioni;
            for (int i = 1; i <= 5; ++i) {
                opzioni << w.Option1[i].Caption();
                EXPECT_TRUE(testsupport::NelQuadro(img, w.widget(), w.Option1[i]));
            }
            EXPECT_EQ(opzioni, (QStringList{"MODELLO BASE", "COMPLEMENTARI", "STAMPA UNICA", "STAMPA EUR1",
                                            "Ora prevista part."}));
            // The two time boxes side by side, at the bottom right of the options' frame.
            for (int i : {cOra, cMinuti})
                EXPECT_TRUE(testsupport::NelQuadro(img, w.widget(), w.Txt[i]));
            EXPECT_EQ(w.Txt[cOra].Text(), "07");
            EXPECT_EQ(w.Txt[cMinuti].Text(), "05");
            EXPECT_EQ(w.Txt[cOra].Top(), w.Txt[cMinuti].Top());
            EXPECT_LT(w.Txt[cOra].Left(), w.Txt[cMinuti].Left());
            EXPECT_GT(w.Txt[cOra].Top(), w.Option1[4].Top());
            EXPECT_GT(w.Txt[cOra].Left(), w.Frame1.Width() / 2);
            // The commands of a new model in one column, top to bottom, right of the frame.
            QStringList comandi;
            for (int i : {cmdInvia, cmdStampa, cmdVisualizza, cmdUscita}) {
                EXPECT_TRUE(testsupport::NelQuadro(img, w.widget(), w.Command1[i]));
                EXPECT_EQ(w.Command1[i].Left(), w.Command1[cmdInvia].Left());
                EXPECT_GT(w.Command1[i].Left(), w.Frame1.Left() + w.Frame1.Width());
                comandi << w.Command1[i].Caption();
            }
            EXPECT_EQ(comandi, (QStringList{"&INVIA", "&STAMPA", "&VISUALIZZA", "&USCITA"}));
            EXPECT_LT(w.Command1[cmdInvia].Top(), w.Command1[cmdStampa].Top());
            EXPECT_LT(w.Command1[cmdStampa].Top(), w.Command1[cmdVisualizza].Top());
            EXPECT_LT(w.Command1[cmdVisualizza].Top(), w.Command1[cmdUscita].Top());
            EXPECT_FALSE(w.Command1[cmdRistampa].Visible());
            EXPECT_FALSE(w.Command1[cmdRinumera].Visible());
            ft::click(w.Command1[cmdUscita]);
        },
        true);
}

} // namespace

namespace {

// A declaration under the simplified procedure, series S41 (last number 41), not numbered yet.
class Refusi : public Dialogo {
protected:
    void SetUp() override
    {
        Dialogo::SetUp();
        Db().execute(QStringLiteral("INSERT INTO TabellaSerieSemplificata (SspCodice, SspGruppoCarico, "
                                    "SspUltimoCarico) VALUES ('S41', '', 41)"));
        Testata({{"BolDFS", "S"}, {"BolSeriePS", "S41"}, {"BolNumeroPS", 0}});
    }
    qint32 NumeroMemorizzato()
    {
        auto rs = Db().openSnapshot(QStringLiteral("SELECT BolNumeroPS FROM Modellobase WHERE BolKey = ?"), {chiave});
        return rs->field("BolNumeroPS").value().toInt();
    }
    // The header row's register number and date, as stored.
    std::pair<qint32, QVariant> NumeroEData()
    {
        auto rs = Db().openSnapshot(QStringLiteral("SELECT BolNumeroPS, BolDataPS FROM Modellobase WHERE BolKey = ?"),
                                    {chiave});
        return {rs->field("BolNumeroPS").value().toInt(), rs->field("BolDataPS").value()};
    }
    qint32 UltimoCarico()
    {
        auto rs = Db().openSnapshot(
            QStringLiteral("SELECT SspUltimoCarico FROM TabellaSerieSemplificata WHERE SspCodice = 'S41'"));
        return rs->field("SspUltimoCarico").value().toInt();
    }
    // The print files of the declaration in the documents folder.
    QStringList FileStampa() const
    {
        return QDir(aperto.modello.CartellaDocumenti).entryList({QStringLiteral("EX*")}, QDir::Files | QDir::System);
    }
    // INVIA (the file for sending of an entry with an EDI user), `intorno` around the click;
    // USCITA when the dialog stays.
    void Invia(const std::function<void(const std::function<void()>&)>& intorno = {})
    {
        Apri(
            [&intorno](PrintBol& w) {
                const auto invia = [&w] { ft::click(w.Command1[cmdInvia]); };
                if (intorno)
                    intorno(invia);
                else
                    invia();
                if (w.Loaded())
                    ft::click(w.Command1[cmdUscita]);
            },
            true);
    }
};

} // namespace

// Another program holds the database while the number is given: the print is refused, its file
// is closed and gone and no number is stored; the next print works, under the same name.
TEST_F(Refusi, ABusyDatabaseAtTheNumberingLeavesNothingOpen)
{
    dao::defaultWorkspace().setBusyTimeout(100);
    Invia([](const std::function<void()>& invia) {
        dao::Workspace altro;
        auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
        dao::Transaction tiene(altro);
        db->execute(QStringLiteral("UPDATE TabellaSerieSemplificata SET SspRiqA = '' WHERE SspCodice = 'S41'"));
        invia();
        tiene.rollback();
    });
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("3218"))) << risposte.last().text.toStdString();
    EXPECT_TRUE(shared::NumeriFileAperti().empty());
    EXPECT_TRUE(lavoro.FileCreati.isEmpty());
    EXPECT_EQ(FileStampa(), QStringList());
    EXPECT_EQ(NumeroMemorizzato(), 0);
    dao::defaultWorkspace().setBusyTimeout(10000);
    risposte.clear();
    risposte.push(forms::vbCancel); // to a file error, were one shown
    Invia();
    EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
    EXPECT_EQ(lavoro.FileCreati, QStringList{Base()});
    EXPECT_TRUE(QFileInfo(Base()).size() > 0);
    EXPECT_EQ(NumeroMemorizzato(), 42);
    EXPECT_TRUE(shared::NumeriFileAperti().empty());
}

// STAMPA UNICA of two articles whose numbering is refused (another program writing the database):
// the print ends there, the complementary sheets are not made.
TEST_F(Refusi, ARefusedNumberingMakesNoComplementarySheets)
{
    Articoli(2);
    Testata({{"BolCumulativa", "N"}});
    dao::defaultWorkspace().setBusyTimeout(100);
    printer::RecordingPrinter registro;
    Apri(
        [](PrintBol& w) {
            ft::click(w.Option1[3]);
            ASSERT_EQ(ScelteStampaBolla().OpzioneStampa, 3);
            testsupport::FileInScrittura altro(shared::avvio.PercorsoDogana);
            ft::click(w.Command1[cmdInvia]);
        },
        true);
    dao::defaultWorkspace().setBusyTimeout(10000);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("3218"))) << risposte.last().text.toStdString();
    EXPECT_TRUE(lavoro.FileCreati.isEmpty());
    EXPECT_EQ(FileStampa(), QStringList());
    for (int i = 0; i < registro.count(); ++i)
        EXPECT_FALSE(registro.document(i).ended);
    EXPECT_EQ(NumeroMemorizzato(), 0);
    EXPECT_TRUE(shared::NumeriFileAperti().empty());
}

// Another program holds the models' database whole (as BEGIN EXCLUSIVE in a database shell): the
// print cannot open its tables and says so, Retry asks again; nothing is printed, no number used.
TEST_F(Refusi, TablesThatCannotBeOpenedAreSaid)
{
    dao::defaultWorkspace().setBusyTimeout(100);
    printer::RecordingPrinter registro;
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    Apri([](PrintBol& w) {
        {
            // The other program keeps the whole file once it has written it: no one reads it.
            dao::Workspace altro;
            auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
            db->execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            dao::Transaction scrittura(altro);
            db->execute(QStringLiteral("UPDATE Modellobase SET BolCumulativa = BolCumulativa"));
            scrittura.commit();
            ft::click(w.Command1[cmdStampa]);
            db.reset();
        }
        EXPECT_FALSE(w.Loaded());
    });
    dao::defaultWorkspace().setBusyTimeout(10000);
    ASSERT_EQ(risposte.shown().size(), 2u);
    for (const auto& box : risposte.shown()) {
        EXPECT_EQ(box.title, "ERRORE IN APERTURA MODELLO ARTICOLI");
        EXPECT_EQ(box.buttons & 0xF, forms::vbRetryCancel);
    }
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    EXPECT_EQ(registro.count(), 0);
    EXPECT_TRUE(lavoro.FileCreati.isEmpty());
    EXPECT_EQ(FileStampa(), QStringList());
    EXPECT_EQ(NumeroMemorizzato(), 0);
    EXPECT_EQ(UltimoCarico(), 41);
}

// The documents table or the duties table that cannot be opened (gone from the models' database):
// each says so under its own title, Retry asks again; without the duties table nothing is printed
// and no number used.
TEST_F(Refusi, TheDocumentsAndDutiesTablesThatCannotBeOpenedAreSaid)
{
    struct Caso {
        const char* tabella;
        const char* titolo;
        bool stampa;
    };
    const Caso casi[] = {
        {"ModelloDocAll", "ERRORE IN APERTURA TABELLA DOCUMENTI ALLEGATI", true},
        {"ModelloTributi", "ERRORE IN APERTURA MODELLO TRIBUTI", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tabella);
        const QString tabella = QLatin1String(c.tabella);
        Db().execute(QStringLiteral("ALTER TABLE ") + tabella + QStringLiteral(" RENAME TO Via"));
        printer::RecordingPrinter registro;
        risposte.clear();
        risposte.push(forms::vbRetry);
        risposte.push(forms::vbCancel);
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        Db().execute(QStringLiteral("ALTER TABLE Via RENAME TO ") + tabella);
        ASSERT_GE(risposte.shown().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(risposte.shown()[i].title, c.titolo);
            EXPECT_EQ(risposte.shown()[i].buttons & 0xF, forms::vbRetryCancel);
        }
        if (!c.stampa) {
            EXPECT_EQ(risposte.shown().size(), 2u);
            EXPECT_EQ(registro.count(), 0);
            EXPECT_TRUE(lavoro.FileCreati.isEmpty());
            EXPECT_EQ(FileStampa(), QStringList());
            EXPECT_EQ(NumeroMemorizzato(), 0);
        }
    }
}

// A print file that cannot be made: the print stops before the number, which stays unused.
// A sheet on a paper smaller than the form, placed from the corner of the printable area and
// shifted by its offsets (-X 5, -Y 5): the notice says the shift it applied.
TEST_F(Refusi, TheNoticeOfASmallerPaperSaysTheOffsetsApplied)
{
    Abbina("BEXB", "laser_ufficio");
    Sistema("WNT");
    Imposta("BEXB-X", "5");
    Imposta("BEXB-Y", "5");
    printer::RecordingPrinter registro;
    registro.paper("laser_ufficio", 12240, 15840, "Letter (216 x 279 mm)", QMarginsF(360, 720, 360, 720));
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QString testo = risposte.last().text;
    EXPECT_TRUE(
        testo.startsWith("MODELLO BASE: LA CARTA DI Laser Ufficio (laser_ufficio) E' Letter (216 x 279 mm) E "
                         "LA STAMPANTE VI STAMPA SOLO SU 203 x 254 mm (MARGINI DI 13 mm IN ALTO, 6 mm A "
                         "SINISTRA, 6 mm A DESTRA, 13 mm IN BASSO), MENO DEL MODULO (279 x 305 mm).\nIL MODULO "
                         "E' STAMPATO DALL'ANGOLO IN ALTO A SINISTRA DELL'AREA STAMPABILE, SPOSTATO DI 5 COLONNE "
                         "E 5 RIGHE (-X, -Y), SENZA RIDUZIONI: RESTANO FUORI LE COLONNE DALLA "))
        << testo.toStdString();
}

TEST_F(Refusi, NoPrintFileNoNumber)
{
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                      QStringLiteral("manca/doc"));
    risposte.push(forms::vbCancel);
    Invia();
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.shown().front().text, "Questo percorso non esiste.");
    EXPECT_EQ(NumeroMemorizzato(), 0);
    EXPECT_EQ(UltimoCarico(), 41);
    EXPECT_TRUE(lavoro.FileCreati.isEmpty());
    EXPECT_TRUE(shared::NumeriFileAperti().empty());
}

// An empty file under the print's name that no mark of the program's proves its own (the user's,
// one another program is about to fill, one an earlier version left) stays, however old: the print
// takes the next free name.
TEST_F(Refusi, AnEmptyFileWithoutTheProgramsMarkKeepsItsName)
{
    Posiziona();
    ASSERT_TRUE(QDir().mkpath(aperto.modello.CartellaDocumenti));
    {
        QFile f(Base());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    Invia();
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(lavoro.FileCreati, QStringList{Base() + "_1"});
    EXPECT_EQ(FileStampa(), (QStringList{QFileInfo(Base()).fileName(), QFileInfo(Base()).fileName() + "_1"}));
    EXPECT_EQ(QFileInfo(Base()).size(), 0);
}

namespace {

// The room left on the disk for the print files and the PDF while it lives (negative: no limit),
// or their sync or close failing alone, every write having gone through.
struct DiscoPieno {
    enum Passo { Scrittura, Sync, Chiusura };
    DiscoPieno(qint64 byte, Passo passo) : passo_(passo)
    {
        os::setRoomForTests(byte);
        if (passo != Scrittura)
            os::failStepForTests(Step(), EIO);
    }
    ~DiscoPieno()
    {
        os::setRoomForTests(-1);
        if (passo_ != Scrittura)
            os::failStepForTests(Step(), 0);
    }
    os::OutputStep Step() const { return passo_ == Sync ? os::OutputStep::Sync : os::OutputStep::Close; }
    Passo passo_;
};

} // namespace

// A print file cut short (a full disk), or whose sync or close alone fails, is never used: the
// file error, no file under its name, and nothing shown, sent, handed to the script or printed;
// the PDF likewise.
TEST_F(Refusi, APrintFileNotWrittenWholeIsNeverUsed)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Script();
    Sistema("WNT"); // a print file written whole would stay
    shared::ScriviIni(shared::avvio.PercorsoIni, "PATH", "PDF", QString());
    Posiziona();
    const QString cartella = QFileInfo(aperto.modello.CartellaDocumenti + QStringLiteral("x")).absolutePath();
    const QString pieno = QStringLiteral("Non c'è più spazio sul disco   ") + cartella;

    // The sizes of a whole print file and of its PDF.
    Imposta("BEXBDW", "P");
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    ASSERT_TRUE(risposte.last().text.startsWith("PDF CREATO: ")) << risposte.last().text.toStdString();
    risposte.clear();
    const qint64 file = QFileInfo(Base()).size();
    const qint64 pdf = QFileInfo(Base() + QStringLiteral(".pdf")).size();
    ASSERT_GT(file, 0);
    ASSERT_GT(pdf, 1000);
    QFile::remove(Base());
    QFile::remove(Base() + QStringLiteral(".pdf"));

    struct Caso {
        const char* nome;
        const char* uscita; // BEXBDW
        int comando;
        bool edi;
        qint64 spazio;
        bool intero = false; // the print file is whole (and stays, on "WNT")
        DiscoPieno::Passo passo = DiscoPieno::Scrittura;
    };
    const Caso casi[] = {
        {"view", "W", cmdVisualizza, false, 200},
        {"file to send", "W", cmdInvia, true, 200},
        {"script", "D", cmdStampa, false, 200},
        {"printer", "W", cmdStampa, false, 200},
        {"PDF, its print file cut", "P", cmdStampa, false, 200},
        {"PDF cut", "P", cmdStampa, false, file + pdf / 2, true},
        {"PDF cut at its last bytes", "P", cmdStampa, false, file + pdf - 1, true},
        {"view, its sync failing", "W", cmdVisualizza, false, -1, false, DiscoPieno::Sync},
        {"script, its sync failing", "D", cmdStampa, false, -1, false, DiscoPieno::Sync},
        {"printer, its close failing", "W", cmdStampa, false, -1, false, DiscoPieno::Chiusura},
        {"PDF, its close failing", "P", cmdStampa, false, -1, false, DiscoPieno::Chiusura},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Imposta("BEXBDW", c.uscita);
        risposte.clear();
        printer::RecordingPrinter registro;
        ft::ModalWindow<VediDoc> visore("VediDoc", [](VediDoc& w) { w.Mv_end.trigger(); });
        {
            DiscoPieno disco(c.spazio, c.passo);
            const int comando = c.comando;
            Apri([comando](PrintBol& w) { ft::click(w.Command1[comando]); }, c.edi);
        }
        AttendiScript();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, c.passo == DiscoPieno::Scrittura
                                            ? pieno
                                            : QStringLiteral("Errore di I/O sul DEVICE del file   ") + cartella);
        EXPECT_EQ(FileStampa(), c.intero ? QStringList{QFileInfo(Base()).fileName()} : QStringList());
        QFile::remove(Base());
        EXPECT_EQ(QDir(cartella).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(visore.runs(), 0);
        EXPECT_FALSE(QFileInfo::exists(ditta.cartella() + QStringLiteral("copia")));
        EXPECT_TRUE(shared::NumeriFileAperti().empty());
        for (int i = 0; i < registro.count(); ++i)
            EXPECT_FALSE(registro.document(i).ended);
    }
}

// A print ended at any write (the program killed, the machine off) leaves no file cut short under
// a print's name: at each write of the print files and the PDFs of a base sheet and its
// complementary sheets, every file under a print's name is already whole as it ends.
TEST_F(Dialogo, APrintCutAtAnyWriteLeavesNoHalfFileUnderAPrintsName)
{
    Articoli(4);
    Testata({{"BolCumulativa", "U"}});
    Sistema("WNT"); // the files stay
    shared::ScriviIni(shared::avvio.PercorsoIni, "PATH", "PDF", QString());
    Imposta("BEXBDW", "P");
    Imposta("BEXCDW", "P");
    Posiziona();
    const QString cartella = aperto.modello.CartellaDocumenti;
    const auto contenuti = [&cartella] {
        std::map<QString, QByteArray> visti;
        for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile f(cartella + nome);
            visti[nome] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(illeggibile)");
        }
        return visti;
    };
    std::vector<std::map<QString, QByteArray>> aOgniScrittura;
    os::onWriteForTests([&](const os::NewFile&) { aOgniScrittura.push_back(contenuti()); });
    printer::RecordingPrinter registro; // the PDFs are drawn, not the queues
    Apri([](PrintBol& w) {
        w.Option1[3].setValue(true);
        ft::click(w.Command1[cmdStampa]);
    });
    os::onWriteForTests({});
    for (const auto& r : risposte.shown())
        ASSERT_TRUE(r.text.startsWith("PDF CREATO: ")) << r.text.toStdString();
    const std::map<QString, QByteArray> finali = contenuti();
    QStringList nomi;
    for (const auto& [nome, dati] : finali)
        nomi << nome;
    const QString b = QFileInfo(Base()).fileName(), c = QStringLiteral("EXC") + b.mid(3);
    ASSERT_EQ(nomi, (QStringList{b, b + ".pdf", c, c + ".pdf"}));
    ASSERT_GT(aOgniScrittura.size(), 4u);
    for (size_t i = 0; i < aOgniScrittura.size(); ++i) {
        for (const auto& [nome, dati] : aOgniScrittura[i]) {
            ASSERT_TRUE(finali.count(nome)) << "write " << i << ": " << nome.toStdString();
            EXPECT_EQ(dati, finali.at(nome)) << "write " << i << ": " << nome.toStdString() << " cut short";
        }
    }
}

// A queue whose paper (A4) is smaller than the form: the sheet goes on it from its top left corner
// and the broker is told, in one notice at the end of the print, which part of each sheet falls off
// the paper and which rows lose text there, the complementary sheets' as well as the base sheet's
// (on the same queue or on one with a paper and margins of its own); where even the sheet's first
// column lies off it, nothing is printed and no register number is taken.
TEST_F(Refusi, EverySheetsPaperIsSaidInOneNoticeOrRefusedBeforeTheNumber)
{
    Abbina("BEXB", "aghi");
    Abbina("BEXC", "aghi");
    Sistema("WNT");
    Articoli(4);
    for (int articolo : {1, 2})
        Aggiorna(QStringLiteral("ModelloArticoli"), QStringLiteral("BolBaseRif"),
                 {{"Bol40PrecAllibramento", QStringLiteral("DOC. PRECEDENTE 2013 N. 0000099999")}},
                 QStringLiteral("Bol32Articolo"), articolo);
    const QString a4 = QStringLiteral("LA CARTA DI STAMPANTE AD AGHI (aghi) E' A4 (210 x 297 mm), PIU' PICCOLA DEL "
                                      "MODULO (279 x 305 mm).\nIL MODULO E' STAMPATO DALL'ANGOLO IN ALTO A SINISTRA, "
                                      "SENZA RIDUZIONI: RESTANO FUORI DALLA CARTA LE COLONNE DALLA 76 E LE RIGHE "
                                      "DALLA 71.\n");
    const auto avvisi = [this] {
        QStringList carte;
        for (const auto& r : risposte.shown())
            if (r.text.startsWith("MODELLO BASE: ") || r.text.startsWith("COMPLEMENTARI: ")) {
                carte << r.text;
                EXPECT_EQ(r.title, "STAMPA");
            }
        return carte;
    };
    struct Caso {
        const char* nome;
        const char* complementari; // the queue of the complementary sheets
        QString detto;
    };
    const Caso casi[] = {
        {"both on A4", "aghi",
         "MODELLO BASE: " + a4 + "TESTO TAGLIATO ALLE RIGHE 34.\n\nCOMPLEMENTARI: " + a4 +
             "TESTO TAGLIATO ALLE RIGHE 14, 28, 42."},
        {"the complementary sheets on a Letter laser", "laser_ufficio",
         "MODELLO BASE: " + a4 +
             "TESTO TAGLIATO ALLE RIGHE 34.\n\nCOMPLEMENTARI: LA CARTA DI Laser Ufficio (laser_ufficio) E' Letter "
             "(216 x 279 mm) E LA STAMPANTE VI STAMPA SOLO SU 203 x 254 mm (MARGINI DI 13 mm IN ALTO, 6 mm A "
             "SINISTRA, 6 mm A DESTRA, 13 mm IN BASSO), MENO DEL MODULO (279 x 305 mm).\nIL MODULO E' STAMPATO "
             "DALL'ANGOLO IN ALTO A SINISTRA DELL'AREA STAMPABILE, SENZA RIDUZIONI: RESTANO FUORI LE COLONNE DALLA "
             "74 E LE RIGHE DALLA 61.\nTESTO TAGLIATO ALLE RIGHE 14, 28, 42, 68."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Abbina("BEXC", c.complementari);
        Testata({{"BolNumeroPS", 0}});
        risposte.clear();
        printer::RecordingPrinter registro;
        registro.paper("aghi", 11906, 16838, "A4 (210 x 297 mm)");
        registro.paper("laser_ufficio", 12240, 15840, "Letter (216 x 279 mm)", QMarginsF(360, 720, 360, 720));
        Apri([](PrintBol& w) {
            ft::click(w.Option1[3]);
            ft::click(w.Command1[cmdStampa]);
        });
        ASSERT_EQ(registro.count(), 2); // base and complementary sheets
        EXPECT_EQ(avvisi(), QStringList{c.detto});
        EXPECT_EQ(NumeroMemorizzato(), 42);
    }
    Abbina("BEXC", "aghi");
    {
        Testata({{"BolNumeroPS", 0}});
        Imposta("BEXB-X", "80"); // the first column beyond the A4 paper
        risposte.clear();
        printer::RecordingPrinter registro;
        registro.paper("aghi", 11906, 16838, "A4 (210 x 297 mm)");
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text,
                  "Errore nel settaggio della stampante\nSTAMPA NON ESEGUITA SU STAMPANTE AD AGHI "
                  "(aghi): la carta A4 (210 x 297 mm) non contiene l'inizio del modulo "
                  "(colonna 88, riga 1)");
        ASSERT_EQ(registro.count(), 1);
        EXPECT_FALSE(registro.document(0).ended);
        EXPECT_EQ(NumeroMemorizzato(), 0);
        EXPECT_TRUE(lavoro.FileCreati.isEmpty());
    }
}

// Numbers stored wider than their fields, printed into the PDF: read back, each is the value as
// read, rounded to its box, or "*" across it, never a smaller number; the print says them.
TEST_F(Dialogo, NumbersWiderThanTheirFieldsInThePdfAndTheNotice)
{
    SARVEL_SERVE_PROGRAMMA("pdftotext", "poppler-utils");
    const QString cartella = BaseInPdf();
    Testata({{"Bol22MonetaFatturato", "USD"}, {"Bol23Cambio", 1.23456789}});
    Articolo(1, {{"Bol35Lordo", 123456789.123}, {"Bol38Netto", 12345678901234.0}});
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    EXPECT_TRUE(Testi().contains("NUMERI CHE IL LORO RIQUADRO NON CONTIENE INTERI:\n"
                                 "RIQUADRO 35 DELL'ARTICOLO 1: 123456789.123 STAMPATO 123456789.1\n"
                                 "RIQUADRO 38 DELL'ARTICOLO 1: 12345678901234 STAMPATO ***********"))
        << Testi().join("\n---\n").toStdString();
    const QStringList parole = ParolePdf(cartella);
    EXPECT_TRUE(parole.contains("1.234568"));
    EXPECT_TRUE(parole.contains("123456789.1"));
    EXPECT_TRUE(parole.contains("***********"));
    EXPECT_FALSE(parole.contains("12345678901"));
    EXPECT_FALSE(parole.contains("1.234567"));
}

// The print file's name held by a user's file: the print file takes the next free name, and each
// PDF the first free of the PDF's own names, one suffix at most (never "_1_1").
TEST_F(Dialogo, APdfTakesOneSuffixWhenThePrintFilesNameIsHeld)
{
    const QString cartella = BaseInPdf();
    Sistema("W95");
    Posiziona();
    ASSERT_TRUE(testsupport::ScriviTutto(Base(), "DOCUMENTO DELL'UTENTE"));
    const QString nome = QFileInfo(Base()).fileName();
    for (int i = 0; i < 2; ++i) {
        risposte.clear();
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        ASSERT_FALSE(risposte.shown().empty());
        EXPECT_EQ(risposte.shown().front().text.section('\n', 0, 0),
                  "PDF CREATO: " + nome + (i ? QStringLiteral("_1.pdf") : QStringLiteral(".pdf")));
    }
    EXPECT_EQ(QDir(cartella).entryList({"*.pdf"}, QDir::Files), (QStringList{nome + ".pdf", nome + "_1.pdf"}));
    EXPECT_EQ(testsupport::LeggiTutto(Base()), "DOCUMENTO DELL'UTENTE");
}

// A number whose last decimal is a 5 with no exact binary form (the binary value just below the
// half) is rounded half up from the value as it reads back, at each box's width, under either
// decimal separator: read back from the PDF, never a digit lower; the notice quotes the value.
TEST_F(Dialogo, HalvesRoundUpFromTheStoredDecimalInEveryBox)
{
    SARVEL_SERVE_PROGRAMMA("pdftotext", "poppler-utils");
    const QString cartella = BaseInPdf();
    struct Riquadro {
        const char* colonna;
        bool articolo;
        double valore;
        const char* stampato; // as read back
        const char* binario;  // what the binary value rounds to
        const char* detto;    // the notice's line ("" when the box holds it whole)
    };
    // Each print, its boxes (12 of 15 columns, 22 of 13, 23 of 8, 35, 38 and 41 of 11, 46 of 14).
    const std::vector<std::vector<Riquadro>> stampe = {
        {
            {"Bol12ElementiValore", false, 9999999999999.95, "10000000000000", "9999999999999.9",
             "RIQUADRO 12: 9999999999999.95 STAMPATO 10000000000000"},
            {"Bol22ImportoFatturato", false, 12345678900.05, "12345678900.1", "12345678900.0",
             "RIQUADRO 22: 12345678900.05 STAMPATO 12345678900.1"},
            {"Bol23Cambio", false, 12.345675, "12.34568", "12.34567", ""},
            {"Bol35Lordo", true, 123456789.05, "123456789.1", "123456789.0",
             "RIQUADRO 35 DELL'ARTICOLO 1: 123456789.05 STAMPATO 123456789.1"},
            {"Bol38Netto", true, 1234567.8905, "1234567.891", "1234567.890",
             "RIQUADRO 38 DELL'ARTICOLO 1: 1234567.8905 STAMPATO 1234567.891"},
            {"Bol41SecondaUnita", true, 1.0000015, "1.000002", "1.000001", ""},
            {"Bol46ValoreStatistico", true, 123456789012.95, "123456789013.0", "123456789012.9",
             "RIQUADRO 46 DELL'ARTICOLO 1: 123456789012.95 STAMPATO 123456789013.0"},
        },
        {
            {"Bol12ElementiValore", false, 2.005, "2.01", "2.00", ""},
            {"Bol22ImportoFatturato", false, 12.385, "12.39", "12.38", ""},
            {"Bol46ValoreStatistico", true, 100.005, "100.01", "100.00", ""},
        },
    };
    for (const char* sep : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(sep);
        for (const auto& riquadri : stampe) {
            SCOPED_TRACE(std::string(sep) + " " + riquadri.front().colonna);
            QDir(cartella).removeRecursively();
            QDir().mkpath(cartella);
            QVariantMap testata{{"Bol22MonetaFatturato", "USD"}}, articolo;
            QStringList detti;
            for (const Riquadro& r : riquadri) {
                (r.articolo ? articolo : testata)[r.colonna] = r.valore;
                if (*r.detto)
                    detti << r.detto;
            }
            Testata(testata);
            Db().execute(QStringLiteral("DELETE FROM ModelloArticoli WHERE BolBaseRif = ?"), {chiave});
            Articolo(1, articolo);
            risposte.clear();
            Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
            if (!detti.isEmpty()) {
                EXPECT_TRUE(Testi().contains("NUMERI CHE IL LORO RIQUADRO NON CONTIENE INTERI:\n" + detti.join('\n')))
                    << Testi().join("\n---\n").toStdString();
            }
            const QStringList parole = ParolePdf(cartella);
            for (const Riquadro& r : riquadri) {
                EXPECT_TRUE(parole.contains(r.stampato)) << r.colonna << " " << r.stampato;
                EXPECT_FALSE(parole.contains(r.binario)) << r.colonna << " " << r.binario;
            }
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

// Output P (and W, which sends the same PDF): the characters no installed font draws are listed in
// the message the print file uses; the letters a font draws are not.
TEST_F(Dialogo, ThePdfListsTheCharactersNoFontDraws)
{
    SARVEL_SERVE_PROGRAMMA("fc-list", "fontconfig");
    QProcess emoji;
    emoji.start("fc-list", {":charset=1f3fd", "family"});
    ASSERT_TRUE(emoji.waitForFinished(10000));
    const bool conEmoji = !emoji.readAllStandardOutput().trimmed().isEmpty();
    BaseInPdf();
    const QString testo = QString::fromUtf8("ăîșț ěčřů 🇹🇷 ŐŰ 👍🏽 Ω");
    // In the article block (box 44) and in the header's lines (box 9).
    for (const bool articolo : {true, false}) {
        SCOPED_TRACE(articolo ? "box 44" : "box 9");
        Db().execute(QStringLiteral("DELETE FROM ModelloArticoli WHERE BolBaseRif = ?"), {chiave});
        Articolo(1, {{"Bol44Descrizione1", articolo ? testo : QString()}});
        Testata({{"Bol09Descrizione2", articolo ? QString() : testo}});
        risposte.clear();
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        ASSERT_FALSE(risposte.shown().empty());
        const QString detto = risposte.last().text;
        // A colour emoji font draws nothing into the PDF either: the same two, whatever is installed.
        EXPECT_EQ(detto, QString::fromUtf8("ATTENZIONE: NEL PDF I CARATTERI\n🇹🇷 👍🏽\n"
                                           "RESTANO IN BIANCO (NESSUN CARATTERE INSTALLATO LI DISEGNA)"))
            << detto.toStdString() << (conEmoji ? " (an emoji font is installed)" : "");
    }
}

namespace {

// The print on a CUPS server of the test's own: its queues are the printers (skipped where cupsd
// cannot start).
class CodeVere : public Refusi {
protected:
    void SetUp() override
    {
        Refusi::SetUp();
        if (!server.ready())
            SARVEL_MANCA_PROGRAMMA(server.whyNot().toStdString());
        ASSERT_TRUE(server.addQueue("PDFQ", "Coda PDF"));
        printer::setPrinterList(nullptr);
    }
    void TearDown() override { printer::setPrinterList(&stampanti); }

    // A print script that hands the file to the queue it is given, with lp.
    void ScriptLp() { Script("#!/bin/sh\nexec lp -s -d \"$2\" \"$1\"\n"); }

    // The print stopped with the page set-up's error `motivo`, its only box, before the register
    // number; `lavori` jobs on PDFQ.
    void FermataPrimaDelNumero(const QString& motivo, int lavori)
    {
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "Errore nel settaggio della stampante\n" + motivo);
        EXPECT_EQ(NumeroMemorizzato(), 0);
        EXPECT_EQ(server.jobTitles("PDFQ").size(), lavori);
    }

    testsupport::ServerCups server;
};

} // namespace

// Output D through the print script: the paired queue is asked before the script runs, as for
// output W. Stopped, the script hands it the file and the broker is told the print waits; refusing
// jobs, nothing is handed over and no register number is stored.
TEST_F(CodeVere, TheScriptsQueueIsAskedBeforeTheScriptRuns)
{
    Abbina("BEXB", "PDFQ");
    Imposta("BEXBDW", "D");
    Sistema("W95");
    ScriptLp();
    server.run("cupsdisable", {"PDFQ"});
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    AttendiScript();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text,
              "LA CODA Coda PDF (PDFQ) E' FERMA: LA STAMPA " + QFileInfo(Base()).fileName() + " RESTA IN ATTESA");
    EXPECT_EQ(server.jobTitles("PDFQ").size(), 1);
    EXPECT_EQ(NumeroMemorizzato(), 42);

    server.run("cupsenable", {"PDFQ"});
    server.run("cupsreject", {"PDFQ"});
    Testata({{"BolNumeroPS", 0}});
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    AttendiScript();
    FermataPrimaDelNumero("STAMPA NON ESEGUITA SU Coda PDF (PDFQ): la coda non accetta lavori", 1);
}

// Output W to a stopped queue on a "W95" system: the print file stays while the queue holds the
// job and goes once the job has left the queue printed.
TEST_F(CodeVere, AStoppedQueueKeepsThePrintFileUntilTheJobHasLeftIt)
{
    Abbina("BEXB", "PDFQ");
    Sistema("W95");
    server.run("cupsdisable", {"PDFQ"});
    // While the notice is shown the file is the held job's: no mark of a file the print deletes
    // itself, so that a program killed there leaves it for the job.
    bool segnato = true;
    risposte.onShow = [&](const forms::ShownBox&) {
        segnato = QFileInfo::exists(QFileInfo(Base()).absolutePath() + "/." + QFileInfo(Base()).fileName() + ".copia");
    };
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text,
              "LA CODA Coda PDF (PDFQ) E' FERMA: LA STAMPA " + QFileInfo(Base()).fileName() + " RESTA IN ATTESA");
    EXPECT_FALSE(segnato);
    EXPECT_TRUE(QFileInfo::exists(Base()));
    // Still held a while later.
    QEventLoop attesa;
    QTimer::singleShot(2500, &attesa, &QEventLoop::quit);
    attesa.exec();
    EXPECT_TRUE(QFileInfo::exists(Base()));

    server.run("cupsenable", {"PDFQ"});
    EXPECT_TRUE(server.waitOutput("PDFQ").startsWith("%PDF"));
    EXPECT_TRUE(testsupport::AttendiCiclo([this] { return !QFileInfo::exists(Base()); }, 15000));
}

// A document the user saves over the print file while a stopped queue holds its job: once the job
// has left the queue printed, the print lets go of the name and the document stays.
TEST_F(CodeVere, AFileSavedOverAHeldPrintStaysOnceTheJobHasPrinted)
{
    Abbina("BEXB", "PDFQ");
    Sistema("W95");
    server.run("cupsdisable", {"PDFQ"});
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QString segno = QFileInfo(Base()).absolutePath() + "/." + QFileInfo(Base()).fileName() + ".attesa";
    ASSERT_TRUE(QFileInfo::exists(segno));
    const QByteArray documento = "{\\rtf1 DOCUMENTO DELL'UTENTE}";
    ASSERT_TRUE(testsupport::ScriviTutto(Base() + ".nuovo", documento));
    ASSERT_EQ(::rename(QFile::encodeName(Base() + ".nuovo").constData(), QFile::encodeName(Base()).constData()), 0);

    server.run("cupsenable", {"PDFQ"});
    EXPECT_TRUE(server.waitOutput("PDFQ").startsWith("%PDF"));
    // The watch has seen the job leave the queue: its mark goes.
    EXPECT_TRUE(testsupport::AttendiCiclo([&] { return !QFileInfo::exists(segno); }, 15000));
    EXPECT_EQ(testsupport::LeggiTutto(Base()), documento);
}

// The job a stopped queue held is cancelled there: the print file stays for another try.
TEST_F(CodeVere, AHeldJobCancelledKeepsThePrintFile)
{
    Abbina("BEXB", "PDFQ");
    Sistema("W95");
    server.run("cupsdisable", {"PDFQ"});
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    ASSERT_EQ(server.jobTitles("PDFQ").size(), 1);
    QString errore;
    server.run("cancel", {"-a", "PDFQ"}, &errore);
    ASSERT_EQ(errore, "");
    // The queue is asked every 2 s: twice, and a margin.
    EXPECT_FALSE(testsupport::AttendiCiclo([this] { return !QFileInfo::exists(Base()); }, 5000));
}

// Output W sends a PDF to the queue: the characters no installed font draws stay blank on the
// printer, which the warning names (not a PDF the broker never sees).
TEST_F(CodeVere, ThePrinterIsNamedWhereTheCharactersNoFontDrawsStayBlank)
{
    Abbina("BEXB", "PDFQ");
    Sistema("WNT");
    Articolo(1, {{"Bol44Descrizione1", QString::fromUtf8("ăîșț 🇹🇷 Ω")}});
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().text, QString::fromUtf8("ATTENZIONE: NELLA STAMPA SU Coda PDF (PDFQ) I CARATTERI\n🇹🇷\n"
                                                      "RESTANO IN BIANCO (NESSUN CARATTERE INSTALLATO LI DISEGNA)"));
}

// A print file held for a stopped queue carries a mark from before the box that says so, so that a
// print after the program was closed or killed (its watch on the queue gone) clears it once the job
// has left the queue printed and takes the declaration's own name again, not one of its "_1" to
// "_99".
TEST_F(CodeVere, AFileHeldForAStoppedQueueIsMarkedAndClearedOnceItsJobHasPrinted)
{
    Abbina("BEXB", "PDFQ");
    Sistema("W95");
    server.run("cupsdisable", {"PDFQ"});
    // What a program killed while the box says the queue is stopped leaves: the file, marked.
    QByteArray segnoAlRiquadro = "(no box)";
    risposte.onShow = [&](const forms::ShownBox& b) {
        if (b.text.contains("E' FERMA"))
            segnoAlRiquadro = testsupport::LeggiTutto(QFileInfo(Base()).absolutePath() + "/." +
                                                      QFileInfo(Base()).fileName() + ".attesa");
    };
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    risposte.onShow = nullptr;
    // The program closed: its watch on the queue, which the windows below would otherwise run
    // every 2 s on a slow machine, is gone.
    ChiudiControlloCodePerTest();
    EXPECT_TRUE(segnoAlRiquadro.contains("\ncoda ")) << segnoAlRiquadro.toStdString();
    const QString file = Base();
    const QString segno = QFileInfo(file).absolutePath() + "/." + QFileInfo(file).fileName() + ".attesa";
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(testsupport::LeggiTutto(segno).contains("\ncoda ")) << testsupport::LeggiTutto(segno).toStdString();

    // The job prints with no event loop running: as after the program has closed.
    server.run("cupsenable", {"PDFQ"});
    ASSERT_TRUE(server.waitOutput("PDFQ").startsWith("%PDF"));
    // The same mark made by another computer sharing the folder (its queue's job of that number is
    // not this server's): never judged here, the file stays.
    {
        const QByteArray nostro = testsupport::LeggiTutto(segno);
        os::MarkRecord altro = os::readMark(segno);
        altro.owner.computer = "altro-computer";
        ASSERT_TRUE(testsupport::ScriviTutto(segno, os::markText(altro)));
        Testata({{"BolNumeroPS", 0}});
        risposte.clear();
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        EXPECT_EQ(lavoro.FileCreati, QStringList{file + "_1"});
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(testsupport::LeggiTutto(segno), os::markText(altro));
        ASSERT_TRUE(testsupport::ScriviTutto(segno, nostro));
    }
    Testata({{"BolNumeroPS", 0}});
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    EXPECT_EQ(lavoro.FileCreati, QStringList{file});
    EXPECT_FALSE(QFileInfo::exists(segno));
    EXPECT_EQ(FileStampa(), QStringList());
}

// Each road on which a print removes a wait mark ".NAME.attesa" once its wait has ended, with
// another print's mark put at that name first (another computer's sharing the folder, or a later
// print's of this computer whose script still runs), beside that print's file: only the mark this
// print wrote, or the one a later start judged, goes; the other print's mark and file stay. With
// none put, the print's own mark goes, also on a share (which sets a file's last change again when
// it is renamed).
TEST_F(CodeVere, AWaitMarkGoesOnlyWhileItIsTheOneThisPrintWroteOrJudged)
{
    enum class Strada { ScriptChiuso, CodaChiusa, CodaSeguita, CodaAlRiquadro, Script };
    const struct {
        const char* caso;
        Strada strada;
    } strade[] = {
        {"a later print clears a file whose script ended after its program closed", Strada::ScriptChiuso},
        {"a later print clears a file whose held job printed after its program closed", Strada::CodaChiusa},
        {"the watch on a held job sees it printed", Strada::CodaSeguita},
        {"the watch on a held job, the other mark put while the notice shows", Strada::CodaAlRiquadro},
        {"the print script's end", Strada::Script},
    };
    enum class Altro { Computer, Stampa, Nessuno };
    const std::pair<Altro, const char*> altri[] = {
        {Altro::Computer, "another computer's mark"},
        {Altro::Stampa, "a later print's mark"},
        {Altro::Nessuno, "no other mark"},
    };
    struct Guardia {
        ~Guardia()
        {
            PrimaDiRimuovereSegnoAttesaPerTest({});
            os::setFileSystemForTests(os::FileSystemForTests::Real);
        }
    } guardia;
    Abbina("BEXB", "PDFQ");
    Sistema("W95");
    // The script waits for "via" before it ends.
    Script("#!/bin/sh\nd=\"$(dirname \"$0\")\"\nwhile [ ! -e \"$d/via\" ]; do sleep 0.05; done\n");
    QProcess finito;
    finito.start(QStringLiteral("true"));
    ASSERT_TRUE(finito.waitForFinished());
    const qint64 morto = finito.processId() ? finito.processId() : 999999;
    // The script of a later print of this computer, still running.
    QProcess vivo;
    vivo.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(vivo.waitForStarted());
    const QByteArray altraBolla = "BOLLA DELL'ALTRA STAMPA\r\n";
    for (const bool condivisa : {false, true})
        for (const auto& s : strade)
            for (const auto& [altro, nomeAltro] : altri) {
                SCOPED_TRACE(std::string(s.caso) + ", " + nomeAltro + (condivisa ? ", on a share" : ""));
                os::setFileSystemForTests(condivisa ? os::FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename
                                                    : os::FileSystemForTests::Real);
                Posiziona();
                const QString file = Base();
                const QString segno = QFileInfo(file).absolutePath() + "/." + QFileInfo(file).fileName() + ".attesa";
                Imposta("BEXBDW", s.strada == Strada::Script ? "D" : "W");
                QFile::remove(ditta.cartella() + "via");
                Testata({{"BolNumeroPS", 0}});
                risposte.clear();
                const bool coda = s.strada == Strada::CodaChiusa || s.strada == Strada::CodaSeguita ||
                                  s.strada == Strada::CodaAlRiquadro;
                server.run(coda ? "cupsdisable" : "cupsenable", {"PDFQ"});
                // The other print's mark, beside its file where the name is free.
                QByteArray suo;
                bool messo = false;
                bool visto = false; // the print came to remove the mark
                const auto metti = [&] {
                    if (!QFileInfo::exists(file)) {
                        ASSERT_TRUE(testsupport::ScriviTutto(file, altraBolla));
                    }
                    const os::MarkOwner chi = altro == Altro::Computer ? os::MarkOwner{"altro-computer", 4242, "boot:1"}
                                                                       : os::markOwner(vivo.processId());
                    suo = os::markText({chi, os::fileIdentity(file), {}});
                    ASSERT_EQ(os::replaceFile(segno, suo), 0);
                    messo = true;
                };
                if (s.strada == Strada::CodaAlRiquadro && altro != Altro::Nessuno)
                    risposte.onShow = [&](const forms::ShownBox& b) {
                        if (b.text.contains("E' FERMA"))
                            metti();
                    };
                PrimaDiRimuovereSegnoAttesaPerTest([&](const QString& rimosso) {
                    if (rimosso != segno || visto)
                        return;
                    visto = true;
                    if (altro != Altro::Nessuno && !messo)
                        metti();
                });
                if (s.strada == Strada::ScriptChiuso) {
                    // Left by a program closed before this start: the file and the mark of its
                    // script, ended since.
                    ASSERT_TRUE(testsupport::ScriviTutto(file, "BOLLA LASCIATA\r\n"));
                    ASSERT_EQ(os::replaceFile(segno, os::markText({os::markOwner(morto), os::fileIdentity(file), {}})),
                              0);
                }
                Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
                risposte.onShow = nullptr;
                switch (s.strada) {
                case Strada::ScriptChiuso: break;
                case Strada::CodaChiusa:
                    // The job prints with no event loop running: as after the program has closed.
                    ASSERT_TRUE(QFileInfo::exists(segno));
                    server.run("cupsenable", {"PDFQ"});
                    ASSERT_TRUE(server.waitOutput("PDFQ").startsWith("%PDF"));
                    Testata({{"BolNumeroPS", 0}});
                    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
                    break;
                case Strada::CodaSeguita:
                case Strada::CodaAlRiquadro:
                    ASSERT_TRUE(QFileInfo::exists(segno));
                    server.run("cupsenable", {"PDFQ"});
                    // The watch removes the print's file, then its mark.
                    EXPECT_TRUE(testsupport::AttendiCiclo([&] { return visto; }, 15000));
                    break;
                case Strada::Script:
                    ASSERT_TRUE(QFileInfo::exists(segno));
                    ASSERT_TRUE(testsupport::ScriviTutto(ditta.cartella() + "via", "via"));
                    AttendiScript();
                    break;
                }
                PrimaDiRimuovereSegnoAttesaPerTest({});
                EXPECT_TRUE(visto);
                if (altro == Altro::Nessuno) {
                    EXPECT_FALSE(QFileInfo::exists(segno));
                } else {
                    EXPECT_TRUE(messo);
                    EXPECT_EQ(testsupport::LeggiTutto(segno), suo);
                    if (s.strada != Strada::CodaAlRiquadro) {
                        EXPECT_EQ(testsupport::LeggiTutto(file), altraBolla);
                    }
                }
                for (const QString& n : QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files | QDir::Hidden))
                    QFile::remove(aperto.modello.CartellaDocumenti + n);
            }
    vivo.kill();
    vivo.waitForFinished();
}

// The print server stops while the chooser is open: the printer chosen is named.
TEST_F(CodeVere, AServerGoneUnderTheChooserNamesThePrinterChosen)
{
    Abbina("BEXB", "PDFQ", "S");
    ft::ModalWindow<shared::frmPRT> chooser("frmPRT", [this](shared::frmPRT& f) {
        EXPECT_TRUE(f.Option1[0].Value()); // the paired queue, marked
        server.stop();
        ft::click(f.Command1[0]);
    });
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(chooser.runs(), 1);
    ASSERT_FALSE(risposte.shown().empty());
    const QString testo = risposte.last().text;
    EXPECT_TRUE(testo.startsWith("Errore nel settaggio della stampante\nSTAMPA NON ESEGUITA SU Coda PDF (PDFQ): il "
                                 "server di stampa "))
        << testo.toStdString();
    EXPECT_EQ(NumeroMemorizzato(), 0);
}

// The complementary sheets' queue is removed while the print asks whether to go on (the base
// sheet printed on its own queue): the sheets stop on that queue with its name, and nothing goes
// to the default queue in its place.
TEST_F(CodeVere, AQueueRemovedWhileThePrintAsksStopsThePrintThere)
{
    ASSERT_TRUE(server.addQueue("LETQ", "Coda Letter"));
    ASSERT_TRUE(server.addQueue("DEFQ", "Predefinita"));
    server.run("lpadmin", {"-d", "DEFQ"});
    Articoli(4);
    Testata({{"BolCumulativa", "N"}});
    Abbina("BEXB", "PDFQ");
    Abbina("BEXC", "LETQ");
    Sistema("WNT");
    risposte.onShow = [this](const forms::ShownBox& b) {
        if (b.text.startsWith("BOLLA BASE NON ANCORA STAMPATA"))
            server.run("lpadmin", {"-x", "LETQ"});
    };
    Apri([](PrintBol& w) {
        w.Option1[3].setValue(true);
        ft::click(w.Command1[cmdStampa]);
    });
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().text, "Errore nel settaggio della stampante\n"
                                    "STAMPA NON ESEGUITA SU Coda Letter (LETQ): la coda non esiste");
    EXPECT_EQ(server.jobTitles("PDFQ").size(), 1);
    EXPECT_EQ(server.jobTitles("DEFQ"), QStringList());
}

// Output D, the queue marked in the chooser removed before CONFERMA: the sheet stops before the
// register number and the print script is never handed another queue.
TEST_F(CodeVere, AQueueRemovedInTheChooserStopsOutputDBeforeTheNumber)
{
    ASSERT_TRUE(server.addQueue("LETQ", "Coda Letter"));
    server.run("lpadmin", {"-d", "PDFQ"});
    Abbina("BEXB", "PDFQ", "S");
    Imposta("BEXBDW", "D");
    Sistema("W95");
    ScriptLp();
    ft::ModalWindow<shared::frmPRT> chooser("frmPRT", [this](shared::frmPRT& f) {
        for (int i = 0; i < f.Option1.Count(); ++i)
            if (f.Option1[i].Caption().contains("(LETQ)"))
                ft::click(f.Option1[i]);
        server.run("lpadmin", {"-x", "LETQ"});
        ft::click(f.Command1[0]);
    });
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    AttendiScript();
    ASSERT_EQ(chooser.runs(), 1);
    FermataPrimaDelNumero("STAMPA NON ESEGUITA SU Coda Letter (LETQ): la coda non esiste", 0);
}

// A queue that prints the whole sheet (a raw queue: no margins, the form's own size): the rows the
// start row pushes off the paper are said, counted as on the form; a start row beyond the paper
// stops the sheet before the register number.
TEST_F(CodeVere, AZeroMarginQueueSaysTheFormRowsTheOffsetsPushOff)
{
    Abbina("BEXB", "PDFQ");
    Sistema("WNT");
    Piede({{"BolDFirma3", "FIRMA DEL DICHIARANTE"}, {"BolDTimbro7", "TIMBRO"}});
    Imposta("BEXB-Y", "10");
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text,
              "MODELLO BASE: LA CARTA DI Coda PDF (PDFQ) E' 279 x 305 mm, QUANTO IL MODULO, STAMPATA FINO AI BORDI.\n"
              "IL MODULO E' STAMPATO SPOSTATO DI 0 COLONNE E 10 RIGHE (-X, -Y), SENZA RIDUZIONI: RESTANO FUORI "
              "DALLA CARTA LE RIGHE DALLA 63.\nTESTO TAGLIATO ALLE RIGHE 68.");
    EXPECT_EQ(server.jobTitles("PDFQ").size(), 1);
    EXPECT_EQ(NumeroMemorizzato(), 42);

    Imposta("BEXB-Y", "100");
    Testata({{"BolNumeroPS", 0}});
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    FermataPrimaDelNumero("STAMPA NON ESEGUITA SU Coda PDF (PDFQ): la carta 279 x 305 mm non contiene l'inizio del "
                          "modulo (colonna 8, riga 101)",
                          1);
}

// A queue without a driver chosen in the chooser of the print (the pairing asks for the printer)
// for output W: the broker is told there, as the pairing window tells it, and the print goes on
// (OK) or stops there (Cancel) with no job and no number.
TEST_F(CodeVere, ARawQueueChosenInTheChooserIsSaidThere)
{
    Abbina("BEXB", "PDFQ", "S");
    Sistema("WNT");
    ft::ModalWindow<shared::frmPRT> chooser("frmPRT", [](shared::frmPRT& f) {
        EXPECT_TRUE(f.Option1[0].Value());
        ft::click(f.Command1[0]);
    });
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(chooser.runs(), 1);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.shown().front().text,
              "LA CODA Coda PDF (PDFQ) NON HA DRIVER: IN STAMPA RICEVE IL MODULO IN PDF, COSI' COM'E'.\n"
              "UNA STAMPANTE CHE NON LEGGE IL PDF (COME LE STAMPANTI AD AGHI) NE STAMPA IL CONTENUTO COME TESTO: "
              "PER QUESTA IL DOCUMENTO BEXB VA STAMPATO CON L'USCITA D (FILE DI STAMPA).\n"
              "STAMPARE COMUNQUE SU QUESTA CODA?");
    EXPECT_EQ(risposte.shown().front().buttons, forms::vbOKCancel + forms::vbExclamation);
    EXPECT_EQ(server.jobTitles("PDFQ").size(), 1);
    EXPECT_EQ(NumeroMemorizzato(), 42);

    Testata({{"BolNumeroPS", 0}});
    risposte.clear();
    risposte.push(forms::vbCancel);
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(chooser.runs(), 2);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.startsWith("LA CODA Coda PDF (PDFQ) NON HA DRIVER"));
    EXPECT_EQ(server.jobTitles("PDFQ").size(), 1);
    EXPECT_EQ(NumeroMemorizzato(), 0);
    EXPECT_TRUE(lavoro.FileCreati.isEmpty());
}

// The printer's queue removed while a question of the print is open (a register series or group
// that does not exist, a queue without a driver chosen in the chooser), output W and D: the print
// stops there, naming the queue one way on every road (as it was known when chosen), no job
// anywhere (not on the default queue), no print file, and the header row keeps its number and date
// as they were.
TEST_F(CodeVere, AQueueRemovedWhileAQuestionOfThePrintIsOpenTakesNoNumber)
{
    server.run("lpadmin", {"-d", "PDFQ"});
    Db().execute(QStringLiteral("INSERT INTO TabellaSerieSemplificata (SspCodice, SspGruppoCarico, "
                                "SspUltimoCarico) VALUES ('S9', 'G9', 8)"));
    ScriptLp();
    Sistema("W95");
    struct Caso {
        const char* domanda; // the question open when the queue goes
        const char* serie;
        const char* chiedi; // the pairing asks for the printer: the chooser, LJ chosen
        const char* uscita;
        const char* detto; // the last box
    };
    const Caso casi[] = {
        {"REGISTRO P.S. PS99 INESISTENTE", "PS99", "N", "W",
         "STAMPA NON ESEGUITA SU Laser PCL (LJ): la coda non esiste"},
        {"REGISTRO P.S. PS99 INESISTENTE", "PS99", "N", "D",
         "STAMPA NON ESEGUITA SU Laser PCL (LJ): la coda non esiste"},
        {"GRUPPO P.S. G9 INESISTENTE", "S9", "N", "W", "STAMPA NON ESEGUITA SU Laser PCL (LJ): la coda non esiste"},
        {"GRUPPO P.S. G9 INESISTENTE", "S9", "N", "D", "STAMPA NON ESEGUITA SU Laser PCL (LJ): la coda non esiste"},
        {"LA CODA Laser PCL (LJ) NON HA DRIVER", "S41", "S", "W",
         "Errore nel settaggio della stampante\nSTAMPA NON ESEGUITA SU Laser PCL (LJ): la coda non esiste"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.domanda) + " " + c.uscita);
        ASSERT_TRUE(server.addQueue("LJ", "Laser PCL"));
        Abbina("BEXB", "LJ", c.chiedi);
        Imposta("BEXBDW", c.uscita);
        Testata({{"BolSeriePS", c.serie}, {"BolNumeroPS", 0}, {"BolDataPS", QVariant()}});
        const auto prima = NumeroEData();
        ft::ModalWindow<shared::frmPRT> chooser("frmPRT", [](shared::frmPRT& f) {
            for (int i = 0; i < f.Option1.Count(); ++i)
                if (f.Option1[i].Caption().contains("(LJ)"))
                    ft::click(f.Option1[i]);
            ft::click(f.Command1[0]);
        });
        bool chiesto = false;
        bool numerata = false; // the number stored at any box: taken, even if given back later
        risposte.clear();
        risposte.onShow = [&](const forms::ShownBox& b) {
            numerata = numerata || NumeroEData() != prima;
            if (!b.text.startsWith(c.domanda))
                return;
            chiesto = true;
            QString errore;
            server.run("lpadmin", {"-x", "LJ"}, &errore);
            EXPECT_EQ(errore, "");
        };
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        AttendiScript();
        risposte.onShow = nullptr;
        EXPECT_TRUE(chiesto);
        EXPECT_FALSE(numerata);
        ASSERT_FALSE(risposte.shown().empty());
        EXPECT_EQ(risposte.last().text, c.detto);
        EXPECT_EQ(NumeroEData(), prima);
        EXPECT_EQ(server.jobTitles("PDFQ"), QStringList());
        EXPECT_TRUE(lavoro.FileCreati.isEmpty());
        EXPECT_EQ(FileStampa(), QStringList());
    }
}

// Every name of the PDF taken (EXB...pdf and its "_1" to "_99"): the print stops before the register
// number, says so, and leaves neither a print file nor a PDF of its own.
TEST_F(Refusi, EveryPdfNameTakenTakesNoNumber)
{
    const QString cartella = BaseInPdf();
    const QString nome = QStringLiteral("EXB%1").arg(chiave % 10000, 4, 10, QLatin1Char('0')) + '0';
    for (int i = 0; i <= 99; ++i) {
        QFile f(cartella + nome + (i ? QStringLiteral("_%1").arg(i) : QString()) + ".pdf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool numerata = false; // the number stored at any box: taken, even if given back later
    risposte.onShow = [&](const forms::ShownBox&) { numerata = numerata || NumeroMemorizzato() != 0; };
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    risposte.onShow = nullptr;
    EXPECT_FALSE(numerata);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().text, "I nomi da " + nome + ".pdf a " + nome +
                                        "_99.pdf sono tutti occupati.\n"
                                        "Liberare la cartella   " +
                                        QDir(cartella).absolutePath());
    EXPECT_EQ(NumeroMemorizzato(), 0);
    EXPECT_EQ(QDir(cartella).entryList({"*.pdf"}, QDir::Files).size(), 100);
    EXPECT_EQ(FileStampa(), QStringList());
}

// A documents folder or a PDF folder that cannot be written (for root a read-only file system,
// for a normal user a folder without the right to write): the print stops before the register
// number.
TEST_F(Refusi, AFolderThatCannotBeWrittenTakesNoNumber)
{
    testsupport::DiscoVero disco(256);
    SARVEL_SOLO_LETTURA(disco);
    QDir().mkpath(disco.file("doc"));
    testsupport::SoloLettura soloLettura(disco, disco.file("doc"));
    ASSERT_TRUE(soloLettura.rendi());
    for (const char* cartella : {"DOCUMENTI", "PDF"}) {
        SCOPED_TRACE(cartella);
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                          cartella == QLatin1String("DOCUMENTI") ? disco.file("doc/") : QString());
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("PDF"), disco.file("doc/"));
        Imposta("BEXBDW", "P");
        risposte.clear();
        risposte.push(forms::vbCancel); // to a file error's Retry
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        ASSERT_FALSE(risposte.shown().empty());
        EXPECT_EQ(NumeroMemorizzato(), 0);
        EXPECT_TRUE(lavoro.FileCreati.isEmpty());
        // The PDF folder is named as the folder that cannot be written, not as a file error.
        if (cartella == QLatin1String("PDF")) {
            EXPECT_TRUE(risposte.last().text.endsWith("Cartella PDF non scrivibile: " + disco.file("doc/")))
                << risposte.last().text.toStdString();
        }
    }
}

// A print that fails after its register number is stored, before any page has left (its print
// file or PDF on a full disk, the queue refusing the job at its end, the print script missing):
// the number goes back, the header row as it was, and the notice does not call its numbers printed.
// Where no disk can be filled (not root) the other roads are tried all the same, and the case is
// then said skipped for the full disk's.
TEST_F(Refusi, APrintFromWhichNothingLeftGivesTheNumberBack)
{
    testsupport::DiscoVero disco(512);
    QDir().mkpath(disco.file("pieno"));
    Articolo(1, {{"Bol38Netto", 12345678901234.0}});
    struct Caso {
        const char* come;
        const char* uscita;
        std::function<void()> prepara;
        bool pieno = false; // on a full disk
    };
    printer::RecordingPrinter registro;
    const Caso casi[] = {
        {"print file on a full disk", "W",
         [&] {
             shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"),
                               disco.file("pieno/"));
             disco.riempi();
         },
         true},
        {"PDF on a full disk", "P",
         [&] {
             shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("PDF"),
                               disco.file("pieno/"));
             disco.riempi();
         },
         true},
        {"job refused at its end", "W",
         [&] { registro.refuse("laser_ufficio", printer::CallKind::End, "la coda non esiste"); }},
        {"print script missing", "D", [] {}},
        {"print script failing", "D", [this] { Script("#!/bin/sh\nexit 3\n"); }},
    };
    for (const Caso& c : casi) {
        if (c.pieno && !disco.montato())
            continue;
        SCOPED_TRACE(c.come);
        Imposta("BEXBDW", c.uscita);
        Abbina("BEXB", "laser_ufficio");
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("DOCUMENTI"), QString());
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("PDF"), QString());
        Testata({{"BolNumeroPS", 0}, {"BolDataPS", QVariant()}});
        const auto prima = NumeroEData();
        c.prepara();
        bool numerata = false; // the number stored while the print ran
        risposte.clear();
        risposte.onShow = [&](const forms::ShownBox&) { numerata = numerata || NumeroMemorizzato() != 0; };
        Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
        risposte.onShow = nullptr;
        disco.svuota();
        registro.refuse(QString());
        QFile::remove(ditta.cartella() + QStringLiteral("ZAPLIN.BAT"));
        EXPECT_TRUE(numerata);
        EXPECT_EQ(NumeroEData(), prima);
        EXPECT_EQ(aperto.modello.Testata.BolNumeroPS, 0);
        ASSERT_FALSE(risposte.shown().empty());
        for (const auto& b : risposte.shown())
            EXPECT_FALSE(b.text.contains("NUMERI CHE IL LORO RIQUADRO")) << b.text.toStdString();
    }
    // Nothing in the way: the number stays, and so does the notice.
    Imposta("BEXBDW", "W");
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    EXPECT_EQ(NumeroMemorizzato(), 42);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().text, "NUMERI CHE IL LORO RIQUADRO NON CONTIENE INTERI:\n"
                                    "RIQUADRO 38 DELL'ARTICOLO 1: 12345678901234 STAMPATO ***********");
    SARVEL_DISCO_VERO(disco);
}

// An error that ends the print on its way once the register number is stored (a data-layer error
// while the sheet goes on, here at the write of its print file): the dialog gives the print up, the
// number goes back (the header row and the model as they were), nothing of it stays, and the error
// is said.
TEST_F(Refusi, AnErrorAfterTheNumberIsStoredGivesItBack)
{
    Imposta("BEXBDW", "W");
    Abbina("BEXB", "laser_ufficio");
    printer::RecordingPrinter registro;
    Testata({{"BolNumeroPS", 0}, {"BolDataPS", QVariant()}});
    const auto prima = NumeroEData();
    bool lanciato = false;
    os::onWriteForTests([&](const os::NewFile&) {
        if (!lanciato && NumeroMemorizzato() != 0) {
            lanciato = true;
            throw dao::Error(dao::errCurrentlyLocked);
        }
    });
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    os::onWriteForTests({});
    EXPECT_TRUE(lanciato);
    EXPECT_EQ(NumeroEData(), prima);
    EXPECT_EQ(aperto.modello.Testata.BolNumeroPS, 0);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().text, QString::fromUtf8(dao::Error(dao::errCurrentlyLocked).what()));
    EXPECT_TRUE(lavoro.FileCreati.isEmpty());
    EXPECT_EQ(FileStampa(), QStringList());
    for (int i = 0; i < registro.count(); ++i)
        EXPECT_FALSE(registro.document(i).ended);
    EXPECT_TRUE(shared::NumeriFileAperti().empty());
}

// The notice of a view speaks of what will print, that of a file to send of what the file holds:
// neither of what has printed.
TEST_F(Dialogo, TheViewsAndTheSendFilesNoticeSayWhatTheyHold)
{
    Articolo(1, {{"Bol38Netto", 12345678901234.0}});
    ft::ModalWindow<VediDoc> visore("VediDoc", [](VediDoc& w) { w.Mv_end.trigger(); });
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdVisualizza]); });
    EXPECT_EQ(visore.runs(), 1);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.shown().front().text, "NUMERI CHE IL LORO RIQUADRO NON CONTIENE INTERI:\n"
                                             "RIQUADRO 38 DELL'ARTICOLO 1: 12345678901234 SARA' STAMPATO ***********");
    risposte.clear();
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdInvia]); }, true);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.shown().front().text, "NUMERI CHE IL LORO RIQUADRO NON CONTIENE INTERI:\n"
                                             "RIQUADRO 38 DELL'ARTICOLO 1: 12345678901234 NEL FILE ***********");
}

// A queue on an ordinary driver without custom sizes, A4: the broker is told of the paper.
TEST_F(CodeVere, AnA4QueueSaysWhatFallsOffThePaper)
{
    ASSERT_TRUE(server.addDriverQueue("PSA4", "Stampante A4", "drv:///sample.drv/generic.ppd", "A4"));
    Abbina("BEXB", "PSA4");
    Sistema("WNT");
    Apri([](PrintBol& w) { ft::click(w.Command1[cmdStampa]); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.startsWith(
        "MODELLO BASE: LA CARTA DI Stampante A4 (PSA4) E' A4 (210 x 297 mm) E LA STAMPANTE VI STAMPA SOLO SU 201 x "
        "289 mm (MARGINI DI 4 mm IN ALTO, 4 mm A SINISTRA, 4 mm A DESTRA, 4 mm IN BASSO), MENO DEL MODULO (279 x 305 "
        "mm).\n"))
        << risposte.last().text.toStdString();
    const QStringList lavori = server.jobTitles("PSA4");
    ASSERT_EQ(lavori.size(), 1);
}

namespace {
const char kDatiStampa[] = "SARVEL_DATI_STAMPA";
const char kChiaveStampa[] = "SARVEL_CHIAVE_STAMPA";
const char kSistemaFile[] = "SARVEL_SISTEMA_FILE";
} // namespace

// A program that prints a declaration's base and complementary sheets from the dialog, on the file
// system the test asks for, and stops at a write of the complementary sheets' PDF once their print
// file has its name: it says so there and waits, to be killed (a print handed to the script goes
// on to its end).
SARVEL_FIGLIO(StampaFinoAlPdf)
{
    os::setFileSystemForTests(os::FileSystemForTests(qEnvironmentVariableIntValue(kSistemaFile)));
    forms::ScriptedResponder risposte;
    printer::FixedPrinters stampanti{aiutostampa::Stampanti(), QStringLiteral("Laser Ufficio")};
    const QString dati = qEnvironmentVariable(kDatiStampa);
    auto& a = shared::avvio;
    a.PercorsoIni = dati + shared::FileIni;
    a.DittaCorrente = QStringLiteral("01");
    a.CartellaDati = a.CartellaAbbPrt = dati;
    a.PercorsoDogana = dati + QStringLiteral("01/") + shared::FileDogana;
    a.PercorsoTabdog = dati + shared::FileTabdog;
    a.CodiceDichiarante = QStringLiteral("STANDARD");
    dao::Workspace& ws = dao::defaultWorkspace();
    a.DbDogana = ws.openDatabase(a.PercorsoDogana);
    a.DbCompleto = ws.openDatabase(dati + QStringLiteral("01/") + shared::FileCompleto);
    a.DbTabdog = ws.openDatabase(a.PercorsoTabdog);
    shared::FissaOggi(QDate(2012, 3, 5));
    os::onWriteForTests([](const os::NewFile& f) {
        static bool fermo = false;
        const QString nome = QFileInfo(f.path()).fileName();
        // The PDF's pages go to the disk as they are drawn: the one written after the print file
        // took its name.
        if (!fermo && nome.startsWith(QLatin1String("EXC")) && nome.endsWith(QLatin1String(".pdf")) &&
            QFileInfo::exists(f.path().chopped(4))) {
            fermo = true;
            testsupport::ProntoFinoAlRilascio(); // killed here
        }
    });
    {
        model::ModelloAperto aperto;
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        const qint32 chiave = qEnvironmentVariableIntValue(kChiaveStampa);
        aperto.tabelle.RsTestata->seek(QStringLiteral("="), chiave);
        aperto.tabelle.RsPiede->seek(QStringLiteral("="), chiave);
        aperto.modello.ChiaveModello = chiave;
        model::LeggiTestata(aperto.modello, aperto.tabelle);
        model::LeggiPiede(aperto.modello, aperto.tabelle);
        LavoroStampa lavoro{aperto};
        ft::ModalWindow<PrintBol> driver("PrintBol", [](PrintBol& w) {
            w.Option1[3].setValue(true);
            ft::click(w.Command1[cmdStampa]);
        });
        MostraStampaBolla(lavoro);
    }
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    return 0;
}

namespace {

class Uccisa : public Dialogo {
protected:
    void SetUp() override
    {
        Dialogo::SetUp();
        Articoli(4);
        Testata({{"BolCumulativa", "U"}});
        shared::ScriviIni(shared::avvio.PercorsoIni, "PATH", "PDF", QString());
        Posiziona();
        b = QFileInfo(Base()).fileName();
        c = QStringLiteral("EXC") + b.mid(3);
    }
    // The print of the declaration in a program of its own on the file system `sistema`.
    std::unique_ptr<QProcess> Avvia(os::FileSystemForTests sistema)
    {
        return testsupport::AvviaFiglio("StampaFinoAlPdf",
                                        {{QString::fromLatin1(kDatiStampa), ditta.cartella()},
                                         {QString::fromLatin1(kChiaveStampa), QString::number(chiave)},
                                         {QString::fromLatin1(kSistemaFile), QString::number(int(sistema))}});
    }
    QStringList Nomi() const
    {
        return QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // What a start finds in the documents folder of a print ended long ago, after its clearing.
    QStringList DopoLAvvio() const
    {
        EXPECT_TRUE(testsupport::InvecchiaCartella(aperto.modello.CartellaDocumenti, 60));
        shared::RimuoviAvanziCartella(aperto.modello.CartellaDocumenti);
        return Nomi();
    }
    QString b, c; // the names of the base and complementary sheets' print files
};

} // namespace

// A print killed (SIGKILL, the machine off) while it draws its complementary sheets' PDF leaves its
// whole print files in the documents folder: the next start clears them as the print would have,
// on every kind of file system, once the program that printed no longer holds them, and later
// prints take their own names again. The PDF made stays, and so does every file of a print that
// keeps its files (a "WNT" system).
TEST_F(Uccisa, ThePrintFilesOfAPrintKilledAtItsPdfAreClearedAsThePrintWouldHave)
{
    Imposta("BEXBDW", "P");
    Imposta("BEXCDW", "P");
    using FS = os::FileSystemForTests;
    const struct {
        const char* caso;
        FS sistema;
        const char* sistemaOperativo;
        bool cancellati; // the print deletes its files
    } casi[] = {
        {"this file system", FS::Real, "W95", true},
        {"links without unnamed files (a FUSE view)", FS::NoUnnamed, "W95", true},
        {"no unnamed files, no links (FAT)", FS::NoUnnamedNoLinks, "W95", true},
        {"no links nor a rename that refuses to replace (a share)", FS::NoUnnamedNoLinksNoExclusiveRename, "W95", true},
        {"a WNT system keeps its print files", FS::Real, "WNT", false},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.caso);
        for (const QString& n : Nomi())
            QFile::remove(aperto.modello.CartellaDocumenti + n);
        Sistema(k.sistemaOperativo);
        // The starts that follow find the folder on the same file system (a share sets the last
        // change of each file again as it is renamed).
        struct Ripristino {
            ~Ripristino() { os::setFileSystemForTests(os::FileSystemForTests::Real); }
        } ripristino;
        os::setFileSystemForTests(k.sistema);
        auto figlio = Avvia(k.sistema);
        const QByteArray uscita = testsupport::AttendiPronto(*figlio, 60000);
        ASSERT_TRUE(uscita.contains("PRONTO")) << figlio->readAllStandardError().toStdString();
        const QStringList inStampa = Nomi();
        ASSERT_TRUE(inStampa.contains(b) && inStampa.contains(c) && inStampa.contains(b + ".pdf"))
            << inStampa.join(' ').toStdString();
        // A start meanwhile: the files of a print under way stay.
        EXPECT_EQ(DopoLAvvio(), inStampa);

        figlio->kill();
        ASSERT_TRUE(figlio->waitForFinished(20000));
        const QStringList lasciati = Nomi();
        ASSERT_TRUE(lasciati.contains(b) && lasciati.contains(c)) << lasciati.join(' ').toStdString();
        const QByteArray base = testsupport::LeggiTutto(aperto.modello.CartellaDocumenti + b);
        EXPECT_EQ(DopoLAvvio(), k.cancellati ? QStringList{b + ".pdf"} : (QStringList{b, b + ".pdf", c}))
            << "left by the kill: " << lasciati.join(' ').toStdString();
        if (!k.cancellati) {
            EXPECT_EQ(testsupport::LeggiTutto(aperto.modello.CartellaDocumenti + b), base);
        }

        risposte.clear();
        Apri([](PrintBol& w) {
            w.Option1[3].setValue(true);
            ft::click(w.Command1[cmdStampa]);
        });
        const QString cartella = aperto.modello.CartellaDocumenti;
        EXPECT_EQ(lavoro.FileCreati, k.cancellati ? (QStringList{cartella + b, cartella + c})
                                                  : (QStringList{cartella + b + "_1", cartella + c + "_1"}));
    }
}

// A print file handed to the print script is the script's: a program killed while its script
// still runs leaves the file, and the next start keeps it for the script, which reads it whole.
TEST_F(Uccisa, AFileHandedToTheScriptOfAKilledProgramStaysForTheScript)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Abbina("BEXC", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "D");
    Imposta("BEXCDW", "D");
    Sistema("W95");
    // The script ends the program that started it, then reads the file once the start has cleared
    // the folder ("via", put by the test after it; a minute at most): a start on a slow machine
    // still finds it running. The program may reach the complementary sheet's script before the
    // kill lands: each copy is named after its file.
    Script("#!/bin/sh\nkill -9 $PPID\nd=\"$(dirname \"$0\")\"\nn=\"$(basename \"$1\")\"\ni=0\n"
           "while [ ! -e \"$d/via\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done\n"
           "cp \"$1\" \"$d/$n.tmp\" && mv \"$d/$n.tmp\" \"$d/copia.$n\"\n");
    auto figlio = Avvia(os::FileSystemForTests::Real);
    ASSERT_TRUE(figlio->waitForFinished(60000));
    ASSERT_EQ(figlio->exitStatus(), QProcess::CrashExit) << figlio->readAllStandardError().toStdString();
    const QStringList lasciati = DopoLAvvio();
    ASSERT_TRUE(lasciati.contains(b)) << lasciati.join(' ').toStdString();
    const QByteArray stampa = testsupport::LeggiTutto(aperto.modello.CartellaDocumenti + b);
    EXPECT_FALSE(stampa.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ditta.cartella() + "copia." + b)) << "the script read the file before the start";
    ASSERT_TRUE(testsupport::ScriviTutto(ditta.cartella() + "via", "via"));
    ASSERT_TRUE(testsupport::AttendiFile(ditta.cartella() + "copia." + b, 20000));
    EXPECT_EQ(testsupport::LeggiTutto(ditta.cartella() + "copia." + b), stampa);
}
