#include "tables/Cambi.h"

#include "shared/servizi/programma.h"

namespace tables {

CambioTrovato CambioInVigore(dao::Recordset& cambi, const QString& valuta, const QDate& data, const QDate& dataIniziale)
{
    CambioTrovato r;
    cambi.setIndex(QStringLiteral("primaria"));
    cambi.seek(QStringLiteral("<="), QVariantList{valuta, data});
    if (cambi.noMatch())
        return r;
    // The row before the key may belong to another currency (codes compare as the index does), or
    // be the master row.
    if (cambi["CmbCodice"].text().trimmed().compare(valuta.trimmed(), Qt::CaseInsensitive) != 0)
        return r;
    const QDate dal = cambi["CmbData"].toDate();
    if (!dal.isValid() || dal <= dataIniziale)
        return r;
    r.trovato = true;
    r.cambio = cambi["CmbCambio"].toDouble();
    r.data = dal;
    return r;
}

CambioTrovato CambioInVigore(const QString& valuta, const QDate& data)
{
    if (!shared::avvio.DbTabdog)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle tabelle doganali non aperto."));
    auto rs = shared::avvio.DbTabdog->openTable(QStringLiteral("CAMBIDOGANALI"));
    return CambioInVigore(*rs, valuta, data, shared::avvio.DataIniziale);
}

} // namespace tables
