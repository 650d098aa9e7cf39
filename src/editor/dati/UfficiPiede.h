#pragma once
// Table access of the footer window: the destinations recorded against the offices of exit,
// offered for the office of destination (box 53 of the form).

#include <QString>
#include <QStringList>
#include <utility>

namespace editor {

// At most this many offices of exit are read by one destination search.
inline constexpr int MassimoDestinazioni = 100;

// The bounds of the search for a typed text: the trimmed text, or, when it holds a blank, its
// text up to and including the first blank; the upper bound is that prefix followed by "zzz".
std::pair<QString, QString> LimitiDestinazioni(const QString& testo);

struct Destinazioni {
    bool aperta = false; // the query could run (its failure has been reported)
    QStringList righe;   // destinations in order, each once
    int proposta = 0;    // the row of the header's office of exit, 0 when none
};

// The destinations of UFFICIUSCITA between the bounds of `testo`, in destination order, the first
// MassimoDestinazioni offices read; a destination met again is not repeated, but the office of
// exit `ufficioUscita` (trimmed code) still proposes its row.
Destinazioni CercaDestinazioni(const QString& testo, const QString& ufficioUscita);

} // namespace editor
