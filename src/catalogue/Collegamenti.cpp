#include "catalogue/Collegamenti.h"

#include "details/CollegamentiDettagli.h"
#include "details/GesSigil.h"
#include "details/RicercaParti.h"
#include "editor/CollegamentiEditor.h"
#include "editor/FexTesta.h"
#include "parties/Cercacli.h"
#include "parties/InsClie.h"
#include "parties/Soggetti.h"
#include "shared/servizi/programma.h"

namespace catalogue {

void CollegaFinestre()
{
    auto& e = editor::collegamenti();
    e.cercaCliente = [] {
        parties::soggetti.TipoSoggetto = editor::soggetti.TipoSoggetto;
        parties::RicercaAnagrafiche();
    };
    // The party entry shows itself only when its table opened (NumeroErrore back to 0).
    e.inserisciCliente = [] {
        parties::soggetti.TipoSoggetto = editor::soggetti.TipoSoggetto;
        parties::NuovaAnagrafica();
        return shared::messaggi.NumeroErrore == 0;
    };
    e.sigilli = [] { details::MostraSigilli(); };
    // Windows not built yet: the command that opens them does nothing else.
    e.cercaFido.senzaFinestra();
    e.uffici.senzaFinestra();
    e.stampa.senzaFinestra();
    e.GesCambi.senzaFinestra();
    e.AggColli.senzaFinestra();
    e.AggUffici.senzaFinestra();
    e.AggDocum.senzaFinestra();
    e.Menzioni.senzaFinestra();
    e.AggAutorizzEDI.senzaFinestra();
    e.AggLuogV.senzaFinestra();
    e.TaricCli.senzaFinestra();
    e.AggFido.senzaFinestra();
    e.AggProv.senzaFinestra();
    e.AggNazioni.senzaFinestra();
    e.AggOperatori.senzaFinestra();
    e.AggFiliali.senzaFinestra();
    e.AggDogane.senzaFinestra();
    e.AggUfCee.senzaFinestra();
    e.AggLocalita.senzaFinestra();
    e.GesTaric.senzaFinestra();
    e.Stampanti.senzaFinestra();
    e.cercaTaric.senzaFinestra();
    e.aggiornaTaric.senzaFinestra();

    details::collegamenti().cercaParte = [] {
        parties::soggetti.TipoSoggetto = details::ricercaParti.TipoSoggetto;
        parties::RicercaAnagrafiche();
    };
}

} // namespace catalogue
