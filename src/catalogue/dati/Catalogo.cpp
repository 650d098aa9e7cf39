/*
 * Builds the text rows of the model list from the catalogue table, finds them by a search text
 * with wildcards, and reads, writes and deletes single entries. A search text becomes a LIKE
 * pattern and bounds on the searched column; the rows read within them are laid out in fixed
 * columns, from which the code or the sort text can be cut out again. The entry functions share
 * one open recordset: a seek chooses its current row, an edit or a new row is opened on it, the
 * fields are filled, and an update stores them. The rest serves the entry panel: number and name
 * checks, series and authorisation lookups, and carrying the entry's values over to its base
 * declarations.
 */
#include "catalogue/dati/Catalogo.h"

#include "platform/dao/prefix.h"
#include "platform/os/columns.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/os/traccia.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Ricerca.h"
#include "model/Modello.h"
#include "shared/finestre/Dialoghi.h"
#include "platform/os/traccia.h"
#include "shared/servizi/StatoAvvio.h"

#include <QVarLengthArray>

#include <array>
#include <functional>
#include <limits>

namespace catalogue {

namespace {

const QString kCodaTitolo = QStringLiteral(" BOLLA  DIST.  E.D.I SERIE P.S. INVIO REMOTO   AWB PRE");

// A run of n blanks, used to align the heading with the fixed columns of the rows.
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

qint64 Intero(const dao::TextRow& r, int col)
{
    if (r.isInteger(col))
        return r.integer(col);
    if (r.isNull(col))
        return 0;
    const QString t = r.text(col);
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (ok)
        return v;
    return qRound64(t.toDouble());
}

} // namespace

// Both orders bring the tail to column 52: 7 + 15 + 11 + 19 by code, 12 + 19 + 6 + 15 by
// description. A change to the 20 or 30 columns that ComponiRiga gives the two texts has to be
// matched in these blanks.
QString TitoloCatalogo(int modo)
{
    if (modo == RicercaDescrizione)
        return QStringLiteral(" DESCRIZIONE") + Blanks(19) + QStringLiteral("CODICE") + Blanks(15) + kCodaTitolo;
    return QStringLiteral(" CODICE") + Blanks(15) + QStringLiteral("DESCRIZIONE") + Blanks(19) + kCodaTitolo;
}

namespace {

// A list row being written: its characters on the stack, one text at the end.
class Scrittura {
public:
    void testo(QStringView t) { c_.append(t.data(), t.size()); }
    // Each byte becomes one character through uchar, so a signed char cannot turn into a negative
    // code. Correct for ASCII only: the callers test the bytes first or pass literals and digits.
    void ascii(const char* p, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i)
            c_.append(QChar(uchar(p[i])));
    }
    // Zero or a negative count appends nothing; AccodaNumero relies on this for numbers wider than
    // their column.
    void spazi(qsizetype n)
    {
        for (; n > 0; --n)
            c_.append(QChar(u' '));
    }
    // The one place where the row's string is allocated, at its exact length.
    QString fine() const { return QString(c_.constData(), c_.size()); }

private:
    // Up to 256 characters stay on the stack; a longer row moves to the heap by itself, so there
    // is no limit to check.
    QVarLengthArray<QChar, 256> c_;
};

// The text cut or filled with blanks to n columns, appended (os::columnCount: a letter with its
// accents, an emoji, is one).
void AccodaFisso(Scrittura& riga, const QString& testo, int n)
{
    // Receives the columns really covered, fewer than n for a short text; the difference is filled
    // with blanks. Counting characters instead would misalign rows holding combined accents.
    qsizetype colonne = 0;
    riga.testo(QStringView(testo).first(os::positionOfColumn(testo, n, &colonne)));
    riga.spazi(n - colonne);
}

// A model number right-aligned in 6, appended (a longer one widens the column).
void AccodaNumero(Scrittura& riga, qint64 n)
{
    // 24 places are enough: the longest qint64 has 19 digits and a sign. The digits are written
    // from the end backwards, so no reversal is needed.
    char cifre[24];
    char* fine = cifre + sizeof(cifre);
    char* p = fine;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and -n would
    // overflow.
    quint64 u = n < 0 ? 0 - quint64(n) : quint64(n);
    // do/while, so that 0 still writes one digit.
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (n < 0)
        *--p = '-';
    const qsizetype cifreScritte = fine - p;
    // For 42 this is 4 blanks before the 2 digits. For 1234567 the count is -1, nothing is added,
    // and the columns after it shift right by one.
    riga.spazi(6 - cifreScritte);
    riga.ascii(p, cifreScritte);
}

// The same from the text as read (UTF-8): an ASCII text is appended as it is, without a text of
// its own in between.
void AccodaFisso(Scrittura& riga, QByteArrayView utf8, int n)
{
    // Only the first n bytes are tested, since the rest is cut away anyway. When they are ASCII a
    // byte is a column and can be copied directly; otherwise the bytes are decoded and the columns
    // counted by the QString version.
    if (!shared::Ascii(utf8.first(std::min(utf8.size(), qsizetype(n))))) {
        AccodaFisso(riga, QString::fromUtf8(utf8), n);
        return;
    }
    const qsizetype unita = std::min(utf8.size(), qsizetype(n));
    riga.ascii(utf8.data(), unita);
    riga.spazi(n - unita);
}

// The text whole, neither cut nor filled: fit only for the last column of a row, where nothing
// after it can be pushed out of place.
void AccodaTutto(Scrittura& riga, const QString& testo) { riga.testo(testo); }

void AccodaTutto(Scrittura& riga, QByteArrayView utf8)
{
    if (shared::Ascii(utf8))
        riga.ascii(utf8.data(), utf8.size());
    else
        riga.testo(QString::fromUtf8(utf8));
}

// True for exactly one capital S; "s", "S " and an empty text are not. The two versions let
// ComponiRiga take texts either as QString or as raw bytes.
bool UnaS(const QString& testo) { return testo == QLatin1String("S"); }

bool UnaS(QByteArrayView utf8) { return utf8.size() == 1 && utf8[0] == 'S'; }

// The list row from the entry's fields (texts as QString, or as read); see RigaCatalogo.
template <class Testo>
QString ComponiRiga(const QString& codice, const QString& nome, qint64 bolla, qint64 distinta,
                    const Testo& autorizzazione, const Testo& serie, qint64 utenteCod, const Testo& utenteDes,
                    const Testo& awb, const Testo& day, bool dayNullo, int modo)
{
    // Columns with numbers of up to 6 digits: the two texts and their blank 0-50, bolla 51-56,
    // distinta 58-63, autorizzazione 66-71, serie 72-82, the S/N of utenteCod 83, utenteDes 85-96,
    // awb 97-102, day from 103. CodiceDaRiga and ChiaveDaRiga cut rows by the first of these
    // positions, so the order and widths must change together with them.
    Scrittura riga;
    if (modo == RicercaDescrizione) {
        AccodaFisso(riga, nome, 30);
        riga.spazi(1);
        AccodaFisso(riga, codice, 20);
    } else {
        AccodaFisso(riga, codice, 20);
        riga.spazi(1);
        AccodaFisso(riga, nome, 30);
    }
    AccodaNumero(riga, bolla);
    riga.spazi(1);
    AccodaNumero(riga, distinta);
    riga.spazi(2);
    AccodaFisso(riga, autorizzazione, 6);
    AccodaFisso(riga, serie, 11);
    riga.ascii(utenteCod > 0 ? "S " : "N ", 2);
    AccodaFisso(riga, utenteDes, 12);
    riga.ascii(UnaS(awb) ? "  S   " : "  N   ", 6);
    // A null is shown as "N", while an empty text that is not null is shown as empty; hence the
    // separate flag.
    if (dayNullo)
        riga.ascii("N", 1);
    else
        AccodaTutto(riga, day);
    return riga.fine();
}

// Columns da..da+n of a list row.
QString Colonne(const QString& riga, qsizetype da, qsizetype n)
{
    // Columns are turned into character positions twice: first the start in the whole row, then
    // the length counted from there. A row shorter than the wanted columns gives what it has.
    const qsizetype inizio = os::positionOfColumn(riga, da);
    const qsizetype fine = inizio + os::positionOfColumn(QStringView(riga).mid(inizio), n);
    return riga.mid(inizio, fine - inizio);
}

} // namespace

// One list row, written in one buffer: the list is filled at every keystroke.
QString RigaCatalogo(const VoceElenco& v, int modo)
{
    return ComponiRiga(v.codice, v.nome, v.bolla, v.distinta, v.autorizzazione, v.serie, v.utenteCod, v.utenteDes,
                       v.awb, v.day, v.dayNullo, modo);
}

// The LIKE pattern of a search text: "*" becomes "%", "?" becomes "_", and LIKE's own signs are
// escaped so that they match themselves. "A*B?" gives "A%B_%" and "50%" gives "50\%%". The closing
// "%" makes each search a search by beginning, so an empty text matches every text.
QString SchemaRicerca(const QString& testo)
{
    QString s;
    s.reserve(testo.size() + 2);
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case '*': s += QLatin1Char('%'); break;
        case '?': s += QLatin1Char('_'); break;
        case '%':
        case '_':
        // The backslash has to be escaped as well, because the queries of TestoLettura name it in
        // their ESCAPE clause.
        case '\\':
            s += QLatin1Char('\\');
            s += c;
            break;
        default: s += c;
        }
    }
    s += QLatin1Char('%');
    return s;
}

namespace {

// The bounds of one read of the catalogue on the searched column, in the index's order.
enum class Basso { Nessuno, Da, Oltre, Chiave }; // col >= ?, col > ?, key > (key)
// Chiave, here and in the lower bounds, compares the whole key of a row: the code alone, or name
// and code together when searching by name. That way a read can go on inside a run of equal names.
enum class Alto { Nessuno, Sotto, Chiave };      // col < ?, key < (key)
// The numbers of enumerators in Basso and Alto. The table of queries is sized and indexed by them,
// so a new bound must be counted here too.
constexpr int kBassi = 4, kAlti = 3;

// The SQL of a read: every column of the list's rows, or (`soloColonna`) the searched column of
// one entry; the LIKE on the rows read only. The texts are made once: the values are bound.
const QString& TestoLettura(bool perNome, bool soloColonna, Basso basso, Alto alto, bool indietro)
{
    // All 96 combinations, built at the first call. Bit 0 of the index is the search by name, bit
    // 1 the single column, bit 2 the descending order, and from bit 3 up stands alto x 4 + basso.
    // Rows by name, forward, from a key (3) and below a text (1) are 1 + (1 x 4 + 3) x 8 = 57; the
    // loop takes it apart again as 57 >> 3 = 7, 7 % 4 = 3, 7 / 4 = 1.
    static const std::array<QString, 2 * 2 * kBassi* kAlti* 2> testi = [] {
        std::array<QString, 2 * 2 * kBassi * kAlti * 2> t;
        for (int i = 0; i < int(t.size()); ++i) {
            const bool nome = i & 1, colonna = i & 2, giu = i & 4;
            const auto b = Basso((i >> 3) % kBassi);
            const auto a = Alto((i >> 3) / kBassi);
            const QString col = nome ? QStringLiteral("DicNome") : QStringLiteral("DicCodice");
            const QString chiave = nome ? QStringLiteral("(DicNome, DicCodice)") : QStringLiteral("DicCodice");
            // A key by name takes two bound values and a key by code one; the list passed for the
            // bound must have the same length.
            const QString valore = nome ? QStringLiteral("(?, ?)") : QStringLiteral("?");
            QString& s = t[size_t(i)];
            s = colonna ? QStringLiteral("SELECT ") + col
                        : QStringLiteral("SELECT DicCodice, DicNome, DicBolla, DicDistinta, DicAutorizzazione, "
                                         "DicSerieSemplificata, DicUtenteCod, DicUtenteDes, DicAWB, DicDay");
            s += QStringLiteral(" FROM TabellaModelli WHERE DicImEx = ?");
            switch (b) {
            case Basso::Nessuno: break;
            case Basso::Da: s += QStringLiteral(" AND ") + col + QStringLiteral(" >= ?"); break;
            case Basso::Oltre: s += QStringLiteral(" AND ") + col + QStringLiteral(" > ?"); break;
            case Basso::Chiave: s += QStringLiteral(" AND ") + chiave + QStringLiteral(" > ") + valore; break;
            }
            switch (a) {
            case Alto::Nessuno: break;
            case Alto::Sotto: s += QStringLiteral(" AND ") + col + QStringLiteral(" < ?"); break;
            case Alto::Chiave: s += QStringLiteral(" AND ") + chiave + QStringLiteral(" < ") + valore; break;
            }
            // The + makes the column an expression, so this condition is not matched to an index:
            // the bounds choose the entries and the LIKE only filters them.
            if (!colonna)
                s += QStringLiteral(" AND +") + col + QStringLiteral(" LIKE ? ESCAPE '\\'");
            const QString verso = giu ? QStringLiteral(" DESC") : QString();
            s += QStringLiteral(" ORDER BY ") + col + verso;
            // Equal names are ordered by code, in the same direction, which makes the order that
            // of the (DicNome, DicCodice) key; without it, going on from a key could skip or
            // repeat rows. A read of the single column only wants the first value and needs no
            // tie-break.
            if (nome && !colonna)
                s += QStringLiteral(", DicCodice") + verso;
            s += QStringLiteral(" LIMIT ?");
        }
        return t;
    }();
    const int b = int(basso), a = int(alto);
    // Must mirror the way the loop above takes the index apart.
    return testi[size_t((perNome ? 1 : 0) | (soloColonna ? 2 : 0) | (indietro ? 4 : 0) | ((a * kBassi + b) << 3))];
}

// The text without its trailing blanks, as the collation compares it.
qsizetype LunghezzaConfrontata(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == QLatin1Char(' '))
        --n;
    return n;
}

} // namespace

// Splits the search text once, so that the reads only have to set bounds. For "AB?CD*" the fixed
// part is "AB", the range is that of "AB", dopo_ is "CD" and salto_ is 2, the place of the "?". A
// text whose first wildcard is "*", or that has none, is read as one plain range.
LetturaCatalogo::LetturaCatalogo(const QString& tipoImEx, const QString& testo, int modo)
    : tipoImEx_(tipoImEx), schema_(SchemaRicerca(testo)), modo_(modo)
{
    // The part before the first wildcard is a range of the index; the LIKE keeps the match exact.
    qsizetype fisso = 0;
    while (fisso < testo.size() && testo[fisso] != QLatin1Char('*') && testo[fisso] != QLatin1Char('?'))
        ++fisso;
    const dao::PrefixRange r = dao::prefixRange(testo.left(fisso));
    // An empty text in place of a null one: the bound is a query value, and a comparison with NULL
    // is never true, so no row would be found.
    inizio_ = r.lower.isNull() ? QString(QLatin1String("")) : r.lower;
    fine_ = r.upper;
    // A "?" followed by fixed text: that text narrows each character's range.
    if (fisso < testo.size() && testo[fisso] == QLatin1Char('?')) {
        qsizetype f = fisso + 1;
        while (f < testo.size() && testo[f] != QLatin1Char('*') && testo[f] != QLatin1Char('?'))
            ++f;
        dopo_ = testo.mid(fisso + 1, f - fisso - 1);
        // Stepping pays only when text that the collation compares follows the "?". Blanks alone
        // narrow nothing, and a text ending in half of a surrogate pair is left to the plain
        // range. The length test comes first, so back() is not called on an empty text.
        if (LunghezzaConfrontata(dopo_) > 0 && !dopo_.back().isSurrogate())
            salto_ = fisso;
    }
}

// The queries a read makes, with their values. The read is really carried out and its rows
// dropped, because when it steps over a "?" each query depends on the entry the one before it
// found.
QList<shared::QueryElenco> LetturaCatalogo::Query(const shared::ArchivioDati& db, int quante, const QVariant& da,
                                                  bool indietro) const
{
    QList<shared::QueryElenco> q;
    Leggi(db, da, indietro, quante, &q);
    return q;
}

QList<LetturaCatalogo::Riga> LetturaCatalogo::Leggi(const shared::ArchivioDati& db, const QVariant& da, bool indietro,
                                                    int quante) const
{
    return Leggi(db, da, indietro, quante, nullptr);
}

// Up to `quante` rows after the key `da`, or before it when `indietro`; a null `da` starts from
// the first or the last entry. The key is the one returned with each row: the code, or the pair of
// name and code when searching by name. Backward rows come out in descending order. Each query is
// also noted in `eseguite` when that is given.
QList<LetturaCatalogo::Riga> LetturaCatalogo::Leggi(const shared::ArchivioDati& archivio, const QVariant& da,
                                                    bool indietro, int quante,
                                                    QList<shared::QueryElenco>* eseguite) const
{
    dao::Database& db = *archivio;
    QList<Riga> righe;
    if (quante <= 0)
        return righe;
    const bool perNome = modo_ == RicercaDescrizione;
    const bool daChiave = !da.isNull();
    const QVariantList chiave = !daChiave ? QVariantList() : perNome ? da.toList() : QVariantList{da};
    const auto esegui = [&](bool soloColonna, Basso b, const QVariantList& vb, Alto a, const QVariantList& va,
                            qint64 limite, const std::function<bool(const dao::TextRow&)>& riga) {
        const QString& sql = TestoLettura(perNome, soloColonna, b, a, indietro);
        // The values follow the order of the "?" marks in TestoLettura: direction, lower bound,
        // upper bound, pattern (for whole rows only), limit. They are bound by place, so a change
        // in one needs the same change in the other.
        QVariantList p{tipoImEx_};
        p += vb;
        p += va;
        if (!soloColonna)
            p << schema_;
        p << limite;
        if (eseguite)
            eseguite->push_back({sql, p});
        db.readRows(sql, p, riga);
    };
    // The rows within the bounds, up to those still wanted.
    const auto leggi = [&](Basso b, const QVariantList& vb, Alto a, const QVariantList& va) {
        // The limit is worked out at each call from the rows already gathered, so several ranges
        // in a row together give no more than `quante`.
        esegui(false, b, vb, a, va, qint64(quante - righe.size()), [&](const dao::TextRow& r) {
            // The row as RigaCatalogo writes it, the texts taken as read.
            const QString codice = r.text(0);
            const QString nome = r.text(1);
            QString riga = ComponiRiga(codice, nome, Intero(r, 2), Intero(r, 3), r.bytes(4), r.bytes(5), Intero(r, 6),
                                       r.bytes(7), r.bytes(8), r.bytes(9), r.isNull(9), modo_);
            // What the caller passes back as `da` to go on from this row. The name alone would not
            // do, as several entries may share it.
            QVariant k = perNome ? QVariant(QVariantList{nome, codice}) : QVariant(codice);
            righe.push_back({std::move(riga), std::move(k)});
            return true;
        });
    };
    // The searched column of the first entry within the bounds (null: none).
    const auto cerca = [&](Basso b, const QVariantList& vb, Alto a, const QVariantList& va) {
        QString trovato;
        esegui(true, b, vb, a, va, 1, [&](const dao::TextRow& r) {
            trovato = r.text(0);
            // A null result means that nothing was found, so an entry found without a text must
            // come back as an empty one.
            if (trovato.isNull())
                trovato = QLatin1String("");
            // One entry is enough: false ends the read.
            return false;
        });
        return trovato;
    };
    // The rest of the text's range from a bound on: the LIKE tried on each entry in turn.
    const Alto fine = fine_.isNull() ? Alto::Nessuno : Alto::Sotto;
    const QVariantList valoreFine = fine_.isNull() ? QVariantList() : QVariantList{fine_};
    const auto restoAvanti = [&](Basso b, const QVariantList& vb) { leggi(b, vb, fine, valoreFine); };
    // The lower bound stays at the start of the text's range, so a backward read does not run into
    // entries before it.
    const auto restoIndietro = [&](Alto a, const QVariantList& va) { leggi(Basso::Da, {inizio_}, a, va); };
    // No "?" to step over: one query covers the whole range. From a key, only the bound on the
    // side where the read starts is replaced by it; the other end stays that of the text.
    if (salto_ < 0) {
        if (!indietro)
            restoAvanti(daChiave ? Basso::Chiave : Basso::Da, daChiave ? chiave : QVariantList{inizio_});
        else if (daChiave)
            restoIndietro(Alto::Chiave, chiave);
        else
            restoIndietro(fine, valoreFine);
        return righe;
    }

    // Stepping over the "?": the entries whose character in its place folds to the same one are
    // one range of the index, and within it only those that go on with the fixed text after the
    // "?" can match. Its bounds, from an entry of it: `basso` (null for a blank, which the
    // collation cannot tell from the end of the text), `alto`, and the fixed text's range.
    struct Gruppo {
        QString basso, alto, inizio, fine;
    };
    // For the search "A?C" and the entry "ABX": testa is "AB", `alto` ends the entries beginning
    // with "AB", and `inizio` and `fine` enclose those beginning with "ABC". An empty Gruppo means
    // that the entry gives no usable range, and the callers then read the rest in one query.
    const auto gruppo = [&](const QString& voce) {
        Gruppo g;
        // The length is tested first: it makes sure that the entry has a character at salto_
        // before that is looked at.
        if (LunghezzaConfrontata(voce) <= salto_ || voce[salto_].isSurrogate())
            return g;
        const QString testa = voce.left(salto_ + 1);
        const dao::PrefixRange r = dao::prefixRange(testa);
        const dao::PrefixRange f = dao::prefixRange(testa + dopo_);
        if (r.upper.isNull() || f.upper.isNull())
            return g;
        // Only the backward read needs `basso`, as its next bound; for a blank it stays null and
        // that read falls back on the plain range, while the forward one still goes on from
        // `alto`.
        if (voce[salto_] != QLatin1Char(' '))
            g.basso = testa;
        g.alto = r.upper;
        g.inizio = f.lower;
        g.fine = f.upper;
        return g;
    };
    // An entry that is the text before the "?" and nothing more: no character in its place.
    const auto soloFisso = [&](const QString& voce) { return LunghezzaConfrontata(voce) <= salto_; };
    const QString chiaveTesto = daChiave ? chiave.value(0).toString() : QString();
    if (!indietro) {
        QString bordo = inizio_; // the next entry is sought from here on
        Basso verso = Basso::Da;
        if (daChiave) {
            // The group of the key is finished first, from just after the key; only then does the
            // search for other groups start above it. Starting from the key's text instead would
            // give rows already returned.
            const Gruppo g = gruppo(chiaveTesto);
            if (g.alto.isNull()) {
                restoAvanti(Basso::Chiave, chiave);
                return righe;
            }
            leggi(Basso::Chiave, chiave, Alto::Sotto, {g.fine});
            bordo = g.alto;
        }
        // Each turn finds the next entry, reads the matching part of its group and jumps past the
        // whole group. For "A?C" and an entry "ABX", the "ABC" rows are read and the search
        // resumes after the last "AB" entry, without trying the others.
        for (int salti = 0; righe.size() < quante; ++salti) {
            // With many different characters in the place of the "?", stepping would cost two
            // queries for each. After MaxSalti turns the rest is read in one query, with the LIKE
            // choosing the rows.
            if (salti == MaxSalti) {
                restoAvanti(verso, {bordo});
                break;
            }
            const QString voce = cerca(verso, {bordo}, fine, valoreFine);
            if (voce.isNull())
                break;
            // Too short to match "?" and the text after it. The bound becomes strict, or the same
            // entry would be found again at each turn.
            if (soloFisso(voce)) {
                bordo = voce;
                verso = Basso::Oltre;
                continue;
            }
            const Gruppo g = gruppo(voce);
            // The same bound as the lookup, so the entry just found is still part of the rest.
            if (g.alto.isNull()) {
                restoAvanti(verso, {bordo});
                break;
            }
            leggi(Basso::Da, {g.inizio}, Alto::Sotto, {g.fine});
            bordo = g.alto;
            // The new bound lies outside the group just read, and an entry equal to it has not
            // been looked at yet: it must be included.
            verso = Basso::Da;
        }
        return righe;
    }
    QString bordo = fine_; // the next entry is sought below this (null: from the last one)
    if (daChiave) {
        // The mirror of the forward case: the rows of the key's group that precede the key, then
        // everything below the group.
        const Gruppo g = gruppo(chiaveTesto);
        if (g.basso.isNull()) {
            restoIndietro(Alto::Chiave, chiave);
            return righe;
        }
        leggi(Basso::Da, {g.inizio}, Alto::Chiave, chiave);
        bordo = g.basso;
    }
    for (int salti = 0; righe.size() < quante; ++salti) {
        // A null bound, from a range without an end, must drop the condition from the query rather
        // than be bound as NULL.
        const Alto sotto = bordo.isNull() ? Alto::Nessuno : Alto::Sotto;
        const QVariantList valoreSotto = bordo.isNull() ? QVariantList() : QVariantList{bordo};
        if (salti == MaxSalti) {
            restoIndietro(sotto, valoreSotto);
            break;
        }
        const QString voce = cerca(Basso::Da, {inizio_}, sotto, valoreSotto);
        // An entry with nothing in the place of the "?" sorts before those that have a character
        // there. Going down, the first one found means that no match is left, so this ends the
        // read where the forward one goes on.
        if (voce.isNull() || soloFisso(voce))
            break;
        const Gruppo g = gruppo(voce);
        if (g.basso.isNull()) {
            restoIndietro(sotto, valoreSotto);
            break;
        }
        // The rows of the group arrive last to first, as the query is descending, so the joined
        // groups stay in one descending order.
        leggi(Basso::Da, {g.inizio}, Alto::Sotto, {g.fine});
        bordo = g.basso;
    }
    return righe;
}

// Every row that matches, with no limit in practice, then put in the order of OrdinaRighe, which
// works on the finished row texts rather than on the index.
QStringList RigheCatalogo(const shared::ArchivioDati& db, const QString& tipoImEx, const QString& testo, int modo)
{
    QStringList righe;
    for (LetturaCatalogo::Riga& r :
         LetturaCatalogo(tipoImEx, testo, modo).Leggi(db, QVariant(), false, std::numeric_limits<int>::max()))
        righe << std::move(r.testo);
    shared::OrdinaRighe(righe);
    return righe;
}

// By description the code starts at column 31, after the 30 of the name and one blank; by code it
// starts at 0. A code longer than 20 columns comes back cut, as the row shows it.
QString CodiceDaRiga(const QString& riga, int modo)
{
    return shared::TrimSpazi(modo == RicercaDescrizione ? Colonne(riga, 31, 20) : Colonne(riga, 0, 20));
}

// The first text of the row, the one the list is searched by: 30 columns of description or 20 of
// code, without the filling blanks.
QString ChiaveDaRiga(const QString& riga, int modo)
{
    return shared::TrimSpazi(Colonne(riga, 0, modo == RicercaDescrizione ? 30 : 20));
}

// Digits only, blanks around them allowed, and no more than a 32-bit column holds: " 123 " and
// "2147483647" are valid; "", "-1", "1.5" and "2147483648" are not. Zero is valid.
bool NumeroModelloValido(const QString& testo)
{
    const QString t = shared::TrimSpazi(testo);
    if (t.isEmpty())
        return false;
    // toLongLong would accept a sign, so the characters are checked one by one first.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // `ok` is false for a number too long even for 64 bits, which the comparison alone would not
    // notice.
    return ok && v <= std::numeric_limits<qint32>::max();
}

// 0 stands both for a written zero and for a text that is no valid number; a caller that must tell
// them apart asks NumeroModelloValido first.
qint32 NumeroModello(const QString& testo)
{
    return NumeroModelloValido(testo) ? qint32(shared::TrimSpazi(testo).toLongLong()) : 0;
}

// Refuses path separators, ".." and control characters. An empty name passes, so a caller that
// needs one must check for that itself.
bool NomeUtenteValido(const QString& nome)
{
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1String("..")))
        return false;
    for (const QChar c : nome)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

// Looks up a series code. The number is "#" when the code is not in the table, two blanks when it
// is there without a number above 0, else six digits and the Cin text: 123 with "A" gives
// "000123A". An empty code returns the default values without touching the database. The letter is
// filled for direction "E" only.
SerieLetta LeggiSerie(const QString& codice, const QString& tipoImEx)
{
    SerieLetta s;
    if (codice.isEmpty())
        return s;
    s.numero = QStringLiteral("#");
    try {
        // Thrown into the handler below, so a closed database is reported in the same way as a
        // table that cannot be read.
        if (!shared::avvio.DbDogana)
            throw dao::Error(dao::errObjectClosed, QStringLiteral("Database dei modelli non aperto."));
        auto rs = shared::avvio.DbDogana->openTable(QStringLiteral("TabellaSerieSemplificata"));
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), codice);
        if (!rs->noMatch()) {
            const qint32 numero = (*rs)["SspMeccanogNum"].toLong();
            if (numero > 0)
                s.numero = QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) +
                           shared::TrimSpazi((*rs)["SspMeccanogCin"].text());
            else
                s.numero = QStringLiteral("  ");
            if (tipoImEx == QLatin1String("E"))
                s.lettera = shared::TrimSpazi((*rs)["SspTipoProtocollo"].text()).left(1);
        }
        rs->close();
    } catch (const dao::Error&) {
        // Tells a failed read from an unknown code, as both may leave "#" in the number. The
        // letter is cleared because the failure may come after it was read.
        s.errore = true;
        s.lettera.clear();
        forms::MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"), forms::vbOKOnly, QString());
    }
    return s;
}

// The last four of the six digits, a blank and the closing letter: "000123A" becomes "0123 A".
QString EtichettaSerie(const QString& numero) { return numero.left(6).right(4) + QLatin1Char(' ') + numero.right(1); }

// The first letters N, F, G and P are all different; NomeNumerazione finds a name by its first
// letter alone, so a new one must not repeat them.
const QStringList& TipiNumerazione()
{
    static const QStringList tipi{QStringLiteral("Nessuno"), QStringLiteral("Forzato"), QStringLiteral("Giornaliero"),
                                  QStringLiteral("Progressivo")};
    return tipi;
}

// "G" gives "Giornaliero". Only the first character counts and capitals matter; an empty or
// unknown letter gives an empty text.
QString NomeNumerazione(const QString& lettera)
{
    if (lettera.isEmpty())
        return {};
    for (const QString& t : TipiNumerazione())
        if (t.left(1) == lettera.left(1))
            return t;
    return {};
}

namespace {

// Rows of code, " - " and description at fixed widths. The query must return the code first and
// the description second. No database gives an empty list.
QStringList RighePicker(const std::shared_ptr<dao::Database>& db, const QString& sql, int larghezzaCodice,
                        int larghezzaDescrizione)
{
    QStringList righe;
    if (!db)
        return righe;
    try {
        db->readRows(sql, {}, [&](const dao::TextRow& r) {
            righe.push_back(shared::TestoFisso(r.text(0), larghezzaCodice) + QStringLiteral(" - ") +
                            shared::TestoFisso(r.text(1), larghezzaDescrizione));
            // Tested after the row is added, so the list stops at MaxRighePicker rows.
            return righe.size() < MaxRighePicker;
        });
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        // Rows read before the failure are dropped: a list cut short would look complete.
        righe.clear();
    }
    return righe;
}

} // namespace

// For direction "E" only the series with SspCarScar 'C' are offered; for any other direction, all
// of them.
QStringList RigheSerie(const QString& tipoImEx)
{
    QString sql = QStringLiteral("SELECT SspCodice, SspDescrizione FROM TabellaSerieSemplificata");
    if (tipoImEx == QLatin1String("E"))
        sql += QStringLiteral(" WHERE SspCarScar = 'C' ");
    return RighePicker(shared::avvio.DbDogana, sql, 10, 30);
}

QStringList RigheAutorizzazioni()
{
    return RighePicker(shared::avvio.DbTabdog, QStringLiteral("SELECT Codice, Descrizione FROM TabellaAutorizzEDI"), 5,
                       20);
}

// Empty when the code exists or is blank, "#" when it is not found. `illeggibile` may be null;
// when given, it is cleared first and set only if reading the table fails, so the caller can tell
// a read error from an unknown code.
QString AutorizzazioneInesistente(const QString& codice, bool* illeggibile)
{
    if (illeggibile)
        *illeggibile = false;
    if (shared::TrimSpazi(codice).isEmpty())
        return {};
    try {
        if (!shared::avvio.DbTabdog)
            return QStringLiteral("#");
        auto rs = shared::avvio.DbTabdog->openTable(QStringLiteral("TabellaAutorizzEDI"));
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), codice);
        const bool trovata = !rs->noMatch();
        rs->close();
        return trovata ? QString() : QStringLiteral("#");
    } catch (const dao::Error& e) {
        // Reported; the box stays in error as for an unknown code.
        shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TABELLA AUTORIZZAZIONI"), e);
        if (illeggibile)
            *illeggibile = true;
        return QStringLiteral("#");
    }
}

// Drops an edit or a new row still open on the catalogue. Does nothing when the table is closed or
// no edit is pending, so it can be called at any point.
void AbbandonaModificaCatalogo()
{
    if (auto& rs = shared::tabelleComuni.RsModelli; rs && rs->isOpen() && rs->editMode() != dao::EditMode::None)
        rs->cancelUpdate();
}

namespace {

const QString kContestoVoce = QStringLiteral("MODELLO");

// Dereferenced without a test: the entry functions below need the catalogue open, which
// CatalogoAperto tells.
dao::Recordset& TabellaCatalogo() { return *shared::tabelleComuni.RsModelli; }

} // namespace

// The flag alone is not enough: the recordset must also exist and still be open.
bool CatalogoAperto()
{
    auto& t = shared::tabelleComuni;
    return t.TabModelliAperta && t.RsModelli && t.RsModelli->isOpen();
}

// Moves the shared recordset to the entry. Reading, editing and deleting act on its current row,
// so this must come first and have returned true.
bool TrovaVoceCatalogo(const QString& tipoImEx, const QString& codice)
{
    dao::Recordset& rs = TabellaCatalogo();
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), QVariantList{tipoImEx, codice});
    return !rs.noMatch();
}

// Looks for an entry of this direction that begins with the code and is stored longer than its
// column. With a column of 20, a stored code of 45 characters is returned as its first 30 and "...
// (45 CARATTERI)". Empty when there is none, when the width is unknown or when the table cannot be
// read.
QString CodiceOltreColonna(const QString& tipoImEx, const QString& codice)
{
    dao::Database& db = *shared::avvio.DbDogana;
    const int larghezza = db.fieldSize(QStringLiteral("TabellaModelli"), QStringLiteral("DicCodice"));
    if (larghezza <= 0 || codice.isEmpty())
        return {};
    const dao::PrefixRange r = dao::prefixRange(codice);
    QString sql = QStringLiteral("SELECT substr(DicCodice, 1, ?), length(DicCodice) FROM TabellaModelli "
                                 "WHERE DicImEx = ? AND DicCodice >= ?");
    // In the order of the "?" marks, the first being the length in substr; the upper bound is
    // added only together with its condition, and the width comes last.
    QVariantList p{larghezza + 10, tipoImEx, r.lower};
    if (!r.upper.isEmpty()) {
        sql += QStringLiteral(" AND DicCodice < ?");
        p << r.upper;
    }
    sql += QStringLiteral(" AND length(DicCodice) > ? LIMIT 1");
    p << larghezza;
    QString trovato;
    try {
        db.readRows(sql, p, [&](const dao::TextRow& riga) {
            trovato = riga.text(0) + QStringLiteral("... (%1 CARATTERI)").arg(riga.text(1));
            return false;
        });
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato); // the catalogue unreadable: nothing more to tell
    }
    return trovato;
}

// Copies the current row, so TrovaVoceCatalogo must have found it before. The two model numbers
// become texts, the form that ScriviVoceCatalogo turns back into numbers.
VoceCatalogo LeggiVoceCatalogo()
{
    dao::Recordset& rs = TabellaCatalogo();
    VoceCatalogo c;
    VoceDettaglio& v = c.voce;
    c.codice = rs["DicCodice"].text();
    v.DicNome = rs["DicNome"].text();
    v.DicBolla = QString::number(rs["DicBolla"].toLong());
    v.DicDistinta = QString::number(rs["DicDistinta"].toLong());
    v.DicAutorizzazione = rs["DicAutorizzazione"].text();
    v.DicSerieSemplificata = rs["DicSerieSemplificata"].text();
    v.DicDocDest = rs["DicDocDest"].text();
    v.DicDocFirma = rs["DicDocFirma"].text();
    v.DicDocR11 = rs["DicDocR11"].text();
    v.DicDocR12 = rs["DicDocR12"].text();
    v.DicUtenteDes = rs["DicUtenteDes"].text();
    v.DicUtenteCod = rs["DicUtenteCod"].toLong();
    v.DicAWB = rs["DicAWB"].isNull() ? QStringLiteral("N") : rs["DicAWB"].text();
    // Kept apart from the text, because a null day and an empty one are shown differently in the
    // list.
    c.dayNullo = rs["DicDay"].isNull();
    if (!c.dayNullo)
        v.DicDay = rs["DicDay"].text();
    v.DicGgLimite = shared::NullNum(rs["DicGgLimite"]).toInt();
    c.cmpTesta = shared::NullStr(rs["CmpTesta"]);
    c.cmpCorpo = shared::NullStr(rs["CmpCorpo"]);
    c.cmpPiede = shared::NullStr(rs["CmpPiede"]);
    return c;
}

bool VoceInModifica() { return TabellaCatalogo().editMode() != dao::EditMode::None; }

// Opens the current row for editing. Like the two functions after it, it returns the helper's
// result, where 0 means done, as AggiornaBasiVoce takes it. The order is this or
// AggiungiVoceCatalogo, then ScriviVoceCatalogo, then AggiornaVoceCatalogo.
int ModificaVoceCatalogo() { return shared::EseguiEdit(TabellaCatalogo(), kContestoVoce); }

int AggiungiVoceCatalogo() { return shared::EseguiAddNew(TabellaCatalogo(), kContestoVoce); }

int AggiornaVoceCatalogo() { return shared::EseguiUpdate(TabellaCatalogo(), kContestoVoce); }

// Fills the fields of the row already opened by ModificaVoceCatalogo or AggiungiVoceCatalogo;
// nothing is stored until AggiornaVoceCatalogo.
void ScriviVoceCatalogo(const QString& tipoImEx, const QString& codice, const VoceDettaglio& v, const QString& cmpTesta,
                        const QString& cmpCorpo, const QString& cmpPiede)
{
    dao::Recordset& rs = TabellaCatalogo();
    // A text of the row in edit that the panel gives back as it was read (trailing blanks aside)
    // keeps its stored value: another program's text longer than the column stays whole.
    const bool inModifica = rs.editMode() == dao::EditMode::InProgress;
    // A new row has no earlier value to compare with, so there each text is written.
    const auto testo = [&](const char* colonna, const QString& valore) {
        if (!inModifica || shared::RTrimSpazi(rs[colonna].text()) != shared::RTrimSpazi(valore))
            rs[colonna] = valore;
    };
    try {
        rs["DicImEx"] = tipoImEx;
        rs["DicCodice"] = codice;
        testo("DicNome", v.DicNome);
        // A text that is no valid model number is stored as 0, which AggiornaBasiVoce later reads
        // as no declaration.
        rs["DicBolla"] = NumeroModello(v.DicBolla);
        rs["DicDistinta"] = NumeroModello(v.DicDistinta);
        testo("DicAutorizzazione", v.DicAutorizzazione);
        testo("DicSerieSemplificata", v.DicSerieSemplificata);
        testo("DicDocDest", v.DicDocDest);
        testo("DicDocFirma", v.DicDocFirma);
        testo("DicDocR11", v.DicDocR11);
        testo("DicDocR12", v.DicDocR12);
        testo("DicUtenteDes", shared::RTrimSpazi(v.DicUtenteDes));
        rs["DicUtenteCod"] = v.DicUtenteCod;
        rs["DicAWB"] = v.DicAWB;
        // When the day is marked as kept, the field is left alone and a stored null stays null.
        if (!v.DicDayTenuto)
            rs["DicDay"] = v.DicDay;
        rs["DicGgLimite"] = v.DicGgLimite;
        // Trailing blanks only: a leading blank is the letter of position 1.
        rs["CmpTesta"] = cmpTesta;
        rs["CmpCorpo"] = cmpCorpo;
        rs["CmpPiede"] = cmpPiede;
    } catch (const dao::Error&) {
        // A value the field cannot take: the row keeps its stored values.
        rs.cancelUpdate();
        // Passed on, so the caller does not go on to an update of a row no longer in edit.
        throw;
    }
}

void EliminaVoceCatalogo()
{
    dao::Recordset& rs = TabellaCatalogo();
    // The row is held in edit mode by the entry panel: the deletion takes its place.
    if (rs.editMode() != dao::EditMode::None)
        rs.cancelUpdate();
    shared::EseguiDelete(rs, kContestoVoce);
}

// Copies the entry's series and authorisation to the declarations named by DicBolla and
// DicDistinta. A number of 0 or below is skipped, and a failure on one declaration does not stop
// the other.
void AggiornaBasiVoce(const VoceDettaglio& v)
{
    const qint32 bolla = NumeroModello(v.DicBolla);
    const qint32 distinta = NumeroModello(v.DicDistinta);
    if (bolla <= 0 && distinta <= 0)
        return;
    // The base declarations are no model in hand: their table is opened here for the update.
    model::TabelleModello t;
    shared::ApriConRiprova([&t] { return model::ApriTabTestata(t); });
    // The table may still be closed after the retries; then the declarations are left as they
    // were.
    if (!t.TabTestataAperta || !t.RsTestata)
        return;
    dao::Recordset& rs = *t.RsTestata;
    for (qint32 numero : {bolla, distinta}) {
        if (numero <= 0)
            continue;
        // Written under the row's record lock: a declaration another user holds is reported, not
        // overwritten; the catalogue entry stays stored.
        const QString contesto = QStringLiteral("BOLLA ") + QString::number(numero);
        try {
            rs.setIndex(QStringLiteral("primaria"));
            rs.seek(QStringLiteral("="), numero);
            if (rs.noMatch())
                continue;
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
            continue;
        }
        if (shared::EseguiEdit(rs, contesto) != 0)
            continue;
        try {
            rs["BolSeriePS"] = v.DicSerieSemplificata;
            // BolDFS is only ever set here: an entry without a series leaves the declaration's
            // value as it is.
            if (!shared::TrimSpazi(v.DicSerieSemplificata).isEmpty())
                rs["BolDFS"] = QStringLiteral("S");
            rs["Bol07Autorizzazione"] = v.DicAutorizzazione;
        } catch (const dao::Error& e) {
            // Cancelled before the message, so that the row is not held in edit while the box
            // waits for an answer.
            rs.cancelUpdate();
            forms::MsgBox(QStringLiteral("ERRORE AGGIORNAMENTO\n") + contesto + QStringLiteral("\nErrore:  ") +
                              QString::number(e.number()) + QStringLiteral(" - ") + e.description(),
                          forms::vbOKOnly | forms::vbCritical, QStringLiteral("SARVEL: ERRORE UPDATE"));
            continue;
        }
        shared::EseguiUpdate(rs, contesto);
    }
    // Each failure in the loop goes on to the next number instead of returning, so the table
    // opened above is closed here.
    model::ChiudiTabTestata(t);
}

} // namespace catalogue
