#pragma once
// Program-wide values of the party windows.
#include "shared/servizi/Stato.h"

#include <QString>
#include <optional>

namespace parties {

// Kinds of party that a window looks up or adds.
enum TipoParte : int { Esportatore = 1, Destinatario = 7, Cointestatario = 9 };

// The kind of party the party entry adds (and the search looks up).
struct Soggetti {
    int TipoSoggetto = 0; // kind of party being looked up or added (TipoParte)
};

// What the account search hands back.
struct Fidi {
    // The account chosen: the row picked, the one account the filters passed in matched, after
    // USCITA the code passed in; empty when nothing was chosen.
    QString CodiceFidoScelto;
    // The G code of the row picked in the list (the declaration's debit account); none for a
    // single match or USCITA.
    std::optional<QString> ContoDebitoScelto;
};

// The values the party windows are handed and hand back; one instance.
struct Anagrafiche {
    Fidi fidi;
    Soggetti soggetti;
};
inline Anagrafiche anagrafiche;
SARVEL_STATO(anagrafiche);

} // namespace parties
