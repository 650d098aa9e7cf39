/*
 * Gives the detail windows their table data in two ways. One function runs its query at once and
 * passes each row to a callback; the other reads nothing and only leaves a query with its bounds
 * in shared::ricerche for whoever runs the list.
 */
#include "details/LettureDettagli.h"

#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

namespace details {

void LeggiCodiciTabella(const QString& nome, bool codiceIso,
                        const std::function<void(const QString& codice, const QString& descrizione)>& riga)
{
    const QString campo = codiceIso ? QStringLiteral("CodiceISO") : QStringLiteral("CODICE");
    try {
        // Only the column shown changes with `codiceIso`; the order stays that of CODICE, so ISO
        // codes may come out unsorted.
        shared::avvio.DbTabdog->readRows(
            QStringLiteral("SELECT %1, Descrizione FROM %2 ORDER BY CODICE").arg(campo, nome), {},
            [&](const dao::TextRow& r) {
                riga(r.text(0), r.text(1));
                return true;
            });
    } catch (const dao::Error& scartato) {
        // A row that cannot be read ends the list.
        SARVEL_ERRORE_ATTESO(scartato);
    }
}

void ImpostaRicercaTipiColli(const QString& descrizione)
{
    shared::ricerche.SqlRicerca =
        QStringLiteral("SELECT TclCodice, TclDescrizioneLingua1, TclAmmessoZeroValore FROM TabellaTipoColli WHERE "
                       "((TclDescrizioneLingua1) BETWEEN ? AND ?) ORDER BY TclDescrizioneLingua1");
    // The values follow the order of the two question marks: "CASSA" gives the bounds "CASSA " and
    // "CASSAzzz".
    shared::ricerche.ParametriRicerca = {descrizione + QLatin1Char(' '), descrizione + QStringLiteral("zzz")};
}

} // namespace details
