#pragma once
// The program's one clock: "today" for every rule that depends on the date. A test fixes the day
// with FissaOggi; the reset of the program state gives the system's date back.
#include <QDate>

namespace shared {

// Today: the fixed day when one is set, otherwise the system's date.
QDate Oggi();
// Fixes today at `giorno` (a null date gives the system's date back).
void FissaOggi(const QDate& giorno);

} // namespace shared
