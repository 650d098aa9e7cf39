// The code-table lookup window, driven headless.
#include "support/lookup_db.h"

#include "platform/forms/forms.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/finestre/GesTab.h"
#include "support/Guida.h"

using namespace shared;
using forms::test::ModalDriver;
using forms::test::ModalWindow;

namespace {

// Fills DOGANE with four codes and runs the lookup on whatever table a test names. The request
// goes in, and the choice comes out, through the shared ricerche fields. One code is stored with
// trailing blanks, so that display, search and returned value are all tried against padding.
class LookupGesTab : public lookuptest::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        Codice("DOGANE", "T1", "TORINO");
        Codice("DOGANE", "T2", "ASTI");
        Codice("DOGANE", "A  ", "AOSTA"); // code stored blank-padded
        Codice("DOGANE", "MI", "MILANO");
    }
    // Runs the lookup with a driver for the window; returns how many times it was shown.
    int Ricerca(const QString& tabella, const QString& codice, const QString& descrizione, bool menu,
                std::function<void(GesTab&)> guida)
    {
        // All four inputs are set on every run, because ricerche outlives a single lookup and a
        // test may run several in a row.
        ricerche.NomeTabella = tabella;
        ricerche.CodiceRicerca = codice;
        ricerche.DescrizioneRicerca = descrizione;
        ricerche.RicercaDaMenu = menu;
        // Has to be in place before RicercaTabella, which does not return until the window is
        // closed; the guide runs during that call and must close the window itself.
        ModalWindow<GesTab> driver("GesTab", [&](GesTab& w) {
            guida(w);
            forms::DoEvents();
        });
        RicercaTabella();
        // Put back at once, so that a menu start does not carry over into a later lookup that does
        // not set the flag.
        ricerche.RicercaDaMenu = false;
        return driver.runs();
    }
    // Copies the rows out of the list box, so that a whole fill can be compared in one step and
    // kept after the list is refilled.
    static QStringList Righe(const forms::ListBox& l)
    {
        QStringList r;
        for (int i = 0; i < l.ListCount(); ++i)
            r << l.List(i);
        return r;
    }
};

TEST_F(LookupGesTab, LayoutAsDesigned)
{
    Ricerca("DOGANE", "", "", true, [](GesTab& w) {
        EXPECT_NEAR(w.Width(), 9990, 120); // the frame the platform draws may add to it
        EXPECT_NEAR(w.Height(), 6240, 120);
        EXPECT_EQ(w.BackColor(), forms::RGB(64, 64, 0));
        EXPECT_EQ(w.Caption(), "RICERCA TABELLA:  DOGANE");
        EXPECT_EQ(w.BorderStyle(), forms::vbFixedSingle);
        EXPECT_FALSE(w.ControlBox());
        EXPECT_TRUE(w.KeyPreview());
        EXPECT_EQ(w.Frame1.BackColor(), forms::RGB(255, 224, 192));
        EXPECT_TRUE(w.Lcod.FontBold());
        EXPECT_EQ(w.Lista.FontName(), forms::makeFont("Courier New", 9).family());
        EXPECT_DOUBLE_EQ(w.Lista.FontSize(), 9.75);
        // The box follows the width of the code column: 6 characters at 120 twips plus a margin of
        // 120 make 840. Another table would give another width.
        EXPECT_EQ(w.CodTab.Width(), 6 * 120 + 120); // CODICE of DOGANE is 6 wide
        EXPECT_EQ(w.CodTab.MaxLength(), 6);
        EXPECT_EQ(w.DescTab.MaxLength(), 50);
        QStringList ordine;
        for (forms::Control* c : w.controlsInTabOrder())
            ordine << c->Name() + (c->Index() >= 0 ? QString::number(c->Index()) : QString());
        // Index 1 of cmdRt comes before index 0, so Tab from a search box reaches the button that
        // leads to the list before CONFERMA.
        EXPECT_EQ(ordine,
                  QStringList({"CodTab", "DescTab", "cmdRt1", "cmdRt0", "cmdRt2", "Lista", "Frame1", "Lcod", "Ldesc"}));
        EXPECT_EQ(w.cmdRt[0].Caption(), "&CONFERMA");
        EXPECT_EQ(w.cmdRt[2].Caption(), "&USCITA");
        forms::test::click(w.cmdRt[2]);
    });
}

TEST_F(LookupGesTab, CheckRoutineStartGoesToListAndEnterTakesFirstRow)
{
    // Starting with a code and not from the menu: the window opens on the code box, already
    // filled, and puts the focus on the matching rows.
    const int volte = Ricerca("DOGANE", "T", "", false, [&](GesTab& w) {
        EXPECT_TRUE(w.CodTab.Visible());
        EXPECT_FALSE(w.DescTab.Visible());
        EXPECT_EQ(w.CodTab.Text(), "T");
        // In code mode a row is the code padded to 6, " - ", and the description padded to 50:
        // TORINO has 6 letters and 44 blanks, ASTI has 4 and 46.
        EXPECT_EQ(Righe(w.Lista),
                  QStringList({"T1     - TORINO" + QString(44, ' '), "T2     - ASTI" + QString(46, ' ')}));
        EXPECT_EQ(w.ActiveControl(), &w.Lista);
        EXPECT_TRUE(w.cmdRt[1].Visible());
        EXPECT_EQ(w.cmdRt[1].Caption(), "&X RICERCA");
        // The same field carries the text to search in and the chosen code out. Emptying it early
        // means that a window left without a choice reports none.
        EXPECT_EQ(ricerche.CodiceRicerca, ""); // cleared on activation
        testsupport::Guida(w).tasto(forms::vbKeyReturn);
    });
    EXPECT_EQ(volte, 1);
    // Enter was pressed without moving in the list, so the first of the two rows is taken, and its
    // description is returned with it.
    EXPECT_EQ(ricerche.CodiceRicerca, "T1");
    EXPECT_EQ(ricerche.DescrizioneRicerca, "TORINO");
}

TEST_F(LookupGesTab, MenuStartKeepsFocusInSearchBoxAndF2ChoosesNothing)
{
    Ricerca("DOGANE", "", "", true, [&](GesTab& w) {
        // With the menu flag the focus stays in the search box even though the list below is
        // already filled.
        EXPECT_EQ(w.ActiveControl(), &w.CodTab);
        EXPECT_EQ(w.Lista.ListCount(), 4);
        // The blanks stored after A do not widen the column: the code still takes 6 characters
        // before " - ".
        EXPECT_TRUE(w.Lista.List(0).startsWith("A      - AOSTA"));
        testsupport::Guida(w).tasto(forms::vbKeyF2);
    });
    EXPECT_EQ(ricerche.CodiceRicerca, "");
    EXPECT_EQ(ricerche.DescrizioneRicerca, "");
}

TEST_F(LookupGesTab, DescriptionModeFindsPaddedCode)
{
    // A description and no code selects description mode. OST is found in the middle of AOSTA, so
    // this search is not limited to the start of the text.
    Ricerca("DOGANE", "", "OST", false, [&](GesTab& w) {
        EXPECT_TRUE(w.DescTab.Visible());
        EXPECT_FALSE(w.CodTab.Visible());
        ASSERT_EQ(w.Lista.ListCount(), 1);
        // Description mode swaps the columns: 5 letters and 45 blanks for the description, then "
        // - " and the code padded to 6.
        EXPECT_EQ(w.Lista.List(0), "AOSTA" + QString(45, ' ') + " - A     ");
        forms::test::click(w.cmdRt[0]);
    });
    // Trimmed because the returned code may still carry blanks; what matters is that the padded
    // row was found at all.
    EXPECT_EQ(ricerche.CodiceRicerca.trimmed(), "A");
    EXPECT_EQ(ricerche.DescrizioneRicerca, "AOSTA");
}

// Each fill writes its rows in the texts of the rows the list let go before: every list shows its
// own rows whole, whatever the rows before it held, and a row read before keeps its text.
TEST_F(LookupGesTab, EachFillShowsItsOwnRowsWhole)
{
    // A description that fills all 50 characters leaves no blanks at the end, so a later, shorter
    // row that kept any of it would differ from the expected text.
    Codice("DOGANE", "TL", QString(50, 'L')); // the whole column
    Codice("DOGANE", "M2", "MODENA");
    Ricerca("DOGANE", "", "", true, [&](GesTab& w) {
        const QStringList tutte = Righe(w.Lista);
        ASSERT_EQ(tutte.size(), 6);
        // Works out the expected rows from the first full list instead of writing them by hand.
        // Only the part before the first " - " is searched, since a letter such as L also occurs
        // in descriptions, and the match may fall anywhere in the code: "2" finds both M2 and T2.
        const auto conCodice = [&](const QString& parte) {
            QStringList r;
            for (const QString& riga : tutte)
                if (riga.left(riga.indexOf(" - ")).contains(parte))
                    r << riga;
            return r;
        };
        const QString prima = w.Lista.List(0);
        // The sequence mixes growing and shrinking lists: "TL" leaves just the longest row, "X"
        // leaves none, and each empty text brings back all six.
        for (const char* testo : {"T", "M", "TL", "X", "", "2", "L", ""}) {
            SCOPED_TRACE(testo);
            w.CodTab.setText(QString::fromLatin1(testo));
            EXPECT_EQ(Righe(w.Lista), conCodice(QString::fromLatin1(testo)));
        }
        // The string taken from row 0 before the fills must still read the same after eight of
        // them.
        EXPECT_EQ(prima, tutte.first());
        forms::test::click(w.cmdRt[2]);
    });
}

TEST_F(LookupGesTab, DescriptionNeedsThreeCharacters)
{
    // A single blank as description is enough to open the window on the description box, but it is
    // too short to search, so the list starts empty.
    Ricerca("DOGANE", "", " ", true, [&](GesTab& w) {
        EXPECT_EQ(w.ActiveControl(), &w.DescTab);
        EXPECT_EQ(w.Lista.ListCount(), 0);
        // Removes that blank first; otherwise it would count among the three characters.
        w.DescTab.setText("");
        testsupport::Guida(w).digita("MI");
        EXPECT_EQ(w.Lista.ListCount(), 0); // two characters leave the list as it was
        testsupport::Guida(w).digita("L");
        // The third character starts the search: MIL finds MILANO.
        EXPECT_EQ(Righe(w.Lista).size(), 1);
        testsupport::Guida(w).digita("X");
        // MILX matches nothing. From three characters on, a search without results empties the
        // list instead of leaving the old rows, and the button to the list disappears with them.
        EXPECT_EQ(w.Lista.ListCount(), 0);
        EXPECT_FALSE(w.cmdRt[1].Visible());
        forms::test::click(w.cmdRt[2]);
    });
}

TEST_F(LookupGesTab, EmptyBoxSwitchesBetweenCodeAndDescription)
{
    Ricerca("DOGANE", "", "", true, [&](GesTab& w) {
        // Enter in an empty box does not move on to the buttons; it exchanges the box and its
        // label for the other pair. A second Enter goes back, so the switch works in both
        // directions.
        testsupport::Guida(w).tasto(forms::vbKeyReturn);
        EXPECT_EQ(w.ActiveControl(), &w.DescTab);
        EXPECT_TRUE(w.Ldesc.Visible());
        EXPECT_FALSE(w.CodTab.Visible());
        EXPECT_FALSE(w.Lcod.Visible());
        testsupport::Guida(w).tasto(forms::vbKeyReturn);
        EXPECT_EQ(w.ActiveControl(), &w.CodTab);
        EXPECT_FALSE(w.DescTab.Visible());
        forms::test::click(w.cmdRt[2]);
    });
}

TEST_F(LookupGesTab, LeavingAFilledBoxReadsTheFirstRow)
{
    Ricerca("DOGANE", "", "", true, [&](GesTab& w) {
        testsupport::Guida(w).digita("T");
        testsupport::Guida(w).tasto(forms::vbKeyReturn); // Enter moves on as Tab does
        EXPECT_EQ(w.ActiveControl(), &w.cmdRt[1]);
        // Leaving the box with T in it reads T1, the first of two matches, into the Trovato
        // fields. These are separate from the Ricerca fields, which hold only a confirmed choice.
        EXPECT_EQ(ricerche.CodiceTrovato, "T1");
        EXPECT_EQ(ricerche.DescrizioneTrovata, "TORINO");
        forms::test::click(w.cmdRt[2]);
    });
    // After USCITA nothing has been chosen, yet the row that was read on leaving the box remains
    // in CodiceTrovato.
    EXPECT_EQ(ricerche.CodiceRicerca, "");
    EXPECT_EQ(ricerche.CodiceTrovato, "T1");
}

// A filled box left by a click on USCITA reads nothing; left by a click on CONFERMA it reads the
// first row.
TEST_F(LookupGesTab, LeavingABoxByUscitaReadsNothing)
{
    // The two buttons run the same steps so that the only difference is which one takes the focus
    // from the box.
    for (const int pulsante : {2, 0}) { // USCITA, CONFERMA
        SCOPED_TRACE(pulsante);
        // Cleared on each round because the field survives the window; otherwise a value left by
        // an earlier run could be taken for a new reading.
        ricerche.CodiceTrovato.clear();
        Ricerca("DOGANE", "", "", true, [&](GesTab& w) {
            testsupport::Guida(w).digita("T");
            forms::test::click(w.cmdRt[pulsante]);
            // The click has already closed the window by the time it returns, while the guide is
            // still running.
            EXPECT_FALSE(w.Loaded());
        });
        EXPECT_EQ(ricerche.CodiceTrovato, pulsante == 0 ? "T1" : "");
    }
}

TEST_F(LookupGesTab, ConfirmWithoutSelectionTakesFirstRowAndEmptyListNothing)
{
    Ricerca("DOGANE", "", "", true, [&](GesTab& w) {
        // Only MI contains M among the four codes, and no row is selected in the list when
        // CONFERMA is clicked.
        testsupport::Guida(w).digita("M");
        forms::test::click(w.cmdRt[0]);
    });
    EXPECT_EQ(ricerche.CodiceRicerca, "MI");
    Ricerca("DOGANE", "", "", true, [&](GesTab& w) {
        // No code contains Z. CONFERMA still closes the window but has no first row to take, so
        // both results stay empty.
        testsupport::Guida(w).digita("Z");
        EXPECT_FALSE(w.cmdRt[1].Visible());
        forms::test::click(w.cmdRt[0]);
    });
    EXPECT_EQ(ricerche.CodiceRicerca, "");
    EXPECT_EQ(ricerche.DescrizioneRicerca, "");
}

TEST_F(LookupGesTab, WildcardsAndApostrophesAreLiteral)
{
    // The rows come in pairs: one holds the special character, and its neighbour has what a
    // wildcard, or a dropped apostrophe, would also accept. Searching "A_B" must find A_BC and not
    // AXBC.
    for (const auto& [c, d] : std::vector<std::pair<QString, QString>>{{"1", "100% COTONE"},
                                                                       {"2", "1000 COTONE"},
                                                                       {"3", "A_BC"},
                                                                       {"4", "AXBC"},
                                                                       {"5", "AB*C"},
                                                                       {"6", "ABXC"},
                                                                       {"7", "L'AQUILA"},
                                                                       {"8", "LAQUILA"},
                                                                       {"9", "WHY?NOT"},
                                                                       {"10", "WHYXNOT"}})
        Codice("DOGANE", c, d);
    // Each text is expected to find exactly one row, whose code stands beside it. "0% C" occurs in
    // 100% COTONE; with % as a wildcard, 1000 COTONE would match too.
    const std::pair<const char*, const char*> casi[] = {
        {"0% C", "1"}, {"A_B", "3"}, {"B*C", "5"}, {"L'A", "7"}, {"Y?N", "9"},
    };
    for (const auto& [testo, codice] : casi) {
        SCOPED_TRACE(testo);
        Ricerca("DOGANE", "", testo, false, [&](GesTab& w) {
            EXPECT_EQ(w.DescTab.Text(), QString(testo)); // the box keeps the text as typed
            EXPECT_EQ(w.Lista.ListCount(), 1);
            testsupport::Guida(w).tasto(forms::vbKeyReturn);
        });
        EXPECT_EQ(ricerche.CodiceRicerca.trimmed(), QString(codice));
    }
    // The same check in code mode: % occurs in X%1 alone, whereas as a wildcard it would bring
    // back every row of the table.
    Codice("DOGANE", "X%1", "PERCENTO");
    Codice("DOGANE", "XA1", "LETTERA");
    Ricerca("DOGANE", "%", "", false, [&](GesTab& w) {
        EXPECT_EQ(Righe(w.Lista).size(), 1);
        testsupport::Guida(w).tasto(forms::vbKeyReturn);
    });
    EXPECT_EQ(ricerche.CodiceRicerca, "X%1");
}

TEST_F(LookupGesTab, LongListQuestionDefaultsToNo)
{
    // The 1500 inserts go into one transaction, committed before the lookup reads the table. The
    // codes run from I0000 to I1499, so a row's position can be told from its code.
    dao::Transaction tr;
    for (int i = 0; i < 1500; ++i)
        Codice("UNLOCODE", QString("I%1").arg(i, 4, 10, QChar('0')), QString("LUOGO %1").arg(i));
    tr.commit();
    forms::ScriptedResponder risposte;
    // Has to be queued before the window opens, since the first fill already passes 1000 rows and
    // asks.
    risposte.push(forms::vbNo);
    Ricerca("UNLOCODE", "", "", true, [&](GesTab& w) {
        ASSERT_EQ(risposte.shown().size(), 1u);
        const auto& box = risposte.last();
        EXPECT_EQ(box.title, "ELENCO LUNGO");
        EXPECT_EQ(box.text, "OLTRE 1000 ELEMENTI: ESTRAGGO TUTTO?");
        // The lowest three bits hold the set of buttons; the icon sits in higher bits and is
        // checked on its own.
        EXPECT_EQ(box.buttons & 7, forms::vbYesNo);
        EXPECT_EQ(box.buttons & forms::vbQuestion, forms::vbQuestion);
        EXPECT_EQ(box.defaultAnswer, forms::vbNo);
        EXPECT_EQ(w.Lista.ListCount(), 1000);
        // Rows are counted from 0, so the last of the 1000 kept is I0999: the list is cut after
        // the first thousand in code order.
        EXPECT_TRUE(w.Lista.List(999).startsWith("I0999"));
        // after No the next fill asks again
        risposte.push(forms::vbYes);
        // Every code contains I, so this fill is as long as the first one and raises the question
        // again; the queued Yes lets all 1500 rows in.
        testsupport::Guida(w).digita("I");
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(w.Lista.ListCount(), 1500);
        w.CodTab.setText("");
        EXPECT_EQ(risposte.shown().size(), 2u); // once Yes, never asked again
        EXPECT_EQ(w.Lista.ListCount(), 1500);
        forms::test::click(w.cmdRt[2]);
    });
}

TEST_F(LookupGesTab, RegimiNazceeFilteredByDirection)
{
    // One regime for each direction and one with a blank IMPEXP, which belongs to both. 00 is
    // inserted last but expected first, so the order has to come from the code.
    for (const auto& [c, d, ie] : std::vector<std::tuple<QString, QString, QVariant>>{
             {"10", "ESPORTAZIONE", "E"}, {"40", "IMPORTAZIONE", "I"}, {"00", "ENTRAMBI", " "}})
        Tabdog("INSERT INTO REGIMINAZCEE (CODICE, Descrizione, IMPEXP) VALUES (?, ?, ?)", {c, d, ie});
    struct {
        const char* direzione;
        const char* codice;
        QStringList codici;
    } casi[] = {
        {"E", "", {"00", "10"}},
        {"E", "0", {"00", "10"}},
        {"I", "", {"00", "40"}},
        {"X", "", {"00", "40"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QString("%1 [%2]").arg(c.direzione, c.codice).toStdString());
        // The direction is not an argument of the lookup but a shared setting, so it has to be set
        // before the window opens.
        avvio.TipoImEx = c.direzione;
        Ricerca("REGIMINAZCEE", c.codice, "", true, [&](GesTab& w) {
            QStringList codici;
            // Code mode puts the code at the start of the row, and these codes are two characters
            // long.
            for (const QString& r : Righe(w.Lista))
                codici << r.left(2);
            EXPECT_EQ(codici, c.codici);
            forms::test::click(w.cmdRt[2]);
        });
    }
}

TEST_F(LookupGesTab, TableThatCannotBeOpenedIsNotShown)
{
    // The table goes before the lookup starts, so opening it fails and the guide is never called:
    // zero runs is the expected result.
    Tabdog("DROP TABLE GARANZIE");
    forms::ScriptedResponder risposte;
    risposte.push(forms::vbCancel);
    EXPECT_EQ(Ricerca("GARANZIE", "", "", true, [](GesTab&) {}), 0);
    // The loaded flag must be down after a failed opening too, as callers would otherwise believe
    // that the window is there.
    EXPECT_FALSE(ricerche.RicercaCaricata);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TABELLA GARANZIE");

    // a name outside the code tables: refused once, never spliced into a query
    EXPECT_EQ(Ricerca("DOGANE; DROP TABLE DOGANE", "", "", true, [](GesTab&) {}), 0);
    EXPECT_FALSE(ricerche.RicercaCaricata);
    // One more box than before: the refused name is reported once. The only queued answer was
    // spent on the first error, so this box gets its default.
    EXPECT_EQ(risposte.shown().size(), 2u);
    EXPECT_TRUE(avvio.DbTabdog->hasTable("DOGANE"));
}

// Runs the query directly on the database, without a window. Mode 1 searches and sorts by code,
// mode 2 by description; a limit of 0 reads every row, a limit of 3 stops after three.
TEST_F(LookupGesTab, TheQueryReadsTheRowsItsTextAndModeAsk)
{
    // Texts that a LIKE would read as wildcards, beside the rows those wildcards would also take.
    Codice("DOGANE", "XA'%_", "LETTERALE");
    Codice("DOGANE", "XA'BC", "JOLLY");
    Codice("DOGANE", "C1", "COST*?A");
    Codice("DOGANE", "C2", "COSTXYA");
    Codice("DOGANE", "C3", "ASTI"); // the same description: in the order the rows were written
    for (const auto& [c, d, ie] : std::vector<std::tuple<QString, QString, QString>>{
             {"10", "ESPORTAZIONE", "E"}, {"40", "IMPORTAZIONE", "I"}, {"00", "ENTRAMBI", " "}})
        Tabdog("INSERT INTO REGIMINAZCEE (CODICE, Descrizione, IMPEXP) VALUES (?, ?, ?)", {c, d, ie});
    struct Caso {
        const char* tabella;
        const char* testo;
        int modo;
        const char* direzione;
        int limite;
        QStringList righe; // "code|description", in the order read
    };
    // "ST" finds five descriptions. T2 and C3 are both ASTI and come in the order written, T2
    // having been inserted by SetUp. Three blanks count as no text at all and bring back the nine
    // rows, the same as an empty search would.
    const Caso casi[] = {
        {"DOGANE", "A'%_", 1, "E", 1001, {"XA'%_|LETTERALE"}},
        {"DOGANE", "OST*?", 2, "E", 0, {"C1|COST*?A"}},
        {"DOGANE", "ST", 2, "E", 0, {"A|AOSTA", "T2|ASTI", "C3|ASTI", "C1|COST*?A", "C2|COSTXYA"}},
        {"DOGANE",
         "   ",
         1,
         "E",
         0,
         {"A|AOSTA", "C1|COST*?A", "C2|COSTXYA", "C3|ASTI", "MI|MILANO", "T1|TORINO", "T2|ASTI", "XA'%_|LETTERALE",
          "XA'BC|JOLLY"}},
        {"DOGANE", "", 1, "E", 3, {"A|AOSTA", "C1|COST*?A", "C2|COSTXYA"}},
        {"REGIMINAZCEE", "", 1, "E", 0, {"00|ENTRAMBI", "10|ESPORTAZIONE"}},
        {"REGIMINAZCEE", "0", 1, "I", 0, {"00|ENTRAMBI", "40|IMPORTAZIONE"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 [%2] %3").arg(c.tabella, c.testo).arg(c.modo).toStdString());
        const auto q = QueryGesTab(c.tabella, c.testo, c.modo, c.direzione, c.limite);
        QStringList righe;
        auto rs = avvio.DbTabdog->openSnapshot(q.sql, q.parametri);
        // The code is trimmed because A is stored with blanks after it; the description is
        // compared as it was read.
        for (; !rs->eof(); rs->moveNext())
            righe << rs->field(0).text().trimmed() + QLatin1Char('|') + rs->field(1).text();
        EXPECT_EQ(righe, c.righe);
    }
    // A null description still fills its column: "AB " (3), " - " and four blanks make ten
    // characters.
    EXPECT_EQ(RigaGesTab("AB", QString(), 3, 4, 1), "AB  -     ");
    // The description itself contains " - ", giving the row "XY - Z - AB ". Cutting at the first
    // separator would return "Z - AB ", so the code has to be found by its width of 3. It keeps
    // its padding.
    EXPECT_EQ(CodiceRigaGesTab(RigaGesTab("AB", "XY - Z", 3, 6, 2), 3, 2), "AB ");
}

} // namespace

// The refill only checks the order of the rows the query gives; the check must agree with the
// order of the sorted list box wherever case, accents or prefixes are involved.
TEST(LookupElenchi, RowsSortAsTheListBoxDoes)
{
    // Each list mixes pairs that a plain comparison of character codes would order differently:
    // upper and lower case, accented and plain letters, a text and its own prefix, and codes of
    // unequal length before the separator.
    const QStringList casi[] = {
        {"B", "a", "A", "b"},
        {"ab", "aB", "Ab", "AB"},
        {"Ab - x", "aC - y", "ab - z"},
        {"À", "a", "É", "e", "z", "Z"},
        {"PORTO", "PORT", "porto di roma", "PORTO DI", ""},
        {"12345 - X", "1234  - Y", "1234 - Z", "12 - W"},
        {"ÀB", "àa", "Àc", "àb"},
    };
    for (const QStringList& caso : casi) {
        QStringList atteso = caso;
        // The expected order uses the list box's own comparison. A stable sort leaves equal rows
        // as they came, so the test also fixes what OrdinaRighe does with ties.
        std::stable_sort(atteso.begin(), atteso.end(), forms::sortsBefore);
        QStringList righe = caso;
        OrdinaRighe(righe);
        EXPECT_EQ(righe, atteso) << caso.join('|').toStdString();
        OrdinaRighe(atteso); // already in order: left as it is
        EXPECT_EQ(righe, atteso);
    }
}
