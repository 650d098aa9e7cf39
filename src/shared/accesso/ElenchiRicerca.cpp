#include "platform/os/columns.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/dati/Elenchi.h"
#include "shared/dati/Registri.h"

#include "platform/dao/prefix.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/os/traccia.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/dao/dao.h"

#include <algorithm>
#include <cstring>

namespace shared {

namespace {

// Length of a value without its trailing blanks. The values are QStringView, or QLatin1StringView
// for ASCII text read straight from the engine.
template <class V>
int LunghezzaSenzaBlanchi(V t)
{
    int n = int(t.size());
    while (n > 0 && t[n - 1].unicode() == ' ')
        --n;
    return n;
}

// Writes `n` blanks at `p`, four a store (a column is mostly blanks: a description of 15
// characters in a column of 70). Returns the position after them.
QChar* Blanchi(QChar* p, int n)
{
    constexpr quint64 quattro = 0x0020002000200020ULL;
    int i = 0;
    for (; i + 4 <= n; i += 4)
        std::memcpy(static_cast<void*>(p + i), &quattro, sizeof quattro);
    for (; i < n; ++i)
        p[i] = QLatin1Char(' ');
    return p + n;
}

// Writes a column of a list row at `p`: the first `l` UTF-16 units of the value, then `spazi`
// blanks. Returns the position after it.
template <class V>
QChar* ScriviColonna(QChar* p, V valore, qsizetype l, qsizetype spazi)
{
    for (qsizetype i = 0; i < l; ++i)
        *p++ = QChar(valore[i]);
    return spazi > 0 ? Blanchi(p, int(spazi)) : p;
}

// The columns of a value (os::columnCount); ASCII read straight from the engine is one a byte.
qsizetype ColonneDi(QLatin1StringView t) { return t.size(); }
qsizetype ColonneDi(QStringView t) { return os::columnCount(t); }

// The UTF-16 units of the first `n` columns of a value; `colonne` takes the columns they hold.
qsizetype PrimeColonne(QLatin1StringView t, qsizetype n, qsizetype& colonne)
{
    colonne = std::min(t.size(), n);
    return colonne;
}
qsizetype PrimeColonne(QStringView t, qsizetype n, qsizetype& colonne) { return os::positionOfColumn(t, n, &colonne); }

// Sizes `riga` to `n` characters: a text held elsewhere or too short gets storage of its own.
QChar* Dimensiona(QString& riga, qsizetype n)
{
    if (riga.isNull())
        riga = QString(n, Qt::Uninitialized);
    else
        riga.resize(n);
    return riga.data();
}

template <class V>
void ScriviRigaGesTab(QString& riga, V codice, V descrizione, int lunghezzaCodice, int lunghezzaDescrizione, int modo)
{
    const V primo = modo == 2 ? descrizione : codice;
    const V secondo = modo == 2 ? codice : descrizione;
    const int n1 = modo == 2 ? lunghezzaDescrizione : lunghezzaCodice;
    const int n2 = modo == 2 ? lunghezzaCodice : lunghezzaDescrizione;
    const int l1 = LunghezzaSenzaBlanchi(primo);
    const int l2 = LunghezzaSenzaBlanchi(secondo);
    // Each value whole, filled with blanks to its columns.
    const qsizetype b1 = std::max<qsizetype>(0, n1 - ColonneDi(primo.first(l1)));
    const qsizetype b2 = std::max<qsizetype>(0, n2 - ColonneDi(secondo.first(l2)));
    QChar* p = ScriviColonna(Dimensiona(riga, l1 + b1 + 3 + l2 + b2), primo, l1, b1);
    *p++ = QLatin1Char(' ');
    *p++ = QLatin1Char('-');
    *p++ = QLatin1Char(' ');
    ScriviColonna(p, secondo, l2, b2);
}

// name (50), "-", postcode (5), "-", region (3), "-", province (2), "-", prefix (5): each value
// cut or filled with blanks to its width.
constexpr int LarghezzeLocalita[] = {50, 5, 3, 2, 5};

template <class V>
void ScriviRigaGesLocalita(QString& riga, const V (&colonne)[5])
{
    qsizetype unita[5];
    qsizetype spazi[5];
    qsizetype lunghezza = 4;
    for (int i = 0; i < 5; ++i) {
        qsizetype scritte = 0;
        unita[i] = PrimeColonne(colonne[i], LarghezzeLocalita[i], scritte);
        spazi[i] = LarghezzeLocalita[i] - scritte;
        lunghezza += unita[i] + spazi[i];
    }
    QChar* p = Dimensiona(riga, lunghezza);
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            *p++ = QLatin1Char('-');
        p = ScriviColonna(p, colonne[i], unita[i], spazi[i]);
    }
}

// TestoONullo of a text: one blank for an empty or blank value, or one whose first character is
// a NUL.
QString TestoONulloDi(const QString& t)
{
    for (QChar c : t)
        if (!c.isSpace())
            return t.front().unicode() == 0 ? QStringLiteral(" ") : t;
    return QStringLiteral(" ");
}

// The same on ASCII text: the text itself, or empty where TestoONullo gives its blank (a row shows
// the two alike).
QLatin1StringView NonVuotoAscii(QByteArrayView b)
{
    for (char c : b)
        if (c != ' ' && (c < '\t' || c > '\r'))
            return b.front() == '\0' ? QLatin1StringView() : QLatin1StringView(b.data(), b.size());
    return QLatin1StringView();
}

QString Limite(int limite) { return limite > 0 ? QStringLiteral(" LIMIT ") + QString::number(limite) : QString(); }

// " LIKE ?" with the pattern of a text contained anywhere; the escape character is named only
// when the text holds a character that LIKE would otherwise take as a wildcard.
QLatin1StringView Contiene(const QString& testo, QVariantList& parametri)
{
    QString modello;
    modello.reserve(testo.size() + 8);
    modello += QLatin1Char('%');
    const bool escape = AggiungiEscapeLike(modello, testo);
    modello += QLatin1Char('%');
    parametri << modello;
    return escape ? QLatin1StringView(" LIKE ? ESCAPE '\\'") : QLatin1StringView(" LIKE ?");
}

} // namespace

bool Ascii(QByteArrayView b)
{
    // Eight bytes a look.
    const char* c = b.data();
    qsizetype n = b.size();
    quint64 alti = 0;
    for (; n >= 8; c += 8, n -= 8) {
        quint64 otto;
        std::memcpy(&otto, c, sizeof otto);
        alti |= otto;
    }
    for (; n > 0; ++c, --n)
        alti |= static_cast<unsigned char>(*c);
    return (alti & 0x8080808080808080ULL) == 0;
}

QueryElenco QueryGesTab(const QString& tabella, const QString& testo, int modo, const QString& tipoImEx, int limite,
                        const QString& indice, const QString& trova, const QString& percorso)
{
    QueryElenco q;
    // One text grown in place: a keystroke builds it anew.
    QString& sql = q.sql;
    sql.reserve(160 + 2 * (tabella.size() + indice.size() + percorso.size()));
    // The table name comes from the program's own list of code tables, never from typed text.
    sql += QLatin1StringView("SELECT CODICE, Descrizione FROM ");
    sql += tabella;
    const QLatin1StringView colonna = modo == 2 ? QLatin1StringView("Descrizione") : QLatin1StringView("CODICE");
    const bool regimi = tabella.compare(QLatin1String("REGIMINAZCEE"), Qt::CaseInsensitive) == 0;
    // The rows the index finds, the LIKE deciding as always.
    const bool cerca = modo == 2 || !testo.trimmed().isEmpty();
    const QString frase = !cerca || indice.isEmpty() ? QString() : !trova.isEmpty() ? trova : dao::containsMatch(testo);
    // The walk in the description's order reads code and description from the index that holds
    // both, never the rows (REGIMINAZCEE's filter reads the rows).
    if (modo == 2 && frase.isNull() && !percorso.isEmpty() && !regimi) {
        sql += QLatin1StringView(" INDEXED BY ");
        sql += percorso;
    }
    bool dove = false;
    if (cerca) {
        sql += QLatin1StringView(" WHERE ");
        if (!frase.isNull()) {
            sql += QLatin1StringView("rowid IN (SELECT rowid FROM ");
            sql += indice;
            sql += QLatin1StringView(" WHERE ");
            sql += colonna;
            sql += QLatin1StringView(" MATCH ?) AND ");
            q.parametri << frase;
        }
        sql += colonna;
        sql += Contiene(testo, q.parametri);
        dove = true;
    }
    if (regimi) {
        sql += dove ? QLatin1StringView(" AND IMPEXP <> ?") : QLatin1StringView(" WHERE IMPEXP <> ?");
        q.parametri << (tipoImEx == QLatin1String("E") ? QStringLiteral("I") : QStringLiteral("E"));
    }
    // Equal descriptions in the order of the index on them, whichever way the rows are found.
    sql += modo == 2 ? QLatin1StringView(" ORDER BY Descrizione, rowid") : QLatin1StringView(" ORDER BY CODICE");
    sql += Limite(limite);
    return q;
}

namespace {

// The columns of the index the walk in the description's order reads alone.
QStringList ColonnePercorso() { return {QStringLiteral("Descrizione"), QStringLiteral("CODICE")}; }

} // namespace

bool IndiceGesTab(dao::Database& db, const QString& tabella)
{
    try {
        if (!db.ensureContainsIndex(tabella, {QStringLiteral("CODICE"), QStringLiteral("Descrizione")}))
            return false;
        db.ensureWalkIndex(tabella, ColonnePercorso()); // without, the walk reads the rows
        return true;
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        return false; // a table without the two columns: its searches scan
    }
}

QueryElenco QueryGesTab(dao::Database& db, const QString& tabella, const QString& testo, int modo,
                        const QString& tipoImEx, int limite)
{
    const auto scansione = [&] { return QueryGesTab(tabella, testo, modo, tipoImEx, limite); };
    if (modo != 2 && testo.trimmed().isEmpty())
        return scansione();
    try {
        // A text many rows hold: the walk in the list's order meets the first of them soon.
        QString indice;
        const QString trova =
            db.containsCandidates(tabella, modo == 2 ? QStringLiteral("Descrizione") : QStringLiteral("CODICE"), testo,
                                  MaxCandidatiIndice, &indice);
        if (trova.isNull()) {
            const QString percorso = modo == 2 ? db.walkIndex(tabella, ColonnePercorso()) : QString();
            return percorso.isEmpty()
                       ? scansione()
                       : QueryGesTab(tabella, testo, modo, tipoImEx, limite, QString(), QString(), percorso);
        }
        return QueryGesTab(tabella, testo, modo, tipoImEx, limite, indice, trova);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        return scansione(); // the scan's own read reports what fails
    }
}

QString RigaGesTab(const QString& codice, const QString& descrizione, int lunghezzaCodice, int lunghezzaDescrizione,
                   int modo)
{
    QString riga;
    ScriviRigaGesTab(riga, QStringView(codice), QStringView(descrizione), lunghezzaCodice, lunghezzaDescrizione, modo);
    return riga;
}

void RigaGesTab(const dao::TextRow& r, int lunghezzaCodice, int lunghezzaDescrizione, int modo, QString& riga)
{
    const QByteArrayView codice = r.bytes(0);
    const QByteArrayView descrizione = r.bytes(1);
    if (Ascii(codice) && Ascii(descrizione))
        ScriviRigaGesTab(riga, QLatin1StringView(codice.data(), codice.size()), NonVuotoAscii(descrizione),
                         lunghezzaCodice, lunghezzaDescrizione, modo);
    else
        ScriviRigaGesTab(riga, QStringView(r.text(0)), QStringView(TestoONulloDi(r.text(1))), lunghezzaCodice,
                         lunghezzaDescrizione, modo);
}

QString RigaGesTab(const dao::TextRow& r, int lunghezzaCodice, int lunghezzaDescrizione, int modo)
{
    QString riga;
    RigaGesTab(r, lunghezzaCodice, lunghezzaDescrizione, modo, riga);
    return riga;
}

QString CodiceRigaGesTab(const QString& riga, int lunghezzaCodice, int modo)
{
    if (modo == 2)
        return riga.mid(os::positionOfColumn(riga, os::columnCount(riga) - lunghezzaCodice));
    return os::leftColumns(riga, lunghezzaCodice).toString();
}

QueryElenco QueryGesLocalita(const QString& testo, int limite)
{
    QueryElenco q;
    q.sql = QStringLiteral("SELECT LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso FROM LOCALITA"
                           " WHERE LocLocalita BETWEEN ? AND ? ORDER BY LocLocalita, LocCAP") +
            Limite(limite);
    q.parametri << testo << QString(testo + QStringLiteral("zzz"));
    return q;
}

QString RigaGesLocalita(const QString& localita, const QString& cap, const QString& regione, const QString& provincia,
                        const QString& prefisso)
{
    const QStringView colonne[5] = {localita, cap, regione, provincia, prefisso};
    QString riga;
    ScriviRigaGesLocalita(riga, colonne);
    return riga;
}

void RigaGesLocalita(const dao::TextRow& r, QString& riga)
{
    QByteArrayView b[5];
    bool ascii = true;
    for (int i = 0; i < 5; ++i) {
        b[i] = r.bytes(i);
        ascii = ascii && Ascii(b[i]);
    }
    if (ascii) {
        const QLatin1StringView colonne[5] = {{b[0].data(), b[0].size()},
                                              {b[1].data(), b[1].size()},
                                              {b[2].data(), b[2].size()},
                                              {b[3].data(), b[3].size()},
                                              {b[4].data(), b[4].size()}};
        ScriviRigaGesLocalita(riga, colonne);
        return;
    }
    const QString t[5] = {r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)};
    const QStringView colonne[5] = {t[0], t[1], t[2], t[3], t[4]};
    ScriviRigaGesLocalita(riga, colonne);
}

QString RigaGesLocalita(const dao::TextRow& r)
{
    QString riga;
    RigaGesLocalita(r, riga);
    return riga;
}

ScriviRiga CreaRigaGesTab(int lunghezzaCodice, int lunghezzaDescrizione, int modo)
{
    return
        [=](const dao::TextRow& r, QString& riga) { RigaGesTab(r, lunghezzaCodice, lunghezzaDescrizione, modo, riga); };
}

ScriviRiga CreaRigaGesLocalita()
{
    return [](const dao::TextRow& r, QString& riga) { RigaGesLocalita(r, riga); };
}

ArchivioDati ApriArchivioTabelle() { return dao::defaultWorkspace().openDatabase(avvio.PercorsoTabdog); }

TabellaDati ApriTabellaGesTab(const ArchivioDati& db, const QString& nome)
{
    if (!db)
        throw ArchivioNonAperto();
    return db->openTable(nome);
}

QString NomeTabellaGesTab(const TabellaDati& tabella) { return tabella ? tabella->name() : QString(); }

int LunghezzaCampo(dao::Database& db, const QString& tabella, const QString& campo)
{
    return db.fieldSize(tabella, campo);
}

void LeggiRigheElenco(dao::Database& db, const QueryElenco& q, const LeggiRiga& riga)
{
    ricerche.SqlRicerca = q.sql;
    ricerche.ParametriRicerca = q.parametri;
    db.readRows(q.sql, q.parametri, riga);
}

std::optional<std::pair<QString, QString>> TrovaCodiceGesTab(const TabellaDati& tabella, const QString& codice)
{
    if (!tabella)
        return std::nullopt;
    tabella->setIndex(QStringLiteral("primaria"));
    tabella->seek(QStringLiteral("="), codice);
    if (tabella->noMatch())
        return std::nullopt;
    return std::pair{(*tabella)["CODICE"].text(), NullStr((*tabella)["Descrizione"])};
}

TabellaDati ApriTabellaLocalita(const QString& mancante)
{
    if (!avvio.DbTabdog)
        throw ArchivioNonAperto(mancante);
    TabellaDati localita = avvio.DbTabdog->openTable(QStringLiteral("LOCALITA"));
    localita->setIndex(QStringLiteral("primaria"));
    return localita;
}

int LunghezzaCampoTabelle(const QString& tabella, const QString& campo)
{
    if (!avvio.DbTabdog)
        throw ArchivioNonAperto();
    return avvio.DbTabdog->fieldSize(tabella, campo);
}

bool LeggiRigheTabelle(const QueryElenco& q, const LeggiRiga& riga)
{
    ricerche.SqlRicerca = q.sql;
    ricerche.ParametriRicerca = q.parametri;
    if (!avvio.DbTabdog)
        return false;
    avvio.DbTabdog->readRows(q.sql, q.parametri, riga);
    return true;
}

QString TestoONullo(const dao::Field& campo) { return TestoONulloDi(campo.text()); }

QStringList RigheElenco(const std::function<QueryElenco(int limite)>& query, const LeggiQuery& leggi,
                        const ScriviRiga& riga, bool siPredefinito, int& risposta, QStringList& libere, bool* aperta)
{
    QStringList righe;
    bool limitato = risposta == forms::vbNo;
    bool oltre = false; // a row past the list's 1000
    // The rows read so far, their storage kept for the next ones.
    const auto rendi = [&] {
        libere.append(std::move(righe));
        righe.clear();
    };
    const LeggiRiga raccogli = [&](const dao::TextRow& r) {
        if (r.row() == 0) {
            rendi();
            oltre = false;
        }
        if (limitato && r.row() == MaxRigheElenco) {
            oltre = true;
            return false;
        }
        righe.emplace_back(libere.isEmpty() ? QString() : libere.takeLast());
        riga(r, righe.back());
        return true;
    };
    const bool letta = leggi(query(limitato ? MaxRigheElenco + 1 : 0), raccogli);
    if (aperta)
        *aperta = letta;
    if (!letta) {
        rendi();
        return righe;
    }
    if (oltre) {
        const int stile =
            forms::vbYesNo | forms::vbQuestion | (siPredefinito ? forms::vbDefaultButton1 : forms::vbDefaultButton2);
        risposta = forms::MsgBox(QStringLiteral("OLTRE 1000 ELEMENTI: ESTRAGGO TUTTO?"), stile,
                                 QStringLiteral("ELENCO LUNGO"));
        if (risposta == forms::vbYes) {
            // The rest: the same query without a limit.
            limitato = false;
            rendi();
            if (!leggi(query(0), raccogli))
                rendi();
        }
    }
    return righe;
}

namespace {

// forms::sortsBefore (case-insensitive, then as written), decided on ASCII text without folding
// whole strings; any other character leaves the decision to sortsBefore.
bool PrimaDi(const QString& a, const QString& b)
{
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i].unicode();
        char16_t cb = pb[i].unicode();
        if (ca == cb) {
            if (ca >= 0x80)
                return forms::sortsBefore(a, b);
            continue;
        }
        if (ca >= 0x80 || cb >= 0x80)
            return forms::sortsBefore(a, b);
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb;
        return forms::sortsBefore(a, b); // equal but for case: the written form decides
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return false; // the same text
}

} // namespace

void OrdinaRighe(QStringList& righe)
{
    // The query gives the rows in the list's order already: a check is all it takes.
    if (std::is_sorted(righe.begin(), righe.end(), PrimaDi))
        return;
    std::stable_sort(righe.begin(), righe.end(), PrimaDi);
}

QueryElenco QueryGesTab(const ArchivioDati& db, const QString& tabella, const QString& testo, int modo,
                        const QString& tipoImEx, int limite)
{
    return QueryGesTab(*db, tabella, testo, modo, tipoImEx, limite);
}

bool IndiceGesTab(const ArchivioDati& db, const QString& tabella) { return IndiceGesTab(*db, tabella); }

int LunghezzaCampo(const ArchivioDati& db, const QString& tabella, const QString& campo)
{
    return LunghezzaCampo(*db, tabella, campo);
}

void LeggiRigheElenco(const ArchivioDati& db, const QueryElenco& q, const LeggiRiga& riga)
{
    LeggiRigheElenco(*db, q, riga);
}

} // namespace shared
