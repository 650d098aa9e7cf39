// The jump-to-box window and the package-type list, driven with keys and clicks.
#include "platform/forms/forms.h"
#include "shared/finestre/EleColli.h"
#include "shared/finestre/Fsalta.h"
#include "shared/servizi/Scelte.h"

#include <gtest/gtest.h>

using namespace shared;
namespace ft = forms::test;

namespace {

// Drives two modal windows, Fsalta and EleColli, with keys and clicks and checks what they leave
// in the shared `scelte` record. Inputs are set on the window, or in `scelte`, before it is
// loaded, since its labels, limits and position are settled by then. A ModalDriver must exist
// before the modal Show, because Show returns only once the window has closed and the driver's
// body plays the user meanwhile. The helpers reset `scelte` for every run and seed it with marker
// values, so a result the window never wrote is told from a real one.
struct Salto {
    const char* tipo;
    int minimo, massimo;
};
// The kind matters as well as the range: under "T" the entries 48 and 49 become boxes 31 and 32,
// although both exceed the maximum of 33.
const Salto Testata{"T", 1, 33};
const Salto Corpo{"C", 31, 46};
const Salto Piede{"P", 50, 57};
const Salto Tributi{"U", 1, 8};

// Shows Fsalta, types each entry in turn (digits followed by Enter; a letter ends the entry by
// itself) and gives the box chosen. `rifiutate` counts the entries that left the window open
// with an empty box that keeps the focus; after the last one the user presses Esc.
int salta(const Salto& s, const std::vector<QString>& voci, int* rifiutate = nullptr)
{
    scelte = {};
    // Neither a box nor the 0 of a cancelled jump, so an expected 0 proves that the window wrote
    // it.
    scelte.RiquadroSalto = -1;
    Fsalta f;
    f.tFSmin = s.minimo;
    f.tFSmax = s.massimo;
    f.tFStip = s.tipo;
    int r = 0;
    ft::ModalDriver driver("Fsalta", [&](forms::Form&) {
        for (const QString& v : voci) {
            // An accepted entry closes the window; further keys would have no box to land in.
            if (!f.Loaded())
                break;
            ft::typeText(v);
            // isEmpty() has to come first, as back() may not be called on an empty string.
            if (v.isEmpty() || v.back().isDigit())
                ft::pressKey(forms::vbKeyReturn);
            forms::DoEvents();
            // Still loaded means refused. With {"35", "12"} the first entry raises r to 1 and the
            // second closes the window, giving box 12 and one refusal.
            if (f.Loaded()) {
                ++r;
                EXPECT_EQ(f.Text1.Text(), "") << v.toStdString();
                EXPECT_TRUE(f.Text1.hasFocus()) << v.toStdString();
            }
        }
        // When every entry was refused, only Esc lets the modal Show return.
        if (f.Loaded()) {
            ft::pressKey(forms::vbKeyEscape);
            forms::DoEvents();
        }
    });
    f.Show(forms::vbModal);
    EXPECT_FALSE(f.Loaded());
    if (rifiutate)
        *rifiutate = r;
    return scelte.RiquadroSalto;
}

} // namespace

TEST(Fsalta, BoxesByCaller)
{
    struct Caso {
        const char* nome;
        Salto salto;
        std::vector<QString> voci;
        int riquadro;
        int rifiutate;
    };
    // Letters are checked per kind: "A" is box 33 from the header and the articles but is refused
    // from the footer, where "B" is 55 and "d" is 57.
    const Caso casi[] = {
        {"header 48 is box 31", Testata, {"48"}, 31, 0},
        {"header 49 is box 32", Testata, {"49"}, 32, 0},
        {"header 35 refused, then 12", Testata, {"35", "12"}, 12, 1},
        {"header A", Testata, {"A"}, 33, 0},
        {"header lower-case a", Testata, {"a"}, 33, 0},
        {"header B C D refused", Testata, {"B", "C", "D"}, 0, 3},
        {"articles 31", Corpo, {"31"}, 31, 0},
        {"articles 46", Corpo, {"46"}, 46, 0},
        {"articles A", Corpo, {"A"}, 33, 0},
        {"articles 47 and 30 refused", Corpo, {"47", "30"}, 0, 2},
        {"footer B", Piede, {"B"}, 55, 0},
        {"footer d", Piede, {"d"}, 57, 0},
        {"footer 50", Piede, {"50"}, 50, 0},
        {"footer A refused", Piede, {"A"}, 0, 1},
        {"duties 9 and 0 refused, then 3", Tributi, {"9", "0", "3"}, 3, 2},
        {"empty entry refused", Corpo, {""}, 0, 1},
    };
    for (const auto& c : casi) {
        int rifiutate = -1;
        EXPECT_EQ(salta(c.salto, c.voci, &rifiutate), c.riquadro) << c.nome;
        EXPECT_EQ(rifiutate, c.rifiutate) << c.nome;
    }
}

// With no entries the driver goes straight to Esc.
TEST(Fsalta, EscReturnsZero) { EXPECT_EQ(salta(Tributi, {}), 0); }

TEST(Fsalta, DutyEntryTakesOneDigitAndLabelsFollowTheKind)
{
    scelte.SaltaSinistra = 3000;
    scelte.SaltaAlto = 1500;
    Fsalta f;
    f.tFSmin = 1;
    f.tFSmax = 8;
    f.tFStip = "U";
    ft::ModalDriver driver("Fsalta", [&](forms::Form&) {
        EXPECT_EQ(f.Caption(), "POSIZIONAMENTO");
        EXPECT_EQ(f.Testo.Caption(), "Tributo n.");
        EXPECT_EQ(f.Text1.MaxLength(), 1);
        // Positions are in twips; 15 of them are one pixel at 96 dpi, which allows for rounding.
        EXPECT_NEAR(f.Left(), 3000, 15);
        EXPECT_NEAR(f.Top(), 1500, 15);
        // The box holds one digit, so the 5 is dropped and Enter confirms 4.
        ft::typeText("45");
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
    });
    f.Show(forms::vbModal);
    EXPECT_EQ(scelte.RiquadroSalto, 4);

    Fsalta g;
    g.tFSmin = 1;
    g.tFSmax = 33;
    g.tFStip = "T";
    // Load without Show is enough here: caption and length are already set from the three fields,
    // and a maximum of 33 needs two digits.
    ASSERT_TRUE(g.Load());
    EXPECT_EQ(g.Testo.Caption(), "Riquadro n.");
    EXPECT_EQ(g.Text1.MaxLength(), 2);
    g.Unload();
}

namespace {

QString rigaColli(const QString& codice, const QString& descrizione, bool zero)
{
    // Builds a fixed-width row: the code padded to 6, the description to 31, then the flag, 38
    // characters in all. The negative widths pad on the right; they don't cut, so a longer code
    // would shift the columns after it.
    return QStringLiteral("%1%2%3").arg(codice, -6).arg(descrizione, -31).arg(zero ? "S" : "N");
}

// Shows the list with these rows and runs `azioni` as the user.
void scegliCollo(const QStringList& righe, const std::function<void(EleColli&)>& azioni)
{
    scelte = {};
    scelte.CodiceColloScelto = "??";
    scelte.DescrizioneColloScelta = "??";
    scelte.ColloScelto = false;
    EleColli f;
    for (const QString& r : righe)
        f.ListaColli.AddItem(r);
    // `azioni` has to end by closing the window, or Show below never returns.
    ft::ModalDriver driver("EleColli", [&](forms::Form&) {
        azioni(f);
        forms::DoEvents();
    });
    f.Show(forms::vbModal);
    EXPECT_FALSE(f.Loaded());
}

// The middle row alone has the flag "N", so ColloScelto also tells which row was read.
const QStringList Righe{rigaColli("CT", "CASSA DI CARTONE", true), rigaColli("VQ", "SFUSO", false),
                        rigaColli("PX", "PALLET", true)};

} // namespace

TEST(EleColli, ConfirmTakesTheSelectedRow)
{
    scegliCollo(Righe, [](EleColli& f) {
        EXPECT_EQ(f.ListaColli.ListIndex(), 0); // the list took the focus on its first row
        // Moves from row 0 to row 1, "VQ", whose "N" comes out as ColloScelto false.
        ft::pressKey(forms::vbKeyDown);
        ft::click(f.Cmde[0]);
    });
    EXPECT_EQ(scelte.CodiceColloScelto, "VQ");
    EXPECT_EQ(scelte.DescrizioneColloScelta, "SFUSO");
    EXPECT_FALSE(scelte.ColloScelto);

    // Enter in the list moves to CONFERMA; Enter there presses it.
    scegliCollo(Righe, [](EleColli& f) {
        ft::pressKey(forms::vbKeyReturn);
        // Lets the focus reach the button before the second Enter is sent.
        forms::DoEvents();
        EXPECT_TRUE(f.Cmde[0].hasFocus());
        ft::pressKey(forms::vbKeyReturn);
    });
    EXPECT_EQ(scelte.CodiceColloScelto, "CT");
    EXPECT_EQ(scelte.DescrizioneColloScelta, "CASSA DI CARTONE");
    EXPECT_TRUE(scelte.ColloScelto);

    // A row clicked with the mouse.
    scegliCollo(Righe, [](EleColli& f) {
        ft::clickListItem(f.ListaColli, 2);
        ft::pressKey(forms::vbKeyC, forms::vbAltMask);
    });
    EXPECT_EQ(scelte.CodiceColloScelto, "PX");
}

TEST(EleColli, ExitOrEmptyListPicksNothing)
{
    scegliCollo(Righe, [](EleColli& f) { ft::pressKey(forms::vbKeyU, forms::vbAltMask); });
    EXPECT_EQ(scelte.CodiceColloScelto, "");
    EXPECT_EQ(scelte.DescrizioneColloScelta, "");
    // The helper started this at false, so leaving without a choice sets it to true.
    EXPECT_TRUE(scelte.ColloScelto);

    scegliCollo({}, [](EleColli& f) {
        // No row can be selected, and confirming must then give the same result as leaving.
        EXPECT_EQ(f.ListaColli.ListIndex(), -1);
        ft::click(f.Cmde[0]);
    });
    EXPECT_EQ(scelte.CodiceColloScelto, "");
    EXPECT_TRUE(scelte.ColloScelto);
}

// The small choices have none of the shared keys: F2 does not press USCITA, Ctrl+F8 leaves the
// caption alone.
TEST(EleColli, SharedKeysDoNothing)
{
    scegliCollo(Righe, [](EleColli& f) {
        ft::pressKey(forms::vbKeyF2);
        forms::DoEvents();
        EXPECT_TRUE(f.Loaded());
        // The marker is still there, so F2 neither closed the window nor wrote a choice.
        EXPECT_EQ(scelte.CodiceColloScelto, "??");
        ft::click(f.Cmde[0]);
    });
    EXPECT_EQ(scelte.CodiceColloScelto, "CT");

    scelte = {};
    Fsalta s;
    s.tFSmin = Piede.minimo;
    s.tFSmax = Piede.massimo;
    s.tFStip = Piede.tipo;
    ft::ModalDriver driver("Fsalta", [&](forms::Form&) {
        // The casts give both list elements one type, which the braced list needs; only F8 is sent
        // with Ctrl.
        for (int tasto : {int(forms::vbKeyF2), int(forms::vbKeyF8)}) {
            ft::pressKey(tasto, tasto == forms::vbKeyF8 ? forms::vbCtrlMask : 0);
            forms::DoEvents();
            EXPECT_TRUE(s.Loaded());
            EXPECT_EQ(s.Caption(), "POSIZIONAMENTO");
        }
        ft::pressKey(forms::vbKeyEscape);
    });
    s.Show(forms::vbModal);
    EXPECT_FALSE(s.Loaded());
}

TEST(EleColli, OpensBelowThePackagesWindow)
{
    forms::Form colli("GesColli");
    forms::Form corpo("FexCorpo");
    // Both windows must be loaded and placed before EleColli loads, because its position is worked
    // out from them without being passed either one.
    ASSERT_TRUE(colli.Load());
    ASSERT_TRUE(corpo.Load());
    colli.Move(1500, 2400, 7000, 3000);
    corpo.Move(600, 300, 12000, 8000);
    EleColli f;
    ASSERT_TRUE(f.Load());
    // The height is read back instead of taken as 3000, since the window may have adjusted it; the
    // top comes to about 5400.
    EXPECT_NEAR(f.Top(), 2400 + colli.Height(), 15);
    EXPECT_NEAR(f.Left(), 900, 15);
    EXPECT_EQ(f.Caption(), "ELENCO TIPO COLLI");
    f.Unload();
    colli.Unload();
    corpo.Unload();
}
