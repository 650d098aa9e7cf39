// Refused: base operand of '->' has non-pointer type 'shared::TabellaDati'
// A std::function over a handle, taken as a parameter and held as a window's member.
#include "shared/accesso/DbAccess.h"

#include <functional>

struct Finestra {
    shared::TabellaDati tabella;
    std::function<void(shared::TabellaDati&)> scrivi = [](shared::TabellaDati& t) { t->update(); };
    void Esegui(const std::function<void(shared::TabellaDati&)>& f) { f(tabella); }
};

void Usa(Finestra& w)
{
    w.Esegui([](shared::TabellaDati& t) { t->edit(); });
    w.scrivi(w.tabella);
}
