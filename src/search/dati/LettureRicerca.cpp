#include "platform/os/columns.h"
#include "search/dati/AccessoDiretto.h"

#include "model/Modello.h"
#include "platform/dao/prefix.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/dao/dao.h"
#include "platform/os/traccia.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace search {

// A prefix filter that an index can serve as a range: its table and its condition alone, to count
// how many rows it lets through.
struct Intervallo {
    QString tabella, sql;
    QVariantList parametri;
};

// One field of the list's order and its direction.
struct Termine {
    QString campo;
    bool discendente = false;
};

// A filter as a range of an index on its field and the key: rows after (`da`, INT64_MIN) up to
// (`a`, `rigaA`). A register filter (series, numbers, dates) always has the count walk such an
// index; the exporter's only when it lets few rows through (`ristretto`).
struct Registro {
    const char* campo;
    QVariant da, a;
    qint64 rigaA;
    bool ristretto = false;
    // The index on the key's block, the field and the key (kBlocco), which gives the first keys of
    // a range of the field in the keys' order without reading the whole range.
    const char* blocchi = nullptr;
    // The index on the field and the key, and the schema's own index on the field alone (in a
    // file whose search indexes could not be made; null: none).
    const char* chiave = nullptr;
    const char* proprio = nullptr;
};

// The keys of a block: a register filter's first keys are sought a block at a time.
constexpr int kBlocco = 4096;

// A header field equal to a value, and the index on the field and the key that holds it (null:
// none).
struct Uguaglianza {
    const char* campo;
    QString valore;
    const char* indice;
};

// The filters as conditions: those on the header and those on the article, each with its values.
struct CondizioniBolle {
    QString testata, articolo;
    QVariantList parametriTestata, parametriArticolo;
    std::vector<Intervallo> intervalli;
    std::vector<Registro> registri;
    std::vector<Uguaglianza> uguali; // the header's equalities, in the order of `testata`
};

namespace {

// The columns of the query, in the order of its select list.
enum ColonnaQuery : int {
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
    qOrdine, // the fields of the order follow
};

const QString kCampiLista = QStringLiteral(
    "SELECT ModelloArticoli.Bol32Articolo, ModelloArticoli.Bol33Taric8, ModelloArticoli.Bol33Taric2, "
    "Modellobase.BolKey, Modellobase.BolSezioneDoganale, Modellobase.Bol07Autorizzazione, Modellobase.Bol07numero, "
    "Modellobase.Bol07CIN, Modellobase.Bol14DichiarantePiva, Modellobase.Bol02SpeditorePiva, "
    "Modellobase.Bol02Speditore1, Modellobase.BolDataAccettazione, Modellobase.BolCumulativa, "
    "Modellobase.BolDataDichiarazione, Modellobase.Bol01Formulario, Modellobase.Bol01Dichiarazione, "
    "Modellobase.Bol01Transito, Modellobase.BolDichiarante, Modellobase.Bol15CasellaA, Modellobase.Bol17CasellaA, "
    "Modellobase.Bol05Articoli, Modellobase.BolSpReparto, Modellobase.BolSpPrefisso, Modellobase.BolSpPratica, "
    "Modellobase.BolSeriePS, Modellobase.BolNumeroPS, Modellobase.BolDataPS, "
    "BollaEsito.BolEdiEsitoNum, BollaEsito.BolEdiSvincoloCod, BollaEsito.BolEdiMRN, Modellobase.Bol08Destinatario1");
// Through the outcomes' own index: a file without statistics would have one made for each search.
// A sort by an outcome field reads the outcomes along that field's index instead.
const QString kDa = QStringLiteral(" FROM (ModelloArticoli INNER JOIN BollaEsito INDEXED BY \"BollaEsito.primaria\""
                                   " ON ModelloArticoli.BolBaseRif = BollaEsito.BolBaseRif)"
                                   " INNER JOIN Modellobase ON ModelloArticoli.BolBaseRif = Modellobase.BolKey"
                                   " WHERE (Modellobase.BolDataDichiarazione >= 0)");
const QString kDaPerEsito =
    QStringLiteral(" FROM (ModelloArticoli INNER JOIN BollaEsito ON ModelloArticoli.BolBaseRif = BollaEsito.BolBaseRif)"
                   " INNER JOIN Modellobase ON ModelloArticoli.BolBaseRif = Modellobase.BolKey"
                   " WHERE (Modellobase.BolDataDichiarazione >= 0)");

// The fields that lead the order, by list column (1 to 16, 17 the number of articles). Column 7
// is the country of the direction (export, import). The key after them is the one of the table
// the lead is in (the same value), so that table's index on the lead and the key gives the order.
struct Guida {
    const char* campi[2];
    const char* chiave;
};
const char* const kChiaveTestata = "Modellobase.BolKey";
const Guida kGuide[] = {
    {{nullptr, nullptr}, kChiaveTestata},
    {{"Modellobase.Bol02SpeditorePiva", nullptr}, kChiaveTestata},
    {{"Modellobase.Bol02Speditore1", nullptr}, kChiaveTestata},
    {{"Modellobase.BolDataDichiarazione", nullptr}, kChiaveTestata},
    {{"Modellobase.BolDataAccettazione", nullptr}, kChiaveTestata},
    {{"Modellobase.Bol01Formulario", nullptr}, kChiaveTestata},
    {{"Modellobase.BolSezioneDoganale", nullptr}, kChiaveTestata},
    {{"Modellobase.Bol17CasellaA", nullptr}, kChiaveTestata},
    {{"Modellobase.BolSeriePS", "Modellobase.BolNumeroPS"}, kChiaveTestata},
    {{"Modellobase.BolSpPrefisso", "Modellobase.BolSpPratica"}, kChiaveTestata},
    {{"ModelloArticoli.Bol33Taric8", nullptr}, "ModelloArticoli.BolBaseRif"},
    {{"Modellobase.Bol14DichiarantePiva", nullptr}, kChiaveTestata},
    {{"Modellobase.Bol08Destinatario1", nullptr}, kChiaveTestata},
    {{"Modellobase.Bol07numero", nullptr}, kChiaveTestata},
    {{"BollaEsito.BolEdiEsitoNum", nullptr}, "BollaEsito.BolBaseRif"},
    {{"BollaEsito.BolEdiSvincoloCod", nullptr}, "BollaEsito.BolBaseRif"},
    {{"BollaEsito.BolEdiMRN", nullptr}, "BollaEsito.BolBaseRif"},
    {{"Modellobase.Bol05Articoli", nullptr}, kChiaveTestata},
};

} // namespace

qint64 Valore(const QString& testo)
{
    const QString t = shared::TrimSpazi(testo);
    qint64 n = 0;
    for (QChar c : t) {
        if (!c.isDigit() || n > 99999999999LL)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

namespace {

// Which filters an index may serve: every one, none of the prefixes, none at all (the rows read
// along another index and tested).
enum class Indici { Tutti, SenzaPrefissi, Nessuno };

class Condizioni {
public:
    Condizioni(QString& sql, QVariantList& parametri, std::vector<Intervallo>& intervalli, const char* tabella,
               Indici indici, std::vector<Uguaglianza>* uguali = nullptr)
        : sql_(sql), p_(parametri), intervalli_(intervalli), uguali_(uguali), tabella_(QLatin1String(tabella)),
          piu_(indici != Indici::Tutti ? QStringLiteral("+") : QString()),
          piuTutti_(indici == Indici::Nessuno ? QStringLiteral("+") : QString())
    {}
    // `indice`: the index on the field and the key.
    void uguale(const char* campo, const QString& valore, const char* indice = nullptr)
    {
        sql_ += QStringLiteral(" AND (%1%2 = ?)").arg(piuTutti_, QLatin1String(campo));
        p_ << valore;
        if (uguali_)
            uguali_->push_back({campo, valore, indice});
    }
    // Texts that begin with `testo`: a range of the collation (an index serves it), the LIKE exact.
    void prefisso(const char* campo, const QString& testo)
    {
        const QString c = piu_ + QLatin1String(campo);
        const dao::PrefixRange r = dao::prefixRange(testo);
        Intervallo i{tabella_, QStringLiteral(" AND (%1 >= ?").arg(c), {r.lower}};
        if (!r.upper.isNull()) {
            i.sql += QStringLiteral(" AND %1 < ?").arg(c);
            i.parametri << r.upper;
        }
        i.sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\')").arg(c);
        i.parametri << QString(shared::EscapeLike(testo) + QLatin1Char('%'));
        aggiungi(std::move(i));
    }
    // Register numbers and dates: their index serves them.
    void tra(const char* campo, const QVariant& da, const QVariant& a)
    {
        sql_ += QStringLiteral(" AND (%1%2 BETWEEN ? AND ?)").arg(piuTutti_, QLatin1String(campo));
        p_ << da << a;
    }

private:
    void aggiungi(Intervallo i)
    {
        sql_ += i.sql;
        p_ += i.parametri;
        intervalli_.push_back(std::move(i));
    }
    QString& sql_;
    QVariantList& p_;
    std::vector<Intervallo>& intervalli_;
    std::vector<Uguaglianza>* uguali_;
    QString tabella_, piu_, piuTutti_;
};

// The register numbers' range that lets through a declaration: from, to (0 and 0: none).
std::pair<qint64, qint64> Numeri(const FiltriBolle& f)
{
    const qint64 numeroDa = Valore(f.numeroDa);
    qint64 numeroA = Valore(f.numeroA);
    if (numeroDa > 0 && numeroA == 0)
        numeroA = 9999999;
    return {numeroDa, numeroA};
}

CondizioniBolle CondizioniFiltri(const FiltriBolle& f, bool esportazione, const QDate& oggi,
                                 Indici indici = Indici::Tutti)
{
    using shared::TrimSpazi;
    CondizioniBolle k;
    Condizioni c(k.testata, k.parametriTestata, k.intervalli, "Modellobase", indici, &k.uguali);
    Condizioni a(k.articolo, k.parametriArticolo, k.intervalli, "ModelloArticoli", indici);
    const auto testo = [](const QString& t) { return TrimSpazi(t); };
    constexpr qint64 primaRiga = std::numeric_limits<qint64>::min(), ultimaRiga = std::numeric_limits<qint64>::max();
    if (const QString esportatore = testo(f.esportatore); !esportatore.isEmpty()) {
        c.prefisso("Modellobase.Bol02SpeditorePiva", esportatore);
        const dao::PrefixRange r = dao::prefixRange(esportatore);
        k.registri.push_back({"Bol02SpeditorePiva", r.lower, r.upper, primaRiga, true, "Modellobase.PivaBloccoChiave",
                              "Modellobase.PivaChiave", "Modellobase.Speditore"});
    }
    if (!testo(f.formulario).isEmpty())
        c.uguale("Modellobase.Bol01Formulario", testo(f.formulario), "Modellobase.FormularioChiave");
    if (!testo(f.dichiarazione).isEmpty())
        c.uguale("Modellobase.Bol01Dichiarazione", testo(f.dichiarazione));
    if (!testo(f.transito).isEmpty())
        c.uguale("Modellobase.Bol01Transito", testo(f.transito));
    if (!testo(f.dogana).isEmpty())
        c.uguale("Modellobase.BolSezioneDoganale", testo(f.dogana), "Modellobase.SezioneChiave");
    if (const QString taric = testo(f.taric); !taric.isEmpty()) {
        // The code of 10 digits is kept in two fields: 8 and the 2 of the import subdivision.
        a.prefisso("ModelloArticoli.Bol33Taric8", taric.left(8));
        if (!esportazione && taric.size() > 8)
            a.prefisso("ModelloArticoli.Bol33Taric2", taric.mid(8, 2));
    }
    const auto quattroCifre = [](const QString& t) {
        return QStringLiteral("%1").arg(Valore(t), 4, 10, QLatin1Char('0'));
    };
    if (!testo(f.addizionale1).isEmpty())
        a.uguale("ModelloArticoli.Bol33Addizionale1", quattroCifre(f.addizionale1));
    if (!testo(f.addizionale2).isEmpty())
        a.uguale("ModelloArticoli.Bol33Addizionale2", quattroCifre(f.addizionale2));
    if (!testo(f.nazione).isEmpty())
        c.uguale(esportazione ? "Modellobase.Bol17CasellaA" : "Modellobase.Bol15CasellaA", testo(f.nazione),
                 esportazione ? "Modellobase.Nazione17Chiave" : "Modellobase.Nazione15Chiave");
    if (const QString serie = testo(f.registro); !serie.isEmpty()) {
        c.prefisso("Modellobase.BolSeriePS", serie);
        // Up to the first text after the prefix's range, that text itself left out.
        const dao::PrefixRange r = dao::prefixRange(serie);
        k.registri.push_back({"BolSeriePS", r.lower, r.upper, primaRiga, false, "Modellobase.SeriePSBloccoChiave",
                              "Modellobase.SeriePSChiave", nullptr});
    }

    const auto [numeroDa, numeroA] = Numeri(f);
    if (numeroDa > 0 || numeroA > 0) {
        c.tra("Modellobase.BolNumeroPS", numeroDa, numeroA);
        k.registri.push_back({"BolNumeroPS", numeroDa, numeroA, ultimaRiga, false, "Modellobase.NumeroPSBloccoChiave",
                              "Modellobase.NumeroPSChiave", "Modellobase.NumeroPS"});
    }
    const QDate dataDa = DataCaselle(f.giornoDa, f.meseDa, f.annoDa);
    QDate dataA = DataCaselle(f.giornoA, f.meseA, f.annoA);
    if (dataDa.isValid()) {
        if (!dataA.isValid())
            dataA = oggi;
        c.tra("Modellobase.BolDataPS", dao::dateToSerial(dataDa), dao::dateToSerial(dataA));
        k.registri.push_back({"BolDataPS", dao::dateToSerial(dataDa), dao::dateToSerial(dataA), ultimaRiga, false,
                              "Modellobase.DataPSBloccoChiave", "Modellobase.DataPSChiave", "Modellobase.DataPS"});
    }
    return k;
}

// The order of the list: the lead of the column clicked and the key in the direction of the
// button, then the article and the outcome row ascending (rows that are otherwise equal).
std::vector<Termine> Ordine(const FiltriBolle& f, bool esportazione)
{
    const bool giu = f.pulsante != 1;
    const Guida& g = kGuide[f.colonna >= 1 && f.colonna <= 17 ? f.colonna : 0];
    std::vector<Termine> t;
    for (const char* campo : g.campi)
        if (campo)
            t.push_back({QLatin1String(f.colonna == 7 && !esportazione ? "Modellobase.Bol15CasellaA" : campo), giu});
    t.push_back({QLatin1String(g.chiave), giu});
    t.push_back({QStringLiteral("ModelloArticoli.Bol32Articolo"), false});
    t.push_back({QStringLiteral("BollaEsito.rowid"), false});
    return t;
}

bool PerEsito(const FiltriBolle& f) { return f.colonna >= 14 && f.colonna <= 16; }

// The select list with the fields of the order after the list's own, the tables and the filters.
QString Selezione(const FiltriBolle& f, const std::vector<Termine>& ordine, const CondizioniBolle& k)
{
    QString sql = kCampiLista;
    for (const Termine& t : ordine)
        sql += QStringLiteral(", ") + t.campo;
    sql += PerEsito(f) ? kDaPerEsito : kDa;
    sql += k.testata + k.articolo;
    return sql;
}

QString Ordinamento(const std::vector<Termine>& ordine, bool rovescio)
{
    QString sql = QStringLiteral(" ORDER BY ");
    for (size_t i = 0; i < ordine.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += ordine[i].campo + (ordine[i].discendente != rovescio ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return sql;
}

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
    if (errore == std::errc() && fine == b.data() + b.size())
        return v;
    return qint64(r.text(colonna).toDouble());
}

QString Largo(const QString& testo, int n) { return os::fitColumns(testo, n); }

} // namespace

QDate DataCaselle(const QString& giorno, const QString& mese, const QString& anno)
{
    const QString g = shared::TrimSpazi(giorno), m = shared::TrimSpazi(mese), a = shared::TrimSpazi(anno);
    bool okG = false, okM = false, okA = false;
    const int gg = g.toInt(&okG), mm = m.toInt(&okM);
    int aa = a.toInt(&okA);
    if (!okG || !okM || !okA)
        return {};
    if (a.size() <= 2)
        aa += aa < 30 ? 2000 : 1900;
    const QDate d(aa, mm, gg);
    return d.isValid() && aa >= 100 ? d : QDate();
}

shared::QueryElenco QueryBolle(const FiltriBolle& f, bool esportazione, const QDate& oggi)
{
    const CondizioniBolle k = CondizioniFiltri(f, esportazione, oggi);
    const std::vector<Termine> ordine = Ordine(f, esportazione);
    shared::QueryElenco q;
    q.sql = Selezione(f, ordine, k) + Ordinamento(ordine, false);
    q.parametri = k.parametriTestata + k.parametriArticolo;
    return q;
}

void LeggiRigaBolla(const dao::TextRow& r, bool esportazione, bool testo, RigaBolla& riga)
{
    riga.chiave = qint32(Intero(r, qChiave));
    riga.articolo = int(Intero(r, qArticolo));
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
    t.clear();
    t.reserve(240);
    // 0: the key right-aligned in 6, a blank, the cumulative flag
    t += AllineaDestra(r.text(qChiave), 6) + QLatin1Char(' ') + r.text(qCumulativa) + tab;
    t += TrimSpazi(r.text(qSpeditorePiva)) + tab;
    t += r.text(qSpeditore) + tab;
    const QString dichiarazione = DataBreve(riga.dataDichiarazione);
    t += (dichiarazione.isEmpty() ? QStringLiteral(" ") : dichiarazione) + tab;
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
    t += tab;
    // 10: the tariff code; in import the subdivision after a blank
    const QString taric8 = Largo(r.text(qTaric8), 8);
    t += (esportazione ? taric8 : taric8 + QLatin1Char(' ') + r.text(qTaric2)) + tab;
    t += TrimSpazi(r.text(qDichiarantePiva)) + tab;
    t += r.text(qDestinatario) + tab;
    // 13: authorisation and number, then "." and the check letter
    const QString numero07 = TrimSpazi(r.text(qNumero07));
    if (numero07.isEmpty() || numero07.toDouble() == 0)
        t += QLatin1Char(' ');
    else
        t += Largo(TrimSpazi(r.text(qAutorizzazione)), 7) + numero07;
    t += QLatin1Char('.') + r.text(qCin) + tab;
    t += (r.isNull(qEsito) || TrimSpazi(r.text(qEsito)).isEmpty() ? QStringLiteral("0") : NumeroColonna(r, qEsito)) +
         tab;
    const auto nullStr = [&r](int colonna) {
        const QString v = r.text(colonna);
        return TrimSpazi(v).isEmpty() || v.startsWith(QChar(0)) ? QStringLiteral(" ") : v;
    };
    t += nullStr(qSvincolo) + tab;
    t += nullStr(qMrn) + tab;
    t += TrimSpazi(r.text(qArticolo)) + QLatin1Char('/') + NumeroColonna(r, qArticoli);
}

// ---- the list read a page at a time

struct LetturaBolle::Dati {
    FiltriBolle filtri;
    QDate oggi;
    bool esportazione = true;
    std::vector<Termine> ordine;
    std::vector<Intervallo> intervalli; // the prefix filters
    std::vector<Registro> registri;     // the header's filters with an index on the field and the key
    // Chosen at the first read: the select list, tables and filters (and, without the detail,
    // article 1 only), with their values.
    mutable bool scelta = false;
    mutable QString selezione;
    mutable QVariantList parametri;
    // In the keys' order with a header filter that has an index on its field and the key: the
    // keys of a page taken from that index (its entries sorted by key, LIMIT), then their rows,
    // every filter tested on them. `larga`: the filter lets through so many declarations that
    // they are first sought along the keys, for a bounded number of the engine's steps.
    mutable const Registro* guida = nullptr;
    mutable bool larga = false;
    mutable bool blocchi = false; // the guide's index on the key's block is in the file
    // Two register filters or more, each with its index on the key's block in the file: the
    // page's keys are those every filter's index holds, read a few blocks of keys at a time from
    // the blocks where each filter has entries (no filter's range is read whole, nor counted).
    mutable bool incrocio = false;
    // Among other register filters, a guide without its index on the key's block that lets
    // through more than `larga` declarations (at most the choice's count): each read takes its
    // keys past the row read from its index on the field and the key (that index alone, its
    // range once), sorts them and reads their rows a part at a time in the keys' order; where the
    // first part gives too few, the keys before the first one every filter of `limiti` may let
    // through are passed over. No walk of the keys, no sort of the rows.
    mutable bool chiaviGuida = false;
    // The guide's keys after `da` (before it, `giu`; null: every one) as one text, the keys
    // separated by commas.
    shared::QueryElenco ChiaviGuida(const QVariant& da, bool giu) const;
    qint64 sogliaLarga = 0;
    qint64 sogliaScelta = 0; // each of several filters counted up to it to choose the guide
    int passi = 0;           // thousands of the engine's steps a read along the keys may take
    // No guide in the keys' order with register filters: each read walks the keys (`selezione`,
    // no filter open to its index) between the bounds of `limiti`, the filters with an index on
    // the field and the key, for at most `cammino` thousand steps (a hundredth of them where nothing
    // bounds the walk); then the keys of the rest of the page as the engine plans the headers'
    // filters (`motore`, every filter open to its index, only the keys sorted), their rows read
    // by key.
    mutable bool lungoLeChiavi = false;
    mutable std::vector<const Registro*> limiti;
    mutable std::vector<const Registro*> limitiPerChiave, limitiPerBlocchi; // which of their indexes the file has
    mutable QString motore;
    mutable QVariantList parametriMotore;
    int cammino = 0;
    // The keys after `da` (before it, `giu`; null: from the first or the last) of the
    // declarations whose header passes every filter, with an outcome row and, given an article's
    // filter, an article that passes it: at most `quante` (the last parameter), in the keys'
    // order, none outside `trovate` when given.
    shared::QueryElenco ChiaviMotore(const QVariant& da, bool giu, qint64 quante, const ChiaviTrovate* trovate) const;

    // The keys of the guide's index after `da` (null: from the first) in the keys' order or,
    // `giu`, its reverse: at most `quante` (the last parameter); without `ordinate` any of them.
    shared::QueryElenco Candidate(const QVariant& da, bool giu, qint64 quante, bool ordinate = true) const;
    // With `incrocio`: the keys after `da` (before it, `giu`; null: from the first or the last)
    // that every register filter lets through, at most `quante`, appended to `chiavi` (a list of
    // numbers separated by commas) in the keys' order, the last in `ultima`; how many.
    qint64 Incrociate(dao::Database& db, const QVariant& da, bool giu, qint64 quante, QByteArray& chiavi,
                      QVariant& ultima) const;
    // The first key after `da` (the last before it, `giu`; null: from the end) that every filter
    // of `limiti` may let through, in `primo` (null: no bound from the filters). A filter of at
    // most kValoriLimite values there gives its bound by two seeks of its index a value; one with
    // more, or without its index on the field and the key, by a seek of its index on the key's
    // block a block, from the block of `da` on, where the file has it. The others, each read
    // whole in its index on the field and the key, are left to LimitiLetti, in `letti`. False
    // when a filter lets none through there.
    // `leggi` reads a statement within as many thousand steps (0: no bound), false when the read
    // was cut short.
    using Lettore =
        std::function<bool(const QString&, const QVariantList&, const std::function<bool(const dao::TextRow&)>&, int)>;
    bool Limiti(const QVariant& da, bool giu, const Lettore& leggi, QVariant& primo,
                std::vector<const Registro*>& letti) const;
    // The bound of the filters `letti` (nearer than `primo`, which it keeps otherwise): of the
    // first whose range its index reads within kPassiLimite thousand steps. False when it lets
    // none through there.
    bool LimitiLetti(const std::vector<const Registro*>& letti, const QVariant& da, bool giu, const Lettore& leggi,
                     QVariant& primo) const;
    // Both, every filter of `limiti` read.
    bool LimitiTutti(const QVariant& da, bool giu, const Lettore& leggi, QVariant& primo) const
    {
        std::vector<const Registro*> letti;
        return Limiti(da, giu, leggi, primo, letti) && LimitiLetti(letti, da, giu, leggi, primo);
    }
    // The keys every register filter lets through in the blocks of `blocchi` (a JSON list; null:
    // every block), after
    // (before, `giu`) `da` when not null, at most `quante`, in the keys' order.
    shared::QueryElenco Intersezione(const QVariant& blocchi, const QVariant& da, bool giu, qint64 quante) const;
};

namespace {
// The rows a prefix lets through above which its matches are found along the order of a sorted
// list rather than read all and sorted.
constexpr qint64 SogliaPrefisso = 1000;
// The values of a register filter sought one at a time for the keys' bounds of a walk; the
// thousands of steps a read of a filter's range for them may take (some 300,000 entries).
constexpr qint64 kValoriLimite = 500;
// As many, of a filter whose index on the key's block the file has.
constexpr qint64 kValoriBlocchi = 32;
constexpr int kPassiLimite = 3000;
} // namespace

namespace {
// A register filter's range on its field of table `tabella` (an alias of Modellobase): the field
// from `da`, up to `a` (`a` itself left out for a prefix's end).
QString Entro(const Registro& r, const QString& tabella, QVariantList& parametri)
{
    const QString campo = tabella + QLatin1Char('.') + QLatin1String(r.campo);
    QString sql = QStringLiteral(" AND (%1 >= ?)").arg(campo);
    parametri << r.da;
    if (!r.a.isNull()) {
        sql +=
            QStringLiteral(" AND (%1 %2 ?)")
                .arg(campo, r.rigaA == std::numeric_limits<qint64>::min() ? QStringLiteral("<") : QStringLiteral("<="));
        parametri << r.a;
    }
    return sql;
}

// A table alias read through a register filter's index on the key's block (named as it is in
// the file: a file without it fails the read rather than scan).
QString PerBlocchi(const Registro& r, const QString& alias)
{
    return QStringLiteral("Modellobase AS %1 INDEXED BY \"%2\"").arg(alias, QLatin1String(r.blocchi));
}

// The keys every register filter lets through (or their rows' numbers, `colonna`), each filter's
// read from its index on the key's block: in the blocks that `blocchi` lists (a select, its
// values `valoriBlocchi`), with the conditions `chiave` on the key (%1 the table) and their values.
QString ChiaviDiOgni(const std::vector<Registro>& registri, const QString& blocchi, const QVariantList& valoriBlocchi,
                     const QString& chiave, const QVariantList& valoriChiave, QVariantList& parametri,
                     const char* colonna = "BolKey")
{
    QString sql;
    for (size_t i = 0; i < registri.size(); ++i) {
        const QString f = QStringLiteral("F%1").arg(i);
        if (i > 0)
            sql += QStringLiteral(" INTERSECT ");
        sql += QStringLiteral("SELECT %1.%5 AS Chiave FROM %2 WHERE (%1.BolKey / %3 IN (%4))")
                   .arg(f, PerBlocchi(registri[i], f))
                   .arg(kBlocco)
                   .arg(blocchi, QLatin1String(colonna));
        parametri += valoriBlocchi;
        sql += Entro(registri[i], f, parametri) + (chiave.isEmpty() ? QString() : chiave.arg(f));
        parametri += valoriChiave;
    }
    return sql;
}

// The block `Blocco.n` holds an entry of every register filter: one seek of each filter's index.
QString InOgniFiltro(const std::vector<Registro>& registri, QVariantList& parametri)
{
    QString sql;
    for (size_t i = 0; i < registri.size(); ++i) {
        const QString e = QStringLiteral("E%1").arg(i);
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 WHERE (%2.BolKey / %3 = Blocco.n)")
                   .arg(PerBlocchi(registri[i], e), e)
                   .arg(kBlocco) +
               Entro(registri[i], e, parametri) + QLatin1Char(')');
    }
    return sql;
}

// The blocks of keys from the first to the last of the file, none for an empty file.
std::pair<qint64, qint64> BlocchiFile(dao::Database& db)
{
    std::pair<qint64, qint64> b{0, -1};
    db.readRows(QStringLiteral("SELECT (SELECT MIN(BolKey) FROM Modellobase) / %1,"
                               " (SELECT MAX(BolKey) FROM Modellobase) / %1")
                    .arg(kBlocco),
                {}, [&](const dao::TextRow& r) {
                    if (!r.isNull(0))
                        b = {r.value(0).toLongLong(), r.value(1).toLongLong()};
                    return false;
                });
    return b;
}

// The blocks of keys from one on to another (back to it, `giu`) where every register filter has
// an entry, at most as many as the last value: the values the block, the end, `esistono` and the
// most. Each block is one seek of each filter's index.
QString BlocchiPieni(const std::vector<Registro>& registri, bool giu, QVariantList& esistono)
{
    return QStringLiteral("WITH RECURSIVE Blocco(n) AS (SELECT ? UNION ALL SELECT n %1 1 FROM Blocco WHERE n %2 ?)"
                          " SELECT n FROM Blocco WHERE 1")
               .arg(giu ? QStringLiteral("-") : QStringLiteral("+"), giu ? QStringLiteral(">") : QStringLiteral("<")) +
           InOgniFiltro(registri, esistono) + QStringLiteral(" LIMIT ?");
}
} // namespace

LetturaBolle::LetturaBolle(const FiltriBolle& f, bool esportazione, const QDate& oggi, qint64 larga, int passi,
                           qint64 scelta, int cammino)
{
    auto d = std::make_shared<Dati>();
    d->sogliaLarga = std::max<qint64>(larga, 1);
    d->sogliaScelta = std::max<qint64>(scelta, 1);
    d->passi = std::max(passi, 1);
    d->cammino = std::max(cammino, 1);
    d->filtri = f;
    d->oggi = oggi;
    d->esportazione = esportazione;
    d->ordine = Ordine(f, esportazione);
    const CondizioniBolle k = CondizioniFiltri(f, esportazione, oggi);
    d->intervalli = k.intervalli;
    d->registri = k.registri;
    d_ = std::move(d);
}

shared::QueryElenco LetturaBolle::Dati::Candidate(const QVariant& da, bool giu, qint64 quante, bool ordinate) const
{
    // The guide's range as the count walks it: after (da, first key), up to (a, rigaA); on the
    // table named `tabella`, the keys after `da` (before it, `giu`).
    const Registro& r = *guida;
    shared::QueryElenco q;
    const auto entro = [&](const QString& tabella) {
        QString sql = Entro(r, tabella, q.parametri);
        // The key neither bounds the read nor orders it through the key's own index.
        if (!da.isNull()) {
            sql +=
                QStringLiteral(" AND (+%1.BolKey %2 ?)").arg(tabella, giu ? QStringLiteral("<") : QStringLiteral(">"));
            q.parametri << da;
        }
        return sql;
    };
    const QString verso = giu ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    if (ordinate && blocchi) {
        // The blocks of keys from the one of `da` onwards (back to the first, `giu`), each a range
        // of the index on the block, the field and the key: the blocks are read in turn, each
        // sorted by key, until the keys wanted are found.
        const QString primo = QStringLiteral("(SELECT MIN(BolKey) FROM Modellobase) / %1").arg(kBlocco);
        const QString ultimo = QStringLiteral("(SELECT MAX(BolKey) FROM Modellobase) / %1").arg(kBlocco);
        const QString daQui = QStringLiteral("IFNULL(CAST(? AS INTEGER) / %1, %2)").arg(kBlocco);
        q.parametri << da;
        q.sql = QStringLiteral("SELECT Candidata.BolKey FROM %4 WHERE (Candidata.BolKey / %1 IN"
                               " (WITH RECURSIVE Blocco(n) AS (SELECT %2 UNION ALL SELECT n + 1 FROM Blocco"
                               " WHERE n < %3) SELECT n FROM Blocco))")
                    .arg(kBlocco)
                    .arg(giu ? primo : daQui.arg(primo), giu ? daQui.arg(ultimo) : ultimo,
                         PerBlocchi(r, QStringLiteral("Candidata")));
        q.sql += entro(QStringLiteral("Candidata"));
        q.sql +=
            QStringLiteral(" ORDER BY Candidata.BolKey / %1%2, Candidata.BolKey%2 LIMIT ?").arg(kBlocco).arg(verso);
        q.parametri << quante;
        return q;
    }
    q.sql = QStringLiteral("SELECT Candidata.BolKey FROM Modellobase AS Candidata WHERE 1") +
            entro(QStringLiteral("Candidata"));
    if (ordinate) {
        // Every entry of the range is read from the index, only the first keys kept: those past
        // the last key of the range's first `quante` entries in the index's own order (at least
        // `quante` keys reach it) are left out before the sort.
        const QString campo = QStringLiteral("Limite.") + QLatin1String(r.campo);
        q.sql += QStringLiteral(" AND (+Candidata.BolKey %1 (SELECT %2(Limite.BolKey) FROM (SELECT Limite.BolKey"
                                " FROM Modellobase AS Limite WHERE 1")
                     .arg(giu ? QStringLiteral(">=") : QStringLiteral("<="),
                          giu ? QStringLiteral("MIN") : QStringLiteral("MAX")) +
                 entro(QStringLiteral("Limite")) +
                 QStringLiteral(" ORDER BY %1%2, Limite.BolKey%2 LIMIT ?) AS Limite))").arg(campo, verso);
        q.parametri << quante;
        q.sql += QStringLiteral(" ORDER BY +Candidata.BolKey") + verso;
    }
    q.sql += QStringLiteral(" LIMIT ?");
    q.parametri << quante;
    return q;
}

shared::QueryElenco LetturaBolle::Dati::ChiaviMotore(const QVariant& da, bool giu, qint64 quante,
                                                     const ChiaviTrovate* trovate) const
{
    shared::QueryElenco q{motore, parametriMotore};
    if (trovate) {
        q.sql += QStringLiteral(" AND (Modellobase.BolKey BETWEEN ? AND ?)");
        q.parametri << trovate->prima << trovate->ultima;
    }
    if (!da.isNull()) {
        q.sql +=
            giu ? QStringLiteral(" AND (Modellobase.BolKey < ?)") : QStringLiteral(" AND (Modellobase.BolKey > ?)");
        q.parametri << da;
    }
    q.sql += giu ? QStringLiteral(" ORDER BY Modellobase.BolKey DESC LIMIT ?")
                 : QStringLiteral(" ORDER BY Modellobase.BolKey LIMIT ?");
    q.parametri << quante;
    return q;
}

shared::QueryElenco LetturaBolle::Dati::ChiaviGuida(const QVariant& da, bool giu) const
{
    // Read from the guide's index alone: its range, the key tested on each entry.
    const Registro& r = *guida;
    shared::QueryElenco q;
    q.sql = QStringLiteral("SELECT group_concat(Candidata.BolKey) FROM Modellobase AS Candidata INDEXED BY \"%1\""
                           " WHERE 1")
                .arg(QLatin1String(r.chiave)) +
            Entro(r, QStringLiteral("Candidata"), q.parametri);
    if (!da.isNull()) {
        q.sql += giu ? QStringLiteral(" AND (+Candidata.BolKey < ?)") : QStringLiteral(" AND (+Candidata.BolKey > ?)");
        q.parametri << da;
    }
    return q;
}

namespace {
// The nearest of the filters' keys bounds every one's: all of them let a key through.
void Stringi(QVariant& primo, const QVariant& chiave, bool giu)
{
    const qint64 k = chiave.toLongLong();
    if (primo.isNull() || (giu ? k < primo.toLongLong() : k > primo.toLongLong()))
        primo = k;
}

qint64 Oltre(const QVariant& da, bool giu)
{
    return da.isNull() ? (giu ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min())
                       : da.toLongLong();
}
} // namespace

namespace {
// The first value of the first row `leggi` gives of a statement (null when it gives none).
template <class L>
bool PrimoValore(const L& leggi, const QString& sql, const QVariantList& valori, int passi, QVariant& valore)
{
    return leggi(
        sql, valori,
        [&](const dao::TextRow& t) {
            valore = t.value(0);
            return false;
        },
        passi);
}
} // namespace

bool LetturaBolle::Dati::Limiti(const QVariant& da, bool giu, const Lettore& leggi, QVariant& primo,
                                std::vector<const Registro*>& letti) const
{
    primo = QVariant();
    letti.clear();
    const qint64 oltre = Oltre(da, giu);
    const QString funzione = giu ? QStringLiteral("MAX") : QStringLiteral("MIN");
    const QString verso = giu ? QStringLiteral("<") : QStringLiteral(">");
    const auto ha = [](const std::vector<const Registro*>& v, const Registro* r) {
        return std::find(v.begin(), v.end(), r) != v.end();
    };
    for (const Registro* r : limiti) {
        if (ha(limitiPerChiave, r)) {
            // The filter's values one after another (a seek each), and for each its first key
            // after `da` (its last before it, `giu`): a seek each.
            const QString campo = QStringLiteral("M.") + QLatin1String(r->campo);
            const QString tabella =
                QStringLiteral(" FROM Modellobase AS M INDEXED BY \"%1\" WHERE ").arg(QLatin1String(r->chiave));
            QString fine;
            QVariantList valoriFine;
            if (!r->a.isNull()) {
                fine = QStringLiteral(" AND %1 %2 ?")
                           .arg(campo, r->rigaA == std::numeric_limits<qint64>::min() ? QStringLiteral("<")
                                                                                      : QStringLiteral("<="));
                valoriFine << r->a;
            }
            const QString sql =
                QStringLiteral("WITH RECURSIVE Valore(v) AS (SELECT (SELECT MIN(%1)").arg(campo) + tabella + campo +
                QStringLiteral(" >= ?") + fine + QStringLiteral(") UNION ALL SELECT (SELECT MIN(%1)").arg(campo) +
                tabella + campo + QStringLiteral(" > Valore.v") + fine +
                QStringLiteral(") FROM Valore WHERE Valore.v IS NOT NULL LIMIT ?) SELECT COUNT(Valore.v), %1((SELECT"
                               " %1(M.BolKey)")
                    .arg(funzione) +
                tabella + campo +
                QStringLiteral(" = Valore.v AND M.BolKey %1 ?)) FROM Valore WHERE Valore.v IS NOT NULL").arg(verso);
            // With its blocks' index, only a few values: past them the blocks are sought.
            const qint64 tetto = ha(limitiPerBlocchi, r) ? kValoriBlocchi : kValoriLimite;
            QVariantList valori{r->da};
            valori << valoriFine << valoriFine << tetto + 1 << oltre;
            qint64 n = 0;
            QVariant chiave;
            if (!leggi(
                    sql, valori,
                    [&](const dao::TextRow& t) {
                        n = t.value(0).toLongLong();
                        chiave = t.value(1);
                        return false;
                    },
                    0))
                return true;
            if (n <= tetto) {
                if (n == 0 || chiave.isNull())
                    return false;
                Stringi(primo, chiave, giu);
                continue;
            }
        }
        if (!ha(limitiPerBlocchi, r)) {
            letti.push_back(r);
            continue;
        }
        // The blocks that hold keys, from the one of `da` (from the last, or the first) towards
        // the other end of the keys, a seek of the key's index and one of the index on the key's
        // block each, up to the first where the filter has an entry past `da`: its key there.
        const QString sql =
            QStringLiteral("WITH RECURSIVE Blocco(n) AS (SELECT IFNULL(CAST(? AS INTEGER), (SELECT %2(BolKey) FROM"
                           " Modellobase)) / %1 UNION ALL SELECT (SELECT %2(BolKey) FROM Modellobase WHERE BolKey %3"
                           " CASE WHEN n %4 0 THEN n * %1 %5 ELSE n * %1 %6 END) / %1 FROM Blocco WHERE n IS NOT NULL)"
                           " SELECT Primo.k FROM (SELECT (SELECT %7(E.BolKey) FROM %8 WHERE (E.BolKey / %1 = Blocco.n)")
                .arg(kBlocco)
                .arg(funzione, verso, giu ? QStringLiteral(">") : QStringLiteral(">="),
                     giu ? QString() : QStringLiteral("+ %1").arg(kBlocco - 1),
                     giu ? QStringLiteral("- %1").arg(kBlocco - 1) : QString(), funzione,
                     PerBlocchi(*r, QStringLiteral("E")));
        QVariantList valori{da.isNull() ? QVariant() : QVariant(oltre)};
        QString blocco = sql + Entro(*r, QStringLiteral("E"), valori);
        blocco += QStringLiteral(" AND (E.BolKey %1 ?)) AS k FROM Blocco WHERE Blocco.n IS NOT NULL) AS Primo"
                                 " WHERE Primo.k IS NOT NULL LIMIT 1")
                      .arg(verso);
        valori << oltre;
        QVariant chiave;
        if (!PrimoValore(leggi, blocco, valori, 0, chiave))
            return true;
        if (chiave.isNull())
            return false;
        Stringi(primo, chiave, giu);
    }
    return true;
}

bool LetturaBolle::Dati::LimitiLetti(const std::vector<const Registro*>& letti, const QVariant& da, bool giu,
                                     const Lettore& leggi, QVariant& primo) const
{
    // Their ranges read in their indexes (the register dates first, then the numbers, the series,
    // the exporter's), the first read within kPassiLimite thousand steps giving its bound.
    const qint64 oltre = Oltre(da, giu);
    const QString funzione = giu ? QStringLiteral("MAX") : QStringLiteral("MIN");
    for (auto r = letti.rbegin(); r != letti.rend(); ++r) {
        QVariantList valori;
        QString sql = QStringLiteral("SELECT %1(M.BolKey) FROM Modellobase AS M INDEXED BY \"%2\" WHERE 1")
                          .arg(funzione, QLatin1String((*r)->chiave)) +
                      Entro(**r, QStringLiteral("M"), valori);
        // From the end of the keys nothing bounds the key.
        if (!da.isNull()) {
            sql += giu ? QStringLiteral(" AND M.BolKey < ?") : QStringLiteral(" AND M.BolKey > ?");
            valori << oltre;
        }
        QVariant chiave;
        if (!PrimoValore(leggi, sql, valori, kPassiLimite, chiave))
            continue;
        if (chiave.isNull())
            return false;
        Stringi(primo, chiave, giu);
        break;
    }
    return true;
}

shared::QueryElenco LetturaBolle::Dati::Intersezione(const QVariant& elencoBlocchi, const QVariant& da, bool giu,
                                                     qint64 quante) const
{
    // Null `elencoBlocchi`: every block of the file.
    const QString elenco =
        elencoBlocchi.isNull()
            ? QStringLiteral("WITH RECURSIVE Blocco(n) AS (SELECT (SELECT MIN(BolKey) FROM Modellobase) / %1"
                             " UNION ALL SELECT n + 1 FROM Blocco WHERE n < (SELECT MAX(BolKey) FROM Modellobase) / %1)"
                             " SELECT n FROM Blocco")
                  .arg(kBlocco)
            : QStringLiteral("SELECT value FROM json_each(?)");
    const QVariantList valori = elencoBlocchi.isNull() ? QVariantList() : QVariantList{elencoBlocchi};
    shared::QueryElenco q;
    q.sql = ChiaviDiOgni(registri, elenco, valori,
                         da.isNull() ? QString() : QStringLiteral(" AND (%1.BolKey ") + (giu ? "<" : ">") + " ?)",
                         da.isNull() ? QVariantList() : QVariantList{da}, q.parametri);
    q.sql += giu ? QStringLiteral(" ORDER BY 1 DESC LIMIT ?") : QStringLiteral(" ORDER BY 1 LIMIT ?");
    q.parametri << quante;
    return q;
}

qint64 LetturaBolle::Dati::Incrociate(dao::Database& db, const QVariant& da, bool giu, qint64 quante,
                                      QByteArray& chiavi, QVariant& ultima) const
{
    const auto [primo, ultimo] = BlocchiFile(db);
    if (ultimo < primo)
        return 0;
    const qint64 fine = giu ? primo : ultimo;
    qint64 blocco = da.isNull() ? (giu ? ultimo : primo) : std::clamp<qint64>(da.toLongLong() / kBlocco, primo, ultimo);
    // The blocks where every filter has an entry, a few at first, more while they give too few
    // keys: a block is one seek of each filter's index.
    QVariantList parametriEsistono;
    const QString sqlBlocchi = BlocchiPieni(registri, giu, parametriEsistono);
    qint64 lette = 0;
    qint64 lotto = 2;
    while (lette < quante) {
        QByteArray elenco = "[";
        qint64 trovati = 0, ultimoBlocco = blocco;
        db.readRows(sqlBlocchi, QVariantList{blocco, fine} + parametriEsistono + QVariantList{lotto},
                    [&](const dao::TextRow& r) {
                        if (trovati++ > 0)
                            elenco += ',';
                        elenco += r.bytes(0);
                        ultimoBlocco = r.value(0).toLongLong();
                        return true;
                    });
        if (trovati == 0)
            break;
        elenco += ']';
        const shared::QueryElenco q = Intersezione(QString::fromLatin1(elenco), da, giu, quante - lette);
        db.readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            if (chiavi.size() > 1)
                chiavi += ',';
            chiavi += r.bytes(0);
            ultima = r.value(0);
            ++lette;
            return true;
        });
        if (trovati < lotto || ultimoBlocco == fine)
            break;
        blocco = giu ? ultimoBlocco - 1 : ultimoBlocco + 1;
        lotto = std::min<qint64>(lotto * 4, 256);
    }
    return lette;
}

std::vector<LetturaBolle::Riga> LetturaBolle::Leggi(const shared::ArchivioDati& archivio, const QVariantList& da,
                                                    bool indietro, int quante, const std::function<bool()>& avanti,
                                                    bool* interrotta, const ChiaviTrovate* trovate) const
{
    dao::Database& db = *archivio;
    std::vector<Riga> righe;
    bool fermata = false;
    if (interrotta)
        *interrotta = false;
    // Every read of the page, the choice of its way included, ends when `avanti` says so: the
    // page ends there.
    const auto leggiRighe = [&](const QString& sql, const QVariantList& parametri,
                                const std::function<bool(const dao::TextRow&)>& riga) {
        if (fermata)
            return;
        if (!avanti) {
            db.readRows(sql, parametri, riga);
            return;
        }
        bool tagliata = false;
        db.readRowsWhile(sql, parametri, riga, avanti, &tagliata);
        if (tagliata) {
            fermata = true;
            if (interrotta)
                *interrotta = true;
        }
    };
    const QString& selezione = Sorgente(archivio);
    const std::vector<Termine>& ordine = d_->ordine;
    // Along the keys, no read goes past the keys the count found.
    const ChiaviTrovate* fraTrovate = d_->guida || d_->lungoLeChiavi ? trovate : nullptr;
    if (fraTrovate && fraTrovate->prima > fraTrovate->ultima)
        return righe;
    const QString ordinamento = (fraTrovate ? QStringLiteral(" AND (Modellobase.BolKey BETWEEN ? AND ?)") : QString()) +
                                Ordinamento(ordine, indietro) + QStringLiteral(" LIMIT ?");
    const auto aggiungi = [&](const dao::TextRow& r) {
        Riga riga;
        LeggiRigaBolla(r, d_->esportazione, true, riga.riga);
        for (int i = 0; i < int(ordine.size()); ++i)
            riga.ordine << r.value(qOrdine + i);
        righe.push_back(std::move(riga));
        return true;
    };
    // A read ended by `avanti` (the page then ends) or after `passi` thousand steps of the engine
    // (0: none); false when it was ended.
    const auto leggiEntro = [&](const QString& sql, const QVariantList& parametri,
                                const std::function<bool(const dao::TextRow&)>& riga, int passi) {
        if (fermata)
            return false;
        bool tagliata = false;
        db.readRowsWhile(
            sql, parametri, riga,
            [&] {
                fermata = avanti && !avanti();
                return !fermata && (passi <= 0 || --passi > 0);
            },
            &tagliata);
        if (fermata && interrotta)
            *interrotta = true;
        return !tagliata;
    };
    // The rows that pass `condizione`, up to `quante` in all; with `passi`, ended after as many
    // thousand steps of the engine (true then).
    const auto leggi = [&](const QString& condizione, QVariantList parametri, int passi = 0) {
        if (fraTrovate)
            parametri << fraTrovate->prima << fraTrovate->ultima;
        parametri << qint64(quante - int(righe.size()));
        const QString sql = selezione + condizione + ordinamento;
        if (passi <= 0) {
            leggiRighe(sql, parametri, aggiungi);
            return false;
        }
        return !leggiEntro(sql, parametri, aggiungi, passi) && !fermata;
    };
    if (quante <= 0)
        return righe;
    // The rows after `riga` (its order fields) in the order read: those equal to it in the first
    // i fields and after it in field i, from the last field down to `primo`. Each is a range of the index on the
    // fields.
    const auto dopo = [&](const QVariantList& riga, int primo) {
        const int n = std::min(int(ordine.size()), int(riga.size()));
        for (int i = n - 1; i >= primo && int(righe.size()) < quante && !fermata; --i) {
            QString uguali;
            QVariantList parametri = d_->parametri;
            for (int j = 0; j < i; ++j) {
                uguali += QStringLiteral(" AND (%1 IS ?)").arg(ordine[size_t(j)].campo);
                parametri << riga[j];
            }
            const QString& campo = ordine[size_t(i)].campo;
            const QVariant& v = riga[i];
            if (ordine[size_t(i)].discendente == indietro) {
                // Ascending: Null first.
                if (v.isNull())
                    leggi(uguali + QStringLiteral(" AND (%1 IS NOT NULL)").arg(campo), parametri);
                else
                    leggi(uguali + QStringLiteral(" AND (%1 > ?)").arg(campo), parametri << v);
            } else if (!v.isNull()) {
                // Descending: the smaller values, then Null.
                leggi(uguali + QStringLiteral(" AND (%1 < ?)").arg(campo), QVariantList(parametri) << v);
                if (int(righe.size()) < quante)
                    leggi(uguali + QStringLiteral(" AND (%1 IS NULL)").arg(campo), parametri);
            }
        }
    };
    if (!d_->guida && !d_->lungoLeChiavi) {
        if (da.isEmpty())
            leggi(QString(), d_->parametri);
        else
            dopo(da, 0);
        return righe;
    }
    // Along the keys: the rest of the declaration of `da`, then the declarations after its key.
    QVariant chiave;
    if (!da.isEmpty()) {
        dopo(da, 1);
        chiave = da[0];
    }
    const bool giu = ordine[0].discendente != indietro;
    // From the count's last key (its first, forward) when the read would begin past it.
    const bool daTrovate = trovate && (chiave.isNull() || (giu ? chiave.toLongLong() > trovate->ultima + 1
                                                               : chiave.toLongLong() < trovate->prima - 1));
    if (daTrovate)
        chiave = giu ? trovate->ultima + 1 : trovate->prima - 1;
    const QString oltre =
        giu ? QStringLiteral(" AND (Modellobase.BolKey < ?)") : QStringLiteral(" AND (Modellobase.BolKey > ?)");
    // Matches met at once along the keys are read there, for at most `passi` thousand steps:
    // false when they gave the page; else the read ended early and the rest are found another
    // way, after the last declaration read (finished first).
    const auto primaLungoLeChiavi = [&](int passi) {
        if (int(righe.size()) >= quante || fermata)
            return false;
        const size_t prima = righe.size();
        const bool tagliata = chiave.isNull() ? leggi(QString(), d_->parametri, passi)
                                              : leggi(oltre, QVariantList(d_->parametri) << chiave, passi);
        if (tagliata && righe.size() > prima) {
            const QVariantList ultima = righe.back().ordine;
            dopo(ultima, 1);
            chiave = ultima[0];
        }
        return tagliata;
    };
    // Pages of keys (a quarter more than the rows wanted: some have no outcome or fail another
    // filter) from the guide's index or, `delMotore`, as the engine plans the header's filters,
    // their rows read by key; a page whose declarations do not give the rows wanted gives way to
    // a larger one after its last key.
    const auto pagineDiChiavi = [&](bool delMotore) {
        qint64 pagina = qint64(quante - int(righe.size())) * 5 / 4 + 16;
        while (int(righe.size()) < quante && !fermata) {
            QByteArray chiavi = "[";
            qint64 lette = 0;
            QVariant ultima;
            if (d_->incrocio && !delMotore) {
                lette = d_->Incrociate(db, chiave, giu, pagina, chiavi, ultima);
            } else {
                const shared::QueryElenco c =
                    delMotore ? d_->ChiaviMotore(chiave, giu, pagina, fraTrovate) : d_->Candidate(chiave, giu, pagina);
                leggiRighe(c.sql, c.parametri, [&](const dao::TextRow& r) {
                    if (lette++ > 0)
                        chiavi += ',';
                    chiavi += r.bytes(0);
                    ultima = r.value(0);
                    return true;
                });
            }
            if (lette == 0)
                break;
            chiavi += ']';
            leggi(QStringLiteral(" AND (Modellobase.BolKey IN (SELECT value FROM json_each(?)))"),
                  QVariantList(d_->parametri) << QString::fromLatin1(chiavi));
            if (lette < pagina)
                break;
            chiave = ultima;
            pagina = std::min<qint64>(pagina * 4, 100000);
        }
    };
    if (d_->lungoLeChiavi) {
        // No guide: along the keys from the first key every filter may let through, where the
        // filters' indexes tell it by seeks; where a filter's range must be read for it, a page
        // that goes on where the matches are dense is first read at once along the keys, then
        // that range read. Then along the keys for a bounded number of steps; cut short, the keys
        // of the rest of the page as the engine plans the headers' filters, after the last row
        // read, and their rows.
        // No key past the bound passes: the read goes on from the bound itself.
        const auto daLimite = [&](const QVariant& primo) {
            if (!primo.isNull())
                chiave = giu ? primo.toLongLong() + 1 : primo.toLongLong() - 1;
        };
        // From the count's keys the rows lie at once along them: the bounds are read only for a
        // walk cut short there.
        if (daTrovate && !primaLungoLeChiavi(std::max(d_->cammino / 10, 1)))
            return righe;
        QVariant primo;
        std::vector<const Registro*> letti;
        if (int(righe.size()) >= quante || !d_->Limiti(chiave, giu, leggiEntro, primo, letti) || fermata)
            return righe;
        daLimite(primo);
        if (!letti.empty()) {
            if (!primaLungoLeChiavi(std::max(d_->cammino / 10, 1)) || int(righe.size()) >= quante || fermata)
                return righe;
            primo = QVariant();
            if (!d_->LimitiLetti(letti, chiave, giu, leggiEntro, primo) || fermata)
                return righe;
            daLimite(primo);
        }
        // Where nothing bounds it (no filter has an index that tells where its keys begin) the
        // walk is short: the engine's keys would come after it.
        if (!primaLungoLeChiavi(chiave.isNull() ? std::max(d_->cammino / 100, 1) : d_->cammino))
            return righe;
        pagineDiChiavi(true);
        return righe;
    }
    if (d_->chiaviGuida) {
        // The guide's keys in the order read, their rows a part at a time (a quarter more keys
        // than the rows wanted, then four times as many a read).
        std::vector<qint64> chiavi;
        const shared::QueryElenco c = d_->ChiaviGuida(chiave, giu);
        leggiRighe(c.sql, c.parametri, [&](const dao::TextRow& r) {
            const QByteArrayView testo = r.bytes(0);
            const char* p = testo.data();
            const char* const fine = p + testo.size();
            while (p < fine) {
                qint64 k = 0;
                const auto [dopoNumero, errore] = std::from_chars(p, fine, k);
                if (errore != std::errc())
                    break;
                chiavi.push_back(k);
                p = dopoNumero + 1;
            }
            return false;
        });
        if (giu)
            std::sort(chiavi.begin(), chiavi.end(), std::greater<>());
        else
            std::sort(chiavi.begin(), chiavi.end());
        size_t i = 0;
        qint64 pagina = qint64(quante - int(righe.size())) * 5 / 4 + 16;
        bool limitate = false;
        while (int(righe.size()) < quante && !fermata && i < chiavi.size()) {
            const size_t n = size_t(std::min<qint64>(pagina, qint64(chiavi.size() - i)));
            QByteArray elenco = "[";
            for (size_t j = i; j < i + n; ++j) {
                if (j > i)
                    elenco += ',';
                elenco += QByteArray::number(chiavi[j]);
            }
            elenco += ']';
            leggi(QStringLiteral(" AND (Modellobase.BolKey IN (SELECT value FROM json_each(?)))"),
                  QVariantList(d_->parametri) << QString::fromLatin1(elenco));
            i += n;
            if (int(righe.size()) >= quante || fermata || i >= chiavi.size())
                break;
            if (!limitate) {
                // Too few in the first keys: on from the first key every other filter may let
                // through (none: the page ends).
                limitate = true;
                QVariant primo;
                if (!d_->LimitiTutti(chiavi[i - 1], giu, leggiEntro, primo) || fermata)
                    break;
                if (!primo.isNull()) {
                    const qint64 k = primo.toLongLong();
                    i = size_t(
                        giu ? std::lower_bound(chiavi.begin() + qsizetype(i), chiavi.end(), k, std::greater<>()) -
                                  chiavi.begin()
                            : std::lower_bound(chiavi.begin() + qsizetype(i), chiavi.end(), k) - chiavi.begin());
                }
            }
            pagina = std::min<qint64>(pagina * 4, 100000);
        }
        return righe;
    }
    if (d_->larga && !primaLungoLeChiavi(d_->passi))
        return righe;
    pagineDiChiavi(false);
    return righe;
}

const QString& LetturaBolle::Sorgente(const shared::ArchivioDati& archivio) const
{
    dao::Database& db = *archivio;
    if (d_->scelta)
        return d_->selezione;
    const FiltriBolle& f = d_->filtri;
    const auto quante = [&db](const QString& sql, const QVariantList& parametri) {
        qint64 n = 0;
        db.readRows(sql, parametri, [&n](const dao::TextRow& r) {
            n = r.value(0).toLongLong();
            return false;
        });
        return n;
    };
    const bool perChiave = !(f.colonna >= 1 && f.colonna <= 17);
    Indici indici = Indici::Tutti;
    if (perChiave && !d_->registri.empty()) {
        // In the keys' order with a register filter or the exporter: the keys from the index of
        // the one that lets through the fewest declarations (each counted up to a bound). One
        // alone is counted only as far as it tells whether it is read along the keys first, and
        // not at all when its keys are sought a block at a time.
        // Which of their indexes on the key's block, and on the field and the key, the file has.
        std::vector<shared::Indice> cercati;
        for (const Registro& r : d_->registri) {
            cercati.push_back({r.blocchi, ""});
            cercati.push_back({r.chiave, ""});
        }
        const std::vector<shared::Indice> mancanti = shared::IndiciMancanti(db, cercati);
        const auto ha = [&](const char* nome) {
            return std::none_of(mancanti.begin(), mancanti.end(),
                                [&](const shared::Indice& i) { return qstrcmp(i.nome, nome) == 0; });
        };
        const auto haBlocchi = [&](const Registro& r) { return ha(r.blocchi); };
        // The filters whose keys one of those indexes gives in the keys' order; the others are
        // only tested on the rows (a filter without them would sort the table at every page).
        std::vector<const Registro*> guide;
        for (const Registro& r : d_->registri)
            if (haBlocchi(r) || ha(r.chiave))
                guide.push_back(&r);
        d_->incrocio = d_->registri.size() > 1 && std::all_of(d_->registri.begin(), d_->registri.end(), haBlocchi);
        // Several filters not read together: each one an index gives is counted, the narrowest guides.
        const bool confronto = d_->registri.size() > 1 && !d_->incrocio;
        const qint64 fino = confronto ? std::max(d_->sogliaLarga, d_->sogliaScelta) : d_->sogliaLarga;
        const auto conta = [&](const Registro& r) {
            d_->guida = &r;
            const shared::QueryElenco c = d_->Candidate({}, false, fino + 1, false);
            return quante(QStringLiteral("SELECT COUNT(*) FROM (") + c.sql + QLatin1Char(')'), c.parametri);
        };
        // A filter whose indexes give the keys' bounds of a read (Limiti).
        const auto limite = [&](const Registro& r) {
            if (ha(r.chiave))
                d_->limitiPerChiave.push_back(&r);
            if (haBlocchi(r))
                d_->limitiPerBlocchi.push_back(&r);
            if (ha(r.chiave) || haBlocchi(r))
                d_->limiti.push_back(&r);
        };
        const Registro* guida = guide.empty() ? nullptr : guide.front();
        qint64 meno = -1; // not counted
        if (guida && confronto) {
            meno = std::numeric_limits<qint64>::max();
            for (const Registro* r : guide)
                if (const qint64 n = conta(*r); n < meno || (n == meno && haBlocchi(*r) && !haBlocchi(*guida))) {
                    meno = n;
                    guida = r;
                }
            // Every one lets through more than the bound: the narrowest is not known, and a page
            // along a wide one reads its range (or its blocks) up to where the others meet it,
            // page after page. So does one without blocks that lets through more than `larga`
            // (its whole range read for each page). The engine's own plan of the query is the
            // bound of such a read.
            if (meno > fino)
                guida = nullptr;
            else if (!haBlocchi(*guida) && meno > d_->sogliaLarga)
                d_->chiaviGuida = true;
        }
        d_->guida = guida;
        // None (a file whose search indexes could not be made, or filters all too wide to tell):
        // along the keys between the bounds the filters' indexes on the field and the key give,
        // then the whole query as the engine plans it on the indexes the file has.
        if (!guida) {
            d_->lungoLeChiavi = true;
            for (const Registro& r : d_->registri)
                limite(r);
            indici = Indici::Nessuno;
        } else {
            d_->blocchi = haBlocchi(*guida);
            if (!d_->blocchi && meno < 0)
                meno = conta(*guida);
            // The blocks give the first keys of any range at once: nothing is read along the keys.
            d_->larga = !d_->blocchi && !d_->chiaviGuida && meno > d_->sogliaLarga;
            if (d_->chiaviGuida)
                for (const Registro& r : d_->registri)
                    if (&r != guida)
                        limite(r);
            indici = Indici::Nessuno;
        }
    } else {
        // Prefixes that each let through many rows: tested along the order's index.
        bool larghi = !d_->intervalli.empty();
        for (const Intervallo& i : d_->intervalli)
            larghi = larghi && quante(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + i.tabella +
                                          QStringLiteral(" WHERE 1") + i.sql + QStringLiteral(" LIMIT ?)"),
                                      QVariantList(i.parametri) << SogliaPrefisso + 1) > SogliaPrefisso;
        if (larghi)
            indici = Indici::SenzaPrefissi;
    }
    const CondizioniBolle k = CondizioniFiltri(f, d_->esportazione, d_->oggi, indici);
    d_->selezione = Selezione(f, d_->ordine, k);
    d_->parametri = k.parametriTestata + k.parametriArticolo;
    // Without the detail the list shows a declaration's article 1 (or a row numbered below it).
    const QString primoArticolo = QStringLiteral(" AND (ModelloArticoli.Bol32Articolo <= 1)");
    if (!f.dettaglio)
        d_->selezione += primoArticolo;
    if (d_->lungoLeChiavi) {
        // The headers, each filter open to the index the file has on it, with an outcome row (the
        // declarations not yet answered are the latest ones, End's); an article's filter tested on
        // the declaration's articles. Without one, the articles (a seek of their large table for
        // every match) are read only for the rows of the page.
        const CondizioniBolle m = CondizioniFiltri(f, d_->esportazione, d_->oggi);
        d_->motore = QStringLiteral("SELECT Modellobase.BolKey FROM Modellobase WHERE"
                                    " (Modellobase.BolDataDichiarazione >= 0)") +
                     m.testata;
        d_->parametriMotore = m.parametriTestata;
        if (!m.articolo.isEmpty()) {
            d_->motore += QStringLiteral(" AND EXISTS (SELECT 1 FROM ModelloArticoli WHERE"
                                         " (ModelloArticoli.BolBaseRif = Modellobase.BolKey)") +
                          m.articolo + (f.dettaglio ? QString() : primoArticolo) + QLatin1Char(')');
            d_->parametriMotore += m.parametriArticolo;
        }
        d_->motore += QStringLiteral(" AND EXISTS (SELECT 1 FROM BollaEsito WHERE BollaEsito.BolBaseRif ="
                                     " Modellobase.BolKey)");
    }
    d_->scelta = true;
    return d_->selezione;
}

bool LetturaBolle::LungoLeChiavi(const shared::ArchivioDati& db) const
{
    Sorgente(db);
    return d_->lungoLeChiavi;
}

shared::QueryElenco LetturaBolle::Query(const shared::ArchivioDati& db, int quante) const
{
    shared::QueryElenco q;
    q.sql = Sorgente(db);
    q.parametri = d_->parametri;
    if (d_->guida) {
        // The first page's keys from the guide's index, or those every filter's index holds.
        const shared::QueryElenco c = d_->incrocio ? d_->Intersezione({}, {}, d_->ordine[0].discendente, quante)
                                                   : d_->Candidate({}, d_->ordine[0].discendente, quante);
        q.sql += QStringLiteral(" AND (Modellobase.BolKey IN (") + c.sql + QStringLiteral("))");
        q.parametri += c.parametri;
    }
    q.sql += Ordinamento(d_->ordine, false) + QStringLiteral(" LIMIT ?");
    q.parametri << quante;
    return q;
}

// ---- the count, a range of keys at a time

// A register filter's index as the count walks it: its entries in the order of the field and
// `riga` (the key, or the row number of the schema's own index on the field alone), from the entry
// after (`valore`, `ultima`).
struct Cammino {
    const Registro* r = nullptr;
    const char* riga = "BolKey";
    const char* indice = nullptr; // its name: each read of the walk takes it
    QVariant valore;
    qint64 ultima = std::numeric_limits<qint64>::min();
    qint64 contate = 0; // entries passed
    bool finito = false;
    // A field holding numbers (register numbers, dates): the span of its values an entry took in
    // the last step that walked its entries (0: not known), so that the next steps' ends are
    // values reckoned from it, not entries walked; `tagliata` the last such step was ended by the
    // clock (the next one walks its entries, a value with very many of them split by `riga`).
    double ampiezza = 0;
    bool tagliata = false;
};

struct ConteggioBolle::Dati {
    // The count of a range of keys, or of a range of the register filter's index (with no other
    // filter an index may serve).
    QString sqlChiavi;
    QVariantList parametri;
    // The header filters all equalities, each with its index on the field and the key: the range
    // of keys read in the first one's index, the date and VAT texts from the count's index by the
    // key, the others' indexes sought by the key; no header row read (taken up at the first step
    // where the file has those indexes).
    QString sqlUguali;
    QVariantList parametriUguali;
    std::vector<shared::Indice> indiciUguali;
    CondizioniBolle senzaIndici;
    std::vector<Registro> registri;
    qint64 ristretto = 0; // the exporter's index walked below as many rows (0: a third of the file)
    qint64 ultima = std::numeric_limits<qint64>::min(); // the last key counted
    // The filters' indexes walked side by side, as many entries each a step, until one ends: the
    // count then walks that one (none: the keys).
    std::vector<Cammino> candidati;
    bool preparata = false, scelta = false;
    // Two register filters or more, each with its index on the key's block: the steps are ranges
    // of keys, in which each filter's keys are read from that index and only the keys of all of
    // them tested on their rows, in the keys' order (no filter's range read a row at a time).
    bool perBlocchi = false;
    qint64 blocco = 0, ultimoBlocco = -1; // the next block to count, the file's last
    size_t lungo = 0;                     // the filter whose block index the steps read
    int finoAScelta = 0;                  // steps left before `lungo` is chosen again
    std::optional<Cammino> guida;

    void Prepara(dao::Database& db);
    // Of several walks, the one whose filter a sample of the headers spread over the file finds
    // clearly the fewest times (half as often as any other), the exporter's prefix left to the
    // walk side by side; none when no one is.
    const Cammino* Campione(dao::Database& db) const;
    // The count of the declarations in the blocks `elenco` lists (a select, its values `valori`).
    // Read along the index on the key's block of filter `indice`, the other filters tested on the
    // rows.
    shared::QueryElenco ContoBlocchi(const QString& elenco, const QVariantList& valori, size_t indice) const;
    // One step of the choice: `chiavi` more entries of each index still in the running. False
    // when `leggi` ended a read (the step then changes nothing).
    bool Scegli(qint64 chiavi, const std::function<bool(const QString&, const QVariantList&,
                                                        const std::function<bool(const dao::TextRow&)>&)>& leggi);
    // The range after (`da`, `rigaDa`) up to (`a`, `rigaA`) of the walk `c`, a null `a` to the
    // filter's end.
    static QString Intervallo(const Cammino& c, bool fino);
    // The table read along the walk's index.
    static QString Da(const Cammino& c);
    // The count from the entry after (`da`, `rigaDa`) up to (`a`, `rigaA`), a null `a` to the end.
    shared::QueryElenco ContoRegistro(const QVariant& da, qint64 rigaDa, const QVariant& a, qint64 rigaA) const;
};

namespace {
// The engine's steps between two looks at the clock of a step.
constexpr int PassiControllo = 500;
// The parts of a step's range counted one after another in its read (a range of keys, or of a
// field of numbers): a step ended by the clock keeps the parts it counted.
constexpr int kParti = 4;
// The headers a sample of the file reads to tell the narrowest of several filters (a seek
// each, in the count's first step: a filter found half as often as another is clearly narrower).
constexpr int kCampione = 128;

// The count of a declaration: header, outcome and article passing; the trimmed bytes of the VAT
// texts; the first and last key counted. `intervallo`, the range counted, comes first; `prima`, a
// table joined before the headers, reads them.
QString SqlConteggio(const QString& intervallo, const CondizioniBolle& k, const char* indice = nullptr,
                     const QString& prima = QString())
{
    const QString lunghezza = QStringLiteral("IFNULL(MAX(trimbytes(%1)), 0)");
    return QStringLiteral("SELECT COUNT(*), ") + lunghezza.arg(QStringLiteral("Modellobase.Bol02SpeditorePiva")) +
           QStringLiteral(", ") + lunghezza.arg(QStringLiteral("Modellobase.Bol14DichiarantePiva")) +
           QStringLiteral(", MIN(Modellobase.BolKey), MAX(Modellobase.BolKey) FROM ") + prima +
           QStringLiteral("Modellobase") +
           (indice ? QStringLiteral(" INDEXED BY \"%1\"").arg(QLatin1String(indice)) : QString()) +
           QStringLiteral(" WHERE (Modellobase.BolDataDichiarazione >= 0)") + intervallo + k.testata +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM BollaEsito INDEXED BY \"BollaEsito.primaria\""
                          " WHERE BollaEsito.BolBaseRif = Modellobase.BolKey)"
                          " AND EXISTS (SELECT 1 FROM ModelloArticoli"
                          " WHERE ModelloArticoli.BolBaseRif = Modellobase.BolKey") +
           k.articolo + QLatin1Char(')');
}
} // namespace

QString ConteggioBolle::Dati::Da(const Cammino& c)
{
    return QStringLiteral(" FROM Modellobase INDEXED BY \"%1\"").arg(QLatin1String(c.indice));
}

QString ConteggioBolle::Dati::Intervallo(const Cammino& c, bool fino)
{
    const QString campi = QStringLiteral("(Modellobase.%1, Modellobase.%2)").arg(c.r->campo, c.riga);
    QString sql = QStringLiteral(" AND %1 > (?, ?)").arg(campi);
    if (fino && !c.r->a.isNull())
        sql += QStringLiteral(" AND %1 <= (?, ?)").arg(campi);
    return sql;
}

void ConteggioBolle::Dati::Prepara(dao::Database& db)
{
    preparata = true;
    if (!sqlUguali.isEmpty() && shared::IndiciMancanti(db, indiciUguali).empty()) {
        sqlChiavi = sqlUguali;
        parametri = parametriUguali;
    }
    // Each filter walks its index on the field and the key or, in a file without it, the schema's
    // own index on the field (its entries in the order of the field and the row number); a filter
    // with neither is only tested on the rows.
    std::vector<shared::Indice> indici;
    for (const Registro& r : registri)
        for (const char* nome : {r.chiave, r.proprio})
            if (nome)
                indici.push_back({nome, ""});
    for (const Registro& r : registri)
        indici.push_back({r.blocchi, ""});
    const std::vector<shared::Indice> mancanti = shared::IndiciMancanti(db, indici);
    const auto presente = [&](const char* nome) {
        return nome && std::none_of(mancanti.begin(), mancanti.end(),
                                    [&](const shared::Indice& i) { return qstrcmp(i.nome, nome) == 0; });
    };
    // The exporter's prefix alone too: its declarations spread over the file are read in the
    // keys' order rather than a row at a time along the VAT numbers.
    perBlocchi = (registri.size() > 1 || (registri.size() == 1 && registri.front().ristretto)) &&
                 std::all_of(registri.begin(), registri.end(), [&](const Registro& r) { return presente(r.blocchi); });
    if (perBlocchi) {
        std::tie(blocco, ultimoBlocco) = BlocchiFile(db);
        scelta = true;
        const Registro& r = registri.front();
        if (registri.size() == 1 && presente(r.chiave)) {
            // The exporter's prefix alone: its index walked first, up to a twentieth of the
            // file's rows (a header read by row number costs about twenty entries of the keys'
            // index). A wider one is counted along the keys, as the blank count.
            if (ristretto <= 0) {
                db.readRows(QStringLiteral("SELECT MAX(rowid) FROM Modellobase"), {}, [&](const dao::TextRow& t) {
                    ristretto = t.value(0).toLongLong() / 20;
                    return false;
                });
                ristretto = std::max<qint64>(ristretto, 1);
            }
            Cammino c;
            c.r = &r;
            c.valore = r.da;
            c.indice = r.chiave;
            candidati.push_back(c);
            scelta = false;
        }
        return;
    }
    for (const Registro& r : registri) {
        Cammino c;
        c.r = &r;
        c.valore = r.da;
        if (presente(r.chiave))
            c.riga = "BolKey", c.indice = r.chiave;
        else if (presente(r.proprio))
            c.riga = "rowid", c.indice = r.proprio;
        else
            continue;
        candidati.push_back(c);
    }
    if (ristretto <= 0) {
        // A third of the declarations: a wider exporter's prefix is tested along the keys, whose
        // count index holds the exporter, rather than read a row at a time along its own.
        db.readRows(QStringLiteral("SELECT MAX(rowid) FROM Modellobase"), {}, [&](const dao::TextRow& t) {
            ristretto = std::max<qint64>(t.value(0).toLongLong() / 3, 1);
            return false;
        });
        ristretto = std::max<qint64>(ristretto, 1);
    }
    // One register filter: its index, with nothing to compare.
    if (candidati.size() == 1 && !candidati.front().r->ristretto) {
        guida = candidati.front();
        scelta = true;
    } else if (candidati.empty()) {
        scelta = true;
    } else if (const Cammino* c = Campione(db)) {
        // The narrowest known without walking the others' entries as far as its own.
        guida = *c;
        candidati.clear();
        scelta = true;
    }
}

const Cammino* ConteggioBolle::Dati::Campione(dao::Database& db) const
{
    // The headers at evenly spaced row numbers, each found by one seek; each filter's range
    // tested on them.
    QString sql = QStringLiteral("WITH RECURSIVE Punto(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM Punto WHERE n < ?)"
                                 " SELECT COUNT(*)");
    QVariantList valori{kCampione - 1};
    for (const Cammino& c : candidati)
        sql += QStringLiteral(", TOTAL(CASE WHEN 1") + Entro(*c.r, QStringLiteral("Modellobase"), valori) +
               QStringLiteral(" THEN 1 END)");
    sql += QStringLiteral(" FROM Punto CROSS JOIN Modellobase WHERE Modellobase.rowid = (SELECT Riga.rowid FROM"
                          " Modellobase AS Riga WHERE Riga.rowid >= (SELECT MIN(rowid) FROM Modellobase) + n *"
                          " ((SELECT MAX(rowid) FROM Modellobase) - (SELECT MIN(rowid) FROM Modellobase)) / ?"
                          " ORDER BY Riga.rowid LIMIT 1)");
    valori << kCampione;
    std::vector<double> trovati;
    db.readRows(sql, valori, [&](const dao::TextRow& r) {
        for (size_t i = 0; i < candidati.size(); ++i)
            trovati.push_back(r.value(int(i) + 1).toDouble());
        return false;
    });
    if (trovati.size() != candidati.size())
        return nullptr;
    const size_t meno = size_t(std::min_element(trovati.begin(), trovati.end()) - trovati.begin());
    for (size_t i = 0; i < trovati.size(); ++i)
        if (i != meno && trovati[meno] * 2 >= trovati[i])
            return nullptr;
    return candidati[meno].r->ristretto ? nullptr : &candidati[meno];
}

bool ConteggioBolle::Dati::Scegli(qint64 chiavi,
                                  const std::function<bool(const QString&, const QVariantList&,
                                                           const std::function<bool(const dao::TextRow&)>&)>& leggi)
{
    std::vector<Cammino> passo = candidati;
    for (Cammino& c : passo) {
        QVariantList p{c.valore, c.ultima};
        if (!c.r->a.isNull())
            p << c.r->a << c.r->rigaA;
        const QString dove = Da(c) + QStringLiteral(" WHERE 1") + Intervallo(c, true);
        bool trovata = false;
        if (!leggi(
                QStringLiteral("SELECT Modellobase.%1, Modellobase.%2").arg(c.r->campo, c.riga) + dove +
                    QStringLiteral(" ORDER BY Modellobase.%1, Modellobase.%2 LIMIT 1 OFFSET ?").arg(c.r->campo, c.riga),
                QVariantList(p) << chiavi - 1, [&](const dao::TextRow& t) {
                    trovata = true;
                    c.valore = t.value(0);
                    c.ultima = t.value(1).toLongLong();
                    return false;
                }))
            return false;
        if (trovata) {
            c.contate += chiavi;
            continue;
        }
        // The filter ends within the step: its entries counted to the end.
        qint64 resto = 0;
        if (!leggi(QStringLiteral("SELECT COUNT(*)") + dove, p, [&](const dao::TextRow& t) {
                resto = t.value(0).toLongLong();
                return false;
            }))
            return false;
        c.contate += resto;
        c.finito = true;
    }
    if (perBlocchi) {
        // The exporter's prefix alone: by blocks when its index ends first, else along the keys.
        candidati.clear();
        if (passo.front().contate >= ristretto)
            perBlocchi = false, scelta = true;
        else if (passo.front().finito)
            scelta = true;
        else
            candidati = passo;
        return true;
    }
    // Side by side, the first index to end is the narrowest: any other has more entries than it
    // (the exporter's one more than `ristretto` is out of the running).
    candidati.clear();
    const Cammino* meno = nullptr;
    for (const Cammino& c : passo) {
        const bool largo = c.r->ristretto && c.contate >= ristretto;
        if (c.finito && !largo && (!meno || c.contate < meno->contate))
            meno = &c;
        if (!largo)
            candidati.push_back(c);
    }
    if (meno || candidati.empty()) {
        scelta = true;
        if (meno) {
            guida = *meno;
            guida->valore = guida->r->da;
            guida->ultima = std::numeric_limits<qint64>::min();
        }
    }
    return true;
}

shared::QueryElenco ConteggioBolle::Dati::ContoBlocchi(const QString& elenco, const QVariantList& valori,
                                                       size_t indice) const
{
    // The headers read by their row numbers, which the block's index holds, in their order (the
    // rows of a block one after another, as the table keeps them).
    shared::QueryElenco q;
    q.sql = SqlConteggio(QStringLiteral(" AND (Modellobase.rowid = Righe.Chiave)"), senzaIndici, nullptr,
                         QStringLiteral("(") +
                             ChiaviDiOgni({registri[indice]}, elenco, valori, QString(), {}, q.parametri, "rowid") +
                             QStringLiteral(" ORDER BY 1) AS Righe CROSS JOIN "));
    q.parametri += senzaIndici.parametriTestata + senzaIndici.parametriArticolo;
    return q;
}

shared::QueryElenco ConteggioBolle::Dati::ContoRegistro(const QVariant& da, qint64 rigaDa, const QVariant& a,
                                                        qint64 rigaA) const
{
    const Cammino& c = *guida;
    shared::QueryElenco q{
        SqlConteggio(
            QStringLiteral(" AND (Modellobase.%1, Modellobase.%2) > (?, ?)").arg(c.r->campo, c.riga) +
                (a.isNull()
                     ? QString()
                     : QStringLiteral(" AND (Modellobase.%1, Modellobase.%2) <= (?, ?)").arg(c.r->campo, c.riga)),
            senzaIndici, c.indice),
        {da, rigaDa}};
    if (!a.isNull())
        q.parametri << a << rigaA;
    q.parametri += senzaIndici.parametriTestata + senzaIndici.parametriArticolo;
    return q;
}

ConteggioBolle::ConteggioBolle(const FiltriBolle& f, bool esportazione, const QDate& oggi, qint64 ristretto)
    : d_(std::make_shared<Dati>())
{
    d_->ristretto = std::max<qint64>(ristretto, 0);
    const CondizioniBolle k = CondizioniFiltri(f, esportazione, oggi);
    // A declaration counts once when its header passes, it has an outcome and an article passes.
    // Without a register filter the steps are ranges of keys, twice: as the key, which its own
    // index serves, and as the expression that leads the count's index (a file made before it
    // has only the first).
    d_->sqlChiavi = SqlConteggio(QStringLiteral(" AND (Modellobase.BolKey > ?) AND (Modellobase.BolKey <= ?)"
                                                " AND (Modellobase.BolKey + 0 > ?) AND (Modellobase.BolKey + 0 <= ?)"),
                                 k);
    d_->parametri = k.parametriTestata + k.parametriArticolo;
    if (k.registri.empty() && !k.uguali.empty() &&
        std::all_of(k.uguali.begin(), k.uguali.end(), [](const Uguaglianza& u) { return u.indice != nullptr; })) {
        CondizioniBolle u = k;
        u.testata.clear();
        const QLatin1String tabella("Modellobase.");
        d_->indiciUguali.push_back({"Modellobase.ContoChiave", ""});
        for (size_t i = 0; i < k.uguali.size(); ++i) {
            const Uguaglianza& g = k.uguali[i];
            const QString campo = QLatin1String(g.campo).sliced(tabella.size());
            u.testata += i == 0 ? QStringLiteral(" AND (Uguale.%1 = ?)").arg(campo)
                                : QStringLiteral(" AND EXISTS (SELECT 1 FROM Modellobase AS Uguale%1 INDEXED BY \"%2\""
                                                 " WHERE Uguale%1.%3 = ? AND Uguale%1.BolKey = Uguale.BolKey)")
                                      .arg(QString::number(i), QLatin1String(g.indice), campo);
            d_->parametriUguali << g.valore;
            d_->indiciUguali.push_back({g.indice, ""});
        }
        // The key's range in the first equality's index; the count's index sought by the key as its
        // expression (the same affinity on both sides, so that the seek is taken).
        d_->sqlUguali = SqlConteggio(QStringLiteral(" AND (Uguale.BolKey > ?) AND (Uguale.BolKey <= ?)"
                                                    " AND (Uguale.BolKey + 0 > ?) AND (Uguale.BolKey + 0 <= ?)"
                                                    " AND (Modellobase.BolKey + 0 = Uguale.BolKey + 0)"),
                                     u, "Modellobase.ContoChiave",
                                     QStringLiteral("Modellobase AS Uguale INDEXED BY \"%1\" CROSS JOIN ")
                                         .arg(QLatin1String(k.uguali.front().indice)));
        d_->parametriUguali += k.parametriArticolo;
    }
    // With one, ranges of its index's entries, which no other filter's index may serve.
    d_->registri = k.registri;
    if (!k.registri.empty())
        d_->senzaIndici = CondizioniFiltri(f, esportazione, oggi, Indici::Nessuno);
}

shared::QueryElenco ConteggioBolle::Query(const shared::ArchivioDati& archivio) const
{
    if (!d_->preparata)
        d_->Prepara(*archivio);
    constexpr qint64 da = std::numeric_limits<qint64>::min(), a = std::numeric_limits<qint64>::max();
    shared::QueryElenco q{d_->sqlChiavi, {da, a, da, a}};
    q.parametri += d_->parametri;
    return q;
}

shared::QueryElenco ConteggioBolle::QueryPasso(const shared::ArchivioDati& archivio) const
{
    dao::Database& db = *archivio;
    if (!d_->preparata)
        d_->Prepara(db);
    // The choice made whole: each index walked to its end.
    while (!d_->scelta)
        d_->Scegli(std::numeric_limits<qint32>::max(), [&](const QString& sql, const QVariantList& parametri,
                                                           const std::function<bool(const dao::TextRow&)>& riga) {
            db.readRows(sql, parametri, riga);
            return true;
        });
    if (d_->perBlocchi) {
        QVariantList valori{d_->blocco, d_->ultimoBlocco};
        const QString elenco = BlocchiPieni(d_->registri, false, valori);
        return d_->ContoBlocchi(elenco, valori << std::numeric_limits<qint64>::max(), 0);
    }
    if (!d_->guida) {
        const qint64 da = d_->ultima;
        const qint64 a = std::numeric_limits<qint64>::max();
        shared::QueryElenco q{d_->sqlChiavi, {da, a, da, a}};
        q.parametri += d_->parametri;
        return q;
    }
    return d_->ContoRegistro(d_->guida->valore, d_->guida->ultima, d_->guida->r->a, d_->guida->r->rigaA);
}

bool ConteggioBolle::Passo(const shared::ArchivioDati& archivio, qint64 chiavi, const std::function<bool()>& avanti)
{
    if (finito_) {
        interrotto_ = false;
        return true;
    }
    if (!versione_)
        versione_ = archivio->version();
    if (!Conta(archivio, chiavi, avanti))
        return false;
    stabile_ = archivio->version() == *versione_;
    return true;
}

std::optional<ChiaviTrovate> ConteggioBolle::Trovate(const shared::ArchivioDati& db) const
{
    if (!finito_ || !stabile_ || db->version() != *versione_)
        return std::nullopt;
    return chiavi_;
}

bool ConteggioBolle::Conta(const shared::ArchivioDati& archivio, qint64 chiavi, const std::function<bool()>& avanti)
{
    dao::Database& db = *archivio;
    interrotto_ = false;
    chiavi = std::max<qint64>(chiavi, 1);
    if (!d_->preparata)
        d_->Prepara(db);
    // Each read of the step ended when `avanti` says so: the step then counts nothing.
    const auto leggi = [&](const QString& sql, const QVariantList& parametri,
                           const std::function<bool(const dao::TextRow&)>& riga) {
        if (!avanti) {
            db.readRows(sql, parametri, riga);
            return true;
        }
        bool tagliata = false;
        db.readRowsWhile(sql, parametri, riga, avanti, &tagliata, PassiControllo);
        interrotto_ = interrotto_ || tagliata;
        return !tagliata;
    };
    int bolle = 0, piva = 0, dichiarante = 0;
    ChiaviTrovate trovate;
    const auto numeri = [&](const dao::TextRow& r) {
        bolle = int(r.value(0).toLongLong());
        piva = int(r.value(1).toLongLong());
        dichiarante = int(r.value(2).toLongLong());
        trovate = bolle > 0 ? ChiaviTrovate{r.value(3).toLongLong(), r.value(4).toLongLong()} : ChiaviTrovate{};
    };
    const auto conta = [&](const shared::QueryElenco& q) {
        return leggi(q.sql, q.parametri, [&](const dao::TextRow& r) {
            numeri(r);
            return false;
        });
    };
    const auto somma = [&] {
        bolle_ += bolle;
        piva_ = std::max(piva_, piva);
        dichiarante_ = std::max(dichiarante_, dichiarante);
        if (trovate.prima <= trovate.ultima) {
            chiavi_.prima = std::min(chiavi_.prima, trovate.prima);
            chiavi_.ultima = std::max(chiavi_.ultima, trovate.ultima);
        }
    };
    // A step's range counted in parts, one read whose parts give their rows in turn: each part
    // counted is kept, also when the read is ended before the last. How many were counted.
    const auto contaParti = [&](const std::vector<shared::QueryElenco>& parti) {
        QString sql;
        QVariantList parametri;
        for (const shared::QueryElenco& q : parti) {
            if (!sql.isEmpty())
                sql += QStringLiteral(" UNION ALL ");
            sql += q.sql;
            parametri += q.parametri;
        }
        size_t contate = 0;
        leggi(sql, parametri, [&](const dao::TextRow& r) {
            numeri(r);
            somma();
            return ++contate < parti.size();
        });
        return contate;
    };
    // The choice of the index walked takes the steps of its own until it is made, counting
    // nothing.
    if (!d_->scelta) {
        d_->Scegli(chiavi, leggi);
        return false;
    }
    if (d_->guida) {
        // The entry `chiavi` on along the register index: this step counts up to it, the last
        // step up to the filter's end. A field of numbers whose span an entry takes is known
        // seeks only the next entry: the step's end is the value `chiavi` entries on at that
        // span, its range counted in parts, each up to a value (every entry of that value).
        Cammino& c = *d_->guida;
        const Registro* g = c.r;
        const auto numero = [](const QVariant& v) {
            return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
        };
        const bool perValore = c.ampiezza > 0 && !c.tagliata;
        const QVariant primoValore = c.valore;
        QVariantList parametri{c.valore, c.ultima};
        if (!g->a.isNull())
            parametri << g->a << g->rigaA;
        parametri << (perValore ? 0 : chiavi - 1);
        bool trovata = false;
        QVariant valore;
        qint64 riga = 0;
        if (!leggi(
                QStringLiteral("SELECT Modellobase.%1, Modellobase.%2").arg(g->campo, c.riga) + Dati::Da(c) +
                    QStringLiteral(" WHERE 1") + Dati::Intervallo(c, true) +
                    QStringLiteral(" ORDER BY Modellobase.%1, Modellobase.%2 LIMIT 1 OFFSET ?").arg(g->campo, c.riga),
                parametri, [&](const dao::TextRow& r) {
                    trovata = true;
                    valore = r.value(0);
                    riga = r.value(1).toLongLong();
                    return false;
                }))
            return false;
        const double fine = valore.toDouble() + double(chiavi) * c.ampiezza;
        if (trovata && perValore && numero(valore) && fine > valore.toDouble()) {
            const bool ultimo = fine >= g->a.toDouble();
            const double da = valore.toDouble(), a = ultimo ? g->a.toDouble() : fine;
            std::vector<std::pair<QVariant, qint64>> confini;
            for (int i = 1; i <= kParti; ++i)
                confini.emplace_back(i == kParti && ultimo ? g->a : QVariant(da + (a - da) * i / kParti),
                                     i == kParti && ultimo ? g->rigaA : std::numeric_limits<qint64>::max());
            std::vector<shared::QueryElenco> parti;
            QVariant daValore = c.valore;
            qint64 daRiga = c.ultima;
            for (const auto& [v, r] : confini) {
                parti.push_back(d_->ContoRegistro(daValore, daRiga, v, r));
                daValore = v;
                daRiga = r;
            }
            const size_t contate = contaParti(parti);
            if (contate > 0) {
                c.valore = confini[contate - 1].first;
                c.ultima = confini[contate - 1].second;
            }
            if (contate < parti.size()) {
                c.tagliata = interrotto_;
                return false;
            }
            finito_ = ultimo;
            return finito_;
        }
        if (trovata && perValore) {
            // The entry `chiavi` on, walked.
            c.ampiezza = 0;
            return false;
        }
        if (trovata) {
            if (!conta(d_->ContoRegistro(c.valore, c.ultima, valore, riga)))
                return false;
            // Numbers at both ends: the span an entry took, for the next steps.
            c.ampiezza = numero(primoValore) && numero(valore) && numero(g->a)
                             ? (valore.toDouble() - primoValore.toDouble()) / double(chiavi)
                             : 0;
            c.tagliata = false;
            c.valore = valore;
            c.ultima = riga;
        } else {
            if (!conta(d_->ContoRegistro(c.valore, c.ultima, g->a, g->rigaA)))
                return false;
            finito_ = true;
        }
        somma();
        return finito_;
    }
    if (d_->perBlocchi) {
        // The next blocks where every filter has an entry, as many as `chiavi` keys fill (one at
        // least): the blocks without are passed by a seek each.
        const qint64 quanti = std::max<qint64>(chiavi / kBlocco, 1);
        QVariantList valori{d_->blocco, d_->ultimoBlocco};
        const QString pieni = BlocchiPieni(d_->registri, false, valori);
        QByteArray elenco = "[";
        qint64 trovati = 0, ultimo = d_->ultimoBlocco;
        if (d_->blocco > d_->ultimoBlocco) {
            finito_ = true;
            return true;
        }
        if (!leggi(pieni, QVariantList(valori) << quanti, [&](const dao::TextRow& r) {
                if (trovati++ > 0)
                    elenco += ',';
                elenco += r.bytes(0);
                ultimo = r.value(0).toLongLong();
                return true;
            }))
            return false;
        elenco += ']';
        const QString json = QStringLiteral("SELECT value FROM json_each(?)");
        const QVariantList blocchi{QString::fromLatin1(elenco)};
        if (trovati > 0 && d_->finoAScelta-- <= 0) {
            // Read along the filter with the fewest entries in these blocks (each counted in its
            // index alone), chosen again every few steps. An entry of a text field's index (its
            // bounds compared in the text's collation, its keys out of their order in the block)
            // weighs as two of a number's or a date's.
            size_t guida = 0;
            qint64 meno = std::numeric_limits<qint64>::max();
            for (size_t i = 0; i < d_->registri.size(); ++i) {
                QVariantList p;
                const QString sql = ChiaviDiOgni({d_->registri[i]}, json, blocchi, QString(), {}, p);
                qint64 n = 0;
                if (!leggi(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QLatin1Char(')'), p,
                           [&](const dao::TextRow& r) {
                               n = r.value(0).toLongLong();
                               return false;
                           }))
                    return false;
                if (d_->registri[i].da.typeId() == QMetaType::QString)
                    n *= 2;
                if (n < meno)
                    meno = n, guida = i;
            }
            d_->lungo = guida;
            d_->finoAScelta = 8;
        }
        if (trovati > 0 && !conta(d_->ContoBlocchi(json, blocchi, d_->lungo)))
            return false;
        somma();
        d_->blocco = ultimo + 1;
        finito_ = trovati < quanti || ultimo >= d_->ultimoBlocco;
        return finito_;
    }
    // The range this step counts: `chiavi` key values on from the first key not yet counted (a
    // gap left by deleted declarations costs one seek); the last key stored says when it ends.
    const qint64 da = d_->ultima;
    QVariant primo, ultimo;
    if (!leggi(QStringLiteral("SELECT (SELECT MIN(BolKey) FROM Modellobase WHERE BolKey > ?),"
                              " (SELECT MAX(BolKey) FROM Modellobase)"),
               {da}, [&](const dao::TextRow& r) {
                   primo = r.value(0);
                   ultimo = r.value(1);
                   return false;
               }))
        return false;
    if (primo.isNull()) {
        finito_ = true;
        return true;
    }
    const qint64 inizio = primo.toLongLong(), fine = ultimo.toLongLong();
    const qint64 fino = inizio > fine - (chiavi - 1) ? fine : inizio + (chiavi - 1);
    // In parts of the range, each kept once counted.
    std::vector<qint64> confini;
    std::vector<shared::QueryElenco> parti;
    qint64 daChiave = da;
    for (int i = 1; i <= kParti; ++i) {
        const qint64 a = i == kParti ? fino : inizio - 1 + (fino - inizio + 1) * i / kParti;
        if (a <= daChiave)
            continue;
        shared::QueryElenco q{d_->sqlChiavi, {daChiave, a, daChiave, a}};
        q.parametri += d_->parametri;
        parti.push_back(q);
        confini.push_back(a);
        daChiave = a;
    }
    const size_t contate = contaParti(parti);
    if (contate > 0)
        d_->ultima = confini[contate - 1];
    if (contate < parti.size())
        return false;
    finito_ = fino >= fine;
    return finito_;
}

bool ConteggioBolle::Passaggio(const shared::ArchivioDati& db, double durata, const std::function<double()>& ms)
{
    const std::function<bool()> avanti = [&] { return ms() < durata; };
    for (;;) {
        const double inizio = ms();
        const bool finito = Passo(db, chiaviPasso_, chiaviPasso_ > kChiaviMinime ? avanti : nullptr);
        if (interrotto_) {
            // Too many keys only when the step had the time of two aims; else it began too late in
            // the pass, and the next pass takes it again as it was.
            if (ms() - inizio >= 2 * kPassoMs)
                chiaviPasso_ = std::max(kChiaviMinime, chiaviPasso_ / 4);
            return false;
        }
        // The next step sized on this one, at most twice as many keys: a fast range of keys
        // (pages in cache, few matches) says little of the next one. At least half as many: a
        // step that waited for a core (a loaded machine) says little of its work, and steps made
        // small by such waits would spend the count's time on their own reads.
        const double tempo = ms() - inizio;
        chiaviPasso_ =
            std::clamp<qint64>(qint64(double(chiaviPasso_) * std::clamp(kPassoMs / std::max(tempo, 0.5), 0.5, 2.0)),
                               kChiaviMinime, 200000);
        if (finito)
            return true;
        // Another step only when its aim fits in what is left of the pass, with a quarter to spare
        // (a step ended by the clock counts nothing).
        if (ms() + 1.25 * kPassoMs > durata)
            return false;
    }
}

namespace {
// The indexes of the sorts (as in the schema of a new file).
const shared::Indice kIndici[] = {
    {"Modellobase.PivaChiave", "Modellobase(Bol02SpeditorePiva, BolKey)"},
    {"Modellobase.SpeditoreChiave", "Modellobase(Bol02Speditore1, BolKey)"},
    {"Modellobase.DichiarazioneChiave", "Modellobase(BolDataDichiarazione, BolKey)"},
    {"Modellobase.AccettazioneChiave", "Modellobase(BolDataAccettazione, BolKey)"},
    {"Modellobase.FormularioChiave", "Modellobase(Bol01Formulario, BolKey)"},
    {"Modellobase.SezioneChiave", "Modellobase(BolSezioneDoganale, BolKey)"},
    {"Modellobase.Nazione17Chiave", "Modellobase(Bol17CasellaA, BolKey)"},
    {"Modellobase.Nazione15Chiave", "Modellobase(Bol15CasellaA, BolKey)"},
    {"Modellobase.RegistroChiave", "Modellobase(BolSeriePS, BolNumeroPS, BolKey)"},
    {"Modellobase.PraticaChiave", "Modellobase(BolSpPrefisso, BolSpPratica, BolKey)"},
    {"Modellobase.DichiaranteChiave", "Modellobase(Bol14DichiarantePiva, BolKey)"},
    {"Modellobase.DestinatarioChiave", "Modellobase(Bol08Destinatario1, BolKey)"},
    {"Modellobase.RiferimentoChiave", "Modellobase(Bol07numero, BolKey)"},
    {"Modellobase.ArticoliChiave", "Modellobase(Bol05Articoli, BolKey)"},
    {"ModelloArticoli.TaricChiave", "ModelloArticoli(Bol33Taric8, BolBaseRif, Bol32Articolo)"},
    {"BollaEsito.EsitoChiave", "BollaEsito(BolEdiEsitoNum, BolBaseRif)"},
    {"BollaEsito.SvincoloChiave", "BollaEsito(BolEdiSvincoloCod, BolBaseRif)"},
    {"BollaEsito.MrnChiave", "BollaEsito(BolEdiMRN, BolBaseRif)"},
    // The count of a register filter walks the field and the key a range at a time.
    {"Modellobase.SeriePSChiave", "Modellobase(BolSeriePS, BolKey)"},
    {"Modellobase.NumeroPSChiave", "Modellobase(BolNumeroPS, BolKey)"},
    {"Modellobase.DataPSChiave", "Modellobase(BolDataPS, BolKey)"},
    // The count walks the keys with what it reads of the header, not the header rows; led by
    // the key as an expression, so that only the count's own ranges (BolKey + 0) take it.
    {"Modellobase.ContoChiave",
     "Modellobase(BolKey + 0, BolKey, BolDataDichiarazione, Bol02SpeditorePiva, Bol14DichiarantePiva)"},
    // The list's pages with an exporter's or a register filter take their keys a block of keys
    // at a time (the block of 4096 keys, kBlocco), each block's entries in the field's order.
    {"Modellobase.PivaBloccoChiave", "Modellobase(BolKey / 4096, Bol02SpeditorePiva, BolKey)"},
    {"Modellobase.SeriePSBloccoChiave", "Modellobase(BolKey / 4096, BolSeriePS, BolKey)"},
    {"Modellobase.NumeroPSBloccoChiave", "Modellobase(BolKey / 4096, BolNumeroPS, BolKey)"},
    {"Modellobase.DataPSBloccoChiave", "Modellobase(BolKey / 4096, BolDataPS, BolKey)"},
};
} // namespace

std::span<const shared::Indice> IndiciDellaRicerca() { return kIndici; }

void IndiciRicerca(dao::Database& db, const shared::AvanzamentoIndici& avanzamento)
{
    shared::CreaIndici(db, kIndici, avanzamento);
}

shared::QueryElenco QueryRegistriPS(bool esportazione, const QString& gruppo)
{
    shared::QueryElenco q;
    q.sql = QStringLiteral("SELECT SspCodice, SspDescrizione FROM TabellaSerieSemplificata");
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

void RigheRegistriPS(bool esportazione, const QString& gruppo, int lunghezzaCodice, int lunghezzaDescrizione,
                     int massimo, QStringList& righe)
{
    const shared::QueryElenco q = QueryRegistriPS(esportazione, gruppo);
    shared::avvio.DbDogana->readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
        righe << os::padColumns(r.text(0), lunghezzaCodice) + QLatin1Char('-') +
                     os::padColumns(r.text(1), lunghezzaDescrizione);
        return righe.size() < massimo;
    });
}

bool CancellaBolla(qint32 chiave, QString& tabella)
{
    tabella.clear();
    if (chiave <= 0)
        return true;
    if (model::CancellaModello(chiave, &tabella))
        return false;
    tabella.clear();
    return true;
}

} // namespace search
