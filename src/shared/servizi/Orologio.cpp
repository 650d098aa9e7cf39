/*
 * Holds one day that replaces the system's date while it is valid; otherwise each call of Oggi
 * asks the system again.
 */
#include "shared/servizi/Orologio.h"

#include "shared/servizi/Stato.h"

namespace shared {

namespace {

struct StatoOrologio {
    QDate GiornoFisso; // null: the system's date
};
StatoOrologio orologio;
SARVEL_STATO(orologio);

} // namespace

QDate Oggi() { return orologio.GiornoFisso.isValid() ? orologio.GiornoFisso : QDate::currentDate(); }

void FissaOggi(const QDate& giorno) { orologio.GiornoFisso = giorno; }

} // namespace shared
