#pragma once
// Program-wide values of the party windows.
#include "shared/servizi/Stato.h"

namespace parties {

// Kinds of party that a window looks up or adds.
enum TipoParte : int { Esportatore = 1, Destinatario = 7, Cointestatario = 9 };

// One instance, reset with `soggetti = {}`.
struct Soggetti {
    int TipoSoggetto = 0; // kind of party being looked up or added (TipoParte)
};
inline Soggetti soggetti;
SARVEL_STATO(soggetti);

} // namespace parties
