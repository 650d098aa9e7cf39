/*
 * Places the open header table on one declaration and reads the few fields the print needs first.
 * The two functions share the position of RsTestata: LeggiTestataStampa seeks nothing, so
 * TrovaBolla must have returned true before it.
 */
#include "search/dati/BollaScelta.h"

#include "shared/dati/Registri.h"
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "shared/accesso/DbAccess.h"

namespace search {

bool TrovaBolla(model::TabelleModello& tabelle, qint32 chiave)
{
    dao::Recordset& rs = *tabelle.RsTestata;
    // The seek searches the current index, so this comes first.
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), chiave);
    return !rs.noMatch();
}

TestataStampa LeggiTestataStampa(model::TabelleModello& tabelle)
{
    dao::Recordset& rs = *tabelle.RsTestata;
    const auto data = [&rs](const char* campo) {
        const QVariant v = rs.field(campo).value();
        return v.isNull() ? dao::zeroDate() : rs.field(campo).toDate();
    };
    TestataStampa t;
    t.dataDichiarazione = data("BolDataDichiarazione");
    t.dataAccettazione = data("BolDataAccettazione");
    t.dichiarante = shared::NullStr(rs.field("BolDichiarante"));
    t.cumulativa = shared::NullStr(rs.field("BolCumulativa"));
    return t;
}

} // namespace search
