#pragma once
// Program-wide values fixed by the start-up and read by the other windows.
#include "shared/servizi/Stato.h"
#include <QString>

namespace catalogue {

struct Principale {
    int LarghezzaPrincipale = 0; // design width of the main window, twips
    int AltezzaPrincipale = 0;   // design height of the main window, twips
};
inline Principale principale;
SARVEL_STATO(principale);

} // namespace catalogue
