// The focus colours and key filters of the key helper, and the centred error texts.
#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/Forzatura.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// One box for each kind of key filter, wired by hand to the helper: gaining the focus highlights
// the box, losing it restores the box, and each key passes through the filter of its kind. The
// list in the constructor gives for each box its address, whether it is a search box, its key kind
// and its own status text.
class Finestra : public forms::Form {
public:
    Finestra() : Form("Prova")
    {
        Move(0, 0, 4000, 2000);
        caselle.caselleEvidenziate({{&codice, true, TastiMaiuscole, {}},
                                    {&numero, false, TastiNumeri, {}},
                                    {&importo, false, TastiDecimali, QStringLiteral("Importo in euro")},
                                    {&libero, false, TastiLiberi, {}}},
                                   &barra);
        barra.addPanel(0);
        for (forms::TextBox* b : {&codice, &numero, &importo, &libero}) {
            b->GotFocus = [this, b] { caselle.evidenzia(*b); };
            b->LostFocus = [this, b] { caselle.ripristina(*b); };
            b->KeyPress = [this, b](int& k) { FiltraTasto(caselle.tipoTasti(*b), k); };
        }
    }
    forms::TextBox codice{*this, "codice", {0, 0, 1000, 300}};
    forms::TextBox numero{*this, "numero", {0, 400, 1000, 300}};
    forms::TextBox importo{*this, "importo", {0, 800, 1000, 300}};
    forms::TextBox libero{*this, "libero", {0, 1200, 1000, 300}};
    forms::StatusBar barra{*this, "barra"};
    // Declared after the boxes and the bar, so it is destroyed before them and the addresses it
    // was given stay valid for its whole life.
    TastiFinestra caselle{*this};
};

TEST(Caselle, ColoriGrassettoEStatoPerCasellaDichiarata)
{
    // Both objects are shared by the whole program; resetting them keeps colours and remembered
    // text of an earlier test out of this one.
    avvio = {};
    tastiera = {};
    Finestra f;
    // Read before the window is shown, while no box has the focus, as the reference for a plain
    // box.
    const unsigned normale = f.numero.BackColor();
    EXPECT_EQ(f.codice.BackColor(), avvio.ColoreRicerca);
    EXPECT_EQ(f.caselle.coloreProprio(f.codice), avvio.ColoreRicerca);
    f.codice.setText("ab");
    f.Show(); // the first box takes the focus
    // Lets the pending focus events run; the checks below depend on what GotFocus did.
    forms::DoEvents();
    // A search box turns red under the focus, while the other boxes take ColoreEvidenzia. Its
    // whole text is selected too, hence the selection length 2 for ab.
    EXPECT_EQ(f.codice.BackColor(), forms::RGB(255, 0, 0));
    EXPECT_TRUE(f.codice.FontBold());
    EXPECT_EQ(f.codice.SelLength(), 2);
    // The text held when the focus arrives is remembered; RipristinaTesto at the end of this test
    // puts that text back.
    EXPECT_EQ(tastiera.TestoIniziale, "ab");
    EXPECT_EQ(f.barra.PanelText(1), "F4=Ricerca,  F2=Uscita,  Esc=Salta al riquadro");
    f.importo.SetFocus();
    forms::DoEvents();
    EXPECT_EQ(f.codice.BackColor(), avvio.ColoreRicerca);
    EXPECT_FALSE(f.codice.FontBold());
    EXPECT_EQ(f.importo.BackColor(), avvio.ColoreEvidenzia);
    // A text of its own replaces the standard hint entirely. The numbers box below has none, and
    // as it is no search box its hint lacks the F4 part.
    EXPECT_EQ(f.barra.PanelText(1), "Importo in euro");
    f.numero.SetFocus();
    forms::DoEvents();
    EXPECT_EQ(f.barra.PanelText(1), "F2=Uscita,  Esc=Salta al riquadro");
    EXPECT_EQ(f.importo.BackColor(), normale);
    f.numero.setText("xyz");
    // The box was empty when it took the focus, so undoing the typed xyz gives empty text.
    RipristinaTesto(f.numero);
    EXPECT_EQ(f.numero.Text(), "");
    f.Unload();
}

// A box the focus left on a road that skipped its LostFocus (a window opened from it, a refused
// save) takes back its own colour, not bold, once another box shows the focus.
TEST(Caselle, UnaSolaCasellaMostraIlFuoco)
{
    avvio = {};
    tastiera = {};
    Finestra f;
    const unsigned normale = f.numero.BackColor();
    f.Show();
    forms::DoEvents();
    // Cleared only after codice has the focus. From here ripristina is not called for these two
    // boxes, so evidenzia on the next box has to restore the one before it.
    for (forms::TextBox* b : {&f.codice, &f.numero})
        b->LostFocus = nullptr; // its LostFocus skipped
    f.numero.SetFocus();
    forms::DoEvents();
    EXPECT_EQ(f.codice.BackColor(), avvio.ColoreRicerca);
    EXPECT_FALSE(f.codice.FontBold());
    f.importo.SetFocus();
    forms::DoEvents();
    // Each box returns to its own colour: numero to the normal one, codice above to the search
    // colour.
    EXPECT_EQ(f.numero.BackColor(), normale);
    EXPECT_FALSE(f.numero.FontBold());
    EXPECT_EQ(f.importo.BackColor(), avvio.ColoreEvidenzia);
    EXPECT_TRUE(f.importo.FontBold());
    f.Unload();
}

TEST(Caselle, FiltriDeiTasti)
{
    Finestra f;
    // Comma and point must both become the decimal separator in use, so the expected value is
    // asked for instead of being written as one of the two.
    const QChar sep = SeparatoreDecimale().at(0);
    struct Caso {
        forms::TextBox* box;
        int dato;
        int atteso;
    };
    const Caso casi[] = {
        {&f.codice, 'a', 'A'},
        {&f.codice, '1', '1'},
        {&f.numero, 'a', 0},
        {&f.numero, '7', '7'},
        {&f.importo, ',', sep.unicode()},
        {&f.importo, '.', sep.unicode()},
        {&f.importo, 'x', 0},
        {&f.libero, 'a', 'a'},
    };
    for (const Caso& c : casi) {
        int k = c.dato;
        // The key is changed in place: a letter may become its capital, and 0 means the key is
        // dropped. The window need not be shown, as the kind comes from the declared list.
        FiltraTasto(f.caselle.tipoTasti(*c.box), k);
        EXPECT_EQ(k, c.atteso) << c.box->Name().toStdString() << " " << char(c.dato);
    }
}

// A window whose typing acts on the box that has the focus (the model windows): a focused button
// or a box that shows no focus gets the key as typed, whatever box the ring has in front.
class Battitura : public forms::Form {
public:
    Battitura() : Form("Battitura")
    {
        Move(0, 0, 4000, 2400);
        codice.setMaxLength(3);
        // The first call switches the helper to act on the box in focus and returns the helper, so
        // the list can follow in the same statement. Libero is left out of the list and stands for
        // a box that shows no focus.
        tasti.battituraInFuoco().caselleEvidenziate(
            {{&codice, false, TastiMaiuscole, {}}, {&numero, false, TastiNumeri, {}}});
        for (forms::TextBox* b : {&codice, &numero}) {
            b->GotFocus = [this, b] { tasti.evidenzia(*b); };
            b->LostFocus = [this, b] { tasti.ripristina(*b); };
        }
    }
    // The three boxes share one name, so the list above has to identify them by address.
    forms::TextBox codice{*this, "Txt", {0, 0, 1000, 300}};
    forms::TextBox numero{*this, "Txt", {0, 400, 1000, 300}};
    forms::TextBox libero{*this, "Txt", {0, 800, 1000, 300}};
    forms::CommandButton bottone{*this, "bottone", {0, 1200, 1000, 300}, "&OK"};
    // The ring runs over indexes 0 and 1 only; libero and the button can take the focus but have
    // no place in it.
    TastiFinestra tasti{*this, 0, 1, [this](int i) -> forms::Control& { return i == 0 ? codice : numero; }};

protected:
    // The form has to see each key before the focused control does, otherwise its KeyPress could
    // not change or drop it.
    void Form_Load() override { setKeyPreview(true); }
    void Form_KeyDown(int& KeyCode, int Shift) override { tasti.KeyDown(KeyCode, Shift); }
    void Form_KeyPress(int& KeyAscii) override { tasti.KeyPress(KeyAscii); }
};

TEST(Caselle, BattituraSoloNellaCasellaInFuoco)
{
    Battitura f;
    f.Show();
    forms::DoEvents();
    f.tasti.imposta(1); // the ring's box in front is the numbers box throughout
    struct Caso {
        forms::Control* fuoco;
        int dato;
        int atteso;
    };
    // With the numbers box in front, a letter typed in codice still becomes a capital and one on
    // the button passes as typed, so the focus decides and not the ring. Enter is swallowed in
    // both places.
    const Caso casi[] = {
        {&f.numero, 'a', 0},   {&f.numero, '7', '7'},    {&f.codice, 'a', 'A'},     {&f.bottone, 'a', 'a'},
        {&f.libero, 'a', 'a'}, {&f.codice, ChrInvio, 0}, {&f.bottone, ChrInvio, 0},
    };
    for (const Caso& c : casi) {
        c.fuoco->SetFocus();
        forms::DoEvents();
        // Repeated for each case, since the focus change just made may have moved the ring.
        f.tasti.imposta(1);
        int k = c.dato;
        f.tasti.KeyPress(k);
        EXPECT_EQ(k, c.atteso) << c.fuoco->Name().toStdString() << " " << c.dato;
    }
    f.Unload();
}

TEST(Caselle, BattituraInFuocoAvanzaSoloDopoUnCarattereStampabile)
{
    struct Caso {
        int dato;
        bool avanza;
    };
    // Ctrl+V (22) into a box one short of its limit stays there.
    const Caso casi[] = {{'c', true}, {22, false}};
    for (const Caso& c : casi) {
        Battitura f;
        f.Show();
        f.codice.setText("AB");
        f.codice.SetFocus();
        forms::DoEvents();
        // Taking the focus selects the whole text, and a key would then replace AB. The caret at
        // the end with no selection makes the key count as the third character.
        f.codice.setSelStart(2);
        f.codice.setSelLength(0);
        int k = c.dato;
        f.tasti.KeyPress(k);
        // The move to the next box has to be carried out before ActiveControl is read.
        forms::DoEvents();
        EXPECT_EQ(f.ActiveControl() == &f.numero, c.avanza) << c.dato;
        f.Unload();
    }
}

TEST(Forzatura, CentraturaConMetaAlPari)
{
    struct Caso {
        int lunghezza;
        int blanks;
    };
    // Blanks are half of what is left of the width, with an exact half going to the even number:
    // (60 - 45) / 2 = 7.5 gives 8, and (60 - 43) / 2 = 8.5 gives 8 as well. Text wider than 60
    // gets none. The three trailing blanks added below do not count; with them, 45 would give 6.
    const Caso casi[] = {{45, 8}, {43, 8}, {59, 0}, {60, 0}, {70, 0}, {0, 30}, {41, 10}, {39, 10}};
    for (const Caso& c : casi)
        EXPECT_EQ(BlanksCentratura(QString(c.lunghezza, 'X') + "   ", 60), c.blanks) << c.lunghezza;
    // The message has 22 characters, so (60 - 22) / 2 = 19 blanks stand before it, and the rule
    // under it is as wide as the centring width.
    EXPECT_EQ(TestoForzatura("TIPO FORMULARIO ERRATO"), QString(19, ' ') + "TIPO FORMULARIO ERRATO\n" +
                                                            QString(60, '_') + "\n\n" + QString(27, ' ') +
                                                            "FORZATURA DELL'ERRORE?");
    // With width 10 the two letters get (10 - 2) / 2 = 4 blanks and a rule of ten underscores.
    EXPECT_EQ(TestoErrore("AB", 10), "    AB\n__________\n");
}

} // namespace
