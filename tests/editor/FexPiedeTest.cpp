// The footer window: what it shows and copies back, its keys and lookups, the destination
// search, the checks with their forcing, and the round trips through the header window.
#include "Aiuto.h"

#include "editor/FexPiede.h"
#include "editor/FexPiedeControlli.h"
#include "editor/dati/UfficiPiede.h"
#include "printing/PrintBol.h"
#include "shared/servizi/Orologio.h"
#include "shared/finestre/Fsalta.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Separatore.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"
#include "support/screenshot.h"
#include "support/testilunghi.h"
#include "shared/servizi/StatoRicerca.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QWidget>
#include <cstring>
#include <optional>
#include <set>

using namespace aiutoeditor;

namespace {

using editor::FexPiede;

// The start of the status bar text that the box B test expects; the F12 hint is appended to it
// there and changes with the state of the row.
const QString StatoBase = QStringLiteral("F2=Uscita,  Esc=Salta al riquadro");

// The text of a forcible footer error, built here from its parts.
QString Forzatura(int blanks, const QString& testo)
{
    // The callers' blanks are half of what the text leaves of 60 places, a half going to the even
    // number: "UFFICIO INESISTENTE" has 19 characters, leaves 41 and gets 20; the office message
    // of 45 leaves 15 and gets 8; the check-digit message of 59 leaves 1 and gets 0. A test with
    // another message must work out its own number.
    return QString(blanks, ' ') + testo + "\n" + QString(60, '_') + "\n\n" + QString(27, ' ') +
           "FORZATURA DELL'ERRORE?";
}

// A demo company with the footer window shown (not modally) on the model records in memory.
class Piede : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the company outlives the window and the model
    // declared after it.
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    // The model being edited, as the header window hands it over.
    model::ModelloAperto aperto;
    // Built on aperto, so declared after it: the window must go before the model it works on.
    std::unique_ptr<FexPiede> f;
    // The window driven as its user does, its boxes by index (made by Apri).
    std::optional<testsupport::Guida> g;

    // The declarant's code and the model's key are the "ABC" and "12" of the caption checked
    // below. A test that needs other header values sets them before Apri.
    void SetUp() override
    {
        shared::avvio.CodiceDichiarante = "ABC";
        aperto.modello.ChiaveModello = 12;
        aperto.modello.Testata.BolDataLimite = QDate(2026, 12, 31);
    }
    void TearDown() override
    {
        // A test may end with the window closed, hidden or still shown; one still loaded is
        // unloaded here, while its model and company exist.
        if (f && f->Loaded())
            f->Unload();
        // The guide was built on *f, so it goes before the window.
        g.reset();
        f.reset();
        // The separator is shared state that outlives the fixture, and some tests set it; left
        // alone, it would change how later tests read amounts.
        shared::ImpostaSeparatoreDecimale(QString());
    }
    // Makes a new window on the same records at each call, so a loop can unload one window and
    // open the next with other values. What the opening depends on (transit, ini settings, header
    // fields) must be set before the call. The ASSERT ends only this helper: the calling test goes
    // on after a failed load.
    void Apri()
    {
        f = std::make_unique<FexPiede>(aperto);
        // The guide has to follow the new window: the one of an earlier call was built on a window
        // that the line above has just destroyed.
        g.emplace(*f, &risposte).caselle(f->Txt);
        ASSERT_TRUE(f->Load());
        f->Show();
        // Runs the pending events, so that the activation and the first focus have happened before
        // the test looks at the boxes.
        forms::DoEvents();
    }
    // Shown again after TESTATA.
    void Riapri()
    {
        // The window is the same one, hidden by TESTATA and still loaded. The flag is set before
        // Show so that its activation shows the model again, with what the copy back changed in
        // it, such as the offices moved up.
        f->setMostraAllaAttivazione(true);
        f->Show();
        forms::DoEvents();
    }
    forms::TextBox& box(int i) { return f->Txt[i]; }
    // TESTATA copies the boxes into aperto.modello.Piede and leaves the window loaded but hidden,
    // so the tests use it to read what a box becomes in the record.
    void testata() { g->clic(f->CmdP_tes); }
    void conferma() { g->clic(f->CmdP_si[0]); }
    // A filled Bol01Transito makes the declaration a transit one, an empty one does not. The
    // colours depend on it as the window opens, so it goes before Apri.
    void transito() { aperto.modello.Testata.Bol01Transito = "T1"; }
};

// ---- the window as it opens ------------------------------------------------------------------

TEST_F(Piede, TitoloPostoComandiEColori)
{
    Apri();
    EXPECT_EQ(f->Caption(), "  MODELLO DI BOLLA EXPORT:   ABC           PIEDE BOLLA N.  12");
    EXPECT_EQ(f->Left(), 0);
    // The footer sits at the left edge and against the bottom of the screen.
    EXPECT_EQ(f->Top(), forms::Screen::Height() - f->Height());
    EXPECT_EQ(f->CmdP_si[0].Caption(), "&CONFERMA");
    EXPECT_EQ(f->CmdP_si[1].Caption(), "&STAMPA");
    EXPECT_EQ(f->CmdP_no.Caption(), "&USCITA");
    EXPECT_EQ(f->CmdP_tes.Caption(), "&TESTATA");
    EXPECT_EQ(f->Check1[0].Caption(), "EC");
    EXPECT_EQ(f->Check1[1].Caption(), "EF");
    EXPECT_EQ(f->Check1[2].Caption(), "VS");
    EXPECT_EQ(f->frmGRN.Caption(), "Garanzia");
    EXPECT_FALSE(f->List1.Visible());
    EXPECT_TRUE(aperto.PiedeAperto);
    EXPECT_FALSE(aperto.PiedeConfermato);
    EXPECT_EQ(g->casellaInFronte(), 0); // a model's first opening starts at box 0
    // Box 0 is left out because it holds the focus, and the current box is drawn differently from
    // the others.
    for (int i = 1; i < editor::NumeroCasellePiede; ++i) {
        // The boxes with a lookup: 20 to 25 the transit offices, 29 the office of destination, 53
        // the guarantee type and 57 its customs office. They correspond to the tables opened in
        // RicercheDelleCaselleConESenzaScelta.
        const bool ricerca = (i >= 20 && i <= 25) || i == 29 || i == 53 || i == 57;
        const bool etichetta = i == 36 || i == 44 || i == 52;
        if (!etichetta) {
            EXPECT_EQ(box(i).BackColor(), ricerca ? shared::avvio.ColoreRicerca : forms::RGB(255, 255, 244)) << i;
        }
        // Besides the three label boxes, 28, 31 and 40 are disabled although they keep the colour
        // of a normal box: the program fills them, 28 from the guarantee type and 31 with a date.
        EXPECT_EQ(box(i).Enabled(), !etichetta && i != 28 && i != 31 && i != 40) << i;
    }
    // Outside transit the obligor's and guarantee-exception lines are drawn pale.
    for (int i : {7, 10, 13, 26, 27})
        EXPECT_EQ(box(i).ForeColor(), forms::RGB(184, 184, 255)) << i;
    // A box outside the pale group, to show that the pale colour is not simply that of the whole
    // window.
    EXPECT_EQ(box(14).ForeColor(), forms::vbBlack);
}

TEST_F(Piede, InTransitoITestiSonoNeri)
{
    transito();
    Apri();
    // The list is wider than the pale one of the test above: it also takes in 8, 9, 11 and 12, so
    // that no line between the pale ones is left in another colour.
    for (int i : {7, 8, 9, 10, 11, 12, 13, 26, 27})
        EXPECT_EQ(box(i).ForeColor(), forms::vbBlack) << i;
}

TEST_F(Piede, LoSfondoDalleImpostazioni)
{
    // Written before the window is made, since the colour is taken from the settings when it
    // opens.
    shared::ScriviIni(shared::avvio.PercorsoIni, "ColoreBk", "FexPiede", "255");
    Apri();
    EXPECT_EQ(f->BackColor(), 255u);
}

// ---- showing and reading back ------------------------------------------------------------------

// Every field of the footer with a value of its own.
void RiempiPiede(model::RecordPiede& p)
{
    p.BolBDescrizione1 = "RIGA B UNO";
    // Six times "COMPRESSA " is 60 characters; cut to 59 the text loses its last blank and ends in
    // a letter, so trimming cannot shorten it. With the "~" that marks a compressed row it takes
    // 60 places.
    p.BolBDescrizione2 = "~" + QString("COMPRESSA ").repeated(6).left(59);
    p.BolBDescrizione7 = "RIGA B SETTE";
    p.Bol50ObbligatoPiva = "01234567890";
    p.Bol50Descrizione1 = "OBBLIGATO SPA";
    p.Bol50Descrizione2 = "VIA ROMA 1";
    p.Bol50Descrizione3 = "20100 MILANO";
    p.Bol50Firma1 = "FIRMA UNO";
    p.Bol50Firma2 = "FIRMA DUE";
    p.Bol50Rappresentante = "RAPPRESENTANTE";
    p.Bol50Luogo = "MILANO 14/12/2026";
    p.BolCDescrizione1 = "PARTENZA 1";
    p.BolCDescrizione5 = "PARTENZA 5";
    // The offices are counted from 1 in the record, while their boxes start at 20. A different
    // value for each would show two of them exchanged.
    for (int k = 1; k <= 6; ++k)
        p.Bol51Ufficio[size_t(k)] = QString("IT00%1100").arg(k);
    p.Bol52Garanzia = "NON VALIDA PER";
    p.Bol52Garanzia2 = "SECONDA RIGA";
    p.Bol52GaranziaCoDice = "12";
    p.Bol53UfficioDestinazione = "IT076100 GENOVA";
    p.Bol54Luogo = "GENOVA";
    p.Bol54Firma1 = "DICHIARANTE 1";
    p.Bol54Firma5 = "DICHIARANTE 5";
    p.BolDRisultato = "CONFORME";
    p.BolDPiombi = "3";
    p.BolDMarche = "MARCHE";
    p.BolDFirma1 = "FIRMA D 1";
    p.BolDFirma2 = "FIRMA D 2";
    p.BolDFirma4 = "FIRMA D 4";
    p.BolDTimbro1 = "TIMBRO 1";
    p.BolDTimbro8 = "TIMBRO 8";
    p.BolGarTip[1] = "1";
    p.BolGarNum[1] = "GRN0001";
    p.BolGarAltr[1] = "ALTRE";
    p.BolGarAcc[1] = "1234";
    p.BolGarUff[1] = "076100";
    // An amount with decimals, because its text in box 58 depends on the decimal separator and
    // must be read back to the same number.
    p.BolGarImp[1] = 1234.56;
    // The first and third marks are set and the second is left at zero, so a shift by one between
    // record and check boxes would change the record.
    p.BolGarNvl[1] = 1;
    p.BolGarNvl[3] = 1;
}

TEST_F(Piede, UnPiedeMostratoERilettoNonCambiaConEntrambiISeparatori)
{
    for (const char* separatore : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(separatore);
        // The record still holds what the previous pass copied back, so it is emptied before being
        // filled again.
        aperto.modello.Piede = {};
        RiempiPiede(aperto.modello.Piede);
        // A copy of the whole record: the comparison after TESTATA covers the fields without a
        // check of their own as well.
        const model::RecordPiede prima = aperto.modello.Piede;
        Apri();
        EXPECT_EQ(box(58).Text(), QString("1234") + separatore + "56");
        // The box shows the 59 characters of the row without the "~", which is put back when the
        // row is stored.
        EXPECT_EQ(box(1).Text().size(), 59);
        testata();
        EXPECT_FALSE(f->Visible());
        EXPECT_TRUE(f->Loaded());
        EXPECT_TRUE(aperto.PiedeAperto);
        EXPECT_TRUE(aperto.modello.Piede == prima) << separatore;
        // TESTATA only hides the window; it is closed here so that the next pass can open a new
        // one with the other separator.
        f->Unload();
    }
}

TEST_F(Piede, UfficiDiTransitoCompattati)
{
    Apri();
    box(20).setText("IT076100");
    box(21).setText("FR006340");
    box(22).setText("CH001241");
    // Leaves a hole between two filled offices. On copying back, the offices after a hole move up:
    // IT076100, empty, CH001241 become offices 1 and 2, and the places after them are blank.
    box(21).setText("");
    testata();
    const auto& u = aperto.modello.Piede.Bol51Ufficio;
    // The field has 12 places, and the code of 8 is followed by 4 blanks.
    EXPECT_EQ(u[1], "IT076100    ");
    EXPECT_EQ(u[2], "CH001241    ");
    for (int k = 3; k <= 6; ++k)
        EXPECT_TRUE(u[size_t(k)].vuoto()) << k;
    // Shown again, the boxes follow the record and not what was typed: CH001241 has moved from box
    // 22 to box 21.
    Riapri();
    EXPECT_EQ(box(20).Text(), "IT076100");
    EXPECT_EQ(box(21).Text(), "CH001241");
    for (int i = 22; i <= 25; ++i)
        EXPECT_EQ(box(i).Text(), "") << i;
}

TEST_F(Piede, RigaDelDocumentoNellaFirmaDelRiquadroD)
{
    // Each case sets every field it depends on, because the records carry over from one case to
    // the next.
    struct Caso {
        QString codice, des2;
        QString firma2;   // stored before
        QString mostrata; // box 42
    };
    // With a document code in the header the line is made anew from the three descriptions, so A,
    // B and C give "RILASCIATO A B C" and the stored "VECCHIA" is lost. Without a code the stored
    // text stays, as "ALTRO" does, unless it is the document line itself: "DOC XYZ" matches the
    // description "XYZ" and is emptied.
    const Caso casi[] = {
        {"N935", "A", "VECCHIA", "RILASCIATO A B C"},
        {"", "XYZ", "DOC XYZ", ""}, // the header's document line, cleared on opening
        {"", "XYZ", "ALTRO", "ALTRO"},
    };
    for (const Caso& c : casi) {
        model::RecordTestata& t = aperto.modello.Testata;
        t.BolDocCod = c.codice;
        t.BolDocDes2 = c.des2;
        t.BolDocDes3 = "B";
        t.BolDocDes4 = "C";
        aperto.modello.Piede.BolDFirma2 = c.firma2;
        Apri();
        EXPECT_EQ(box(42).Text(), c.mostrata) << c.firma2.toStdString();
        testata();
        // What the box showed on opening is also what is stored, with nothing typed: the replaced
        // or emptied line reaches the record through a plain TESTATA.
        EXPECT_EQ(aperto.modello.Piede.BolDFirma2.rtrimmed(), c.mostrata) << c.firma2.toStdString();
        f->Unload();
    }
}

TEST_F(Piede, RigheCompresseDelRiquadroB)
{
    // Field 3 is box 2, as the rows count from 1 in the record and from 0 in the boxes.
    aperto.modello.Piede.BolBDescrizione3 = "~" + QString(59, 'X');
    Apri();
    EXPECT_TRUE(f->Lcpx[2].Visible());
    // A compressed row takes 59 characters in a smaller font, a normal one 35; the marker "~" uses
    // up the sixtieth place of the field.
    EXPECT_EQ(box(2).MaxLength(), 59);
    EXPECT_DOUBLE_EQ(box(2).FontSize(), 7.5);
    EXPECT_EQ(box(2).Text(), QString(59, 'X'));
    EXPECT_FALSE(f->Lcpx[0].Visible());
    EXPECT_EQ(box(0).MaxLength(), 35);

    // A compressed row emptied is stored blank, without the marker.
    box(2).setText("");
    // Row 1 compressed with F12 and typed: stored with "~".
    g->fuoco(0);
    EXPECT_EQ(f->StatusBar1.PanelText(1), StatoBase + ",  F12=Comprimi riga");
    g->tasto(forms::vbKeyF12);
    EXPECT_EQ(f->StatusBar1.PanelText(1), StatoBase + ",  F12=Decomprimi riga");
    EXPECT_TRUE(f->Lcpx[0].Visible());
    box(0).setText("ABC");
    // Row 2 compressed, filled past 35: back to normal is refused (the print would lose its end),
    // the row stays compressed and is stored so. Filled to 35, it goes back.
    g->fuoco(1);
    g->tasto(forms::vbKeyF12);
    box(1).setText(QString(50, 'Y'));
    // Forgets earlier messages, so that the count below is of this key press alone.
    risposte.clear();
    g->tasto(forms::vbKeyF12);
    ASSERT_EQ(risposte.shown().size(), 1u);
    // The message counts the rows from 1: box 1 is row 2.
    EXPECT_EQ(risposte.last().text,
              "LA RIGA 2 DEL RIQUADRO B CONTIENE PIU' DI 35 CARATTERI:\nNON PUO' TORNARE AL CARATTERE NORMALE");
    EXPECT_TRUE(f->Lcpx[1].Visible());
    EXPECT_EQ(box(1).MaxLength(), 59);
    EXPECT_EQ(box(1).Text(), QString(50, 'Y'));
    g->fuoco(3);
    g->tasto(forms::vbKeyF12);
    // Exactly 35 characters is the longest text that may return to the normal font; the 50 of the
    // row before were refused.
    box(3).setText(QString(35, 'Z'));
    g->tasto(forms::vbKeyF12);
    EXPECT_FALSE(f->Lcpx[3].Visible());
    EXPECT_EQ(box(3).MaxLength(), 35);
    EXPECT_DOUBLE_EQ(box(3).FontSize(), 11.25);
    // Still the one message of row 2: going back with 35 characters asked nothing.
    EXPECT_EQ(risposte.shown().size(), 1u);
    testata();
    const model::RecordPiede& p = aperto.modello.Piede;
    EXPECT_EQ(p.BolBDescrizione1.rtrimmed(), "~ABC");
    EXPECT_EQ(p.BolBDescrizione2.rtrimmed(), "~" + QString(50, 'Y'));
    EXPECT_TRUE(p.BolBDescrizione3.vuoto());
    EXPECT_EQ(p.BolBDescrizione4.rtrimmed(), QString(35, 'Z'));
}

TEST_F(Piede, ImportoTipoEEsclusiRiletti)
{
    struct Caso {
        QString separatore, digitato;
        double importo;
    };
    // A text that is no number, or no text, becomes 0. Comma and point are both taken as the
    // decimal sign whatever the separator in use: "1234.5" with the comma set is 1234.5 and not
    // 12345. The minus sign is kept.
    const Caso casi[] = {
        {",", "ABC", 0},         {",", "", 0},
        {",", "1234,5", 1234.5}, {",", "1234.5", 1234.5},
        {".", "1234,5", 1234.5}, {".", "1234.5", 1234.5},
        {".", "-7", -7},
    };
    for (const Caso& c : casi) {
        shared::ImpostaSeparatoreDecimale(c.separatore);
        // A value that no case expects, so that a 0 in the record must come from the box and not
        // from a copy that did not happen.
        aperto.modello.Piede.BolGarImp[1] = 99;
        Apri();
        box(58).setText(c.digitato);
        // The type's field holds one character: "12" is stored as "1".
        box(53).setText("12");
        // Check box 1 is mark 2 of the record, which counts from 1.
        f->Check1[1].setValue(forms::vbChecked);
        testata();
        const model::RecordPiede& p = aperto.modello.Piede;
        EXPECT_DOUBLE_EQ(p.BolGarImp[1], c.importo) << c.separatore.toStdString() << c.digitato.toStdString();
        EXPECT_EQ(p.BolGarTip[1], "1");
        EXPECT_EQ(p.BolGarNvl[1], 0);
        EXPECT_EQ(p.BolGarNvl[2], 1);
        f->Unload();
    }
}

TEST_F(Piede, DateDelRiquadro54EDelControllo)
{
    // The date is shown in the form of the default locale; it is fixed to Italian before the
    // opening, so that the expected text does not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    shared::ricerca.DataLavoro = QDate(2026, 12, 14);
    aperto.modello.Testata.BolDataLimite = dao::zeroDate();
    aperto.modello.Piede.Bol54Luogo = "GENOVA";
    Apri();
    // The default locale belongs to the whole process, so it is put back as soon as the window has
    // written its dates.
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(box(31).Text(), "14/12/26");
    // With no limit date in the header the box holds eight blanks, the width of a date such as
    // "14/12/26", and not an empty text.
    EXPECT_EQ(box(40).Text(), QString(8, ' '));
    testata();
    // The date shown in box 31 beside the place stays out of the stored place.
    EXPECT_EQ(aperto.modello.Piede.Bol54Luogo.rtrimmed(), "GENOVA");
}

// ---- keys --------------------------------------------------------------------------------------

TEST_F(Piede, GiuESuVisitanoLeCaselleAbilitate)
{
    Apri();
    std::vector<int> visitate;
    g->fuoco(0);
    // The limit of 60 presses ends the loop when the focus gets stuck. The full round takes 53:
    // the 52 enabled boxes after box 0, then box 0 again.
    for (int n = 0; n < 60; ++n) {
        g->tasto(forms::vbKeyDown);
        visitate.push_back(g->casellaInFronte());
        if (g->casellaInFronte() == 0)
            break;
    }
    std::vector<int> attese;
    // The skipped ones are the six disabled boxes. The order must match as well, since the whole
    // lists are compared.
    for (int i = 1; i <= 58; ++i)
        if (i != 28 && i != 31 && i != 36 && i != 40 && i != 44 && i != 52)
            attese.push_back(i);
    attese.push_back(0);
    EXPECT_EQ(visitate, attese);
    // Up from the first box goes round to the last, the reverse of the step that closed the loop
    // above.
    g->tasto(forms::vbKeyUp);
    EXPECT_EQ(g->casellaInFronte(), 58);
    g->tasto(forms::vbKeyUp);
    EXPECT_EQ(g->casellaInFronte(), 57);
    g->fuoco(29);
    g->tasto(forms::vbKeyReturn);
    EXPECT_EQ(g->casellaInFronte(), 30);
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(g->casellaInFronte(), 32); // 31 shows the date only
}

TEST_F(Piede, EscSaltaAlRiquadro)
{
    Apri();
    struct Caso {
        QString digitato;
        int casella;
    };
    // What is typed and the box where it leads: a number or letter of the printed form goes to the
    // first box of that part. The empty text stands for leaving the jump window with Esc, which
    // goes back to box 17.
    const Caso casi[] = {{"50", 7}, {"51", 20}, {"52", 26}, {"53", 29}, {"54", 30},
                         {"B", 0},  {"C", 15},  {"D", 37},  {"", 17}};
    for (const Caso& c : casi) {
        // Every case starts from a box that is the target of none of the jumps, so that arriving
        // on a target proves the jump, and staying on 17 proves the cancel.
        g->fuoco(17);
        // The driver has to exist before Esc is pressed: the jump window is modal, and the key
        // press returns only once that window has closed.
        forms::test::ModalDriver salto("Fsalta", [&](forms::Form& finestra) {
            auto& s = dynamic_cast<shared::Fsalta&>(finestra);
            EXPECT_EQ(s.tFSmin, 50);
            EXPECT_EQ(s.tFSmax, 57);
            if (c.digitato.isEmpty()) {
                forms::test::pressKey(forms::vbKeyEscape);
                return;
            }
            forms::test::typeText(c.digitato);
            forms::test::pressKey(forms::vbKeyReturn);
            forms::DoEvents();
            // Closes the window if Return did not, otherwise the modal loop would keep the test
            // waiting.
            if (finestra.Loaded())
                finestra.Unload();
        });
        g->tasto(forms::vbKeyEscape);
        EXPECT_EQ(salto.runs(), 1);
        EXPECT_EQ(g->casellaInFronte(), c.casella) << c.digitato.toStdString();
        // The flag marks a return from another window. Left set, it would make the next change of
        // box be treated as such a return.
        EXPECT_FALSE(aperto.RitornoDaRicerca);
        // Bold is the mark of the current box, so the arrival must have gone through the normal
        // entry into a box and not only have moved the focus.
        EXPECT_TRUE(box(c.casella).FontBold()) << c.digitato.toStdString();
    }
}

TEST_F(Piede, CtrlRMaiuscoleEInvioNonScrive)
{
    aperto.modello.Piede.Bol54Luogo = "GENOVA";
    Apri();
    g->fuoco(30);
    box(30).setText("");
    forms::test::typeText("torino");
    forms::DoEvents();
    EXPECT_EQ(box(30).Text(), "TORINO");
    // Ctrl+R brings back the value of the record, still GENOVA because nothing has been copied
    // from the boxes yet. The letter of the shortcut must not be typed into the box either.
    g->tasto(forms::vbKeyR, forms::vbCtrlMask);
    EXPECT_EQ(box(30).Text(), "GENOVA");
    EXPECT_EQ(g->casellaInFronte(), 30);
}

TEST_F(Piede, LaFinestraDelColoreLasciaCioCheEStatoScritto)
{
    aperto.modello.Piede.Bol54Luogo = "GENOVA";
    Apri();
    g->fuoco(30);
    box(30).setText("TORINO");
    {
        // The scripted answer lives only within this block, around the one key press that opens
        // the colour dialog.
        forms::test::ScriptedDialogs dialoghi(
            {}, [](forms::ColorDialogRequest&) -> std::optional<QColor> { return QColor(0, 0, 255); });
        g->tasto(forms::vbKeyB, forms::vbCtrlMask | forms::vbShiftMask);
    }
    EXPECT_EQ(f->BackColor(), forms::RGB(0, 0, 255));
    // The footer becomes active again when the dialog closes. If that activation showed the record
    // again, the box would go back to GENOVA and lose what was typed.
    EXPECT_EQ(box(30).Text(), "TORINO");
    EXPECT_TRUE(f->Visible());
}

TEST_F(Piede, UscitaConF2NonCopiaNulla)
{
    aperto.modello.Piede.Bol54Luogo = "GENOVA";
    Apri();
    box(30).setText("TORINO");
    g->fuoco(30);
    g->tasto(forms::vbKeyF2);
    EXPECT_FALSE(f->Loaded());
    EXPECT_FALSE(aperto.PiedeAperto);
    EXPECT_FALSE(aperto.PiedeConfermato);
    // Leaving with F2 forgets the current box, here 30, whereas TESTATA keeps it.
    EXPECT_EQ(aperto.CampoPiede, 0);
    EXPECT_EQ(aperto.modello.Piede.Bol54Luogo.rtrimmed(), "GENOVA");
}

TEST_F(Piede, TestataRiprendeDallaCasellaCorrente)
{
    Apri();
    g->fuoco(33);
    testata();
    // The current box is kept with the open model, so that going to the header and back resumes at
    // the same place.
    EXPECT_EQ(aperto.CampoPiede, 33);
    Riapri();
    EXPECT_EQ(g->casellaInFronte(), 33);
}

// Every box of the window has exactly one row: a box left out would never be made nor shown.
TEST(RighePiede, UnaRigaPerOgniCasella)
{
    // One counter for each box. The index is checked before it is used, since a row with a box
    // outside the range would write outside the vector.
    std::vector<int> volte(editor::NumeroCasellePiede, 0);
    for (const editor::RigaPiede& r : editor::CasellePiede().righe()) {
        ASSERT_GE(int(r.casella), 0);
        ASSERT_LT(int(r.casella), editor::NumeroCasellePiede);
        ++volte[size_t(r.casella)];
    }
    // A count of 0 is a box left without a row, 2 a box described twice.
    for (int i = 0; i < editor::NumeroCasellePiede; ++i)
        EXPECT_EQ(volte[size_t(i)], 1) << i;
}

// ---- checks ----------------------------------------------------------------------------------

class ControlliPiede : public testsupport::ConDitta {
protected:
    forms::ScriptedResponder risposte;
    editor::TestiPiede testi;
    QString esito;
    void SetUp() override
    {
        // Type 9 is added so that the cases have a type that is in the table, beside 7, which is
        // not.
        shared::avvio.DbTabdog->execute("INSERT INTO GARANZIE (CODICE, Descrizione) VALUES ('9', 'ALTRA')");
        // A code of four characters, shorter than the usual eight, for the test that writes the
        // description after it.
        shared::avvio.DbTabdog->execute("INSERT INTO UFFICICEE (CODICE, Descrizione) VALUES ('CH12', 'BREVE')");
    }
    // Checks box n alone, or all the boxes in turn when n is 100. The result is 0 or the first box
    // in error; esito receives the outcome of the VAT number check, which MessaggioPiede needs for
    // the text of error 7.
    int Controlla(int n, bool transito)
    {
        esito.clear();
        return editor::ControllaCasellePiede(testi, n, transito, esito);
    }
};

TEST_F(ControlliPiede, CaselleSingoleEGiroCompleto)
{
    struct Caso {
        std::vector<std::pair<int, QString>> valori;
        int errore;
        QString messaggio;
    };
    // 12345678903 is right: the digits in odd places add up to 1+3+5+7+9 = 25, those in even
    // places, doubled and less 9 when above 9, to 4+8+3+7+0 = 22; 47 needs 3 to reach 50. With a
    // final 1 the message names the 3 expected, while 12 digits fail on the form alone. With three
    // offices filled the error is that of the one not in the table, and a blank destination is
    // accepted.
    const Caso casi[] = {
        {{{7, ""}}, 0, ""},
        {{{7, "12345678903"}}, 0, ""},
        {{{7, "12345678901"}}, 7, "PARTITA IVA DELL'OBBLIGATO PRINCIPALE ERRATA: CHECK-DIGIT=3"},
        {{{7, "123456789012"}}, 7, "PARTITA IVA DELL'OBBLIGATO PRINCIPALE FORMALMENTE ERRATA"},
        {{{20, "IT076100"}, {21, "FR006340"}, {22, "XX999999"}}, 22, "UFFICIO INESISTENTE"},
        {{{25, "ZZ"}}, 25, "UFFICIO INESISTENTE"},
        {{{29, "ZZ999999 ROMA"}}, 29, "INDICARE L'UFFICIO DI DESTINAZIONE"},
        {{{29, "IT076100"}}, 0, ""},
        {{{29, " "}}, 0, ""},
    };
    for (const Caso& c : casi) {
        testi = {};
        for (const auto& [i, v] : c.valori)
            testi[size_t(i)] = v;
        EXPECT_EQ(Controlla(100, false), c.errore) << c.valori[0].second.toStdString();
        EXPECT_EQ(editor::MessaggioPiede(c.errore, esito), c.messaggio);
    }
}

TEST_F(ControlliPiede, UfficioDiDestinazioneRiscrittoPassaDiNuovo)
{
    // The check writes the description after the code in the same box, so the next check meets its
    // own output and must find the code in it again. Taking the first eight characters would do
    // for IT076100, but would look for "CH12 BRE" in the second case.
    for (const QString codice : {"IT076100", "CH12"}) {
        testi = {};
        testi[29] = codice;
        ASSERT_EQ(Controlla(29, false), 0);
        EXPECT_TRUE(testi[29].startsWith(codice + " ")) << testi[29].toStdString();
        EXPECT_EQ(Controlla(29, false), 0) << testi[29].toStdString();
    }
    EXPECT_EQ(testi[29], "CH12 BREVE");
}

TEST_F(ControlliPiede, Garanzia)
{
    struct Caso {
        QString tipo, identificativo, altre, accesso, ufficio;
        bool transito;
        int errore;
    };
    // The expected number is the box in error. Transit changes the outcome of the same boxes: all
    // empty is accepted outside transit and stops at 54 within it; type 1 with an office alone
    // passes outside and stops at 55 within. An identifier without its access code stops at 56.
    // 076100 is accepted with type 9 but not with type 2. For "12" the whole text is looked for,
    // as its first character alone would be found.
    const Caso casi[] = {
        {"1", "GRN1", "", "", "", false, 54},
        {"1", "GRN1", "", "", "", true, 54},
        {"", "", "", "", "", false, 0},
        {"", "", "", "", "", true, 54},
        {"1", "", "", "", "076100", true, 55},
        {"1", "", "", "", "076100", false, 0},
        {"2", "", "", "", "076100", false, 57},
        {"9", "", "ALTRE", "", "999999", false, 57},
        {"9", "", "ALTRE", "", "076100", false, 0},
        {"", "GRN1", "", "", "", true, 56},
        {"", "GRN1", "", "1234", "", true, 0},
        {"7", "", "", "", "", false, 53},
        {"12", "", "", "", "", false, 53}, // looked up whole
        {"0", "", "ESONERO", "", "", false, 0},
    };
    for (const Caso& c : casi) {
        testi = {};
        testi[53] = c.tipo;
        testi[54] = c.identificativo;
        testi[55] = c.altre;
        testi[56] = c.accesso;
        testi[57] = c.ufficio;
        EXPECT_EQ(Controlla(100, c.transito), c.errore) << c.tipo.toStdString() << "/" << c.identificativo.toStdString()
                                                        << "/" << c.ufficio.toStdString() << (c.transito ? " T" : "");
    }
    // The office missing from the customs offices also fails the check of its box alone.
    testi = {};
    testi[53] = "9";
    testi[55] = "ALTRE";
    testi[57] = "999999";
    EXPECT_EQ(Controlla(57, false), 57);
    EXPECT_EQ(editor::MessaggioPiede(55, ""), "'ALTRE' INCONGRUENTE CON 'TIPO");
}

class ConfermaPiede : public Piede {
protected:
    // Type 9 is added to the table so that a test can use a valid type and have only the customs
    // office in error.
    void SetUp() override
    {
        Piede::SetUp();
        shared::avvio.DbTabdog->execute("INSERT INTO GARANZIE (CODICE, Descrizione) VALUES ('9', 'ALTRA')");
    }
};

TEST_F(ConfermaPiede, OgniErroreOffertoSiProsegueNoTornaAllaCasella)
{
    aperto.modello.Piede.Bol54Luogo = "GENOVA";
    Apri();
    box(20).setText("IT076100");
    box(21).setText("FR006340");
    box(22).setText("XX999999");
    box(23).setText("YY888888");
    box(30).setText("TORINO");
    // The answers are queued before the click, because the questions are asked and answered while
    // it runs.
    risposte.push(forms::vbYes);
    risposte.push(forms::vbNo);
    // The check goes on from the box after a forced error: Yes on 22 leads to the question on 23,
    // and No there ends the confirmation with the focus on that box.
    conferma();
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.shown()[0].title, "SARVEL - ERRORE (22)");
    EXPECT_EQ(risposte.shown()[0].text, Forzatura(20, "UFFICIO INESISTENTE"));
    EXPECT_EQ(risposte.shown()[1].title, "SARVEL - ERRORE (23)");
    EXPECT_TRUE(f->Loaded());
    EXPECT_EQ(g->casellaInFronte(), 23);
    EXPECT_FALSE(aperto.PiedeConfermato);
    EXPECT_EQ(aperto.modello.Piede.Bol54Luogo.rtrimmed(), "GENOVA"); // nothing copied
}

TEST_F(ConfermaPiede, ErroriForzatiConfermaCopiaEChiude)
{
    // Set beforehand so that the false expected below shows CONFERMA clearing a print request left
    // from before.
    aperto.StampaDopoConferma = true;
    Apri();
    box(7).setText("12345678901");
    box(53).setText("9");
    box(55).setText("ALTRE");
    box(57).setText("999999");
    // Gives a Yes as each question appears, so the number of questions is checked afterwards and
    // not fixed here.
    risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbYes); };
    conferma();
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.shown()[0].title, "SARVEL - ERRORE (7)");
    EXPECT_EQ(risposte.shown()[0].text, Forzatura(0, "PARTITA IVA DELL'OBBLIGATO PRINCIPALE ERRATA: CHECK-DIGIT=3"));
    EXPECT_EQ(risposte.shown()[1].title, "SARVEL - ERRORE (57)");
    EXPECT_EQ(risposte.shown()[1].text, Forzatura(8, "UFFICIO INESISTENTE O INCONGRUENTE CON 'TIPO'"));
    EXPECT_FALSE(f->Loaded());
    EXPECT_TRUE(aperto.PiedeConfermato);
    EXPECT_FALSE(aperto.PiedeAperto);
    EXPECT_FALSE(aperto.StampaDopoConferma);
    // A forced value is stored as typed: the unknown office and the wrong VAT number both reach
    // the record.
    EXPECT_EQ(aperto.modello.Piede.BolGarUff[1].rtrimmed(), "999999");
    EXPECT_EQ(aperto.modello.Piede.Bol50ObbligatoPiva.rtrimmed(), "12345678901");
}

TEST_F(ConfermaPiede, StampaSenzaControlli)
{
    Apri();
    // A type missing from the table, which CONFERMA would question. STAMPA copies and closes
    // without a question, and the record holds the 7.
    box(53).setText("7");
    forms::test::click(f->CmdP_si[1]);
    forms::DoEvents();
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_FALSE(f->Loaded());
    EXPECT_TRUE(aperto.StampaDopoConferma);
    EXPECT_TRUE(aperto.PiedeConfermato);
    EXPECT_EQ(aperto.modello.Piede.BolGarTip[1], "7");
}

TEST_F(ConfermaPiede, LasciandoIlTipoIlCodiceNeRiceveIlTesto)
{
    // Box 28 is disabled and is written by the program: leaving box 53 looks the type up and puts
    // the code there.
    Apri();
    g->fuoco(53);
    box(53).setText("1");
    g->tasto(forms::vbKeyReturn);
    EXPECT_EQ(box(28).Text(), "1");
    // A type not in the table leaves box 28 as it was; no message on leaving a box.
    g->fuoco(53);
    box(53).setText("7");
    g->tasto(forms::vbKeyReturn);
    EXPECT_EQ(box(28).Text(), "1");
    EXPECT_TRUE(risposte.shown().empty());
    // The failed lookup leaves no error number behind in the shared messages, where a later check
    // could take it for its own.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
}

// ---- lookups -----------------------------------------------------------------------------------

TEST_F(Piede, RicercheDelleCaselleConESenzaScelta)
{
    struct Caso {
        int casella;
        bool transito;
        QString tabella;
        QString scelto;
        QString atteso;
    };
    // The choice replaces the old text, and leaving without one empties the box. In transit box 29
    // gets code, blank and description, so with both empty a single blank remains, which the check
    // of that box accepts. Outside transit F4 on 29 opens the list of destinations instead, tested
    // further down.
    const Caso casi[] = {
        {22, false, "UFFICICEE", "FR006340", "FR006340"},
        {22, false, "UFFICICEE", "", ""}, // left without a choice: the box is emptied
        {53, false, "GARANZIE", "2", "2"},
        {53, false, "GARANZIE", "", ""},
        {57, false, "DOGANE", "076100", "076100"},
        {57, false, "DOGANE", "", ""},
        {29, true, "UFFICICEE", "IT076100", "IT076100 UFFICIO DOGANE"},
        {29, true, "UFFICICEE", "", " "},
    };
    for (const Caso& c : casi) {
        aperto.modello.Testata.Bol01Transito = c.transito ? "T1" : "";
        Apri();
        box(c.casella).setText("VECCHIO");
        g->fuoco(c.casella);
        QString tabella;
        forms::test::ModalDriver ricerca("GesTab", [&](forms::Form& finestra) {
            tabella = shared::ricerche.NomeTabella;
            // The search window opens on what the box holds, here the old text.
            EXPECT_EQ(dynamic_cast<shared::GesTab&>(finestra).CodTab.Text(), "VECCHIO");
            // Plays the user's choice: the search hands it back through the shared lookup fields,
            // which the footer reads after the window has closed.
            shared::ricerche.CodiceRicerca = c.scelto;
            shared::ricerche.DescrizioneRicerca = c.scelto.isEmpty() ? "" : "UFFICIO DOGANE";
            finestra.Unload();
        });
        g->tasto(forms::vbKeyF4);
        EXPECT_EQ(ricerca.runs(), 1);
        EXPECT_EQ(tabella, c.tabella);
        EXPECT_EQ(box(c.casella).Text(), c.atteso) << c.casella << c.scelto.toStdString();
        EXPECT_EQ(aperto.CampoPiede, c.casella);
        EXPECT_FALSE(aperto.RitornoDaRicerca);
        EXPECT_EQ(g->casellaInFronte(), c.casella);
        f->Unload();
    }
}

TEST_F(Piede, F4SuUnaCasellaSenzaRicercaNonFaNulla)
{
    Apri();
    g->fuoco(30);
    // Closes the window should one open, so a failure shows as a count of 1 and not as a test that
    // hangs.
    forms::test::ModalDriver ricerca("GesTab", [](forms::Form& finestra) { finestra.Unload(); });
    g->tasto(forms::vbKeyF4);
    forms::test::dblClick(box(8));
    forms::DoEvents();
    EXPECT_EQ(ricerca.runs(), 0);
    EXPECT_FALSE(aperto.RitornoDaRicerca);
}

TEST_F(Piede, RicercaCheNonSiApreNonLasciaIlSegno)
{
    // Without its table the search fails while opening, the case in which no window is there to
    // close and clear the flag.
    shared::avvio.DbTabdog->execute("DROP TABLE GARANZIE");
    Apri();
    box(53).setText("1");
    g->fuoco(53);
    // Answers every error message with a cancel, however many the failed opening shows.
    risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbCancel); };
    g->tasto(forms::vbKeyF4);
    EXPECT_FALSE(risposte.shown().empty());
    EXPECT_FALSE(aperto.RitornoDaRicerca);
    EXPECT_EQ(box(53).Text(), "1");
    // The next box change runs as usual: the box left gets its colour back.
    g->fuoco(54);
    EXPECT_FALSE(box(53).FontBold());
    EXPECT_TRUE(box(54).FontBold());
}

// ---- destinations -------------------------------------------------------------------------------

class Destinazioni : public Piede {
protected:
    // Adds an office of exit with its destination; the description is just the code, as these
    // tests look at the destination.
    void Uscita(const QString& codice, const QString& destinazione)
    {
        shared::avvio.DbTabdog->execute("INSERT INTO UFFICIUSCITA (CODICE, Descrizione, DESTINAZIONE) VALUES (?, ?, ?)",
                                        {codice, codice, destinazione});
    }
    void SetUp() override
    {
        Piede::SetUp();
        // R1 and R3 share a destination, to be listed once. ROMANO begins like ROMA without being
        // that word. The two L'AQUILA have apostrophes, which must not break the query made from
        // the text.
        Uscita("R1", "ROMA CENTRO");
        Uscita("R2", "ROMA EST");
        Uscita("R3", "ROMA CENTRO");
        Uscita("R4", "ROMANO");
        Uscita("N1", "NAPOLI");
        Uscita("A1", "L'AQUILA D'ABRUZZO");
        Uscita("A2", "L'AQUILA CENTRO");
    }
};

TEST_F(Destinazioni, LimitiDellaRicerca)
{
    using P = std::pair<QString, QString>;
    // The search takes the text up to its first blank, blank included, and closes the range by
    // adding "zzz". Without a blank the whole text is used: "ROMA CENTRO" gives "ROMA " to "ROMA
    // zzz", "GENOVA" gives "GENOVA" to "GENOVAzzz".
    EXPECT_EQ(editor::LimitiDestinazioni("ROMA CENTRO"), P("ROMA ", "ROMA zzz"));
    EXPECT_EQ(editor::LimitiDestinazioni("GENOVA"), P("GENOVA", "GENOVAzzz"));
    EXPECT_EQ(editor::LimitiDestinazioni("L'AQUILA D'ABRUZZO"), P("L'AQUILA ", "L'AQUILA zzz"));
}

TEST_F(Destinazioni, RipetuteUnaVoltaEPropostaLUscitaDellaTestata)
{
    struct Caso {
        QString testo, uscita;
        QStringList righe;
        int proposta;
    };
    // The blank kept in "ROMA " leaves ROMANO out, while "ROMA" alone lets it in. The proposed row
    // is the destination of the header's office of exit: R3 goes to ROMA CENTRO, row 0, and R2 to
    // ROMA EST, row 1. With no such office or no rows it is 0.
    const Caso casi[] = {
        {"ROMA CENTRO", "R3", {"ROMA CENTRO", "ROMA EST"}, 0},
        {"ROMA CENTRO", "R2", {"ROMA CENTRO", "ROMA EST"}, 1},
        {"ROMA", "", {"ROMA CENTRO", "ROMA EST", "ROMANO"}, 0},
        {"L'AQUILA D'ABRUZZO", "A1", {"L'AQUILA CENTRO", "L'AQUILA D'ABRUZZO"}, 1},
        {"TORINO", "R1", {}, 0},
    };
    for (const Caso& c : casi) {
        const editor::Destinazioni d = editor::CercaDestinazioni(c.testo, c.uscita);
        // True also with no rows: having found nothing is different from a table that could not be
        // opened.
        EXPECT_TRUE(d.aperta);
        EXPECT_EQ(d.righe, c.righe) << c.testo.toStdString();
        EXPECT_EQ(d.proposta, c.proposta) << c.testo.toStdString();
    }
    // The search leaves the shared table mode at 0, so that a later lookup starts from there.
    EXPECT_EQ(shared::ricerche.ModoTabDog, 0);
}

TEST_F(Destinazioni, AlPiuCentoUfficiLetti)
{
    // Two offices for each destination: M000 and M001 go to MILANO 000, and so on to M129 with
    // MILANO 064. The limit of 100 counts offices read and not rows listed, so M000 to M099 give
    // the 50 destinations from 000 to 049, and M099 proposes the last, row 49.
    for (int k = 0; k < 130; ++k)
        Uscita(QString("M%1").arg(k, 3, 10, QChar('0')), QString("MILANO %1").arg(k / 2, 3, 10, QChar('0')));
    const editor::Destinazioni d = editor::CercaDestinazioni("MILANO", "M099");
    ASSERT_EQ(d.righe.size(), 50);
    EXPECT_EQ(d.righe.front(), "MILANO 000");
    EXPECT_EQ(d.righe.back(), "MILANO 049");
    EXPECT_EQ(d.proposta, 49);
}

TEST_F(Destinazioni, ElencoSottoLaCasellaInvioSceglie)
{
    // R2 goes to ROMA EST, the second of the two rows found, hence the selected row 1 below.
    aperto.modello.Testata.BolRiq29C = "R2";
    Apri();
    box(29).setText("ROMA CENTRO");
    g->fuoco(29);
    g->tasto(forms::vbKeyF4);
    ASSERT_TRUE(f->List1.Visible());
    // Twips as the screen's pixels hold them.
    const int pixel = forms::Screen::TwipsPerPixelX();
    // The list lies just under the box and a little wider; one pixel of difference is allowed for
    // the rounding of positions to whole pixels.
    EXPECT_NEAR(f->List1.Left(), box(29).Left() - 10, pixel);
    EXPECT_NEAR(f->List1.Top(), box(29).Top() + 350, pixel);
    EXPECT_NEAR(f->List1.Width(), box(29).Width() + 30, pixel);
    EXPECT_EQ(f->List1.ListCount(), 2);
    EXPECT_EQ(f->List1.ListIndex(), 1);
    EXPECT_FALSE(aperto.RitornoDaRicerca);
    // Keys go to the list: typed characters do not reach the box.
    forms::test::typeText("x");
    g->tasto(forms::vbKeyReturn);
    EXPECT_FALSE(f->List1.Visible());
    // Return takes the proposed row. The "x" typed before has not ended up in the box, and the
    // focus is back on it.
    EXPECT_EQ(box(29).Text(), "ROMA EST");
    EXPECT_EQ(g->casellaInFronte(), 29);
    // A double click chooses too.
    g->tasto(forms::vbKeyF4);
    ASSERT_TRUE(f->List1.Visible());
    forms::test::clickListItem(f->List1, 0);
    forms::test::dblClick(f->List1);
    forms::DoEvents();
    EXPECT_EQ(box(29).Text(), "ROMA CENTRO");
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Destinazioni, NessunaDestinazioneIlMessaggio)
{
    Apri();
    box(29).setText("TORINO");
    g->fuoco(29);
    g->tasto(forms::vbKeyF4);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "NESSUN UFFICIO SODDISFA LA RICHIESTA");
    EXPECT_EQ(risposte.last().title, "SARVEL - UFFICI");
    EXPECT_FALSE(f->List1.Visible());
    EXPECT_FALSE(aperto.RitornoDaRicerca);
    // The search text stays in the box, so that the user can correct it.
    EXPECT_EQ(box(29).Text(), "TORINO");
}

// ---- with the header window ---------------------------------------------------------------------

// The header's and footer's rows of model `chiave` and the columns of each a window's test plants:
// the header's columns written by code beside its table are the header's own; the co-holders'
// codes go with a box 2 number that names none (the planted one).
std::vector<testsupport::TabellaPiantata> TabelleTestataEPiede(qint32 chiave)
{
    // The order counts: the tests below use row 0 as the header and row 1 as the footer, also to
    // choose between BolKey and BolBaseRif. The function of each row returns true for the columns
    // to leave as they are.
    return {
        {QStringLiteral("Modellobase"), QStringLiteral("BolKey = %1").arg(chiave),
         [](const QString& n) {
             return n.startsWith(QLatin1String("BolCFPI")) ||
                    !testsupport::TestoDelleDueVie(model::ColonneTestata(), n);
         }},
        {QStringLiteral("ModelloPiede"), QStringLiteral("BolBaseRif = %1").arg(chiave),
         [](const QString& n) { return testsupport::ColonnaNumerica(model::ColonnePiede(), n); }},
    };
}

class PiedeDallaTestata : public ConFinestra {
protected:
    void SetUp() override
    {
        ConFinestra::SetUp();
        // Connects the real footer to the header window, which keeps it in finestraPiede; each
        // PIEDE then goes through ApriPiede as in the program.
        figli.piede = [this] { editor::ApriPiede(f->finestraPiede, aperto); };
        ASSERT_TRUE(Apri(0));
        box(13).setText("09876543210");
        box(22).setText("1");
        box(34).setText("A");
    }
    void TearDown() override
    {
        // Closes a header left open by a test without saving it, before the base class takes the
        // rest down.
        if (f && f->Loaded())
            abbandona();
        ConFinestra::TearDown();
    }
};

TEST_F(PiedeDallaTestata, TestataPoiConfermaRiapreIlPiedeEUscitaTieneIValori)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    int giro = 0;
    // The same handler serves the three openings of the footer, and giro tells which one is
    // running: back to the header, exit, confirm.
    forms::test::ModalWindow<FexPiede> piede("FexPiede", [&](FexPiede& p) {
        ++giro;
        if (giro == 1) {
            p.Txt[8].setText("OBBLIGATO SPA");
            forms::test::click(p.CmdP_tes);
        } else if (giro == 2) {
            EXPECT_EQ(p.Txt[8].Text(), "OBBLIGATO SPA");
            p.Txt[8].setText("ALTRO");
            forms::test::click(p.CmdP_no);
        } else {
            forms::test::click(p.CmdP_si[0]);
        }
    });
    // Returns when the footer is hidden or closed, since it runs as a modal window; the handler
    // has done its part by then.
    forms::test::click(f->CmdT[1]); // PIEDE
    forms::DoEvents();
    EXPECT_TRUE(aperto.PiedeAperto);
    ASSERT_NE(f->finestraPiede, nullptr);
    EXPECT_TRUE(f->finestraPiede->Loaded());
    forms::test::click(f->CmdT[2]); // CONFERMA opens the footer again instead of saving
    forms::DoEvents();
    EXPECT_EQ(giro, 2);
    EXPECT_TRUE(f->Loaded());
    // The first visit's text was copied by TESTATA and stays in memory; ALTRO, typed in the
    // second, was dropped by USCITA.
    EXPECT_EQ(aperto.modello.Piede.Bol50Descrizione1.rtrimmed(), "OBBLIGATO SPA");
    EXPECT_EQ(f->finestraPiede, nullptr);
    // The row on disk is still blank: TESTATA copies into the open model, and writing is left to
    // the header's save.
    EXPECT_EQ(Campo("ModelloPiede", "Bol50Descrizione1", "BolBaseRif", chiave), "");
    // PIEDE and the footer's CONFERMA: the header window saves header and footer.
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    EXPECT_EQ(giro, 3);
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(Campo("ModelloPiede", "Bol50Descrizione1", "BolBaseRif", chiave), "OBBLIGATO SPA");
    EXPECT_EQ(Campo("Modellobase", "Bol14DichiarantePiva", "BolKey", chiave), "09876543210");
}

TEST_F(PiedeDallaTestata, StampaSalvaEChiedeLaStampa)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    int stampe = 0;
    // Counts the print requests in place of the real print.
    collegamenti.stampa = [&](model::ModelloAperto&) { ++stampe; };
    forms::test::ModalWindow<FexPiede> piede("FexPiede", [&](FexPiede& p) {
        p.Txt[20].setText("IT076100");
        // Box 21 is left empty between the two offices, so the second one is expected in
        // Bol51Ufficio2.
        p.Txt[22].setText("FR006340");
        p.Txt[42].setText("RILASCIATO A B C");
        p.Txt[53].setText("7");
        p.Txt[58].setText("ABC");
        forms::test::click(p.CmdP_si[1]);
    });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    EXPECT_EQ(piede.runs(), 1);
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(stampe, 1);
    // Neither the type 7, which is not in the table, nor the amount "ABC" stops the print: the
    // model is saved with "7" and 0.
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(Campo("ModelloPiede", "Bol51Ufficio1", "BolBaseRif", chiave), "IT076100");
    EXPECT_EQ(Campo("ModelloPiede", "Bol51Ufficio2", "BolBaseRif", chiave), "FR006340");
    EXPECT_EQ(Campo("ModelloPiede", "Bol51Ufficio3", "BolBaseRif", chiave), "");
    EXPECT_EQ(Campo("ModelloPiede", "BolDFirma2", "BolBaseRif", chiave), "RILASCIATO A B C");
    EXPECT_EQ(Campo("ModelloPiede", "BolGarTip", "BolBaseRif", chiave), "7");
    EXPECT_EQ(Campo("ModelloPiede", "BolGarImp", "BolBaseRif", chiave), "0");
}

// Lines another program stored longer than their fields, a word ending at the field's last place:
// shown whole with the cut mark, and kept whole by the header's and the footer's CONFERMA with
// nothing typed; no line is said too long.
TEST_F(PiedeDallaTestata, RigheLungheDiUnAltroProgrammaRestanoIntere)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    // A first confirmed round writes the model, so that the header and footer rows exist for the
    // update below.
    forms::test::ModalWindow<FexPiede> primo("FexPiede", [&](FexPiede& p) { forms::test::click(p.CmdP_si[0]); });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    // Field 35: the 35th place is the blank before the last word.
    const QString speditore = QString(34, 'A') + " TAILX";
    // 39 characters, with the blank before NY10 in the 35th place, the same cut as in the line
    // above.
    const QString destinatario = "250 PARK AVENUE SUITE 1200 NEWYORK NY10";
    // Field 60, a compressed line and a normal one.
    const QString rigaB1 = QString(59, 'B') + " CODA";
    const QString rigaB2 = "~" + QString(58, 'C') + " CODA";
    // Writes the texts past the widths of the columns; an empty result means that no error came
    // back.
    ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                  shared::avvio.DbDogana->path(),
                  QStringLiteral("UPDATE Modellobase SET Bol02Speditore2 = '%1', Bol08Destinatario2 = '%2' WHERE "
                                 "BolKey = %5; UPDATE ModelloPiede SET BolBDescrizione1 = '%3', BolBDescrizione2 = "
                                 "'%4' WHERE BolBaseRif = %5;")
                      .arg(speditore, destinatario, rigaB1, rigaB2)
                      .arg(chiave)),
              QString());
    ASSERT_TRUE(Apri(chiave));
    EXPECT_EQ(box(editor::ctSpeditore2).Text(), speditore);
    EXPECT_EQ(box(editor::ctDestinatario2).Text(), destinatario);
    EXPECT_TRUE(box(editor::ctSpeditore2).Cut());
    EXPECT_TRUE(box(editor::ctDestinatario2).Cut());
    // The row after the long one is not marked: the text too long for row 2 does not run over into
    // it.
    EXPECT_FALSE(box(editor::ctDestinatario3).Cut());
    risposte.clear();
    forms::test::ModalWindow<FexPiede> secondo("FexPiede", [&](FexPiede& p) {
        EXPECT_EQ(p.Txt[editor::cpB1].Text(), rigaB1);
        // The compressed row is shown without its marker, the rest in full.
        EXPECT_EQ(p.Txt[editor::cpB2].Text(), rigaB2.mid(1));
        EXPECT_TRUE(p.Txt[editor::cpB2].Cut()); // B1 has the focus
        forms::test::click(p.CmdP_si[0]);
    });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    EXPECT_EQ(secondo.runs(), 1);
    EXPECT_FALSE(f->Loaded());
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(Campo("Modellobase", "Bol02Speditore2", "BolKey", chiave), speditore);
    EXPECT_EQ(Campo("Modellobase", "Bol08Destinatario2", "BolKey", chiave), destinatario);
    EXPECT_EQ(Campo("ModelloPiede", "BolBDescrizione1", "BolBaseRif", chiave), rigaB1);
    EXPECT_EQ(Campo("ModelloPiede", "BolBDescrizione2", "BolBaseRif", chiave), rigaB2);

    // A line typed over longer than its field is said, never stored cut.
    ASSERT_TRUE(Apri(chiave));
    box(editor::ctSpeditore2).setText(speditore + "Z");
    std::vector<QString> messaggi;
    risposte.onShow = [&](const forms::ShownBox& b) {
        messaggi.push_back(b.text);
        risposte.push(forms::vbYes);
    };
    g->clic(f->CmdT[0]); // ARTICOLI
    // The handler refers to a list local to this test, while the responder belongs to the fixture
    // and is still there in TearDown.
    risposte.onShow = nullptr;
    ASSERT_FALSE(messaggi.empty());
    EXPECT_EQ(messaggi.back(), "LA RIGA 2 DEL RIQUADRO 2 CONTIENE AL MASSIMO 35 CARATTERI:\n" + speditore +
                                   "Z\nLA TESTATA NON E' STATA MEMORIZZATA");
    // The refusal leads to the box to shorten, not to the one that had the focus.
    EXPECT_EQ(g->casellaInFronte(), editor::ctSpeditore2);
}

// Every text column of the header's table walk and of the footer, read from the schema, planted
// longer than its column by another program (the column's last place a blank, a letter; or a text
// ending before it): a box of the header or footer window that shows one shows it whole with the
// cut mark; the footer's CONFERMA with nothing typed (each question forced) and the header's save
// store each as planted, and a text changed only past the column's places (the blank and the last
// word deleted) as typed.
TEST_F(PiedeDallaTestata, OgniTestoLungoDiTestataEPiedeRestaInteroOCambiaComeScritto)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    forms::test::ModalWindow<FexPiede> primo("FexPiede", [&](FexPiede& p) { forms::test::click(p.CmdP_si[0]); });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    const auto tabelle = TabelleTestataEPiede(chiave);
    // The columns the save puts its own value into, seen in the first round (box 3's forms counted
    // from the articles, box 15's country named from its code).
    std::set<QString> propri;
    for (const testsupport::GiroLungo giro : testsupport::GiriLunghi) {
        // One number names the round in a failure: the form in the tens, the change in the units.
        SCOPED_TRACE(int(giro.forma) * 10 + giro.cambia);
        std::vector<std::vector<testsupport::TestoPiantato>> testi;
        // The last argument is 0 for the header and 100 for the footer, since testi holds one list
        // more at the second pass.
        for (const testsupport::TabellaPiantata& t : tabelle) {
            testi.push_back(testsupport::TestiDelloSchema(*shared::avvio.DbDogana, t.nome, t.dove, giro.forma,
                                                          t.lasciata, int(testi.size()) * 100));
            // Keeps the test from passing on nothing: a schema read wrongly would leave few or no
            // columns to plant and compare.
            ASSERT_GT(testi.back().size(), 40u);
            ASSERT_EQ(testsupport::PiantaTesti(*shared::avvio.DbDogana, t.nome, t.dove, testi.back()), QString());
        }
        ASSERT_TRUE(Apri(chiave));
        std::set<QString> mostrati;
        std::vector<forms::TextBox*> caselle;
        for (int i = 0; i < editor::NumeroCaselle; ++i)
            caselle.push_back(&box(i));
        // Looks at the boxes against the planted texts, changes them when the round asks for it
        // and adds to mostrati the columns a box shows. Only those can be expected changed after
        // the save.
        testsupport::CaselleConTestiLunghi(caselle, testi[0], giro.cambia, true, mostrati);
        forms::test::ModalWindow<FexPiede> piede("FexPiede", [&](FexPiede& p) {
            std::vector<forms::TextBox*> righe;
            for (int i = 0; i < editor::NumeroCasellePiede; ++i)
                righe.push_back(&p.Txt[i]);
            testsupport::CaselleConTestiLunghi(righe, testi[1], giro.cambia, true, mostrati);
            forms::test::click(p.CmdP_si[0]);
        });
        risposte.onShow = [&](const forms::ShownBox&) { risposte.push(forms::vbYes); };
        forms::test::click(f->CmdT[1]); // PIEDE, its CONFERMA and the save
        forms::DoEvents();
        risposte.onShow = nullptr;
        EXPECT_EQ(piede.runs(), 1);
        ASSERT_FALSE(f->Loaded());
        if (giro.forma != testsupport::FormaLunga::Dentro) {
            // A few columns that must have been seen in a box, so that a round that matched no box
            // cannot pass.
            for (const char* c : {"Bol02Speditore2", "Bol08Destinatario5", "BolBDescrizione1", "Bol51Ufficio1",
                                  "Bol51Ufficio6", "Bol50Luogo", "Bol52Garanzia"})
                EXPECT_TRUE(mostrati.count(QString::fromLatin1(c))) << c;
        }
        for (size_t k = 0; k < std::size(tabelle); ++k)
            for (const auto& t : testi[k]) {
                const QString scritto = Campo(tabelle[k].nome, t.colonna, k == 0 ? "BolKey" : "BolBaseRif", chiave);
                // In the round whose texts end inside the column, a difference can come only from
                // the save itself, so the column is set apart. In the others it is skipped if set
                // apart, and otherwise must hold the planted text, or the changed one where a box
                // showed it.
                if (giro.forma == testsupport::FormaLunga::Dentro && scritto.trimmed() != t.testo)
                    propri.insert(t.colonna);
                else if (!propri.count(t.colonna))
                    testsupport::ControllaScritto(t, scritto, giro.cambia && mostrati.count(t.colonna));
            }
        // A limit on the exceptions: a save that altered many columns would otherwise excuse
        // itself by adding them all to the set.
        EXPECT_LE(propri.size(), 6u) << QStringList(propri.begin(), propri.end()).join(' ').toStdString();
    }
}

// Every text column of the header's table walk and of the footer, read from the schema, planted
// longer than its column by another program (the column's last place a blank, a letter), typed
// over in its box still longer than its column (a character deleted): PIEDE (before the
// header is copied) and the footer's CONFERMA are refused, naming the text, one box after another,
// each box then given back its whole text; once taken, every column is stored as planted.
TEST_F(PiedeDallaTestata, OgniTestoLungoBattutoAncoraPiuLungoDellaColonnaEDetto)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    forms::test::ModalWindow<FexPiede> primo("FexPiede", [&](FexPiede& p) { forms::test::click(p.CmdP_si[0]); });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    const auto tabelle = TabelleTestataEPiede(chiave);
    std::vector<QString> messaggi;
    // Answers Yes to everything and keeps the texts, so that the refusals can be picked out from
    // the forcible questions.
    risposte.onShow = [&](const forms::ShownBox& b) {
        messaggi.push_back(b.text);
        risposte.push(forms::vbYes);
    };
    for (const testsupport::FormaLunga forma : {testsupport::FormaLunga::Spazio, testsupport::FormaLunga::Lettera}) {
        SCOPED_TRACE(int(forma));
        std::vector<std::vector<testsupport::TestoPiantato>> testi;
        for (const testsupport::TabellaPiantata& t : tabelle) {
            testi.push_back(testsupport::TestiDelloSchema(*shared::avvio.DbDogana, t.nome, t.dove, forma, t.lasciata,
                                                          int(testi.size()) * 100));
            ASSERT_EQ(testsupport::PiantaTesti(*shared::avvio.DbDogana, t.nome, t.dove, testi.back()), QString());
        }
        ASSERT_TRUE(Apri(chiave));
        std::vector<forms::TextBox*> caselle;
        for (int i = 0; i < editor::NumeroCaselle; ++i)
            caselle.push_back(&box(i));
        // Index 0 is the header and 1 the footer, as in tabelle and testi.
        std::vector<testsupport::TestoAccorciato> accorciati[2];
        accorciati[0] = testsupport::AccorciaTestiLunghi(caselle, testi[0]);
        std::set<QString> detti[2];
        int mostrato = 0;
        forms::test::ModalWindow<FexPiede> piede("FexPiede", [&](FexPiede& p) {
            std::vector<forms::TextBox*> righe;
            for (int i = 0; i < editor::NumeroCasellePiede; ++i)
                righe.push_back(&p.Txt[i]);
            accorciati[1] = testsupport::AccorciaTestiLunghi(righe, testi[1]);
            // Repeats CONFERMA until nothing is refused any more. The function returns the message
            // of the refusal, or an empty text once the footer has closed; the columns named on
            // the way are collected in detti.
            detti[1] = testsupport::RifiutiUnoAUno(accorciati[1], [&] {
                messaggi.clear();
                forms::test::click(p.CmdP_si[0]);
                return p.Loaded() && !messaggi.empty() ? messaggi.back() : QString();
            });
            mostrato = int(accorciati[1].size());
            // Leaves the footer if it is still open after the refusals, so that its modal loop
            // ends and the test can fail instead of hanging.
            if (p.Loaded())
                forms::test::click(p.CmdP_no);
        });
        // PIEDE: the footer and its CONFERMA, then the save of header and footer.
        detti[0] = testsupport::RifiutiUnoAUno(accorciati[0], [&] {
            messaggi.clear();
            forms::test::click(f->CmdT[1]);
            forms::DoEvents();
            if (!f->Loaded())
                return QString();
            // The refusal, before the questions of the boxes' lookups.
            const auto detto = std::find_if(messaggi.rbegin(), messaggi.rend(), [](const QString& m) {
                return m.endsWith(QLatin1String("LA TESTATA NON E' STATA MEMORIZZATA"));
            });
            return detto == messaggi.rend() ? QString() : *detto;
        });
        // The header's refusals come before the footer is opened, so however many there are, the
        // footer runs once.
        EXPECT_EQ(piede.runs(), 1);
        ASSERT_FALSE(f->Loaded());
        EXPECT_GT(accorciati[0].size(), 40u);
        EXPECT_GT(mostrato, 40);
        for (size_t k = 0; k < std::size(tabelle); ++k)
            for (const testsupport::TestoAccorciato& a : accorciati[k]) {
                EXPECT_TRUE(detti[k].count(a.piantato->colonna)) << a.piantato->colonna.toStdString();
                // As planted; or the save's own value (box 3's forms, box 15's country), never a
                // piece of the text.
                const QString scritto =
                    Campo(tabelle[k].nome, a.piantato->colonna, k == 0 ? "BolKey" : "BolBaseRif", chiave);
                // A stored text other than the planted one must not be the beginning of it or of
                // the typed one, as a cut text would be. An empty value fails too, because every
                // text starts with the empty one.
                EXPECT_TRUE(scritto == a.piantato->testo || (!a.piantato->testo.startsWith(scritto.trimmed()) &&
                                                             !a.battuto.trimmed().startsWith(scritto.trimmed())))
                    << a.piantato->colonna.toStdString() << " " << scritto.toStdString();
            }
    }
    risposte.onShow = nullptr;
}

// An office of box 51 longer than its column cannot move to an office before it nor be typed
// over still longer: said, and the box given back; nothing is stored cut.
TEST_F(PiedeDallaTestata, UfficioLungoCheCambiaPostoODiventaAltroEDetto)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    forms::test::ModalWindow<FexPiede> primo("FexPiede", [&](FexPiede& p) { forms::test::click(p.CmdP_si[0]); });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                  shared::avvio.DbDogana->path(),
                  QStringLiteral("UPDATE ModelloPiede SET Bol51Ufficio1 = 'IT261101', Bol51Ufficio2 = "
                                 "'IT261101ABCDE' WHERE BolBaseRif = %1;")
                      .arg(chiave)),
              QString());
    // Two ways to the same refusal. With the first box emptied the long office would have to move
    // into place 1; with its last letter changed it is a new text of 13 characters.
    for (const auto& [primoUfficio, secondoUfficio] : {std::pair{QString(), QStringLiteral("IT261101ABCDE")},
                                                       {QStringLiteral("IT261101"), QStringLiteral("IT261101ABCDX")}}) {
        ASSERT_TRUE(Apri(chiave));
        std::vector<QString> messaggi;
        int giri = 0;
        forms::test::ModalWindow<FexPiede> piede("FexPiede", [&](FexPiede& p) {
            // On any further opening in the same pass the footer is simply left, so that the
            // closing of the header is not held up.
            if (++giri > 1) {
                forms::test::click(p.CmdP_no);
                return;
            }
            EXPECT_EQ(p.Txt[editor::cpTransito2].Text(), "IT261101ABCDE");
            p.Txt[editor::cpTransito1].setText(primoUfficio);
            p.Txt[editor::cpTransito2].setText(secondoUfficio);
            risposte.onShow = [&](const forms::ShownBox& b) {
                messaggi.push_back(b.text);
                risposte.push(forms::vbYes);
            };
            forms::test::click(p.CmdP_si[0]);
            risposte.onShow = nullptr;
            EXPECT_TRUE(p.Loaded());
            // The focus goes to the box of the long office, also in the case where emptying the
            // first box caused the refusal.
            EXPECT_EQ(p.ActiveControl(), &p.Txt[editor::cpTransito2]);
            forms::test::click(p.CmdP_no);
        });
        forms::test::click(f->CmdT[1]);
        forms::DoEvents();
        ASSERT_FALSE(messaggi.empty());
        // The message names the office by the box where it stands, 2, and not by the place 1 it
        // would have moved to.
        EXPECT_EQ(messaggi.back(), "L'UFFICIO DI TRANSITO 2 CONTIENE AL MASSIMO 12 CARATTERI:\n" + secondoUfficio +
                                       "\nIL PIEDE NON E' STATO MEMORIZZATO");
        // The header is still open with the refused values; it is given up, and the two columns
        // must be as they were planted.
        abbandona();
        EXPECT_EQ(Campo("ModelloPiede", "Bol51Ufficio1", "BolBaseRif", chiave), "IT261101");
        EXPECT_EQ(Campo("ModelloPiede", "Bol51Ufficio2", "BolBaseRif", chiave), "IT261101ABCDE");
    }
}

// The print the save asks for, on a simplified-procedure declaration with a number and no date:
// this program's own record locks refuse neither the in-use check nor the register date, and
// none is left on the header row once the header window has closed.
TEST_F(PiedeDallaTestata, StampaDopoIlSalvataggioSenzaBlocchiPropri)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    // Fixes today's date, which the print puts into the declaration and which is compared below.
    shared::FissaOggi(QDate(2012, 3, 5));
    box(67).setText("S");
    model::RecordTestata& t = aperto.modello.Testata;
    // A number with a zero date is the state in which the print has to write the register date
    // itself, on the row the header window has been working on.
    t.BolNumeroPS = 14;
    t.BolDataPS = dao::zeroDate();
    shared::ScriviIni(shared::avvio.PercorsoIni, "STAMPE", "BEXBDW", "P");
    collegamenti.stampa = [](model::ModelloAperto& a) { printing::MostraStampaBolla(a); };
    // The header's forcible errors of this bare model are forced.
    risposte.onShow = [this](const forms::ShownBox& b) {
        if (b.text.contains("FORZATURA"))
            risposte.push(forms::vbYes);
    };
    forms::test::ModalWindow<FexPiede> piede("FexPiede", [](FexPiede& p) { forms::test::click(p.CmdP_si[1]); });
    // The print dialog opens inside the click on PIEDE, after the save, so its driver must be
    // ready before that click.
    forms::test::ModalWindow<printing::PrintBol> dialogo(
        "PrintBol", [](printing::PrintBol& w) { forms::test::click(w.Command1[printing::cmdStampa]); });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    EXPECT_EQ(dialogo.runs(), 1);
    // The forcings, and where the PDF went.
    for (const auto& b : risposte.shown())
        EXPECT_TRUE(b.text.contains("FORZATURA") || b.text.startsWith("PDF CREATO: "))
            << b.text.toStdString() << "|" << b.title.toStdString();
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(Campo("Modellobase", "BolNumeroPS", "BolKey", chiave), "14");
    auto data = shared::avvio.DbDogana->openSnapshot("SELECT BolDataPS FROM Modellobase WHERE BolKey = ?", {chiave});
    EXPECT_EQ(data->field(0).value().toDate(), QDate(2012, 3, 5));
    // A second workspace opens the database on its own and tries to edit the row, as another user
    // would: a lock left behind by the program would make edit throw.
    dao::Workspace altro;
    auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
    auto rs = db->openTable("Modellobase");
    rs->setIndex("primaria");
    rs->seek("=", chiave);
    ASSERT_FALSE(rs->noMatch());
    EXPECT_NO_THROW(rs->edit());
    // Gives the row back without writing it.
    rs->cancelUpdate();
}

TEST_F(PiedeDallaTestata, LaTestataCheSiChiudeScaricaIlPiedeNascosto)
{
    forms::test::ModalWindow<FexPiede> piede("FexPiede", [](FexPiede& p) { forms::test::click(p.CmdP_tes); });
    forms::test::click(f->CmdT[1]);
    forms::DoEvents();
    // After TESTATA the footer is only hidden, so the header still holds it. Closing the header
    // must unload it and clear both the pointer and the open mark, or the next model would find a
    // footer that is not its own.
    ASSERT_NE(f->finestraPiede, nullptr);
    abbandona();
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(f->finestraPiede, nullptr);
    EXPECT_FALSE(aperto.PiedeAperto);
}

// The picture of the window with values, for people to look at.
TEST_F(Piede, Immagine)
{
    RiempiPiede(aperto.modello.Piede);
    // A fixed working date, so that the picture does not change from day to day.
    shared::ricerca.DataLavoro = QDate(2026, 12, 14);
    Apri();
    g->fuoco(29);
    const QImage img = testsupport::screenshot(f->widget(), "FexPiede");
    EXPECT_GT(img.width(), 600);
    // What the picture shows: the footer's values in their boxes, the compressed row in full.
    QStringList testi;
    for (int i = 0; i <= 58; ++i)
        testi << box(i).Text();
    for (const char* atteso : {"RIGA B UNO", "RIGA B SETTE", "OBBLIGATO SPA", "VIA ROMA 1", "FIRMA UNO", "CONFORME"})
        EXPECT_TRUE(testi.contains(QString::fromLatin1(atteso))) << atteso;
    // The compressed row is there with its 59 characters, the marker left out.
    EXPECT_EQ(box(1).Text().size(), 59);
    EXPECT_EQ(g->casellaInFronte(), 29);
}

} // namespace
