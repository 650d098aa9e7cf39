#pragma once
// The deferred-payment accounts (TabellaFidi of the models database): the account as the account
// window reads and writes it, the query and the rows of the account search.
#include "platform/dao_values/dao_values.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/accesso/TabellaRecord.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace parties {

// Payment kinds of the VAT (G) and duty (F) schedules; F kind 0: one schedule for both.
enum TipoPagamento : int {
    PagamentoNessuno = 0,
    PagamentoDifferito = 1,
    PagamentoPeriodico = 2,
    PagamentoPeriodicoDifferito = 3
};
constexpr int RighePeriodo = 6;

// One schedule: kind, days of deferment, customs account code (six digits and a letter), and the
// six period rows of three two-character days (first, last, due; blanks where none).
struct ScadenzeFido {
    int tipo = PagamentoNessuno;
    int giorni = 0;
    QString codice;
    std::array<QString, RighePeriodo> periodi;
};

// An account as the account window handles it (every field but the box-50 replacement texts).
// Validity days are day serials, 0 for no date given.
struct RecordFido {
    QString Codice;
    QString Descrizione;
    qint32 Cliente = 0; // owner party, 0 for the firm's own account
    QString ObbligPI, ObbligR1, ObbligR2, ObbligR3, ObbligRap;
    qint32 Validita1 = 0;
    qint32 Validita2 = 0;
    double Massimale = 0;
    ScadenzeFido G;
    ScadenzeFido F;
};

// The account table of the models database on its primary index. Throws dao::Error, "Database
// dei modelli non aperto." when that database was never opened.
shared::TabellaDati ApriTabellaFidi();
// Closes the account table when open (a failure is traced and passed over) and lets it go.
void ChiudiTabellaFidi(shared::TabellaDati& rs);
// Deletes the account of `codice` when it is there: an empty Errore when deleted or not there,
// else the report of the refused seek or delete ("ERRORE CANCELLAZIONE" under "SARVEL: ERRORE
// DELETE" with the context word), to show.
shared::Errore EliminaFido(const shared::TabellaDati& rs, const QString& codice, const QString& contesto);
// The account of `codice`, sought on the table (which then stands on it); none when missing.
// `riga`, when given, gets every field of the row found.
std::optional<RecordFido> CercaRecordFido(const shared::TabellaDati& rs, const QString& codice,
                                          shared::RigaTabella* riga = nullptr);
// Writes `fido`: the row of its code is changed (put in edit first, so that it is compared under
// its lock) or added with the code. Nothing is written when the stored row is no longer as
// `mostrata` shows it: the change met comes back. A refusal at any step leaves no row in edit and
// throws the engine's dao::Error.
shared::Variazione ScriviFido(const shared::TabellaDati& rs, const RecordFido& fido,
                              const shared::RigaMostrata& mostrata);

// What the account search asks for: a code prefix, a piece of the description (trimmed here),
// the owner party (0: any), the firm's own accounts only, the expired ones instead of the valid
// ones, the sort column (0 to 9 of the list) and the mouse button (1 ascending, other descending).
struct FiltriFidi {
    QString codice;
    QString descrizione;
    qint32 cliente = 0;
    bool propri = false;
    bool scaduti = false;
    int colonna = 0;
    int tasto = 1;
};
constexpr int ColonneFidi = 10;
// The sort field of a list column, from a fixed table only.
QString CampoOrdineFidi(int colonna);

// The list query, every value bound (the code and the description as `LIKE ? ESCAPE '\'`, so "%",
// "_" and "\" typed match themselves). An account whose end of validity is 0 or missing has no
// end: it is valid; expired ones end before `oggi` (a day serial). Ordered by the sort field,
// then the owner and the code. Columns: CODICE, Descrizione, Cliente, CodFidoG, CodFidoF,
// ObbligR1, ObbligRap, Validita1, Validita2, Massimale and the owner's name.
shared::QueryElenco QueryFidi(const FiltriFidi& filtri, qint32 oggi);

// The ceiling as the list and the account window show it: a whole number without decimals, the
// locale's decimal separator otherwise (read back with either separator).
QString TestoMassimale(double massimale);

// The ten cells of a list row of the query, joined by `separatore`: code, description, the
// owner's name in 35 characters (blank for a party that no longer exists, empty for none), the G
// and F codes, obligor, representative, first and last day "dd/MM/yy" (empty when not given),
// ceiling with the locale's decimal separator.
QString RigaFido(const dao::TextRow& r, const QString& separatore);

// The list's row maker: RigaFido with `separatore`.
shared::CreaRiga CreaRigaFido(const QString& separatore);

// The day serial of `giorno` as QueryFidi takes it.
qint32 GiornoSeriale(const QDate& giorno);

} // namespace parties
