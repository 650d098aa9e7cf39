#pragma once
// Customs exchange rates (CAMBIDOGANALI of the code-table database): the rate of a currency in
// force at a date.

#include "platform/dao/dao.h"

#include <QDate>
#include <QString>

namespace tables {

// A rate in force: the rate (units of the currency per unit of national currency) and the date
// from which it holds. `trovato` false: the currency has no rate on or before that date.
struct CambioTrovato {
    bool trovato = false;
    double cambio = 0;
    QDate data;
};

// The latest row of `valuta` dated on or before `data` and after `dataIniziale`, the date of each
// currency's master row, which holds no rate. `cambi` is a table recordset on CAMBIDOGANALI; its
// index becomes "primaria" (CmbCodice, CmbData) and it is left on the row sought.
CambioTrovato CambioInVigore(dao::Recordset& cambi, const QString& valuta, const QDate& data,
                             const QDate& dataIniziale);

// The same on a table recordset of its own over the code-table database, with the start-up's base
// date; dao::Error when the table cannot be read.
CambioTrovato CambioInVigore(const QString& valuta, const QDate& data);

} // namespace tables
