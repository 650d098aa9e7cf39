// The co-holders window: what it proposes, the identifier checks with their messages, the registry
// lookup and insert, the party search, the keys, and what CONFERMA and USCITA leave in the header
// record and in the saved row.
#include "shared/accesso/Ricerca.h"
#include "Aiuto.h"

#include "editor/GesCoint.h"
#include "platform/forms/testdriver.h"
#include "shared/servizi/Controlli.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QStyle>

using namespace aiutoeditor;
namespace ft = forms::test;

namespace {

// An 11-digit VAT number with its right check digit, from its first ten digits.
QString PartitaIva(const QString& dieci)
{
    // Asks the checker itself for the digit. The ten digits go in with a 0 at the end: an empty
    // answer means that 0 was already right, any other answer is the digit to use. For 1111111111
    // the standard VAT sum is 5 + 10 = 15, so the digit is 5.
    const QString c = shared::ControllaPivaCf(dieci + "0");
    return dieci + (c.isEmpty() ? QStringLiteral("0") : c);
}

// Opens the header window before each test, because the co-holders window works on the header
// record in `aperto` and takes its position from header box 2. The tests drive it either directly
// through Mostra or by leaving header box 1 with a co-holder code.
class Cointestatari : public ConFinestra {
protected:
    void SetUp() override
    {
        ConFinestra::SetUp();
        ASSERT_TRUE(Apri(0));
        // The code for "several holders". It shows in the window's caption, and CONFERMA writes it
        // to the header in place of a VAT number.
        aperto.modello.EsportatoreSpeciale = "9";
        // Two parties of the registry with right VAT numbers.
        t().BolCFPI1 = "04567890126";
        t().BolCFPI2 = "02345670273";
    }
    void TearDown() override
    {
        // Tests that save through the header have already unloaded it, so it is abandoned only if
        // still open, and before the base class clears up.
        if (f && f->Loaded())
            abbandona();
        ConFinestra::TearDown();
    }
    // A reference to the live record: whoever needs the values from before an action must copy
    // them first.
    model::RecordTestata& t() { return aperto.modello.Testata; }

    // Shows the window; `passi` drives it, its boxes by index.
    void Mostra(std::function<void(editor::GesCoint&, testsupport::Guida&)> passi)
    {
        // The driver has to exist before the window opens, since MostraCointestatari comes back
        // only when the modal window is closed. For the same reason `passi` must end by closing
        // it, with a button or a key.
        ft::ModalWindow<editor::GesCoint> driver("GesCoint", [&](editor::GesCoint& w) {
            testsupport::Guida guida(w, &risposte);
            passi(w, guida.caselle(w.Txt));
        });
        editor::MostraCointestatari(f->Txt[2].Top(), aperto, collegamenti);
        // Without this count a window that never opened would pass, because the checks inside
        // `passi` would simply not run.
        EXPECT_EQ(driver.runs(), 1);
    }
    // Index of the box with the focus, or -1 with no focus. Other controls get 100 added, so that
    // CmdCoin[1] gives 101 and is not taken for box 1.
    static int inFronte(editor::GesCoint& w)
    {
        auto* c = w.ActiveControl();
        return !c ? -1 : c->Name() == "Txt" ? c->Index() : 100 + c->Index();
    }
};

TEST_F(Cointestatari, PrimaAperturaProponeDichiaranteEdEsportatore)
{
    // A blank first identifier is enough to bring up the proposal: BolCFPI2 still holds the number
    // from SetUp, yet box 2 is expected to show the exporter's.
    t().BolCFPI1 = " ";
    t().Bol14DichiarantePiva = "09876543210";
    t().Bol14Dichiarante1 = "STUDIO DOGANALE";
    t().Bol14Dichiarante2 = "VIA NON USATA";
    t().Bol14Dichiarante3 = "16100 GENOVA";
    t().Bol02SpeditorePiva = "01234560997";
    t().Bol02Speditore1 = "MECCANICA LIGURE SRL";
    t().Bol02Speditore2 = "VIA XX SETTEMBRE 12";
    t().Bol02Speditore3 = "16121 GENOVA";
    t().Bol02Speditore4 = "NON PROPOSTA";
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        EXPECT_EQ(w.Caption(), " COINTESTAZIONI:  9");
        const QStringList attese = {"09876543210",          "01234560997",         "STUDIO DOGANALE", "16100 GENOVA",
                                    "MECCANICA LIGURE SRL", "VIA XX SETTEMBRE 12", "16121 GENOVA"};
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(w.Txt[i].Text(), attese[i - 1]) << i;
        EXPECT_FALSE(w.Txt[8].Visible());
        EXPECT_FALSE(w.lbFatt.Visible());
        EXPECT_EQ(inFronte(w), 1);
        EXPECT_NEAR(w.Top(), f->Txt[2].Top() - 370, 15); // placed to the pixel
        EXPECT_NEAR(w.Left(), 130, 15);
        testsupport::screenshot(w.widget(), "GesCoint");
        ft::click(w.CmdCoin[1]);
    });
    // The outcome the window leaves for its caller: 1 after USCITA, 0 after CONFERMA.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);

    // Co-holders already stored are shown as they are.
    t().BolCFPI1 = "01234560997";
    t().BolCFPI2 = "02345670273";
    t().Bol02Speditore4 = "VIA RIVIERA 4";
    t().Bol02Speditore5 = "30121 VENEZIA";
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        const QStringList attese = {"01234560997",  "02345670273",   "MECCANICA LIGURE SRL", "VIA XX SETTEMBRE 12",
                                    "16121 GENOVA", "VIA RIVIERA 4", "30121 VENEZIA"};
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(w.Txt[i].Text(), attese[i - 1]) << i;
        ft::click(w.CmdCoin[1]);
    });
}

TEST_F(Cointestatari, IdentificativoErratoSegnalatoSubitoEIlFuocoTorna)
{
    // Right in length, wrong in its last digit: the standard VAT sum of the first ten is 21 + 18 =
    // 39, which calls for a 1. The expected message takes the digit from the checker, so that the
    // two cannot disagree.
    const QString errata = "01234560990";
    const QString cifra = shared::ControllaPivaCf(errata);
    ASSERT_FALSE(cifra.isEmpty());
    // The message below quotes a digit, so an answer of "!" would not do for this case.
    ASSERT_NE(cifra, "!");
    struct Caso {
        int casella;
        QString testo;
        QString messaggio;
    };
    // Eleven digits with a wrong last one get the message that names the right digit. A blank, an
    // empty box, twelve digits or ten get the "formally wrong" one. The wording also tells box 1
    // (SPEDITORE) from box 2 (COINTESTATARIO).
    const std::vector<Caso> casi = {
        {1, errata, "PARTITA IVA DELLO SPEDITORE ERRATA: CHECK-DIGIT=" + cifra},
        {2, errata, "PARTITA IVA DEL COINTESTATARIO ERRATA: CHECK-DIGIT=" + cifra},
        {1, " ", "PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA"},
        {2, "", "PARTITA IVA DEL COINTESTATARIO FORMALMENTE ERRATA"},
        {1, "012345609971", "PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA"},
        {2, "0123456099", "PARTITA IVA DEL COINTESTATARIO FORMALMENTE ERRATA"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        risposte.clear();
        Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
            guida.lascia(c.casella, c.testo, forms::vbKeyDown);
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_EQ(risposte.last().text, c.messaggio);
            EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. " + QString::number(c.casella));
            EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly | forms::vbCritical);
            // The Down key would have moved on; the failed check brings the focus back to the same
            // box.
            EXPECT_EQ(inFronte(w), c.casella);
            EXPECT_EQ(w.CampoInErrore(), 0);
            // USCITA with the mouse leaves without checking the box again.
            ft::click(w.CmdCoin[1]);
        });
        EXPECT_EQ(risposte.shown().size(), 1u);
    }
}

// A wrong identifier left by a click on USCITA closes the window with no message; left by a click
// on CONFERMA it is reported.
TEST_F(Cointestatari, CasellaErrataLasciataConUscitaSenzaMessaggio)
{
    const QString errata = "01234560990";
    const QString messaggio = "PARTITA IVA DEL COINTESTATARIO ERRATA: CHECK-DIGIT=" + shared::ControllaPivaCf(errata);
    // 1 is USCITA, 0 is CONFERMA.
    for (const int pulsante : {1, 0}) {
        SCOPED_TRACE(pulsante);
        risposte.clear();
        bool aperta = false;
        Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
            // The text is put in and the focus stays in the box, so it is the click on the button
            // that leaves it.
            guida.casella(2, errata);
            guida.clic(w.CmdCoin[pulsante]);
            aperta = w.Loaded();
            // A refused CONFERMA leaves the window open, and the modal call would not return
            // unless USCITA closed it.
            if (aperta)
                ft::click(w.CmdCoin[1]);
        });
        if (pulsante == 1) {
            EXPECT_FALSE(aperta);
            EXPECT_TRUE(risposte.shown().empty());
        } else {
            // Only the first message is fixed here, not how many follow it.
            ASSERT_FALSE(risposte.shown().empty());
            EXPECT_EQ(risposte.shown().front().text, messaggio);
        }
    }
}

// F2 counts as USCITA: it closes the window without checking the current box, whether that is
// empty or has a wrong check digit.
TEST_F(Cointestatari, CasellaErrataLasciataConF2SenzaMessaggio)
{
    for (const QString& testo : {QString(), QStringLiteral("01234560990")}) {
        SCOPED_TRACE(testo.toStdString());
        risposte.clear();
        // Starts as true so that the test fails if the steps never run.
        bool aperta = true;
        Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
            guida.casella(1, testo);
            guida.tasto(forms::vbKeyF2);
            aperta = w.Loaded();
        });
        EXPECT_FALSE(aperta);
        EXPECT_TRUE(risposte.shown().empty());
    }
}

TEST_F(Cointestatari, IdentificativoInAnagraficaCompilaLeRighe)
{
    // A code left from an earlier party, to show that the lookup replaces it with the code of the
    // party found, here 7.
    t().BolSpCoint = 77;
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        guida.lascia(1, "04567890126", forms::vbKeyDown);
        EXPECT_EQ(w.Txt[3].Text(), "TRASPORTI ADRIATICI SRL");
        // Postcode, town from column 7, the province in columns 34-35.
        EXPECT_EQ(w.Txt[4].Text(), "60121 ANCONA" + QString(21, ' ') + "AN");
        EXPECT_EQ(w.Txt[4].Text().size(), 35);
        EXPECT_EQ(aperto.modello.Testata.BolSpCoint, 7);
        guida.lascia(2, "02345670273", forms::vbKeyDown);
        // Co-holder 2 has a line more, so its address is shown too; co-holder 1 gets only name and
        // town.
        EXPECT_EQ(w.Txt[5].Text(), "CALZATURIFICIO BRENTA SPA");
        EXPECT_EQ(w.Txt[6].Text(), "VIA RIVIERA 4");
        EXPECT_EQ(w.Txt[7].Text(), "30121 VENEZIA" + QString(20, ' ') + "VE");
        EXPECT_EQ(inFronte(w), 3);
        ft::click(w.CmdCoin[1]);
    });
    EXPECT_TRUE(risposte.shown().empty());
    // USCITA keeps the code the check of box 1 wrote.
    EXPECT_EQ(t().BolSpCoint, 7);
}

TEST(RigaLocalitaCointestatario, CapLocalitaEProvincia)
{
    // Postcode and blank take 6 places, the town is padded to 26, then come a blank and the
    // province: 6 + 26 + 1 + 2 = 35.
    EXPECT_EQ(editor::RigaLocalitaCointestatario("20100", "MILANO", "MI"), "20100 MILANO" + QString(20, ' ') + " MI");
    // Without a province the town is padded to 35 places instead of 26, so with a postcode the
    // line is 6 + 35 = 41 long, here with only blanks at its end.
    EXPECT_EQ(editor::RigaLocalitaCointestatario("20100", "MILANO", "  "), "20100 MILANO" + QString(29, ' '));
    // A blank postcode takes no places at all, not even its separating blank: 8 letters + 27
    // blanks = 35.
    EXPECT_EQ(editor::RigaLocalitaCointestatario("     ", "NEW YORK", " "), "NEW YORK" + QString(27, ' '));
    // With a province the town is cut to 26 places. The 26th is the blank after PERSICETO, which
    // is why two blanks stand before BO.
    EXPECT_EQ(editor::RigaLocalitaCointestatario("", "SAN GIOVANNI IN PERSICETO BOLOGNESE", "BO"),
              "SAN GIOVANNI IN PERSICETO  BO");
}

TEST_F(Cointestatari, IdentificativoNuovoSiPuoInserire)
{
    // The number must pass the check digit, or the error message would come before the registry is
    // searched and the question would never be asked.
    const QString nuova = PartitaIva("1111111111");
    ASSERT_TRUE(shared::ControllaPivaCf(nuova).isEmpty());
    const QString domanda = nuova + "\nANAGRAFICA INESISTENTE: INSERISCI?";

    // No: the identifier stays as typed, the focus goes to the next box, no party code.
    t().BolSpCoint = 5;
    // Answers are queued before the window opens, because the question comes up while the box is
    // being left.
    risposte.push(forms::vbNo);
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        guida.lascia(1, nuova, forms::vbKeyDown);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, domanda);
        EXPECT_EQ(risposte.last().title, "SARVEL - ANAGRAFICA INESISTENTE");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbDefaultButton2);
        EXPECT_EQ(w.Txt[1].Text(), nuova);
        EXPECT_EQ(inFronte(w), 2);
        EXPECT_EQ(aperto.modello.Testata.BolSpCoint, 0);
        ft::click(w.CmdCoin[1]);
    });

    // Yes: the party entry window adds it, and its lines fill co-holder 2.
    int inserimenti = 0;
    // Takes the place of the party entry window. It finds the typed identifier already in
    // ClienteTrovato, fills in the rest of the record there and returns true for "added"; the
    // co-holders window then takes its lines from that same record.
    collegamenti.inserisciCliente = [&](model::ModelloAperto& a) {
        ++inserimenti;
        EXPECT_EQ(a.soggetti.TipoSoggetto, 9);
        EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodiceFiscale, nuova);
        shared::ricerche.ClienteTrovato.CliCodice = 55;
        shared::ricerche.ClienteTrovato.CliRagsoc = "NUOVA SRL";
        shared::ricerche.ClienteTrovato.CliIndirizzo = "VIA NUOVA 1";
        shared::ricerche.ClienteTrovato.CliCap = "20100";
        shared::ricerche.ClienteTrovato.CliLocalita = "MILANO";
        shared::ricerche.ClienteTrovato.CliProvincia = "MI";
        shared::ricerche.ClienteTrovato.CliPartitaIva = nuova;
        return true;
    };
    risposte.clear();
    risposte.push(forms::vbYes);
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        guida.lascia(2, nuova, forms::vbKeyDown);
        EXPECT_EQ(inserimenti, 1);
        EXPECT_EQ(w.Txt[5].Text(), "NUOVA SRL");
        EXPECT_EQ(w.Txt[6].Text(), "VIA NUOVA 1");
        EXPECT_EQ(w.Txt[7].Text(), "20100 MILANO" + QString(20, ' ') + " MI");
        EXPECT_EQ(inFronte(w), 3);
        // CONFERMA can go through because box 1 still holds the valid registry number from SetUp.
        ft::click(w.CmdCoin[0]);
    });
    EXPECT_EQ(t().BolCFPI2, nuova);
    EXPECT_EQ(t().Bol02Speditore3.rtrimmed(), "NUOVA SRL");
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
}

TEST_F(Cointestatari, RicercaF4SenzaSceltaLasciaLeCaselle)
{
    // Too short to be a valid identifier: F4 must pass it to the search as typed and show no error
    // message.
    t().BolCFPI1 = "0123";
    t().Bol02Speditore1 = "PRIMA RIGA";
    t().Bol02Speditore2 = "SECONDA RIGA";
    int ricerche = 0;
    qint32 scelta = 0;
    // With `scelta` at 0 it returns as a search closed without a choice. Otherwise it loads that
    // party into ClienteTrovato, where the window picks it up.
    collegamenti.cercaCliente = [&](model::ModelloAperto&) {
        ++ricerche;
        EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodiceFiscale, "0123");
        // The name must be blank when the search starts, so that a party found earlier is not
        // taken for a new choice.
        EXPECT_TRUE(shared::ricerche.ClienteTrovato.CliRagsoc.trimmed().isEmpty());
        if (scelta)
            shared::LeggiClientePerCodice(scelta);
    };
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        guida.fuoco(1);
        guida.tasto(forms::vbKeyF4);
        EXPECT_EQ(ricerche, 1);
        EXPECT_EQ(w.Txt[1].Text(), "0123");
        EXPECT_EQ(w.Txt[3].Text(), "PRIMA RIGA");
        EXPECT_EQ(w.Txt[4].Text(), "SECONDA RIGA");
        // A party chosen fills co-holder 1.
        scelta = 2;
        guida.fuoco(1);
        guida.tasto(forms::vbKeyF4);
        EXPECT_EQ(w.Txt[1].Text(), "02345670273");
        EXPECT_EQ(w.Txt[3].Text(), "CALZATURIFICIO BRENTA SPA");
        EXPECT_EQ(w.Txt[4].Text(), "30121 VENEZIA" + QString(20, ' ') + "VE");
        // F4 on a line box opens nothing.
        guida.fuoco(5);
        guida.tasto(forms::vbKeyF4);
        EXPECT_EQ(ricerche, 2);
        ft::click(w.CmdCoin[1]);
    });
    EXPECT_TRUE(risposte.shown().empty());
}

// Box 8 is hidden, so the round runs from 1 to 7: Down or Enter on 7 goes to 1, and Up on 1 goes
// to 7. Leaving box 1 also runs its check, which passes with the number from SetUp.
TEST_F(Cointestatari, TastiGiranoSulleCaselleVisibili)
{
    struct Caso {
        int da, tasto, a;
    };
    const Caso casi[] = {
        {7, forms::vbKeyDown, 1},
        {7, forms::vbKeyReturn, 1},
        {1, forms::vbKeyUp, 7},
        {3, forms::vbKeyReturn, 4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.da);
        Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
            guida.fuoco(c.da);
            guida.tasto(c.tasto);
            EXPECT_EQ(inFronte(w), c.a);
            ft::click(w.CmdCoin[1]);
        });
    }
    // Enter on a button presses none: it moves on from the box last current.
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        guida.fuoco(3);
        for (int pulsante : {0, 1}) {
            w.CmdCoin[pulsante].SetFocus();
            forms::DoEvents();
            guida.tasto(forms::vbKeyReturn);
            ASSERT_TRUE(w.Loaded()) << pulsante;
        }
        // One Enter on each of the two buttons, starting from box 3: 3 to 4, then 4 to 5.
        EXPECT_EQ(inFronte(w), 5);
        ft::click(w.CmdCoin[1]);
    });
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        guida.fuoco(6);
        w.Txt[6].setText("");
        // Real key presses, since the change to capitals is to be seen on typing; the box is
        // emptied first so that only the typed text remains.
        ft::typeText("via roma 1");
        EXPECT_EQ(w.Txt[6].Text(), "VIA ROMA 1");
        ft::click(w.CmdCoin[1]);
    });
}

TEST_F(Cointestatari, ConfermaScriveIlRiquadro2UscitaNo)
{
    // Values other than zero, so that it shows when CONFERMA sets both fields to 0 and that USCITA
    // leaves BolSpKmitt alone.
    t().BolCFFatt = 12.5;
    t().BolSpKmitt = 8;
    // A copy, not a reference: compared with the live record itself, the checks after USCITA could
    // not fail.
    const model::RecordTestata prima = t();
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        w.Txt[3].setText("  UNO  ");
        ft::click(w.CmdCoin[1]);
    });
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    EXPECT_EQ(t().Bol02Speditore1, prima.Bol02Speditore1);
    EXPECT_EQ(t().Bol02SpeditorePiva, prima.Bol02SpeditorePiva);
    EXPECT_EQ(t().BolSpKmitt, 8);

    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        // The identifiers checked first (the check fills the lines), then the lines typed over.
        guida.lascia(1, " 04567890126 ", forms::vbKeyDown);
        guida.lascia(2, "02345670273", forms::vbKeyDown);
        const QStringList righe = {"  UNO  ", "DUE", "TRE", "QUATTRO", "CINQUE"};
        for (int i = 3; i <= 7; ++i)
            w.Txt[i].setText(righe[i - 3]);
        ft::click(w.CmdCoin[0]);
    });
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    // The exporter's VAT number gives way to the co-holder code; the two real identifiers are kept
    // in BolCFPI1 and BolCFPI2.
    EXPECT_EQ(t().Bol02SpeditorePiva.trimmed(), "9");
    EXPECT_EQ(t().BolCFPI1, "04567890126");
    EXPECT_EQ(t().BolCFPI2, "02345670273");
    // rtrimmed removes only the blanks at the end, so this also shows that the window dropped the
    // two blanks typed before UNO.
    EXPECT_EQ(t().Bol02Speditore1.rtrimmed(), "UNO");
    EXPECT_EQ(t().Bol02Speditore2.rtrimmed(), "DUE");
    EXPECT_EQ(t().Bol02Speditore5.rtrimmed(), "CINQUE");
    EXPECT_EQ(t().BolCFFatt, 0);
    EXPECT_EQ(t().BolSpKmitt, 0);
}

// A pasted line becomes capitals as a typed one does, in the box and in the header.
TEST_F(Cointestatari, UnaRigaIncollataDiventaMaiuscola)
{
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        guida.incolla(3, "abc");
        EXPECT_EQ(w.Txt[3].Text(), "ABC");
        ft::click(w.CmdCoin[0]);
    });
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    EXPECT_EQ(t().Bol02Speditore1.rtrimmed(), "ABC");
}

TEST_F(Cointestatari, DallaTestataIlCodiceApreLaFinestraEIlSalvataggioScrive)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    box(13).setText("09876543210");
    box(22).setText("1");
    box(34).setText("A");
    int aperture = 0;
    {
        // Set up before box 1 is left, because leaving it with code 7 opens the window at once.
        // The inner block ends the driver before the header is saved.
        ft::ModalWindow<editor::GesCoint> driver("GesCoint", [&](editor::GesCoint& w) {
            ++aperture;
            EXPECT_EQ(w.Caption(), " COINTESTAZIONI:  7");
            EXPECT_EQ(shared::ricerche.ComandoInCorso, 9);
            w.Txt[1].setText("04567890126");
            w.Txt[2].setText("02345670273");
            w.Txt[3].setText("TRASPORTI ADRIATICI SRL");
            w.Txt[4].setText("60121 ANCONA");
            w.Txt[5].setText("CALZATURIFICIO BRENTA SPA");
            w.Txt[6].setText("VIA RIVIERA 4");
            w.Txt[7].setText("30121 VENEZIA");
            ft::click(w.CmdCoin[0]);
        });
        g->lascia(1, "7");
    }
    EXPECT_EQ(aperture, 1);
    // Back in the header, box 1 shows the code and boxes 2 to 6 the five lines just confirmed.
    EXPECT_EQ(box(1).Text().trimmed(), "7");
    EXPECT_EQ(box(2).Text(), "TRASPORTI ADRIATICI SRL");
    EXPECT_EQ(box(6).Text(), "30121 VENEZIA");
    // After CONFERMA the header goes on at the second name line.
    EXPECT_EQ(g->casellaInFronte(), 3);

    risposte.clear();
    // Saves the header and closes it, so the checks that follow read the stored row and not the
    // record in memory.
    ft::click(f->CmdT[2]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(Campo("Modellobase", "Bol02SpeditorePiva", "BolKey", chiave), "7");
    EXPECT_EQ(Campo("Modellobase", "BolCFPI1", "BolKey", chiave), "04567890126");
    EXPECT_EQ(Campo("Modellobase", "BolCFPI2", "BolKey", chiave), "02345670273");
    EXPECT_EQ(Campo("Modellobase", "Bol02Speditore3", "BolKey", chiave), "CALZATURIFICIO BRENTA SPA");
    EXPECT_EQ(Campo("Modellobase", "Bol02Speditore5", "BolKey", chiave), "30121 VENEZIA");
    EXPECT_EQ(Campo("Modellobase", "BolCFFatt", "BolKey", chiave), "0");
}

// Box 2 from co-holders back to one party, of the registry or typed: no co-holder identifier stays
// stored (the article's "CF=" line and box 2 print from them); the lines are the party's found in
// the registry, or stay as the broker sees them for a number not entered.
TEST_F(Cointestatari, TornandoAUnSoloSoggettoICointestatariSiCancellanoLeRigheRestano)
{
    struct Caso {
        const char* nome;
        QString numero;
        std::vector<int> risposte; // the questions answered, in order
        const char* riga1;         // box 2, line 1 as stored; none: the line as it was shown
        const char* riga5;         // line 5 the same
    };
    const Caso casi[] = {
        // The registry's party lays out lines 1 to 4; the fifth is not touched.
        {"dall'anagrafica", "04567890126", {}, "TRASPORTI ADRIATICI SRL", nullptr},
        // A number not in the registry, not entered: the lines the broker sees stay.
        {"indirizzo libero", PartitaIva("0555555555"), {forms::vbNo}, nullptr, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The save at the end of each case unloads the header, so the second case has to open it
        // again.
        if (!f || !f->Loaded()) {
            ASSERT_TRUE(Apri(0));
        }
        const qint32 chiave = aperto.modello.ChiaveModello;
        box(13).setText("09876543210");
        box(22).setText("1");
        box(34).setText("A");
        {
            ft::ModalWindow<editor::GesCoint> driver("GesCoint", [&](editor::GesCoint& w) {
                const char* righe[] = {"04567890126",
                                       "02345670273",
                                       "TRASPORTI ADRIATICI SRL",
                                       "60121 ANCONA",
                                       "CALZATURIFICIO BRENTA SPA",
                                       "VIA RIVIERA 4",
                                       "30121 VENEZIA"};
                for (int i = 1; i <= 7; ++i)
                    w.Txt[i].setText(righe[i - 1]);
                ft::click(w.CmdCoin[0]);
            });
            g->lascia(1, "9");
            ASSERT_EQ(driver.runs(), 1);
        }
        ASSERT_EQ(box(6).Text(), "30121 VENEZIA");
        // Where no line is given, the expected one is read from the screen now, before the new
        // number in box 1 can change it.
        const QString riga1 = c.riga1 ? QString::fromUtf8(c.riga1) : box(2).Text().trimmed();
        const QString riga5 = c.riga5 ? QString::fromUtf8(c.riga5) : box(6).Text().trimmed();
        for (int r : c.risposte)
            risposte.push(r);
        g->lascia(1, c.numero);
        EXPECT_EQ(box(1).Text().trimmed(), c.numero);
        EXPECT_EQ(box(2).Text().trimmed(), riga1);
        EXPECT_EQ(box(6).Text().trimmed(), riga5);
        risposte.clear();
        // The number of questions asked on saving is not fixed here, so a Yes is supplied as each
        // box shows. The hook is removed after the save so that it does not answer in the next
        // case.
        risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbYes); };
        ft::click(f->CmdT[2]);
        forms::DoEvents();
        risposte.onShow = nullptr;
        ASSERT_FALSE(f->Loaded());
        // With a single party the number itself is stored in this column, where the co-holder code
        // 9 would otherwise stand.
        EXPECT_EQ(Campo("Modellobase", "Bol02SpeditorePiva", "BolKey", chiave), c.numero);
        EXPECT_EQ(Campo("Modellobase", "BolCFPI1", "BolKey", chiave), "");
        EXPECT_EQ(Campo("Modellobase", "BolCFPI2", "BolKey", chiave), "");
        EXPECT_EQ(Campo("Modellobase", "Bol02Speditore1", "BolKey", chiave), riga1);
        EXPECT_EQ(Campo("Modellobase", "Bol02Speditore5", "BolKey", chiave), riga5);
        // The window goes first, then the tables and the model it was using are emptied, so that
        // the next case starts from a new header.
        f.reset();
        aperto.tabelle = {};
        aperto.modello = model::Modello{};
    }
}

TEST_F(Cointestatari, DallaTestataUscitaTornaAlNumero)
{
    ft::ModalWindow<editor::GesCoint> driver("GesCoint", [](editor::GesCoint& w) { ft::click(w.CmdCoin[1]); });
    g->lascia(1, "9");
    EXPECT_EQ(driver.runs(), 1);
    ASSERT_TRUE(f->Loaded());
    // After USCITA no co-holders were confirmed, so the focus is back on the box where the 9 was
    // typed, for another entry.
    EXPECT_EQ(g->casellaInFronte(), 1);
}

TEST_F(Cointestatari, LeRigheDiTrentacinqueCaratteriSiVedonoIntere)
{
    t().Bol02Speditore2 = "10121 TORINO                     TO";
    t().Bol02Speditore5 = "30121 VENEZIA                    VE";
    Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
        for (int i = 3; i <= 7; ++i) {
            const QLineEdit* e = w.Txt[i].lineEdit();
            const QMargins m = e->textMargins();
            const int cornice = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            // Width left for the text itself, once the margins, the frame on both sides and 4 more
            // pixels are taken off.
            const int spazio = e->contentsRect().width() - m.left() - m.right() - cornice - 4;
            // Measured with 35 times M, one of the widest letters, so that ordinary text of 35
            // characters fits as well.
            EXPECT_LE(e->fontMetrics().horizontalAdvance(QString(35, QLatin1Char('M'))), spazio) << i;
        }
        testsupport::screenshot(w.widget(), "GesCoint-righe");
        ft::click(w.CmdCoin[1]);
    });
}

} // namespace

namespace {

// A town line the registry builds longer than the 35 places of box 2 (a long town without a
// province, a province of three letters) is refused at CONFERMA with its line named, and stored
// only once the user has shortened it: never cut.
TEST_F(Cointestatari, UnaRigaDellaLocalitaTroppoLungaNonSiConservaTroncata)
{
    struct Caso {
        const char* localita;
        const char* provincia;
        const char* corta; // typed over the line after the message
    };
    // Both lines go over 35 in different ways: the first is 6 + 34 = 40 with no province to make
    // the town be cut, the second 6 + 26 + 1 + 3 = 36 because of the third letter. The first
    // replacement is exactly 35 long, the most allowed.
    const Caso casi[] = {
        {"SAN GIOVANNI IN PERSICETO DI SOPRA", "", "40017 S.GIOVANNI IN PERSICETO SOPRA"},
        {"MELBOURNE", "VIC", "40017 MELBOURNE VIC"},
    };
    const QString nuova = PartitaIva("1111111111");
    const Caso* caso = nullptr;
    // Set once for both cases, it reads the current one through `caso`. It fills only the found
    // party and adds no registry row, so the second case is asked the same question again.
    collegamenti.inserisciCliente = [&](model::ModelloAperto&) {
        shared::ricerche.ClienteTrovato.CliCap = "40017";
        shared::ricerche.ClienteTrovato.CliLocalita = caso->localita;
        shared::ricerche.ClienteTrovato.CliProvincia = caso->provincia;
        shared::ricerche.ClienteTrovato.CliCodice = 55;
        shared::ricerche.ClienteTrovato.CliRagsoc = "NUOVA SRL";
        shared::ricerche.ClienteTrovato.CliIndirizzo = "VIA NUOVA 1";
        shared::ricerche.ClienteTrovato.CliPartitaIva = nuova;
        return true;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.localita);
        caso = &c;
        // Trimmed, because blanks at the end do not make a line too long; what counts is its text.
        const QString riga = editor::RigaLocalitaCointestatario("40017", c.localita, c.provincia).trimmed();
        ASSERT_GT(riga.size(), 35);
        // Taken anew for each case, since the first one ends with its short line and the new
        // identifier stored.
        const model::RecordTestata prima = t();
        risposte.clear();
        // In the order the boxes come up: Yes to adding the party, then OK to the message about
        // the long line.
        risposte.push(forms::vbYes);
        risposte.push(forms::vbOK);
        Mostra([&](editor::GesCoint& w, testsupport::Guida& guida) {
            guida.lascia(2, nuova, forms::vbKeyDown);
            ASSERT_EQ(w.Txt[7].Text().trimmed(), riga);
            ft::click(w.CmdCoin[0]);
            ASSERT_EQ(risposte.shown().size(), 2u);
            EXPECT_EQ(risposte.last().text, "LA RIGA 5 DEL RIQUADRO 2 CONTIENE AL MASSIMO 35 CARATTERI:\n" + riga +
                                                "\nI COINTESTATARI NON SONO STATI MEMORIZZATI");
            EXPECT_TRUE(w.Loaded());
            EXPECT_EQ(inFronte(w), 7);
            // A refused CONFERMA writes nothing, so neither the long line nor the identifier that
            // goes with it reaches the header.
            EXPECT_EQ(t().Bol02Speditore5, prima.Bol02Speditore5);
            EXPECT_EQ(t().BolCFPI2, prima.BolCFPI2);
            w.Txt[7].setText(c.corta);
            ft::click(w.CmdCoin[0]);
        });
        // Still two: the second CONFERMA, with the shortened line, raises no further message.
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(t().Bol02Speditore5.rtrimmed(), c.corta);
        EXPECT_EQ(t().BolCFPI2, nuova);
    }
}

} // namespace
