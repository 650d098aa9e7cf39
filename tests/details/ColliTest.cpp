// Packages window: the boxes shown for an article, the lookups by code and by description, the
// checks of CONFERMA with their forcing dialog, and what is stored in the article.
#include "Aiuto.h"
#include "details/GesColli.h"
#include "shared/finestre/EleColli.h"

using namespace details;
using aiuto::TipoColli;
namespace ft = forms::test;

namespace {

// Shows the window modally over a caller and runs `azioni` in it.
void ApriColli(model::ModelloAperto& aperto, const std::function<void(GesColli&)>& azioni)
{
    // The driver must exist before GestisciColli, which returns only once the window is closed.
    // The final DoEvents lets pending events run before the callback ends.
    ft::ModalDriver driver("GesColli", [&](forms::Form& f) {
        azioni(static_cast<GesColli&>(f));
        forms::DoEvents();
    });
    GestisciColli(aperto.modello, nullptr);
}

// The window closed by USCITA with `codice` in box 1: the code proposed at the next opening.
void LasciaCodice(model::ModelloAperto& aperto, const QString& codice)
{
    // Nothing is confirmed here: leaving is enough for the text of box 1 to be remembered,
    // trailing blanks included.
    ApriColli(aperto, [&](GesColli& f) {
        f.Ftxt[1].setText(codice);
        ft::click(f.CmdCol[1]);
    });
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(UltimoCodiceColli(), codice);
}

// Blanks for the fixed-width article fields and for the indents of the messages.
QString Pad(int n) { return QString(n, ' '); }

// The forcing dialog of the packages window.
QString Forzatura(int rientro, const QString& testo)
{
    // With an indent of 4 the first line is four blanks and the text, then come 40 underscores, an
    // empty line and the question indented by 8.
    return Pad(rientro) + testo + "\n" + QString(40, '_') + "\n\n" + Pad(8) + "FORZATURA DELL'ERRORE?";
}

using Colli = aiuto::ConTipiColli;

} // namespace

// Goes through the whole window by keyboard: the code lookup on Enter, the jump over the
// description, the empty second kind and the confirmation.
TEST_F(Colli, TenCartonsByCodeWithEnterThroughTheBoxes)
{
    ApriColli(aperto, [](GesColli& f) {
        EXPECT_TRUE(f.Ftxt[1].hasFocus());
        // Typed in lower case on purpose: the lookup has to find CT and put the code back in
        // capitals.
        ft::typeText("ct");
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        // Found: box 1 takes the code, box 2 the description, Enter went on past it.
        EXPECT_EQ(f.Ftxt[1].Text(), "CT");
        EXPECT_EQ(f.Ftxt[2].Text(), "CARTONI");
        EXPECT_TRUE(f.Ftxt[3].hasFocus());
        ft::typeText("10");
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_TRUE(f.Ftxt[4].hasFocus());
        // Enter in an empty second code: box 5 emptied, box 6 "0", on to CONFERMA.
        f.Ftxt[5].setText("RESTO");
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(f.Ftxt[5].Text(), "");
        EXPECT_EQ(f.Ftxt[6].Text(), "0");
        EXPECT_TRUE(f.CmdCol[0].hasFocus());
        // Enter on the focused CONFERMA button presses it, which stores the article and closes the
        // window.
        ft::pressKey(forms::vbKeyReturn);
    });
    const model::RecordArticolo& a = aperto.modello.Articolo;
    // Article texts have a fixed width: the code fills 5 characters, the description 15 (CARTONI
    // plus 8 blanks).
    EXPECT_EQ(a.BolCodColli1.str(), "CT   ");
    EXPECT_EQ(a.BolDesColli1.str(), "CARTONI" + Pad(8));
    EXPECT_EQ(a.BolQtaColli1, 10);
    EXPECT_TRUE(a.BolCodColli2.vuoto());
    EXPECT_EQ(a.BolQtaColli2, 0);
    // The line is quantity, blank, description of 15, blank, second quantity, blank, second
    // description of 15. A second quantity of 0 is written as nothing, and the whole is fitted to
    // 73 characters.
    EXPECT_EQ(a.Bol31Descrizione2.str(), model::Adatta("10 CARTONI" + Pad(8) + " " + "" + " " + Pad(15), 73));
    EXPECT_EQ(a.Bol31Descrizione2.rtrimmed(), "10 CARTONI");
    EXPECT_EQ(UltimoCodiceColli(), "CT");
    EXPECT_TRUE(risposte.shown().empty());
}

// Each case fills the code and quantity boxes, presses CONFERMA and answers No to a possible
// forcing dialog. An accepted case must close without a message; a refused one must show exactly
// one, since the first No stops the checks.
TEST_F(Colli, ChecksOfConfirm)
{
    struct Caso {
        const char* codice1;
        const char* quantita1;
        const char* codice2;
        const char* quantita2;
        // The same number appears in the title of the message and is the index of the box that
        // takes the focus: error 3 leads to Ftxt[3].
        int errore;        // 0: accepted, the window closes
        const char* testo; // message of the error
        int rientro;
    };
    // Seven digits pass and eight are too many. A quantity of 0 needs a kind that admits it, such
    // as NI or VR. XX has no customs code: refused as the first kind, accepted as the second.
    const Caso casi[] = {
        {"CT", "10", "", "0", 0, "", 0},
        {"CT", "9999999", "", "", 0, "", 0},
        {"CT", "12345678", "", "0", 3, "QUANTITA' 1 TROPPO ELEVATA", 7},
        {"", "0", "", "0", 3, "INDICARE LA PRIMA QUANTITA' COLLI", 4},
        {"CT", "0", "", "0", 3, "INDICARE LA PRIMA QUANTITA' COLLI", 4},
        {"NI", "0", "", "0", 0, "", 0},                                // a kind that accepts 0
        {"XX", "5", "", "0", 1, "PRIMO TIPO COLLI NON CODIFICATO", 4}, // no customs code
        {"CT", "5", "XX", "3", 0, "", 0},                              // the second kind needs none
        {"ZZ", "5", "", "0", 1, "PRIMO TIPO COLLI NON CODIFICATO", 4},
        {"CT", "5", "ZZ", "1", 4, "SECONDO TIPO COLLI NON CODIFICATO", 4},
        {"CT", "5", "PL", "0", 6, "INDICARE LA SECONDA QUANTITA' COLLI", 2},
        {"CT", "5", "PL", "12345678", 6, "QUANTITA' 2 TROPPO ELEVATA", 7},
        {"CT", "5", "VR", "0", 0, "", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.codice1) + "/" + c.quantita1 + "/" + c.codice2 + "/" + c.quantita2);
        // Each case needs a blank article, because the refused ones are checked by finding it
        // still blank.
        aiuto::AzzeraDettagli(aperto);
        // Forgets the boxes of the previous case, so that the counts below concern this one only.
        risposte.clear();
        risposte.push(forms::vbNo);
        bool aperta = true;
        ApriColli(aperto, [&](GesColli& f) {
            f.Ftxt[1].setText(c.codice1);
            f.Ftxt[3].setText(c.quantita1);
            f.Ftxt[4].setText(c.codice2);
            f.Ftxt[6].setText(c.quantita2);
            ft::click(f.CmdCol[0]);
            forms::DoEvents();
            // Whether CONFERMA closed the window can only be seen in here; the flag carries it out
            // to the checks after the modal call.
            aperta = f.Loaded();
            if (aperta) {
                EXPECT_TRUE(f.Ftxt[c.errore].hasFocus());
                // A refused window is still open and has to be left by USCITA, or the modal call
                // would not return.
                ft::click(f.CmdCol[1]);
            }
        });
        EXPECT_EQ(aperta, c.errore != 0);
        if (c.errore == 0) {
            EXPECT_TRUE(risposte.shown().empty());
            EXPECT_EQ(aperto.modello.Articolo.BolCodColli1.trimmed(), c.codice1);
            continue;
        }
        ASSERT_EQ(risposte.shown().size(), 1u);
        const forms::ShownBox& b = risposte.last();
        EXPECT_EQ(b.text, Forzatura(c.rientro, c.testo));
        // The number in the title tells apart errors that share a similar text, such as the two
        // about unknown kinds.
        EXPECT_EQ(b.title, QString("SARVEL - ERRORE (%1)").arg(c.errore));
        EXPECT_EQ(b.buttons, forms::vbYesNo + forms::vbCritical);
        EXPECT_EQ(b.defaultAnswer, forms::vbYes);
        // Refused, then left: the article is as it was.
        EXPECT_TRUE(aperto.modello.Articolo.BolCodColli1.vuoto());
        EXPECT_TRUE(aperto.modello.Articolo.Bol31Descrizione2.vuoto());
    }
}

// XX lacks a customs code (error 1) and its quantity is 0 (error 3). Each needs its own Yes, asked
// in that order, and the values are then stored as typed.
TEST_F(Colli, ForcedErrorsAreStored)
{
    risposte.push(forms::vbYes);
    risposte.push(forms::vbYes);
    ApriColli(aperto, [](GesColli& f) {
        f.Ftxt[1].setText("XX");
        f.Ftxt[3].setText("0");
        f.Ftxt[6].setText("2");
        ft::click(f.CmdCol[0]);
    });
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.shown()[0].title, "SARVEL - ERRORE (1)");
    EXPECT_EQ(risposte.shown()[1].title, "SARVEL - ERRORE (3)");
    const model::RecordArticolo& a = aperto.modello.Articolo;
    EXPECT_EQ(a.BolCodColli1.trimmed(), "XX");
    EXPECT_EQ(a.BolQtaColli1, 0);
    EXPECT_EQ(a.BolQtaColli2, 2);
    // The first quantity is 0 and written as nothing, then come a blank and 15 blanks of
    // description, 16 in all, followed by a blank and the 2.
    EXPECT_EQ(a.Bol31Descrizione2.rtrimmed(), Pad(16) + " 2");
}

// The boxes are a copy: what is typed reaches the article only with an accepted CONFERMA. The
// article is filled beforehand so that any early write would show.
TEST_F(Colli, RefusedConfirmThenExitLeavesTheArticleAsItWas)
{
    model::RecordArticolo& a = aperto.modello.Articolo;
    a.BolCodColli1 = "PL";
    a.BolDesColli1 = "PALLET";
    a.BolQtaColli1 = 2;
    a.Bol31Descrizione2 = "2 PALLET";
    risposte.push(forms::vbNo);
    ApriColli(aperto, [](GesColli& f) {
        // The box shows the stored field with its padding to 5 characters.
        EXPECT_EQ(f.Ftxt[1].Text(), "PL   ");
        EXPECT_EQ(f.Ftxt[3].Text(), "2");
        f.Ftxt[3].setText("0");
        ft::click(f.CmdCol[0]);
        forms::DoEvents();
        ASSERT_TRUE(f.Loaded());
        EXPECT_TRUE(f.Ftxt[3].hasFocus());
        ft::pressKey(forms::vbKeyF2); // the shared key handler presses USCITA
    });
    EXPECT_EQ(a.BolQtaColli1, 2);
    EXPECT_EQ(a.Bol31Descrizione2.rtrimmed(), "2 PALLET");
    // The code is remembered even though the changes were dropped.
    EXPECT_EQ(UltimoCodiceColli(), "PL");
}

// The article is blank, so box 1 takes the code left at the previous closing; the description and
// the quantities are not carried over.
TEST_F(Colli, NewArticleProposesTheLastCode)
{
    LasciaCodice(aperto, "CS   ");
    ApriColli(aperto, [](GesColli& f) {
        EXPECT_EQ(f.Ftxt[1].Text(), "CS   ");
        EXPECT_TRUE(f.Ftxt[2].Text().trimmed().isEmpty());
        EXPECT_EQ(f.Ftxt[3].Text(), "0");
        EXPECT_TRUE(f.Ftxt[4].Text().trimmed().isEmpty());
        EXPECT_EQ(f.Ftxt[6].Text(), "0");
        // Box 2 is filled when box 1 is left.
        ft::pressKey(forms::vbKeyDown);
        forms::DoEvents();
        EXPECT_EQ(f.Ftxt[2].Text(), "CASSE");
        // Up from box 1 wraps to box 6; Enter there moves on to CONFERMA; Home back to box 1.
        f.Ftxt[1].SetFocus();
        forms::DoEvents();
        ft::pressKey(forms::vbKeyUp);
        forms::DoEvents();
        EXPECT_TRUE(f.Ftxt[6].hasFocus());
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_TRUE(f.CmdCol[0].hasFocus());
        f.Ftxt[4].SetFocus();
        forms::DoEvents();
        ft::pressKey(forms::vbKeyHome);
        forms::DoEvents();
        EXPECT_TRUE(f.Ftxt[1].hasFocus());
        ft::click(f.CmdCol[1]);
    });
    EXPECT_TRUE(aperto.modello.Articolo.BolCodColli1.vuoto()); // USCITA stores nothing
}

// Looks up kinds by the beginning of the description. The blocks keep the drivers apart: each one
// answers for EleColli only until its block ends.
TEST_F(Colli, KindsByDescription)
{
    // Several kinds begin with the text and the code box is blank: the list opens.
    {
        ft::ModalDriver lista("EleColli", [](forms::Form& f) {
            auto& e = static_cast<shared::EleColli&>(f);
            // CARTONI and CASSE both begin with CA.
            ASSERT_EQ(e.ListaColli.ListCount(), 2);
            // A row is the code padded to 6, the description with its 24 blanks (31 characters)
            // and a final N: 6 + 31 + 1 = 38.
            EXPECT_EQ(e.ListaColli.List(0), QString("CT    CARTONI") + Pad(24) + "N");
            EXPECT_EQ(e.ListaColli.List(0).size(), 38);
            // Down moves from the first row to CASSE, so the code returned must be CS and not the
            // CT listed first.
            ft::pressKey(forms::vbKeyDown);
            ft::click(e.Cmde[0]);
        });
        ApriColli(aperto, [](GesColli& f) {
            f.Ftxt[2].SetFocus();
            ft::typeText("ca");
            // Leaving the box with Tab starts the lookup.
            ft::pressKey(forms::vbKeyTab);
            forms::DoEvents();
            EXPECT_EQ(f.Ftxt[1].Text(), "CS");
            EXPECT_EQ(f.Ftxt[2].Text(), "CASSE");
            ft::click(f.CmdCol[1]);
        });
        EXPECT_EQ(lista.runs(), 1);
    }
    // One kind (an apostrophe in it): both boxes filled without the list.
    {
        // With a single match the list must not open, so its mere appearance fails the test.
        ft::ModalDriver lista("EleColli", [](forms::Form&) { ADD_FAILURE() << "list shown"; });
        ApriColli(aperto, [](GesColli& f) {
            // Boxes 4 and 5 are the second kind; its lookup works like that of boxes 1 and 2.
            f.Ftxt[5].SetFocus();
            ft::typeText("l'al");
            ft::pressKey(forms::vbKeyTab);
            forms::DoEvents();
            EXPECT_EQ(f.Ftxt[4].Text(), "AP");
            EXPECT_EQ(f.Ftxt[5].Text(), "L'ALTRO COLLO");
            ft::click(f.CmdCol[1]);
        });
    }
    // F4 always opens the list, also when it is empty; USCITA there changes nothing.
    {
        // The -1 tells a list that never opened from one that opened with 0 rows.
        int righe = -1;
        ft::ModalDriver lista("EleColli", [&](forms::Form& f) {
            auto& e = static_cast<shared::EleColli&>(f);
            righe = e.ListaColli.ListCount();
            ft::click(e.Cmde[1]);
        });
        // The first block left CS as the last code. Without this step box 1 would open with CS,
        // and the check that it stays blank would fail.
        LasciaCodice(aperto, "");
        ApriColli(aperto, [](GesColli& f) {
            f.Ftxt[2].SetFocus();
            ft::typeText("nessuno");
            ft::pressKey(forms::vbKeyF4);
            forms::DoEvents();
            EXPECT_EQ(f.Ftxt[2].Text(), "NESSUNO");
            EXPECT_TRUE(f.Ftxt[1].Text().trimmed().isEmpty());
            ft::click(f.CmdCol[1]);
        });
        EXPECT_EQ(lista.runs(), 1);
        EXPECT_EQ(righe, 0);
    }
    {
        // BARILI is the only match, yet F4 shows the list where Tab would have filled the boxes
        // directly.
        ft::ModalDriver lista("EleColli", [](forms::Form& f) {
            auto& e = static_cast<shared::EleColli&>(f);
            EXPECT_EQ(e.ListaColli.ListCount(), 1);
            ft::click(e.Cmde[0]);
        });
        ApriColli(aperto, [](GesColli& f) {
            f.Ftxt[2].SetFocus();
            ft::typeText("bar");
            ft::pressKey(forms::vbKeyF4);
            forms::DoEvents();
            EXPECT_EQ(f.Ftxt[1].Text(), "BA");
            EXPECT_EQ(f.Ftxt[2].Text(), "BARILI");
            ft::click(f.CmdCol[1]);
        });
        EXPECT_EQ(lista.runs(), 1);
    }
}

// Without the clients database the window cannot open. Retry makes a second attempt, which fails
// the same way, and Cancel gives up: hence two equal messages.
TEST_F(Colli, FailedOpeningClosesTheWindowWritingNothing)
{
    // Done here and not earlier, because SetUp still needs this database to add its two package
    // types.
    shared::avvio.DbCompleto.reset();
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    // GestisciColli is called directly, with a driver that fails if the window ever appears.
    ft::ModalDriver driver("GesColli", [](forms::Form&) { ADD_FAILURE() << "window shown"; });
    GestisciColli(aperto.modello, nullptr);
    ASSERT_EQ(risposte.shown().size(), 2u);
    for (const forms::ShownBox& b : risposte.shown()) {
        EXPECT_EQ(b.text, "ERRORE IN APERTURA ARCHIVIO COLLI");
        EXPECT_EQ(b.title, "SARVEL - ERRORE");
        EXPECT_EQ(b.buttons, forms::vbRetryCancel + forms::vbCritical);
    }
    EXPECT_TRUE(aperto.modello.Articolo.Bol31Descrizione2.vuoto());
    // A window that never opened must not leave a last code either.
    EXPECT_TRUE(UltimoCodiceColli().isEmpty());
}

// Checks size, place and colours, then saves a picture with the first kind filled in.
TEST_F(Colli, LookAndPlace)
{
    forms::Form articoli("FexCorpo");
    // The window is placed relative to its caller: 600 + 180 = 780 from the left and 900 + 900 =
    // 1800 from the top.
    articoli.Move(600, 900, 12000, 8000);
    ft::ModalDriver driver("GesColli", [](forms::Form& f) {
        auto& g = static_cast<GesColli&>(f);
        EXPECT_EQ(f.Caption(), "GESTIONE COLLI");
        EXPECT_EQ(f.Width(), 5475);
        EXPECT_EQ(f.Height(), 1050);
        EXPECT_EQ(f.Left(), 780);
        EXPECT_EQ(f.Top(), 1800);
        EXPECT_EQ(f.BackColor(), forms::RGB(192, 255, 192));
        EXPECT_EQ(f.BorderStyle(), forms::vbBSNone);
        EXPECT_EQ(g.Label1[0].Caption(), "Codice             Descrizione                Q.ta'");
        // The box with the focus: red for a lookup box, the focus colour otherwise, bold.
        EXPECT_EQ(g.Ftxt[1].BackColor(), shared::avvio.ColoreEvidenzia);
        EXPECT_TRUE(g.Ftxt[1].FontBold());
        g.Ftxt[2].SetFocus();
        forms::DoEvents();
        EXPECT_EQ(g.Ftxt[2].BackColor(), forms::RGB(255, 0, 0));
        // A box that loses the focus goes back to its resting colour and to normal weight.
        EXPECT_EQ(g.Ftxt[1].BackColor(), forms::RGB(255, 255, 244));
        EXPECT_FALSE(g.Ftxt[1].FontBold());
        g.Ftxt[1].setText("CT");
        g.Ftxt[2].setText("CARTONI");
        g.Ftxt[3].setText("10");
        aiuto::Fotografa(f);
        ft::click(g.CmdCol[1]);
    });
    GestisciColli(aperto.modello, &articoli);
    EXPECT_EQ(driver.runs(), 1);
}

// A package type whose description is longer than the article keeps: CONFERMA says so with what
// would be stored; No keeps the window and the article as they were, Yes stores the shortened
// text, from which box 31 line 2 is built.
TEST_F(Colli, ALongDescriptionIsShortenedOnlyAfterSayingSo)
{
    // The text has 30 characters. It has a customs code, so error 1 does not come up and the
    // question about the length is the only box shown.
    TipoColli("LG", "CASSE IN LEGNO TRATTATO ISPM15", "CX", false);
    const QString domanda = "LA DESCRIZIONE DEL TIPO COLLI 1 CONTIENE PIU' DI 15 CARATTERI:\n"
                            "CASSE IN LEGNO TRATTATO ISPM15\nSARA' MEMORIZZATA COME:\nCASSE IN LEGNO\nCONFERMI?";
    // Shared by both runs. After Enter the focus is in the quantity box, so the 3 typed next goes
    // there.
    const auto compila = [](GesColli& f) {
        f.Ftxt[1].SetFocus();
        ft::typeText("lg");
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(f.Ftxt[2].Text(), "CASSE IN LEGNO TRATTATO ISPM15"); // shown whole
        ft::typeText("3");
        ft::click(f.CmdCol[0]);
        forms::DoEvents();
    };
    risposte.push(forms::vbNo);
    ApriColli(aperto, [&](GesColli& f) {
        compila(f);
        EXPECT_TRUE(f.Loaded());
        // After No the focus goes to the description the question was about.
        EXPECT_TRUE(f.Ftxt[2].hasFocus());
        ft::click(f.CmdCol[1]);
    });
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, domanda);
    // The low four bits hold the set of buttons; masking leaves out the icon, which is not checked
    // here.
    EXPECT_EQ(risposte.last().buttons & 0xF, forms::vbYesNo);
    EXPECT_TRUE(aperto.modello.Articolo.BolCodColli1.vuoto());
    EXPECT_TRUE(aperto.modello.Articolo.Bol31Descrizione2.vuoto());

    risposte.clear();
    risposte.push(forms::vbYes);
    // Needs no USCITA as in the first run: after Yes the window closes by itself.
    ApriColli(aperto, compila);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, domanda);
    const model::RecordArticolo& a = aperto.modello.Articolo;
    // The first 15 characters are CASSE IN LEGNO plus a blank; the question shows them without
    // that blank.
    EXPECT_EQ(a.BolDesColli1.str(), "CASSE IN LEGNO ");
    EXPECT_EQ(a.BolQtaColli1, 3);
    EXPECT_EQ(a.Bol31Descrizione2.rtrimmed(), "3 CASSE IN LEGNO");
}
