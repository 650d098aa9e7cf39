#pragma once
// Program-wide values of the detail windows of an article, kept after the windows close; one
// instance, joined to the program's one reset.

#include "platform/dao/dao.h"
#include "shared/servizi/Stato.h"

#include <QDate>
#include <QString>

namespace details {

struct Dettagli {
    // Packages window: box 1 when it last closed, proposed to an article without packages.
    QString UltimoCodiceColli;
    // Invoice value window: the currency in the window, the rate in force (in full and as shown,
    // at most 8 characters) and the date from which it holds.
    QString CodiceValuta;
    double CambioInVigore = 0;
    QString TestoCambio;
    QDate DataCambio = dao::zeroDate();
    // Freight sign of the declaration's delivery term: "-" deducts the freight from the
    // statistical value. The header window sets it when it opens a model.
    QString SegnoNolo = QStringLiteral("+");
};
inline Dettagli dettagli;
SARVEL_STATO(dettagli);

} // namespace details
