#pragma once
// The windows of other libraries that the model windows open (the header window, its menu, the
// articles window and the co-holders): one connection object, handed to each of those windows
// when it is made, filled by catalogue::CollegaFinestre at start-up. The articles and footer
// windows belong to this library and are called directly.
#include "model/ModelloAperto.h"
#include "shared/finestre/Collegamento.h"

#include <vector>

namespace editor {

struct CollegamentiEditor {
    // Header window and co-holders.
    // The party search and entry, for the model's party kind (soggetti.TipoSoggetto).
    shared::Collegamento<void(model::ModelloAperto&)> cercaCliente{"editor: party search"}; // Cercacli, modal
    // InsClie: false when its table did not open.
    shared::Collegamento<bool(model::ModelloAperto&)> inserisciCliente{"editor: party entry"};
    shared::Collegamento<void(model::ModelloAperto&)> cercaFido{
        "editor: account search"};                                        // CercaFido: load, show unless one match
    shared::Collegamento<void()> uffici{"editor: offices of exit"};       // AggUffici, modal, on CodiceRicerca
    shared::Collegamento<void(model::Modello&)> sigilli{"editor: seals"}; // GesSigil, modal
    shared::Collegamento<void(model::ModelloAperto&)> stampa{
        "editor: print dialog"}; // PrintBol, modal, on the model edited

    // The header window's menu: maintenance windows, each modal.
    shared::Collegamento<void()> GesCambi{"menu: exchange rates"};
    shared::Collegamento<void()> AggColli{"menu: package types"};    // loaded, shown only when NumeroErrore is 0
    shared::Collegamento<void()> AggUffici{"menu: offices of exit"}; // on CodiceRicerca
    shared::Collegamento<void()> AggDocum{"menu: certificates"};
    shared::Collegamento<void()> Menzioni{"menu: coded mentions"};
    shared::Collegamento<void()> AggAutorizzEDI{"menu: EDI authorisations"};
    shared::Collegamento<void()> AggLuogV{"menu: places of inspection"};
    shared::Collegamento<void(const model::RecordTestata&)> TaricCli{
        "menu: client tariff codes"}; // loaded, shown only when NumeroErrore is 0
    shared::Collegamento<void()> AggFido{"menu: debit accounts"};
    shared::Collegamento<void()> AggProv{"menu: provinces"};
    shared::Collegamento<void()> AggNazioni{"menu: countries"};
    shared::Collegamento<void()> AggOperatori{"menu: operators"};
    shared::Collegamento<void()> AggFiliali{"menu: branches"};
    shared::Collegamento<void()> AggDogane{"menu: Italian customs offices"};
    shared::Collegamento<void()> AggUfCee{"menu: EU customs offices"};
    shared::Collegamento<void()> AggLocalita{"menu: localities"}; // on CapLocalita and NomeLocalita
    shared::Collegamento<void()> GesTaric{"menu: tariff search"};
    shared::Collegamento<void()> Stampanti{"menu: printer pairing"};

    // Articles window.
    shared::Collegamento<bool()> cercaTaric{"articles: tariff search"}; // GesTaric on CodiceRicerca: true when chosen
    shared::Collegamento<void()> aggiornaTaric{"articles: tariff record"}; // AggTaric on TaricCorrente's code

    std::vector<shared::CollegamentoBase*> tutti();
    // Every connection does nothing: a test whose window opens no other window.
    void senzaFinestre();
};

// The program's connections of the model windows.
CollegamentiEditor& collegamenti();

} // namespace editor
