// The roads to the account windows as the program wires them: box 48 of the header window (leaving
// it with a new code, F4) to the account search, and the menu's "&N) Conti di Debito" to the
// account window.
#include "../editor/Aiuto.h"
#include "catalogue/Collegamenti.h"
#include "editor/CollegamentiEditor.h"
#include "parties/AggFido.h"
#include "parties/CercaFido.h"
#include "shared/servizi/Orologio.h"

namespace ft = forms::test;

namespace {

constexpr int Box48 = 66;

class ContiDellaTestata : public aiutoeditor::ConFinestra {
protected:
    void SetUp() override
    {
        ConFinestra::SetUp();
        shared::FissaOggi(QDate(2024, 6, 15));
        catalogue::CollegaFinestre();
        collegamenti = editor::collegamenti();
        ASSERT_TRUE(Apri(0));
    }
    void TearDown() override
    {
        if (f && f->Loaded())
            abbandona();
        ConFinestra::TearDown();
    }
};

} // namespace

TEST_F(ContiDellaTestata, Box48FindsTheAccountByCodeOrInTheList)
{
    // A code that matches one valid account: no window, the account and its G code.
    ft::ModalDriver lista("CercaFido", [](forms::Form& w) {
        auto& c = static_cast<parties::CercaFido&>(w);
        if (!c.Elenco().ModoGriglia) {
            ft::click(c.CmdR[1]);
            c.GridRic.SetFocus();
            forms::DoEvents();
        }
        c.GridRic.setRow(2); // MECLIG of BRENTA, MECLIG, SARVEL; MECLIG2 of MECLIG, MECLIG2
        ft::pressKey(forms::vbKeyReturn);
    });
    g->lascia(Box48, "MEC");
    EXPECT_EQ(lista.runs(), 0);
    EXPECT_EQ(box(Box48).Text(), "MECLIG");
    EXPECT_EQ(aperto.soggetti.CodiceFidoScelto, "MECLIG");
    EXPECT_EQ(aperto.modello.Testata.BolContoDebito.trimmed(), "000456G");
    EXPECT_TRUE(risposte.shown().empty());

    // "BRENTA" matches the valid BRENTA only (BRENTA2019 expired).
    g->lascia(Box48, "BRENTA");
    EXPECT_EQ(lista.runs(), 0);
    EXPECT_EQ(box(Box48).Text(), "BRENTA");
    EXPECT_EQ(aperto.modello.Testata.BolContoDebito.trimmed(), "000790B");

    // F4 on an empty box: the list, a pick.
    g->casella(Box48, " ");
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(lista.runs(), 1);
    EXPECT_EQ(box(Box48).Text(), "MECLIG");
    EXPECT_EQ(aperto.modello.Testata.BolContoDebito.trimmed(), "000456G");
    EXPECT_FALSE(aperto.RitornoDaRicerca);
    EXPECT_TRUE(risposte.shown().empty());

    // Leaving the box with a code of two accounts: the list, a pick; the boxes after it are
    // checked as before.
    shared::avvio.DbDogana->execute("INSERT INTO TabellaFidi (CODICE, CodFidoG, Validita1, Validita2) "
                                    "VALUES ('MECLIG2', '000999M', 0, 0)");
    g->lascia(Box48, "MECL");
    EXPECT_EQ(lista.runs(), 2);
    EXPECT_EQ(box(Box48).Text(), "MECLIG2");
    EXPECT_EQ(aperto.modello.Testata.BolContoDebito.trimmed(), "000999M");
    forms::DoEvents();
    EXPECT_FALSE(aperto.RitornoDaRicerca);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(ContiDellaTestata, MenuOpensTheAccountWindow)
{
    int aperte = 0;
    ft::ModalWindow<parties::AggFido> conti("AggFido", [&](parties::AggFido& w) {
        ++aperte;
        EXPECT_EQ(w.ActiveControl(), &w.Cod1);
        w.Unload();
    });
    shared::ricerche.CodiceRicerca = "IT";
    f->menuApplicativo.Mu_ContiDB.trigger();
    EXPECT_EQ(aperte, 1);
    EXPECT_TRUE(f->Loaded());
}
