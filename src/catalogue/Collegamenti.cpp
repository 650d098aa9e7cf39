#include "catalogue/Collegamenti.h"

#include "details/CollegamentiDettagli.h"
#include "details/GesSigil.h"
#include "details/RicercaParti.h"
#include "editor/FexPiede.h"
#include "editor/FexCorpo.h"
#include "editor/FexTesta.h"
#include "parties/Cercacli.h"
#include "parties/InsClie.h"
#include "parties/Soggetti.h"
#include "shared/servizi/programma.h"

namespace catalogue {

void CollegaFinestre()
{
    auto& testata = editor::finestreTestata;
    testata.cercaCliente = [] {
        parties::soggetti.TipoSoggetto = editor::soggetti.TipoSoggetto;
        parties::RicercaAnagrafiche();
    };
    // The party entry shows itself only when its table opened (NumeroErrore back to 0).
    testata.inserisciCliente = [] {
        parties::soggetti.TipoSoggetto = editor::soggetti.TipoSoggetto;
        parties::NuovaAnagrafica();
        return shared::messaggi.NumeroErrore == 0;
    };
    testata.sigilli = [] { details::MostraSigilli(); };
    testata.piede = [] { editor::ApriPiede(); };
    testata.articoli = [] { editor::MostraArticoli(); };
    testata.chiudiFigli = [] { editor::ChiudiArticoli(); };
    details::collegamenti().cercaParte = [] {
        parties::soggetti.TipoSoggetto = details::ricercaParti.TipoSoggetto;
        parties::RicercaAnagrafiche();
    };
}

} // namespace catalogue
