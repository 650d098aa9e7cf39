#pragma once
// The windows of higher libraries that the detail windows open: one connection object, handed
// to each detail window when it is made, filled by catalogue::CollegaFinestre.
#include "shared/finestre/Collegamento.h"

#include <vector>

namespace details {

struct CollegamentiDettagli {
    // The party search (Cercacli), modal, on ClienteTrovato's fiscal code or name for the kind of
    // party in ricercaParti.TipoSoggetto; ClienteTrovato holds the party chosen (code 0: none).
    shared::Collegamento<void()> cercaParte{"details: party search"};

    std::vector<const shared::CollegamentoBase*> tutti() const { return {&cercaParte}; }
};

// The program's connections of the detail windows.
CollegamentiDettagli& collegamenti();

} // namespace details
