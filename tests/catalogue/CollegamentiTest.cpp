// The connections of the window families up to higher libraries: every one is made at start-up,
// and each leads to its window.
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
#include "shared/finestre/EditorRecord.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/Ditta.h"
#include "tables/Localita.h"
#include "search/CollegamentiRicerca.h"
#include "tariff/CollegamentiTariffa.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Runs the start-up wiring and checks it from both ends: by listing the connections registered by
// the editor, details, search and tariff parts, and by triggering menu entries and noting which
// windows appear. The menu reaches its windows through the registry it is built on, so the wiring
// precedes the triggers. The windows are modal: a driver registered under the window's name must
// exist before the trigger, read what the test needs and close the window so that the run can go
// on. Lookup values live in globals, which is why some tests dirty them just before triggering.
// The empty-connection test needs none of this and builds its own objects.
TEST(Collegamenti, OgniCollegamentoEFattoAllAvvio)
{
    // Must come before the registries are read: the checks below are on what this call put into
    // them.
    catalogue::CollegaFinestre();
    // A copy of the editor's list, so that the entries of the other three registries can be
    // appended and checked in one loop.
    std::vector<shared::CollegamentoBase*> tutti = editor::collegamenti().tutti();
    // The cast only brings the pointers to the vector's type; the loop that checks them reads
    // through pointers to const.
    for (const shared::CollegamentoBase* c : details::collegamenti().tutti())
        tutti.push_back(const_cast<shared::CollegamentoBase*>(c));
    for (shared::CollegamentoBase* c : search::collegamenti().tutti())
        tutti.push_back(c);
    for (const shared::CollegamentoBase* c : tariff::collegamenti().tutti())
        tutti.push_back(const_cast<shared::CollegamentoBase*>(c));
    // Names are collected rather than failed one by one, so that a mismatch prints the whole set
    // of absent connections.
    std::set<std::string> assenti;
    for (const shared::CollegamentoBase* c : tutti) {
        // Asked apart from assente(): a connection that was neither given a function nor declared
        // windowless throws when called.
        EXPECT_TRUE(c->pieno()) << c->nome();
        if (c->assente())
            assenti.insert(c->nome());
    }
    // Every window is built: none is declared absent.
    EXPECT_EQ(assenti, std::set<std::string>{});
}

TEST(Collegamenti, UnCollegamentoVuotoNonTace)
{
    // Nothing assigned and nothing declared: the call throws, so a forgotten connection shows up
    // at once instead of a menu entry that does nothing.
    shared::Collegamento<void()> vuoto{"test"};
    EXPECT_FALSE(vuoto.pieno());
    EXPECT_THROW(vuoto(), std::logic_error);
    shared::Collegamento<bool()> senza{"test"};
    // Declaring the window absent makes the call legitimate: it answers false, the default bool,
    // instead of throwing.
    senza.senzaFinestra();
    EXPECT_TRUE(senza.assente());
    EXPECT_FALSE(senza());
    // Assigning a function cancels the declared absence. It returns true so that its answer cannot
    // be confused with the false of an absent window.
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
    const model::Modello modello;
    editor::MenuTestata menu(base, editor::collegamenti(), modello);
    forms::ScriptedResponder risposte;
    QStringList aperte;
    // Common driver for the three windows. Name, caption and code box go into one string, so a
    // single list comparison checks identity, order and preset together; the exit button then ends
    // the modal run.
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
    // The bar with nothing after it is the empty code box: had A01 been carried over, the first
    // entry would read "AggFiliali|GESTIONE FILIALI|A01".
    EXPECT_EQ(aperte, QStringList({"AggFiliali|GESTIONE FILIALI|", "AggOperatori|GESTIONE OPERATORI|",
                                   "AggAutorizzEDI|GESTIONE AUTORIZZAZIONI DOGANALI|"}));
    EXPECT_TRUE(risposte.shown().empty());
}

// The road from the header window's menu to the code-table windows, once the connections are made.
TEST(Collegamenti, IlMenuApreLeFinestreDelleTabelleCodici)
{
    testsupport::Ditta ditta;
    forms::ScriptedResponder risposte;
    catalogue::CollegaFinestre();
    forms::Form ospite(QStringLiteral("Ospite"));
    forms::Menu base(ospite, QStringLiteral("mubase"), QStringLiteral("BASE"));
    const model::Modello modello;
    editor::MenuTestata menu(base, editor::collegamenti(), modello);
    struct Voce {
        // A reference into the menu object, so the table must not outlive it.
        forms::Menu& voce;
        const char* finestra;
        // Compared without trimming: the blank that ends "GESTIONE UFFICI DOGANALI " counts.
        const char* titolo;
    };
    const Voce casi[] = {
        {menu.Mu_Tdog, "AggDogane", "GESTIONE UFFICI DOGANALI "},
        {menu.Mu_TdogCee, "AggUfCee", "GESTIONE UFFICI DOGANALI CEE"},
        {menu.Mu_Provincie, "AggProv", "PROVINCIE ITALIANE"},
        {menu.Mu_Local, "AggLocalita", "GESTIONE DELLE LOCALITA' ITALIANE"},
        {menu.Mu_Colli, "AggColli", "GESTIONE TIPI COLLI"},
        {menu.Mu_LuoVis, "AggLuogV", "LUOGHI DI VISITA"},
    };
    for (const Voce& c : casi) {
        SCOPED_TRACE(c.finestra);
        QString titolo, chiave;
        // Caption and key are copied out because they are checked after the window has closed. The
        // static_cast is not verified at run time: a row may name only a window that derives from
        // EditorRecord.
        forms::test::ModalDriver d(QString::fromLatin1(c.finestra), [&](forms::Form& f) {
            titolo = f.Caption();
            chiave = static_cast<shared::EditorRecord&>(f).Cod1.Text();
            forms::test::click(static_cast<shared::EditorRecord&>(f).Cmdv[0]);
            forms::DoEvents();
        });
        // Leftovers of an earlier lookup, which the entry has to ignore. The error number is
        // cleared as well, so that its check concerns this window alone.
        shared::ricerche.CodiceRicerca = QStringLiteral("GE");
        tables::localita.NomeLocalita = QStringLiteral("GENOVA");
        shared::messaggi.NumeroErrore = 0;
        c.voce.trigger();
        forms::DoEvents();
        // Gives the empty-key check its meaning: chiave would be empty too if the window had not
        // opened.
        EXPECT_EQ(d.runs(), 1);
        EXPECT_EQ(titolo.toStdString(), c.titolo);
        EXPECT_TRUE(chiave.trimmed().isEmpty()) << chiave.toStdString(); // opened without a preset
        EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    }
    EXPECT_TRUE(risposte.shown().empty());
}

// The road from the header window's menu, and from its box-29 question, to the exchange rates,
// countries and offices of exit windows.
TEST(Collegamenti, TheHeaderAndItsMenuOpenTheRatesCountriesAndOfficesWindows)
{
    testsupport::Ditta ditta{false};
    catalogue::CollegaFinestre();
    forms::Form ospite(QStringLiteral("Ospite"));
    forms::Menu base(ospite, QStringLiteral("mubase"), QStringLiteral("BASE"));
    const model::Modello modello;
    editor::MenuTestata menu(base, editor::collegamenti(), modello);
    QStringList aperte;
    // The driver keeps a reference to aperte, so the list is declared before the drivers and
    // outlives them.
    const auto apri = [&aperte](const char* nome) {
        return forms::test::ModalDriver(QString::fromLatin1(nome), [&aperte](forms::Form& w) {
            aperte << w.Name() + QLatin1Char(':') + w.Caption();
            w.Unload();
        });
    };
    const auto cambi = apri("GesCambi");
    const auto nazioni = apri("AggNazioni");
    const auto uffici = apri("AggUffici");
    for (forms::Menu* voce : {&menu.Mu_cmb, &menu.Mu_naz, &menu.Mu_uffic}) {
        voce->trigger();
        forms::DoEvents();
    }
    // Calls the connection directly, without the menu. With the three entries above this makes
    // four openings, hence the exit offices window twice in the expected list.
    editor::collegamenti().uffici();
    EXPECT_EQ(aperte, QStringList({"GesCambi:(01) GESTIONE CAMBI DOGANALI", "AggNazioni:GESTIONE DELLE NAZIONI",
                                   "AggUffici:GESTIONE UFFICI DI USCITA", "AggUffici:GESTIONE UFFICI DI USCITA"}));
}

// "&Abbina Stampanti" of the header window's menu opens the pairing window with its table opened
// afresh, and closes the table when it leaves.
TEST(Collegamenti, LAbbinamentoStampantiApreLaFinestra)
{
    testsupport::Ditta ditta;
    catalogue::CollegaFinestre();
    forms::Form ospite(QStringLiteral("Ospite"));
    forms::Menu base(ospite, QStringLiteral("mubase"), QStringLiteral("BASE"));
    const model::Modello modello;
    editor::MenuTestata menu(base, editor::collegamenti(), modello);
    int righe = 0;
    forms::test::ModalWindow<printing::Stampanti> finestra("Stampanti", [&](printing::Stampanti& w) {
        righe = w.NumeroRighe();
        EXPECT_TRUE(w.isShownModal());
        forms::test::click(w.cmds_NO);
    });
    // Starts at true so that the final false can come only from the window closing the table, not
    // from a flag nobody touched.
    shared::tabelleComuni.TabStampantiAperta = true;
    menu.Mu_abbprt.trigger();
    forms::DoEvents();
    EXPECT_EQ(finestra.runs(), 1);
    EXPECT_EQ(righe, 16);
    EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);
}
