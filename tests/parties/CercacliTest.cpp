// The party search window: opening, filters, sort by heading, the 300-row question, choosing,
// the nation check, keys, layout and the client registry.
#include "Aiuto.h"
#include "parties/Cercacli.h"
#include "shared/servizi/Ini.h"
#include "support/Guida.h"
#include "shared/accesso/Ricerca.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>

using namespace parties;
using forms::test::ModalDriver;
namespace ft = forms::test;

namespace {

// Input and result travel through the shared `shared::ricerche.ClienteTrovato`: a test fills it to
// prefill the boxes, the window leaves the chosen party there, and code 0 means that nobody was
// chosen. A test that opens the window again after a choice or with a new prefill calls
// `AzzeraParti` first.
class RicercaParti : public aiuto::DittaParti {
protected:
    // Opens the search (as a caller does) with `passi` in place of the user.
    void apri(const std::function<void(Cercacli&)>& passi)
    {
        // The driver has to exist before the search is called, since it runs `passi` when the
        // window named Cercacli appears. Nothing here unloads the window afterwards, so `passi`
        // must end by choosing a party or leaving.
        ModalDriver d("Cercacli", [&](forms::Form& f) { passi(static_cast<Cercacli&>(f)); });
        RicercaAnagrafiche();
        // A failed ASSERT returns only from this helper, or from the lambda it stands in; the
        // calling test goes on with its next statement.
        ASSERT_EQ(d.runs(), 1);
    }
    // Found parties start at grid row 2: row 0 is the heading and row 1 holds no party. A grid of
    // two rows therefore gives an empty list. The codes are padded with blanks in the cells, hence
    // the trim.
    static QList<int> codici(Cercacli& w)
    {
        QList<int> r;
        for (int i = 2; i < w.GridRic.Rows(); ++i)
            r << w.GridRic.TextMatrix(i, 0).trimmed().toInt();
        return r;
    }
    // Clicks a little inside column 2, halfway down the row. `riga` is a grid row, so 3 means the
    // second party found, and 0 hits the heading, which sorts as well.
    static void doppio(Cercacli& w, int riga)
    {
        auto& g = w.GridRic;
        ft::dblClickAt(g, float(g.ColPos(2) + 100), float(g.RowPos(riga) + g.RowHeight(riga) / 2));
    }
    // Code order (5, 6, 7) and name order (6, 5, 7) differ on purpose: a sort by name can then be
    // told from the order of an unsorted search.
    void tre()
    {
        aggiungi({5, "BETA SRL"});
        aggiungi({6, "ALFA SRL"});
        aggiungi({7, "GAMMA SRL"});
    }
};

} // namespace

TEST_F(RicercaParti, OpeningCaptionClassAndPrefill)
{
    tre();
    // `opzione` is the index of the option button expected to be on, and `righe` the codes
    // expected in the list before the user does anything.
    struct Caso {
        QString classe, codice, nome;
        QString caption;
        int opzione;
        QList<int> righe;
    };
    // Only a prefill with some text starts a search at the opening. "ALFA" followed by blanks
    // still finds party 6, while a code and a name made of blanks count as empty and leave the
    // list empty.
    const Caso casi[] = {
        {" ", "", "", "(01) RICERCA ANAGRAFICHE TOTALI       ", 2, {}},
        {"C", "", "", "(01) RICERCA ANAGRAFICHE CONTABILI    ", 1, {}},
        {"O", "", "", "(01) RICERCA ANAGRAFICHE OPERATIVE    ", 0, {}},
        {" ", "", "ALFA   ", "(01) RICERCA ANAGRAFICHE TOTALI       ", 2, {6}},
        {" ", "  ", "  ", "(01) RICERCA ANAGRAFICHE TOTALI       ", 2, {}},
    };
    for (const Caso& k : casi) {
        aiuto::AzzeraParti();
        shared::ricerche.ClasseAnagrafica = k.classe;
        shared::ricerche.ClienteTrovato.CliCodiceFiscale = k.codice;
        shared::ricerche.ClienteTrovato.CliRagsoc = k.nome;
        // A leftover code that matches no party: leaving with USCITA must replace it with 0, as
        // checked after the window closes.
        shared::ricerche.ClienteTrovato.CliCodice = 99;
        apri([&](Cercacli& w) {
            EXPECT_TRUE(w.Caption().startsWith(k.caption)) << w.Caption().toStdString();
            EXPECT_GT(w.Caption().size(), k.caption.size() + 5); // the date follows
            EXPECT_TRUE(w.Option1[k.opzione].Value());
            EXPECT_EQ(codici(w), k.righe);
            EXPECT_EQ(w.GridRic.Rows(), 2 + k.righe.size());
            EXPECT_EQ(w.CmdR[1].Visible(), !k.righe.isEmpty());
            EXPECT_EQ(w.CmdR[1].Caption(), "&X SELEZIONA"); // the first box took the focus
            EXPECT_FALSE(w.CmdR[2].Visible());
            EXPECT_FALSE(w.Btxt[1].Visible());
            EXPECT_EQ(w.ActiveControl(), &w.Btxt[2]);
            EXPECT_EQ(w.GridRic.Row(), 1);
            EXPECT_EQ(w.GridRic.TextMatrix(0, 2), "          RAGIONE SOCIALE");
            EXPECT_EQ(w.GridRic.TextMatrix(0, 8), "   TELEFONO");
            EXPECT_EQ(w.GridRic.ColAlignment(6), forms::flexAlignCenterCenter);
            EXPECT_NEAR(w.GridRic.ColWidth(1), 1800, 15);
            // Clicking an option now searches at once.
            if (k.righe.isEmpty() && k.classe == " ") {
                // Nothing was extracted before this click, so the three parties can come only from
                // the search that the option itself starts.
                ft::click(w.Option1[0]);
                EXPECT_EQ(codici(w), (QList<int>{5, 6, 7}));
            }
            ft::click(w.CmdR[0]);
        });
        EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
    }
}

TEST_F(RicercaParti, ExtractWithBoxesAndChooseWithEnterOrDoubleClick)
{
    tre();
    apri([&](Cercacli& w) {
        ft::typeText("G", &w.Btxt[3]);
        ft::click(w.CmdR[3]);
        EXPECT_EQ(codici(w), QList<int>{7});
        // The button depends on where the focus is: from the boxes it leads into the list, and
        // once there its caption changes to offer the way back.
        ft::click(w.CmdR[1]); // X SELEZIONA: into the list on the first found row
        EXPECT_EQ(w.ActiveControl(), &w.GridRic);
        EXPECT_EQ(w.GridRic.Row(), 2);
        EXPECT_EQ(w.CmdR[1].Caption(), "&X RICERCA");
        EXPECT_TRUE(w.Elenco().ModoGriglia);
        ft::pressKey(forms::vbKeyReturn);
    });
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 7);
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliRagsoc.trimmed(), "GAMMA SRL");
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliIndirizzo.trimmed(), "VIA ROMA 1");

    aiuto::AzzeraParti();
    shared::ricerche.ClienteTrovato.CliCodiceFiscale = "   ";
    // The name is matched from its beginning: "A" finds ALFA only, although BETA and GAMMA contain
    // an A too. The blank fiscal code set above does not narrow the search.
    shared::ricerche.ClienteTrovato.CliRagsoc = "A";
    apri([&](Cercacli& w) {
        ASSERT_EQ(codici(w), QList<int>{6});
        ft::click(w.CmdR[3]);
        // A single blank in the box means no filter, so the next extraction finds the three
        // parties again.
        w.Btxt[3].setText(" ");
        ft::click(w.CmdR[3]);
        ASSERT_EQ(codici(w), (QList<int>{5, 6, 7}));
        // Grid row 3 is the second party found; with the list at 5, 6, 7 that is code 6.
        doppio(w, 3);
    });
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 6);
}

TEST_F(RicercaParti, HeadingClickSortsOnceLeftAscendingOtherDescending)
{
    tre();
    apri([&](Cercacli& w) {
        // Empty list: a heading click sorts nothing.
        testsupport::Guida(w).premi(w.GridRic, 0, 2, forms::vbRightButton);
        // The click was on column 2, so a sort column still at 0 shows that the empty list ignored
        // it.
        EXPECT_EQ(w.Elenco().ColonnaOrdine, 0);
        ft::click(w.CmdR[3]);
        ASSERT_EQ(codici(w), (QList<int>{5, 6, 7}));

        testsupport::Guida(w).premi(w.GridRic, 0, 2, forms::vbLeftButton);
        EXPECT_EQ(codici(w), (QList<int>{6, 5, 7}));
        testsupport::Guida(w).premi(w.GridRic, 0, 2, forms::vbRightButton);
        EXPECT_EQ(codici(w), (QList<int>{7, 5, 6}));

        // A party added meanwhile shows only when a search runs.
        aggiungi({8, "ZETA SRL"});
        // Were a search run here, ZETA would come first in descending order; the unchanged list
        // proves that repeating the sort in force reads nothing.
        testsupport::Guida(w).premi(w.GridRic, 0, 2, forms::vbRightButton); // the same sort: no search
        EXPECT_EQ(codici(w), (QList<int>{7, 5, 6}));
        testsupport::Guida(w).premi(w.GridRic, 3, 0, forms::vbRightButton); // below the heading: no sort
        EXPECT_EQ(codici(w), (QList<int>{7, 5, 6}));
        // A different column does search again, which is why party 8 turns up only now.
        testsupport::Guida(w).premi(w.GridRic, 0, 0, forms::vbLeftButton); // code ascending
        EXPECT_EQ(codici(w), (QList<int>{5, 6, 7, 8}));
        EXPECT_EQ(w.Elenco().ColonnaOrdineUsata, 0);
        EXPECT_EQ(w.Elenco().TastoOrdineUsato, 1);
        // The last column takes every place right of its left edge.
        EXPECT_EQ(w.Elenco().ColonnaDa(float(w.GridRic.ColPos(8) + 5000)), 8);
        ft::pressKey(forms::vbKeyF2); // in the list F2 does nothing
        EXPECT_TRUE(w.Loaded());
        ft::click(w.CmdR[0]);
    });
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(RicercaParti, AskAfterEvery300Rows)
{
    // One party more than two full blocks of 300, so that there is still something to read when
    // the second question comes up at 600.
    aggiungiMolte(601);
    // No read stays open while the question is up: another program can write the table.
    dao::Workspace altro;
    // A workspace of its own gives a second connection to the same file, standing in for the other
    // program.
    auto db = altro.openDatabase(ditta.percorsoCompleto());
    int scritture = 0;
    // Runs while a question is on the screen. A read still open in the search could block this
    // update, so it is made at that very moment, and the counter tells how many times it went
    // through.
    risposte.onShow = [&](const forms::ShownBox&) {
        db->execute("UPDATE Clienti SET CliTelefono = ? WHERE CliCodice = 601", {QString::number(++scritture)});
    };
    // Answers are queued before the action that raises the question, and are used up in order.
    risposte.push(forms::vbNo);
    apri([&](Cercacli& w) {
        ft::click(w.CmdR[3]);
        // 300 parties found plus the heading and the row below it make 302.
        EXPECT_EQ(w.GridRic.Rows(), 302);
        EXPECT_EQ(w.Elenco().RigheTrovate(), 300);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "Estratti 300 clienti! Continuo");
        EXPECT_EQ(risposte.last().title, "RICERCA CLIENTI");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbQuestion);

        risposte.clear();
        risposte.push(forms::vbYes);
        risposte.push(forms::vbNo);
        ft::click(w.CmdR[3]);
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(risposte.shown()[1].text, "Estratti 600 clienti! Continuo");
        EXPECT_EQ(w.Elenco().RigheTrovate(), 600);
        // The 600th party stands at grid row 601, because the first one is at row 2.
        EXPECT_EQ(w.GridRic.TextMatrix(601, 0), "   600");
        ft::click(w.CmdR[0]);
    });
    // One write for the question of the first search and two for those of the second, at 300 and
    // at 600.
    EXPECT_EQ(scritture, 3);
    // The handler refers to `db` and `scritture`, locals of this test, while `risposte` belongs to
    // the fixture and outlives them; it has to be detached before they go.
    risposte.onShow = nullptr;
}

TEST_F(RicercaParti, NothingToChooseAndEmptyListAndVanishedParty)
{
    tre();
    apri([&](Cercacli& w) {
        ft::click(w.CmdR[3]);
        // Neither the row under the heading nor the heading itself holds a party, so a double
        // click on them must refuse the choice and keep the window open.
        for (int riga : {1, 0}) {
            risposte.clear();
            doppio(w, riga);
            ASSERT_EQ(risposte.shown().size(), 1u) << riga;
            EXPECT_EQ(risposte.last().text, "Nessuna anagrafica da selezionare!");
            EXPECT_EQ(risposte.last().title, "RICERCA ANAGRAFICHE");
            EXPECT_EQ(risposte.last().buttons, forms::vbCritical);
            EXPECT_TRUE(w.Loaded());
        }
        // A search that finds nothing: no message, the list empty and X SELEZIONA hidden.
        risposte.clear();
        w.Btxt[3].setText("NESSUNO");
        ft::click(w.CmdR[3]);
        EXPECT_TRUE(risposte.shown().empty());
        EXPECT_FALSE(w.CmdR[1].Visible());
        // The empty list does not keep the focus: entering it gives the message and sends the
        // focus back to box 2.
        w.GridRic.SetFocus();
        forms::DoEvents();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "Nessuna anagrafica trovata!");
        EXPECT_EQ(risposte.last().title, "RICERCA ANAGRAFICHE");
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[2]);

        w.Btxt[3].setText(" ");
        ft::click(w.CmdR[3]);
        // (the double click on the heading sorted the list by name)
        shared::avvio.DbCompleto->execute("DELETE FROM Clienti WHERE CliCodice = ?", {codici(w)[1]});
        // The list still shows the party just deleted. Choosing it closes the window without a
        // message, and the code stays 0 because the row can no longer be read.
        doppio(w, 3);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
}

TEST_F(RicercaParti, NationIsCheckedOnLeavingItsBox)
{
    tre();
    apri([&](Cercacli& w) {
        w.Btxt[6].SetFocus();
        ft::typeText("XX");
        ft::pressKey(forms::vbKeyTab);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "CODICE NAZIONE ERRATO");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 6");
        EXPECT_EQ(risposte.last().buttons, forms::vbCritical);
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[6]);
        ft::pressKey(forms::vbKeyUp); // a move with the mouse or the keys: checked again
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[6]);

        // The numeric code becomes the ISO code; the box full, the focus moves on to the first box.
        ft::typeText("001");
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(w.Btxt[6].Text(), "FR");
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[2]);

        w.Btxt[6].SetFocus();
        ft::typeText("XX");
        ft::click(w.CmdR[0]); // USCITA with the mouse: no check
    });
    // Still the two messages from Tab and the Up key: neither the valid code nor the exit with the
    // mouse added one.
    EXPECT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
}

// A wrong nation left by a click on any command is not checked (USCITA closes the search); left
// with Tab it is reported.
TEST_F(RicercaParti, AWrongNationLeftByACommandIsNotChecked)
{
    tre();
    // -1 is no button index; it selects the Tab key below.
    for (const int pulsante : {0, 3, -1}) { // USCITA, ESTRAI, Tab
        SCOPED_TRACE(pulsante);
        risposte.clear();
        bool aperta = false;
        apri([&](Cercacli& w) {
            w.Btxt[6].SetFocus();
            ft::typeText("XX");
            if (pulsante < 0)
                ft::pressKey(forms::vbKeyTab);
            else
                ft::click(w.CmdR[pulsante]);
            // Noted before the closing click, which would otherwise hide whether the command
            // itself had closed the window.
            aperta = w.Loaded();
            if (aperta)
                ft::click(w.CmdR[0]);
        });
        const auto& visti = risposte.shown();
        const bool segnalata = std::any_of(visti.begin(), visti.end(),
                                           [](const forms::ShownBox& b) { return b.text == "CODICE NAZIONE ERRATO"; });
        EXPECT_EQ(segnalata, pulsante < 0);
        EXPECT_EQ(aperta, pulsante != 0);
    }
}

TEST_F(RicercaParti, KeysMoveBetweenTheBoxesAndLeave)
{
    apri([&](Cercacli& w) {
        struct Caso {
            int da;
            int tasto;
            forms::Control* a;
        };
        // The boxes form a ring: Up from box 2 goes to box 6, and Down from box 6 returns to box
        // 2. Enter differs at the end, moving from box 6 to ESTRAI.
        const Caso casi[] = {
            {6, forms::vbKeyReturn, &w.CmdR[3]}, {2, forms::vbKeyUp, &w.Btxt[6]},     {6, forms::vbKeyDown, &w.Btxt[2]},
            {4, forms::vbKeyHome, &w.Btxt[2]},   {3, forms::vbKeyReturn, &w.Btxt[4]}, {5, forms::vbKeyUp, &w.Btxt[4]},
        };
        for (const Caso& k : casi) {
            w.Btxt[k.da].SetFocus();
            forms::DoEvents();
            ft::pressKey(k.tasto);
            EXPECT_EQ(w.ActiveControl(), k.a) << k.da << " " << k.tasto;
        }
        w.Btxt[3].SetFocus();
        ft::typeText("abc");
        EXPECT_EQ(w.Btxt[3].Text(), "ABC");
        // F2 leaves the search from a box, whereas in the list it does nothing.
        ft::pressKey(forms::vbKeyF2);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
    apri([&](Cercacli& w) {
        ft::closeByUser(w);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(RicercaParti, MinimumSizeAndRememberedLayout)
{
    apri([&](Cercacli& w) {
        // Smaller than the window allows: 5000 by 3000 is raised to 11900 by 6000.
        w.Move(200, 300, 5000, 3000);
        forms::DoEvents();
        EXPECT_NEAR(w.Width(), 11900, 15);
        EXPECT_NEAR(w.Height(), 6000, 15);
        EXPECT_EQ(w.GridRic.Width(), w.ScaleWidth());
        // Wholly on the 800-pixel test screen: a window is placed on its screen when shown.
        w.Move(90, 450, 11910, 7050);
        forms::DoEvents();
        EXPECT_EQ(w.GridRic.Height(), w.ScaleHeight() - 855);
        ft::click(w.CmdR[0]);
    });
    // The layout is kept when the window closes and applied at the next opening, so each step
    // needs a fresh `apri`. The tolerance of 15 is one pixel: 90 + 11910 = 12000 units fill the
    // 800-pixel screen.
    apri([&](Cercacli& w) {
        EXPECT_EQ(w.WindowState(), forms::vbNormal);
        EXPECT_NEAR(w.Left(), 90, 15);
        EXPECT_NEAR(w.Top(), 450, 15);
        EXPECT_NEAR(w.Width(), 11910, 15);
        EXPECT_NEAR(w.Height(), 7050, 15);
        w.setWindowState(forms::vbMaximized);
        forms::DoEvents();
        ft::click(w.CmdR[0]);
    });
    apri([&](Cercacli& w) {
        EXPECT_EQ(w.WindowState(), forms::vbMaximized);
        // Back to normal: the remembered normal place and size.
        w.setWindowState(forms::vbNormal);
        forms::DoEvents();
        EXPECT_NEAR(w.Width(), 11910, 15);
        EXPECT_NEAR(w.Height(), 7050, 15);
        ft::click(w.CmdR[0]);
    });
}

TEST_F(RicercaParti, ModificaStartsTheClientRegistryWithDirectionAndCode)
{
    tre();
    // The client registry: a script that writes its arguments into a pipe the test reads.
    const QString cartella = ditta.cartella();
    const QString tubo = cartella + "argomenti";
    // The pipe must exist before the script starts, otherwise the script's redirection would
    // create an ordinary file, which the test could open too early.
    ASSERT_EQ(mkfifo(tubo.toLocal8Bit().constData(), 0600), 0);
    const QString programma = cartella + "Clienti.sh";
    {
        QFile f(programma);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes the number of arguments, then each argument on its own line, into the pipe lying
        // beside the script.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/argomenti\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    shared::ScriviIni(shared::avvio.PercorsoIni, "APPLICATIVI", "Clienti", programma);
    shared::avvio.TipoImEx = "E";
    // The prefilled name leaves GAMMA as the only party found, at grid row 2, where the click
    // below selects it and makes the MODIFICA button visible.
    shared::ricerche.ClienteTrovato.CliRagsoc = "GAMMA";
    apri([&](Cercacli& w) {
        testsupport::Guida(w).premi(w.GridRic, 2, 3);
        ASSERT_TRUE(w.CmdR[2].Visible());
        ft::click(w.CmdR[2]);
        EXPECT_TRUE(w.Loaded()); // the window stays open
        ft::click(w.CmdR[0]);
    });
    QFile f(tubo);
    // Opening a pipe for reading blocks until a writer opens it, so the test needs no timed wait;
    // if the script were never started, it would hang here.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)); // waits for the script to write
    // Two arguments: the direction "E" set above and the code 7 of the selected party.
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()), "2\nE\n7\n");
}

// Uses the demo company instead of the fixture's three parties. The picture is taken while the
// window is still loaded, and a null image at the end would mean that the steps never ran or the
// capture failed.
TEST(RicercaPartiDemo, Screenshot)
{
    testsupport::Ditta ditta(true);
    forms::ScriptedResponder risposte;
    QImage img;
    ModalDriver d("Cercacli", [&](forms::Form& f) {
        auto& w = static_cast<Cercacli&>(f);
        ft::click(w.CmdR[3]);
        EXPECT_GT(w.Elenco().RigheTrovate(), 3);
        img = aiuto::Fotografa(w, "Cercacli");
        w.Unload();
    });
    RicercaAnagrafiche();
    EXPECT_FALSE(img.isNull());
}
