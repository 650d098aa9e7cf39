// Refused: base operand of '->' has non-pointer type 'shared::TabellaDati'
// A window writing through the handle it holds.
#include "shared/accesso/DbAccess.h"

void Scrivi(shared::TabellaDati& t)
{
    t->edit();
    t->update();
}
