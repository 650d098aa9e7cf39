// Refused: base operand of '->' has non-pointer type 'shared::TabellaDati'
// A helper holding the window through a template parameter.
#include "shared/accesso/DbAccess.h"

struct Finestra {
    shared::TabellaDati tabella;
};

template <class W>
void Aggiungi(W& w)
{
    w.tabella->addNew();
}

void Usa(Finestra& w) { Aggiungi(w); }
