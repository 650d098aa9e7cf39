#pragma once
// The table access' side of the handles a window holds (shared/servizi/Maniglie.h): what they
// hold, so that the table access reaches the database or the recordset inside (`->`, `*`) and
// makes handles of them.

#include "platform/dao/dao.h"
#include "shared/servizi/Maniglie.h"

namespace shared::dati {

template <class Uso>
struct Dentro<ArchivioDati, Uso> {
    using tipo = dao::Database;
};
template <class Uso>
struct Dentro<TabellaDati, Uso> {
    using tipo = dao::Recordset;
};

} // namespace shared::dati
