/*
 * Tests whether the current header record can be edited by opening an edit and dropping it at
 * once, and turns a lock error into a message naming who holds it. The names come from the error's
 * Italian text, so the parsing depends on its exact wording. The stored article count is read from
 * the same header table.
 */
#include "printing/dati/BollaInUso.h"

#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "shared/dati/Maniglie.h"
#include "platform/forms/msgbox.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Formato.h"
#include "platform/os/traccia.h"

namespace printing {

// In "dall'utente ANNA sul computer PC1." the markers stand at 0 and 16, so the user is the 4
// characters from 12, and the computer is "PC1" once the full stop is cut.
TitolareBlocco TitolareDaErrore(const QString& descrizione)
{
    static const QString utente = QStringLiteral("dall'utente ");
    static const QString computer = QStringLiteral(" sul computer ");
    TitolareBlocco t;
    const qsizetype c = descrizione.indexOf(computer);
    if (c < 0)
        return t;
    const qsizetype u = descrizione.indexOf(utente);
    // The user stays empty when its marker is absent, follows the computer's or has nothing after
    // it.
    if (u >= 0 && c > u + utente.size())
        t.utente = descrizione.mid(u + utente.size(), c - u - utente.size());
    t.computer = descrizione.mid(c + computer.size());
    if (t.computer.endsWith(QLatin1Char('.')))
        t.computer.chop(1); // the end of the sentence
    return t;
}

// The caller must already have placed RsTestata on the record: `chiave` only goes into the
// message.
int ControllaBollaInUso(qint32 chiave, model::TabelleModello& tab)
{
    int numero = 0;
    QString descrizione;
    try {
        // A closed table takes the same path as a failed edit, so the caller gets a nonzero
        // number.
        if (!tab.RsTestata)
            throw dao::Error(dao::errObjectClosed);
        dao::Recordset& rs = *tab.RsTestata;
        rs.edit();
        rs.cancelUpdate();
    } catch (const dao::Error& e) {
        numero = e.number();
        descrizione = e.description();
    }
    if (numero == dao::errLocked) {
        const TitolareBlocco t = TitolareDaErrore(descrizione);
        shared::messaggi.TestoMessaggio = QStringLiteral("ATTENZIONE LA BOLLA  ") + QString::number(chiave) +
                                          QStringLiteral("  E' IN USO DALL'UTENTE  ") + t.utente +
                                          QStringLiteral("  SUL PC  ") + t.computer;
        forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly);
    } else if (numero > 0) {
        forms::MsgBox(descrizione, forms::vbOKOnly);
    }
    return numero;
}

// `articoli` is also the fallback, returned when the table is closed.
double ArticoliMemorizzati(const model::TabelleModello& tab, double articoli)
{
    if (auto& rs = tab.RsTestata) {
        try {
            shared::LeggiNumero(rs->field("Bol05Articoli").value(), articoli);
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
    return articoli;
}

} // namespace printing
