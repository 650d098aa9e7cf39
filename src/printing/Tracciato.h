#pragma once
// The lines of a printed sheet as data: each line joins fields at fixed columns of the customs
// form, columns counted from 1 at the left margin, every column not named a blank.
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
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

// Line `riga` of a table of fields, its fields in column order whatever their order in the table.
template <class V>
QString RigaTabella(std::span<const CampoRiga<V>> tabella, int riga, const V& valori)
{
    std::vector<Pezzo> pezzi;
    for (const CampoRiga<V>& c : tabella)
        if (c.riga == riga)
            pezzi.push_back({c.colonna, c.larghezza, c.valore(valori)});
    std::stable_sort(pezzi.begin(), pezzi.end(), [](const Pezzo& a, const Pezzo& b) { return a.colonna < b.colonna; });
    return ComponiRiga(pezzi);
}

// Two tables of fields as one.
template <class V, std::size_t N, std::size_t M>
constexpr std::array<CampoRiga<V>, N + M> UnisciCampi(const CampoRiga<V> (&a)[N], const CampoRiga<V> (&b)[M])
{
    std::array<CampoRiga<V>, N + M> tutti{};
    std::copy(a, a + N, tutti.begin());
    std::copy(b, b + M, tutti.begin() + N);
    return tutti;
}

// The header fields the base sheet and the complementary sheets print alike, from the header
// record `t` of their values: box A's description, boxes 1 and 2's first three lines, box 3.
template <class V>
inline constexpr CampoRiga<V> kCampiComuniTestata[] = {
    {2, 49, 23, [](const V& v) -> QString { return v.t.BolADescrizione1.str(); }},
    {3, 49, 23, [](const V& v) -> QString { return v.t.BolADescrizione2.str(); }},
    {4, 1, 35, [](const V& v) -> QString { return v.t.Bol02Speditore1.str(); }},
    {4, 37, 3, [](const V& v) -> QString { return v.t.Bol01Formulario.str(); }},
    {4, 41, 1, [](const V& v) -> QString { return v.t.Bol01Dichiarazione.str(); }},
    {4, 43, 5, [](const V& v) -> QString { return v.t.Bol01Transito.str(); }},
    {4, 49, 23, [](const V& v) -> QString { return v.t.BolADescrizione3.str(); }},
    {5, 1, 35, [](const V& v) -> QString { return v.t.Bol02Speditore2.str(); }},
    {5, 49, 23, [](const V& v) -> QString { return v.t.BolADescrizione4.str(); }},
    {6, 1, 35, [](const V& v) -> QString { return v.t.Bol02Speditore3.str(); }},
    {6, 37, 2, [](const V& v) -> QString { return v.t.Bol03Casella1.str(); }},
    {6, 40, 2, [](const V& v) -> QString { return v.t.Bol03Casella2.str(); }},
};

// A number as its box of `larghezza` columns holds it: its text as formatted (`formattato`, "." the
// decimal separator) when that fits; else the stored value `valore` rounded once to the decimals the
// box has room for (no more than `formattato` has); a number whose whole part the box cannot hold
// fills it with "*", never a smaller number. `intero` false when the box does not hold it whole
// (the print says so, with the stored value as it reads back: VoceNumeroNonIntero).
struct NumeroRiquadro {
    QString testo;
    bool intero = true;
};
NumeroRiquadro NumeroNelRiquadro(const QString& formattato, double valore, int larghezza);

// The word of the notice between a stored number and what its box printed of it.
inline const QString kStampato = QStringLiteral(" STAMPATO ");
// A line of the notice of the numbers a box did not hold whole: the box (`riquadro`, "RIQUADRO 46
// DELL'ARTICOLO 1"), the stored value as it reads back ("." the decimal separator) and what printed.
QString VoceNumeroNonIntero(const QString& riquadro, double valore, const QString& stampato);

// `n` as the platform's plain number text: the shortest form that gives the value back, no
// thousands separator, the program's decimal separator.
QString TestoNumero(double n);

} // namespace printing
