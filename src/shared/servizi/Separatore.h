#pragma once
// The decimal separator of the locale, found once in one place so that a test can fix it.
#include <QString>

namespace shared {

// "." or ",": one half converted to text with the process's locale, compared with "0.5"; or the
// separator a test has set.
QString SeparatoreDecimale();
// Fixes the separator ("." or ","); an empty text goes back to finding it from the locale.
void ImpostaSeparatoreDecimale(const QString& separatore);

} // namespace shared
