// Refused: 'Recordset' in namespace 'dao' does not name a type
// A window naming the data layer's recordset.
#include "shared/accesso/DbAccess.h"

dao::Recordset* Tabella(shared::TabellaDati& t);
