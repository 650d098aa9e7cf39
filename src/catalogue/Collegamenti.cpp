/*
 * Connects windows that live in separate folders by storing a lambda in each slot of the editor,
 * search, details and tariff link tables. A window there calls its slot and the lambda opens the
 * target, so the caller's folder needs no include of the target's. Nothing is opened while wiring.
 * Lambdas that need an input or a result pass it through shared state such as parties::anagrafiche
 * and shared::ricerche, filled before the call and read back after it.
 */
#include "catalogue/Collegamenti.h"

#include "catalogue/GesParam.h"

#include "details/CollegamentiDettagli.h"
#include "details/GesSigil.h"
#include "editor/CollegamentiEditor.h"
#include "editor/FexTesta.h"
#include "model/Modello.h"
#include "parties/AggAutorizzEDI.h"
#include "parties/AggFido.h"
#include "parties/AggFiliali.h"
#include "parties/AggOperatori.h"
#include "parties/CercaFido.h"
#include "parties/Cercacli.h"
#include "parties/InsClie.h"
#include "parties/Soggetti.h"
#include "printing/PrintBol.h"
#include "shared/accesso/Ricerca.h"
#include "printing/Stampanti.h"
#include "search/CollegamentiRicerca.h"
#include "shared/servizi/StatoMessaggi.h"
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
#include "tariff/CollegamentiTariffa.h"
#include "tariff/AggTaric.h"
#include "tariff/GesTaric.h"
#include "tariff/Menzioni.h"
#include "tariff/TaricCli.h"

namespace catalogue {

// Running it again only replaces the stored lambdas, so it may be repeated after a reset. A slot
// takes its values when it is called, not when it is wired.
void CollegaFinestre()
{
    auto& e = editor::collegamenti();
    e.cercaCliente = [](model::ModelloAperto& aperto) {
        // RicercaAnagrafiche takes no argument, so the party type has to be in the shared state
        // before it starts.
        parties::anagrafiche.soggetti.TipoSoggetto = aperto.soggetti.TipoSoggetto;
        parties::RicercaAnagrafiche();
    };
    // The party entry shows itself only when its table opened (NumeroErrore back to 0).
    e.inserisciCliente = [](model::ModelloAperto& aperto) {
        parties::anagrafiche.soggetti.TipoSoggetto = aperto.soggetti.TipoSoggetto;
        parties::NuovaAnagrafica();
        // The error number is the only result of the entry, so it must be read straight after it,
        // before another operation can change it.
        return shared::messaggi.NumeroErrore == 0;
    };
    e.sigilli = [](model::Modello& modello) { details::MostraSigilli(modello); };
    e.AggAutorizzEDI = [] { parties::MostraAggAutorizzEDI(); };
    e.AggOperatori = [] { parties::MostraAggOperatori(); };
    e.AggFiliali = [] { parties::MostraAggFiliali(); };
    e.stampa = [](model::ModelloAperto& aperto) { printing::MostraStampaBolla(aperto); };
    // The account search of box 48, on the code typed: shown only when the code does not match
    // one account; the account chosen goes back to the header window, and a row picked in the
    // list gives the declaration its G code.
    e.cercaFido = [](model::ModelloAperto& aperto) {
        // Emptied so that a description left by an earlier search does not take part in this one.
        shared::ricerche.DescrizioneRicerca.clear();
        // The callback holds `aperto` by reference, so it may run only while that declaration is
        // alive.
        parties::RicercaFidi([&aperto] { aperto.RitornoDaRicerca = true; });
        aperto.soggetti.CodiceFidoScelto = parties::anagrafiche.fidi.CodiceFidoScelto;
        // Without a chosen debit account the declaration keeps the BolContoDebito it had.
        if (parties::anagrafiche.fidi.ContoDebitoScelto)
            aperto.modello.Testata.BolContoDebito = *parties::anagrafiche.fidi.ContoDebitoScelto;
    };
    e.AggFido = [] { parties::GestioneFidi(); };
    // Two slots, `uffici` and AggUffici, open the same window; a change of target belongs in both.
    e.uffici = [] { tables::MostraAggUffici(); };
    e.GesCambi = [] { tables::MostraGesCambi(); };
    e.AggUffici = [] { tables::MostraAggUffici(); };
    e.AggNazioni = [] { tables::MostraAggNazioni(); };
    e.AggDogane = [] { tables::MostraAggDogane(); };
    e.AggUfCee = [] { tables::MostraAggUfCee(); };
    e.AggProv = [] { tables::MostraAggProv(); };
    e.AggLocalita = [] { tables::MostraAggLocalita(); };
    e.AggColli = [] { tables::MostraAggColli(); };
    e.AggLuogV = [] { tables::MostraAggLuogV(); };
    e.AggDocum = [] { tariff::MostraAggDocum(); };
    e.Menzioni = [] { tariff::MostraMenzioni(); };
    e.TaricCli = [](const model::RecordTestata& testata) { tariff::MostraTaricCli(testata); };
    // Starts from an empty code and drops the result, unlike the search folder's slot of the same
    // name, which starts from CodiceRicerca and returns what was found.
    e.GesTaric = [] { tariff::CercaTaric(QString()); };
    e.Stampanti = [] { printing::MostraStampanti(); };
    e.cercaTaric = [] { return tariff::CercaTaric(shared::ricerche.CodiceRicerca); };
    e.aggiornaTaric = [] { tariff::MostraAggTaric(); };
    search::collegamenti().GesTaric = [] { return tariff::CercaTaric(shared::ricerche.CodiceRicerca); };
    search::collegamenti().PrintBol = [](model::ModelloAperto& bolla) { printing::MostraStampaBolla(bolla); };

    // The detail windows hand over the party type itself, not an open declaration.
    details::collegamenti().cercaParte = [](int tipoSoggetto) {
        parties::anagrafiche.soggetti.TipoSoggetto = tipoSoggetto;
        parties::RicercaAnagrafiche();
    };
    details::collegamenti().aggiornaTaric = [] { tariff::MostraAggTaric(); };
    details::collegamenti().AggDocum = [](int left, int top) { tariff::MostraAggDocum(left, top); };

    tariff::collegamenti().GesParam = [] { MostraParametri(); };
    // Sets no party type: the search works with the one last stored in parties::anagrafiche.
    tariff::collegamenti().cercaCliente = [] { parties::RicercaAnagrafiche(); };
}

} // namespace catalogue
