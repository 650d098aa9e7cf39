// The connections of the window families up to higher libraries: every one is made at start-up,
// and those of windows not built yet are exactly the ones listed here.
#include "catalogue/Collegamenti.h"
#include "details/CollegamentiDettagli.h"
#include "editor/CollegamentiEditor.h"
#include "editor/MenuTestata.h"
#include "parties/AggAutorizzEDI.h"
#include "parties/AggFiliali.h"
#include "parties/AggOperatori.h"
#include "platform/forms/forms.h"
#include "printing/Stampanti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "support/Ditta.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(Collegamenti, OgniCollegamentoEFattoAllAvvio)
{
    catalogue::CollegaFinestre();
    std::vector<shared::CollegamentoBase*> tutti = editor::collegamenti().tutti();
    for (const shared::CollegamentoBase* c : details::collegamenti().tutti())
        tutti.push_back(const_cast<shared::CollegamentoBase*>(c));
    std::set<std::string> assenti;
    for (const shared::CollegamentoBase* c : tutti) {
        EXPECT_TRUE(c->pieno()) << c->nome();
        if (c->assente())
            assenti.insert(c->nome());
    }
    const std::set<std::string> daCostruire = {
        "editor: account search",      "editor: offices of exit",    "editor: print dialog",
        "menu: exchange rates",        "menu: package types",        "menu: offices of exit",
        "menu: certificates",          "menu: coded mentions",
        "menu: places of inspection",  "menu: client tariff codes",  "menu: debit accounts",
        "menu: provinces",             "menu: countries",
        "menu: Italian customs offices", "menu: EU customs offices",
        "menu: localities",            "menu: tariff search",
        "articles: tariff search",     "articles: tariff record"};
    EXPECT_EQ(assenti, daCostruire);
}

TEST(Collegamenti, UnCollegamentoVuotoNonTace)
{
    shared::Collegamento<void()> vuoto{"test"};
    EXPECT_FALSE(vuoto.pieno());
    EXPECT_THROW(vuoto(), std::logic_error);
    shared::Collegamento<bool()> senza{"test"};
    senza.senzaFinestra();
    EXPECT_TRUE(senza.assente());
    EXPECT_FALSE(senza());
    senza = [] { return true; };
    EXPECT_FALSE(senza.assente());
    EXPECT_TRUE(senza());
}

// The road from the header window's menu to the branches, operators and EDI authorisations
// windows: each entry empties the lookup values and shows its window modally.
TEST(Collegamenti, IlMenuApreLeFinestreDiManutenzione)
{
    testsupport::Ditta ditta;
    catalogue::CollegaFinestre();
    forms::Form ospite(QStringLiteral("Ospite"));
    forms::Menu base(ospite, QStringLiteral("mubase"), QStringLiteral("BASE"));
    editor::MenuTestata menu(base, editor::collegamenti());
    forms::ScriptedResponder risposte;
    QStringList aperte;
    auto esci = [&](parties::ManutenzioneRecord& w) {
        aperte << w.Name() + QLatin1Char('|') + w.Caption() + QLatin1Char('|') + w.Cod1.Text();
        EXPECT_TRUE(w.isShownModal()) << w.Name().toStdString();
        forms::test::click(w.Cmdv[parties::cmdvUscita]);
    };
    forms::test::ModalWindow<parties::AggFiliali> filiali("AggFiliali", esci);
    forms::test::ModalWindow<parties::AggOperatori> operatori("AggOperatori", esci);
    forms::test::ModalWindow<parties::AggAutorizzEDI> autorizzazioni("AggAutorizzEDI", esci);
    for (forms::Menu* voce : {&menu.Mu_Filiali, &menu.Mu_Oper, &menu.Mu_autoriz}) {
        // A code left by an earlier lookup is not carried into the window.
        shared::ricerche.CodiceRicerca = QStringLiteral("A01");
        voce->trigger();
        forms::DoEvents();
    }
    EXPECT_EQ(aperte, QStringList({"AggFiliali|GESTIONE FILIALI|", "AggOperatori|GESTIONE OPERATORI|",
                                   "AggAutorizzEDI|GESTIONE AUTORIZZAZIONI DOGANALI|"}));
    EXPECT_TRUE(risposte.shown().empty());
}

// "&Abbina Stampanti" of the header window's menu opens the pairing window with its table opened
// afresh, and closes the table when it leaves.
TEST(Collegamenti, LAbbinamentoStampantiApreLaFinestra)
{
    testsupport::Ditta ditta;
    catalogue::CollegaFinestre();
    forms::Form ospite(QStringLiteral("Ospite"));
    forms::Menu base(ospite, QStringLiteral("mubase"), QStringLiteral("BASE"));
    editor::MenuTestata menu(base, editor::collegamenti());
    int righe = 0;
    forms::test::ModalWindow<printing::Stampanti> finestra("Stampanti", [&](printing::Stampanti& w) {
        righe = w.NumeroRighe();
        EXPECT_TRUE(w.isShownModal());
        forms::test::click(w.cmds_NO);
    });
    shared::tabelleComuni.TabStampantiAperta = true;
    menu.Mu_abbprt.trigger();
    forms::DoEvents();
    EXPECT_EQ(finestra.runs(), 1);
    EXPECT_EQ(righe, 16);
    EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);
}
