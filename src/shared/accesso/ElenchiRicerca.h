#pragma once
// The lists of the code-table and locality lookup windows: their queries, their rows, and the
// fill with the long-list question at the 1001st row.
#include "platform/dao_values/dao_values.h"
#include "shared/accesso/DbAccess.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

namespace shared {

constexpr int MaxRigheElenco = 1000;
constexpr int MaxLunghezzaRicerca = 70;

// A list query: SQL text without values, and the values bound to it.
struct QueryElenco {
    QString sql;
    QVariantList parametri;
};

// GesTab: rows of `tabella` whose code (modo 1) or description (modo 2) contains `testo` as typed;
// mode 1 with a blank text lists the whole table. REGIMINAZCEE hides the other direction's rows.
// `limite` > 0 fetches at most that many rows, in the order of the list. With `indice`, the
// table's contains index (dao::Database::containsIndex), the rows are looked for through it with
// the MATCH `trova` (by default the whole text, when it is long enough); the rows are the same.
// Without, a description search walks the description's order through `percorso`, the index of
// description and code (dao::Database::walkIndex), when given.
QueryElenco QueryGesTab(const QString& tabella, const QString& testo, int modo, const QString& tipoImEx, int limite,
                        const QString& indice = QString(), const QString& trova = QString(),
                        const QString& percorso = QString());
// The same query on `db`: through the table's contains index when the table has one and some
// three characters of the text are held by fewer than MaxCandidatiIndice rows (else the walk in
// the list's order finds the first rows soon, through the table's walk index when it has one).
constexpr int MaxCandidatiIndice = 2000;
QueryElenco QueryGesTab(const ArchivioDati& db, const QString& tabella, const QString& testo, int modo,
                        const QString& tipoImEx, int limite);
// Gives a code table the contains index of GesTab's searches (code and description) and the walk
// index of description and code when it has none and its file can be written; false when the
// table stays without (its searches scan).
bool IndiceGesTab(const ArchivioDati& db, const QString& tabella);
// True when no byte of a text read (UTF-8) is past ASCII: its bytes are then its characters.
bool Ascii(QByteArrayView utf8);
// GesTab row: code column, " - ", description column (modo 1), or the other way round (modo 2).
QString RigaGesTab(const QString& codice, const QString& descrizione, int lunghezzaCodice, int lunghezzaDescrizione,
                   int modo);
// The code column of a GesTab row: the first `lunghezzaCodice` columns in code mode, the last in
// description mode (os::columnCount).
QString CodiceRigaGesTab(const QString& riga, int lunghezzaCodice, int modo);

// GesLocalita: localities whose name lies between `testo` and `testo` + "zzz".
QueryElenco QueryGesLocalita(const QString& testo, int limite);
// GesLocalita row: name (50), "-", postcode (5), "-", region (3), "-", province (2), "-", prefix (5).
QString RigaGesLocalita(const QString& localita, const QString& cap, const QString& regione, const QString& provincia,
                        const QString& prefisso);

// A list query read forward: runs the query, handing each row to the callback (after a retry the
// rows start again from row 0); false when it could not run, its failure reported by it.
using LeggiRiga = std::function<bool(const dao::TextRow&)>;
using LeggiQuery = std::function<bool(const QueryElenco&, const LeggiRiga&)>;
using CreaRiga = std::function<QString(const dao::TextRow&)>;
// Writes the row of a read row in `riga`, whose storage it reuses when it can.
using ScriviRiga = std::function<void(const dao::TextRow&, QString& riga)>;
// Runs a list query and builds its rows. With `risposta` 7 it fetches one row more than the list
// holds; on finding it, asks "OLTRE 1000 ELEMENTI: ESTRAGGO TUTTO?" (default button Yes when
// `siPredefinito`, else No) and keeps the answer in `risposta`: No stops at 1000 rows, Yes runs the
// query again without a limit. `riga` writes a row from a read row, in a text taken from `libere`
// (texts of rows a list let go, see RiempiLista) while it holds some; the texts of rows dropped
// go back to it.
QStringList RigheElenco(const std::function<QueryElenco(int limite)>& query, const LeggiQuery& leggi,
                        const ScriviRiga& riga, bool siPredefinito, int& risposta, QStringList& libere,
                        bool* aperta = nullptr);
// The rows of the two windows from a read row of their queries: GesTab's code and description (the
// description as TestoONullo reads it), GesLocalita's five columns; written in `riga`.
void RigaGesTab(const dao::TextRow& r, int lunghezzaCodice, int lunghezzaDescrizione, int modo, QString& riga);
void RigaGesLocalita(const dao::TextRow& r, QString& riga);
QString RigaGesTab(const dao::TextRow& r, int lunghezzaCodice, int lunghezzaDescrizione, int modo);
QString RigaGesLocalita(const dao::TextRow& r);
// The same rows as the row writers the two windows hand to RigheElenco.
ScriviRiga CreaRigaGesTab(int lunghezzaCodice, int lunghezzaDescrizione, int modo);
ScriviRiga CreaRigaGesLocalita();
// GesTab's own connection to the customs tables database (PercorsoTabdog); dao::Error when it
// does not open.
ArchivioDati ApriArchivioTabelle();

// GesTab's table `nome` of `db`, opened as it stands (dao::Error when it does not open).
TabellaDati ApriTabellaGesTab(const ArchivioDati& db, const QString& nome);
// The name of the table GesTab opened, as the database holds it: never text typed by the user.
QString NomeTabellaGesTab(const TabellaDati& tabella);
// The size of the field `campo` of `tabella` in `db` (dao::Error for a field it has not).
int LunghezzaCampo(const ArchivioDati& db, const QString& tabella, const QString& campo);
// A list query run on `db` (dao::Error when it does not run), each row handed to `riga`; the
// query is kept as the search in hand (ricerche.SqlRicerca, ParametriRicerca).
void LeggiRigheElenco(const ArchivioDati& db, const QueryElenco& q, const LeggiRiga& riga);
// The code and the description (Null read as "") of the row of `codice` of GesTab's table, on its
// primary index; nothing when there is none.
std::optional<std::pair<QString, QString>> TrovaCodiceGesTab(const TabellaDati& tabella, const QString& codice);
// GesLocalita's table, LOCALITA of the customs tables database on its primary index: dao::Error
// when it does not open, `mancante` when the database was never opened.
TabellaDati ApriTabellaLocalita(const QString& mancante);
// The size of the field `campo` of `tabella` in the customs tables database (dao::Error for a
// field it has not, or without the database).
int LunghezzaCampoTabelle(const QString& tabella, const QString& campo);
// A list query run on the customs tables database, kept as the search in hand as above; false
// without the database (nothing read).
bool LeggiRigheTabelle(const QueryElenco& q, const LeggiRiga& riga);

// Sorts rows as the sorted list boxes keep them.
void OrdinaRighe(QStringList& righe);
} // namespace shared
