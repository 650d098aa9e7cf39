// The application menu of the header window: what each entry sets before its window, the
// code-table lookups, the printer entries, and the sibling programs with their arguments.
#include "Aiuto.h"

#include "editor/MenuTestata.h"
#include "platform/forms/testdriver.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/VediCIN.h"
#include "shared/finestre/frmPRT.h"
#include "shared/servizi/Applicativi.h"
#include "shared/servizi/Ini.h"
#include "support/attese.h"
#include "tables/Localita.h"

#include <QDir>
#include <QFile>

using namespace aiutoeditor;
namespace ft = forms::test;

namespace {

// Gives each test the menu object that belongs to the form itself, by reference, so an entry
// triggered here runs the same handler that a user's choice would run.
class MenuApplicativo : public ConNuovoModello {
protected:
    editor::MenuTestata& m() { return f->menuApplicativo; }
};

// Goes the whole way from the button to the entry: the click opens the menu, the driver picks a
// voice while it is up, and the form has to be still loaded once the menu is gone.
TEST_F(MenuApplicativo, IlPulsanteApreIlMenuELaVoceSceltaRientraNellaTestata)
{
    EXPECT_FALSE(f->mubase.Visible());
    int scelte = 0;
    // The hook is a counter instead of a window, so the choice can be seen without anything to
    // close.
    collegamenti.AggNazioni = [&] { ++scelte; };
    // Set up before the click, because it has to act on the menu while that is open.
    ft::ModalDriver menu("mubase",
                         [](forms::Form& w) { static_cast<editor::FexTesta&>(w).menuApplicativo.Mu_naz.trigger(); });
    ft::click(f->cmdMenu);
    forms::DoEvents();
    EXPECT_EQ(menu.runs(), 1);
    EXPECT_EQ(scelte, 1);
    EXPECT_TRUE(f->Loaded());
}

// Runs every entry of the table through one loop: the hook of the row is replaced by a lambda that
// looks at the shared search values at the moment the window would open.
TEST_F(MenuApplicativo, FinestreDiManutenzioneSenzaValoriIniziali)
{
    using F = editor::CollegamentiEditor;
    struct Caso {
        forms::Menu& voce;
        // A pointer to member lets the loop put its lambda into the hook of the row in hand; an
        // entry wired to another hook then shows up as zero openings.
        shared::Collegamento<void()> F::*finestra;
        bool pulisce; // CodiceRicerca and DescrizioneRicerca emptied before
    };
    // The three rows with false must leave the search values alone: for Mu_certif the hook still
    // finds "IT" and "ITALIA", for Mu_naz it finds both empty.
    const std::vector<Caso> casi = {
        {m().Mu_uffic, &F::AggUffici, true},   {m().Mu_certif, &F::AggDocum, false},
        {m().Mu_Menz, &F::Menzioni, true},     {m().Mu_autoriz, &F::AggAutorizzEDI, true},
        {m().Mu_LuoVis, &F::AggLuogV, true},   {m().Mu_ContiDB, &F::AggFido, true},
        {m().Mu_Provincie, &F::AggProv, true}, {m().Mu_naz, &F::AggNazioni, true},
        {m().Mu_Oper, &F::AggOperatori, true}, {m().Mu_Filiali, &F::AggFiliali, true},
        {m().Mu_Tdog, &F::AggDogane, true},    {m().Mu_TdogCee, &F::AggUfCee, true},
        {m().Mu_Colli, &F::AggColli, true},    {m().Mu_Ttar, &F::GesTaric, true},
        {m().Mu_abbprt, &F::Stampanti, false}, {m().Mu_cmb, &F::GesCambi, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce.Name().toStdString());
        // The lambda of the row before refers to a counter that went out of scope with its
        // iteration, so the hooks are emptied before the next one is set.
        collegamenti.senzaFinestre();
        // A lookup of a box left a code and a description behind.
        shared::ricerche.CodiceRicerca = "IT";
        shared::ricerche.DescrizioneRicerca = "ITALIA";
        int aperte = 0;
        collegamenti.*c.finestra = [&] {
            ++aperte;
            // Checked inside the hook, since what matters is the state the window finds on opening
            // and not the one left after it.
            EXPECT_EQ(shared::ricerche.CodiceRicerca.isEmpty(), c.pulisce);
            EXPECT_EQ(shared::ricerche.DescrizioneRicerca.isEmpty(), c.pulisce);
        };
        c.voce.trigger();
        EXPECT_EQ(aperte, 1);
    }
    // The client tariff codes, on the header of the model in hand.
    {
        collegamenti.senzaFinestre();
        shared::ricerche.CodiceRicerca = "IT";
        shared::ricerche.DescrizioneRicerca = "ITALIA";
        int aperte = 0;
        collegamenti.TaricCli = [&](const model::RecordTestata& t) {
            ++aperte;
            // Addresses are compared, not contents: a copy of the header with equal values would
            // fail, as what the window changed in it would be lost to the open model.
            EXPECT_EQ(&t, &aperto.modello.Testata);
            EXPECT_TRUE(shared::ricerche.CodiceRicerca.isEmpty());
            EXPECT_TRUE(shared::ricerche.DescrizioneRicerca.isEmpty());
        };
        m().Mu_taricCli.trigger();
        EXPECT_EQ(aperte, 1);
    }
    // An entry whose window is not there does nothing else.
    collegamenti.senzaFinestre();
    // With the hook empty the entry must neither call it nor put up a message.
    m().Mu_naz.trigger();
    EXPECT_TRUE(risposte.shown().empty());
}

// Each block plants a value that the entry has to change, then reads it either from inside the
// hook (before the window) or after trigger() returns (after the window).
TEST_F(MenuApplicativo, ValoriImpostatiPrimaEDopoLaFinestra)
{
    auto& w = collegamenti;
    // The tariff search runs as asked from the menu; the flag is down again afterwards.
    bool daMenu = false;
    // The flag is copied while the hook runs, because by the time trigger() returns it has to be
    // false again.
    w.GesTaric = [&] { daMenu = shared::ricerche.RicercaDaMenu; };
    m().Mu_Ttar.trigger();
    EXPECT_TRUE(daMenu);
    EXPECT_FALSE(shared::ricerche.RicercaDaMenu);

    // The package types report a table that cannot be opened; the error does not stay behind.
    w.AggColli = [] { shared::messaggi.NumeroErrore = 1; };
    m().Mu_Colli.trigger();
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);

    // The exchange rates window, which proposes its own date.
    int cambi = 0;
    w.GesCambi = [&] { ++cambi; };
    m().Mu_cmb.trigger();
    EXPECT_EQ(cambi, 1);

    // The localities as plain maintenance.
    tables::localita.CapLocalita = "16121";
    tables::localita.NomeLocalita = "GENOVA";
    int localita = 0;
    w.AggLocalita = [&] {
        ++localita;
        EXPECT_TRUE(tables::localita.CapLocalita.isEmpty());
        EXPECT_TRUE(tables::localita.NomeLocalita.isEmpty());
    };
    m().Mu_Local.trigger();
    EXPECT_EQ(localita, 1);

    // The printer pairing opens its table afresh.
    shared::tabelleComuni.TabStampantiAperta = true;
    // Starts as true, so the test also fails when the hook is not called at all.
    bool apertaAllaFinestra = true;
    w.Stampanti = [&] { apertaAllaFinestra = shared::tabelleComuni.TabStampantiAperta; };
    m().Mu_abbprt.trigger();
    EXPECT_FALSE(apertaAllaFinestra);
}

// These entries share one window, GesTab, and differ only in the table name they leave in
// NomeTabella before opening it.
TEST_F(MenuApplicativo, TabelleDoganaliNellaFinestraDiRicerca)
{
    struct Caso {
        forms::Menu& voce;
        const char* tabella;
    };
    const std::vector<Caso> casi = {
        {m().Mu_Tdich, "DICHIARAZIONI"},    {m().Mu_Tformu, "FORMULARI"},
        {m().Mu_Ttransito, "TIPITRANSITO"}, {m().Mu_Trese, "RESE"},
        {m().Mu_Tregimi, "REGIMI"},         {m().Mu_Tmezzi, "TIPIMEZZO"},
        {m().Mu_Toperaz, "TIPIOPERAZIONI"}, {m().Mu_Ttransaz, "TRANSAZIONI"},
        {m().Mu_Teson, "ESONERI"},          {m().Mu_Tprefe, "PREFERENZE"},
        {m().Mu_Ttribu, "TRIBUTI"},         {m().Mu_Tpagam, "TIPIPAGAMENTO"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tabella);
        // A code left by an earlier search; the window must come up with its code box blank, so
        // the entry has to clear it first.
        shared::ricerche.CodiceRicerca = "EX";
        // Created anew for each row, so runs() counts that row alone. Unload() ends the modal
        // window and lets trigger() return.
        ft::ModalWindow<shared::GesTab> driver("GesTab", [&](shared::GesTab& w) {
            EXPECT_EQ(shared::ricerche.NomeTabella, c.tabella);
            EXPECT_TRUE(w.CodTab.Text().trimmed().isEmpty());
            w.Unload();
        });
        c.voce.trigger();
        EXPECT_EQ(driver.runs(), 1);
    }
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(MenuApplicativo, TabellaDoganaleIllegibileNonApreLaFinestra)
{
    // The table is really removed, so the error comes from the database and not from a simulated
    // flag.
    shared::avvio.DbTabdog->execute("DROP TABLE PREFERENZE");
    // Answers each box as it appears, so the test does not depend on how many are shown.
    risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbCancel); };
    // Not expected to run; should the window open all the same, it is closed here and the test
    // fails on runs() instead of waiting for a user.
    ft::ModalWindow<shared::GesTab> driver("GesTab", [](shared::GesTab& w) { w.Unload(); });
    m().Mu_Tprefe.trigger();
    risposte.onShow = nullptr;
    EXPECT_EQ(driver.runs(), 0);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TABELLA PREFERENZE");
    EXPECT_FALSE(shared::ricerche.RicercaCaricata);
}

TEST_F(MenuApplicativo, StampanteECinNelleLoroFinestre)
{
    QString titolo;
    QString modo;
    {
        ft::ModalWindow<shared::frmPRT> driver("frmPRT", [&](shared::frmPRT& w) {
            // Caption and mode are copied out because the window is unloaded before the
            // expectations are reached.
            titolo = w.Caption();
            modo = w.ModoStampa();
            w.Unload();
        });
        m().Mu_stmp.trigger();
        EXPECT_EQ(driver.runs(), 1);
    }
    EXPECT_EQ(titolo, "STAMPANTI");
    // The mode is one blank, not an empty string.
    EXPECT_EQ(modo, " ");
    ft::ModalWindow<shared::VediCIN> cin("VediCIN", [](shared::VediCIN& w) { w.Unload(); });
    m().Mu_cin.trigger();
    EXPECT_EQ(cin.runs(), 1);
}

// The sibling programs: a script for each writes its arguments and its folder into
// "<name>.argomenti" beside it.
class Programmi : public MenuApplicativo {
protected:
    // The entries find their programs through the APPLICATIVI section, so each name is pointed at
    // its own script there.
    void SetUp() override
    {
        MenuApplicativo::SetUp();
        for (const char* nome : {"Clienti", "ZadADov", "Ridazude", "Raroziv", "EDITOR", "InfoTulvo"})
            shared::ScriviIni(shared::avvio.PercorsoIni, "APPLICATIVI", nome, script(nome));
    }
    QString script(const QString& nome)
    {
        const QString percorso = ditta.cartella() + nome + ".sh";
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes one item per line: for the single argument E that is "1", "E" and the folder;
        // with no arguments, "0" and the folder. The text goes to a .tmp file that is then
        // renamed, so a reader waiting for the final name does not meet a half-written one.
        file.write("#!/bin/sh\n"
                   "f=\"${0%.sh}.argomenti\"\n"
                   "printf '%s\\n' \"$#\" \"$@\" \"$(pwd -P)\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f\"\n");
        file.close();
        // Without the execute permission the script could not be started as a program.
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return percorso;
    }
    // The count, the arguments and the folder the program started in.
    QStringList ricevuti(const QString& nome)
    {
        const QString percorso = ditta.cartella() + nome + ".argomenti";
        // The program runs on its own, so its file has to be waited for. EXPECT and not ASSERT,
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(testsupport::AttendiFile(percorso)) << nome.toStdString() << " did not start";
        QFile file(percorso);
        file.open(QIODevice::ReadOnly);
        QStringList righe = QString::fromLocal8Bit(file.readAll()).split('\n');
        // The last line ends with a newline too, so the split leaves one empty piece at the end.
        righe.removeLast();
        // Removed so that a later call waits for a new start and does not read this result again.
        QFile::remove(percorso);
        return righe;
    }
};

TEST_F(Programmi, OgniVoceAvviaIlSuoProgrammaConISuoiArgomenti)
{
    shared::avvio.TipoImEx = "E";
    // Canonical, because the script reports its folder with pwd -P, which resolves symbolic links.
    const QString qui = QDir(QDir::currentPath()).canonicalPath();
    struct Caso {
        forms::Menu& voce;
        const char* programma;
        QStringList argomenti; // count first
    };
    const std::vector<Caso> casi = {
        {m().Mu_CliOpe, "Clienti", {"1", "E"}}, {m().Mu_RegPS, "ZadADov", {"1", "E"}},
        {m().Mu_calc, "Ridazude", {"0"}},       {m().Mu_ora, "Raroziv", {"0"}},
        {m().Mu_txt, "EDITOR", {"0"}},          {m().Mu_Tulvo, "InfoTulvo", {"0"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.programma);
        c.voce.trigger();
        // For Mu_CliOpe the whole list is "1", "E" and the current folder; for Mu_calc it is "0"
        // and the folder.
        EXPECT_EQ(ricevuti(c.programma), c.argomenti + QStringList{qui});
    }
    EXPECT_TRUE(risposte.shown().empty());
}

// The value holds blanks, a command substitution and a star: a shell would split it, run the touch
// and expand the star. It has to arrive as one argument, letter by letter.
TEST_F(Programmi, DirezioneConSpaziEUnSoloArgomentoSenzaShell)
{
    shared::avvio.TipoImEx = "I $(touch x) *";
    m().Mu_CliOpe.trigger();
    EXPECT_EQ(ricevuti("Clienti"), (QStringList{"1", "I $(touch x) *", QDir(QDir::currentPath()).canonicalPath()}));
    // The file that touch would have left in the current folder, had a shell read the value.
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/x"));
}

TEST_F(Programmi, EditorDeiTestiNellaCartellaDeiTesti)
{
    const QString qui = QDir::currentPath();
    const QString testi = ditta.cartella() + "testi";
    ASSERT_TRUE(QDir().mkpath(testi));
    m().CartellaTesti = testi;
    m().Mu_txt.trigger();
    EXPECT_EQ(ricevuti("EDITOR"), (QStringList{"0", QDir(testi).canonicalPath()}));
    // The folder is given to the started program only; changing it for the whole process would
    // move the relative paths of everything else.
    EXPECT_EQ(QDir::currentPath(), qui);
}

} // namespace
