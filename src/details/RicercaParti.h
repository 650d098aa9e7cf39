#pragma once
// What the safety and security window hands to the party search and gets back from it.

#include "shared/servizi/Stato.h"

#include <functional>

namespace details {

struct RicercaParti {
    // The party search window (`Cercacli`), shown modally on ClienteTrovato's fiscal code or name;
    // empty until the parties window exists, when nothing is chosen.
    std::function<void()> Cercacli;
    // Kind of party looked up: 1 exporter.
    int TipoSoggetto = 0;
};
inline RicercaParti ricercaParti;
SARVEL_STATO(ricercaParti);

// Shows the party search; without one, ClienteTrovato says that no party was chosen.
void MostraCercacli();

} // namespace details
