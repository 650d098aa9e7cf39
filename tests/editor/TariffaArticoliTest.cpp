// The articles window and the tariff windows as start-up wires them: F4 on box 33 opens the
// tariff search on the box's text; a code whose descriptions and mention are blank opens the
// tariff record window, and box 31 takes the descriptions typed there.
#include "editor/AiutoArticoli.h"
#include "editor/ControlliArticolo.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "support/Guida.h"
#include "tariff/AggTaric.h"
#include "tariff/GesTaric.h"

using namespace aiutoarticoli;
namespace ft = forms::test;

namespace {

// The fixture opens article 1 with both tariff hooks bound to the real windows. A key pressed in a
// box runs through its hook into a modal window, which a ModalWindow driver must answer before
// control comes back to the test.
class TariffaArticoli : public ConArticoli {
protected:
    void SetUp() override
    {
        ConArticoli::SetUp();
        // The text to search travels in the shared CodiceRicerca, read when the hook runs and not
        // when it is set here.
        collegamenti.cercaTaric = [] { return tariff::CercaTaric(shared::ricerche.CodiceRicerca); };
        collegamenti.aggiornaTaric = [] { tariff::MostraAggTaric(); };
        Articolo(chiave, 1, "PRIMO");
        Apri(1, 1);
    }
};

TEST_F(TariffaArticoli, F4OnTheTariffBoxSearchesItsText)
{
    QString cercato;
    // The driver has to exist before F4 is pressed, because the window opens and closes inside
    // that keystroke.
    ft::ModalWindow<tariff::GesTaric> ricerca(QStringLiteral("GesTaric"), [&](tariff::GesTaric& w) {
        cercato = w.CodTab.Text();
        testsupport::Guida(w).clic(w.cmd_r[tariff::grConferma]);
    });
    g->fuoco(box(editor::CasTaric));
    box(editor::CasTaric).setText(QStringLiteral("8471"));
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(ricerca.runs(), 1);
    EXPECT_EQ(cercato, "8471");
    EXPECT_EQ(box(editor::CasTaric).Text(), "84713000");
    EXPECT_EQ(box(editor::CasDescrizione3).Text(), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
}

TEST_F(TariffaArticoli, ACodeWithoutDescriptionsIsCompletedInTheRecordWindow)
{
    // The row leaves out every description, which is what sends the code to the record window. It
    // is stored with ten digits, 7408110000, while the box and the window show the first eight,
    // 74081100.
    shared::avvio.DbTabdog->execute(QStringLiteral("INSERT INTO TARIC (CODICE, UNISUPPL, Usata) VALUES ('7408110000', "
                                                   "'NR', 'T')"));
    ft::ModalWindow<tariff::AggTaric> scheda(QStringLiteral("AggTaric"), [&](tariff::AggTaric& w) {
        testsupport::Guida guida(w);
        EXPECT_EQ(w.Cod1.Text(), "74081100");
        guida.lascia(w.Btxt[tariff::tDescrizione1], QStringLiteral("FILI DI RAME"), forms::vbKeyDown);
        guida.lascia(w.Btxt[tariff::tDescrizione2], QStringLiteral("RAFFINATO"), forms::vbKeyDown);
        guida.clic(w.Cmdv[tariff::atAccetta]);
    });
    g->fuoco(box(editor::CasTaric));
    box(editor::CasTaric).setText(QStringLiteral("74081100"));
    g->tasto(forms::vbKeyReturn);
    EXPECT_EQ(scheda.runs(), 1);
    EXPECT_EQ(box(editor::CasDescrizione3).Text(), "FILI DI RAME");
    // The two descriptions land in consecutive boxes, starting at CasDescrizione3.
    EXPECT_EQ(box(editor::CasDescrizione3 + 1).Text(), "RAFFINATO");
}

} // namespace
