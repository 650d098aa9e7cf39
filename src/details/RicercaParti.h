#pragma once
// What the safety and security window hands to the party search (the search itself is a
// connection, CollegamentiDettagli.h).

#include "shared/servizi/Stato.h"

namespace details {

struct RicercaParti {
    // Kind of party looked up: 1 exporter.
    int TipoSoggetto = 0;
};
inline RicercaParti ricercaParti;
SARVEL_STATO(ricercaParti);

} // namespace details
