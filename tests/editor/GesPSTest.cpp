// The simplified-procedure data window: defaults, box checks with their messages, the register
// list, the keys, and what CONFERMA and USCITA leave in the header record and in the saved row.
#include "Aiuto.h"

#include "editor/GesPS.h"
#include "platform/forms/testdriver.h"
#include "shared/servizi/Forzatura.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/ciclo.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QListView>
#include <QToolTip>
#include <QWidget>

using namespace aiutoeditor;
namespace ft = forms::test;

namespace {

// Drives the simplified-procedure window as a user would, with focus moves, keys and clicks, and
// checks the messages shown and the values left behind. A test sets fields of the header record,
// runs its steps inside the modal window, closes it with CONFERMA or USCITA and then reads the
// same record again. The answers to message boxes are queued beforehand in `risposte`, which also
// records what was shown, so tests that open the window repeatedly clear it between runs. Later
// fixtures add register rows for the F4 list, or go through the header window down to the saved
// database row.
class ProceduraSemplificata : public ConNuovoModello {
protected:
    // A reference into the open model, not a copy: what is assigned before Mostra is what the
    // window loads, and what is read afterwards is what the window left there.
    model::RecordTestata& t() { return aperto.modello.Testata; }

    // Shows the window over the header window; `passi` drives it, its boxes by index.
    void Mostra(std::function<void(editor::GesPS&, testsupport::Guida&)> passi)
    {
        // The driver must exist before the window is shown, because the call below returns only
        // once the window has closed. For the same reason `passi` has to end by closing it.
        ft::ModalWindow<editor::GesPS> driver("GesPS", [&](editor::GesPS& w) {
            testsupport::Guida guida(w, &risposte);
            passi(w, guida.caselle(w.Txt));
        });
        editor::MostraProceduraSemplificata(*f, aperto);
        // Without this count a window that never opened would pass, since none of the expectations
        // inside `passi` would have run.
        EXPECT_EQ(driver.runs(), 1);
    }
    // Packs the control in front into one number so that a table can hold it: a box gives its
    // index, a button 100 plus its index (100 CONFERMA, 101 USCITA), another control 200, which in
    // these tests is the register list, and no control -1.
    static int inFronte(editor::GesPS& w)
    {
        auto* c = w.ActiveControl();
        return !c ? -1 : c->Name() == "Txt" ? c->Index() : c->Name() == "CmdS" ? 100 + c->Index() : 200;
    }
    // Both helpers press with the mouse. That closes the window even when the box being left holds
    // a wrong value, so a test can end with them from an error state; reaching a button by
    // keyboard focus runs the check of the box instead.
    static void uscita(editor::GesPS& w) { ft::click(w.CmdS[1]); }
    static void conferma(editor::GesPS& w) { ft::click(w.CmdS[0]); }
};

TEST_F(ProceduraSemplificata, RiquadriPropostiDalTransitoRestanoAncheDopoUscita)
{
    struct Caso {
        const char* transito;
        const char* riquadri;
    };
    // Transit T1 proposes C; another code, or none at all, proposes A.
    for (const Caso& c : {Caso{"T1", "C"}, Caso{"EX", "A"}, Caso{"", "A"}}) {
        SCOPED_TRACE(c.transito);
        // Blanked on each pass because the window leaves its proposal in the record even after
        // USCITA. The C of the first pass would otherwise count as a value already there and be
        // kept in the second, where A is expected.
        t().BolRiqSemplificata = " ";
        t().Bol01Transito = c.transito;
        Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
            EXPECT_EQ(w.Txt[2].Text(), c.riquadri);
            uscita(w);
        });
        EXPECT_EQ(t().BolRiqSemplificata.str(), c.riquadri);
    }
    // A value already there is kept.
    t().BolRiqSemplificata = "T";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        EXPECT_EQ(w.Txt[2].Text(), "T");
        uscita(w);
    });
}

TEST_F(ProceduraSemplificata, DataZeroMostrataVuotaEConfermataRestaZero)
{
    t().BolDataPS = dao::zeroDate();
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        // The zero date appears as blanks, two for the day and the month and one for the year,
        // while a zero number is shown as "0". CONFERMA has to turn those blanks back into the
        // zero date rather than report them.
        EXPECT_EQ(w.Txt[7].Text(), "  ");
        EXPECT_EQ(w.Txt[8].Text(), "  ");
        EXPECT_EQ(w.Txt[9].Text(), " ");
        EXPECT_EQ(w.Txt[6].Text(), "0");
        conferma(w);
    });
    EXPECT_EQ(t().BolDataPS, dao::zeroDate());

    // A real date makes the round trip too: 3 February 2025 is shown as "03", "02", "2025" and
    // comes back as the same date.
    t().BolDataPS = QDate(2025, 2, 3);
    t().BolNumeroPS = 42;
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        EXPECT_EQ(w.Txt[7].Text(), "03");
        EXPECT_EQ(w.Txt[8].Text(), "02");
        EXPECT_EQ(w.Txt[9].Text(), "2025");
        EXPECT_EQ(w.Txt[6].Text(), "42");
        conferma(w);
    });
    EXPECT_EQ(t().BolDataPS, QDate(2025, 2, 3));
    EXPECT_EQ(t().BolNumeroPS, 42);
}

TEST_F(ProceduraSemplificata, OgniCasellaControllataAllUscitaConIlSuoMessaggio)
{
    // One row per case: the text put in `casella`, then the message, the number in its title and
    // the box in front after the Down key. A case that passes has an empty message and its focus
    // on the next visible box.
    struct Caso {
        std::vector<std::pair<int, QString>> prima; // other boxes filled first
        int casella;
        QString testo;
        QString messaggio; // "" passes
        int numero;        // in the title
        int fuoco;         // box in front afterwards
    };
    // Day and month are checked alone for their range, the whole date only on leaving the year. So
    // 31/04/2025 is reported with number 9, the year box, but the focus goes back to box 7, the
    // day. Three blanks pass as no date, while a day and a year without a month do not. The
    // register is matched without regard to case, as "ps01" shows, and may not be empty.
    const std::vector<Caso> casi = {
        {{}, 2, "X", "INDICARE I RIQUADRI INTERESSATI A/C/T=A e C", 2, 2},
        {{}, 2, "T", "", 0, 5},
        {{}, 5, "ZZZ", "REGISTRO PROC. SEMPLIFICATA INESISTENTE", 5, 5},
        {{}, 5, "", "REGISTRO PROC. SEMPLIFICATA INESISTENTE", 5, 5},
        {{}, 5, "ps01", "", 0, 6},
        {{}, 7, "31", "", 0, 8},
        {{}, 7, "32", "GIORNO ERRATO", 7, 7},
        {{}, 8, "12", "", 0, 9},
        {{}, 8, "13", "MESE ERRATO", 8, 8},
        {{{7, "31"}, {8, "04"}}, 9, "2025", "DATA ERRATA", 9, 7},
        {{{7, "30"}, {8, "04"}}, 9, "2025", "", 0, 10},
        {{{7, " "}, {8, " "}}, 9, " ", "", 0, 10},
        {{{7, "01"}, {8, " "}}, 9, "2025", "DATA ERRATA", 9, 7},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.casella);
        SCOPED_TRACE(c.testo.toStdString());
        risposte.clear();
        // Each case starts from the same existing register, whatever the previous one typed in box
        // 5.
        t().BolSeriePS = "PS01";
        Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
            // These boxes are filled without giving them the focus, so their own checks do not run
            // and the date is judged only when box 9 is left.
            for (const auto& [i, v] : c.prima)
                w.Txt[i].setText(v);
            guida.fuoco(c.casella);
            w.Txt[c.casella].setText(c.testo);
            // Down leaves the box, and leaving it is what runs the check.
            guida.tasto(forms::vbKeyDown);
            if (c.messaggio.isEmpty()) {
                EXPECT_TRUE(risposte.shown().empty());
            } else {
                ASSERT_EQ(risposte.shown().size(), 1u);
                EXPECT_EQ(risposte.last().text, c.messaggio);
                EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. " + QString::number(c.numero));
                EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly | forms::vbCritical);
            }
            EXPECT_EQ(inFronte(w), c.fuoco);
            // A mouse press on USCITA does not check the box again, so a case in error still ends
            // with the one message counted below.
            uscita(w);
        });
        // The box in error had the focus back; no other box was checked on the way.
        EXPECT_LE(risposte.shown().size(), 1u);
    }
}

// A wrong register left by a mouse press on USCITA closes the window with no message; left for
// CONFERMA reached from the keyboard it is reported, and the focus goes back to it.
TEST_F(ProceduraSemplificata, CasellaErrataLasciataConUscitaSenzaMessaggio)
{
    for (const bool conMouse : {true, false}) {
        SCOPED_TRACE(conMouse);
        risposte.clear();
        t().BolSeriePS = "PS01";
        bool aperta = false;
        Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
            guida.fuoco(5);
            w.Txt[5].setText("ZZZ");
            if (conMouse) {
                uscita(w);
            } else {
                // Moves the focus to CONFERMA without pressing it; the check on leaving box 5
                // refuses the move and brings the focus back.
                guida.fuoco(w.CmdS[0]);
                EXPECT_EQ(inFronte(w), 5);
            }
            // Read before any further click: after the mouse USCITA the window is already gone,
            // while on the keyboard path it is still open and has to be closed here for Mostra to
            // return.
            aperta = w.Loaded();
            if (aperta)
                uscita(w);
        });
        if (conMouse) {
            EXPECT_FALSE(aperta);
            EXPECT_TRUE(risposte.shown().empty());
        } else {
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_EQ(risposte.last().text, "REGISTRO PROC. SEMPLIFICATA INESISTENTE");
        }
    }
}

TEST_F(ProceduraSemplificata, SerieAccettataScrittaSubitoUscitaRimetteQuellaIniziale)
{
    t().BolSeriePS = "PS01";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        guida.fuoco(5);
        // The blanks around the code are dropped before it is looked up and stored: the record
        // receives "PS02" as soon as the box is left, with the window still open.
        w.Txt[5].setText("  PS02 ");
        guida.tasto(forms::vbKeyDown);
        EXPECT_EQ(t().BolSeriePS, "PS02");
        EXPECT_TRUE(risposte.shown().empty());
        uscita(w);
    });
    // Because an accepted series goes straight into the record, USCITA has to restore the one
    // found on opening; simply closing would leave PS02 there.
    EXPECT_EQ(t().BolSeriePS, "PS01");
    // A mouse CONFERMA stores what box 5 holds, unchecked.
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        guida.fuoco(5);
        w.Txt[5].setText("NONCE");
        conferma(w);
    });
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(t().BolSeriePS, "NONCE");
}

TEST_F(ProceduraSemplificata, DestinatarioRealeConAwbSiPuoForzare)
{
    const QString forzatura = shared::TestoForzatura("DESTINATARIO REALE NON IMPOSTATO");
    // The expected text comes from the same function the window may use, so its shape is pinned
    // here on its own: fourteen blanks, the message, then a line break.
    ASSERT_TRUE(forzatura.startsWith(QString(14, ' ') + "DESTINATARIO REALE NON IMPOSTATO\n"));
    // The AWB is what makes the consignee matter: with it the window opens on box 10 and a blank
    // there raises the question.
    t().BolAWB1 = "AWB";
    t().BolSeriePS = "PS01";
    struct Caso {
        int risposta;
        int fuoco;
    };
    // Yes accepts the blank and moves on to CONFERMA, not to box 2 where Down leads from a filled
    // box 10; No returns to the consignee.
    for (const Caso& c : {Caso{forms::vbYes, 100}, Caso{forms::vbNo, 10}}) {
        risposte.clear();
        Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
            EXPECT_EQ(inFronte(w), 10); // opens on the consignee
            w.Txt[10].setText(" ");
            // Queued before the key, since the question is asked and answered while the key is
            // being handled.
            risposte.push(c.risposta);
            guida.tasto(forms::vbKeyDown);
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_EQ(risposte.last().text, forzatura);
            EXPECT_EQ(shared::messaggi.TestoMessaggio, forzatura);
            EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (10)");
            EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbCritical);
            EXPECT_EQ(inFronte(w), c.fuoco);
            uscita(w);
        });
    }
    // Without an AWB the window opens on CONFERMA and the consignee may stay blank.
    t().BolAWB1 = " ";
    // Drops the question recorded by the loop above, which would make the check for no messages
    // fail.
    risposte.clear();
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        EXPECT_EQ(inFronte(w), 100);
        guida.fuoco(10);
        guida.tasto(forms::vbKeyDown);
        EXPECT_TRUE(risposte.shown().empty());
        uscita(w);
    });
}

TEST_F(ProceduraSemplificata, TastiSpostanoTraLeCaselleVisibili)
{
    struct Caso {
        int da;
        int tasto;
        int a;
    };
    // Up and Down go round the visible boxes as a ring: Up from 2 reaches 10, and Down from 10
    // returns to 2. Boxes 3 and 4 are skipped between 2 and 5. Return goes forward but leaves the
    // ring after 10 for CONFERMA, and Home goes to box 2.
    const Caso casi[] = {
        {2, forms::vbKeyUp, 10},    {10, forms::vbKeyDown, 2},     {2, forms::vbKeyDown, 5}, {5, forms::vbKeyUp, 2},
        {6, forms::vbKeyReturn, 7}, {10, forms::vbKeyReturn, 100}, {9, forms::vbKeyHome, 2},
    };
    // Valid values in the boxes to be left, so that no check holds the focus back and the keys
    // alone decide where it lands.
    t().BolSeriePS = "PS01";
    t().BolDestinatarioPS = "ROSSI";
    t().BolDataPS = QDate(2025, 2, 3);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.da);
        Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
            guida.fuoco(c.da);
            guida.tasto(c.tasto);
            EXPECT_EQ(inFronte(w), c.a);
            uscita(w);
        });
    }
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(ProceduraSemplificata, InvioSuUnPulsanteNonLoPreme)
{
    t().BolSeriePS = "PS01";
    t().BolDestinatarioPS = "ROSSI";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        guida.fuoco(10);
        w.Txt[10].setText("BIANCHI");
        guida.tasto(forms::vbKeyReturn);
        ASSERT_EQ(inFronte(w), 100);
        for (int pulsante : {0, 1}) {
            w.CmdS[pulsante].SetFocus();
            // Lets the focus change be processed before the key is sent, so that Return reaches
            // the button under test.
            forms::DoEvents();
            guida.tasto(forms::vbKeyReturn);
            // An assertion rather than an expectation: had Return pressed the button, the window
            // would be closed and the steps after this one would have nothing to act on.
            ASSERT_TRUE(w.Loaded()) << pulsante;
            EXPECT_EQ(inFronte(w), 100 + pulsante);
        }
        uscita(w);
    });
    // The box held BIANCHI when Return was sent on CONFERMA, so finding ROSSI shows that nothing
    // was confirmed on the way to USCITA.
    EXPECT_EQ(model::Trim(t().BolDestinatarioPS), "ROSSI");
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(ProceduraSemplificata, CaratteriFiltratiPerCasella)
{
    t().BolSeriePS = "PS01";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        guida.fuoco(6);
        w.Txt[6].setText("");
        // Typed as keys because setText puts a value in the box without passing the key filter.
        // Box 6 drops the letter, so "1a2" leaves "12"; box 10 accepts letters and digits and
        // turns them to capitals.
        ft::typeText("1a2");
        EXPECT_EQ(w.Txt[6].Text(), "12");
        guida.fuoco(10);
        w.Txt[10].setText("");
        ft::typeText("rossi 1");
        EXPECT_EQ(w.Txt[10].Text(), "ROSSI 1");
        uscita(w);
    });
}

// Adds registers that tell the two filters of the list apart: the group, and the C or S in
// SspCarScar. PS04 shares the group of PS01 and PS03 does not; APO2 shares a group with APO1 and
// APO3 but is an S row, so it must not be listed.
class ElencoRegistri : public ProceduraSemplificata {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the rows below go into the database it makes ready.
        ProceduraSemplificata::SetUp();
        auto db = shared::avvio.DbDogana;
        // Values are bound, not pasted into the statement, so the apostrophe of G'1 reaches the
        // table as it is.
        const char* sql =
            "INSERT INTO TabellaSerieSemplificata (SspCodice, SspDescrizione, SspCarScar, SspGruppoScarico) "
            "VALUES (?, ?, ?, ?)";
        db->execute(sql, {"PS03", "ALTRO GRUPPO", "C", "G2"});
        db->execute(sql, {"PS04", "STESSO GRUPPO", "C", "G1"});
        db->execute(sql, {"APO1", "GRUPPO CON APOSTROFO", "C", "G'1"});
        db->execute(sql, {"APO2", "SCARICO", "S", "G'1"});
        db->execute(sql, {"APO3", "CARICO", "C", "G'1"});
    }
    QStringList righe(editor::GesPS& w)
    {
        QStringList r;
        for (int i = 0; i < w.List1.ListCount(); ++i)
            r << w.List1.List(i);
        return r;
    }
    // Builds a row as the list shows it: the code padded to 9, a dash, the description padded to
    // 40, fifty characters for the texts used here. The 9 must agree with LunghezzaCodice, which
    // the first list test checks.
    static QString riga(const QString& codice, const QString& descrizione)
    {
        return codice.leftJustified(9) + "-" + descrizione.leftJustified(40);
    }
};

TEST_F(ElencoRegistri, CasellaVuotaElencaOgniRegistroDiCarico)
{
    // With no accepted series there is no group to restrict the list to, so only the C filter
    // remains.
    t().BolSeriePS = "";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        EXPECT_EQ(w.LunghezzaCodice(), 9);
        guida.fuoco(5);
        w.Txt[5].setText(" ");
        guida.tasto(forms::vbKeyF4);
        ASSERT_TRUE(w.List1.Visible());
        EXPECT_EQ(inFronte(w), 200);
        // The added rows come in the order they were inserted, not sorted by code: APO1 follows
        // PS04. APO2 is left out as an S row.
        EXPECT_EQ(righe(w), (QStringList{riga("PS01", "REGISTRO CARICO ESPORTAZIONE"), riga("PS03", "ALTRO GRUPPO"),
                                         riga("PS04", "STESSO GRUPPO"), riga("APO1", "GRUPPO CON APOSTROFO"),
                                         riga("APO3", "CARICO")}));
        EXPECT_EQ(w.List1.ListIndex(), 0);
        // The list spans the window from its left edge.
        EXPECT_NEAR(w.List1.Width(), w.Width() - w.List1.Left() - 100, 15);
        // It is drawn over the Dst. box and the buttons it covers.
        for (forms::Control* sotto : std::initializer_list<forms::Control*>{&w.Txt[10], &w.CmdS[0], &w.CmdS[1]}) {
            // Taken from the covered control's own geometry, so the point tested follows the
            // control if the layout moves.
            const QWidget* coperto = sotto->widget();
            const QPoint centro = coperto->geometry().center();
            const QWidget* inCima = w.canvas()->childAt(centro);
            ASSERT_NE(inCima, nullptr);
            // childAt may return an inner widget of the list, such as its viewport, instead of the
            // list itself, so a descendant counts as well.
            EXPECT_TRUE(inCima == w.List1.widget() || w.List1.widget()->isAncestorOf(inCima))
                << sotto->Name().toStdString();
        }
        testsupport::screenshot(w.canvas(), "GesPS-registri");
        // Each row shows whole: the blanks that pad its description are no cut (no "…", no
        // tooltip with the whole row).
        QListView* l = w.List1.listView();
        for (int r = 0; r < w.List1.ListCount(); ++r) {
            const QPoint p = l->visualRect(l->model()->index(r, 0)).center();
            QToolTip::hideText();
            // Hiding a tooltip is not immediate. Without the wait, one left from the previous row
            // could be taken for this row's.
            testsupport::AttendiCiclo([] { return !QToolTip::isVisible(); }, 2000);
            // The event is sent straight to the viewport, which handles it before sendEvent
            // returns; no pointer movement or hover delay is involved.
            QHelpEvent e(QEvent::ToolTip, p, l->viewport()->mapToGlobal(p));
            QApplication::sendEvent(l->viewport(), &e);
            EXPECT_FALSE(QToolTip::isVisible()) << w.List1.List(r).toStdString();
        }
        QToolTip::hideText();
        uscita(w);
    });
}

TEST_F(ElencoRegistri, ConUnCodiceSoloIRegistriDelSuoGruppoELaSceltaVaNellaCasella)
{
    t().BolSeriePS = "PS01";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        guida.fuoco(5);
        // Typed but not yet accepted, as the box is not left before F4: this text picks the
        // highlighted row, not the group.
        w.Txt[5].setText("PS04");
        guida.tasto(forms::vbKeyF4);
        ASSERT_TRUE(w.List1.Visible());
        // The group of the series accepted (PS01), the row of the typed text highlighted.
        EXPECT_EQ(righe(w), (QStringList{riga("PS01", "REGISTRO CARICO ESPORTAZIONE"), riga("PS04", "STESSO GRUPPO")}));
        EXPECT_EQ(w.List1.ListIndex(), 1);
        guida.tasto(forms::vbKeyReturn);
        EXPECT_FALSE(w.List1.Visible());
        EXPECT_EQ(inFronte(w), 5);
        // The choice copies the code column whole, with its padding: four characters and five
        // blanks. The mouse CONFERMA then stores it in that form, unlike a code accepted on
        // leaving the box, which is trimmed.
        EXPECT_EQ(w.Txt[5].Text(), "PS04     ");
        conferma(w);
    });
    EXPECT_EQ(t().BolSeriePS, "PS04     ");
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(ElencoRegistri, GruppoConApostrofoEUnValoreComeUnAltro)
{
    // The group is read from this register and then used to select the others, so a quote inside
    // it must not end the value early.
    t().BolSeriePS = "APO1";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        guida.fuoco(5);
        guida.tasto(forms::vbKeyF4);
        ASSERT_TRUE(w.List1.Visible());
        EXPECT_EQ(righe(w), (QStringList{riga("APO1", "GRUPPO CON APOSTROFO"), riga("APO3", "CARICO")}));
        // Leaving the list without a choice puts back the text the box had.
        guida.fuoco(6);
        EXPECT_FALSE(w.List1.Visible());
        EXPECT_EQ(w.Txt[5].Text(), "APO1");
        uscita(w);
    });
}

TEST_F(ElencoRegistri, AlPiuCentoRighe)
{
    auto db = shared::avvio.DbDogana;
    // With the five C registers already listed by the blank-box test, these 120 make 125
    // candidates, well past the limit of 100.
    for (int i = 0; i < 120; ++i)
        db->execute(
            "INSERT INTO TabellaSerieSemplificata (SspCodice, SspCarScar, SspGruppoScarico) VALUES (?, 'C', 'G9')",
            {QStringLiteral("N%1").arg(i, 3, 10, QChar('0'))});
    t().BolSeriePS = "";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        guida.fuoco(5);
        guida.tasto(forms::vbKeyF4);
        EXPECT_EQ(w.ContatoreRegistri(), 100);
        EXPECT_EQ(w.List1.ListCount(), 100);
        uscita(w);
    });
}

TEST_F(ProceduraSemplificata, TabellaSerieIllegibileNonMostraLaFinestra)
{
    abbandona();
    // Cleared after the header window is abandoned, so that the single message expected below can
    // only come from the failed opening.
    risposte.clear();
    shared::avvio.DbDogana->execute("DROP TABLE TabellaSerieSemplificata");
    // Queued before the call because the error is shown during it.
    risposte.push(forms::vbCancel);
    // Mostra cannot serve here, as it expects exactly one run. The driver is still needed: should
    // the window appear, it unloads it and the test fails on the count instead of waiting forever.
    ft::ModalWindow<editor::GesPS> driver("GesPS", [](editor::GesPS& w) { w.Unload(); });
    editor::MostraProceduraSemplificata(*f, aperto);
    EXPECT_EQ(driver.runs(), 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA REGISTRO P.S.");
    // The failed opening must not leave the shared table marked as open, since that flag outlives
    // the window.
    EXPECT_FALSE(shared::tabelleComuni.TabSerieAperta);
}

// A series table that cannot be read once the window is open is its message, not an unknown
// series taken silently: the box stays in error and nothing is written.
TEST_F(ProceduraSemplificata, SerieIllegibileDopoLAperturaEUnMessaggio)
{
    risposte.clear();
    t().BolSeriePS = "PS01";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        // Renamed only now, with the window already open, so the opening succeeds and the failure
        // falls on the lookup made when box 5 is left.
        shared::avvio.DbDogana->execute("ALTER TABLE TabellaSerieSemplificata RENAME TO Serie_Da_Parte");
        guida.fuoco(5);
        w.Txt[5].setText("PS02");
        guida.tasto(forms::vbKeyDown);
        // Only the first message matters; others may follow it.
        ASSERT_GE(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.shown().front().title, "ERRORE IN APERTURA TABELLA SERIE PS");
        EXPECT_EQ(inFronte(w), 5);
        // Restored before closing, so that USCITA and whatever follows find the table under its
        // own name.
        shared::avvio.DbDogana->execute("ALTER TABLE Serie_Da_Parte RENAME TO TabellaSerieSemplificata");
        uscita(w);
    });
    EXPECT_EQ(t().BolSeriePS.trimmed(), "PS01");
}

TEST_F(ProceduraSemplificata, ConfermaScriveIlRecordEIlTitoloDellaFinestraPrincipale)
{
    forms::Form principale(QStringLiteral("Principale"));
    // Sets the startup form back to null on leaving the test, early returns included. Declared
    // after `principale`, it is destroyed before it, so the global pointer never refers to a form
    // that is gone.
    struct Avvio {
        explicit Avvio(forms::Form* p) { forms::setStartupForm(p); }
        ~Avvio() { forms::setStartupForm(nullptr); }
    } avvio(&principale);
    shared::avvio.DittaCorrente = "01";
    // The flag and the two protocol numbers are not touched in the window; CONFERMA must write
    // them back unchanged.
    t().BolDFS = "S";
    t().BolProtocollo = 12;
    t().BolProtocolloPrg = 3;
    t().BolSeriePS = "PS01";
    Mostra([&](editor::GesPS& w, testsupport::Guida& guida) {
        w.Txt[2].setText("T");
        w.Txt[6].setText("15");
        w.Txt[7].setText("3");
        w.Txt[8].setText("2");
        w.Txt[9].setText("2025");
        w.Txt[10].setText("  ROSSI SPA ");
        conferma(w);
    });
    EXPECT_EQ(t().BolDFS.str(), "S");
    EXPECT_EQ(t().BolRiqSemplificata.str(), "T");
    EXPECT_EQ(t().BolProtocollo, 12);
    EXPECT_EQ(t().BolProtocolloPrg, 3);
    EXPECT_EQ(t().BolSeriePS, "PS01");
    EXPECT_EQ(t().BolNumeroPS, 15);
    EXPECT_EQ(t().BolDataPS, QDate(2025, 2, 3));
    // Only trailing blanks are removed here, so the comparison also shows that CONFERMA dropped
    // the two in front.
    EXPECT_EQ(t().BolDestinatarioPS.rtrimmed(), "ROSSI SPA");
    const QString chiave = QString::number(aperto.modello.ChiaveModello);
    // The caption carries the model's key, then forty blanks, then today's date in its long form.
    EXPECT_EQ(principale.Caption(),
              "(01)  EXPORT - TESTATA BOLLA N. " + chiave + QString(40, ' ') + shared::DataEstesa(shared::Oggi()));
    // The third argument switches the wording from BOLLA to CUMULATIVA.
    EXPECT_TRUE(editor::TitoloPrincipalePS("01", 7, true, QDate(2025, 1, 2))
                    .startsWith("(01)  EXPORT - TESTATA CUMULATIVA N. 7   "));
    // The header window's own caption is not touched.
    EXPECT_NE(f->Caption(), principale.Caption());
}

TEST(DataRegistroPS, DateValideEAnniBrevi)
{
    struct Caso {
        const char *g, *m, *a;
        QDate attesa; // invalid: not a date
    };
    // Blanks around a part are ignored, and the calendar decides: 29 February is valid in 2024 but
    // not in 2025. A two-digit year gets its century, 25 giving 2025 and 30 giving 1930, while a
    // three-digit one is refused. An empty or zero day gives an invalid date.
    const Caso casi[] = {
        {"3", "2", "2025", QDate(2025, 2, 3)},
        {" 29", "02 ", "2024", QDate(2024, 2, 29)},
        {"29", "02", "2025", QDate()},
        {"31", "04", "2025", QDate()},
        {"1", "1", "25", QDate(2025, 1, 1)},
        {"1", "1", "30", QDate(1930, 1, 1)},
        {"", "1", "2025", QDate()},
        {"0", "1", "2025", QDate()},
        {"1", "1", "202", QDate()},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(editor::DataRegistroPS(c.g, c.m, c.a), c.attesa) << c.g << "/" << c.m << "/" << c.a;
}

} // namespace

namespace {

// From the header window: box 49 asking for the simplified procedure opens the window, and the
// header's save writes what it confirmed.
class ProceduraDallaTestata : public ConFinestra {
protected:
    void SetUp() override
    {
        ConFinestra::SetUp();
        shared::avvio.DbTabdog->execute(
            "INSERT INTO TIPIOPERAZIONI (CODICE, Descrizione) VALUES ('SEM', 'SEMPLIFICATA')");
        ASSERT_TRUE(Apri(0));
        box(13).setText("09876543210");
        box(22).setText("1");
        box(34).setText("Z");
    }
    void TearDown() override
    {
        // A successful save has already closed the header window; it is abandoned only when the
        // test stopped before that, and `f` may be null if opening it failed.
        if (f && f->Loaded())
            abbandona();
        ConFinestra::TearDown();
    }
};

TEST_F(ProceduraDallaTestata, SalvataggioDellaTestataScriveIDatiConfermati)
{
    // Taken while the model is open, as the saved row is looked up by it after the header window
    // has closed.
    const qint32 chiave = aperto.modello.ChiaveModello;
    int aperture = 0;
    {
        // Kept in its own block so that this driver is gone before the second one is set up for
        // the same window.
        ft::ModalWindow<editor::GesPS> driver("GesPS", [&](editor::GesPS& w) {
            ++aperture;
            // Box 2 is deliberately not filled: the A found in the saved row at the end is the
            // window's own proposal.
            w.Txt[5].setText("PS01");
            w.Txt[6].setText("77");
            w.Txt[7].setText("10");
            w.Txt[8].setText("11");
            w.Txt[9].setText("2025");
            w.Txt[10].setText("BIANCHI SRL");
            testsupport::screenshot(w.widget(), "GesPS");
            ft::click(w.CmdS[0]);
        });
        // Leaving box 67 with S opens the window from inside this call, which returns only after
        // CONFERMA has closed it.
        g->lascia(67, "S");
    }
    EXPECT_EQ(aperture, 1);
    EXPECT_TRUE(f->CmdT[4].Visible());
    EXPECT_EQ(box(67).Text(), "S");
    EXPECT_EQ(f->LbTxt[1].Caption(), "PS01");
    EXPECT_EQ(f->LbTxt[2].Caption(), "77");
    // The header shows the year with two digits; the record keeps the full date, as the saved row
    // confirms.
    EXPECT_EQ(f->LbTxt[3].Caption(), "10/11/25");
    // PROC.SEMPL. opens it again on the same values; USCITA keeps them.
    ft::ModalWindow<editor::GesPS> secondo("GesPS", [&](editor::GesPS& w) {
        ++aperture;
        EXPECT_EQ(w.Txt[5].Text(), "PS01");
        EXPECT_EQ(w.Txt[10].Text(), "BIANCHI SRL");
        ft::click(w.CmdS[1]);
    });
    ft::click(f->CmdT[4]);
    forms::DoEvents();
    EXPECT_EQ(aperture, 2);

    risposte.clear();
    ft::click(f->CmdT[2]);
    forms::DoEvents();
    // The row is worth reading only if the save went through, which is what closes the window.
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(Campo("Modellobase", "BolDFS", "BolKey", chiave), "S");
    EXPECT_EQ(Campo("Modellobase", "BolSeriePS", "BolKey", chiave), "PS01");
    EXPECT_EQ(Campo("Modellobase", "BolNumeroPS", "BolKey", chiave), "77");
    EXPECT_EQ(Campo("Modellobase", "BolRiqSemplificata", "BolKey", chiave), "A");
    EXPECT_EQ(Campo("Modellobase", "BolDestinatarioPS", "BolKey", chiave), "BIANCHI SRL");
    auto rs = shared::avvio.DbDogana->openSnapshot("SELECT BolDataPS FROM Modellobase WHERE BolKey = ?", {chiave});
    // With day 10 and month 11 a swap of the two would still be a valid date, so the comparison
    // would catch it.
    EXPECT_EQ(rs->field(0).toDate(), QDate(2025, 11, 10));
}

} // namespace
