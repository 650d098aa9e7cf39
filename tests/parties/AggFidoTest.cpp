// The account window: the box checks without a window, then the window driven as its user does:
// a new account created, an account read back, the schedules, the obligor from a party, the
// deletion, and a write refused by another program's lock.
#include "Fidi.h"
#include "parties/AggFido.h"
#include "shared/servizi/Separatore.h"
#include "support/RigaTenuta.h"

#include <QApplication>
#include <QClipboard>
#include <algorithm>

using namespace parties;
using aiuto::Conto;
namespace ft = forms::test;

namespace {

// Gives the brace lists of the table below a concrete type: the pair with a const key is the
// element type of a std::map. Boxes left out of the list are absent from the texts, so a row must
// supply every box its check reads, as the date rows do with day, month and year.
TestiFido Testi(std::initializer_list<std::pair<const CasellaFido, QString>> t) { return TestiFido(t); }

// The steps of a test run inside apri, while the window is open, and the checks on the stored row
// come after apri has returned, when the window is closed. Questions and messages are collected in
// `risposte`, which belongs to the fixture and so outlives the window; what was shown can still be
// examined afterwards.
class FinestraFidi : public aiuto::DittaFidi {
protected:
    // Opens the window as the menu does, `passi` in place of the user.
    void apri(const std::function<void(AggFido&, testsupport::Guida&)>& passi)
    {
        // Built before GestioneFidi is called, because that call shows the window modally and the
        // steps have to be waiting for it. Steps may close the window themselves, as the click on
        // USCITA does, hence the test of Loaded before Unload; if it is still open it must be
        // closed here, as there is no user to do it.
        ft::ModalWindow<AggFido> d("AggFido", [&](AggFido& w) {
            testsupport::Guida g(w, &risposte);
            passi(w, g);
            if (w.Loaded())
                w.Unload();
        });
        GestioneFidi();
        // Without this count a window that did not open would skip every check written in the
        // steps, and the test would pass with nothing tested. A failed ASSERT returns from apri
        // alone, so the lines that follow the call in the test still run.
        ASSERT_EQ(d.runs(), 1);
    }
    // A new account by its code: Yes to the question.
    void nuovo(AggFido& w, testsupport::Guida& g, const QString& codice)
    {
        // The answer is queued first because leaving the code box raises the question within the
        // call to lascia. The same order, answer and then action, holds wherever a step expects a
        // box.
        g.rispondi(forms::vbYes);
        g.lascia(w.Cod1, codice);
    }
    // The G schedule "Differito di gg." with the code 123 X.
    void differito(AggFido& w, testsupport::Guida& g)
    {
        // Supplies the least a single-schedule account needs to pass CONFERMA: a G kind and a G
        // code with its letter. The code is typed as 123 and is filled to 000123 when the box is
        // left, so the stored column reads 000123X.
        ft::click(w.optTipoPagG[PagamentoDifferito]);
        g.lascia(w.Txt[fCodiceG], "123");
        g.lascia(w.Txt[fLetteraG], "X");
    }
    // The command array is used by index throughout: 0 is CONFERMA, 1 USCITA, 2 ANNULLA and 3 the
    // deletion, which is visible while a stored account is on display.
    void conferma(AggFido& w, testsupport::Guida& g) { g.clic(w.Command1[0]); }
};

} // namespace

// Calls the check functions directly with a set of texts, so neither a window nor a database is
// set up here. The tests further down meet the same rules through the focus and the message boxes.
TEST(ControlliFido, ChecksOfTheBoxesWithoutAWindow)
{
    struct Caso {
        CasellaFido casella;
        TestiFido testi;
        // Zero means the box is accepted. In the rows that fail, the number is that of the box
        // being checked, even when the fault lies in a group: an impossible date is reported under
        // its year box.
        int errore;
        // Text the check hands back with its verdict. For a customs code it is the number filled
        // with zeros to six places, so 123 gives 000123; in the other rows it is empty.
        QString dettaglio;
    };
    // Day and month are judged alone as they are left, the whole date at the year. So 32 fails in
    // the day box and 13 in the month box, while 31/02/2012 fails only with its year; 29/02/2012
    // passes because 2012 is a leap year. Three blank parts mean no date, but a day without its
    // month is refused. For periods a blank day passes and 0, 32 and 40 fail. A ceiling of ABC
    // gives no error from this check.
    const Caso casi[] = {
        {fInizioGiorno, Testi({{fInizioGiorno, "32"}}), fInizioGiorno, ""},
        {fInizioGiorno, Testi({{fInizioGiorno, "31"}}), 0, ""},
        {fFineMese, Testi({{fFineMese, "13"}}), fFineMese, ""},
        {fInizioAnno, Testi({{fInizioGiorno, "31"}, {fInizioMese, "02"}, {fInizioAnno, "2012"}}), fInizioAnno, ""},
        {fInizioAnno, Testi({{fInizioGiorno, "29"}, {fInizioMese, "02"}, {fInizioAnno, "2012"}}), 0, ""},
        {fFineAnno, Testi({{fFineGiorno, " "}, {fFineMese, " "}, {fFineAnno, " "}}), 0, ""}, // no date
        {fFineAnno, Testi({{fFineGiorno, "1"}, {fFineMese, " "}, {fFineAnno, "2012"}}), fFineAnno, ""},
        {fCodiceG, Testi({{fCodiceG, "123"}}), 0, "000123"},
        {fCodiceF, Testi({{fCodiceF, " "}}), fCodiceF, ""},
        {fLetteraG, Testi({{fLetteraG, "X"}}), 0, ""},
        {fLetteraG, Testi({{fLetteraG, "7"}}), fLetteraG, ""},
        {fLetteraF, Testi({{fLetteraF, " "}}), fLetteraF, ""},
        {CasellaPeriodo(false, 6, 2), Testi({{CasellaPeriodo(false, 6, 2), "0"}}), CasellaPeriodo(false, 6, 2), ""},
        {CasellaPeriodo(true, 1, 2), Testi({{CasellaPeriodo(true, 1, 2), "32"}}), CasellaPeriodo(true, 1, 2), ""},
        {CasellaPeriodo(false, 2, 1), Testi({{CasellaPeriodo(false, 2, 1), "40"}}), CasellaPeriodo(false, 2, 1), ""},
        {CasellaPeriodo(false, 1, 0), Testi({{CasellaPeriodo(false, 1, 0), "  "}}), 0, ""},
        {fMassimale, Testi({{fMassimale, "ABC"}}), 0, ""},
    };
    for (const Caso& k : casi) {
        const shared::EsitoCasella e = ControllaCasellaFido(k.casella, k.testi);
        EXPECT_EQ(e.errore, k.errore) << int(k.casella);
        EXPECT_EQ(e.dettaglio, k.dettaglio) << int(k.casella);
    }
    const QString riga(40, '_');
    // The sentence is centred over the rule of 40 underscores by leading blanks, half the free
    // places rounded up. This one has 33 characters and gets 4 blanks; the next has 25 and gets 8.
    // Tests that need the sentence alone trim the text and take its first line.
    EXPECT_EQ(MessaggioErroreFido(fLetteraG), "    INDICARE IL CODICE FIDO EFFETTIVO\n" + riga);
    EXPECT_EQ(MessaggioErroreFido(CasellaPeriodo(false, 6, 2)), "        GIORNO DI SCADENZA ERRATO\n" + riga);
    // The arguments of CasellaPeriodo are the schedule (true for F, false for G), the period from
    // 1 and the part: 0 for the first day, 1 for the last day, 2 for the due day. Each part has
    // its own error sentence.
    EXPECT_EQ(TestoErroreFido(CasellaPeriodo(true, 3, 0)), "GIORNO INIZIO PERIODO ERRATO");
    EXPECT_EQ(TestoErroreFido(CasellaPeriodo(true, 3, 1)), "GIORNO FINE PERIODO ERRATO");
    // Dates are day numbers counted from 30 December 1899, so 1 January 2012 is 40909. An
    // impossible date and a blank one both give 0, so the number alone cannot tell them apart; the
    // check of the year box has to catch the wrong date first.
    EXPECT_EQ(GiornoFido("01", "01", "2012"), 40909);
    EXPECT_EQ(GiornoFido("31", "02", "2012"), 0);
    EXPECT_EQ(GiornoFido(" ", " ", " "), 0);
    // A day takes two places, and a blank one keeps its two blanks. The schedule column joins
    // three such parts by position, so a shorter text would shift the days after it.
    EXPECT_EQ(GiornoPeriodo("5"), "05");
    EXPECT_EQ(GiornoPeriodo("  "), "  ");
}

TEST_F(FinestraFidi, NewAccountCreatedAndReadBack)
{
    apri([&](AggFido& w, testsupport::Guida& g) {
        EXPECT_EQ(w.Caption(), "GESTIONE DEI CONTI DI DEBITO");
        // The deletion command is hidden until a stored account is shown, and it appears below
        // once NUOVO1 is read back.
        EXPECT_FALSE(w.Command1[3].Visible());
        EXPECT_EQ(w.ActiveControl(), &w.Cod1);
        // A new code: No returns to the code box.
        g.rispondi(forms::vbNo);
        g.lascia(w.Cod1, "NUOVO1");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "Codice FIDO inesistente: Inserisco");
        EXPECT_EQ(risposte.last().title, "NUOVO FIDO");
        EXPECT_EQ(w.ActiveControl(), &w.Cod1);
        EXPECT_TRUE(w.Cod1.Enabled());

        // The same code is asked about again, since the No above left nothing behind. After Yes
        // the code box is disabled, which keeps the account being edited tied to its code until
        // CONFERMA or ANNULLA.
        nuovo(w, g, "NUOVO1");
        EXPECT_FALSE(w.Cod1.Enabled());
        EXPECT_EQ(w.ActiveControl(), &w.Txt[fDescrizione]);
        g.lascia(w.Txt[fDescrizione], "CONTO NUOVO");
        g.lascia(w.Txt[fInizioGiorno], "01");
        g.lascia(w.Txt[fInizioMese], "01");
        g.lascia(w.Txt[fInizioAnno], "2012");
        // Built with the separator in force, so that the test gives 1500.5 whether the machine
        // writes decimals with a comma or a point.
        g.lascia(w.Txt[fMassimale], "1500" + shared::SeparatoreDecimale() + "5");
        differito(w, g);
        EXPECT_EQ(w.Txt[fCodiceG].Text(), "000123");
        EXPECT_EQ(w.Txt[fGiorniG].Visible(), true);
        EXPECT_EQ(w.optTipoPagG[1].Caption(), "Differito di gg.");
        g.lascia(w.Txt[fGiorniG], "30");
        // The list of shown boxes grows through the whole window. Emptying it just before CONFERMA
        // makes the next check speak of the confirmation alone, not of the two questions about the
        // new code.
        risposte.clear();
        conferma(w, g);
        EXPECT_TRUE(risposte.shown().empty());
        EXPECT_TRUE(w.Cod1.Enabled());
        EXPECT_EQ(w.Cod1.Text(), "");
        EXPECT_EQ(w.ActiveControl(), &w.Cod1);

        // Read back.
        g.lascia(w.Cod1, "NUOVO1");
        // No answer was queued for this reading: the code now exists, so the question about a new
        // account does not come up. The visible deletion command confirms that the row was found.
        EXPECT_TRUE(w.Command1[3].Visible());
        EXPECT_FALSE(w.Cod1.Enabled());
        EXPECT_EQ(w.Txt[fDescrizione].Text(), "CONTO NUOVO");
        EXPECT_EQ(w.Txt[fInizioAnno].Text(), "2012");
        // The end date was left blank; it is stored as 0 and must come back as an empty box, not
        // as the date that day number 0 would give.
        EXPECT_EQ(w.Txt[fFineGiorno].Text(), "");
        EXPECT_EQ(w.Txt[fCodiceG].Text(), "000123");
        EXPECT_EQ(w.Txt[fLetteraG].Text(), "X");
        EXPECT_EQ(w.Txt[fMassimale].Text(), "1500" + shared::SeparatoreDecimale() + "5");
        EXPECT_EQ(w.TipoPagamento(false), PagamentoDifferito);
        EXPECT_EQ(w.Check1.Value(), forms::vbUnchecked);
    });
    // Code and letter share one column: the six digits 000123 followed by X. Reading splits them
    // again into the two boxes checked above.
    EXPECT_EQ(campo("NUOVO1", "CodFidoG").toString(), "000123X");
    EXPECT_EQ(campo("NUOVO1", "Validita1").toInt(), 40909);
    EXPECT_EQ(campo("NUOVO1", "Validita2").toInt(), 0);
    EXPECT_DOUBLE_EQ(campo("NUOVO1", "Massimale").toDouble(), 1500.5);
    EXPECT_EQ(campo("NUOVO1", "GiorniDiffG").toInt(), 30);
    EXPECT_EQ(campo("NUOVO1", "TipoPagamentoF").toInt(), 0);
    // A period not filled in is stored as six blanks, two for each of its three days, rather than
    // as an empty text.
    EXPECT_EQ(campo("NUOVO1", "ScadenzaG1").toString(), "      ");
}

TEST_F(FinestraFidi, ConfirmRefusedWithoutKindOrCode)
{
    // All the cases run in one window and each starts from what the one before left, so their
    // order matters and a new case has to allow for the ticks and texts already set.
    apri([&](AggFido& w, testsupport::Guida& g) {
        nuovo(w, g, "N1");
        struct Caso {
            std::function<void()> prepara;
            QString testo;
            // The control that must have the focus after the refusal, held as a pointer so that
            // option buttons and text boxes can stand in the same table.
            forms::Control* fuoco;
        };
        // The second case picks a G kind and ticks the double schedule, so the F kind is what is
        // missing, yet the focus goes to the first G option. The third unticks it and gets as far
        // as the missing G code. The fourth gives that code, ticks again and picks an F kind,
        // which leaves the F code missing. Kinds are therefore checked before codes, and G before
        // F.
        const Caso casi[] = {
            {[] {}, "INDICARE IL TIPO PAGAMENTO", &w.optTipoPagG[1]},
            {[&] {
                 ft::click(w.optTipoPagG[2]);
                 ft::click(w.Check1);
             },
             "INDICARE IL TIPO PAGAMENTO", &w.optTipoPagG[1]},
            {[&] { ft::click(w.Check1); }, "INDICARE IL CODICE DOGANALE DEL FIDO", &w.Txt[fCodiceG]},
            {[&] {
                 g.lascia(w.Txt[fCodiceG], "5");
                 g.lascia(w.Txt[fLetteraG], "A");
                 ft::click(w.Check1);
                 ft::click(w.optTipoPagF[1]);
             },
             "INDICARE IL CODICE DOGANALE DEL FIDO", &w.Txt[fCodiceF]},
        };
        for (const Caso& k : casi) {
            k.prepara();
            risposte.clear();
            g.rispondi(forms::vbOK);
            conferma(w, g);
            ASSERT_EQ(risposte.shown().size(), 1u) << k.testo.toStdString();
            EXPECT_EQ(risposte.last().text, k.testo);
            EXPECT_EQ(w.ActiveControl(), k.fuoco) << k.testo.toStdString();
            // The code still in its box shows that the refusal did not clear the window, so the
            // next case can go on with the same account.
            EXPECT_EQ(w.Cod1.Text(), "N1");
        }
        // A click on CONFERMA that leaves a box in error shows the error only.
        g.lascia(w.Txt[fCodiceF], "9");
        EXPECT_EQ(w.ActiveControl(), &w.Txt[fLetteraF]);
        risposte.clear();
        // The text is set without leaving the box, so the click on CONFERMA is what makes the
        // focus leave. Using lascia here would raise the message before the click and the test
        // would miss the case it is about.
        w.Txt[fLetteraF].setText("7");
        g.rispondi(forms::vbOK);
        conferma(w, g);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, MessaggioErroreFido(fLetteraF));
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (39)");
        EXPECT_EQ(w.ActiveControl(), &w.Txt[fLetteraF]);
    });
    // Five confirmations were refused, four from the table and one for the letter, and none may
    // have left a row.
    EXPECT_EQ(contiSalvati(), 0);
}

// A wrong day left by a click on USCITA or ANNULLA is not checked (USCITA closes the window); left
// by a click on CONFERMA it is reported.
TEST_F(FinestraFidi, AWrongBoxLeftByUscitaOrAnnullaIsNotChecked)
{
    // The button is an index into Command1; the two flags say whether the message about the day
    // must appear and whether the click closes the window.
    struct Caso {
        int pulsante;
        bool segnalata;
        bool chiude;
    };
    // Each button gets a window of its own. E1 can be created anew every time because none of the
    // three clicks stores it: USCITA and ANNULLA drop it and CONFERMA is stopped by the wrong day.
    for (const Caso c : {Caso{1, false, true}, Caso{2, false, false}, Caso{0, true, false}}) {
        SCOPED_TRACE(c.pulsante);
        bool aperta = false;
        apri([&](AggFido& w, testsupport::Guida& g) {
            nuovo(w, g, "E1");
            risposte.clear();
            // Here casella types the text and keeps the focus in the box, unlike lascia. The click
            // that follows is then what leaves it, which is the moment under test.
            g.casella(w.Txt[fInizioGiorno], "32");
            g.clic(w.Command1[c.pulsante]);
            // Read inside the steps, because apri unloads a window that is still open and
            // afterwards every button would look as if it had closed it.
            aperta = w.Loaded();
        });
        const auto& visti = risposte.shown();
        const bool segnalata = std::any_of(visti.begin(), visti.end(), [](const forms::ShownBox& b) {
            return b.text == MessaggioErroreFido(fInizioGiorno);
        });
        EXPECT_EQ(segnalata, c.segnalata);
        EXPECT_EQ(aperta, !c.chiude);
    }
}

TEST_F(FinestraFidi, DatesAndPeriodsCheckedAsTheyAreLeft)
{
    apri([&](AggFido& w, testsupport::Guida& g) {
        nuovo(w, g, "P1");
        g.rispondi(forms::vbOK);
        g.lascia(w.Txt[fInizioGiorno], "32");
        EXPECT_EQ(risposte.last().text, MessaggioErroreFido(fInizioGiorno));
        EXPECT_EQ(w.ActiveControl(), &w.Txt[fInizioGiorno]);
        g.lascia(w.Txt[fInizioGiorno], "31");
        g.lascia(w.Txt[fInizioMese], "02");
        g.rispondi(forms::vbOK);
        g.lascia(w.Txt[fInizioAnno], "2012");
        EXPECT_EQ(risposte.last().text, MessaggioErroreFido(fInizioAnno));
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (11)");
        // The error belongs to the year box, but the focus returns to the day, the first of the
        // three parts, so that the date can be typed again from its start.
        EXPECT_EQ(w.ActiveControl(), &w.Txt[fInizioGiorno]);
        g.lascia(w.Txt[fInizioGiorno], "01");
        g.lascia(w.Txt[fInizioMese], "01");
        g.lascia(w.Txt[fInizioAnno], "2012");

        ft::click(w.optTipoPagG[PagamentoPeriodicoDifferito]);
        // Choosing the kind moves the focus to the first day of the first period and swaps the
        // boxes: the due-day column appears, and the number of days used by the plain deferred
        // kind is hidden.
        EXPECT_EQ(w.ActiveControl(), &w.Txt[CasellaPeriodo(false, 1, 0)]);
        EXPECT_TRUE(w.Txt[CasellaPeriodo(false, 1, 2)].Visible());
        EXPECT_FALSE(w.Txt[fGiorniG].Visible());
        g.lascia(w.Txt[CasellaPeriodo(false, 1, 0)], "1");
        g.lascia(w.Txt[CasellaPeriodo(false, 1, 1)], "15");
        g.lascia(w.Txt[CasellaPeriodo(false, 1, 2)], "16");
        g.lascia(w.Txt[CasellaPeriodo(false, 2, 0)], "1");
        g.lascia(w.Txt[CasellaPeriodo(false, 2, 1)], "15");
        // The two values just outside the days of a month, 1 to 31. The refused text stays in the
        // box for the user to correct.
        for (const char* sbagliato : {"0", "32"}) {
            g.rispondi(forms::vbOK);
            g.lascia(w.Txt[CasellaPeriodo(false, 6, 2)], sbagliato);
            EXPECT_EQ(risposte.last().text, "        GIORNO DI SCADENZA ERRATO\n" + QString(40, '_'));
            EXPECT_EQ(w.Txt[CasellaPeriodo(false, 6, 2)].Text(), sbagliato);
        }
        // Blanked before going on, since leaving the box with 32 still in it would raise the same
        // message again. Blank is accepted, as a period may be left out.
        g.casella(w.Txt[CasellaPeriodo(false, 6, 2)], "  ");
        g.rispondi(forms::vbOK);
        g.lascia(w.Txt[CasellaPeriodo(false, 3, 1)], "40");
        EXPECT_EQ(risposte.last().text.trimmed().section('\n', 0, 0), "GIORNO FINE PERIODO ERRATO");
        g.casella(w.Txt[CasellaPeriodo(false, 3, 1)], "  ");
        g.lascia(w.Txt[fCodiceG], "7");
        g.lascia(w.Txt[fLetteraG], "Z");
        risposte.clear();
        conferma(w, g);
        EXPECT_TRUE(risposte.shown().empty());
    });
    EXPECT_EQ(campo("P1", "Validita1").toInt(), 40909);
    // Period 1 was typed as 1, 15 and 16 and is joined as 01, 15 and 16. Period 2 has no due day,
    // so its last two places are blank, and period 3, emptied after the error, is blank
    // throughout.
    EXPECT_EQ(campo("P1", "ScadenzaG1").toString(), "011516");
    EXPECT_EQ(campo("P1", "ScadenzaG2").toString(), "0115  ");
    EXPECT_EQ(campo("P1", "ScadenzaG3").toString(), "      ");
    EXPECT_EQ(campo("P1", "CodFidoG").toString(), "000007Z");
    EXPECT_EQ(campo("P1", "TipoPagamentoG").toInt(), 3);
}

TEST_F(FinestraFidi, DoubleScheduleReadAndSingleAfterDouble)
{
    conto({"DOPPIO", "A"});
    conto({"SINGOLO", "B"});
    // The F schedule is written straight into the row, because conto makes an account with a
    // single one. The window has no stored flag to read here: a kind other than 0 in
    // TipoPagamentoF is what ticks the double schedule.
    shared::avvio.DbDogana->execute("UPDATE TabellaFidi SET TipoPagamentoF = 2, CodFidoF = '000222F', "
                                    "ScadenzaF1 = '0115  ' WHERE CODICE = 'DOPPIO'");
    apri([&](AggFido& w, testsupport::Guida& g) {
        g.lascia(w.Cod1, "DOPPIO");
        EXPECT_EQ(w.Check1.Value(), forms::vbChecked);
        EXPECT_TRUE(w.FrameF.Visible());
        EXPECT_EQ(w.TitoloG.Caption(), "SCADENZE IVA ( G )");
        EXPECT_EQ(w.TipoPagamento(true), PagamentoPeriodico);
        // The periodic kind uses a first and a last day but no due day, so the third box of each
        // period stays hidden; that is the difference from the periodic deferred kind.
        EXPECT_TRUE(w.Txt[CasellaPeriodo(true, 1, 0)].Visible());
        EXPECT_TRUE(w.Txt[CasellaPeriodo(true, 1, 1)].Visible());
        EXPECT_FALSE(w.Txt[CasellaPeriodo(true, 1, 2)].Visible());
        EXPECT_EQ(w.Txt[CasellaPeriodo(true, 1, 1)].Text(), "15");
        EXPECT_EQ(w.Txt[fCodiceF].Text(), "000222");
        g.clic(w.Command1[2]); // ANNULLA
        EXPECT_FALSE(w.Command1[3].Visible());
        EXPECT_FALSE(w.FrameF.Visible());
        EXPECT_EQ(w.TitoloG.Caption(), "SCADENZE ( F e G )");

        // A single-schedule account read after a double one (the lookup of box 1) keeps its own
        // F kind.
        g.lascia(w.Cod1, "DOPPIO");
        // F4 in the description box searches by description: B finds SINGOLO while DOPPIO is still
        // on display. This way the second account is read without ANNULLA clearing the F side in
        // between.
        g.casella(w.Txt[fDescrizione], "B");
        g.tasto(forms::vbKeyF4);
        EXPECT_EQ(w.Cod1.Text(), "SINGOLO");
        EXPECT_EQ(w.Check1.Value(), forms::vbUnchecked);
        EXPECT_EQ(w.TipoPagamento(true), PagamentoNessuno);
        // Confirming writes the window back, so an F kind left over from DOPPIO would end up in
        // the row of SINGOLO. The stored 0 checked below proves that it does not.
        conferma(w, g);
    });
    EXPECT_EQ(campo("SINGOLO", "TipoPagamentoF").toInt(), 0);
    EXPECT_EQ(campo("DOPPIO", "TipoPagamentoF").toInt(), 2);
}

TEST_F(FinestraFidi, ObligorFromAPartyAndOwner)
{
    aggiungi({7, "ROSSI SPA", "01234560991", "", "IT", QString(), "20100", "MI"});
    // The locality completes the third obligor line, which is put together from postcode, locality
    // and province as 20100 MILANO (MI).
    shared::avvio.DbCompleto->execute("UPDATE Clienti SET CliLocalita = 'MILANO' WHERE CliCodice = 7");
    apri([&](AggFido& w, testsupport::Guida& g) {
        nuovo(w, g, "OB1");
        // Typed before the party is looked up, so that the lookup has something to overwrite if it
        // should fill one box too many.
        g.lascia(w.Txt[fRappresentante], "MARIO BIANCHI");
        g.lascia(w.Txt[fObbligatoCodice], "01234560991");
        EXPECT_EQ(w.Txt[fObbligato1].Text(), "ROSSI SPA");
        EXPECT_EQ(w.Txt[fObbligato2].Text(), "VIA ROMA 1");
        EXPECT_EQ(w.Txt[fObbligato3].Text(), "20100 MILANO (MI)");
        EXPECT_EQ(w.Txt[fRappresentante].Text(), "MARIO BIANCHI");
        // A second name line: dropped, box 8 keeps its own text.
        shared::avvio.DbCompleto->execute("UPDATE Clienti SET CliRagsocEstesa = 'DIVISIONE NORD' WHERE CliCodice = 7");
        // Leaving the box with the same code repeats the lookup, which now finds the second name
        // line just stored.
        g.lascia(w.Txt[fObbligatoCodice], "01234560991");
        EXPECT_EQ(w.Txt[fObbligato3].Text(), "20100 MILANO (MI)");
        EXPECT_EQ(w.Txt[fRappresentante].Text(), "MARIO BIANCHI");
        // The account holder can be found by name as well: ROSSI is enough to reach ROSSI SPA, and
        // the lookup fills the code box and sets the party number that is stored.
        g.lascia(w.Txt[fClienteNome], "ROSSI");
        EXPECT_EQ(w.ClienteFido(), 7);
        EXPECT_EQ(w.Txt[fClienteCodice].Text(), "01234560991");
        g.rispondi(forms::vbOK);
        g.lascia(w.Txt[fClienteCodice], "12345");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (2)");
        EXPECT_EQ(risposte.last().text.trimmed().section('\n', 0, 0), "CLIENTE INTESTATARIO INESISTENTE");
        // The right code goes back in before the confirmation, because the unknown one was
        // refused. The row then holds the party number 7 in Cliente, not the code typed in the
        // box.
        g.lascia(w.Txt[fClienteCodice], "01234560991");
        differito(w, g);
        conferma(w, g);
    });
    EXPECT_EQ(campo("OB1", "Cliente").toInt(), 7);
    EXPECT_EQ(campo("OB1", "ObbligR3").toString(), "20100 MILANO (MI)");
    EXPECT_EQ(campo("OB1", "ObbligRap").toString(), "MARIO BIANCHI");
}

TEST_F(FinestraFidi, DeleteOnlyTheAccountOnDisplay)
{
    conto({"DEL1", "A"});
    conto({"DEL2", "B"});
    apri([&](AggFido& w, testsupport::Guida& g) {
        g.lascia(w.Cod1, "DEL1");
        g.rispondi(forms::vbNo);
        g.clic(w.Command1[3]);
        EXPECT_EQ(risposte.last().text, "Confermi la cancellazione del Conto di Debito");
        EXPECT_EQ(risposte.last().title, "ELIMINAZIONE FIDO");
        EXPECT_EQ(w.Cod1.Text(), "DEL1");
        // Counted while the window is still open, right after the No, so that the later deletion
        // cannot hide a row lost too early.
        EXPECT_EQ(contiSalvati(), 2);
        g.rispondi(forms::vbYes);
        g.clic(w.Command1[3]);
        EXPECT_EQ(w.Cod1.Text(), "");
        EXPECT_FALSE(w.Command1[3].Visible());
    });
    // The text campo gives here for a row that is gone. The count that follows shows that DEL2 was
    // left alone.
    EXPECT_EQ(campo("DEL1", "CODICE").toString(), "<nessuno>");
    EXPECT_EQ(contiSalvati(), 1);
}

TEST_F(FinestraFidi, WriteRefusedByAnotherProgramsLockKeepsTheWindow)
{
    conto({"LOCK", "ORIGINALE"});
    // A workspace of its own makes this a second session on the same database, so its edit locks
    // the row against the window as another program would.
    dao::Workspace altro;
    auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
    auto rs = db->openTable("TabellaFidi");
    rs->setIndex("primaria");
    rs->seek("=", QString("LOCK"));
    rs->edit(); // the other program holds the row
    apri([&](AggFido& w, testsupport::Guida& g) {
        g.lascia(w.Cod1, "LOCK");
        g.lascia(w.Txt[fDescrizione], "CAMBIATA");
        g.rispondi(forms::vbOK);
        conferma(w, g);
        ASSERT_EQ(risposte.shown().size(), 1u);
        const QString testo = risposte.last().text;
        // 3260 is the DAO error for a row locked by another user. The typed description must stay
        // in the box while the stored one is unchanged, so nothing is lost by the refusal.
        EXPECT_TRUE(testo.startsWith("ERRORE IN FASE DI SCRITTURA DEI DATI\t3260-")) << testo.toStdString();
        EXPECT_TRUE(testo.contains("bloccato dall'utente")) << testo.toStdString();
        EXPECT_EQ(w.Cod1.Text(), "LOCK");
        EXPECT_EQ(w.Txt[fDescrizione].Text(), "CAMBIATA");
        EXPECT_EQ(campo("LOCK", "Descrizione").toString(), "ORIGINALE");
        // No lock of this program is left: the other one writes, then lets go. Its change is not
        // written over: told, the stored account shown, then written with the box typed again.
        rs->field("Massimale") = 7;
        rs->update();
        risposte.clear();
        g.rispondi(forms::vbOK);
        conferma(w, g);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text.split('\n').value(0), "RECORD MODIFICATO DA UN ALTRO UTENTE");
        EXPECT_EQ(campo("LOCK", "Descrizione").toString(), "ORIGINALE");
        EXPECT_EQ(w.Txt[fDescrizione].Text(), "ORIGINALE");
        EXPECT_EQ(w.Txt[fMassimale].Text(), "7");
        // The refusal put the stored account back in the boxes, so the description has to be typed
        // again. The window now starts from the current row, and the next CONFERMA goes through
        // and keeps the other program's ceiling of 7.
        g.lascia(w.Txt[fDescrizione], "CAMBIATA");
        risposte.clear();
        conferma(w, g);
        EXPECT_TRUE(risposte.shown().empty());
        EXPECT_EQ(w.Cod1.Text(), "");
    });
    EXPECT_EQ(campo("LOCK", "Descrizione").toString(), "CAMBIATA");
    EXPECT_DOUBLE_EQ(campo("LOCK", "Massimale").toDouble(), 7);
}

// Another program changes, adds or deletes the account the window shows: CONFERMA writes
// nothing, says so, and shows the stored account (or goes back to the code box when it is gone).
TEST_F(FinestraFidi, ChangeByAnotherProgramIsNeverWrittenOver)
{
    conto({"ALTRO", "ORIGINALE"});
    // Plays the other program, B in the comments below. The fields decide what it does: some
    // fields change the row, a set with CODICE adds one, and an empty set deletes it.
    auto altro = [&](const QString& codice, const QVariantMap& campi) {
        const QString errore = testsupport::ScriveAltroProgramma(shared::avvio.PercorsoDogana,
                                                                 QStringLiteral("TabellaFidi"), {codice}, campi);
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    };
    apri([&](AggFido& w, testsupport::Guida& g) {
        // B raises the ceiling; A changes the description.
        g.lascia(w.Cod1, "ALTRO");
        altro(QStringLiteral("ALTRO"), {{QStringLiteral("Massimale"), 2500}});
        g.lascia(w.Txt[fDescrizione], "DI A");
        g.rispondi(forms::vbOK);
        conferma(w, g);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE UPDATE");
        EXPECT_EQ(risposte.last().text, "RECORD MODIFICATO DA UN ALTRO UTENTE\nFIDI\nI DATI DIGITATI NON SONO STATI "
                                        "MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE");
        EXPECT_EQ(w.Txt[fDescrizione].Text(), "ORIGINALE");
        EXPECT_EQ(w.Txt[fMassimale].Text(), "2500");
        // After the refusal the window stays on the account as after a normal reading, with the
        // code locked and the deletion available, so the user can repeat the change at once.
        EXPECT_FALSE(w.Cod1.Enabled());
        EXPECT_TRUE(w.Command1[3].Visible());

        // B adds the account A is creating.
        g.clic(w.Command1[2]);
        risposte.clear();
        nuovo(w, g, "NUOVO2");
        altro(QStringLiteral("NUOVO2"), {{QStringLiteral("CODICE"), QStringLiteral("NUOVO2")},
                                         {QStringLiteral("Descrizione"), QStringLiteral("DI B")}});
        g.lascia(w.Txt[fDescrizione], "DI A");
        differito(w, g);
        g.rispondi(forms::vbOK);
        conferma(w, g);
        // Two boxes: the question for the new code and the refusal. B's row was added after the
        // question was answered, so it can only be discovered at CONFERMA.
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(risposte.last().text.split('\n').value(0), "RECORD INSERITO DA UN ALTRO UTENTE");
        EXPECT_EQ(w.Txt[fDescrizione].Text(), "DI B");

        // B deletes it while shown: not added again.
        risposte.clear();
        altro(QStringLiteral("NUOVO2"), {});
        g.lascia(w.Txt[fDescrizione], "DI A");
        // B's row holds just a code and a description, so without a kind and a G code the
        // confirmation would stop at those checks and would not reach the deleted row.
        differito(w, g);
        g.rispondi(forms::vbOK);
        conferma(w, g);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text.split('\n').value(0), "RECORD CANCELLATO DA UN ALTRO UTENTE");
        EXPECT_TRUE(w.Cod1.Enabled());
        EXPECT_EQ(w.ActiveControl(), &w.Cod1);
    });
    EXPECT_EQ(campo("ALTRO", "Descrizione").toString(), "ORIGINALE");
    EXPECT_DOUBLE_EQ(campo("ALTRO", "Massimale").toDouble(), 2500);
    EXPECT_EQ(campo("NUOVO2", "CODICE").toString(), "<nessuno>");
}

// Massimale takes one decimal separator, typed or pasted, under either separator: what the box
// shows is what is stored, never 0 in place of a typed amount.
TEST_F(FinestraFidi, MassimaleConUnSoloSeparatoreDecimale)
{
    // Typing keeps the first separator and drops later ones: 1,2,3 becomes 1,23, and in 1.234,5
    // the point is taken as the separator, giving 1,2345. A pasted text with two separators is
    // refused whole and 150000 stays. With a single one it is taken and shown with the separator
    // in force, so 2500,75 becomes 2500.75 under a point.
    const struct {
        bool incollato;
        const char* testo;
        const char* virgola; // shown with "," as separator
        const char* punto;   // with "."
        double salvato;
    } casi[] = {
        {false, "1,2,3", "1,23", "1.23", 1.23},           {false, "1.234,5", "1,2345", "1.2345", 1.2345},
        {true, "1,2,3", "150000", "150000", 150000},      {true, "1.234,5", "150000", "150000", 150000},
        {true, "2500,75", "2500,75", "2500.75", 2500.75},
    };
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        shared::ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            const std::string nome =
                std::string(c.incollato ? "incollato " : "digitato ") + c.testo + " sep " + sep.toStdString();
            // Each case needs MAX back at 150000, so the row left by the case before is removed
            // and made again.
            shared::avvio.DbDogana->execute(QStringLiteral("DELETE FROM TabellaFidi"));
            conto({"MAX", "MASSIMALE", 0, 0, 150000});
            apri([&](AggFido& w, testsupport::Guida& g) {
                g.lascia(w.Cod1, "MAX");
                ASSERT_EQ(w.Txt[fMassimale].Text(), "150000") << nome;
                if (c.incollato) {
                    g.fuoco(w.Txt[fMassimale]); // the text selected: the paste replaces it
                    QApplication::clipboard()->setText(QString::fromLatin1(c.testo));
                    g.tasto('V', forms::vbCtrlMask);
                } else {
                    g.riscrivi(w.Txt[fMassimale], QString::fromLatin1(c.testo));
                }
                EXPECT_EQ(w.Txt[fMassimale].Text(), QString::fromLatin1(sep == "," ? c.virgola : c.punto)) << nome;
                conferma(w, g);
                // An empty code box means that CONFERMA went through. Without this check a refused
                // write would pass unnoticed in the cases where the stored amount is expected to
                // stay 150000.
                EXPECT_EQ(w.Cod1.Text(), "") << nome;
            });
            EXPECT_DOUBLE_EQ(campo("MAX", "Massimale").toDouble(), c.salvato) << nome;
        }
    }
    // The separator is shared by the whole program, so it is set back for the tests that follow. A
    // failed ASSERT in the steps ends only the steps, so this line is still reached.
    shared::ImpostaSeparatoreDecimale(QString());
}

// A demo account with both schedules, read from the code.
TEST(AggFidoDemo, Screenshot)
{
    // A plain test with its own company instead of the fixture, because it needs the demo data
    // that holds MECLIG.
    testsupport::Ditta ditta(true);
    forms::ScriptedResponder risposte;
    QImage img;
    forms::test::ModalWindow<AggFido> d("AggFido", [&](AggFido& w) {
        testsupport::Guida g(w, &risposte);
        g.lascia(w.Cod1, "MECLIG");
        EXPECT_EQ(w.Txt[fClienteNome].Text(), "MECCANICA LIGURE SRL");
        EXPECT_EQ(w.TipoPagamento(false), PagamentoPeriodicoDifferito);
        EXPECT_EQ(w.TipoPagamento(true), PagamentoPeriodico);
        img = aiuto::Fotografa(w, "AggFido");
        w.Unload();
    });
    GestioneFidi();
    // The image starts out null, so this also fails if the window did not open and the steps did
    // not run.
    EXPECT_FALSE(img.isNull());
    EXPECT_TRUE(risposte.shown().empty());
}
