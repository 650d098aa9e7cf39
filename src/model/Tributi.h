#pragma once
// Box 47: the eight duty lines of an article (one row of ModelloTributi per article).

#include "model/Colonne.h"
#include "model/Testo.h"

#include <array>
#include <vector>

namespace model {

struct Modello;
struct TabelleModello;

inline constexpr int LineeTributi = 8;

// Per-line fields are indexed 1 to 8 (element 0 is not used).
struct RecordTributi {
    std::array<Testo<3>, 9> Bol47Tributo;
    std::array<Testo<10>, 9> Bol47Imponibile;
    std::array<Testo<10>, 9> Bol47Aliquota;
    std::array<Testo<10>, 9> Bol47Importo;
    std::array<Testo<1>, 9> Bol47Pagamento;
    std::array<Testo<1>, 9> Bol47Calcolo;
    Testo<11> Bol47TotaleImporto;
    Testo<1> Bol47TotalePagamento;
    // The text columns whose stored text is longer than their field, as read: left as they were
    // while the field is not changed.
    std::vector<NumeroLetto> NumeriLetti;

    bool operator==(const RecordTributi&) const = default;
};

// Base, rate and amount of each line as numbers (indexed 1 to 8), kept by the duty window.
struct RecordImportiTributi {
    std::array<double, 9> Imponibile{};
    std::array<double, 9> Aliquota{};
    std::array<double, 9> Importo{};

    bool operator==(const RecordImportiTributi&) const = default;
};

// The columns of ModelloTributi that the reader, the writer and the clearing routine walk.
std::span<const campi::Colonna<RecordTributi>> ColonneTributi();

// Blanks the duty lines, zeroes their numbers and the header's eight box 47 totals.
void PulisciTributi(Modello& m);
// Copies the current row of RsTributi into TributiArticolo and normalises the lines.
void LeggiTributi(Modello& m, TabelleModello& tab);
// Copies TributiArticolo into the current row of RsTributi (in insertion or edit) as article
// `articolo` of model `chiave`. Shows nothing: the first refused field ends the copy and its
// dao::Error goes to the caller.
void ScriviTributi(Modello& m, TabelleModello& tab, qint32 chiave, int articolo);

} // namespace model
