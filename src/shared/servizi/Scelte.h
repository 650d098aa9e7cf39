#pragma once
// Values that the small pickers hand back to their callers: the jump-to-box window and the
// package-type list.

#include <QString>
#include "shared/servizi/Stato.h"

namespace shared {

struct Scelte {
    // Jump-to-box window.
    int SaltaSinistra = 0; // left edge (twips, screen) at which it opens, set by the caller
    int SaltaAlto = 0;     // top edge (twips, screen), set by the caller
    int RiquadroSalto = 0; // the box chosen; 0 when the user left with Esc
    // Package-type list.
    QString CodiceColloScelto;      // empty when none was picked
    QString DescrizioneColloScelta; // empty when none was picked
    bool ColloScelto = false;       // false only when the picked type admits no zero value
};
inline Scelte scelte;
SARVEL_STATO(scelte);

} // namespace shared
