// Refused: 'dao::Recordset' has not been declared
// A member pointer into the data layer kept in a struct and called through std::invoke.
#include "shared/accesso/DbAccess.h"

#include <functional>

struct Passo {
    void (dao::Recordset::*azione)();
};

void Usa(shared::TabellaDati& t)
{
    const Passo p{&dao::Recordset::edit};
    std::invoke(p.azione, *t);
}
