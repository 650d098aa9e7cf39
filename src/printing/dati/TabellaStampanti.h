#pragma once
// Table access of the printers: the rows of the pairing table (RsStampanti, opened by
// shared::ApriTabStampanti) read for the pairing window and written back, the pairing a sheet's
// set-up seeks, and the printer models' escape sequences (MODELLICODA, MODELLIESC of DbTabdog).

#include <QString>

#include <optional>
#include <span>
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

// Opens the pairing table (shared::ApriTabStampanti) and puts it on the row of `codice`, else on
// that of `generico`; false when neither exists or the table does not open (reported by its
// opener). dao::Error when it cannot be read.
bool TrovaAbbinamento(const QString& codice, const QString& generico);
// A field of the pairing row found, null-safe (shared::NullStr); dao::Error when it cannot be read.
QString CampoAbbinamento(const char* nome);

// The printer model of the queue `nome` (MODELLICODA): its row, else that of the installed
// printer it is the description of. Nothing when DbTabdog is not open, there is no row or the
// table cannot be read (the defaults stay, without a message).
std::optional<QString> ModelloStampanteCoda(const QString& nome);

// The escape sequences of a printer model (MODELLIESC): the texts of the fields `campi` of its
// row, in their order, a null field as nothing; none when the model has no row. With
// `illeggibile` the table or a field could not be read, and `testi` holds the fields read before.
struct SequenzeModello {
    bool illeggibile = false;
    std::vector<std::optional<QString>> testi;
};
SequenzeModello LeggiSequenzeModello(const QString& modello, std::span<const char* const> campi);

} // namespace printing
