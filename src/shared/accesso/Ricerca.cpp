/*
 * Checks codes and descriptions against the customs code tables through one recordset shared in
 * `ricerche`. The caller fills NomeTabella and the search values. CodiceErrato then runs
 * CercaCodiceTabella, which opens the table through ApriTabDog and leaves its answer in the same
 * structure. ModoTabDog tells whether the recordset can be used: it becomes non-zero only after a
 * successful open. An open mode is kept even if NomeTabella or SqlRicerca has changed since, so
 * ChiudiTabDog must come before a lookup in another table.
 */
#include "shared/accesso/Ricerca.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/columns.h"
#include "platform/os/traccia.h"

namespace shared {

// The list is built at the first call and lives until the program ends, so the reference may be
// kept. ApriTabDog in mode 1 refuses a name that is not here: a new code table has to be added
// before it can be searched.
const QStringList& TabelleCodici()
{
    static const QStringList nomi = {
        // header, articles, footer and duty boxes
        "DICHIARAZIONI",
        "FORMULARI",
        "TIPITRANSITO",
        "RESE",
        "TRANSAZIONI",
        "TIPIMEZZO",
        "TIPIOPERAZIONI",
        "REGIMI",
        "REGIMINAZCEE",
        "ESONERI",
        "PREFERENZE",
        "TRIBUTI",
        "TIPIPAGAMENTO",
        "GARANZIE",
        "SIGLECNT",
        "MONETE",
        // offices, places, countries, provinces, certificates
        "DOGANE",
        "UFFICICEE",
        "UFFICIUSCITA",
        "LUOGOVISITA",
        "NAZIONI",
        "PROVINCIE",
        "CERTIFICATI",
        // safety and security
        "UNLOCODE",
        "SicCircPart",
        "SicCarico",
        "SicPagTrasp",
        "SicScarico",
        "SicCodUN",
        // read through the shared recordset by the tables and tariff windows
        "CAMBIDOGANALI",
        "LOCALITA",
        "TARIC",
        "DOCUMENTI",
        "UNISUPPL",
    };
    return nomi;
}

bool TabellaCodiciNota(const QString& nome) { return TabelleCodici().contains(nome, Qt::CaseInsensitive); }

// The error is returned, not thrown, and carries the number of an ordinary missing table, so the
// handler in ApriTabDog shows it like any other database error.
dao::Error TabellaCodiciSconosciuta(const QString& nome)
{
    return dao::Error(dao::errNoSuchTable,
                      QStringLiteral("Il motore di database non è in grado di trovare la tabella '%1'.").arg(nome));
}

void ChiudiTabDog()
{
    if (ricerche.RsTabDog) {
        try {
            // Whatever close() throws stops here, so that the recordset is still released and the
            // mode still goes back to 0.
            ricerche.RsTabDog->close();
        } catch (...) {
            SARVEL_ERRORE_IGNOTO();
        }
        ricerche.RsTabDog.reset();
    }
    ricerche.ModoTabDog = 0;
}

void ApriTabDog(int modo)
{
    // Each turn is one attempt to open. The loop ends with the recordset open, with an error that
    // cannot be retried, or when RiprovaDopoPausa returns false.
    for (;;) {
        if (ricerche.ModoTabDog == modo)
            return;
        if (ricerche.ModoTabDog >= 1 && ricerche.ModoTabDog <= 98)
            ChiudiTabDog();
        // Set before the attempt, so that a failure leaves 0. This is how CercaCodiceTabella
        // learns that there is no recordset to read.
        ricerche.ModoTabDog = 0;

        // A name outside the code tables or a missing database cannot be mended by retrying.
        bool ripetibile = true;
        try {
            if (!avvio.DbTabdog) {
                ripetibile = false;
                throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle tabelle doganali non aperto."));
            }
            if (modo == 1) {
                // The name is checked before it reaches openTable, and a wrong one gets a box with
                // OK alone.
                if (!TabellaCodiciNota(ricerche.NomeTabella)) {
                    ripetibile = false;
                    throw TabellaCodiciSconosciuta(ricerche.NomeTabella);
                }
                ricerche.RsTabDog = avvio.DbTabdog->openTable(ricerche.NomeTabella);
            } else {
                ricerche.RsTabDog = avvio.DbTabdog->openSnapshot(ricerche.SqlRicerca, ricerche.ParametriRicerca);
            }
            ricerche.ModoTabDog = modo;
            return;
        } catch (const dao::Error& e) {
            ricerche.RsTabDog.reset();
            messaggi.TestoMessaggio = QStringLiteral("ERRORE IN APERTURA TABELLA ") + ricerche.NomeTabella;
            const QString testo = QString::number(e.number()) + QStringLiteral(": ") + e.description();
            const int stile = (ripetibile ? forms::vbRetryCancel : forms::vbOKOnly) | forms::vbExclamation;
            messaggi.RispostaMsgBox = forms::MsgBox(testo, stile, messaggi.TestoMessaggio);
            if (!ripetibile || !RiprovaDopoPausa(messaggi.RispostaMsgBox))
                return;
        }
    }
}

void CercaCodiceTabella(const QString& testo, int modo)
{
    // Cleared before the open, so a table that does not open and a code that is not found both
    // leave empty results, never those of the previous lookup.
    ricerche.CodiceTrovato.clear();
    ricerche.DescrizioneTrovata.clear();
    ApriTabDog(1);
    if (ricerche.ModoTabDog == 0)
        return;
    dao::Recordset& rs = *ricerche.RsTabDog;
    bool suRiga = false;
    if (modo == 1) {
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), testo);
        suRiga = !rs.noMatch();
        if (suRiga) {
            ricerche.CodiceTrovato = rs[QStringLiteral("CODICE")].text();
            ricerche.DescrizioneTrovata = rs[QStringLiteral("Descrizione")].text();
        }
    } else if (modo == 2) {
        rs.setIndex(QStringLiteral("secondaria"));
        // The seek stops at the first description not below the text, which may be a different
        // one. The comparison on 17 columns decides: "FRANCO" does not find "FRANCO FABBRICA",
        // because the padded texts differ from the eighth column.
        rs.seek(QStringLiteral(">="), testo);
        suRiga = !rs.noMatch();
        if (suRiga) {
            const QString descrizione = rs[QStringLiteral("Descrizione")].text();
            if (TestoFisso(testo, 17) == TestoFisso(descrizione, 17)) {
                ricerche.CodiceTrovato = rs[QStringLiteral("CODICE")].text();
                ricerche.DescrizioneTrovata = descrizione;
            }
        }
    }
    // Without a row, SegnoNolo, StatoResa and TipoDichiarazione keep the values of an earlier
    // lookup; only the code and the description were cleared.
    if (!suRiga)
        return;
    if (ricerche.NomeTabella == QLatin1String("RESE")) {
        ricerche.SegnoNolo = rs[QStringLiteral("Export")].text();
        ricerche.StatoResa = NullStr(rs[QStringLiteral("STATO")]);
    }
    if (ricerche.NomeTabella == QLatin1String("DICHIARAZIONI"))
        ricerche.TipoDichiarazione = rs[QStringLiteral("tipo")].text();
}

bool CodiceErrato(int obbligatorio)
{
    // The caller's error number is put back on every way out, the exception included, so this
    // check does not disturb an error being handled.
    const int numeroErrore = messaggi.NumeroErrore;
    ChiudiTabDog();
    ricerche.CodiceTrovato.clear();
    ricerche.DescrizioneTrovata.clear();
    bool errato;
    // Trimming serves only the blank test; the search takes the code as typed. A blank code is
    // wrong with `obbligatorio` 1 and accepted with 0.
    if (ricerche.CodiceRicerca.trimmed().isEmpty()) {
        errato = obbligatorio != 0;
    } else {
        try {
            CercaCodiceTabella(ricerche.CodiceRicerca, 1);
        } catch (...) {
            ChiudiTabDog();
            messaggi.NumeroErrore = numeroErrore;
            throw;
        }
        ChiudiTabDog();
        errato = ricerche.CodiceTrovato.isEmpty();
    }
    messaggi.NumeroErrore = numeroErrore;
    return errato;
}

QString TestoFisso(const QString& testo, int n) { return os::fitColumns(testo, n); }

bool AggiungiEscapeLike(QString& r, const QString& testo)
{
    bool escape = false;
    for (QChar c : testo) {
        // The backslash is treated in the same pass as the wildcards, so an added escape is not
        // escaped again: "10%_A" becomes "10\%\_A" and the result is true.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) {
            r += QLatin1Char('\\');
            escape = true;
        }
        r += c;
    }
    return escape;
}

QString EscapeLike(const QString& testo)
{
    QString r;
    r.reserve(testo.size() + 4);
    AggiungiEscapeLike(r, testo);
    return r;
}

bool TestoNumerico(const QString& testo)
{
    const QString t = testo.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int cifre = 0;
    int separatori = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit also accepts the digits of other scripts; the limit of 128 leaves only 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            ++cifre;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            ++separatori;
        else
            return false;
    }
    // "-12,5" and "5." pass. "+" fails for want of a digit, and "1.234,5" fails because it has two
    // separators.
    return cifre > 0 && separatori <= 1;
}

} // namespace shared
