// The locality lookup window, driven headless.
#include "shared/accesso/Ricerca.h"
#include "support/lookup_db.h"

#include "platform/forms/forms.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/finestre/GesLocalita.h"
#include "support/Guida.h"

using namespace shared;
using forms::test::ModalDriver;
using forms::test::ModalWindow;

namespace {

// Fills LOCALITA with five rows picked for prefix searches and runs the lookup on them. ROMA,
// ROMAGNANO SESIA and RONCO share their first letters to different depths, while L'AQUILA and
// LAQUILA differ only by the apostrophe, so a search that drops or misreads it shows up as a wrong
// row count.
class LookupLocalita : public lookuptest::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        Localita("ROMA", "00100", "LAZ", "RM", "06");
        Localita("ROMAGNANO SESIA", "28078", "PIE", "NO", "0163");
        Localita("RONCO", "10010", "PIE", "TO", "011");
        Localita("L'AQUILA", "67100", "ABR", "AQ", "0862");
        Localita("LAQUILA", "67101", "ABR", "AQ", "0862");
    }
    void Localita(const QString& nome, const QString& cap, const QString& reg, const QString& prov, const QString& pref)
    {
        Tabdog(
            "INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso) VALUES (?, ?, ?, ?, ?)",
            {nome, cap, reg, prov, pref});
    }
    // Returns how many times the window came up. The choice itself comes back through the shared
    // ricerche fields, which the tests read after this call.
    int Ricerca(const QString& testo, std::function<void(GesLocalita&)> guida)
    {
        // The driver has to exist before RicercaLocalita is called: the lookup is modal, so the
        // guide can only run from inside that call. For the same reason each guide ends by closing
        // the window.
        ModalWindow<GesLocalita> driver("GesLocalita", [&](GesLocalita& w) {
            guida(w);
            forms::DoEvents();
        });
        RicercaLocalita(testo);
        return driver.runs();
    }
};

TEST_F(LookupLocalita, LayoutAsDesigned)
{
    Ricerca("", [](GesLocalita& w) {
        EXPECT_NEAR(w.Width(), 9975, 120); // the frame the platform draws may add to it
        EXPECT_NEAR(w.Height(), 6240, 120);
        EXPECT_EQ(w.Caption(), "(HALVIT)            RICERCA LOCALITA'");
        EXPECT_EQ(w.BackColor(), forms::RGB(64, 64, 0));
        EXPECT_FALSE(w.ControlBox());
        // Room for 50 characters at 120 twips each plus a margin of 120, which makes 6120 twips
        // and agrees with the MaxLength of 50.
        EXPECT_EQ(w.CodTab.Width(), 50 * 120 + 120);
        EXPECT_EQ(w.CodTab.MaxLength(), 50);
        EXPECT_EQ(w.CodTab.FontName(), forms::makeFont("Courier New", 9).family());
        EXPECT_EQ(w.Lista.Width(), 9870);
        QStringList ordine;
        // Members of a control array share a name, so the index is appended to tell them apart:
        // cmdRt with index 1 becomes "cmdRt1". A control outside an array has a negative index and
        // keeps its bare name.
        for (forms::Control* c : w.controlsInTabOrder())
            ordine << c->Name() + (c->Index() >= 0 ? QString::number(c->Index()) : QString());
        EXPECT_EQ(ordine, QStringList({"CodTab", "cmdRt1", "cmdRt0", "cmdRt2", "Lista", "Frame1", "Lcod"}));
        EXPECT_TRUE(shared::ricerche.FlagAggiornamento);
        forms::test::click(w.cmdRt[2]);
    });
}

TEST_F(LookupLocalita, FirstLettersListInFixedColumnsAndEnterInListTakesFirst)
{
    Ricerca("ROM", [&](GesLocalita& w) {
        // ROMA and ROMAGNANO SESIA begin with ROM; RONCO parts from it at the third letter.
        ASSERT_EQ(w.Lista.ListCount(), 2);
        // The name is padded to 50 characters (4 + 46), then come "-" and CAP (5), region (3),
        // province (2) and prefix (5, so "06" gains three blanks). That is 50 + 6 + 4 + 3 + 6 =
        // 69, the size checked next.
        EXPECT_EQ(w.Lista.List(0), "ROMA" + QString(46, ' ') + "-00100-LAZ-RM-06   ");
        EXPECT_EQ(w.Lista.List(0).size(), 69);
        EXPECT_TRUE(w.Lista.List(1).startsWith("ROMAGNANO SESIA"));
        EXPECT_EQ(w.ActiveControl(), &w.CodTab);
        EXPECT_TRUE(w.cmdRt[1].Visible());
        // Besides moving the focus, this button selects row 0, which is what Enter then takes.
        forms::test::click(w.cmdRt[1]); // to the list
        EXPECT_EQ(w.ActiveControl(), &w.Lista);
        EXPECT_EQ(w.Lista.ListIndex(), 0);
        testsupport::Guida(w).tasto(forms::vbKeyReturn);
    });
    EXPECT_EQ(ricerche.CodiceRicerca, "ROMA");
}

TEST_F(LookupLocalita, ApostropheAndWildcardsAreLiteral)
{
    Ricerca("L'A", [&](GesLocalita& w) {
        EXPECT_EQ(w.CodTab.Text(), "L'A");
        // LAQUILA must stay out, so one row proves that the apostrophe takes part in the
        // comparison.
        ASSERT_EQ(w.Lista.ListCount(), 1);
        forms::test::click(w.cmdRt[0]); // no row selected: the first
    });
    EXPECT_EQ(ricerche.CodiceRicerca, "L'AQUILA");
    // Read as wildcards, "R%" would take the three names in R and "R_MA" would take ROMA. No
    // stored name begins with these characters as written, so the list has to be empty.
    for (const char* testo : {"R%", "R_MA", "*"}) {
        Ricerca(testo, [&](GesLocalita& w) {
            EXPECT_EQ(w.Lista.ListCount(), 0) << testo;
            forms::test::click(w.cmdRt[2]);
        });
    }
}

TEST_F(LookupLocalita, TypingRefillsAndUscitaChoosesNothing)
{
    Ricerca("RO", [&](GesLocalita& w) {
        EXPECT_EQ(w.Lista.ListCount(), 3);
        forms::test::typeText("N");
        forms::DoEvents();
        EXPECT_EQ(w.CodTab.Text(), "N"); // the focus step selected the whole text
        // The N replaced RO instead of following it, and no locality begins with N. With nothing
        // to go to, the button that leads to the list is hidden as well.
        EXPECT_EQ(w.Lista.ListCount(), 0);
        EXPECT_FALSE(w.cmdRt[1].Visible());
        testsupport::Guida(w).tasto(forms::vbKeyF2);
    });
    EXPECT_EQ(ricerche.CodiceRicerca, "");
}

TEST_F(LookupLocalita, LongListQuestionDefaultsToYes)
{
    // One transaction around the 1200 inserts; it is committed before the lookup opens and reads
    // the table.
    dao::Transaction tr;
    for (int i = 0; i < 1200; ++i)
        Localita(QString("PAESE %1").arg(i, 4, 10, QChar('0')), "00000", "", "", "");
    tr.commit();
    forms::ScriptedResponder risposte;
    // Queued before the window opens because the first fill already asks. Later questions find the
    // queue empty and get the default answer.
    risposte.push(forms::vbNo);
    Ricerca("", [&](GesLocalita& w) {
        ASSERT_GE(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "ELENCO LUNGO");
        EXPECT_EQ(risposte.last().text, "OLTRE 1000 ELEMENTI: ESTRAGGO TUTTO?");
        EXPECT_EQ(risposte.last().defaultAnswer, forms::vbYes);
        // After No the list stops at 1000 of the 1205 rows.
        EXPECT_EQ(w.Lista.ListCount(), 1000);
        const size_t prima = risposte.shown().size();
        // The earlier No is not remembered, so this fill asks again, and the 1200 PAESE rows
        // arrive in full.
        w.CodTab.setText("P"); // the default answer: Yes
        EXPECT_EQ(risposte.shown().size(), prima + 1);
        EXPECT_EQ(w.Lista.ListCount(), 1200);
        w.CodTab.setText("");
        // Yes is remembered: the last fill passes 1000 rows without a question and shows 1200 + 5.
        EXPECT_EQ(risposte.shown().size(), prima + 1);
        EXPECT_EQ(w.Lista.ListCount(), 1205);
        forms::test::click(w.cmdRt[2]);
    });
}

TEST_F(LookupLocalita, TableThatCannotBeOpenedClosesItself)
{
    Tabdog("DROP TABLE LOCALITA");
    forms::ScriptedResponder risposte;
    risposte.push(forms::vbCancel);
    int giri = 0;
    // Counts only the rounds in which the form is loaded, so zero at the end means the window was
    // never up for the user.
    ModalDriver driver("GesLocalita", [&](forms::Form& f) { giri += f.Loaded() ? 1 : 0; });
    // A leftover value, to prove that a failed opening still clears the result.
    ricerche.CodiceRicerca = "X";
    RicercaLocalita("ROMA");
    EXPECT_EQ(ricerche.CodiceRicerca, "");
    ASSERT_GE(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.shown().front().title, "ERRORE IN APERTURA TABELLA LOCALITA'");
    EXPECT_EQ(giri, 0);
}

TEST(LookupElenchiLocalita, QueryAndRow)
{
    const auto q = QueryGesLocalita("L'A", 1001);
    // The prefix search is a range from the text to the text followed by "zzz". Both ends are
    // bound as parameters, so the apostrophe needs no escaping.
    EXPECT_EQ(q.parametri, QVariantList({"L'A", "L'Azzz"}));
    EXPECT_TRUE(q.sql.contains("BETWEEN ? AND ?"));
    // Every field here is longer than its column and is cut to 50, 5, 3, 2 and 5 characters, which
    // keeps the columns aligned whatever the table holds.
    EXPECT_EQ(RigaGesLocalita(QString(60, 'X'), "1234567", "ABCD", "XYZ", "0123456"),
              QString(50, 'X') + "-12345-ABC-XY-01234");
}

} // namespace
