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

// The declaration and reference dates of one declaration in hand, for as long as the object
// lives; then back to 0: a model opened, created or printed afterwards never carries them. The
// print may move the reference date meanwhile (today, the declaration date): that goes too.
class DateDellaDichiarazione {
public:
    DateDellaDichiarazione(const QDate& lavoro = dao::zeroDate(), const QDate& riferimento = dao::zeroDate())
    {
        ricerca.DataLavoro = lavoro;
        ricerca.DataRiferimento = riferimento;
    }
    ~DateDellaDichiarazione()
    {
        ricerca.DataLavoro = dao::zeroDate();
        ricerca.DataRiferimento = dao::zeroDate();
    }
    DateDellaDichiarazione(const DateDellaDichiarazione&) = delete;
    DateDellaDichiarazione& operator=(const DateDellaDichiarazione&) = delete;
};

} // namespace shared
