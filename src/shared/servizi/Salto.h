#pragma once
// Rules of the jump-to-box window and of the package-type list, apart from the windows.

#include <QString>
#include <optional>

namespace shared {

// The box number for the text typed in the jump window, or nullopt when it is refused (the box is
// emptied and keeps the focus). `tipo` is the numbering kind: "T" header (48 and 49 are its boxes
// 31 and 32, 31 to 47 are not its own), "U" duty lines, any other plain box numbers. A text that
// begins with A, B, C or D (either case) stands for box A (33), B (55), C (56) or D (57).
std::optional<int> NumeroRiquadro(const QString& testo, const QString& tipo, int minimo, int massimo);

// Caption of the jump window's label and the width of its entry, by numbering kind.
QString EtichettaSalto(const QString& tipo);
int LunghezzaSalto(const QString& tipo);

// A pick from the package-type list.
struct SceltaCollo {
    QString codice;
    QString descrizione;
    bool zeroValore = true; // false when the type admits no zero value
};

// The pick for a list row (code in characters 1-5, description 7-36, zero-value flag at 38, "N"
// for no); nullptr (no row selected, or the list left with USCITA) gives the empty pick.
SceltaCollo LeggiRigaColli(const QString* riga);

} // namespace shared
