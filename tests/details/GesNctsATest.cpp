// The documents, containers and sensitive-goods window on the demo company.
#include "GesNctsAFixture.h"
#include "details/CollegamentiDettagli.h"

#include "details/CollegamentiDettagli.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Forzatura.h"

using namespace prova;
using details::GesNctsA;

namespace {

// ---- Loading ------------------------------------------------------------------------------

struct CasoCaricamento {
    // Printed with SCOPED_TRACE, so a failure inside the loop names the row it came from.
    const char* nome;
    const char* ctr;
    // Goes to shared::avvio.TipoImEx, which is program-wide state and not part of the header; the
    // loop sets it again on each pass because resetting the model does not touch it.
    const char* imex;
    const char* transito;
    const char* dfs;
    const char* serie;
    const char* titolo;
    bool contenitori;
    bool sensibili;
};

// One pass per header: the same switches decide the caption and the visibility of the two frames,
// so each row states both. Size, position and first focus are the same whatever the header says.
TEST_F(DocumentiFinestra, CaricamentoSecondoLaTestata)
{
    // In these rows the containers part follows ctr "1". The sensitive-goods part needs an export
    // plus either a transit code or dfs "S" with a series other than PS01. The import row has both
    // T1 and S set and still shows neither frame.
    const CasoCaricamento casi[] = {
        {"senza contenitori", "0", "E", "", "", "", "GESTIONE DOCUMENTI ", false, false},
        {"contenitori", "1", "E", "", "", "", "GESTIONE DOCUMENTI - CONTENITORI ", true, false},
        {"transito", "1", "E", "T1", "", "", "GESTIONE DOCUMENTI - CONTENITORI - MERCE SENSIBILE ", true, true},
        {"importazione", "0", "I", "T1", "S", "", "GESTIONE DOCUMENTI ", false, false},
        {"semplificata senza serie", "0", "E", "", "S", "", "GESTIONE DOCUMENTI - MERCE SENSIBILE ", false, true},
        {"semplificata EDI", "0", "E", "", "S", "EDI", "GESTIONE DOCUMENTI - MERCE SENSIBILE ", false, true},
        {"semplificata .X", "0", "E", "", "S", ".X", "GESTIONE DOCUMENTI - MERCE SENSIBILE ", false, true},
        {"semplificata PS01", "0", "E", "", "S", "PS01", "GESTIONE DOCUMENTI ", false, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The fixture lives for the whole loop, so the model is emptied here to keep one row's
        // header out of the next.
        aperto.modello = {};
        auto& t = aperto.modello.Testata;
        t.Bol19Ctr = c.ctr;
        t.Bol01Transito = c.transito;
        t.BolDFS = c.dfs;
        t.BolSeriePS = c.serie;
        shared::avvio.TipoImEx = c.imex;
        Apri([&](GesNctsA& w) {
            EXPECT_EQ(w.Caption(), c.titolo);
            EXPECT_EQ(w.Frame1.Visible(), c.contenitori);
            EXPECT_EQ(w.Frame2.Visible(), c.sensibili);
            EXPECT_EQ(w.Width(), 9255);
            EXPECT_EQ(w.Height(), 7275);
            EXPECT_EQ(w.Left(), 300);
            // The second coordinate given to MostraDocumenti is the bottom edge, not the top: 8000
            // - 7275 puts the top at 725. The tolerance of 15 units absorbs rounding to whole
            // pixels.
            EXPECT_NEAR(w.Top(), 8000 - 7275, 15); // to the pixel
            EXPECT_FALSE(w.ControlBox());
            EXPECT_TRUE(w.Txt(1).hasFocus());
        });
    }
}

TEST_F(DocumentiFinestra, SenzaContenitoriLeSigleSiVuotanoAncheConUscita)
{
    // Two codes are present although the header says there are no containers. Loading drops them,
    // and leaving through Cmdv[1] without confirming does not bring them back.
    Contenitori({"CSQU3054383", "MSCU1234565"});
    aperto.modello.Testata.Bol19Ctr = "0";
    Apri([](GesNctsA& w) { ft::click(w.Cmdv[1]); });
    EXPECT_EQ(aperto.modello.Articolo.BolCntNum, 0);
    // The array counts from 1 and element 0 is unused, so an empty list has size 1 and not 0.
    EXPECT_EQ(aperto.modello.Articolo.BolCntSigla.size(), 1);

    // The first run emptied the list, so it is filled again before trying the header that does
    // have containers.
    Contenitori({"CSQU3054383", "MSCU1234565"});
    aperto.modello.Testata.Bol19Ctr = "1";
    Apri([](GesNctsA& w) {
        // The container boxes start at 91: code i of the record is shown in box 90 + i.
        EXPECT_EQ(w.Txt(91).Text(), "CSQU3054383");
        EXPECT_EQ(w.Txt(92).Text(), "MSCU1234565");
        ft::click(w.Cmdv[1]);
    });
    EXPECT_EQ(aperto.modello.Articolo.BolCntNum, 2);
}

TEST_F(DocumentiFinestra, F2EsceSenzaMemorizzare)
{
    Documenti({{"N954", "FR", 2020, "A", 0, "", 0, 0}});
    // A full copy taken before the window opens, so the comparison at the end covers the whole
    // record and not just the two boxes changed below.
    const model::RecordDocumenti prima = aperto.modello.DocumentiAllegati;
    Apri([](GesNctsA& w) {
        Scrivi(w.Txt(3), "1999");
        // Box 7 is the type of row 2, which was empty: the run both alters an existing document
        // and begins a new one, and F2 must discard the two alike.
        w.Txt(7).setText("N380");
        ft::pressKey(forms::vbKeyF2);
        // F2 has already closed the window here, so the Unload at the end of Apri is skipped.
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(aperto.modello.DocumentiAllegati, prima);
}

TEST_F(DocumentiFinestra, ImportazioneConservaCodiceEQuantitaSensibili)
{
    // For an import the frame is hidden even with a transit code, but its boxes are still filled
    // from the article. CONFERMA writes them back, so hidden boxes must hold the loaded values or
    // the article would lose them.
    shared::avvio.TipoImEx = "I";
    aperto.modello.Testata.Bol01Transito = "T1";
    aperto.modello.Articolo.BolSensibileCod = "AB";
    aperto.modello.Articolo.BolSensibileQta = 12.5;
    Apri([](GesNctsA& w) {
        EXPECT_FALSE(w.Frame2.Visible());
        EXPECT_EQ(w.Txt(106).Text(), "AB");
        EXPECT_EQ(w.Txt(107).Text(), "12.5");
        Conferma(w);
    });
    EXPECT_EQ(aperto.modello.Articolo.BolSensibileCod.str(), "AB");
    EXPECT_EQ(aperto.modello.Articolo.BolSensibileQta, 12.5);
}

TEST_F(DocumentiFinestra, RigheImpostateDaiCertificati)
{
    // The four types differ in the columns they use: N954 has a country and P, C651 a quantity and
    // unit but no country, N861 both D and P, and XYZ is unknown, so its row shows nothing beyond
    // the type.
    Documenti({{"N954", "FR", 2020, "A123", 0, "", 0, 1},
               {"C651", "", 2021, "DAA1", 12.5, "KG", 0, 0},
               {"N861", "DE", 2019, "CO-7", 0, "", 1, 0},
               {"XYZ", "IT", 2018, "X", 3, "NR", 0, 0}});
    Apri([](GesNctsA& w) {
        // visible: country, year, identifier, quantity, unit, D, P
        const struct {
            int riga;
            bool colonne[5];
            bool d, p;
        } attese[] = {
            {1, {true, true, true, false, false}, false, true},
            {2, {false, true, true, true, true}, false, false},
            {3, {true, true, true, false, false}, true, true},
            {4, {false, false, false, false, false}, false, false},
            {5, {false, false, false, false, false}, false, false},
        };
        for (const auto& a : attese) {
            SCOPED_TRACE(a.riga);
            // A row takes six boxes, the type first, so row r starts at 6 * r - 5. Row 3 gives 13,
            // and adding c from 1 to 5 reaches boxes 14 to 18: country, year, identifier, quantity
            // and unit.
            const int t = 6 * a.riga - 5;
            for (int c = 1; c <= 5; ++c)
                EXPECT_EQ(w.Txt(t + c).Visible(), a.colonne[c - 1]) << c;
            // The two check boxes are indexed by row, unlike the text boxes, which are numbered
            // straight through the grid.
            EXPECT_EQ(w.chkDeroga[a.riga].Visible(), a.d);
            EXPECT_EQ(w.chkProroga[a.riga].Visible(), a.p);
        }
        EXPECT_EQ(w.Txt(1).Text(), "N954");
        EXPECT_EQ(w.Txt(2).Text(), "FR");
        EXPECT_EQ(w.Txt(3).Text(), "2020");
        // Row 2 starts at box 7, so its quantity is 7 + 4 = 11 and its unit 12.
        EXPECT_EQ(w.Txt(11).Text(), "12.5");
        EXPECT_EQ(w.Txt(12).Text(), "KG");
        EXPECT_EQ(w.chkProroga[1].Value(), 1);
        EXPECT_EQ(w.chkDeroga[3].Value(), 1);
        EXPECT_EQ(w.Txt(19).Text(), "XYZ");
        EXPECT_EQ(w.Txt(20).Text(), "IT"); // hidden, kept
        // Lookup colour on type, country and box 106; the country centred.
        EXPECT_EQ(w.Txt(7).BackColor(), forms::RGB(255, 255, 192));
        EXPECT_EQ(w.Txt(8).BackColor(), forms::RGB(255, 255, 192));
        EXPECT_EQ(w.Txt(8).Alignment(), forms::vbCenter);
        EXPECT_EQ(w.Txt(106).BackColor(), forms::RGB(255, 255, 192));
        EXPECT_EQ(w.chkDeroga[1].ToolTipText(), "PRESENTAZIONE CON DEROGA");
        EXPECT_EQ(w.chkProroga[1].ToolTipText(), "PRESENTAZIONE POSTUMA");
        ft::click(w.Cmdv[1]);
    });
}

// ---- Storing ------------------------------------------------------------------------------

// Writes the documents of the window as the articles window does and reads them back.
void ScriviERileggi(model::ModelloAperto& aperto)
{
    // The fields are written between addNew and update, on the record carrying keys 7 and 1; the
    // same two keys are then used to read it back.
    model::ApriTabDocAll(aperto.tabelle);
    auto& rs = *aperto.tabelle.RsDocAll;
    rs.addNew();
    rs["BolBaseRif"].setValue(7);
    rs["BolBaseArt"].setValue(1);
    // A failed ASSERT returns from this helper alone. The calling test goes on, with the documents
    // still as the window left them.
    ASSERT_EQ(model::ScriviDocAllegati(aperto.modello, aperto.tabelle), 0);
    rs.update();
    // Emptied before reading, so that the values checked afterwards come from the table and not
    // from what was still in memory.
    aperto.modello.DocumentiAllegati = {};
    model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 7, 1);
}

// Runs its cases once per decimal separator, given as the parameter; the fixture's own setting of
// a point is replaced at the start of each case.
class Memorizzazione : public DocumentiFinestra, public ::testing::WithParamInterface<const char*> {};

TEST_P(Memorizzazione, RigheConTipoInOrdineEValoriLetti)
{
    const QString sep = GetParam();
    // Must come before Apri, since the window both shows and reads quantities with this separator.
    // TearDown clears it again.
    shared::ImpostaSeparatoreDecimale(sep);
    aperto.modello.Testata.Bol01Transito = "T1";
    Apri([&](GesNctsA& w) {
        // Row 1 typed from the keyboard: Enter on a known type goes into its row.
        ft::typeText("n954");
        // The type was typed in small letters and is still recognised: N954 has a country, so
        // Enter lands on box 2. It is stored in capitals, as the checks after the reading show.
        ft::pressKey(forms::vbKeyReturn);
        EXPECT_EQ(Fuoco(w), &w.Txt(2));
        ft::typeText("fr");
        // The country box has room for three letters, as other cases here use it, so two do not
        // fill it and Enter is needed to go on.
        ft::pressKey(forms::vbKeyReturn);
        ft::typeText("12");
        // Two digits do not fill the year box, so it too is left with Enter. The year is kept as
        // typed, 12, with no century added.
        ft::pressKey(forms::vbKeyReturn);
        ft::typeText("a1");
        // Row 3, with row 2 left blank.
        Scrivi(w.Txt(13), "C651");
        ft::pressKey(forms::vbKeyReturn);
        // C651 has no country, so Enter passes over the hidden box 14 and goes to the year, 15.
        EXPECT_EQ(Fuoco(w), &w.Txt(15));
        ft::typeText("2021");
        EXPECT_EQ(Fuoco(w), &w.Txt(16)) << "a full box moves on";
        ft::pressKey(forms::vbKeyReturn);
        ft::typeText("1" + sep + "25");
        ft::pressKey(forms::vbKeyReturn);
        EXPECT_EQ(Fuoco(w), &w.Txt(18));
        ft::typeText("kg");
        EXPECT_EQ(w.Txt(18).Text(), "kg") << "the unit keeps small letters";
        EXPECT_EQ(Fuoco(w), &w.Txt(18)) << "and does not move on by itself";
        // The quantity is typed before the code on purpose: clicking box 106 makes 107 lose the
        // focus, and that is when 12.3456 is rounded to three decimals, 12.346.
        Scrivi(w.Txt(107), "12" + sep + "3456");
        Scrivi(w.Txt(106), "ab");
        EXPECT_EQ(w.Txt(107).Text(), "12" + sep + "346");
        Conferma(w);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_TRUE(risposte.shown().empty());
    const auto& a = aperto.modello.Articolo;
    EXPECT_EQ(a.BolSensibileCod.str(), "AB");
    EXPECT_DOUBLE_EQ(a.BolSensibileQta, 12.346);
    ScriviERileggi(aperto);
    const auto& d = aperto.modello.DocumentiAllegati;
    // Row 2 was left blank, so the document typed in row 3 comes back as number 2: blank rows
    // leave no gap in the record.
    ASSERT_EQ(d.BolDocNum, 2);
    EXPECT_EQ(d.BolDocCod[1].trimmed(), "N954");
    EXPECT_EQ(d.BolDocNaz[1].str(), "FR");
    EXPECT_EQ(d.BolDocAnno[1], 12);
    EXPECT_EQ(d.BolDocDes[1].trimmed(), "A1");
    EXPECT_EQ(d.BolDocCod[2].trimmed(), "C651");
    EXPECT_EQ(d.BolDocAnno[2], 2021);
    EXPECT_DOUBLE_EQ(d.BolDocQta[2], 1.25);
    EXPECT_EQ(d.BolDocUM[2].trimmed(), "kg");
}

INSTANTIATE_TEST_SUITE_P(Separatori, Memorizzazione, ::testing::Values(".", ","));

// Quantities another program stored with more digits than fifteen: shown whole, and given back
// unchanged when the window is confirmed with nothing typed.
TEST_P(Memorizzazione, QuantitaLetteConfermateSenzaModificheRestanoUguali)
{
    const QString sep = GetParam();
    shared::ImpostaSeparatoreDecimale(sep);
    // The sum is not exactly 0.3 and needs seventeen digits to be told apart from it. Shown with
    // fifteen it would read 0.3, and confirming would store a different number.
    const double terzo = 0.1 + 0.2;
    const double lungo = 1234.567890123456;
    // This has more than the three decimals that typing in box 107 leaves. It must survive because
    // nobody types there: rounding applies to an edit, not to a value merely loaded and confirmed.
    const double sensibile = 98765.43210987654;
    Documenti({{"C651", "", 2021, "A", terzo, "KGM"}, {"C651", "", 2021, "B", lungo, "KGM"}});
    aperto.modello.Articolo.BolSensibileQta = sensibile;
    Apri([&](GesNctsA& w) {
        EXPECT_EQ(w.Txt(5).Text(), QString("0.30000000000000004").replace(".", sep));
        EXPECT_EQ(w.Txt(11).Text(), QString("1234.567890123456").replace(".", sep));
        Conferma(w);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_TRUE(risposte.shown().empty()) << Testi(risposte).join("\n").toStdString();
    // Compared with EXPECT_EQ and not EXPECT_DOUBLE_EQ, since the point is that not one bit
    // changes.
    EXPECT_EQ(aperto.modello.Articolo.BolSensibileQta, sensibile);
    ScriviERileggi(aperto);
    const auto& d = aperto.modello.DocumentiAllegati;
    ASSERT_EQ(d.BolDocNum, 2);
    EXPECT_EQ(d.BolDocQta[1], terzo);
    EXPECT_EQ(d.BolDocQta[2], lungo);
}

TEST_F(DocumentiFinestra, UnaRigaSenzaTipoPerdeIValoriEVieneTolta)
{
    Documenti({{"N954", "FR", 2020, "A", 0, "", 0, 1}, {"N380", "", 2021, "F-1", 0, "", 0, 0}});
    Apri([](GesNctsA& w) {
        // A lone space counts as no type. Setting the text does not clear the row by itself; the
        // two clicks that follow give the box the focus and take it away, and the row is emptied
        // then.
        w.Txt(1).setText(" ");
        ft::click(w.Txt(1));
        ft::click(w.Txt(9)); // leaving a document box walks the rows
        EXPECT_EQ(w.Txt(2).Text(), "");
        EXPECT_EQ(w.Txt(3).Text(), "");
        EXPECT_FALSE(w.chkProroga[1].Visible());
        Conferma(w);
    });
    const auto& d = aperto.modello.DocumentiAllegati;
    // Row 1 has no type left and is dropped, so N380 moves from second to first place.
    ASSERT_EQ(d.BolDocNum, 1);
    EXPECT_EQ(d.BolDocCod[1].trimmed(), "N380");
}

TEST_F(DocumentiFinestra, DerogaEPostumaSiEscludono)
{
    // N861 is used because its row shows both check boxes; it starts with P set, so ticking D has
    // something to clear.
    Documenti({{"N861", "DE", 2019, "CO", 0, "", 0, 1}});
    Apri([](GesNctsA& w) {
        ft::click(w.Txt(2)); // a type box left any other way leads into its row
        ft::click(w.chkDeroga[1]);
        EXPECT_EQ(w.chkDeroga[1].Value(), 1);
        EXPECT_EQ(w.chkProroga[1].Value(), 0);
        // The colour follows the tick: dark blue when set, grey again once the other box has
        // cleared it.
        EXPECT_EQ(w.chkDeroga[1].BackColor(), forms::RGB(0, 0, 128));
        ft::click(w.chkProroga[1]);
        EXPECT_EQ(w.chkDeroga[1].Value(), 0);
        EXPECT_EQ(w.chkDeroga[1].BackColor(), forms::RGB(224, 224, 224));
        Conferma(w);
    });
    // The last click was on P, so D is stored as 0 and P as 1; the record does not carry both
    // flags.
    EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocFlgD[1], 0);
    EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocFlgP[1], 1);
}

// ---- Moving between the boxes -----------------------------------------------------------------

TEST_F(DocumentiFinestra, UnTipoNotoLasciatoConSuEntraNellaSuaRiga)
{
    // A transit code shows the sensitive-goods frame, which makes box 106 reachable for the second
    // half of the case.
    aperto.modello.Testata.Bol01Transito = "T1";
    Documenti({{"N954", "FR", 2020, "A", 0, "", 0, 0}, {"N380", "", 2021, "F", 0, "", 0, 0}});
    // Waits for a lookup table that should not open. If one did, it would be closed at once and
    // counted, so the case would fail on the count instead of hanging on a modal window.
    ft::ModalDriver tabella("GesTab", [](forms::Form& f) { f.Unload(); });
    Apri([](GesNctsA& w) {
        ft::click(w.Txt(7));
        ft::pressKey(forms::vbKeyUp);
        EXPECT_EQ(Fuoco(w), &w.Txt(9)); // N380 has no country: its year
        ft::pressKey(forms::vbKeyHome);
        EXPECT_EQ(Fuoco(w), &w.Txt(1));
        ft::click(w.Txt(106));
        // F4 and the double click are the two ways of asking for a lookup; both are tried on box
        // 106 and the focus must stay where it is.
        ft::pressKey(forms::vbKeyF4);
        ft::dblClick(w.Txt(106));
        EXPECT_EQ(Fuoco(w), &w.Txt(106));
        ft::click(w.Cmdv[1]);
    });
    EXPECT_EQ(tabella.runs(), 0) << "box 106 has the lookup colour but no table";
    EXPECT_TRUE(risposte.shown().empty());
}

struct CasoInvio {
    const char* nome;
    // When true, N380 is placed in row 4 with rows 2 and 3 blank, so that there is a filled row to
    // jump to beyond the gap.
    bool riga4;
    const char* ctr;
    const char* transito;
    int atteso; // box, 0 for CONFERMA
};

TEST_F(DocumentiFinestra, InvioSuUnTipoVuotoVenendoDallAlto)
{
    // The rows go down the order of destinations: the next filled row, then the first container
    // box, then the sensitive-goods code, then CONFERMA. Row 4 starts at box 6 * 4 - 5 = 19.
    const CasoInvio casi[] = {
        {"riga seguente compilata", true, "1", "T1", 19},
        {"prima sigla", false, "1", "T1", 91},
        {"merce sensibile", false, "0", "T1", 106},
        {"conferma", false, "0", "", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        aperto.modello = {};
        aperto.modello.Testata.Bol19Ctr = c.ctr;
        aperto.modello.Testata.Bol01Transito = c.transito;
        std::vector<Documento> righe{{"N954", "FR", 2020, "A", 0, "", 0, 0}};
        if (c.riga4) {
            righe.push_back({"", "", 0, "", 0, "", 0, 0});
            righe.push_back({"", "", 0, "", 0, "", 0, 0});
            righe.push_back({"N380", "", 2021, "F", 0, "", 0, 0});
        }
        Documenti(righe);
        Apri([&](GesNctsA& w) {
            // Starting from the identifier of row 1 matters: the empty type in box 7 is then
            // reached from above, and Enter on it continues downwards.
            ft::click(w.Txt(4));
            ft::pressKey(forms::vbKeyReturn);
            EXPECT_EQ(Fuoco(w), &w.Txt(7));
            ft::pressKey(forms::vbKeyReturn);
            // The cast gives both arms of the conditional the same pointer type; a text box and a
            // button have no common one without it.
            forms::Control* atteso = c.atteso ? static_cast<forms::Control*>(&w.Txt(c.atteso)) : &w.Cmdv[0];
            EXPECT_EQ(Fuoco(w), atteso);
            ft::click(w.Cmdv[1]);
        });
    }
}

TEST_F(DocumentiFinestra, InvioSuUnTipoVuotoVenendoDalBasso)
{
    // Same key on an empty type, but reached from below: Enter now goes back to the first row if
    // it holds a document, and to CONFERMA if the grid is empty.
    for (bool riga1 : {true, false}) {
        SCOPED_TRACE(riga1);
        aperto.modello = {};
        aperto.modello.Testata.Bol01Transito = "T1";
        if (riga1)
            Documenti({{"N954", "FR", 2020, "A", 0, "", 0, 0}});
        else
            Documenti({});
        Apri([&](GesNctsA& w) {
            ft::click(w.Txt(106));
            ft::pressKey(forms::vbKeyUp);
            // With the container frame hidden, Up from 106 goes to the type of the last row: 6 *
            // 15 - 5 = 85.
            EXPECT_EQ(Fuoco(w), &w.Txt(85));
            ft::pressKey(forms::vbKeyReturn);
            EXPECT_EQ(Fuoco(w), riga1 ? static_cast<forms::Control*>(&w.Txt(1)) : &w.Cmdv[0]);
            ft::click(w.Cmdv[1]);
        });
    }
}

TEST_F(DocumentiFinestra, Invio107PassaAConfermaEFrecceGiranoSulleCaselle)
{
    aperto.modello.Testata.Bol01Transito = "T1";
    Apri([](GesNctsA& w) {
        ft::click(w.Txt(107));
        ft::pressKey(forms::vbKeyDown);
        // The arrows form a ring: Down from the last box returns to 1, and Up from box 1, further
        // on, returns to 107. Enter does not wrap and goes to CONFERMA.
        EXPECT_EQ(Fuoco(w), &w.Txt(1));
        ft::click(w.Txt(107));
        ft::pressKey(forms::vbKeyReturn);
        EXPECT_EQ(Fuoco(w), &w.Cmdv[0]);
        ft::click(w.Txt(1));
        ft::pressKey(forms::vbKeyUp);
        EXPECT_EQ(Fuoco(w), &w.Txt(107));
        // Esc, Ctrl+R and F12 do nothing here.
        w.Txt(107).setText("5");
        for (auto [tasto, maiuscole] :
             {std::pair<int, int>{forms::vbKeyEscape, 0}, {forms::vbKeyR, forms::vbCtrlMask}, {forms::vbKeyF12, 0}})
            ft::pressKey(tasto, maiuscole);
        EXPECT_EQ(Fuoco(w), &w.Txt(107));
        EXPECT_EQ(w.Txt(107).Text(), "5");
        ft::click(w.Cmdv[1]);
    });
}

// ---- Checks -----------------------------------------------------------------------------------

struct Messaggio {
    // The bare wording; the layout with the line and the question is added by TestoForzatura when
    // comparing.
    QString testo;
    // The number of the box the error belongs to, shown in the title. The quantity of row 15 is 85
    // + 4 = 89.
    int numero;
    // 6 is Yes, which forces the error and lets the checks go on; 7 is No, which stops them and
    // leaves the window open.
    int risposta;
};

struct CasoControllo {
    const char* nome;
    std::vector<Documento> righe;
    const char* ctr;
    QStringList sigle;
    std::vector<Messaggio> messaggi;
    bool chiusa;
    int fuoco; // box with the focus when the window stays open
};

TEST_F(DocumentiFinestra, ControlliDellaConferma)
{
    // Messages are listed in the order they must appear: row by row from type to unit, then the
    // containers. With an unknown type the other columns are hidden, so a No on the year, box 3,
    // puts the focus on the type, box 1. A known type with values in hidden columns raises no
    // message.
    const CasoControllo casi[] = {
        {"tipo sconosciuto e ogni colonna compilata",
         {{"XYZ", "FR", 2020, "A", 5, "kg", 0, 0}},
         "0",
         {},
         {{"1) TIPO DOCUMENTO NON CODIFICATO", 1, 6},
          {"1) NAZIONE ERRATA O INCONGRUENTE", 2, 6},
          {"1) ANNO INCONGRUENTE CON DOCUMENTO", 3, 6},
          {"1) IDENTIFICATIVO INCONGRUENTE CON DOCUMENTO", 4, 6},
          {"1) QUANTITA' INCONGRUENTE CON DOCUMENTO", 5, 6},
          {"1) UNITA' DI MISURA INCONGRUENTE CON DOCUMENTO", 6, 6}},
         true,
         0},
        {"tipo sconosciuto con il solo anno, No sul tipo",
         {{"XYZ", "", 2020, "", 0, "", 0, 0}},
         "0",
         {},
         {{"1) TIPO DOCUMENTO NON CODIFICATO", 1, 7}},
         false,
         1},
        {"tipo sconosciuto: l'anno dopo il tipo, No sull'anno",
         {{"XYZ", "", 2020, "", 0, "", 0, 0}},
         "0",
         {},
         {{"1) TIPO DOCUMENTO NON CODIFICATO", 1, 6}, {"1) ANNO INCONGRUENTE CON DOCUMENTO", 3, 7}},
         false,
         1},
        {"tipo noto con colonne nascoste compilate", {{"N954", "FR", 2020, "A", 99, "xx", 1, 1}}, "0", {}, {}, true, 0},
        {"numero di nazione sconosciuto",
         {{"N954", "99", 2020, "A", 0, "", 0, 0}},
         "0",
         {},
         {{"1) NAZIONE ERRATA O INCONGRUENTE", 2, 7}},
         false,
         2},
        {"CIN errato", {}, "1", {"CSQU3054384"}, {{"1) CIN CONTAINER ERRATO (3)", 91, 7}}, false, 91},
        {"sigla di 10 caratteri in seconda posizione",
         {},
         "1",
         {"CSQU3054383", "CSQU305438"},
         {{"2) SIGLA CONTAINER FORMALMENTE ERRATA", 92, 7}},
         false,
         92},
        {"sigla giusta", {}, "1", {"CSQU3054383"}, {}, true, 0},
        {"nessuna sigla, No", {}, "1", {}, {{"INDICARE ALMENO UNA SIGLA DI CONTENITORE", 91, 7}}, false, 91},
        {"nessuna sigla, Sì", {}, "1", {}, {{"INDICARE ALMENO UNA SIGLA DI CONTENITORE", 91, 6}}, true, 0},
        {"cornice nascosta: nessun controllo delle sigle", {}, "0", {}, {}, true, 0},
        {"riga 15: quantità, unità, poi le sigle",
         {{"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"", "", 0, "", 0, "", 0, 0},
          {"XYZ", "", 0, "", 5, "kg", 0, 0}},
         "1",
         {},
         {{"15) TIPO DOCUMENTO NON CODIFICATO", 85, 6},
          {"15) QUANTITA' INCONGRUENTE CON DOCUMENTO", 89, 6},
          {"15) UNITA' DI MISURA INCONGRUENTE CON DOCUMENTO", 90, 6},
          {"INDICARE ALMENO UNA SIGLA DI CONTENITORE", 91, 6}},
         true,
         0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        aperto.modello = {};
        aperto.modello.Testata.Bol19Ctr = c.ctr;
        Documenti(c.righe);
        Contenitori(c.sigle);
        // The responder is shared by the loop, so messages and answers of the previous row are
        // removed before queuing new ones.
        risposte.clear();
        for (const auto& m : c.messaggi)
            risposte.push(m.risposta);
        bool chiusa = false;
        Apri([&](GesNctsA& w) {
            Conferma(w);
            // Read inside the callback because Apri unloads a window still open as soon as the
            // callback returns; afterwards it would look closed in both outcomes.
            chiusa = !w.Loaded();
            if (!chiusa) {
                EXPECT_EQ(Fuoco(w), &w.Txt(c.fuoco));
            }
        });
        EXPECT_EQ(chiusa, c.chiusa);
        // Must stop the test on a mismatch, as the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(risposte.shown().size(), c.messaggi.size());
        for (size_t i = 0; i < c.messaggi.size(); ++i) {
            const auto& b = risposte.shown()[i];
            EXPECT_EQ(b.text, shared::TestoForzatura(c.messaggi[i].testo, 48, 8));
            EXPECT_EQ(b.title, QStringLiteral("SARVEL - ERRORE (%1)").arg(c.messaggi[i].numero));
            EXPECT_EQ(b.buttons, forms::vbYesNo | forms::vbCritical);
        }
        if (!c.chiusa) {
            // The count is still the one set before opening, blank rows included; a confirmed
            // window would have removed them.
            EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocNum, c.righe.size()) << "nothing stored";
        }
    }
}

TEST_F(DocumentiFinestra, MessaggioCentratoIn48Colonne)
{
    aperto.modello.Testata.Bol19Ctr = "1";
    // The last digit is wrong. By the usual container check, the letters and digits weighted by
    // powers of two give 6185, and 6185 mod 11 is 3, the figure the message puts in brackets; the
    // code ends in 4.
    Contenitori({"CSQU3054384"});
    risposte.push(forms::vbNo);
    Apri([](GesNctsA& w) { Conferma(w); });
    ASSERT_EQ(risposte.shown().size(), 1u);
    // The message has 27 characters, so centring in 48 columns gives (48 - 27) / 2, rounded down
    // to 10 spaces. The line below it is 48 wide and the question is indented by 8.
    EXPECT_EQ(risposte.last().text, QString(10, ' ') + "1) CIN CONTAINER ERRATO (3)\n" + QString(48, '_') + "\n\n" +
                                        QString(8, ' ') + "FORZATURA DELL'ERRORE?");
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (91)");
}

TEST_F(DocumentiFinestra, LaNazioneNumericaDiventaIlCodiceIso)
{
    Documenti({{"N954", "", 2020, "A", 0, "", 0, 0}, {"N954", "", 2020, "B", 0, "", 0, 0}});
    Apri([](GesNctsA& w) {
        // The number is accepted without leading zeros, and it becomes the ISO code when the click
        // on box 4 takes the focus away.
        Scrivi(w.Txt(2), "5");
        ft::click(w.Txt(4));
        EXPECT_EQ(w.Txt(2).Text(), "IT");
        // Chosen in the lookup: the table gives the number, leaving the box the ISO code.
        ft::ModalDriver tabella("GesTab", [](forms::Form& f) {
            EXPECT_EQ(shared::ricerche.NomeTabella, "NAZIONI");
            // The table hands back its choice through this shared variable; the window copies it
            // into the box that asked once the table has closed.
            shared::ricerche.CodiceRicerca = "004";
            f.Unload();
        });
        ft::click(w.Txt(8));
        ft::pressKey(forms::vbKeyF4);
        EXPECT_EQ(w.Txt(8).Text(), "004");
        Conferma(w); // straight to CONFERMA: the code is still turned into the ISO one
    });
    const auto& d = aperto.modello.DocumentiAllegati;
    ASSERT_EQ(d.BolDocNum, 2);
    EXPECT_EQ(d.BolDocNaz[1].str(), "IT");
    EXPECT_EQ(d.BolDocNaz[2].str(), "DE");
}

// A document keeps two characters of country: a three-letter code is refused at CONFERMA with
// its row named, never stored as its first two letters (AUT, Austria, is not AU, Australia).
TEST_F(DocumentiFinestra, UnaNazioneDiTreLettereNonSiConservaTroncata)
{
    Documenti({{"N954", "FR", 2020, "A", 0, "", 0, 0}, {"N954", "DE", 2020, "B", 0, "", 0, 0}});
    // AUT is a real country code and XYZ is not, yet both get the same refusal: what counts is
    // that three letters do not fit.
    for (const QString& nazione : {QStringLiteral("AUT"), QStringLiteral("XYZ")}) {
        SCOPED_TRACE(nazione.toStdString());
        risposte.clear();
        // This message is answered with OK, not with Yes or No: unlike the other checks it cannot
        // be forced.
        risposte.push(forms::vbOK);
        // Starts as false, so the case fails if the callback is not run at all.
        bool aperta = false;
        Apri([&](GesNctsA& w) {
            Scrivi(w.Txt(8), nazione);
            Conferma(w);
            aperta = w.Loaded();
            EXPECT_EQ(Fuoco(w), &w.Txt(8));
            EXPECT_EQ(w.Txt(8).Text(), nazione);
        });
        EXPECT_TRUE(aperta);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TRUE(risposte.shown()[0].text.startsWith("2) NAZIONE \"" + nazione + "\" ERRATA"))
            << risposte.shown()[0].text.toStdString();
        // Both documents must be as they were before opening, including row 1, which was valid.
        // The next pass and the last run also rely on this, since the records are set up just
        // once.
        const auto& d = aperto.modello.DocumentiAllegati;
        ASSERT_EQ(d.BolDocNum, 2);
        EXPECT_EQ(d.BolDocNaz[1].str(), "FR");
        EXPECT_EQ(d.BolDocNaz[2].str(), "DE");
    }
    // Two letters, or a number turned into its ISO code, are stored.
    risposte.clear();
    Apri([](GesNctsA& w) {
        Scrivi(w.Txt(8), "AT");
        Scrivi(w.Txt(2), "5");
        Conferma(w);
    });
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocNaz[1].str(), "IT");
    EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocNaz[2].str(), "AT");
}

// A country typed, then a type whose certificate hides the country column: CONFERMA asks nothing
// of a box the user can no longer reach. Hidden, a country that fits is stored as it stands; one
// that would be stored cut is not stored at all.
TEST_F(DocumentiFinestra, UnaNazioneNascostaDalCertificatoNonFermaLaConferma)
{
    // The value typed and the one expected in the record: three letters give an empty country, two
    // are kept although the box is hidden.
    const struct {
        const char* nazione;
        const char* memorizzata;
    } casi[] = {{"AUT", ""}, {"AT", "AT"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nazione);
        // Set again on each pass, because the previous one was confirmed and changed the record.
        Documenti({{"N954", "FR", 2020, "A", 0, "", 0, 0}});
        risposte.clear();
        // Starts as true, so that the final check fails if the callback ends early, as it does
        // when the ASSERT inside it fails.
        bool aperta = true;
        Apri([&](GesNctsA& w) {
            Scrivi(w.Txt(2), c.nazione);
            Scrivi(w.Txt(1), "N380");
            // The row takes the columns of the new type when the type box is left, so without
            // Enter the country would still be visible at the check below.
            ft::pressKey(forms::vbKeyReturn);
            ASSERT_FALSE(w.Txt(2).Visible());
            Conferma(w);
            aperta = w.Loaded();
        });
        EXPECT_FALSE(aperta);
        EXPECT_EQ(Testi(risposte), QStringList{});
        const auto& d = aperto.modello.DocumentiAllegati;
        ASSERT_EQ(d.BolDocNum, 1);
        EXPECT_EQ(d.BolDocCod[1].trimmed(), "N380");
        EXPECT_EQ(d.BolDocNaz[1].trimmed(), c.memorizzata);
        // Changing the type does not empty the columns the new type still uses: the identifier
        // stays.
        EXPECT_EQ(d.BolDocDes[1].trimmed(), "A");
    }
}

TEST_F(DocumentiFinestra, RicercaDelTipoImpostaLaRiga)
{
    // Choosing from the table must set up the row at once, without leaving the type box: the
    // country is already hidden and the quantity already visible when the table closes.
    Apri([](GesNctsA& w) {
        ft::ModalDriver tabella("GesTab", [](forms::Form& f) {
            // The box decides which table opens: a type box asks for the certificates, a country
            // box for the countries.
            EXPECT_EQ(shared::ricerche.NomeTabella, "CERTIFICATI");
            shared::ricerche.CodiceRicerca = "C651";
            f.Unload();
        });
        ft::dblClick(w.Txt(7));
        EXPECT_EQ(w.Txt(7).Text(), "C651");
        EXPECT_FALSE(w.Txt(8).Visible());
        EXPECT_TRUE(w.Txt(11).Visible());
        EXPECT_EQ(tabella.runs(), 1);
        ft::click(w.Cmdv[1]);
    });
}

TEST_F(DocumentiFinestra, CtrlKCorreggeLaCifraDiControllo)
{
    aperto.modello.Testata.Bol19Ctr = "1";
    Contenitori({"CSQU3054384"});
    // One single Yes, meant for the offer to correct. CONFERMA has no answer queued for it, so the
    // corrected code has to pass its check without a message.
    risposte.push(forms::vbYes);
    Apri([&](GesNctsA& w) {
        ft::click(w.Txt(91));
        w.Txt(91).setSelStart(0);
        // The length of a full code: four letters, six digits and the check digit.
        w.Txt(91).setSelLength(11);
        ft::pressKey(75, forms::vbCtrlMask); // Ctrl+K
        // The last digit alone changes, from 4 to the 3 computed from the ten characters before
        // it.
        EXPECT_EQ(w.Txt(91).Text(), "CSQU3054383");
        EXPECT_EQ(risposte.last().text, "CIN CONTAINER ERRATO (3)\nVuoi correggere automaticamente");
        EXPECT_EQ(Fuoco(w), &w.Txt(91));
        Conferma(w);
    });
    EXPECT_EQ(aperto.modello.Articolo.BolCntSigla[1].trimmed(), "CSQU3054383");
}

TEST_F(DocumentiFinestra, Immagine)
{
    // Both switches are on so that the picture includes the two optional frames.
    aperto.modello.Testata.Bol19Ctr = "1";
    aperto.modello.Testata.Bol01Transito = "T1";
    Documenti({{"N954", "FR", 2020, "A123", 0, "", 0, 1}, {"C651", "", 2021, "DAA1", 12.5, "KG", 0, 0}});
    Contenitori({"CSQU3054383"});
    Apri([](GesNctsA& w) {
        const QImage img = Salva(w.widget(), "GesNctsA");
        EXPECT_FALSE(img.isNull());
        // What the picture shows: the two documents on their rows, the extension ticked, the
        // container in its frame.
        EXPECT_EQ(w.Txt(1).Text(), "N954");
        EXPECT_EQ(w.Txt(2).Text(), "FR");
        EXPECT_EQ(w.Txt(3).Text(), "2020");
        EXPECT_EQ(w.Txt(4).Text(), "A123");
        EXPECT_EQ(w.chkProroga[1].Value(), 1);
        EXPECT_EQ(w.Txt(7).Text(), "C651");
        EXPECT_EQ(w.Txt(10).Text(), "DAA1");
        EXPECT_EQ(w.Txt(11).Text(), "12.5");
        EXPECT_EQ(w.Txt(12).Text(), "KG");
        EXPECT_TRUE(w.Frame1.Visible());
        EXPECT_EQ(w.Txt(91).Text(), "CSQU3054383");
        ft::click(w.Cmdv[1]);
    });
}

// "&TARIC": the tariff record window on the code in hand, then that code read again.
TEST_F(DocumentiFinestra, TaricMostraLaTariffaERileggeIlCodice)
{
    // Puts the code in the shared current record, which is where the menu takes the code in hand
    // from.
    shared::LeggiTaric(QStringLiteral("8471300000"));
    QString codiceAperto;
    // Takes the place of the tariff window: it notes which code it was opened on, then changes the
    // description in two places with different texts.
    details::collegamenti().aggiornaTaric = [&] {
        codiceAperto = shared::ricerche.TaricCorrente.Codice;
        shared::avvio.DbTabdog->execute(
            QStringLiteral("UPDATE TARIC SET Descrizione = 'CAMBIATA' WHERE CODICE = '8471300000'"));
        // The text left in memory differs from the one in the table, so CAMBIATA can appear at the
        // end only if the record was read again after the callback.
        shared::ricerche.TaricCorrente.Descrizione = QStringLiteral("LASCIATA DALLA FINESTRA");
    };
    Apri([&](GesNctsA& w) {
        w.Mu_taric.trigger();
        ft::click(w.Cmdv[1]);
    });
    // The callback refers to a local of this test, so it must not remain in the program-wide links
    // once the test has ended.
    details::collegamenti().aggiornaTaric.senzaFinestra();
    EXPECT_EQ(codiceAperto, "8471300000");
    EXPECT_EQ(shared::ricerche.TaricCorrente.Descrizione.trimmed(), "CAMBIATA");
}

} // namespace

TEST_F(DocumentiFinestra, CertificatiDocumentiApreICertificatiAccantoAllaFinestra)
{
    std::vector<std::pair<int, int>> posti;
    // Records each position the certificates window is asked to open at, so the list gives both
    // the number of openings and the place.
    details::collegamenti().AggDocum = [&](int left, int top) { posti.emplace_back(left, top); };
    // Given a value beforehand, so that finding it empty at the end shows that the menu cleared
    // it.
    shared::ricerche.CodiceRicerca = QStringLiteral("N954");
    int left = 0, top = 0;
    Apri([&](GesNctsA& w) {
        // The position is read while the window exists; the expected place is worked out from it
        // and not from the figures passed to MostraDocumenti, which may be rounded to pixels.
        left = w.Left();
        top = w.Top();
        w.Mu_gesDoc.Click();
        // Closes the window without storing, after the menu command has returned.
        ft::pressKey(forms::vbKeyF2);
    });
    ASSERT_EQ(posti.size(), 1u);
    EXPECT_EQ(posti[0], std::make_pair(left + 1060, top + 1020));
    EXPECT_TRUE(shared::ricerche.CodiceRicerca.isEmpty());
    // The callback refers to the local list of positions, so it has to be replaced before the test
    // returns.
    details::collegamenti().AggDocum.senzaFinestra();
}
