#pragma once
// The printer kept for the run; what belongs to one print is its job (printing::LavoroStampa).
// One instance, joined to the one reset (Stato.h).

#include "shared/servizi/Stato.h"

#include <QString>

namespace shared {

struct Stampa {
    QString NomeStampante; // device name of the printer in use, or the one picked last
};
inline Stampa stampa;
SARVEL_STATO(stampa);

} // namespace shared
