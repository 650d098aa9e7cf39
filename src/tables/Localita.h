#pragma once
// The hand-off between the localities window and the windows that open it as a picker: the
// postcode or locality it opens on, and the postcode, locality and province it hands back.
#include "shared/servizi/Stato.h"

#include <QString>

namespace tables {

// Program-wide; one instance, reset with `localita = {}`.
struct Localita {
    QString CapLocalita;       // in: postcode to open on; out: postcode confirmed
    QString NomeLocalita;      // in: locality to open on; out: locality confirmed
    QString ProvinciaLocalita; // out: province of the locality confirmed
};
inline Localita localita;
SARVEL_STATO(localita);

} // namespace tables
