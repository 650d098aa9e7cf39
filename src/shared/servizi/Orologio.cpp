#include "shared/servizi/Orologio.h"

namespace shared {

QDate Oggi() { return orologio.GiornoFisso.isValid() ? orologio.GiornoFisso : QDate::currentDate(); }

void FissaOggi(const QDate& giorno) { orologio.GiornoFisso = giorno; }

} // namespace shared
