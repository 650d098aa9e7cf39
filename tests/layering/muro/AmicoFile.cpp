// Refused: no match for 'operator\*' \(operand type is 'shared::TabellaDati'\)
// A friend member function defined in a file of its own.
#include "shared/accesso/DbAccess.h"

struct Aiuto;
class Finestra {
    friend struct Aiuto;
    shared::TabellaDati tabella_;
};
struct Aiuto {
    static void Cancella(Finestra& w);
};

void Aiuto::Cancella(Finestra& w) { (*w.tabella_).deleteRow(); }
