#pragma once
// The texts of a box error: centred in the dialog's width over a rule, with the offer to force
// the error ("FORZATURA DELL'ERRORE?") or without it.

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
