// The seals window: what it leaves in the header, written by the model's save and read back.
#include "details/GesSigil.h"
#include "model/ModelloAperto.h"
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace ft = forms::test;
using details::GesSigil;

// Each test edits a newly created model through Salva, which shows the window, saves the model and
// reads its header again. The checks made after Salva therefore see what the tables hold, not what
// the window left in memory.
class Sigilli : public testsupport::ConDitta {
protected:
    forms::ScriptedResponder risposte;
    // The model whose records the window edits.
    model::ModelloAperto aperto;

    void SetUp() override
    {
        // The header and footer tables are opened before CreaModello, which is handed them; the
        // key it gives the model is kept for the later seek and query.
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
        chiave = aperto.modello.ChiaveModello;
    }

    // Shows the window with `azione` as the user, saves the model and reads its header back.
    void Salva(const std::function<void(GesSigil&)>& azione)
    {
        // The driver is set up before MostraSigilli because the window is modal: the action has to
        // run while that call is still waiting. Each action ends with a click on Cmdv, which
        // closes the window, and runs() proves that it was shown exactly once.
        ft::ModalDriver driver("GesSigil", [&](forms::Form& f) { azione(static_cast<GesSigil&>(f)); });
        details::MostraSigilli(aperto.modello);
        ASSERT_EQ(driver.runs(), 1);
        ASSERT_EQ(model::SalvaModello(aperto.modello, aperto.tabelle), 0);
        // The header in memory is emptied first, so a value found afterwards can only have come
        // from the table.
        aperto.modello.Testata = {};
        auto& rs = *aperto.tabelle.RsTestata;
        // The record set is put on this model's row before LeggiTestata; without a match the test
        // stops here instead of reading another row.
        rs.seek("=", chiave);
        ASSERT_FALSE(rs.noMatch());
        model::LeggiTestata(aperto.modello, aperto.tabelle);
    }
    // Types over the whole content of a box. The selection of 100 is longer than the 4 or 11
    // characters the boxes allow, so the old text, even a lone blank, is replaced and not added
    // to.
    static void Scrivi(GesSigil& w, int casella, const QString& testo)
    {
        ft::click(w.Txt[casella]);
        w.Txt[casella].setSelStart(0);
        w.Txt[casella].setSelLength(100);
        ft::typeText(testo);
    }
    // Focus moves may still be queued after a key or click, so the events are run before the
    // active control is read.
    static forms::Control* Fuoco(GesSigil& w)
    {
        forms::DoEvents();
        return w.ActiveControl();
    }
    // Reads one seal column straight from Modellobase, without the model's own reader. The index
    // becomes part of the column name, while the key is passed as a parameter.
    QString Colonna(int i)
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT BolTSigilliDes%1 AS d FROM Modellobase WHERE BolKey = ?").arg(i), {chiave});
        return rs->field("d").text();
    }
    // Seals are held from index 1 up to the count, so a count of 3 with two identifiers gives
    // three entries, the last one empty. The second bound keeps a count larger than the array,
    // such as 255, from reading past its end.
    QStringList Letti() const
    {
        QStringList s;
        const auto& t = aperto.modello.Testata;
        for (int i = 1; i <= t.BolTSigilliNum && i < t.BolTSigilliDes.size(); ++i)
            s << t.BolTSigilliDes[i].trimmed();
        return s;
    }

    qint32 chiave = 0;
};

// A count above the number of identifiers is accepted without a message: the third seal is simply
// stored empty.
TEST_F(Sigilli, TreSigilliConDueIdentificativi)
{
    Salva([](GesSigil& w) {
        EXPECT_EQ(w.Caption(), "DESCRIZIONE DEI SIGILLI APPOSTI");
        EXPECT_EQ(w.Txt[10].Text(), "0");
        EXPECT_TRUE(w.Txt[10].hasFocus());
        // With a new header the identifier boxes hold one blank, not an empty text.
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(w.Txt[i].Text(), " ");
        Scrivi(w, 10, "3");
        Scrivi(w, 1, "ab123");
        Scrivi(w, 2, "CD456");
        ft::click(w.Cmdv);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(aperto.modello.Testata.BolTSigilliNum, 3);
    EXPECT_EQ(Letti(), (QStringList{"AB123", "CD456", ""}));
    EXPECT_EQ(Colonna(3), "");
}

// A pasted identifier becomes capitals as a typed one does, in the box and in the header.
TEST_F(Sigilli, UnIdentificativoIncollatoDiventaMaiuscolo)
{
    Salva([](GesSigil& w) {
        testsupport::Guida g(w);
        g.incolla(w.Txt[10], "1");
        g.incolla(w.Txt[1], "abc");
        // Checked before CONFERMA, so the capitals come from the box itself and not from the
        // confirmation.
        EXPECT_EQ(w.Txt[1].Text(), "ABC");
        ft::click(w.Cmdv);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(Letti(), (QStringList{"ABC"}));
}

// Two identifiers are filled in, so a blank or zero count is too small for them, while 256, 1000
// and -1 fall outside 0 to 255. Each refusal keeps the window open until the count is corrected to
// 2. The model is carried from case to case, so later rounds open on the S1 and S2 already saved.
TEST_F(Sigilli, ConteggiRifiutati)
{
    const struct {
        const char* numero;
        const char* messaggio;
    } casi[] = {
        {" ", "Indicate più Descrizioni della quantità"},     {"0", "Indicate più Descrizioni della quantità"},
        {"1000", "Indicare un numero di sigilli da 0 a 255"}, {"256", "Indicare un numero di sigilli da 0 a 255"},
        {"-1", "Indicare un numero di sigilli da 0 a 255"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        // The responder serves all the cases; without clearing it, the check for a single message
        // would fail from the second case on.
        risposte.clear();
        Salva([&](GesSigil& w) {
            Scrivi(w, 1, "S1");
            Scrivi(w, 2, "S2");
            w.Txt[10].setText(c.numero);
            ft::click(w.Cmdv);
            ASSERT_TRUE(w.Loaded());
            EXPECT_EQ(Fuoco(w), &w.Txt[10]);
            // The next keys work from the count box (a blank count sends them on to CONFERMA).
            ft::pressKey(forms::vbKeyUp);
            // Up from the count box goes round to box 9. The cast gives both branches of the
            // conditional one pointer type.
            EXPECT_EQ(Fuoco(w),
                      QString(c.numero).trimmed().isEmpty() ? static_cast<forms::Control*>(&w.Cmdv) : &w.Txt[9]);
            w.Txt[10].setText("2");
            ft::click(w.Cmdv);
            EXPECT_FALSE(w.Loaded());
        });
        // One message in all: the refused click showed it and the corrected one added none.
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, c.messaggio);
        EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
        EXPECT_EQ(risposte.last().title, "SarvelEx");
        EXPECT_EQ(Letti(), (QStringList{"S1", "S2"}));
    }
}

// Blank boxes between identifiers are closed up on saving: B in box 2 and E in box 5 become seals
// 1 and 2, and the count stays 5. Opened again, the window shows them in their new places.
TEST_F(Sigilli, IdentificativiSenzaBuchiERiletti)
{
    Salva([](GesSigil& w) {
        Scrivi(w, 10, "5");
        Scrivi(w, 2, "B");
        Scrivi(w, 5, "E");
        ft::click(w.Cmdv);
    });
    EXPECT_EQ(Letti(), (QStringList{"B", "E", "", "", ""}));
    Salva([](GesSigil& w) {
        EXPECT_EQ(w.Txt[10].Text(), "5");
        EXPECT_EQ(w.Txt[1].Text(), "B");
        EXPECT_EQ(w.Txt[2].Text(), "E");
        EXPECT_EQ(w.Txt[5].Text(), "");
        ft::click(w.Cmdv);
    });
}

// Fills all nine boxes, then lowers the count and blanks every box but the first, to show that
// removed seals do not survive in the table.
TEST_F(Sigilli, NoveSigilliETogliereUnoDiTre)
{
    Salva([](GesSigil& w) {
        Scrivi(w, 10, "9");
        for (int i = 1; i <= 9; ++i)
            Scrivi(w, i, QStringLiteral("SIG%1").arg(i));
        ft::click(w.Cmdv);
    });
    QStringList nove;
    for (int i = 1; i <= 9; ++i)
        nove << QStringLiteral("SIG%1").arg(i);
    EXPECT_EQ(Letti(), nove);
    Salva([&](GesSigil& w) {
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(w.Txt[i].Text(), nove[i - 1]);
        w.Txt[10].setText("3");
        for (int i = 3; i <= 9; ++i)
            w.Txt[i].setText(" ");
        // An empty text counts as a blank box just as the single blank in the others does.
        w.Txt[2].setText("");
        ft::click(w.Cmdv);
    });
    // SIG3 was blanked too, so replaceInStrings turns it into an empty text and the list expected
    // is SIG1 followed by two empty entries.
    EXPECT_EQ(Letti(), (QStringList{"SIG1", "SIG3", ""}).replaceInStrings("SIG3", ""));
    EXPECT_EQ(Colonna(2), "");
    EXPECT_EQ(Colonna(3), "");
}

TEST_F(Sigilli, TastiEImmagine)
{
    Salva([&](GesSigil& w) {
        EXPECT_EQ(w.Width(), 5055);
        EXPECT_EQ(w.Height(), 1980);
        EXPECT_FALSE(w.ControlBox());
        EXPECT_EQ(w.Txt[10].Alignment(), forms::vbRightJustify);
        EXPECT_EQ(w.Txt[10].MaxLength(), 4);
        EXPECT_EQ(w.Txt[1].MaxLength(), 11);
        ft::click(w.Txt[1]);
        // The count box, index 10, comes before box 1 in the key order, so Up and Down move
        // between the two.
        ft::pressKey(forms::vbKeyUp);
        EXPECT_EQ(Fuoco(w), &w.Txt[10]);
        EXPECT_EQ(w.Txt[10].BackColor(), forms::vbWindowBackground) << "no focus colour";
        ft::pressKey(forms::vbKeyDown);
        EXPECT_EQ(Fuoco(w), &w.Txt[1]);
        ft::click(w.Txt[10]);
        ft::pressKey(forms::vbKeyReturn);
        EXPECT_EQ(Fuoco(w), &w.Txt[1]) << "Enter in the count follows the tab order";
        ft::pressKey(forms::vbKeyReturn);
        EXPECT_EQ(Fuoco(w), &w.Txt[2]);
        // A blank count and blank boxes after the one left: the focus goes on to CONFERMA.
        w.Txt[10].setText(" ");
        ft::click(w.Txt[9]);
        ft::click(w.Txt[10]);
        EXPECT_EQ(Fuoco(w), &w.Cmdv);
        // Neither these keys nor the user's own close may unload the window.
        for (int tasto : {int(forms::vbKeyF2), int(forms::vbKeyEscape)})
            ft::pressKey(tasto);
        ft::closeByUser(w);
        EXPECT_TRUE(w.Loaded()) << "only CONFERMA closes it";
        w.Txt[10].setText("2");
        w.Txt[1].setText("PB0001");
        testsupport::screenshot(w.widget(), "GesSigil");
        ft::click(w.Cmdv);
    });
    EXPECT_EQ(Letti(), (QStringList{"PB0001", ""}));
}

// The rule without the window. A number outside 0 to 255 is invalid and read as 0; a blank or X is
// valid and counts as 0. Identifiers are trimmed and blank ones dropped, and the result is
// accepted only if the count covers them: a blank count with A is refused, X with no boxes is
// accepted.
TEST(RegoleSigilli, LetturaDelleCaselle)
{
    const struct {
        const char* numero;
        QStringList caselle;
        bool valido;
        int n;
        QStringList sigilli;
        bool accettato;
    } casi[] = {
        {"3", {"A", " ", "B"}, true, 3, {"A", "B"}, true},
        {" ", {"A"}, true, 0, {"A"}, false},
        {"X", {}, true, 0, {}, true},
        {"255", {}, true, 255, {}, true},
        {"256", {}, false, 0, {}, false},
        {"-1", {}, false, 0, {}, false},
        {"1", {"", " ", "  C  "}, true, 1, {"C"}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        const details::EsitoSigilli e = details::LeggiSigilli(c.numero, c.caselle);
        EXPECT_EQ(e.numeroValido, c.valido);
        EXPECT_EQ(e.numero, c.n);
        EXPECT_EQ(e.sigilli, c.sigilli);
        EXPECT_EQ(e.accettato, c.accettato);
    }
}

} // namespace
