#include "editor/MenuTestata.h"

#include "details/Dettagli.h"
#include "platform/forms/forms.h"
#include "shared/servizi/Orologio.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/VediCIN.h"
#include "shared/finestre/frmPRT.h"
#include "shared/servizi/Applicativi.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/programma.h"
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

void Mostra(const std::function<void()>& finestra)
{
    if (finestra)
        finestra();
}

// A maintenance window opened without a preset.
std::function<void()> Manutenzione(std::function<void()> FinestreMenu::*finestra)
{
    return [finestra] {
        Pulisci();
        Mostra(finestreMenu.*finestra);
    };
}

// A sibling program, with the customs direction as its only argument when `direzione`.
std::function<void()> Programma(const QString& nome, bool direzione)
{
    return [nome, direzione] {
        if (direzione)
            shared::applicativi.ArgomentoProgramma = shared::avvio.TipoImEx;
        shared::LanciaModulo(nome);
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

MenuTestata::MenuTestata(forms::Menu& base) : base_(base)
{
    Mu_CliOpe.Click = Programma(QStringLiteral("Clienti"), true);
    Mu_cmb.Click = [] {
        details::dettagli.DataCambio = shared::Oggi();
        Mostra(finestreMenu.GesCambi);
    };
    Mu_Colli.Click = [] {
        Pulisci();
        Mostra(finestreMenu.AggColli);
        shared::messaggi.NumeroErrore = 0;
    };
    Mu_uffic.Click = Manutenzione(&FinestreMenu::AggUffici);
    Mu_certif.Click = [] { Mostra(finestreMenu.AggDocum); };
    Mu_Menz.Click = Manutenzione(&FinestreMenu::Menzioni);
    Mu_RegPS.Click = Programma(QStringLiteral("ZadADov"), true);
    Mu_autoriz.Click = Manutenzione(&FinestreMenu::AggAutorizzEDI);
    Mu_LuoVis.Click = Manutenzione(&FinestreMenu::AggLuogV);
    Mu_taricCli.Click = Manutenzione(&FinestreMenu::TaricCli);
    Mu_ContiDB.Click = Manutenzione(&FinestreMenu::AggFido);
    Mu_Provincie.Click = Manutenzione(&FinestreMenu::AggProv);
    Mu_Local.Click = [] {
        // Plain maintenance: no postcode or locality to open on.
        tables::localita.CapLocalita.clear();
        tables::localita.NomeLocalita.clear();
        Mostra(tables::localita.MostraAggLocalita);
    };
    Mu_naz.Click = Manutenzione(&FinestreMenu::AggNazioni);
    Mu_Oper.Click = Manutenzione(&FinestreMenu::AggOperatori);
    Mu_Filiali.Click = Manutenzione(&FinestreMenu::AggFiliali);

    Mu_Tdog.Click = Manutenzione(&FinestreMenu::AggDogane);
    Mu_TdogCee.Click = Manutenzione(&FinestreMenu::AggUfCee);
    Mu_Ttar.Click = [] {
        shared::ricerche.RicercaDaMenu = true;
        Pulisci();
        Mostra(finestreMenu.GesTaric);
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
        shared::stampa.ModoStampa = shared::avvio.Spazio;
        shared::ScegliStampante();
    };
    Mu_abbprt.Click = [] {
        // The pairing table is opened afresh by the next procedure that needs it.
        shared::tabelleComuni.TabStampantiAperta = false;
        Mostra(finestreMenu.Stampanti);
    };

    Mu_cin.Click = [] {
        shared::VediCIN finestra;
        finestra.Show(forms::vbModal);
    };
    Mu_calc.Click = Programma(QStringLiteral("Ridazude"), false);
    Mu_ora.Click = Programma(QStringLiteral("Raroziv"), false);
    Mu_txt.Click = [] {
        // The editor starts in the texts folder; this program's folder is current again after.
        const QString cartella = shared::TrimSpazi(finestreMenu.CartellaTesti);
        const QString corrente = QDir::currentPath();
        const bool cambiata = !cartella.isEmpty() && QDir::setCurrent(cartella);
        shared::LanciaModulo(QStringLiteral("EDITOR"));
        if (cambiata)
            QDir::setCurrent(corrente);
    };
    Mu_Tulvo.Click = Programma(QStringLiteral("InfoTulvo"), false);
}

} // namespace editor
