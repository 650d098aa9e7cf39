/*
 * Finds parties in Clienti and branch descriptions in TabellaFiliale, through the registry
 * database held in avvio. The party lookups clear the shared ClienteTrovato first and refill it
 * through CaricaCliente, so a caller must take what it needs before the next lookup. The two text
 * searches also reset ClientiTrovati and pass their recordset to Raccogli, which stores the codes
 * from slot 1 upward and stops after MaxClientiTrovati. Database errors end in a message box here
 * and do not reach the caller.
 */
#include "shared/accesso/Clienti.h"
#include "platform/os/columns.h"

#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/dati/Registri.h"
#include "platform/os/traccia.h"

#include <functional>

namespace shared {

// Copies the current row of a recordset on Clienti into ClienteTrovato.
void CaricaCliente(dao::Recordset& rs);

namespace {

// Throws instead of returning null. The callers call it inside their try block, so a registry that
// is not open ends in the same message as a failed read.
std::shared_ptr<dao::Database> Completo()
{
    if (!avvio.DbCompleto)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle anagrafiche non aperto."));
    return avvio.DbCompleto;
}

void AvvisoOltre30()
{
    messaggi.TestoMessaggio =
        QStringLiteral("OLTRE ") + QString::number(MaxClientiTrovati) + QStringLiteral(" CLIENTI");
    messaggi.RispostaMsgBox = forms::MsgBox(messaggi.TestoMessaggio, forms::vbOKOnly, QStringLiteral("ELENCO LUNGO"));
}

// Adds the party of the current row to the matches (`n` of them so far); false, after the
// warning, when the list is full and the search stops.
bool AggiungiTrovato(dao::Recordset& rs, int& n)
{
    // Counting comes before storing, so the first match goes to slot 1 and slot 0 keeps its 0.
    // With 30 stored, a further row makes n 31: it is set back to 30, the warning appears, and
    // ClienteTrovato still holds the thirtieth party.
    if (++n > MaxClientiTrovati) {
        n = MaxClientiTrovati;
        AvvisoOltre30();
        return false;
    }
    CaricaCliente(rs);
    ricerche.ClientiTrovati[n] = ricerche.ClienteTrovato.CliCodice;
    return true;
}

} // namespace

void PulisciCliente() { ricerche.ClienteTrovato = RecordCliente{}; }

void CaricaCliente(dao::Recordset& rs)
{
    RecordCliente& c = ricerche.ClienteTrovato;
    // A null code becomes "0" in NullNum and so reads as no party.
    c.CliCodice = static_cast<qint32>(NullNum(rs["CliCodice"]).toDouble());
    // Each field to its own width (the blank record's), whatever the party read before held.
    static const RecordCliente vuoto;
    auto testo = [&](const char* campo, QString RecordCliente::*membro) {
        c.*membro = TestoFisso(NullStr(rs[QLatin1String(campo)]), int((vuoto.*membro).size()));
    };
    testo("CliRagsoc", &RecordCliente::CliRagsoc);
    testo("CliRagsocEstesa", &RecordCliente::CliRagsocEstesa);
    testo("CliIndirizzo", &RecordCliente::CliIndirizzo);
    testo("CliLocalita", &RecordCliente::CliLocalita);
    testo("CliCap", &RecordCliente::CliCap);
    testo("CliProvincia", &RecordCliente::CliProvincia);
    testo("CliNazione", &RecordCliente::CliNazione);
    testo("CliTelefono", &RecordCliente::CliTelefono);
    testo("CliPartitaIva", &RecordCliente::CliPartitaIva);
    testo("CliCodiceFiscale", &RecordCliente::CliCodiceFiscale);
    testo("CliCategoria", &RecordCliente::CliCategoria);
    testo("CliContabile", &RecordCliente::CliContabile);
    // Must follow the loading of both fields. An 11-digit VAT number is trimmed and then fitted
    // again to the 16 places of the fiscal code.
    if (c.CliCodiceFiscale.trimmed().isEmpty())
        c.CliCodiceFiscale = TestoFisso(c.CliPartitaIva.trimmed(), int(vuoto.CliCodiceFiscale.size()));
}

void LeggiClientePerCodice(qint32 codice)
{
    // Cleared before the code is tested, so that neither code 0 nor a missing row leaves the
    // previous party behind.
    PulisciCliente();
    if (codice == 0)
        return;
    try {
        auto rs = Completo()->openTable(QStringLiteral("Clienti"));
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), codice);
        if (!rs->noMatch())
            CaricaCliente(*rs);
        rs->close();
    } catch (const dao::Error&) {
        messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("ERRORE IN APERTURA ANAGRAFICA"), forms::vbOKOnly);
    }
}

namespace {
// Clienti that cannot be read: the registry's message; nothing found is kept, no party chosen.
int ClientiIlleggibili(const dao::Error& errore)
{
    SARVEL_ERRORE_ATTESO(errore);
    // CaricaCliente may already have filled the record and some slots before the error, so both
    // are emptied again. The -1 returned keeps a failure distinct from a search with 0 matches.
    PulisciCliente();
    ricerche.ClientiTrovati.fill(0);
    messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("ERRORE IN APERTURA ANAGRAFICA"), forms::vbOKOnly);
    return -1;
}

// The matches from the row rs stands on, while `dentro` holds of the row (none: to the end): their
// number.
int Raccogli(dao::Recordset& rs, const std::function<bool(dao::Recordset&)>& dentro)
{
    int n = 0;
    // The order of the tests matters: no field is read past the end, and a row outside the range
    // is neither counted nor loaded. The recordset advances only after a row has been stored.
    while (!rs.eof() && (!dentro || dentro(rs)) && AggiungiTrovato(rs, n))
        rs.moveNext();
    return n;
}
} // namespace

int TrovaClientiPerAcronimo(const QString& testo)
{
    Clessidra clessidra;
    PulisciCliente();
    ricerche.ClientiTrovati.fill(0);
    int n = 0;
    try {
        auto db = Completo();
        auto rs = db->openTable(QStringLiteral("Clienti"));
        QString chiave = testo.trimmed();
        const int dimensione = db->fieldSize(QStringLiteral("Clienti"), QStringLiteral("CliAcronimo"));
        // A key longer than the column could match no row, so it is cut to the column's size. The
        // size is measured in stored length, which positionOfStored turns back into a number of
        // characters.
        if (dimensione > 0 && os::storedLength(chiave) > dimensione)
            chiave = chiave.left(os::positionOfStored(chiave, dimensione));
        rs->setIndex(QStringLiteral("Acronimo"));
        // The index puts equal prefixes next to each other: the seek lands on the first key not
        // below the text, and the walk ends at the first row that no longer begins with it. For
        // "ROS" it takes ROSSI and ROSTI and stops at RUSSO.
        rs->seek(QStringLiteral(">="), chiave);
        if (!rs->noMatch())
            n = Raccogli(*rs, [&chiave](dao::Recordset& r) {
                return r.field(QStringLiteral("CliAcronimo")).text().left(chiave.size()) == chiave;
            });
        rs->close();
    } catch (const dao::Error& errore) {
        return ClientiIlleggibili(errore);
    }
    return n;
}

int TrovaClientiPerPartitaIva(const QString& testo)
{
    PulisciCliente();
    QString chiave = testo.trimmed();
    const int blank = testo.indexOf(QLatin1Char(' '));
    // The cut keeps the first blank, which counts in the length tests below: "AB 12" gives "AB ",
    // three characters.
    if (blank >= 0)
        chiave = testo.left(blank + 1);

    const bool numero = TestoNumerico(chiave);
    const QString campo = numero ? QStringLiteral("CliPartitaIva") : QStringLiteral("CliCodiceFiscale");
    // A complete VAT number has 11 digits and a complete fiscal code 16 characters; those are
    // compared for equality, and shorter text is searched as a prefix.
    const bool esatto = numero ? chiave.size() == 11 : chiave.size() > 15;
    QString& sql = ricerche.SqlRicerca;
    sql = QStringLiteral("SELECT * FROM Clienti WHERE ") + campo;
    if (esatto) {
        sql += QStringLiteral(" = ?");
        ricerche.ParametriRicerca = {chiave};
    } else {
        sql += QStringLiteral(" BETWEEN ? AND ?");
        // For "0123" the range goes from "0123 " to "0123zzz", which takes in the codes that
        // continue with digits or letters.
        ricerche.ParametriRicerca = {chiave + QLatin1Char(' '), chiave + QStringLiteral("zzz")};
    }
    sql += QStringLiteral(" ORDER BY ") + campo;

    ricerche.ClientiTrovati.fill(0);
    int n = 0;
    try {
        auto rs = Completo()->openSnapshot(sql, ricerche.ParametriRicerca);
        // No row test is needed, since the WHERE clause has already limited the rows.
        n = Raccogli(*rs, nullptr);
        rs->close();
    } catch (const dao::Error& errore) {
        return ClientiIlleggibili(errore);
    }
    return n;
}

QString DescrizioneFiliale(const QString& codice)
{
    QString r;
    if (codice.trimmed().isEmpty())
        return r;
    try {
        auto rs = Completo()->openTable(QStringLiteral("TabellaFiliale"));
        rs->setIndex(QStringLiteral("PrimaryKey"));
        rs->seek(QStringLiteral("="), codice);
        if (!rs->noMatch())
            r = rs->field(QStringLiteral("FilDescrizione")).text().trimmed();
        rs->close();
    } catch (const dao::Error&) {
        messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA FILIALI"), forms::vbOKOnly);
        // An error while closing can come after the description was read; clearing it keeps the
        // rule that an error gives "".
        r.clear();
    }
    return r;
}

} // namespace shared
