#pragma once
// The dates of the declaration search. One instance, joined to the one reset (Stato.h).

#include "platform/dao_values/dao_values.h"
#include "shared/servizi/Stato.h"

#include <QDate>

namespace shared {

struct Ricerca {
    QDate DataLavoro = dao::zeroDate();       // date value 0 until a declaration is picked
    QDate DataRiferimento = dao::zeroDate();  // reference date of the rates; 0: today
    QDate DataLimiteLavoro = dao::zeroDate(); // never assigned
};
inline Ricerca ricerca;
SARVEL_STATO(ricerca);

} // namespace shared
