#pragma once
// The windows of higher libraries that the tariff windows open: one connection object, handed to
// each tariff window when it is made, filled by catalogue::CollegaFinestre.
#include "shared/finestre/Collegamento.h"

#include <vector>

namespace tariff {

struct CollegamentiTariffa {
    // The parameters window (GesParam), modal: where the consultation address is entered.
    shared::Collegamento<void()> GesParam{"tariff: parameters"};
    // The party search (Cercacli), modal, on ClienteTrovato's fiscal code or name for the class in
    // ClasseAnagrafica; ClienteTrovato holds the party chosen (code 0: none).
    shared::Collegamento<void()> cercaCliente{"tariff: party search"};

    std::vector<const shared::CollegamentoBase*> tutti() const { return {&GesParam, &cercaCliente}; }
};

// The program's connections of the tariff windows.
CollegamentiTariffa& collegamenti();

} // namespace tariff
