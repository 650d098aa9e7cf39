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

shared::QueryElenco QueryAnagrafiche(const FiltriAnagrafiche& f, const QString& nazioneNazionale)
{
    shared::QueryElenco q;
    q.sql = QStringLiteral("SELECT CliCodice, CliRagSoc, CliIndirizzo, CliLocalita, Clicap, CliProvincia, "
                           "CliPartitaIva, CliCodiceFiscale, CliNazione, CliTelefono, CliContabile FROM Clienti");
    QString giunzione = QStringLiteral(" WHERE ");
    auto aggiungi = [&](const QString& condizione) {
        q.sql += giunzione + condizione;
        giunzione = QStringLiteral(" AND ");
    };
    // A prefix as a range of the column, so its index serves it; the LIKE keeps the match exact.
    auto prefisso = [&q](const char* campo, const QString& testo) {
        const dao::PrefixRange r = dao::prefixRange(testo);
        const QString c = QLatin1String(campo);
        QString condizione = c + QStringLiteral(" >= ?");
        q.parametri << r.lower;
        if (!r.upper.isNull()) {
            condizione += QStringLiteral(" AND ") + c + QStringLiteral(" < ?");
            q.parametri << r.upper;
        }
        q.parametri << QString(shared::EscapeLike(testo) + QLatin1Char('%'));
        return QLatin1Char('(') + condizione + QStringLiteral(" AND ") + c + QStringLiteral(" LIKE ? ESCAPE '\\')");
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

    const QString verso = f.tasto == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    q.sql += QStringLiteral(" ORDER BY ");
    if (f.colonna >= 1 && f.colonna < ColonneAnagrafiche)
        q.sql += CampoOrdine(f.colonna) + verso + QLatin1Char(',');
    q.sql += QStringLiteral(" CliCodice") + verso;
    return q;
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
