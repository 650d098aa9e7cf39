#pragma once
// The lines of a printed sheet as data: each line joins fields at fixed columns of the customs
// form, columns counted from 1 at the left margin, every column not named a blank.
#include <QString>

#include <span>
#include <vector>

namespace printing {

// A text at a column, `larghezza` columns wide (os::columnCount): shorter is blank-filled, longer is printed
// whole and moves the rest of the line to the right (the line is a run of joined fields).
struct Pezzo {
    int colonna = 1;
    int larghezza = 0;
    QString testo;
};

// The line of the pieces, in column order; trailing blanks are kept.
QString ComponiRiga(std::span<const Pezzo> pezzi);

// One field of a line of a sheet: line, first column, width and the value, read from the values
// `V` of the sheet being printed.
template <class V>
struct CampoRiga {
    int riga;
    int colonna;
    int larghezza;
    QString (*valore)(const V&);
};

// Line `riga` of a table of fields.
template <class V>
QString RigaTabella(std::span<const CampoRiga<V>> tabella, int riga, const V& valori)
{
    std::vector<Pezzo> pezzi;
    for (const CampoRiga<V>& c : tabella)
        if (c.riga == riga)
            pezzi.push_back({c.colonna, c.larghezza, c.valore(valori)});
    return ComponiRiga(pezzi);
}

// `n` as the platform's plain number text: the shortest form that gives the value back, no
// thousands separator, the program's decimal separator.
QString TestoNumero(double n);

} // namespace printing
