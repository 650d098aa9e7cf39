/*
 * Looks up the model catalogue through its recordset and cuts pages out of the search lists' SQL
 * queries. The catalogue reads choose the primary index, seek on it, and turn an engine error into
 * false or a shorter list. The page read lets errors through to its caller.
 */
#include "parties/dati/LettureSoggetti.h"

#include "platform/dao/dao.h"
#include "shared/servizi/Formato.h"
#include "platform/os/traccia.h"

namespace parties {

bool EsisteModelloCatalogo(const shared::TabellaDati& modelli, const QString& tipoImEx, const QString& codice)
{
    if (!modelli)
        return false;
    try {
        modelli->setIndex(QStringLiteral("primaria"));
        modelli->seek(QStringLiteral("="), QVariantList{tipoImEx, codice});
        return !modelli->noMatch();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return false;
    }
}

std::vector<VoceModello> ModelliDelTipo(const shared::TabellaDati& modelli, const QString& tipoImEx)
{
    std::vector<VoceModello> voci;
    if (!modelli)
        return voci;
    const QString direzione = shared::TrimSpazi(tipoImEx);
    try {
        modelli->setIndex(QStringLiteral("primaria"));
        modelli->seek(QStringLiteral(">="), QVariantList{tipoImEx});
        // The key starts with the direction, so its models stand together after the seek: the
        // first row of another direction ends the walk.
        for (; !modelli->noMatch() && !modelli->eof(); modelli->moveNext()) {
            if (shared::TrimSpazi(modelli->field("DicImEx").text()) != direzione)
                break;
            voci.push_back({modelli->field("DicCodice").text(), modelli->field("DicNome").text()});
        }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    return voci;
}

QStringList PaginaElenco(const shared::ArchivioDati& db, const shared::QueryElenco& query, qint64 saltate, int quante,
                         const shared::CreaRiga& riga)
{
    if (!db)
        throw shared::ArchivioNonAperto();
    shared::QueryElenco pagina = query;
    pagina.sql += QStringLiteral(" LIMIT ? OFFSET ?");
    // Bound after the query's own values because these two placeholders close the text: for rows
    // 101 to 150, 50 and then 100.
    pagina.parametri << quante << saltate;
    QStringList righe;
    righe.reserve(quante);
    db->readRows(pagina.sql, pagina.parametri, [&](const dao::TextRow& r) {
        righe << riga(r);
        return true;
    });
    return righe;
}

} // namespace parties
