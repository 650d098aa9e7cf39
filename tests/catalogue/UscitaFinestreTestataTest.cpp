// The maintenance windows of the header window's menu, left with F2 over a wrong value: the
// header window stays, with its edits; a new code taken on the way out keeps its window open.
#include "catalogue/Collegamenti.h"
#include "editor/CaselleTestata.h"
#include "editor/CollegamentiEditor.h"
#include "editor/FexTesta.h"
#include "editor/MenuTestata.h"
#include "platform/forms/forms.h"
#include "platform/forms/testdriver.h"
#include "shared/finestre/EditorRecord.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "tables/AggLocalita.h"
#include "tables/AggNazioni.h"
#include "tables/AggUffici.h"

#include <gtest/gtest.h>

namespace ft = forms::test;

namespace {

// SetUp brings up the header window with one edited box, Scegli opens a table window from its menu
// and runs the caller's steps inside it, and RestaLaTestata then looks for that same edit. The
// members are destroyed in reverse order, so the form goes before the model it was built on.
class UscitaDalMenu : public ::testing::Test {
protected:
    testsupport::Ditta ditta;
    forms::ScriptedResponder risposte;
    model::ModelloAperto aperto;
    std::unique_ptr<editor::FexTesta> f;

    void SetUp() override
    {
        catalogue::CollegaFinestre();
        shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
        aperto.modello.ChiaveModello = 0;
        aperto.ModelloCumulativo = QStringLiteral("N");
        f = std::make_unique<editor::FexTesta>(aperto, editor::collegamenti());
        f->Load();
        ASSERT_EQ(shared::messaggi.NumeroErrore, 0);
        f->Show();
        forms::DoEvents();
        // This edit is the mark RestaLaTestata looks for: had the header been closed or reloaded
        // on the way, the text would be gone.
        testsupport::Guida(*f, &risposte).caselle(f->Txt).lascia(editor::ctMezzoPartenza, "TARGA AB123");
    }
    void TearDown() override
    {
        if (f && f->Loaded()) {
            // The answer is queued before the click, so it is already there if closing asks about
            // the edit.
            risposte.push(forms::vbYes);
            ft::click(f->CmdT[3]);
            forms::DoEvents();
        }
        f.reset();
    }
    // The menu entry `voce` chosen; `finestra` drives the window it shows.
    int Scegli(forms::Menu editor::MenuTestata::*voce, const QString& nome,
               const std::function<void(shared::EditorRecord&, testsupport::Guida&)>& finestra)
    {
        // Both drivers must exist before the click on cmdMenu: the menu and the window it opens
        // run inside that call, so nothing placed after it could act on them. The cast relies on
        // the form passed for "mubase" being the header window itself.
        ft::ModalDriver menu(
            "mubase", [voce](forms::Form& w) { (static_cast<editor::FexTesta&>(w).menuApplicativo.*voce).trigger(); });
        ft::ModalWindow<shared::EditorRecord> d(nome, [&](shared::EditorRecord& w) {
            testsupport::Guida g(w, &risposte);
            finestra(w, g);
        });
        testsupport::Guida(*f, &risposte).clic(f->cmdMenu);
        // The number of times the window came up; at 0 the caller's steps never ran.
        return d.runs();
    }
    void RestaLaTestata()
    {
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->Txt[editor::ctMezzoPartenza].Text(), "TARGA AB123");
        EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    }
};

// A wrong value in a box, then F2: the box's message, and the window closes.
void ErrataEF2(shared::EditorRecord& w, testsupport::Guida& g, const QString& codice, int casella, const QString& testo,
               forms::ScriptedResponder& risposte)
{
    // The Yes is pushed only when the insertion box really appears. Queued beforehand, it would
    // stay unused for a code that asks nothing and could answer the message about the wrong value
    // instead.
    risposte.onShow = [&risposte](const forms::ShownBox& b) {
        if (b.title.startsWith("SARVEL - INSERIMENTO"))
            risposte.push(forms::vbYes);
    };
    g.lascia(w.Cod1, codice);
    risposte.onShow = nullptr;
    g.casella(w.Btxt[casella], testo);
    g.tasto(forms::vbKeyF2);
    EXPECT_FALSE(w.Loaded());
}

TEST_F(UscitaDalMenu, FinestreDelleTabelleLasciateConF2SuUnValoreErrato)
{
    using M = editor::MenuTestata;
    struct Caso {
        forms::Menu M::*voce;
        const char* finestra;
        const char* codice;
        int casella;
        const char* errato;
    };
    const Caso casi[] = {
        {&M::Mu_naz, "AggNazioni", "IT", tables::AggNazioni::cSigla, "ZZZ"},
        {&M::Mu_uffic, "AggUffici", "ZZNUOVO", tables::AggUffici::cNazione, "ZZ"},
        {&M::Mu_Local, "AggLocalita", "ZZNUOVA", tables::cProvincia, "ZZ"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra);
        // Boxes and answers of the previous window must not count for this one.
        risposte.clear();
        const int mostrate =
            Scegli(c.voce, QString::fromLatin1(c.finestra), [&](shared::EditorRecord& w, testsupport::Guida& g) {
                ErrataEF2(w, g, QString::fromLatin1(c.codice), c.casella, QString::fromLatin1(c.errato), risposte);
            });
        // Without this count a window that never opened would pass, since the checks in ErrataEF2
        // would not have run.
        EXPECT_EQ(mostrate, 1);
        RestaLaTestata();
    }
}

TEST_F(UscitaDalMenu, TabellaCheNonSiApreNonChiudeLaTestata)
{
    shared::avvio.DbTabdog->execute("ALTER TABLE UFFICICEE RENAME TO UFFICICEE_ALTRA");
    risposte.onShow = [this](const forms::ShownBox& b) {
        if (b.title == "ERRORE IN APERTURA TABELLA UFFICICEE")
            risposte.push(forms::vbCancel);
    };
    // The count is ignored here: the window is unloaded at once if it does come up, and what
    // matters is the message and the header.
    Scegli(&editor::MenuTestata::Mu_TdogCee, "AggUfCee",
           [](shared::EditorRecord& w, testsupport::Guida&) { w.Unload(); });
    risposte.onShow = nullptr;
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.shown().front().title, "ERRORE IN APERTURA TABELLA UFFICICEE");
    RestaLaTestata();
    shared::avvio.DbTabdog->execute("ALTER TABLE UFFICICEE_ALTRA RENAME TO UFFICICEE");
}

TEST_F(UscitaDalMenu, UnCodiceNuovoAccettatoSullaViaDiUscitaTieneAperta)
{
    bool aperta = false;
    // The Yes is queued after the code is typed and before F2, because F2 itself raises the
    // question. The state is copied to a variable outside, as the window is gone when Scegli
    // returns. The second F2 is sent only to a window still open, and lets the modal call end.
    Scegli(&editor::MenuTestata::Mu_uffic, "AggUffici", [&](shared::EditorRecord& w, testsupport::Guida& g) {
        g.casella(w.Cod1, QStringLiteral("ZZ9999"));
        g.rispondi(forms::vbYes);
        g.tasto(forms::vbKeyF2);
        aperta = w.Loaded();
        if (aperta)
            g.tasto(forms::vbKeyF2);
    });
    EXPECT_TRUE(aperta);
    RestaLaTestata();
}

} // namespace
