#pragma once
// Table access of the printer pairing window: the rows of the pairing table (RsStampanti, opened
// by shared::ApriTabStampanti) read for the window and written back.

#include <QString>

#include <optional>
#include <vector>

namespace printing {

// A row of the pairing table as the window shows it (a null text is "").
struct AbbinamentoStampante {
    QString codice;              // PrtCodice, the document code
    QString stampante;           // PrtStampante
    QString documento;           // PrtDocumento
    QString chiedi;              // PrtChiedi
    std::optional<QString> font; // PrtFontName, nothing when null
    QString qualita;             // PrtQuality, null-safe (one blank)
    QString singolo;             // PrtSingolo, "N" when null
};

// The rows in the order of the key, from the first code on. dao::Error when they cannot be read.
std::vector<AbbinamentoStampante> LeggiAbbinamenti();

// Writes the rows back in one transaction: each row's printer, ask flag, font, quality and
// single-sheet flag over the row of its code, wherever it stands now (a row removed meanwhile is
// not written). Nothing else runs inside the transaction: no box waits while it holds the file. On a
// refused edit or update or any other error the whole transaction is rolled back, the report is
// shown once it has ended, and the result is false.
bool ScriviAbbinamenti(const std::vector<AbbinamentoStampante>& righe);

} // namespace printing
