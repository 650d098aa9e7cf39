/*
 * Builds the SQL and the bound values for the declaration list and for the register series, turns
 * a row of the list into its tab-separated text, and deletes a declaration. QueryBolle starts from
 * kSelect and lets Condizioni append each filter, then writes the order; running the query is left
 * to the caller. The rows that come back go to LeggiRigaBolla, which finds its fields by position,
 * so kSelect and ColonnaQuery have to change together. Nothing is kept from one call to the next.
 */
#include "search/LettureRicerca.h"

#include "model/Modello.h"
#include "platform/dao/prefix.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/programma.h"

#include <charconv>
#include <cmath>

namespace search {

namespace {

// The columns of the query, in the order of its select list.
enum ColonnaQuery : int {
    // LeggiRigaBolla reads by these positions: a field added to or moved in kSelect without the
    // same change here would show another field's value, with no error.
    qArticolo,
    qTaric8,
    qTaric2,
    qChiave,
    qSezione,
    qAutorizzazione,
    qNumero07,
    qCin,
    qDichiarantePiva,
    qSpeditorePiva,
    qSpeditore,
    qDataAccettazione,
    qCumulativa,
    qDataDichiarazione,
    qFormulario,
    qDichiarazione,
    qTransito,
    qDichiarante,
    qCasella15A,
    qCasella17A,
    qArticoli,
    qReparto,
    qPrefisso,
    qPratica,
    qSerie,
    qNumeroPS,
    qDataPS,
    qEsito,
    qSvincolo,
    qMrn,
    qDestinatario,
};

// The WHERE already holds one condition, so every filter can be appended as " AND (...)". That
// condition also drops null declaration dates, and the inner joins drop declarations without an
// outcome row or without articles.
const QString kSelect = QStringLiteral(
    "SELECT ModelloArticoli.Bol32Articolo, ModelloArticoli.Bol33Taric8, ModelloArticoli.Bol33Taric2, "
    "Modellobase.BolKey, Modellobase.BolSezioneDoganale, Modellobase.Bol07Autorizzazione, Modellobase.Bol07numero, "
    "Modellobase.Bol07CIN, Modellobase.Bol14DichiarantePiva, Modellobase.Bol02SpeditorePiva, "
    "Modellobase.Bol02Speditore1, Modellobase.BolDataAccettazione, Modellobase.BolCumulativa, "
    "Modellobase.BolDataDichiarazione, Modellobase.Bol01Formulario, Modellobase.Bol01Dichiarazione, "
    "Modellobase.Bol01Transito, Modellobase.BolDichiarante, Modellobase.Bol15CasellaA, Modellobase.Bol17CasellaA, "
    "Modellobase.Bol05Articoli, Modellobase.BolSpReparto, Modellobase.BolSpPrefisso, Modellobase.BolSpPratica, "
    "Modellobase.BolSeriePS, Modellobase.BolNumeroPS, Modellobase.BolDataPS, "
    "BollaEsito.BolEdiEsitoNum, BollaEsito.BolEdiSvincoloCod, BollaEsito.BolEdiMRN, Modellobase.Bol08Destinatario1"
    // Through the outcomes' own index: a file without statistics would have one made for each search.
    " FROM (ModelloArticoli INNER JOIN BollaEsito INDEXED BY \"BollaEsito.primaria\""
    " ON ModelloArticoli.BolBaseRif = BollaEsito.BolBaseRif)"
    " INNER JOIN Modellobase ON ModelloArticoli.BolBaseRif = Modellobase.BolKey"
    " WHERE (Modellobase.BolDataDichiarazione >= 0)");

// The fields that lead the order, by list column (1 to 16; 17 is written apart); "%1" is the
// direction. Column 7 is the country of the direction.
const char* const kOrdine[] = {
    "",
    "Modellobase.Bol02SpeditorePiva%1, ",
    "Modellobase.Bol02Speditore1%1, ",
    "Modellobase.BolDataDichiarazione%1, ",
    "Modellobase.BolDataAccettazione%1, ",
    "Modellobase.Bol01Formulario%1, ",
    "Modellobase.BolSezioneDoganale%1, ",
    "", // the country: below
    "Modellobase.BolSeriePS%1, Modellobase.BolNumeroPS%1, ",
    "Modellobase.BolSpPrefisso%1, Modellobase.BolSpPratica%1, ",
    "ModelloArticoli.Bol33Taric8%1, ",
    "Modellobase.Bol14DichiarantePiva%1, ",
    "Modellobase.Bol08Destinatario1%1, ",
    "Modellobase.Bol07numero%1, ",
    "BollaEsito.BolEdiEsitoNum%1, ",
    "BollaEsito.BolEdiSvincoloCod%1, ",
    "BollaEsito.BolEdiMRN%1, ",
};

} // namespace

// Takes the leading digits and stops at the first other character: "12/3" gives 12, while an empty
// text or "abc" gives 0. Callers therefore cannot tell a typed 0 from a blank.
qint64 Valore(const QString& testo)
{
    const QString t = shared::TrimSpazi(testo);
    qint64 n = 0;
    for (QChar c : t) {
        // Tested before the multiplication, so n never passes 999999999999 (12 digits) and cannot
        // overflow; the digits after those are ignored.
        if (!c.isDigit() || n > 99999999999LL)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

namespace {

// Writes into the query it is given, which must outlive it. The "?" are matched by position, so
// each method adds its SQL and its values together and in the same order. Field names are pasted
// into the SQL and must be constants of the code; values go only through the parameters.
class Condizioni {
public:
    explicit Condizioni(shared::QueryElenco& q) : q_(q) {}
    void uguale(const char* campo, const QString& valore)
    {
        q_.sql += QStringLiteral(" AND (%1 = ?)").arg(QLatin1String(campo));
        q_.parametri << valore;
    }
    // Texts that begin with `testo`: a range of the collation (an index serves it), the LIKE exact.
    void prefisso(const char* campo, const QString& testo)
    {
        const QString c = QLatin1String(campo);
        const dao::PrefixRange r = dao::prefixRange(testo);
        q_.sql += QStringLiteral(" AND (%1 >= ?").arg(c);
        q_.parametri << r.lower;
        // A null upper end leaves the range open, and the LIKE alone closes it.
        if (!r.upper.isNull()) {
            q_.sql += QStringLiteral(" AND %1 < ?").arg(c);
            q_.parametri << r.upper;
        }
        q_.sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\')").arg(c);
        // The "%" is joined after the escaping, or it would be escaped too and match only itself.
        q_.parametri << QString(shared::EscapeLike(testo) + QLatin1Char('%'));
    }
    // Both ends are included; a start above the end matches nothing, and null fields never match.
    void tra(const char* campo, const QVariant& da, const QVariant& a)
    {
        q_.sql += QStringLiteral(" AND (%1 BETWEEN ? AND ?)").arg(QLatin1String(campo));
        q_.parametri << da << a;
    }

private:
    shared::QueryElenco& q_;
};

QString DataBreve(const QDate& d) { return shared::TestoData(d, QStringLiteral("dd/MM/yy")); }

// A date column as the engine holds it (a day number), null for none.
QDate DataColonna(const dao::TextRow& r, int colonna)
{
    if (r.isNull(colonna))
        return {};
    bool ok = false;
    const double giorno = r.text(colonna).toDouble(&ok);
    return ok ? dao::serialToDate(giorno) : QDate();
}

// A number column as the platform shows it: whole numbers without decimals.
QString NumeroColonna(const dao::TextRow& r, int colonna)
{
    const QString t = r.text(colonna).trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing: "12.0" becomes
    // "12", while "12.5" and texts that are not numbers come back trimmed but otherwise unchanged.
    if (ok && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return t;
}

// A whole-number column read from its bytes (the engine's text of an integer), without a copy.
qint64 Intero(const dao::TextRow& r, int colonna)
{
    const QByteArrayView b = r.bytes(colonna);
    qint64 v = 0;
    const auto [fine, errore] = std::from_chars(b.data(), b.data() + b.size(), v);
    // The fast result counts only when the number takes up all the bytes. "12.0" stops at the
    // point and an empty column fails, so both go through the double below, giving 12 and 0.
    if (errore == std::errc() && fine == b.data() + b.size())
        return v;
    return qint64(r.text(colonna).toDouble());
}

// The last argument also cuts longer texts, so the result is exactly n characters and what follows
// it stays aligned: with n = 4, "ABCDE" gives "ABCD".
QString Largo(const QString& testo, int n) { return testo.leftJustified(n, QLatin1Char(' '), true); }

} // namespace

QDate DataCaselle(const QString& giorno, const QString& mese, const QString& anno)
{
    const QString g = shared::TrimSpazi(giorno), m = shared::TrimSpazi(mese), a = shared::TrimSpazi(anno);
    bool okG = false, okM = false, okA = false;
    const int gg = g.toInt(&okG), mm = m.toInt(&okM);
    int aa = a.toInt(&okA);
    // One box empty or not a number makes the whole date null, which QueryBolle takes as no date
    // given.
    if (!okG || !okM || !okA)
        return {};
    // Years of one or two characters turn at 30: "29" is 2029, "30" is 1930. The typed length
    // decides, so "0029" stays year 29 and is refused below.
    if (a.size() <= 2)
        aa += aa < 30 ? 2000 : 1900;
    const QDate d(aa, mm, gg);
    return d.isValid() && aa >= 100 ? d : QDate();
}

// Filters left blank add no condition. `oggi` comes from the caller and serves only to close a
// date range without an end. The detail flag changes only the order of column 17 here, not which
// rows are selected.
shared::QueryElenco QueryBolle(const FiltriBolle& f, bool esportazione, const QDate& oggi)
{
    using shared::TrimSpazi;
    shared::QueryElenco q;
    q.sql = kSelect;
    Condizioni c(q);
    const auto testo = [](const QString& t) { return TrimSpazi(t); };
    if (!testo(f.esportatore).isEmpty())
        c.prefisso("Modellobase.Bol02SpeditorePiva", testo(f.esportatore));
    if (!testo(f.formulario).isEmpty())
        c.uguale("Modellobase.Bol01Formulario", testo(f.formulario));
    if (!testo(f.dichiarazione).isEmpty())
        c.uguale("Modellobase.Bol01Dichiarazione", testo(f.dichiarazione));
    if (!testo(f.transito).isEmpty())
        c.uguale("Modellobase.Bol01Transito", testo(f.transito));
    if (!testo(f.dogana).isEmpty())
        c.uguale("Modellobase.BolSezioneDoganale", testo(f.dogana));
    if (const QString taric = testo(f.taric); !taric.isEmpty()) {
        // The code of 10 digits is kept in two fields: 8 and the 2 of the import subdivision.
        c.prefisso("ModelloArticoli.Bol33Taric8", taric.left(8));
        // "0102030405" in import looks for "01020304" and then "05"; in export the digits after
        // the eighth are ignored.
        if (!esportazione && taric.size() > 8)
            c.prefisso("ModelloArticoli.Bol33Taric2", taric.mid(8, 2));
    }
    // The code is compared as a text of four digits, so "7" has to become "0007" to match.
    const auto quattroCifre = [](const QString& t) {
        return QStringLiteral("%1").arg(Valore(t), 4, 10, QLatin1Char('0'));
    };
    if (!testo(f.addizionale1).isEmpty())
        c.uguale("ModelloArticoli.Bol33Addizionale1", quattroCifre(f.addizionale1));
    if (!testo(f.addizionale2).isEmpty())
        c.uguale("ModelloArticoli.Bol33Addizionale2", quattroCifre(f.addizionale2));
    // Export filters on box 17 and import on box 15, the same choice as the sort by column 7 and
    // the country shown by LeggiRigaBolla.
    if (!testo(f.nazione).isEmpty())
        c.uguale(esportazione ? "Modellobase.Bol17CasellaA" : "Modellobase.Bol15CasellaA", testo(f.nazione));
    if (!testo(f.registro).isEmpty())
        c.prefisso("Modellobase.BolSeriePS", testo(f.registro));

    const qint64 numeroDa = Valore(f.numeroDa);
    qint64 numeroA = Valore(f.numeroA);
    // A start alone runs to 9999999 and an end alone begins at 0: 120 and blank give 120 to
    // 9999999, blank and 50 give 0 to 50.
    if (numeroDa > 0 && numeroA == 0)
        numeroA = 9999999;
    if (numeroDa > 0 || numeroA > 0)
        c.tra("Modellobase.BolNumeroPS", numeroDa, numeroA);
    const QDate dataDa = DataCaselle(f.giornoDa, f.meseDa, f.annoDa);
    QDate dataA = DataCaselle(f.giornoA, f.meseA, f.annoA);
    // Unlike the numbers, an end date without a start filters nothing.
    if (dataDa.isValid()) {
        if (!dataA.isValid())
            dataA = oggi;
        c.tra("Modellobase.BolDataPS", dao::dateToSerial(dataDa), dao::dateToSerial(dataA));
    }

    // Only button 1 sorts ascending; any other value sorts descending.
    const QString verso = f.pulsante == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    q.sql += QStringLiteral(" ORDER BY ");
    if (f.colonna == 17) {
        // One arg call replaces both "%1", so the number of articles and the key run in the same
        // direction.
        q.sql += QStringLiteral("Modellobase.Bol05Articoli%1, Modellobase.BolKey%1").arg(verso);
        if (f.dettaglio)
            q.sql += QStringLiteral(", ModelloArticoli.Bol32Articolo");
        return q;
    }
    if (f.colonna == 7)
        q.sql +=
            (esportazione ? QStringLiteral("Modellobase.Bol17CasellaA") : QStringLiteral("Modellobase.Bol15CasellaA")) +
            verso + QStringLiteral(", ");
    else if (f.colonna >= 1 && f.colonna <= 16)
        q.sql += QLatin1String(kOrdine[f.colonna]).arg(verso);
    // The key keeps declarations with equal leading values in a steady order, and is the whole
    // lead for column 0 or one out of range. The articles of a declaration stay ascending in
    // either direction.
    q.sql += QStringLiteral("Modellobase.BolKey%1, ModelloArticoli.Bol32Articolo").arg(verso);
    return q;
}

// The row must come from a query with the select list of kSelect. Without `testo` only the key,
// the article and the two lengths are set, and the other members of `riga` keep what they held.
void LeggiRigaBolla(const dao::TextRow& r, bool esportazione, bool testo, RigaBolla& riga)
{
    riga.chiave = qint32(Intero(r, qChiave));
    riga.articolo = int(Intero(r, qArticolo));
    // Lengths in bytes, not characters, taken from the raw column so that no text is built when
    // only the widths are wanted.
    riga.lunghezzaPiva = int(r.bytes(qSpeditorePiva).trimmed().size());
    riga.lunghezzaDichiarante = int(r.bytes(qDichiarantePiva).trimmed().size());
    if (!testo)
        return;
    riga.dataDichiarazione = DataColonna(r, qDataDichiarazione);
    riga.dataAccettazione = DataColonna(r, qDataAccettazione);
    const QString serie = r.text(qSerie);
    riga.serieAPunto = serie.startsWith(QLatin1Char('.'));

    using shared::AllineaDestra;
    using shared::TrimSpazi;
    const QChar tab = QLatin1Char('\t');
    QString& t = riga.testo;
    // Cleared because everything below appends, and `riga` may still hold the text of an earlier
    // row.
    t.clear();
    t.reserve(240);
    // 0: the key right-aligned in 6, a blank, the cumulative flag
    t += AllineaDestra(r.text(qChiave), 6) + QLatin1Char(' ') + r.text(qCumulativa) + tab;
    t += TrimSpazi(r.text(qSpeditorePiva)) + tab;
    t += r.text(qSpeditore) + tab;
    const QString dichiarazione = DataBreve(riga.dataDichiarazione);
    t += (dichiarazione.isEmpty() ? QStringLiteral(" ") : dichiarazione) + tab;
    // The engine's zero date stands for no acceptance and is shown as a blank, like a null.
    const bool accettata = riga.dataAccettazione.isValid() && riga.dataAccettazione != dao::zeroDate();
    t += (accettata ? DataBreve(riga.dataAccettazione) : QStringLiteral(" ")) + tab;
    t += Largo(r.text(qFormulario), 4) + Largo(r.text(qDichiarazione), 2) + Largo(r.text(qTransito), 5) + tab;
    t += r.text(qSezione) + tab;
    t += r.text(esportazione ? qCasella17A : qCasella15A) + tab;
    // 8: series in 10, number right-aligned in 6, a blank, the register date
    const QDate dataPS = DataColonna(r, qDataPS);
    const bool datata = dataPS.isValid() && dataPS != dao::zeroDate();
    t += Largo(serie, 10) + AllineaDestra(TrimSpazi(r.text(qNumeroPS)), 6) + QLatin1Char(' ') +
         (datata ? DataBreve(dataPS) : QStringLiteral(" ")) + tab;
    // 9: the practice, numbered only when it has a number
    if (r.text(qPratica).toDouble() > 0)
        t += r.text(qReparto) + QLatin1Char(' ') + r.text(qPrefisso) + QLatin1Char(' ') +
             AllineaDestra(TrimSpazi(r.text(qPratica)), 6);
    // Added also when there is no practice, or the columns after it would move one place to the
    // left.
    t += tab;
    // 10: the tariff code; in import the subdivision after a blank
    const QString taric8 = Largo(r.text(qTaric8), 8);
    t += (esportazione ? taric8 : taric8 + QLatin1Char(' ') + r.text(qTaric2)) + tab;
    t += TrimSpazi(r.text(qDichiarantePiva)) + tab;
    t += r.text(qDestinatario) + tab;
    // 13: authorisation and number, then "." and the check letter
    const QString numero07 = TrimSpazi(r.text(qNumero07));
    // A text that is not a number converts to 0 and is left blank as well; the "." and the check
    // letter follow in either case.
    if (numero07.isEmpty() || numero07.toDouble() == 0)
        t += QLatin1Char(' ');
    else
        t += Largo(TrimSpazi(r.text(qAutorizzazione)), 7) + numero07;
    t += QLatin1Char('.') + r.text(qCin) + tab;
    // A missing outcome is shown as "0", not as a blank.
    t += (r.isNull(qEsito) || TrimSpazi(r.text(qEsito)).isEmpty() ? QStringLiteral("0") : NumeroColonna(r, qEsito)) +
         tab;
    const auto nullStr = [&r](int colonna) {
        const QString v = r.text(colonna);
        // A value that is blank or begins with a null character becomes one blank; any other is
        // kept untrimmed.
        return TrimSpazi(v).isEmpty() || v.startsWith(QChar(0)) ? QStringLiteral(" ") : v;
    };
    t += nullStr(qSvincolo) + tab;
    t += nullStr(qMrn) + tab;
    // The last field, so no tab follows: article 2 of 5 gives "2/5".
    t += TrimSpazi(r.text(qArticolo)) + QLatin1Char('/') + NumeroColonna(r, qArticoli);
}

shared::QueryElenco QueryRegistriPS(bool esportazione, const QString& gruppo)
{
    shared::QueryElenco q;
    q.sql = QStringLiteral("SELECT SspCodice, SspDescrizione FROM TabellaSerieSemplificata");
    // The word that joins the next condition: WHERE while there is none, AND once the export
    // condition is written. That condition also drops rows with a null SspCarScar, since <> is not
    // true for null.
    QString giunzione = QStringLiteral(" WHERE ");
    if (esportazione) {
        q.sql += QStringLiteral(" WHERE (SspCarScar <> 'S')");
        giunzione = QStringLiteral(" AND ");
    }
    const QString g = shared::TrimSpazi(gruppo);
    if (!g.isEmpty()) {
        q.sql += giunzione + QStringLiteral("SspGruppoScarico = ?");
        q.parametri << g;
    }
    q.sql += QStringLiteral(" ORDER BY SspCodice");
    return q;
}

bool CancellaBolla(qint32 chiave, QString& tabella)
{
    tabella.clear();
    // No stored declaration to delete: this counts as success and the model is not called.
    if (chiave <= 0)
        return true;
    // On failure `tabella` is left as CancellaModello set it, for the caller to report; on success
    // it is emptied again below.
    if (model::CancellaModello(chiave, &tabella))
        return false;
    tabella.clear();
    return true;
}

} // namespace search
