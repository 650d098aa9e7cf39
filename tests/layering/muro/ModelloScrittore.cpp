// Refused: base operand of '->' has non-pointer type 'shared::TabellaDati'
// A member of a class template of the window's own, used with a handle.
#include "shared/accesso/DbAccess.h"

template <class T>
struct ScriviV {
    void operator()(T& t) const
    {
        t->edit();
        t->update();
    }
};

void Scrivi(shared::TabellaDati& t) { ScriviV<shared::TabellaDati>{}(t); }
