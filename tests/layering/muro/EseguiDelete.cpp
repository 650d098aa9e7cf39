// Refused: 'EseguiDelete' is not a member of 'shared'
// The record wrappers called on a handle's recordset.
#include "shared/accesso/DbAccess.h"

void Cancella(shared::TabellaDati& t) { shared::EseguiDelete(*t, QStringLiteral("CANCELLAZIONE")); }
