#pragma once
// The windows of higher libraries that the detail windows open: one connection object, handed
// to each detail window when it is made, filled by catalogue::CollegaFinestre.
#include "shared/finestre/Collegamento.h"

#include <vector>

namespace details {

struct CollegamentiDettagli {
    // The party search (Cercacli), modal, on ClienteTrovato's fiscal code or name for the kind of
    // party given (TipoSoggetto); ClienteTrovato holds the party chosen (code 0: none).
    shared::Collegamento<void(int TipoSoggetto)> cercaParte{"details: party search"};
    // The documents window's menu: the tariff record of TaricCorrente's code (AggTaric), modal;
    // the certificates (AggDocum), modal, at (left, top) in twips.
    shared::Collegamento<void()> aggiornaTaric{"details: tariff record"};
    shared::Collegamento<void(int left, int top)> AggDocum{"details: certificates"};

    std::vector<const shared::CollegamentoBase*> tutti() const { return {&cercaParte, &aggiornaTaric, &AggDocum}; }
};

// The program's connections of the detail windows.
CollegamentiDettagli& collegamenti();

} // namespace details
