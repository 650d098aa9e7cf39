#pragma once
// The start-up's table access on the data layer's own databases, for the start-up itself and the
// tests.
#include "catalogue/dati/Avvio.h"
#include "platform/dao/dao.h"

namespace catalogue {

// The longest direction the models database can store (the shorter of its BolImEx and DicImEx
// columns); 0 when unknown. A longer direction ends the start-up with a message.
int LunghezzaMassimaDirezione(dao::Database& db);

} // namespace catalogue
