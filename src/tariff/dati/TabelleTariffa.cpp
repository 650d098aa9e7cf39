/*
 * Looks up one coded mention by its code in the shared customs database, and records which
 * commodity codes a client uses, leaving that write to AggiungiTaricCli.
 */
#include "tariff/dati/TabelleTariffa.h"

#include "platform/dao/dao.h"
#include "shared/servizi/StatoAvvio.h"
#include "tariff/dati/TabelleClienti.h"
#include "platform/os/traccia.h"

namespace tariff {

RecordMenzione LeggiMenzione(const QString& codice)
{
    RecordMenzione m;
    const QString chiave = codice.trimmed();
    const auto& db = shared::avvio.DbDogana;
    if (chiave.isEmpty() || !db)
        return m;
    try {
        auto rs = db->openSnapshot(QStringLiteral("SELECT * FROM TabellaMenzioni WHERE MenzCodice = ?"), {chiave});
        if (rs->eof())
            return m;
        m.CodiceMenzione = (*rs)["MenzCodice"].text();
        for (int i = 0; i < NumeroTestiMenzione; ++i) {
            try {
                // Each text has its own try, so that one unreadable field does not lose the code
                // and the other texts.
                m.impostaTesto(i, (*rs)[CampiMenzione[size_t(i)]].text());
            } catch (const dao::Error& scartato) {
                // a field that cannot be read leaves its text blank
                SARVEL_ERRORE_ATTESO(scartato);
            }
        }
    } catch (const dao::Error& scartato) {
        // a mention that cannot be read is not applied
        SARVEL_ERRORE_ATTESO(scartato);
    }
    return m;
}

void AggiungiTaricCliente(qint32 cliente, const QString& taric8)
{
    // The result has exactly eight characters: "0101" gains four blanks, and "0101210000" becomes
    // "01012100".
    const QString codice = taric8.size() >= 8 ? taric8.left(8) : taric8 + QString(8 - taric8.size(), QLatin1Char(' '));
    if (cliente == 0 || codice.trimmed().isEmpty())
        return;
    AggiungiTaricCli(cliente, codice);
}

} // namespace tariff
