/*
 * Looks up tariff codes, countries, currencies and register series, leaving the results in the
 * shared state or returning them. Country lookups go through recordsets that stay open between
 * calls in tabellaNazioni, one to an index, and are opened again when the database handle changes
 * or a seek fails. Tariff, currency and series-number lookups open what they need on each call.
 * SeriePSInesistente moves a shared recordset to a series row and GruppoScaricoSerie reads that
 * row, so the two go in that order. Database errors end in a message in some functions and reach
 * the caller as dao::Error in others.
 */
#include "shared/accesso/Nazioni.h"
#include "shared/dati/Nazioni.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Stato.h"
#include "platform/os/traccia.h"

namespace shared {

namespace {

TabellaNazioni tabellaNazioni;
SARVEL_STATO(tabellaNazioni);

// Strips spaces only, and only at the end: "IT  " becomes "IT", leading blanks stay, and a text of
// blanks becomes empty.
QString TogliBlanchiFinali(const QString& t)
{
    int n = t.size();
    while (n > 0 && t[n - 1] == QLatin1Char(' '))
        --n;
    return t.left(n);
}

double Numero(const dao::Field& f) { return f.isNull() ? 0.0 : f.toDouble(); }

std::shared_ptr<dao::Database> Tabdog()
{
    // Throwing here turns a database never opened into the same dao::Error as a failed read, so
    // the callers' catch blocks cover both.
    if (!avvio.DbTabdog)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle tabelle doganali non aperto."));
    return avvio.DbTabdog;
}

// NAZIONI on index `indice`, kept open in tabellaNazioni (`rs` one of its recordsets).
dao::Recordset& Nazioni(std::unique_ptr<dao::Recordset>& rs, const QString& indice)
{
    TabellaNazioni& t = tabellaNazioni;
    const std::shared_ptr<dao::Database>& db = avvio.DbTabdog;
    // A handle replaced by another fails the comparison even when the new one is open. `rs` is a
    // member of `t`, so emptying `t` empties it too and the block below opens it again; with a
    // null handle Tabdog throws before `db` is used.
    if (!db || !db->isOpen() || t.db.lock() != db) {
        // The recordsets hold the file: let them go with the handle they were opened on.
        t = {};
        t.db = Tabdog();
    }
    if (!rs || !rs->isOpen()) {
        rs.reset();
        // Kept only once its index is set: if setIndex throws, `rs` stays empty instead of holding
        // a table without its index.
        auto aperto = db->openTable(QStringLiteral("NAZIONI"));
        aperto->setIndex(indice);
        rs = std::move(aperto);
    }
    return *rs;
}

// Seeks the country table on `indice` and returns it; a failure drops the kept recordset, so the
// next lookup opens the table again.
dao::Recordset& CercaInNazioni(std::unique_ptr<dao::Recordset>& rs, const QString& indice, const QString& op,
                               const QString& chiave)
{
    try {
        dao::Recordset& r = Nazioni(rs, indice);
        r.seek(op, chiave);
        return r;
    } catch (const dao::Error&) {
        rs.reset();
        throw;
    }
}

} // namespace

const TabellaNazioni& TabellaNazioniAperta() { return tabellaNazioni; }

bool LeggiTaric(QString codice)
{
    // " 0101 " becomes "0101000000", and a code longer than ten characters loses its tail.
    const QString chiave = (codice.trimmed() + QStringLiteral("0000000000")).left(10);
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = Tabdog()->openSnapshot(QStringLiteral("SELECT * FROM TARIC WHERE CODICE = ?"), {chiave});
    } catch (const dao::Error& e) {
        // Not a code missing: the record in hand stays as it was.
        MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TARIFFA DOGANALE"), e);
        return false;
    }
    RecordTaric& t = ricerche.TaricCorrente;
    // Cleared before the row is read, so a code not found leaves blanks. The validity days, Usata
    // and the document fields are not touched here and keep what they held.
    t.Codice = QString(10, QLatin1Char(' '));
    t.Descrizione = t.Descrizione2 = t.Descrizione3 = QString(43, QLatin1Char(' '));
    t.Menzioni.clear();
    t.UniSuppl.clear();
    t.IVA = 0;
    t.Dazio = 0;
    // Each read on its own: a field that fails is left out.
    auto passo = [](auto&& f) {
        try {
            f();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    };
    bool righe = false;
    // If this check itself fails, `righe` stays false and the record is left cleared.
    passo([&] { righe = rs->recordCount() > 0 && !rs->eof(); });
    if (righe) {
        passo([&] { t.Codice = TestoFisso((*rs)["CODICE"].text(), 10); });
        passo([&] { t.Descrizione = TestoFisso(NullStr((*rs)["Descrizione"]), 43); });
        passo([&] { t.Descrizione2 = TestoFisso(NullStr((*rs)["DESCRIZIONE2"]), 43); });
        passo([&] { t.Descrizione3 = TestoFisso(NullStr((*rs)["DESCRIZIONE3"]), 43); });
        passo([&] { t.Menzioni = NullStr((*rs)["SMENZIONIEX"]); });
        passo([&] { t.UniSuppl = NullStr((*rs)["UNISUPPL"]); });
        passo([&] { t.IVA = Numero((*rs)["IVA"]); });
        passo([&] { t.Dazio = Numero((*rs)["DAZIO"]); });
    }
    passo([&] { rs->close(); });
    // True says that the query ran, not that the code exists; TaricErrato tells the two apart by
    // the blank Codice.
    return true;
}

bool TaricErrato(QString codice, bool* illeggibile)
{
    if (illeggibile)
        *illeggibile = false;
    if (codice.trimmed().isEmpty())
        return true;
    if (!LeggiTaric(codice)) {
        if (illeggibile)
            *illeggibile = true;
        return true;
    }
    return ricerche.TaricCorrente.Codice.trimmed().isEmpty();
}

void CercaNazione(QString& testo, int modo)
{
    testo = TogliBlanchiFinali(testo);
    RecordNazione& n = ricerche.NazioneTrovata;
    // Answered without the database and before `modo` is looked at, so it holds for any mode.
    // CODICE is not written on this path.
    if (testo == avvio.ValutaNazionale) {
        n.CodiceISO = avvio.ValutaNazionale;
        n.Descrizione = QStringLiteral("EUROPA");
        n.ValutaCod = avvio.ValutaNazionale;
        n.MonetaSigla = QStringLiteral("EUR");
        return;
    }
    n.CodiceISO.clear();
    n.Descrizione.clear();
    n.ValutaCod.clear();
    n.MonetaSigla.clear();

    TabellaNazioni& t = tabellaNazioni;
    dao::Recordset* rs = nullptr;
    QString riserva;
    if (modo == 1) {
        if (TestoNumerico(testo)) {
            // The padding goes back to the caller through the reference: "5" becomes "005", the
            // form the codes are sought in.
            testo = ZeriSinistra(testo, 3);
            rs = &CercaInNazioni(t.primaria, QStringLiteral("primaria"), QStringLiteral("="), testo);
        } else {
            rs = &CercaInNazioni(t.codiceIso, QStringLiteral("CodiceISO"), QStringLiteral("="), testo);
        }
        riserva = testo;
    } else if (modo == 2) {
        // Lands on the first description not before the text, which need not begin with it: "FRB"
        // could land on "GABON". The prefix comparison below turns such a row down; an empty text
        // accepts whatever row is found.
        rs = &CercaInNazioni(t.secondaria, QStringLiteral("secondaria"), QStringLiteral(">="), testo);
    } else {
        return;
    }
    if (rs->noMatch())
        return;
    const QString descrizione = (*rs)["Descrizione"].text();
    if (modo == 2 && descrizione.left(testo.size()) != testo)
        return;
    n.CODICE = (*rs)["CODICE"].text();
    if (modo == 2)
        riserva = n.CODICE;
    const QString iso = (*rs)["CodiceISO"].text();
    n.CodiceISO = iso.trimmed().isEmpty() ? riserva : iso;
    n.Descrizione = descrizione;
    const QString valuta = (*rs)["ValutaCod"].text();
    n.ValutaCod = valuta.trimmed().isEmpty() ? riserva : valuta;
    n.MonetaSigla = NullStr((*rs)["MonetaSigla"]);
}

QString CodiceIsoNazione(QString& codice)
{
    // Taken before the padding, because a code that is not numeric is returned trimmed but
    // unpadded.
    const QString trim = codice.trimmed();
    codice = ZeriSinistra(codice, 3);
    if (!TestoNumerico(codice))
        return trim;
    // Moves the same recordset as CercaNazione's numeric search, so no caller may count on its row
    // staying put between lookups.
    dao::Recordset* rs =
        &CercaInNazioni(tabellaNazioni.primaria, QStringLiteral("primaria"), QStringLiteral("="), codice);
    if (rs->noMatch())
        return QString();
    const dao::Field iso = (*rs)["CodiceISO"];
    // Only a Null gives way to the padded numeric code; a blank ISO text is returned as it is.
    return iso.isNull() ? codice : iso.text();
}

bool MonetaInesistente(const QString& codice)
{
    if (codice.trimmed().isEmpty())
        return true;
    try {
        auto rs = Tabdog()->openTable(QStringLiteral("MONETE"));
        rs->setIndex(QStringLiteral("primaria"));
        // The code is sought as passed: the trimming above serves only the blank test.
        rs->seek(QStringLiteral("="), codice);
        return rs->noMatch();
    } catch (const dao::Error& e) {
        // Reported, and no currency taken for good: the box stays in error.
        MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TABELLA MONETE"), e);
        return true;
    }
}

QString LeggiNumeroSeriePS(const QString& codice)
{
    if (codice.isEmpty())
        return QString();
    if (!avvio.DbDogana)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database dei modelli non aperto."));
    auto rs = avvio.DbDogana->openTable(QStringLiteral("TabellaSerieSemplificata"));
    rs->setIndex(QStringLiteral("primaria"));
    rs->seek(QStringLiteral("="), codice);
    QString r;
    if (!rs->noMatch()) {
        // The number loses any decimals and is padded to at least six digits: 123 with the letter
        // K gives "000123K", while a seven-digit number keeps all its digits.
        const qint64 numero = static_cast<qint64>(NullNum((*rs)["SspMeccanogNum"]).toDouble());
        r = QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) + NullStr((*rs)["SspMeccanogCin"]).trimmed();
    }
    return r;
}

QString NumeroSeriePS(const QString& codice)
{
    try {
        return LeggiNumeroSeriePS(codice);
    } catch (const dao::Error&) {
        // After the message the caller gets "", the same answer as for a series not found; code
        // that must tell them apart calls LeggiNumeroSeriePS.
        messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"), forms::vbOKOnly);
        return QString();
    }
}

bool SeriePSInesistente(const QString& bolSeriePS)
{
    dao::Recordset* rs = tabelleComuni.RsSerieSemplificata.get();
    if (!rs)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Tabella delle serie P.S. non aperta."));
    // The index is set at each call because seek works on the current one and this recordset is
    // shared.
    rs->setIndex(QStringLiteral("primaria"));
    rs->seek(QStringLiteral("="), bolSeriePS);
    return rs->noMatch();
}

QString GruppoScaricoSerie()
{
    // Reads whatever row the recordset is on, so it is meant to follow a SeriePSInesistente that
    // answered false.
    dao::Recordset* rs = tabelleComuni.RsSerieSemplificata.get();
    if (!rs)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Tabella delle serie P.S. non aperta."));
    return NullStr(rs->field("SspGruppoScarico"));
}

} // namespace shared
