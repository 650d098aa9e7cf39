#include "parties/Anagrafiche.h"

#include "platform/dao/prefix.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Ricerca.h"

#include <algorithm>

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
};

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
            const dao::PrefixRange r = dao::prefixRange(testo);
            condizione = c + QStringLiteral(" >= ? AND ");
            q.parametri << r.lower;
            if (!r.upper.isNull()) {
                condizione += c + QStringLiteral(" < ? AND ");
                q.parametri << r.upper;
            }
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
        } else
            aggiungi(prefisso("CliCodiceFiscale", codice));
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
    return QueryDa(CondizioneAnagrafiche(f, nazioneNazionale, trovate < soglia), f);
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

} // namespace parties
