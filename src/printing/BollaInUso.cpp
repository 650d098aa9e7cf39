/*
 * Probes whether the current header row can be edited and turns a lock error into a message naming
 * its holder, whose user and computer TitolareDaErrore cuts out of the error text.
 */
#include "printing/BollaInUso.h"

#include "model/Modello.h"
#include "platform/forms/msgbox.h"
#include "shared/servizi/programma.h"

namespace printing {

TitolareBlocco TitolareDaErrore(const QString& descrizione)
{
    static const QString utente = QStringLiteral("user ");
    static const QString macchina = QStringLiteral(" on machine ");
    TitolareBlocco t;
    const int m = descrizione.indexOf(macchina);
    // Without " on machine " both names stay empty.
    if (m < 0)
        return t;
    const int u = descrizione.indexOf(utente);
    // In "Locked by user ANNA on machine PC7", u is 10 and m is 19, so utente is mid(15, 4),
    // "ANNA", and computer is the rest, "PC7".
    const int inizio = u >= 0 ? u + utente.size() : 4;
    if (m > inizio)
        t.utente = descrizione.mid(inizio, m - inizio);
    t.computer = descrizione.mid(m + macchina.size());
    return t;
}

int ControllaBollaInUso(qint32 /*chiave*/)
{
    int numero = 0;
    QString descrizione;
    try {
        if (!model::tabelleModello.RsTestata)
            throw dao::Error(dao::errObjectClosed);
        dao::Recordset& rs = *model::tabelleModello.RsTestata;
        // A held row makes the probe throw, and the catch keeps its number. When edit() succeeds,
        // cancelUpdate() drops the edit, so the row is left unchanged.
        rs.edit();
        rs.cancelUpdate();
    } catch (const dao::Error& e) {
        numero = e.number();
        descrizione = e.description();
    }
    if (numero == dao::errLocked) {
        const TitolareBlocco t = TitolareDaErrore(descrizione);
        shared::messaggi.TestoMessaggio =
            QStringLiteral("ATTENZIONE LA BOLLA  ") + QString::number(model::modello.ChiaveModello) +
            QStringLiteral("  E' IN USO DALL'UTENTE  ") + t.utente + QStringLiteral("  SUL PC  ") + t.computer;
        forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly);
    } else if (numero > 0) {
        forms::MsgBox(descrizione, forms::vbOKOnly);
    }
    return numero;
}

} // namespace printing
