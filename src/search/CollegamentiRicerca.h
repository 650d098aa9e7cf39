#pragma once
// The windows of other libraries that the declaration search opens: one connection object,
// handed to the window when it is made, filled by catalogue::CollegaFinestre.
#include "model/ModelloAperto.h"
#include "shared/finestre/Collegamento.h"

#include <vector>

namespace search {

struct CollegamentiRicerca {
    // The tariff search (GesTaric), modal, from the code in CodiceRicerca: true when a code was
    // chosen, then held by TaricCorrente (its 10 characters); false leaves TaricCorrente alone.
    shared::Collegamento<bool()> GesTaric{"search: tariff search"};
    // The print dialog (PrintBol), modal, on ChiaveModello: RsTestata stands on its header row,
    // the header's dates and cumulative flag, DataLavoro, DataRiferimento and the catalogue entry
    // are set.
    shared::Collegamento<void(model::ModelloAperto&)> PrintBol{"search: print dialog"};

    std::vector<shared::CollegamentoBase*> tutti() { return {&GesTaric, &PrintBol}; }
};

// The program's connections of the declaration search.
CollegamentiRicerca& collegamenti();

} // namespace search
