#include "parties/dati/AccessoDiretto.h"
#include "shared/dati/Righe.h"
#include "platform/os/columns.h"

#include "platform/dao/prefix.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Ricerca.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace parties {

namespace {

// Sort fields by list column, from a fixed table only.
const char* const kCampiOrdine[ColonneAnagrafiche] = {
    "CliCodice",   "CliPartitaIva", "CliRagsoc",  "CliIndirizzo", "CliCap",
    "CliLocalita", "CliProvincia",  "CliNazione", "CliTelefono",
};

enum Colonna : int {
    cCodice,
    cRagsoc,
    cIndirizzo,
    cLocalita,
    cCap,
    cProvincia,
    cPartitaIva,
    cCodiceFiscale,
    cNazione,
    cTelefono,
};

} // namespace

QString CampoOrdine(int colonna)
{
    if (colonna < 0 || colonna >= ColonneAnagrafiche)
        colonna = 0;
    return QLatin1String(kCampiOrdine[colonna]);
}

namespace {

// The filters of a search: the condition after WHERE (empty for none) and its values; `intervalli`
// tells whether a prefix is also given as a range of its column, which the column's index serves.
struct Condizione {
    QString sql;
    QVariantList parametri;
    bool intervalli = false; // a prefix gave a range
    // The identifier's ranges alone, one a column it is matched on (the rows matched lie in them).
    std::vector<std::pair<QString, QVariantList>> intervalliIdentificativo;
};

// A prefix as a range of its column: the condition and its values.
std::pair<QString, QVariantList> Intervallo(const QString& campo, const QString& testo)
{
    const dao::PrefixRange r = dao::prefixRange(testo);
    std::pair<QString, QVariantList> i{campo + QStringLiteral(" >= ?"), {r.lower}};
    if (!r.upper.isNull()) {
        i.first += QStringLiteral(" AND ") + campo + QStringLiteral(" < ?");
        i.second << r.upper;
    }
    return i;
}

Condizione CondizioneAnagrafiche(const FiltriAnagrafiche& f, const QString& nazioneNazionale, bool intervalli)
{
    Condizione q;
    QString giunzione;
    auto aggiungi = [&](const QString& condizione) {
        q.sql += giunzione + condizione;
        giunzione = QStringLiteral(" AND ");
    };
    // A prefix as a range of the column, so its index serves it; the LIKE keeps the match exact.
    auto prefisso = [&q, intervalli](const char* campo, const QString& testo) {
        const QString c = QLatin1String(campo);
        QString condizione;
        if (intervalli) {
            const auto [sql, valori] = Intervallo(c, testo);
            condizione = sql + QStringLiteral(" AND ");
            q.parametri << valori;
            q.intervalli = true;
        }
        q.parametri << QString(shared::EscapeLike(testo) + QLatin1Char('%'));
        return QLatin1Char('(') + condizione + c + QStringLiteral(" LIKE ? ESCAPE '\\')");
    };

    const QString codice = shared::TrimSpazi(f.codice);
    const QString nazione = shared::TrimSpazi(f.nazione);
    if (!codice.isEmpty()) {
        const bool estera = !nazione.isEmpty() && nazione != nazioneNazionale;
        if (estera || shared::TestoNumerico(codice)) {
            const QString partitaIva = prefisso("CliPartitaIva", codice); // parameters in text order
            const QString codiceFiscale = prefisso("CliCodiceFiscale", codice);
            aggiungi(QLatin1Char('(') + partitaIva + QStringLiteral(" OR ") + codiceFiscale + QLatin1Char(')'));
            q.intervalliIdentificativo.push_back(Intervallo(QStringLiteral("CliPartitaIva"), codice));
        } else
            aggiungi(prefisso("CliCodiceFiscale", codice));
        q.intervalliIdentificativo.push_back(Intervallo(QStringLiteral("CliCodiceFiscale"), codice));
    }
    const std::pair<QString, const char*> prefissi[] = {
        {f.ragione, "CliRagSoc"},
        {f.cap, "Clicap"},
        {f.provincia, "CliProvincia"},
        {f.nazione, "CliNazione"},
    };
    for (const auto& [testo, campo] : prefissi) {
        const QString t = shared::TrimSpazi(testo);
        if (!t.isEmpty())
            aggiungi(prefisso(campo, t));
    }
    if (f.classe == ClasseOperativi)
        aggiungi(QStringLiteral("(CliContabile IS NULL OR CliContabile = '')"));
    else if (f.classe == ClasseContabili)
        aggiungi(QStringLiteral("(CliContabile > '')"));
    return q;
}

const QString kSelectAnagrafiche =
    QStringLiteral("SELECT CliCodice, CliRagSoc, CliIndirizzo, CliLocalita, Clicap, CliProvincia, "
                   "CliPartitaIva, CliCodiceFiscale, CliNazione, CliTelefono, CliContabile FROM Clienti");

shared::QueryElenco QueryDa(const Condizione& c, const FiltriAnagrafiche& f)
{
    shared::QueryElenco q;
    q.sql = kSelectAnagrafiche;
    if (!c.sql.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + c.sql;
    q.parametri = c.parametri;
    const QString verso = f.tasto == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    q.sql += QStringLiteral(" ORDER BY ");
    if (f.colonna >= 1 && f.colonna < ColonneAnagrafiche)
        q.sql += CampoOrdine(f.colonna) + verso + QLatin1Char(',');
    q.sql += QStringLiteral(" CliCodice") + verso;
    return q;
}

} // namespace

shared::QueryElenco QueryAnagrafiche(const FiltriAnagrafiche& f, const QString& nazioneNazionale)
{
    return QueryDa(CondizioneAnagrafiche(f, nazioneNazionale, true), f);
}

shared::QueryElenco ConteggioAnagrafiche(const FiltriAnagrafiche& f, const QString& nazioneNazionale, int soglia)
{
    const Condizione c = CondizioneAnagrafiche(f, nazioneNazionale, true);
    shared::QueryElenco q;
    if (!c.intervalli || (f.colonna >= 1 && f.colonna < ColonneAnagrafiche))
        return q;
    q.sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Clienti WHERE ") + c.sql + QStringLiteral(" LIMIT ?)");
    q.parametri = c.parametri;
    q.parametri << soglia;
    return q;
}

std::vector<shared::QueryElenco> EstremiAnagrafiche(const FiltriAnagrafiche& f, const QString& nazioneNazionale)
{
    std::vector<shared::QueryElenco> estremi;
    if (f.colonna >= 1 && f.colonna < ColonneAnagrafiche)
        return estremi;
    // The unary plus keeps min/max from walking the code's index: the identifier's index serves.
    const QString funzione = f.tasto == 1 ? QStringLiteral("min") : QStringLiteral("max");
    for (const auto& [sql, valori] : CondizioneAnagrafiche(f, nazioneNazionale, true).intervalliIdentificativo)
        estremi.push_back({QStringLiteral("SELECT %1(+CliCodice) FROM Clienti WHERE ").arg(funzione) + sql, valori});
    return estremi;
}

shared::QueryElenco QueryAnagrafiche(dao::Database& db, const FiltriAnagrafiche& f, const QString& nazioneNazionale,
                                     int soglia)
{
    // In the code's order: a filter that many rows pass is read along the code's index, where the
    // rows of a page come soon; a narrower one through its own index, its few rows sorted.
    const shared::QueryElenco conteggio = ConteggioAnagrafiche(f, nazioneNazionale, soglia);
    if (conteggio.sql.isEmpty())
        return QueryAnagrafiche(f, nazioneNazionale);
    int trovate = 0;
    db.readRows(conteggio.sql, conteggio.parametri, [&](const dao::TextRow& r) {
        trovate = r.text(0).toInt();
        return false;
    });
    if (trovate < soglia)
        return QueryDa(CondizioneAnagrafiche(f, nazioneNazionale, true), f);
    // The walk starts at the first code whose identifier lies in the ranges (the last, from the
    // top): matches that all come late in the code order are reached without walking the rest.
    Condizione c = CondizioneAnagrafiche(f, nazioneNazionale, false);
    const bool crescente = f.tasto == 1;
    std::optional<qint64> inizio;
    for (const shared::QueryElenco& estremo : EstremiAnagrafiche(f, nazioneNazionale)) {
        db.readRows(estremo.sql, estremo.parametri, [&](const dao::TextRow& r) {
            if (!r.isNull(0)) {
                const qint64 v = r.text(0).toLongLong();
                inizio = inizio ? (crescente ? std::min(*inizio, v) : std::max(*inizio, v)) : v;
            }
            return false;
        });
    }
    if (inizio) {
        c.sql += (crescente ? QStringLiteral(" AND CliCodice >= ?") : QStringLiteral(" AND CliCodice <= ?"));
        c.parametri << *inizio;
    }
    return QueryDa(c, f);
}

shared::QueryElenco QueryAnagrafiche(const shared::ArchivioDati& db, const FiltriAnagrafiche& filtri,
                                     const QString& nazioneNazionale, int soglia)
{
    return QueryAnagrafiche(*db, filtri, nazioneNazionale, soglia);
}

namespace {
// The identifiers' indexes with the code, which the walks in code order start from.
const shared::Indice kIndiciAnagrafiche[] = {
    {"Clienti.PartitaIvaCodice", "Clienti(CliPartitaIva, CliCodice)"},
    {"Clienti.CodiceFiscaleCodice", "Clienti(CliCodiceFiscale, CliCodice)"},
};
} // namespace

void IndiciAnagrafiche(dao::Database& db, const shared::AvanzamentoIndici& avanzamento)
{
    shared::CreaIndici(db, kIndiciAnagrafiche, avanzamento);
    // The names the header's boxes look parties up by, in the form the boxes type.
    static const shared::ColonnaTesto nomi[] = {
        {"Clienti", "CliRagsoc"}, {"Clienti", "CliAcronimo"}, {"Clienti", "CliRagsocEstesa"}};
    shared::ComponiTesti(db, nomi, avanzamento);
}

QString RigaAnagrafica(const dao::TextRow& r, const QString& separatore)
{
    // The row is put together from the bytes as read and decoded once.
    auto bianco = [](QByteArrayView b) { return std::all_of(b.begin(), b.end(), [](char c) { return c == ' '; }); };
    QByteArrayView identificativo = r.bytes(cPartitaIva);
    if (bianco(identificativo)) {
        identificativo = r.bytes(cCodiceFiscale);
        if (bianco(identificativo))
            identificativo = " ";
    }
    const QByteArrayView codice = r.bytes(cCodice);
    const bool ascii = std::all_of(codice.begin(), codice.end(), [](char c) { return uchar(c) < 0x80; });
    QByteArray riga;
    riga.reserve(256);
    if (ascii) {
        // Right-aligned in 6 as AllineaDestra does.
        const QByteArrayView cifre = codice.trimmed();
        if (!cifre.isEmpty() && cifre.size() < 6) {
            riga.fill(' ', 6 - cifre.size());
            riga += cifre;
        } else {
            riga += codice;
        }
    } else {
        riga += shared::AllineaDestra(r.text(cCodice), 6).toUtf8();
    }
    const QByteArray sep = separatore.toUtf8();
    for (const QByteArrayView cella :
         {identificativo, r.bytes(cRagsoc), r.bytes(cIndirizzo), r.bytes(cCap), r.bytes(cLocalita), r.bytes(cProvincia),
          r.bytes(cNazione), r.bytes(cTelefono)}) {
        riga += sep;
        riga += cella;
    }
    return QString::fromUtf8(riga);
}

shared::CreaRiga CreaRigaAnagrafica(const QString& separatore)
{
    return [separatore](const dao::TextRow& r) { return RigaAnagrafica(r, separatore); };
}

shared::TabellaDati ApriTabellaClienti()
{
    if (!shared::avvio.DbCompleto)
        throw shared::ArchivioNonAperto(QStringLiteral("Database delle anagrafiche non aperto."));
    shared::TabellaDati clienti = shared::avvio.DbCompleto->openTable(QStringLiteral("Clienti"));
    clienti->setIndex(QStringLiteral("Primaria"));
    return clienti;
}

void ChiudiTabellaClienti(shared::TabellaDati& clienti) { shared::ChiudiTabellaDati(clienti); }

qint32 NuovoCodiceCliente(dao::Recordset& clienti)
{
    clienti.setIndex(QStringLiteral("Primaria"));
    clienti.seek(QStringLiteral("<"), CodiceRiservato);
    if (clienti.noMatch())
        return 1;
    return clienti[QStringLiteral("CliCodice")].toLong() + 1;
}

namespace {

// AggiungiCliente's steps, showing nothing: the refusal, everything rolled back.
shared::Errore ScriviNuovoCliente(dao::Recordset& rs, shared::RecordCliente& c, const QString& contesto)
{
    try {
        // The outer transaction takes the write lock first: no other program adds a party between
        // reading the highest code and writing the new one.
        dao::Transaction transazione;
        const qint32 codice = NuovoCodiceCliente(rs);
        auto campi = [&](bool nuova) {
            if (!nuova)
                throw dao::Error(dao::errDuplicateKey); // every code below the reserved one is taken
            shared::RigaTabella r;
            r.imposta(QStringLiteral("CliRagsoc"), c.CliRagsoc);
            // The name's first 20 characters as the column counts them, whole characters only.
            r.imposta(QStringLiteral("CliAcronimo"), c.CliRagsoc.left(os::positionOfStored(c.CliRagsoc, 20)));
            r.imposta(QStringLiteral("CliRagsocEstesa"), c.CliRagsocEstesa);
            r.imposta(QStringLiteral("CliIndirizzo"), c.CliIndirizzo);
            r.imposta(QStringLiteral("CliLocalita"), c.CliLocalita);
            r.imposta(QStringLiteral("CliCap"), c.CliCap);
            r.imposta(QStringLiteral("CliProvincia"), c.CliProvincia);
            r.imposta(QStringLiteral("CliNazione"), c.CliNazione);
            r.imposta(QStringLiteral("CliPartitaIva"), c.CliPartitaIva);
            r.imposta(QStringLiteral("CliCodiceFiscale"), c.CliCodiceFiscale);
            r.imposta(QStringLiteral("CliTelefono"), c.CliTelefono);
            r.imposta(QStringLiteral("CliCategoria"), c.CliCategoria);
            r.imposta(QStringLiteral("CliContabile"), c.CliContabile);
            return r;
        };
        shared::Variazione variazione = shared::Variazione::Nessuna;
        if (shared::Errore scritto = shared::ScriviRigaSu(rs, {codice}, QStringLiteral("CliCodice"), campi, contesto,
                                                          nullptr, variazione, shared::Scrittura::Rigorosa))
            return scritto;
        transazione.commit();
        c.CliCodice = codice;
        return {};
    } catch (const dao::Error& e) {
        return shared::ErroreAggiornamento(contesto, e);
    }
}

} // namespace

bool AggiungiCliente(dao::Recordset& rs, shared::RecordCliente& c, const QString& contesto)
{
    c.CliCodice = 0;
    const shared::Errore errore = ScriviNuovoCliente(rs, c, contesto);
    if (!errore)
        return true;
    shared::MostraRapporto(errore);
    return false;
}

bool AggiungiCliente(const shared::TabellaDati& clienti, shared::RecordCliente& c, const QString& contesto)
{
    return AggiungiCliente(*clienti, c, contesto);
}

} // namespace parties
