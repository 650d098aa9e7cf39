/*
 * Two reads of the register series: a bounded query that gives the list rows, and the field sizes
 * taken from the shared recordset, which must be open before the call.
 */
#include "editor/dati/LettureProcedura.h"

#include "platform/dao/dao.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/StatoAvvio.h"

namespace editor {

QVector<RegistroPS> RegistriCarico(bool perGruppo, const QString& gruppo, int massimo)
{
    QVector<RegistroPS> righe;
    // A limit of 0 has to stop here, because the row callback adds its row before it tests the
    // limit.
    if (!shared::avvio.DbDogana || massimo <= 0)
        return righe;
    QString sql =
        QStringLiteral("SELECT SspCodice, SspDescrizione FROM TabellaSerieSemplificata WHERE SspCarScar = 'C'");
    QVariantList valori;
    if (perGruppo) {
        sql += QStringLiteral(" AND SspGruppoScarico = ?");
        valori << gruppo;
    }
    shared::avvio.DbDogana->readRows(sql, valori, [&](const dao::TextRow& r) {
        righe.push_back({r.text(0), r.text(1)});
        return righe.size() < massimo;
    });
    return righe;
}

QPair<int, int> LunghezzeSerie()
{
    dao::Recordset& serie = *shared::tabelleComuni.RsSerieSemplificata;
    return {serie["SspCodice"].size(), serie["SspDescrizione"].size()};
}

} // namespace editor
