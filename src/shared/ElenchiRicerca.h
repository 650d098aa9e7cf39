#pragma once
// The lists of the code-table and locality lookup windows: their queries, their rows and the
// fill with the long-list question at the 1001st row. No widgets here.
#include "platform/dao/dao.h"
#include "platform/forms/controls.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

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
// `limite` > 0 fetches at most that many rows, in the order of the list.
QueryElenco QueryGesTab(const QString& tabella, const QString& testo, int modo, const QString& tipoImEx,
                        int limite);
// GesTab row: code column, " - ", description column (modo 1), or the other way round (modo 2).
QString RigaGesTab(const QString& codice, const QString& descrizione, int lunghezzaCodice,
                   int lunghezzaDescrizione, int modo);
// The code column of a GesTab row: the first `lunghezzaCodice` characters in code mode, the last in
// description mode.
QString CodiceRigaGesTab(const QString& riga, int lunghezzaCodice, int modo);

// GesLocalita: localities whose name lies between `testo` and `testo` + "zzz".
QueryElenco QueryGesLocalita(const QString& testo, int limite);
// GesLocalita row: name (50), "-", postcode (5), "-", region (3), "-", province (2), "-", prefix (5).
QString RigaGesLocalita(const QString& localita, const QString& cap, const QString& regione,
                        const QString& provincia, const QString& prefisso);

// A text field as the null-safe reader gives it (one blank for a null or blank value), read
// without going through a variant.
QString TestoONullo(const dao::Field& campo);

// Runs a list query and builds its rows. With `risposta` 7 it fetches one row more than the list
// holds; on finding it, asks "OLTRE 1000 ELEMENTI: ESTRAGGO TUTTO?" (default button Yes when
// `siPredefinito`, else No) and keeps the answer in `risposta`: No stops at 1000 rows, Yes runs the
// query again without a limit. `apri` opens the query (it reports its own failure and returns
// nullptr); `riga` builds a row from the current record.
using ApriQuery = std::function<std::unique_ptr<dao::Recordset>(const QueryElenco&)>;
using CreaRiga = std::function<QString(dao::Recordset&)>;
QStringList RigheElenco(const std::function<QueryElenco(int limite)>& query, const ApriQuery& apri,
                        const CreaRiga& riga, bool siPredefinito, int& risposta, bool* aperta = nullptr);

// Sorts rows as the sorted list boxes keep them.
void OrdinaRighe(QStringList& righe);
// Replaces the rows of the list with `righe`, in the list's order, with no row selected.
void RiempiLista(forms::ListBox& lista, QStringList righe);

} // namespace shared
