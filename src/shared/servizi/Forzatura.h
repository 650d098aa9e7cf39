#pragma once
// Texts of the error boxes of the entry windows: the message centred, a rule, and the offer to
// force the error.
#include <QString>

namespace shared {

// Blanks that centre `testo` (trailing blanks ignored) in `larghezza` columns: half the rest,
// rounded to nearest with halves to even.
int BlanksCentratura(const QString& testo, int larghezza);
// Centred text, "\n", `larghezza` "_", "\n\n", `rientro` blanks, "FORZATURA DELL'ERRORE?".
QString TestoForzatura(const QString& testo, int larghezza = 60, int rientro = 27);
// Centred text, "\n", `larghezza` "_", "\n" (an error that cannot be forced).
QString TestoErrore(const QString& testo, int larghezza = 60);

} // namespace shared
