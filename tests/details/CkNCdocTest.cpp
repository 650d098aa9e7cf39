// The choice between the alternative documents of the tariff code, from the documents window.
#include "GesNctsAFixture.h"
#include "shared/accesso/Ricerca.h"

using namespace prova;
using details::CkNCdoc;
using details::GesNctsA;

namespace {

// Base of the tests below: Coppie puts two pairs of document codes into the shared tariff lookup,
// a driver answers the CkNCdoc window, and Apri runs the checks inside the documents window. The
// pairs and the driver must be in place before Apri, because the choice window is modal and comes
// up while the documents window is opening.
class Alternative : public DocumentiFinestra {
protected:
    void Coppie(const char* d1s, const char* d1n, const char* d2s, const char* d2n)
    {
        // This is program-wide state, not a member of the fixture, so each case has to write all
        // four codes; an empty string means that side of the pair has no document.
        auto& t = shared::ricerche.TaricCorrente;
        t.Codice = "8471300000";
        t.Descrizione = "MACCHINE AUTOMATICHE";
        t.Descrizione2 = "PORTATILI";
        t.Descrizione3 = " ";
        t.Docum1S = d1s;
        t.Docum1N = d1n;
        t.Docum2S = d2s;
        t.Docum2N = d2n;
    }
    // Types of the fifteen rows after the window is left with USCITA.
    static QStringList Tipi(GesNctsA& w)
    {
        // The type box of row r has index 6 * r - 5: row 1 is Txt(1), row 2 is Txt(7), row 15 is
        // Txt(85).
        QStringList t;
        for (int r = 1; r <= 15; ++r)
            t << w.Txt(6 * r - 5).Text().trimmed();
        // Only blanks at the end go. A gap stays, so a row emptied above a filled one still shows,
        // as in {"", "N380"}.
        while (!t.isEmpty() && t.last().isEmpty())
            t.removeLast();
        return t;
    }
};

// What the driver does in the choice window. Niente belongs to the case where no window may open.
enum Azione { Conferma1, Conferma2, ConfermaNessuno, Uscita, ChiusuraTitolo, Niente };

// One case: the codes of the two pairs, the document types present before opening, the answer
// given, and the types expected afterwards.
struct Caso {
    const char* nome;
    const char* membri[4];
    QStringList righe;
    Azione azione;
    int finestre; // times the choice window was shown
    int proposta; // option of the first pair selected when the window opens
    QStringList attese;
    bool menu; // "Alternative da TARIC" shown
};

TEST_F(Alternative, SceltaEDocumentiAggiuntiOTolti)
{
    // All rows are taken and N018 sits in row 14. Choosing N954 blanks row 14 but adds nothing,
    // and row 15 keeps its place.
    const QStringList quindici = {"N380", "N730", "C651", "N861", "N380", "N730", "C651", "N861",
                                  "N380", "N730", "C651", "N861", "N380", "N018", "N730"};
    // With both members present, the one in the earlier row is proposed; with neither, option 0. A
    // refused member goes from every row holding it: in the first case N018 leaves rows 3 and 4.
    // In the second, N954 is removed and N018 ends up in row 1.
    const Caso casi[] = {
        {"primo membro gia' in riga 2: confermato, tolto il secondo",
         {"N954", "N018", "", ""},
         {"N380", "N954", "N018", "N018"},
         Conferma1,
         1,
         1,
         {"N380", "N954"},
         true},
        {"secondo membro scelto", {"N954", "N018", "", ""}, {"N954"}, Conferma2, 1, 1, {"N018"}, true},
        {"nessuno dei due toglie entrambi",
         {"N954", "N018", "", ""},
         {"N954", "N380", "N018"},
         ConfermaNessuno,
         1,
         1,
         {"", "N380"},
         true},
        {"USCITA non cambia nulla, nemmeno il membro solo",
         {"N954", "N018", "N380", ""},
         {"N018"},
         Uscita,
         1,
         2,
         {"N018"},
         true},
        {"chiusura dal titolo: nessun nuovo esito",
         {"N954", "N018", "", ""},
         {"N954", "N018"},
         ChiusuraTitolo,
         1,
         1,
         {"N954", "N018"},
         true},
        {"coppia completa e membro solo: aggiunto anche quello",
         {"N954", "N018", "N380", ""},
         {},
         Conferma1,
         1,
         0,
         {"N954", "N380"},
         true},
        {"due membri soli: nessuna finestra, entrambi aggiunti",
         {"N954", "", "", "N380"},
         {"N380"},
         Niente,
         0,
         0,
         {"N380", "N954"},
         false},
        {"quindici righe: niente aggiunto, rimozioni fatte",
         {"N954", "N018", "", ""},
         quindici,
         Conferma1,
         1,
         2,
         QStringList(quindici).replaceInStrings("N018", ""),
         true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Clears the documents left by the previous case; Coppie then overwrites the tariff
        // lookup.
        aperto.modello = {};
        Coppie(c.membri[0], c.membri[1], c.membri[2], c.membri[3]);
        std::vector<Documento> righe;
        for (const QString& t : c.righe)
            righe.push_back({t, "", 2020, "X", 0, "", 0, 0});
        Documenti(righe);
        ft::ModalDriver scelta("CkNCdoc", [&](forms::Form& f) {
            auto& w = static_cast<CkNCdoc&>(f);
            // Checked before the clicks below, which change the selection.
            EXPECT_TRUE(w.Option1(c.proposta).Value());
            switch (c.azione) {
            case Conferma1:
                ft::click(w.Option1(1));
                ft::click(w.Command1[0]);
                break;
            case Conferma2:
                ft::click(w.Option1(2));
                ft::click(w.Command1[0]);
                break;
            case ConfermaNessuno:
                ft::click(w.Option1(0));
                ft::click(w.Command1[0]);
                break;
            case Uscita:
                // Option 1 differs from the proposed option 2, so a selection applied by mistake
                // would put N954 in place of N018.
                ft::click(w.Option1(1));
                ft::click(w.Command1[1]);
                break;
            case ChiusuraTitolo:
                // Selecting the second member first shows that closing from the title bar ignores
                // it: otherwise N954 would disappear from row 1.
                ft::click(w.Option1(2));
                ft::closeByUser(w);
                break;
            case Niente: break;
            }
        });
        // The choice window has already closed when this callback runs, so the rows show its
        // effect.
        Apri([&](GesNctsA& w) {
            QStringList attese = c.attese;
            // Same trimming as in Tipi, so that both lists compare alike.
            while (!attese.isEmpty() && attese.last().isEmpty())
                attese.removeLast();
            EXPECT_EQ(Tipi(w), attese);
            EXPECT_EQ(w.Mu_daTaric.Visible(), c.menu);
            ft::click(w.Cmdv[1]);
        });
        // For Niente the expected count is 0, which proves that the window never opened.
        EXPECT_EQ(scelta.runs(), c.finestre);
    }
}

// The window is shown twice in one session: first confirmed at opening, then reopened from the
// menu and closed without an answer.
TEST_F(Alternative, ChiusaDalTitoloValeLaSceltaPrecedente)
{
    Coppie("N954", "N018", "", "");
    int volte = 0;
    ft::ModalDriver scelta("CkNCdoc", [&](forms::Form& f) {
        auto& w = static_cast<CkNCdoc&>(f);
        if (++volte == 1) {
            ft::click(w.Option1(2));
            ft::click(w.Command1[0]);
        } else {
            EXPECT_TRUE(w.Option1(2).Value()) << "row 1 holds the second member";
            ft::closeByUser(w);
        }
    });
    Apri([&](GesNctsA& w) {
        EXPECT_EQ(w.Txt(1).Text(), "N018");
        // Box 7 is the type of row 2, so both members are now present, with the chosen N018 still
        // first.
        w.Txt(7).setText("N954");
        // Returns only after the modal choice window has closed, so the checks that follow see the
        // final rows.
        w.Mu_daTaric.trigger();
        // Closed from its title bar: the earlier outcome (N954 not chosen) applies again.
        EXPECT_EQ(w.Txt(1).Text(), "N018");
        EXPECT_EQ(w.Txt(7).Text(), "");
        ft::click(w.Cmdv[1]);
    });
    EXPECT_EQ(volte, 2);
}

// Checks layout and texts with the first pair, both pairs, or only the second. Each round leaves
// by the second button, so no choice is applied.
TEST_F(Alternative, FinestraDiScelta)
{
    const struct {
        const char* nome;
        const char* membri[4];
        bool cornice0, cornice1;
        // Top of the second frame and height of the window. One pair gives 1275 + 270 + 420 + 420
        // = 2385, two give 3600; alone, the second frame moves up from 1485 to 270.
        int cima1, altezza;
    } casi[] = {
        {"prima coppia", {"N954", "N018", "", ""}, true, false, 1485, 1275 + 270 + 420 + 420},
        {"due coppie", {"N954", "N018", "N380", "N730"}, true, true, 1485, 1275 + 270 + 1275 + 420 + 360},
        {"solo la seconda: al posto della prima", {"", "", "N380", "N730"}, false, true, 270, 1275 + 270 + 420 + 420},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Coppie(c.membri[0], c.membri[1], c.membri[2], c.membri[3]);
        ft::ModalDriver scelta("CkNCdoc", [&](forms::Form& f) {
            auto& w = static_cast<CkNCdoc&>(f);
            EXPECT_EQ(w.Caption(), "DOCUMENTI/CERTIFICATI SULLA BOLLA");
            EXPECT_EQ(w.Width(), 9720);
            EXPECT_EQ(w.Height(), c.altezza);
            EXPECT_EQ(w.Frame1[0].Visible(), c.cornice0);
            EXPECT_EQ(w.Frame1[1].Visible(), c.cornice1);
            EXPECT_EQ(w.Frame1[1].Top(), c.cima1);
            EXPECT_NEAR(w.Command1[0].Top(), c.altezza - 420 - 20, 15); // to the pixel
            EXPECT_EQ(w.Label1.Caption(), "8471300000 = MACCHINE AUTOMATICHE PORTATILI ");
            const forms::Form* documenti = forms::findForm("GesNctsA");
            ASSERT_NE(documenti, nullptr);
            EXPECT_NEAR(w.Left(), documenti->Left() + 1060, 15);
            EXPECT_NEAR(w.Top(), documenti->Top() + 1020, 15);
            // The second pair uses labels 4 and 5 and options 3 to 5. Option 3, its "neither", is
            // selected because no row holds N380 or N730.
            if (c.cornice1) {
                EXPECT_EQ(w.lbCod(4).Caption(), c.membri[2]);
                EXPECT_EQ(w.Option1(5).Caption(), "DOCUMENTO DI TRASPORTO STRADALE (CMR)");
                EXPECT_TRUE(w.Option1(3).Value());
            }
            ft::click(w.Command1[1]);
        });
        Apri([](GesNctsA& w) {
            EXPECT_TRUE(w.Mu_daTaric.Visible());
            ft::click(w.Cmdv[1]);
        });
        EXPECT_EQ(scelta.runs(), 1);
    }
}

TEST_F(Alternative, CodiceSconosciutoEImmagine)
{
    Coppie("N954", "ZZZZ", "", "");
    ft::ModalDriver scelta("CkNCdoc", [&](forms::Form& f) {
        auto& w = static_cast<CkNCdoc&>(f);
        EXPECT_EQ(w.lbCod(1).Caption(), "N954");
        EXPECT_EQ(w.Option1(1).Caption(), "CERTIFICATO DI CIRCOLAZIONE DELLE MERCI EUR.1");
        EXPECT_EQ(w.lbCod(2).Caption(), "ZZZZ");
        EXPECT_EQ(w.Option1(2).Caption(), "???");
        EXPECT_EQ(w.Option1(0).Caption(), "Nessuno dei due");
        EXPECT_EQ(w.BackColor(), forms::RGB(192, 255, 192));
        Salva(w.widget(), "CkNCdoc");
        // Confirms without touching the options: no row holds either code, so "neither" applies
        // and both entries end in N. The third entry stays empty because there is no second pair.
        ft::click(w.Command1[0]);
        EXPECT_EQ(w.SceltaAlternative[0], "N954 N");
        EXPECT_EQ(w.SceltaAlternative[1], "ZZZZ N");
        EXPECT_EQ(w.SceltaAlternative[2], "");
    });
    Apri([](GesNctsA& w) { ft::click(w.Cmdv[1]); });
    EXPECT_EQ(scelta.runs(), 1);
}

} // namespace
