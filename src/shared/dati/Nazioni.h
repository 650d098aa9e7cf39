#pragma once
// The country lookups' own recordsets (shared/accesso/Nazioni.h).
#include "platform/dao/dao.h"

#include <memory>

namespace shared {

// NAZIONI kept open for the country lookups, one recordset per index, on the tables database
// `db` (reopened when that handle is replaced or closed). Each seek reads the file again, so a
// country another program adds is found at once.
struct TabellaNazioni {
    std::weak_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> primaria;
    std::unique_ptr<dao::Recordset> codiceIso;
    std::unique_ptr<dao::Recordset> secondaria;
};
// The one kept by the lookups, to look at (tests).
const TabellaNazioni& TabellaNazioniAperta();

} // namespace shared
