/*
 * Turns a typed text into a range of destinations, queries it through the shared search state and
 * gathers each destination once. The name, SQL and values must be in that state before ApriTabDog
 * runs, and the table is closed again after reading.
 */
#include "editor/dati/UfficiPiede.h"

#include "model/Testo.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/accesso/Ricerca.h"
#include "platform/os/traccia.h"

namespace editor {

using shared::ricerche;

std::pair<QString, QString> LimitiDestinazioni(const QString& testo)
{
    QString prefisso = model::Trim(testo);
    const int blank = testo.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        prefisso = testo.left(blank + 1);
    // "ROMA" gives "ROMA" to "ROMAzzz"; "NEW YORK" gives "NEW " to "NEW zzz".
    return {prefisso, prefisso + QStringLiteral("zzz")};
}

Destinazioni CercaDestinazioni(const QString& testo, const QString& ufficioUscita)
{
    Destinazioni d;
    const auto [da, a] = LimitiDestinazioni(testo);
    shared::ChiudiTabDog();
    ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA");
    ricerche.SqlRicerca = QStringLiteral("SELECT CODICE, DESTINAZIONE FROM UFFICIUSCITA WHERE DESTINAZIONE >= ? "
                                         "AND DESTINAZIONE < ? ORDER BY DESTINAZIONE LIMIT %1")
                              .arg(MassimoDestinazioni);
    ricerche.ParametriRicerca = {da, a};
    shared::ApriTabDog(2);
    // The bound values belong to this query alone and must not stay behind for the next search.
    ricerche.ParametriRicerca.clear();
    if (ricerche.ModoTabDog == 0 || !ricerche.RsTabDog)
        return d;
    d.aperta = true;
    const QString uscita = model::Trim(ufficioUscita);
    try {
        dao::Recordset& rs = *ricerche.RsTabDog;
        // Counts rows read, including blank and repeated ones, so the list can be shorter than the
        // limit.
        for (int letti = 0; !rs.eof() && letti < MassimoDestinazioni; ++letti, rs.moveNext()) {
            const QString destinazione = model::Trim(shared::NullStr(rs[QStringLiteral("DESTINAZIONE")]));
            // A blank destination is an office of exit without one.
            if (destinazione.isEmpty())
                continue;
            const bool uscitaQui = model::Trim(shared::NullStr(rs[QStringLiteral("CODICE")])) == uscita;
            int riga = d.righe.indexOf(destinazione);
            if (riga < 0) {
                d.righe.append(destinazione);
                riga = int(d.righe.size()) - 1;
            }
            // Runs for repeated destinations too; if several rows match the office, the last one
            // decides.
            if (uscitaQui)
                d.proposta = riga;
        }
    } catch (const dao::Error& scartato) {
        // Rows read until the failure are offered.
        SARVEL_ERRORE_ATTESO(scartato);
    }
    shared::ChiudiTabDog();
    return d;
}

} // namespace editor
