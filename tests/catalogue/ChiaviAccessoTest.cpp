// Every window of the program, shown on the demo company: each access key that two or more of its
// controls or menu titles share, pressed, clicks no button and changes no check box or option
// button; where a menu title has the key, its menu opens (a title without items runs its command).
#include "catalogue/GesParam.h"
#include "catalogue/RexCorpo.h"
#include "catalogue/RexPiede.h"
#include "catalogue/RexTesta.h"
#include "catalogue/Startup.h"
#include "details/AggSicur.h"
#include "details/AggUnLoCod.h"
#include "details/CkNCdoc.h"
#include "details/GesColli.h"
#include "details/GesFatt.h"
#include "details/GesNctsA.h"
#include "details/GesNolo.h"
#include "details/GesSigil.h"
#include "details/frmSicur.h"
#include "editor/FexCorpo.h"
#include "editor/FexPiede.h"
#include "editor/FexTesta.h"
#include "editor/FexTribu.h"
#include "editor/FimTesta.h"
#include "editor/GesCoint.h"
#include "editor/GesPS.h"
#include "model/ModelloAperto.h"
#include "parties/AggAutorizzEDI.h"
#include "parties/AggFido.h"
#include "parties/AggFiliali.h"
#include "parties/AggOperatori.h"
#include "parties/CercaFido.h"
#include "parties/Cercacli.h"
#include "parties/InsClie.h"
#include "platform/forms/forms.h"
#include "printing/LavoroStampa.h"
#include "printing/PrintBol.h"
#include "printing/Stampanti.h"
#include "printing/VediDoc.h"
#include "search/CercaboM.h"
#include "shared/finestre/EleCli.h"
#include "shared/finestre/EleColli.h"
#include "shared/finestre/Fsalta.h"
#include "shared/finestre/GesLocalita.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/VediCIN.h"
#include "shared/finestre/frmPRT.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "tables/AggColli.h"
#include "tables/AggDogane.h"
#include "tables/AggLocalita.h"
#include "tables/AggLuogV.h"
#include "tables/AggNazioni.h"
#include "tables/AggProv.h"
#include "tables/AggUfCee.h"
#include "tables/AggUffici.h"
#include "tables/GesCambi.h"
#include "tariff/AggDocum.h"
#include "tariff/AggTaric.h"
#include "tariff/GesMenz.h"
#include "tariff/GesTaric.h"
#include "tariff/Menzioni.h"
#include "tariff/TaricCli.h"

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace ft = forms::test;

// What a window needs to be opened: the demo company, a declaration of it, a print job on it.
struct Contesto {
    model::ModelloAperto aperto;
    // Built from aperto, so it has to stay declared after it: members are initialised in
    // declaration order.
    printing::LavoroStampa lavoro{aperto};
    QString modoStampa = QStringLiteral("V");
};

// A window as the table opens it, with the menu titles of its bar (their commands are not run).
struct Aperta {
    // Null for the field selection windows, which the program owns; for the others it keeps the
    // form alive until the test is done with it.
    std::unique_ptr<forms::Form> propria;
    // Only the titles whose Click the test has to replace, listed by hand in the table; empty for
    // most windows.
    std::vector<forms::Menu*> menu;
    // The default reads propria, so it must stay declared after it. Selezione overrides it,
    // because its window is not owned here and propria.get() would give null.
    forms::Form* finestra = propria.get(); // the window, its own or the program's
};

// Builds the form from the arguments given and hands over its ownership. The menu list stays empty
// and finestra is left out of the braces, so it takes its default, the pointer just stored in
// propria.
template <class F, class... A>
Aperta Sola(A&&... a)
{
    return {std::make_unique<F>(std::forward<A>(a)...), {}};
}

// A field selection window of the demo model, opened as the catalogue opens it.
template <class F>
Aperta Selezione(F& (*finestra)())
{
    // The selection has to be opened before its window is asked for. A failure here is recorded
    // but does not stop the function, which has a value to return.
    EXPECT_TRUE(catalogue::ApriSelezioneCampi(QStringLiteral("STANDARD"), 0, 1));
    return {nullptr, {}, &finestra()};
}

// One row of the table. apri only constructs the window or fetches it; showing it, running dopo
// and pressing the keys are left to the test, so each row goes through the same steps.
struct Finestra {
    const char* nome;
    std::function<Aperta(Contesto&)> apri;
    // Empty in most rows, hence the check before the call. It runs while the real Click handlers
    // are still in place, so it can drive the window as a user would.
    std::function<void(forms::Form&)> dopo = {}; // what the user does first, once it is shown
};

// Every window with controls (ColorBk has none: it shows the colour dialog and closes).
const Finestra Finestre[] = {
    {"GesParam", [](Contesto&) { return Sola<catalogue::GesParam>(); }},
    {"RexTesta", [](Contesto&) { return Selezione(catalogue::FinestraTesta); }},
    {"RexCorpo", [](Contesto&) { return Selezione(catalogue::FinestraCorpo); }},
    {"RexPiede", [](Contesto&) { return Selezione(catalogue::FinestraPiede); }},
    {"CercaboM", [](Contesto&) { return Sola<search::CercaboM>(); }},
    {"FexTesta", [](Contesto& c) { return Sola<editor::FexTesta>(c.aperto); }},
    {"FexCorpo",
     [](Contesto& c) {
         // Set before the form is constructed on this state: article 1 of 2, matching the demo
         // declaration of two articles that the test selects.
         c.aperto.StatoModello = 2;
         c.aperto.ArticoloCorrente = 1;
         c.aperto.NumeroArticoli = 2;
         c.aperto.CampoArticolo = 1;
         return Sola<editor::FexCorpo>(c.aperto);
     }},
    {"FexPiede", [](Contesto& c) { return Sola<editor::FexPiede>(c.aperto); }},
    {"FexTribu", [](Contesto& c) { return Sola<editor::FexTribu>(c.aperto); }},
    {"GesCoint", [](Contesto& c) { return Sola<editor::GesCoint>(c.aperto); }},
    {"GesPS", [](Contesto& c) { return Sola<editor::GesPS>(c.aperto); }},
    {"FimTesta", [](Contesto&) { return Sola<editor::FimTesta>(); }},
    {"GesNctsA",
     [](Contesto& c) {
         auto f = std::make_unique<details::GesNctsA>(c.aperto.modello);
         // Taken while f still has its concrete type, since the menus are not reachable through
         // forms::Form. The addresses stay good after the move below, which passes on the pointer
         // and leaves the form where it is.
         std::vector<forms::Menu*> menu{&f->Mu_taric, &f->Mu_gesDoc, &f->Mu_daTaric};
         return Aperta{std::move(f), menu};
     }},
    {"frmSicur", [](Contesto& c) { return Sola<details::frmSicur>(c.aperto.modello); }},
    {"GesColli", [](Contesto& c) { return Sola<details::GesColli>(c.aperto.modello); }},
    {"GesFatt", [](Contesto& c) { return Sola<details::GesFatt>(c.aperto.modello); }},
    {"GesSigil", [](Contesto& c) { return Sola<details::GesSigil>(c.aperto.modello); }},
    {"GesNolo", [](Contesto&) { return Sola<details::GesNolo>(QStringLiteral("1")); }},
    {"CkNCdoc", [](Contesto&) { return Sola<details::CkNCdoc>(); }},
    {"AggSicur",
     [](Contesto&) {
         // A variable shared with the window, not a constructor argument, so it must be set before
         // the form is built.
         shared::ricerche.NomeTabella = QStringLiteral("SicCircPart");
         return Sola<details::AggSicur>();
     }},
    {"AggUnLoCod", [](Contesto&) { return Sola<details::AggUnLoCod>(); }},
    {"PrintBol", [](Contesto& c) { return Sola<printing::PrintBol>(c.lavoro); }},
    {"VediDoc",
     [](Contesto& c) {
         auto f = std::make_unique<printing::VediDoc>(c.lavoro);
         std::vector<forms::Menu*> menu{&f->Mv_end, &f->Mv_save, &f->Mv_prt, &f->Mv_piu,
                                        &f->Mv_men, &f->Mv_mod,  &f->Mv_font};
         return Aperta{std::move(f), menu};
     }},
    {"Stampanti", [](Contesto&) { return Sola<printing::Stampanti>(); }},
    {"GesTaric", [](Contesto&) { return Sola<tariff::GesTaric>(); }},
    {"AggTaric", [](Contesto&) { return Sola<tariff::AggTaric>(); }},
    {"TaricCli", [](Contesto& c) { return Sola<tariff::TaricCli>(c.aperto.modello.Testata); }},
    {"GesMenz", [](Contesto&) { return Sola<tariff::GesMenz>(); }},
    {"Menzioni", [](Contesto&) { return Sola<tariff::Menzioni>(); }},
    {"AggDocum", [](Contesto&) { return Sola<tariff::AggDocum>(); }},
    {"GesCambi", [](Contesto&) { return Sola<tables::GesCambi>(); }},
    {"AggColli", [](Contesto&) { return Sola<tables::AggColli>(); }},
    {"AggDogane", [](Contesto&) { return Sola<tables::AggDogane>(); }},
    {"AggLocalita", [](Contesto&) { return Sola<tables::AggLocalita>(); }},
    {"AggLuogV", [](Contesto&) { return Sola<tables::AggLuogV>(); }},
    {"AggNazioni", [](Contesto&) { return Sola<tables::AggNazioni>(); }},
    {"AggProv", [](Contesto&) { return Sola<tables::AggProv>(); }},
    {"AggUfCee", [](Contesto&) { return Sola<tables::AggUfCee>(); }},
    {"AggUffici", [](Contesto&) { return Sola<tables::AggUffici>(); }},
    {"InsClie", [](Contesto&) { return Sola<parties::InsClie>(); }},
    {"Cercacli", [](Contesto&) { return Sola<parties::Cercacli>(); }},
    {"CercaFido", [](Contesto&) { return Sola<parties::CercaFido>(); }},
    {"AggFido", [](Contesto&) { return Sola<parties::AggFido>(); }},
    {"AggOperatori", [](Contesto&) { return Sola<parties::AggOperatori>(); }},
    {"AggFiliali", [](Contesto&) { return Sola<parties::AggFiliali>(); }},
    {"AggAutorizzEDI", [](Contesto&) { return Sola<parties::AggAutorizzEDI>(); }},
    {"GesTab", [](Contesto&) { return Sola<shared::GesTab>(); }},
    {"GesLocalita", [](Contesto&) { return Sola<shared::GesLocalita>(); }},
    {"frmPRT", [](Contesto& c) { return Sola<shared::frmPRT>(c.modoStampa); }},
    {"EleColli", [](Contesto&) { return Sola<shared::EleColli>(); }},
    {"EleCli", [](Contesto&) { return Sola<shared::EleCli>(); }},
    {"Fsalta", [](Contesto&) { return Sola<shared::Fsalta>(); }},
    {"VediCIN", [](Contesto&) { return Sola<shared::VediCIN>(); }},
    // Last: unloaded, the main window closes the company's databases.
    {"Startup", [](Contesto&) { return Sola<catalogue::Startup>(); },
     [](forms::Form& f) {
         // A model's panel open: its two "&RIQUADRI" and "&RICERCA".
         auto& s = dynamic_cast<catalogue::Startup&>(f);
         // The code goes in first, then the button is clicked, and DoEvents lets the panel appear
         // before the test collects the keys. Controls still hidden at that point would not be
         // counted.
         ft::typeText(QStringLiteral("AEREO"), &s.CodTab);
         ft::click(s.cmd_r[0]);
         forms::DoEvents();
     }},
};

// The access key of a caption ("&&" is a plain "&"), upper case; null when none.
QChar Tasto(const QString& caption)
{
    // Stopping one short of the end keeps caption[i + 1] in range: an empty caption, or one whose
    // only "&" is its last character, has no key.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Skips the second "&" of the pair, which would otherwise be taken as a marker. In
            // "A&&B&C" the pair at 1 and 2 is passed over, and the "&" at 4 gives C.
            ++i;
            continue;
        }
        // The first marker wins. Upper case makes "&a" and "&A" the same key in Condivisi and is
        // the form Codice expects.
        return caption[i + 1].toUpper();
    }
    return {};
}

// Caption is read from each concrete type in turn. Any other kind of control gives an empty
// string, from which Tasto finds no key, so Condivisi passes over it.
QString Didascalia(const forms::Control* c)
{
    if (auto* b = dynamic_cast<const forms::CommandButton*>(c))
        return b->Caption();
    if (auto* b = dynamic_cast<const forms::CheckBox*>(c))
        return b->Caption();
    if (auto* b = dynamic_cast<const forms::OptionButton*>(c))
        return b->Caption();
    if (auto* l = dynamic_cast<const forms::Label*>(c))
        return l->Caption();
    return {};
}

std::string Nome(const forms::Control* c)
{
    // Members of a control array share one name, so the index is added to tell them apart in
    // failure messages: cmd_r with index 0 becomes "cmd_r(0)". A negative index means a control
    // outside an array.
    return (c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name()).toStdString();
}

// The Windows key code that types `tasto` with Alt (0 when the table does not know it).
int Codice(QChar tasto)
{
    // For capital letters and digits the Windows key code equals the character code, so 'R' gives
    // 82 with no table. A lower case letter would fall through to 0, which is why Tasto converts
    // first.
    if ((tasto >= QLatin1Char('A') && tasto <= QLatin1Char('Z')) ||
        (tasto >= QLatin1Char('0') && tasto <= QLatin1Char('9')))
        return tasto.unicode();
    if (tasto == QLatin1Char('+'))
        return forms::vbKeyAdd;
    if (tasto == QLatin1Char('-'))
        return forms::vbKeySubtract;
    // The test asserts on 0, so a caption with an unforeseen key stops it instead of passing
    // without a press.
    return 0;
}

QMenuBar* Barra(const forms::Form& f)
{
    // Null when the window has no menu bar. The search is limited to direct children so that a bar
    // nested deeper in the window is not taken for its own.
    return f.widget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// The controls and menu titles of `f` that answer each access key: buttons, check boxes and option
// buttons that can take the focus, labels shown, titles of the bar shown and enabled.
std::map<QChar, QStringList> Condivisi(const forms::Form& f)
{
    std::map<QChar, QStringList> chi;
    for (const forms::Control* c : f.controls()) {
        const QChar t = Tasto(Didascalia(c));
        if (t.isNull())
            continue;
        // A label does not take the focus itself, so canFocus would be the wrong question for it;
        // being shown within the form is what makes its key count.
        const bool etichetta = dynamic_cast<const forms::Label*>(c) != nullptr;
        if (etichetta ? c->widget()->isVisibleTo(f.widget()) : c->canFocus())
            chi[t] << QString::fromStdString(Nome(c));
    }
    if (QMenuBar* barra = Barra(f))
        for (QAction* a : barra->actions())
            if (a->isVisible() && a->isEnabled() && !Tasto(a->text()).isNull())
                chi[Tasto(a->text())] << QStringLiteral("menu ") + a->text();
    // Keys with a single holder are dropped, as pressing one may rightly click its button. A
    // button and a label with the same letter make two holders, so that key stays.
    std::erase_if(chi, [](const auto& k) { return k.second.size() < 2; });
    return chi;
}

class ChiaviAccesso : public ::testing::Test {
protected:
    // Declared before risposte, so the company is set up first and torn down last; both exist
    // before SetUp runs.
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte; // message boxes answered with their default button

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no window is opened on a
        // company without its demo declarations.
        ASSERT_TRUE(shared::AggiungiBolleDemo(shared::avvio.PercorsoDogana).riuscito);
        shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
    }
};

// For each window: open it, replace the click handlers with recorders, then press each shared key
// with Alt and compare what was recorded and what changed with what the key's holders allow.
// Expectations that fail let the run go on to the next key, while the ASSERT lines end the whole
// test.
TEST_F(ChiaviAccesso, UnTastoCondivisoNonPremeNullaEApreIlMenuCheLoHa)
{
    // Counts the keys pressed over all the windows, so that the test cannot pass merely because
    // Condivisi found nothing.
    int condivisi = 0;
    for (const Finestra& voce : Finestre) {
        SCOPED_TRACE(voce.nome);
        // New for each window, so values set by one row do not reach the next. Declared before
        // aperta, it also outlives the form built on it.
        Contesto contesto;
        contesto.aperto.modello.ChiaveModello = 1; // a demo declaration of two articles
        contesto.aperto.ModelloCumulativo = QStringLiteral("N");
        Aperta aperta = voce.apri(contesto);
        ASSERT_TRUE(aperta.finestra);
        forms::Form& f = *aperta.finestra;
        f.Show();
        forms::DoEvents();
        if (!f.Loaded() || !f.Visible()) {
            ADD_FAILURE() << "the window did not open";
            continue;
        }
        if (voce.dopo)
            voce.dopo(f);
        // What a press would do is recorded, not run.
        QStringList premuti;
        // Installed only after dopo, whose click needs the real handler. c is captured by value
        // because the loop variable moves on, premuti by reference so that all the handlers write
        // to one list.
        for (forms::Control* c : f.controls())
            c->Click = [&premuti, c] { premuti << QString::fromStdString(Nome(c)); };
        // The text has the same form as the titles in Condivisi, "menu " and then the caption with
        // its "&", because the two are compared as strings further down.
        for (forms::Menu* m : aperta.menu)
            m->Click = [&premuti, m] { premuti << QStringLiteral("menu ") + m->Caption(); };
        // Condivisi is worked out once, before the first press, so the set of keys does not shift
        // while they are being tried.
        for (const auto& [tasto, chi] : Condivisi(f)) {
            SCOPED_TRACE(QString(tasto).toStdString() + ": " + chi.join(QStringLiteral(", ")).toStdString());
            ++condivisi;
            const int codice = Codice(tasto);
            ASSERT_NE(codice, 0);
            // State before the press. Recording Click is not enough for these controls, since a
            // value could change without a click being recorded.
            std::map<const forms::Control*, int> valori;
            for (const forms::Control* c : f.controls()) {
                if (auto* b = dynamic_cast<const forms::CheckBox*>(c))
                    valori[c] = b->Value();
                else if (auto* o = dynamic_cast<const forms::OptionButton*>(c))
                    valori[c] = o->Value();
            }
            // Drops what earlier keys recorded, so that the checks below concern this press alone.
            premuti.clear();
            ft::pressKey(codice, forms::vbAltMask);
            forms::DoEvents();
            for (const auto& [c, valore] : valori) {
                // valori holds only check boxes and option buttons, so a control that is not the
                // first must be the second and the static_cast is valid.
                const int ora = dynamic_cast<const forms::CheckBox*>(c)
                                    ? static_cast<const forms::CheckBox*>(c)->Value()
                                    : int(static_cast<const forms::OptionButton*>(c)->Value());
                EXPECT_EQ(ora, valore) << Nome(c);
            }
            // Splits the holders by the prefix Condivisi gives to menu titles. What is left
            // decides which outcome is expected: no click at all, an open menu, or one command
            // run.
            const QStringList titoli = chi.filter(QRegularExpression(QStringLiteral("^menu ")));
            if (titoli.isEmpty()) {
                EXPECT_TRUE(premuti.isEmpty()) << premuti.join(' ').toStdString();
                continue;
            }
            QMenuBar* barra = Barra(f);
            // The title the bar has active after the press; null if there is no bar or no title
            // was activated.
            QAction* aperto = barra ? barra->activeAction() : nullptr;
            if (aperto && aperto->menu()) {
                EXPECT_TRUE(premuti.isEmpty()) << premuti.join(' ').toStdString();
                EXPECT_TRUE(aperto->menu()->isVisible());
                // Another title being open would also satisfy the checks above, so its key is
                // compared with the one pressed.
                EXPECT_EQ(Tasto(aperto->text()), tasto);
                // A menu left open would receive the next Alt key in place of the window.
                aperto->menu()->close();
                forms::DoEvents();
            } else {
                // Reached when no menu is open: the title must have run its command, and exactly
                // one. The assert also protects the front() below, which is not valid on an empty
                // list.
                ASSERT_EQ(premuti.size(), 1) << premuti.join(' ').toStdString();
                EXPECT_TRUE(titoli.contains(premuti.front())) << premuti.front().toStdString();
            }
        }
        // Unloaded before the next row is opened, so that the next key presses do not meet two
        // windows of the table at once.
        f.Unload();
        // Called after each window, whichever it was, since the table does not say which rows
        // opened a field selection and Aperta does not own those windows.
        catalogue::ChiudiSelezioneCampi();
    }
    // The documents window's "&Certificati/Documenti" and "&CONFERMA" are among them.
    EXPECT_GT(condivisi, 0);
}

} // namespace
