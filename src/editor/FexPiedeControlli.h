#pragma once
// Checks of the footer window's boxes, apart from the window: one box, or every box from a
// position, on a copy of the box texts; and the message of each error.

#include "editor/CasellePiede.h"

#include <QString>
#include <array>

namespace editor {

// The texts of the footer window's boxes, by box (CasellaPiede).
using TestiPiede = std::array<QString, NumeroCasellePiede>;

// Checks box `n` alone (n below 100) or every box from position n - 100 onwards, in box order,
// and returns the first box in error (0 none). The destination holding a known office is
// rewritten in `testi` as code, blank and description. `esitoPiva` takes the result of the check
// of the principal's VAT number. An error of the guarantee (cpGarTipo to cpGarUfficio) about an
// empty box is dropped outside transit, and ends the check there. The code-table lookups report
// their own failures; a failed lookup counts as a code not found.
int ControllaCasellePiede(TestiPiede& testi, int n, bool transito, QString& esitoPiva);

// The text of the error of box `numero` (not centred).
QString MessaggioPiede(int numero, const QString& esitoPiva);

} // namespace editor
