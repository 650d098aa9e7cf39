#include "editor/MenuTestata.h"

#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/VediCIN.h"
#include "shared/finestre/frmPRT.h"
#include "shared/servizi/Applicativi.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/Localita.h"

#include <QDir>

namespace editor {

namespace {

// Lookup input cleared, so that the next window opens without a preset.
void Pulisci()
{
    shared::ricerche.CodiceRicerca.clear();
    shared::ricerche.DescrizioneRicerca.clear();
}

using Finestra = shared::Collegamento<void()>;

// A maintenance window opened without a preset.
std::function<void()> Manutenzione(const Finestra& finestra)
{
    return [&finestra] {
        Pulisci();
        finestra();
    };
}

// A sibling program, with the customs direction as its only argument when `direzione`.
std::function<void()> Programma(const QString& nome, bool direzione)
{
    return [nome, direzione] {
        shared::LanciaModulo(nome, direzione ? QStringList{shared::avvio.TipoImEx} : QStringList{});
    };
}

std::function<void()> Tabella(const char* nome)
{
    return [nome] {
        shared::ricerche.NomeTabella = QString::fromLatin1(nome);
        GestisciTabella();
    };
}

} // namespace

void GestisciTabella()
{
    Pulisci();
    shared::RicercaTabella();
}

MenuTestata::MenuTestata(forms::Menu& base, const CollegamentiEditor& collegamenti, const model::Modello& modello)
    : base_(base), collegamenti_(collegamenti), modello_(modello)
{
    const CollegamentiEditor& c = collegamenti_;
    Mu_CliOpe.Click = Programma(QStringLiteral("Clienti"), true);
    // The rates window proposes its own date: the latest of the rates in force today, or today.
    Mu_cmb.Click = [this] { collegamenti_.GesCambi(); };
    Mu_Colli.Click = [this] {
        Pulisci();
        collegamenti_.AggColli();
        shared::messaggi.NumeroErrore = 0;
    };
    Mu_uffic.Click = Manutenzione(c.AggUffici);
    Mu_certif.Click = [this] { collegamenti_.AggDocum(); };
    Mu_Menz.Click = Manutenzione(c.Menzioni);
    Mu_RegPS.Click = Programma(QStringLiteral("ZadADov"), true);
    Mu_autoriz.Click = Manutenzione(c.AggAutorizzEDI);
    Mu_LuoVis.Click = Manutenzione(c.AggLuogV);
    Mu_taricCli.Click = [this] {
        Pulisci();
        collegamenti_.TaricCli(modello_.Testata);
    };
    Mu_ContiDB.Click = Manutenzione(c.AggFido);
    Mu_Provincie.Click = Manutenzione(c.AggProv);
    Mu_Local.Click = [this] {
        // Plain maintenance: no postcode or locality to open on.
        tables::localita.CapLocalita.clear();
        tables::localita.NomeLocalita.clear();
        collegamenti_.AggLocalita();
    };
    Mu_naz.Click = Manutenzione(c.AggNazioni);
    Mu_Oper.Click = Manutenzione(c.AggOperatori);
    Mu_Filiali.Click = Manutenzione(c.AggFiliali);

    Mu_Tdog.Click = Manutenzione(c.AggDogane);
    Mu_TdogCee.Click = Manutenzione(c.AggUfCee);
    Mu_Ttar.Click = [this] {
        shared::ricerche.RicercaDaMenu = true;
        Pulisci();
        collegamenti_.GesTaric();
        shared::ricerche.RicercaDaMenu = false;
    };
    Mu_Tdich.Click = Tabella("DICHIARAZIONI");
    Mu_Tformu.Click = Tabella("FORMULARI");
    Mu_Ttransito.Click = Tabella("TIPITRANSITO");
    Mu_Trese.Click = Tabella("RESE");
    Mu_Tregimi.Click = Tabella("REGIMI");
    Mu_Tmezzi.Click = Tabella("TIPIMEZZO");
    Mu_Toperaz.Click = Tabella("TIPIOPERAZIONI");
    Mu_Ttransaz.Click = Tabella("TRANSAZIONI");
    Mu_Teson.Click = Tabella("ESONERI");
    Mu_Tprefe.Click = Tabella("PREFERENZE");
    Mu_Ttribu.Click = Tabella("TRIBUTI");
    Mu_Tpagam.Click = Tabella("TIPIPAGAMENTO");

    Mu_stmp.Click = [] {
        shared::tastiera.TitoloFinestra = QStringLiteral("STAMPANTI");
        QString modo = shared::avvio.Spazio; // no print in hand
        shared::ScegliStampante(modo);
    };
    Mu_abbprt.Click = [this] {
        // The pairing table is opened afresh by the next procedure that needs it.
        shared::tabelleComuni.TabStampantiAperta = false;
        collegamenti_.Stampanti();
    };

    Mu_cin.Click = [] {
        shared::VediCIN finestra;
        finestra.Show(forms::vbModal);
    };
    Mu_calc.Click = Programma(QStringLiteral("Ridazude"), false);
    Mu_ora.Click = Programma(QStringLiteral("Raroziv"), false);
    Mu_txt.Click = [this] {
        // The editor starts in the texts folder; this program's folder is current again after.
        const QString cartella = shared::TrimSpazi(CartellaTesti);
        const QString corrente = QDir::currentPath();
        const bool cambiata = !cartella.isEmpty() && QDir::setCurrent(cartella);
        shared::LanciaModulo(QStringLiteral("EDITOR"));
        if (cambiata)
            QDir::setCurrent(corrente);
    };
    Mu_Tulvo.Click = Programma(QStringLiteral("InfoTulvo"), false);
}

} // namespace editor
