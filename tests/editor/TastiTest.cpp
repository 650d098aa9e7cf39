// Keys, focus colours, lookups and the automatic fills of the header window.
#include "shared/accesso/Ricerca.h"
#include "Aiuto.h"

#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/Separatore.h"
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

using namespace aiutoeditor;

namespace {

// Nothing is added to ConNuovoModello. Immagine stands on ConFinestra instead, because it creates
// and stores its own model before opening the window.
class Tasti : public ConNuovoModello {};

TEST_F(Tasti, InvioEGiuAvanzanoSuSaleEAvvolge)
{
    g->fuoco(1);
    g->tasto(forms::vbKeyReturn);
    EXPECT_EQ(g->casellaInFronte(), 2);
    EXPECT_EQ(box(1).Text(), ""); // Enter types nothing
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(g->casellaInFronte(), 3);
    g->fuoco(1);
    g->tasto(forms::vbKeyUp);
    EXPECT_EQ(g->casellaInFronte(), 0);
    // Up wraps from box 0 to box 68, but Down from 68 goes on to a button and not back to 0, so
    // the two directions are not mirror images.
    g->tasto(forms::vbKeyUp);
    EXPECT_EQ(g->casellaInFronte(), 68);
    // Down after the last box: the ARTICOLI button.
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(f->ActiveControl(), &f->CmdT[0]);
}

TEST_F(Tasti, UnaCasellaDisabilitataVieneSaltata)
{
    // The disabled box is passed over both ways: Down goes from 2 to 4 and Up from 4 to 2.
    box(3).setEnabled(false);
    g->fuoco(2);
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(g->casellaInFronte(), 4);
    g->tasto(forms::vbKeyUp);
    EXPECT_EQ(g->casellaInFronte(), 2);
}

TEST_F(Tasti, ColoriGrassettoEStatoDellaCasellaInFronte)
{
    const unsigned ricerca = shared::avvio.ColoreRicerca;
    EXPECT_EQ(box(18).BackColor(), ricerca);
    EXPECT_NE(box(17).BackColor(), ricerca);
    // Taken before any focus reaches box 17, so that the last check can prove the box gets its own
    // colour back and not a fixed one.
    const unsigned propria = box(17).BackColor();

    // A box with a lookup turns red in front and its status line offers F4. Box 17, which has
    // none, takes ColoreEvidenzia and a line without F4.
    g->fuoco(18);
    EXPECT_EQ(box(18).BackColor(), forms::RGB(255, 0, 0));
    EXPECT_TRUE(box(18).FontBold());
    EXPECT_EQ(f->StatusBar1.PanelText(1), "F4=Ricerca,  F2=Uscita,  Esc=Salta al riquadro");
    g->fuoco(17);
    EXPECT_EQ(box(18).BackColor(), ricerca);
    EXPECT_FALSE(box(18).FontBold());
    EXPECT_EQ(box(17).BackColor(), shared::avvio.ColoreEvidenzia);
    EXPECT_TRUE(box(17).FontBold());
    EXPECT_EQ(f->StatusBar1.PanelText(1), "F2=Uscita,  Esc=Salta al riquadro");
    g->fuoco(13);
    EXPECT_EQ(box(17).BackColor(), propria);
}

TEST_F(Tasti, FiltriDeiTastiEAvanzamentoDellaCasellaPiena)
{
    g->fuoco(19); // digits only
    forms::test::typeText("a");
    forms::DoEvents();
    EXPECT_EQ(model::Trim(box(19).Text()), "");
    g->fuoco(17); // capitals
    box(17).setText("");
    forms::test::typeText("nave");
    EXPECT_EQ(box(17).Text(), "NAVE");
    g->fuoco(60); // decimal number: both separators become the locale's
    box(60).setText("");
    forms::test::typeText("1,5");
    // The expected separator is read at run time, so the test holds whichever one is in force:
    // both "1,5" and "2.5" must come out with it.
    const QString sep = shared::SeparatoreDecimale();
    EXPECT_EQ(box(60).Text(), "1" + sep + "5");
    box(60).setText("");
    forms::test::typeText("2.5");
    EXPECT_EQ(box(60).Text(), "2" + sep + "5");
    // The character that fills box 3's first part (two characters) moves on.
    g->fuoco(36);
    // Emptied first, so that the two typed characters are exactly what fills the box and sets off
    // the move.
    box(36).setText("");
    forms::test::typeText("12");
    forms::DoEvents();
    EXPECT_EQ(box(36).Text(), "12");
    EXPECT_EQ(g->casellaInFronte(), 37);
}

TEST_F(Tasti, CtrlRRestituisceIlTestoIniziale)
{
    // Set before the box gets the focus, because Ctrl+R brings back the text held on entry:
    // MOTONAVE replaces ALTRO and its 8 characters are selected.
    box(17).setText("MOTONAVE");
    g->fuoco(17);
    box(17).setText("ALTRO");
    g->tasto(forms::vbKeyR, forms::vbCtrlMask);
    EXPECT_EQ(box(17).Text(), "MOTONAVE");
    EXPECT_EQ(box(17).SelLength(), 8);
}

TEST_F(Tasti, EscApreIlSaltoAlRiquadro)
{
    struct Caso {
        QString digitato;
        int casella;
    };
    // Each pair is the text typed in the jump window and the box expected in front. The empty text
    // stands for leaving with Esc, which must come back to box 17, where each pass starts.
    const Caso casi[] = {{"48", 66}, {"A", 28}, {"49", 67}, {"15", 50}, {"", 17}};
    for (const Caso& c : casi) {
        g->fuoco(17);
        // Built anew in each pass, so runs() must be 1 every time and does not add up over the
        // cases.
        forms::test::ModalDriver salto("Fsalta", [&](forms::Form& finestra) {
            if (c.digitato.isEmpty()) {
                forms::test::pressKey(forms::vbKeyEscape);
                return;
            }
            forms::test::typeText(c.digitato);
            forms::test::pressKey(forms::vbKeyReturn);
            forms::DoEvents();
            // If Enter left the jump window open it is closed here, since the keystroke that
            // opened it waits for it to end.
            if (finestra.Loaded())
                finestra.Unload();
        });
        g->tasto(forms::vbKeyEscape);
        forms::DoEvents();
        EXPECT_EQ(salto.runs(), 1);
        EXPECT_EQ(g->casellaInFronte(), c.casella) << c.digitato.toStdString();
        EXPECT_FALSE(aperto.RitornoDaRicerca);
        // The box reached is the one in front, highlighted.
        EXPECT_TRUE(box(c.casella).FontBold()) << c.digitato.toStdString();
    }
}

TEST_F(Tasti, CtrlShiftBCambiaLoSfondo)
{
    g->fuoco(17);
    int scelte = 0;
    {
        // The scripted answer replaces the colour dialog only inside this block, and the counter
        // shows that it was asked for once.
        forms::test::ScriptedDialogs dialoghi({}, [&](forms::ColorDialogRequest&) -> std::optional<QColor> {
            ++scelte;
            return QColor(0, 0, 255);
        });
        g->tasto(forms::vbKeyB, forms::vbCtrlMask | forms::vbShiftMask);
    }
    EXPECT_EQ(scelte, 1);
    EXPECT_EQ(f->BackColor(), forms::RGB(0, 0, 255));
    // The B of the shortcut is taken as a command and must not be typed into the box.
    EXPECT_EQ(box(17).Text(), "");
}

TEST_F(Tasti, F4ApreLaRicercaSoloSulleCaselleColorate)
{
    int aperture = 0;
    // The handler plays the user's choice: it writes code and description into the shared ricerche
    // and closes the window, and box 22 then takes the "3" from there.
    forms::test::ModalDriver tabella("GesTab", [&](forms::Form& finestra) {
        ++aperture;
        EXPECT_EQ(shared::ricerche.NomeTabella, "TIPIMEZZO");
        shared::ricerche.CodiceRicerca = "3";
        shared::ricerche.DescrizioneRicerca = "TRASPORTO STRADALE";
        finestra.Unload();
    });
    // Box 13 has no lookup, so neither F4 nor a double click may open the table window.
    g->fuoco(13);
    g->tasto(forms::vbKeyF4);
    forms::test::dblClick(box(13));
    forms::DoEvents();
    EXPECT_EQ(aperture, 0);
    box(59).setText("USD");
    box(60).setText("150");
    g->fuoco(22);
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(aperture, 1);
    // The activation after the lookup leaves what was typed in the computed boxes.
    EXPECT_EQ(box(59).Text(), "USD");
    EXPECT_EQ(box(60).Text(), "150");
    EXPECT_EQ(box(22).Text(), "3");
    EXPECT_EQ(shared::ricerche.ComandoInCorso, 0);
    EXPECT_EQ(g->casellaInFronte(), 22);
}

TEST_F(Tasti, RicercaDelPaeseRiempieNomeECodice)
{
    // The handler captures this by reference, so changing it between two F4 presses makes the same
    // driver choose a country first and nothing afterwards.
    QString scelto = "FR";
    forms::test::ModalDriver tabella("GesTab", [&](forms::Form& finestra) {
        EXPECT_EQ(shared::ricerche.NomeTabella, "NAZIONI");
        shared::ricerche.CodiceRicerca = scelto;
        shared::ricerche.DescrizioneRicerca = scelto.isEmpty() ? QString() : "FRANCIA";
        finestra.Unload();
    });
    g->fuoco(50);
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(box(50).Text(), "FR");
    EXPECT_EQ(box(49).Text(), "FRANCIA");
    // Left without a choice: the code stays, the name is emptied.
    scelto.clear();
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(box(50).Text(), "FR");
    EXPECT_EQ(box(49).Text(), "");
}

TEST_F(Tasti, LasciandoLeCaselleScattanoIRiempimenti)
{
    g->lascia(18, " ");
    EXPECT_EQ(box(18).Text(), "IT"); // blank nationality becomes the national country
    // The blank nationality left in box 18 fills box 21 as well.
    EXPECT_EQ(box(21).Text(), "IT");
    g->lascia(50, "fr");
    EXPECT_EQ(box(50).Text(), "FR");
    EXPECT_EQ(box(49).Text(), "FRANCIA");
    // The beginning of a name is enough: GERM is completed to GERMANIA, and its code DE goes into
    // box 52.
    g->lascia(55, "GERM");
    EXPECT_EQ(box(55).Text(), "GERMANIA");
    EXPECT_EQ(box(52).Text(), "DE");
    g->lascia(28, "076100");
    EXPECT_EQ(box(29).Text(), "UFFICIO DELLE DOGANE DI"); // as far as line 1 keeps it
    g->lascia(28, " ");
    EXPECT_EQ(model::Trim(box(29).Text()), "");
    g->lascia(22, "1");
    EXPECT_EQ(f->Tipo18.Caption(), "M");
    // One entry fills three places: GEN becomes GENOVA in the box and in the header record's
    // BolRiq29C, while Riq29 shows the longer GENOVA PORTO.
    g->lascia(26, "GEN");
    EXPECT_EQ(box(26).Text(), "GENOVA");
    EXPECT_EQ(f->Riq29.Text(), "GENOVA PORTO");
    EXPECT_EQ(aperto.modello.Testata.BolRiq29C, "GENOVA");
}

TEST_F(Tasti, ControlloDifferitoNessunMessaggioLasciandoUnaCasellaErrata)
{
    // None of these entries may hold the focus back or raise a message. The last one moves on from
    // 53 to 54, and ZZ stays in box 45 as typed.
    g->lascia(45, "ZZ");
    g->lascia(19, "7");
    g->lascia(53, "MI");
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    EXPECT_EQ(g->casellaInFronte(), 54);
    EXPECT_EQ(box(45).Text(), "ZZ");
}

TEST_F(Tasti, IlBottoneAwbSoloSullIdentitaDelMezzoConAwb)
{
    aperto.modello.Dichiarante.DicAWB = "S";
    g->fuoco(17);
    EXPECT_TRUE(f->CmdT[5].Visible());
    EXPECT_EQ(f->CmdT[5].Caption(), "A&WB");
    g->fuoco(18);
    EXPECT_FALSE(f->CmdT[5].Visible());
    // Changed while box 18 is in front, so that entering box 17 again shows the button following
    // the new value.
    aperto.modello.Dichiarante.DicAWB = "N";
    g->fuoco(17);
    EXPECT_FALSE(f->CmdT[5].Visible());
}

TEST_F(Tasti, F2PremeUscitaEInvioNellaRappresentanzaPassaOltre)
{
    g->fuoco(17);
    // Queued before F2, because the question is put and answered inside the keystroke. The No
    // keeps the window loaded for the second half of the test.
    risposte.push(forms::vbNo);
    g->tasto(forms::vbKeyF2);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "CONFERMI L'ABBANDONO DELLA BOLLA?");
    EXPECT_TRUE(f->Loaded());
    // The combo is not one of the numbered boxes, so Enter needs its own way on from here, to box
    // 14.
    f->cmbTRap.SetFocus();
    forms::DoEvents();
    g->tasto(forms::vbKeyReturn);
    EXPECT_EQ(g->casellaInFronte(), 14);
}

TEST_F(Tasti, ConfermaColMouseControllaAncoraLaCasellaLasciata)
{
    // The box left by a mouse press on CONFERMA still runs its check and fills; on USCITA not.
    g->fuoco(18);
    box(18).setText("");
    // Only the press is sent, not a full click, because the box loses the focus at that point and
    // the fill either runs or is skipped.
    forms::test::mouseDown(f->CmdT[3]);
    forms::DoEvents();
    EXPECT_EQ(box(18).Text(), "");
    // Put back to 0, its value with no command under way, so that the first press has no say in
    // what the second one does.
    shared::ricerche.ComandoInCorso = 0;
    g->fuoco(18);
    box(18).setText("");
    risposte.push(forms::vbNo);
    forms::test::mouseDown(f->CmdT[2]);
    forms::DoEvents();
    EXPECT_EQ(box(18).Text(), "IT");
}

TEST_F(Tasti, RappresentanzaMostraIlSegnoDellaTerzaRiga)
{
    // Index -1 means no choice. The sign shows for 1 and 2 only, and going through -1 and 0 first
    // proves it is hidden without them.
    for (int i : {-1, 0, 1, 2}) {
        f->cmbTRap.setListIndex(i);
        EXPECT_EQ(f->pctC[0].Visible(), i == 1 || i == 2) << i;
    }
}

// The picture of the window on a model with values, for people to look at.
TEST_F(ConFinestra, Immagine)
{
    // Opened by hand because the model is created and stored before there is a window.
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    // Key 0 stands for a model not stored yet. The real key is read back after the save and is
    // what Apri receives.
    aperto.modello.ChiaveModello = 0;
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    model::RecordTestata& t = aperto.modello.Testata;
    t.BolNostre = "RIF. ORDINE 4711";
    t.Bol01Formulario = "EX";
    t.Bol01Dichiarazione = "A";
    t.Bol02SpeditorePiva = "01234567890";
    t.Bol02Speditore1 = "ROSSI MACCHINE SPA";
    t.Bol02Speditore3 = "VIA ROMA 1";
    t.Bol02Speditore4 = "20100";
    t.Bol02Speditore5 = "MILANO MI";
    t.Bol08Destinatario1 = "DUPONT SARL";
    t.Bol08Destinatario3 = "RUE DE LA PAIX 3";
    t.Bol08Destinatario4 = "75002";
    t.Bol08Destinatario5 = "PARIS";
    t.Bol14DichiarantePiva = "09876543210";
    t.Bol14Dichiarante1 = "SPEDIZIONI VERDI SRL";
    t.Bol14DichiaranteTRap = 2;
    t.Bol18MezzoPartenza = "AUTOCARRO MI123AB";
    t.Bol18Nazione = "IT";
    t.Bol25TrasportoFrontiera = "3";
    t.Bol15PSpedizione = "ITALIA";
    t.Bol15CasellaA = "IT";
    t.Bol15CasellaB = "MI";
    t.Bol17PDestinazione = "FRANCIA";
    t.Bol17CasellaA = "FR";
    t.Bol20ResaCoDice = "EXW";
    t.Bol20ResaLuogo = "MILANO";
    t.Bol22MonetaFatturato = "EUR";
    t.Bol22ImportoFatturato = "12500.00";
    t.Bol05Articoli = "2";
    t.BolSezioneDoganale = "076100";
    t.BolADescrizione1 = "UFFICIO DOGANE GENOVA";
    EXPECT_EQ(model::SalvaModello(aperto.modello, aperto.tabelle), 0);
    const qint32 chiave = aperto.modello.ChiaveModello;
    // The test's own tables are let go before the window opens the stored model on the same
    // aperto.
    aperto.tabelle = {};
    ASSERT_TRUE(Apri(chiave));
    g->fuoco(17);
    const QImage img = testsupport::screenshot(f->widget(), "FexTesta");
    // Only a minimum width is checked. The picture is not compared with another, so a change in
    // its looks does not fail the test.
    EXPECT_GT(img.width(), 700);
    // The answer waits for the question that leaving through CmdT[3] puts, so it has to be queued
    // before the click.
    risposte.push(forms::vbYes);
    forms::test::click(f->CmdT[3]);
}

} // namespace
