/*
 * Keeps the pairs of client and tariff code, looks codes up in the tariff, and builds the list
 * lines of coded mentions. The pairs are reached through DbDogana and the tariff through DbTabdog,
 * two handles held in shared::avvio and tested before use. The functions on these two catch
 * dao::Error and answer with a plain result, while the mention functions let it reach their
 * caller. TabellaTaric holds its table open between calls, so Apri has to succeed before
 * Descrizione can find a text. The mention readers work on a database passed in, such as the one
 * ApriArchivioMenzioni opens.
 */
#include "tariff/dati/AccessoDiretto.h"

#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "tariff/dati/RecordMenzione.h"
#include "platform/os/traccia.h"

namespace tariff {

namespace {

// Seeks (client, code) on TARICCLI.primaria and adds or deletes the pair. Errors passed over.
bool ScriviTaricCli(qint32 cliente, const QString& codice, bool aggiungi)
{
    const auto& db = shared::avvio.DbDogana;
    if (!db)
        return false;
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = db->openTable(QStringLiteral("TARICCLI"));
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return false;
    }
    // From here on a failure no longer changes the result: true tells that the table was opened,
    // not that a row was written.
    try {
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), QVariantList{cliente, codice});
        // The seek decides: adding a pair already there, or deleting one that is not, leaves the
        // table as it was.
        if (aggiungi && rs->noMatch()) {
            rs->addNew();
            (*rs)["TcCliente"] = cliente;
            (*rs)["TcTaric"] = codice;
            rs->update();
        } else if (!aggiungi && !rs->noMatch()) {
            rs->deleteRow();
        }
    } catch (const dao::Error& errore) {
        SARVEL_ERRORE_IGNORATO(errore);
        try {
            // A failure between addNew and update leaves the new row pending, so it is dropped
            // here; cancelUpdate can throw too, hence the inner try.
            if (rs->editMode() != dao::EditMode::None)
                rs->cancelUpdate();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
    return true;
}

// A date stored as 0 means no limit on that side, and `seZero` takes its place.
QDate Giorno(qint32 seriale, const QDate& seZero) { return seriale == 0 ? seZero : dao::serialToDate(seriale); }

} // namespace

// An empty list means a client without codes; nullopt means that the codes could not be read.
std::optional<QStringList> CodiciTaricCliente(qint32 cliente, bool ascendente)
{
    const auto& db = shared::avvio.DbDogana;
    if (!db)
        return std::nullopt;
    QStringList codici;
    try {
        db->readRows(QStringLiteral("SELECT TcTaric FROM TARICCLI WHERE TcCliente = ? ORDER BY TcTaric") +
                         (ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC")),
                     {cliente}, [&codici](const dao::TextRow& r) {
                         codici << r.text(0).trimmed();
                         return true;
                     });
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return std::nullopt;
    }
    return codici;
}

bool AggiungiTaricCli(qint32 cliente, const QString& codice) { return ScriviTaricCli(cliente, codice, true); }

bool EliminaTaricCli(qint32 cliente, const QString& codice) { return ScriviTaricCli(cliente, codice, false); }

TabellaTaric::TabellaTaric() = default;
TabellaTaric::~TabellaTaric() = default;

bool TabellaTaric::Apri()
{
    try {
        const auto& db = shared::avvio.DbTabdog;
        if (!db)
            return false;
        rs_ = db->openTable(QStringLiteral("TARIC"));
        rs_->setIndex(QStringLiteral("primaria"));
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        // setIndex may fail with the table already open; without its index Descrizione could not
        // seek, so the table is let go.
        rs_.reset();
    }
    return Aperta();
}

void TabellaTaric::Chiudi() { shared::ChiudiTabellaDati(rs_); }

// Seeks `codice10` exactly as given, with no padding, so the caller passes the full key. Empty
// when the table is closed, the code is not found or the read fails.
QString TabellaTaric::Descrizione(const QString& codice10)
{
    if (!rs_)
        return {};
    try {
        rs_->seek(QStringLiteral("="), QVariantList{codice10});
        if (rs_->noMatch())
            return {};
        return (*rs_)["Descrizione"].text();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return {};
    }
}

ValiditaTaric ControllaValiditaTaric(const QString& codice, const QDate& oggi)
{
    ValiditaTaric v;
    // Short codes are filled with zeros to 10 characters and longer ones cut: "0101" is sought as
    // "0101000000".
    const QString chiave = (codice.trimmed() + QStringLiteral("0000000000")).left(10);
    const auto& db = shared::avvio.DbTabdog;
    if (codice.trimmed().isEmpty() || !db)
        return v;
    try {
        auto rs = db->openSnapshot(QStringLiteral("SELECT Inizio, Scadenza FROM TARIC WHERE CODICE = ?"), {chiave});
        if (rs->eof())
            return v;
        v.inizio = Giorno((*rs)["Inizio"].toLong(), QDate(2007, 1, 1));
        v.scadenza = Giorno((*rs)["Scadenza"].toLong(), QDate(2099, 12, 31));
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return v;
    }
    // Set last, so the earlier returns leave `stato` at its initial value. Both end days count as
    // valid: with a `scadenza` of 31 December the code expires on 1 January.
    v.stato = oggi < v.inizio     ? ValiditaTaric::NonAncoraAttivo
              : oggi > v.scadenza ? ValiditaTaric::Scaduto
                                  : ValiditaTaric::Valido;
    return v;
}

QString RigaMenzione(const QString& codice, const QStringList& testi, int lunghezza)
{
    const int n = codice.trimmed().size();
    QString riga = codice;
    // With `lunghezza` 5, "AB" gets 5 - 2 + 1 = 4 blanks before the dash.
    if (n < lunghezza)
        riga += QString(lunghezza - n + 1, QLatin1Char(' '));
    riga += QStringLiteral(" - ");
    for (const QString& t : testi)
        riga += t.trimmed();
    return riga;
}

QStringList RigheMenzioni(dao::Database& db, const QString& testo, int lunghezza, int limite)
{
    QStringList righe;
    QString sql = QStringLiteral("SELECT * FROM TabellaMenzioni WHERE MenzCodice BETWEEN ? AND ? ORDER BY MenzCodice");
    // A negative `limite` reads every match; 0 reads none.
    if (limite >= 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limite);
    // The range works as a prefix search: "AB" takes the codes from "AB" to "ABzzz", "AB1" among
    // them.
    auto rs = db.openSnapshot(sql, {testo, testo + QStringLiteral("zzz")});
    for (; !rs->eof(); rs->moveNext()) {
        QStringList testi;
        for (const char* campo : CampiMenzione)
            testi << (*rs)[campo].text();
        righe << RigaMenzione((*rs)["MenzCodice"].text(), testi, lunghezza);
    }
    return righe;
}

shared::ArchivioDati ApriArchivioMenzioni()
{
    return dao::defaultWorkspace().openDatabase(shared::avvio.PercorsoDogana);
}

int LunghezzaCodiceMenzione(const dao::Database& db)
{
    // The field's size, capped at 70: a field of 100 gives 70.
    return std::min(db.fieldSize(QStringLiteral("TabellaMenzioni"), QStringLiteral("MenzCodice")), 70);
}

// `db` is dereferenced unchecked, so it must hold an open database.
QStringList RigheMenzioni(const shared::ArchivioDati& db, const QString& testo, int lunghezza, int limite)
{
    return RigheMenzioni(*db, testo, lunghezza, limite);
}

int LunghezzaCodiceMenzione(const shared::ArchivioDati& db) { return LunghezzaCodiceMenzione(*db); }

} // namespace tariff
