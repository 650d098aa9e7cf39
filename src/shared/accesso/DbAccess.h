#pragma once
// Table opening with its Retry/Cancel report, the error reports of the table access and the
// null-safe readers of a value (the record wrappers: shared/dati/Registri.h).
#include "platform/dao_values/dao_values.h"
#include "shared/servizi/Maniglie.h"
#include "shared/servizi/Errore.h"
#include "shared/servizi/Stato.h"

#include <QString>
#include <QVariant>

namespace shared {

// The error a window reports when the database it reads was never opened.
inline dao::Error ArchivioNonAperto(const QString& testo) { return dao::Error(dao::errObjectClosed, testo); }
// The same with the engine's own description.
inline dao::Error ArchivioNonAperto() { return dao::Error(dao::errObjectClosed); }
// The error number a window reports for a row it looked for and did not find.
inline constexpr int NessunRecordCorrente = dao::errNoCurrentRecord;

// The shared table recordsets with their open flags, and the printer-pairing database.
struct TabelleComuni {
    TabellaDati RsSerieSemplificata;
    bool TabSerieAperta = false;
    TabellaDati RsSicur;
    bool TabSicurAperta = false;
    TabellaDati RsUnlocode;
    bool TabUnlocodeAperta = false;
    TabellaDati RsStampanti;
    bool TabStampantiAperta = false;
    TabellaDati RsModelli;
    bool TabModelliAperta = false;
    ArchivioDati DbAbbPrt;
};
inline TabelleComuni tabelleComuni;
SARVEL_STATO(tabelleComuni);

void ApriTabSerie();
void ChiudiTabSerie();
void ApriTabSicur();
void ChiudiTabSicur();
void ApriTabUnlocode();
void ChiudiTabUnlocode();
void ApriTabStampanti();
void ChiudiTabStampanti();
void ApriTabModelli();
void ChiudiTabModelli();

// Opener shared by the table openers: opens `table` of `db` into `rs` (index "primaria" when
// `primaria`) and sets `flag` once it is open; on failure asks Retry/Cancel under `titolo`, the
// prompt holding the engine's description alone.
void ApriTabella(const ArchivioDati& db, const QString& table, bool primaria, const QString& titolo, TabellaDati& rs,
                 bool& flag);
// One attempt of ApriTabella, showing nothing: its failure is the Retry/Cancel box it would ask
// (an empty Errore when the table is open).
Errore ProvaApriTabella(const ArchivioDati& db, const QString& table, bool primaria, const QString& titolo,
                        TabellaDati& rs, bool& flag);
// The Retry/Cancel box of a table that did not open: the error number, ": " and the description,
// warning icon, under `titolo` (kept in TestoMessaggio). True on Retry, after RiprovaDopoPausa.
bool RiprovaApertura(const QString& titolo, const dao::Error& e);
// The answer of the Retry/Cancel box of an opening that failed: true on Retry, once a pause with
// the hourglass has given another program time to let the file go (an opening refused at once is
// not tried again and again).
bool RiprovaDopoPausa(int risposta);
// Closer: closes and releases when the flag is true, then clears the flag.
void ChiudiTabella(TabellaDati& rs, bool& flag);
// The data layer's waits for files another program holds, shown: the hourglass over the windows
// as they stand, kept so at every pause (its action's budget ending with the action), the long
// wait's notice, and the box of a data folder whose locks other programs do not see.
void CollegaAttese();
// A window's table closed and released; a close the engine refuses is traced and passed over.
void ChiudiTabellaDati(TabellaDati& rs);
// The rows this program holds in edit unlocked for the others, before a forced exit; a refusal
// is traced and passed over.
void RilasciaBlocchi();

// The wrappers' report of a refused record operation: operation line ("ERRORE AGGIORNAMENTO"),
// context word, "Errore:  " number " - " description, under `titolo`. Returns the error number.
int MostraErroreRecord(const QString& riga, const QString& titolo, const QString& contesto, const dao::Error& e);
// The same report for a table that cannot be read ("ERRORE LETTURA" under "SARVEL: ERRORE"): the
// window shows no value in place of what it could not read.
int MostraErroreLettura(const QString& contesto, const dao::Error& e);
// A table that cannot be read, under its own title ("ERRORE IN APERTURA TABELLA ..."): the error
// number, ": " and the description, OK only, critical icon. Returns the error number.
int MostraErroreTabella(const QString& titolo, const dao::Error& e);
// The same report as a value, for code that shows nothing (the box is critical, OK only).
Errore ErroreRecord(const QString& riga, const QString& titolo, const QString& contesto, const dao::Error& e);
// The report of a record write refused ("ERRORE AGGIORNAMENTO" under "SARVEL: ERRORE UPDATE").
Errore ErroreAggiornamento(const QString& contesto, const dao::Error& e);
// A report shown (nothing for an empty one); its error number.
int MostraRapporto(const Errore& e);
// The report of EseguiUpdate for a store refused outside it (a commit); returns the error number.
int MostraErroreUpdate(const dao::Error& e, const QString& contesto);

// Null-safe readers. NullStr: the value as text, or the default (one blank when none or blank)
// for a null, blank or NUL-led value. NullNum: the value's text when numeric, otherwise "0".
QString NullStr(const QVariant& value, const QVariant& def = QVariant());
QString NullNum(const QVariant& value);

} // namespace shared
