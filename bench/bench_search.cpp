// The declaration search over 1,000,000 stored declarations (1 to 5 articles each, an outcome row
// for 90% of them, exporters, tariff codes, register series spread, register dates in the keys'
// order over ten years, register numbers spread and in bunches, a new client's declarations at
// the end), against the same SQL on the raw C API in the same run.
//
// For each search (every filter, the detail, every sort column in both directions): the window's
// own "&ESTRAI" (EstraiBolle on a shown CercaboM) up to the list's main view and its fixed key
// column painted with rows, against the same first page's SQL on a plain connection (the layer's
// open flags, page cache, collation and LIKE); the whole count of the declarations, from its first
// step inside ESTRAI up to "Tot. bolle=" (the window's own clock of it; the steps run between
// events: the longest step is the longest a key waits), against the same count in one read on the plain
// connection; End (the last rows of the list made current, painted) and a page read past the
// rows held, on from the first screens and back from End's rows; End again pressed at once after
// another ESTRAI, as soon as its first screen has painted (the count running). Each search is measured
// in several passes, the window and the raw side in turn (each goes first in every other pass);
// every figure is the median of the passes, a ratio the median of the passes' ratios (a count
// over its limit is measured five passes more and judged on all its passes, both shown). The
// combinations again on the same file with some of the search's indexes dropped (the state a
// company's opening leaves when it gives up making them part way: the blocks' four, then each of
// the combinations' indexes alone, the others made again), then with none, their raw side the
// engine's own plan of the whole query. The peak memory of the process.
//
// Usage: bench_search [runs] [declarations]     table of the searches; exit status 1 when a first
//                                               screen takes 100 ms or more (a register numbers'
//                                               one 30 ms), ESTRAI holds the window 100 ms or
//                                               more, a step of the count 50 ms or more (these
//                                               three, End and the pages below on the median of
//                                               the passes' times and on the worst of their
//                                               processor times: either within passes, a loaded
//                                               machine's waits for a core left out), the
//                                               window's count differs from the raw one, its
//                                               first rows are not the raw first page's keys in
//                                               its order, a count is over 1.5x the same count
//                                               in one read and over it by more than 5 ms, an
//                                               End or a page read past the rows held (scrolled
//                                               on from the first screens, back from End's
//                                               rows) takes 100 ms or more, whatever indexes
//                                               the file holds, End pressed at once (the first
//                                               screen painted, the count running) does, or
//                                               shows other rows than End after the count (on
//                                               the file without any search index: over the
//                                               engine's own read of the last rows), the blank search's
//                                               count (up to 1,000,000 declarations) 2 s or more
//                                               while one raw read of it takes less, or the peak
//                                               memory is 150 MB or more; on the file without the
//                                               search's indexes (or without some: the blocks'
//                                               four, or one of the combinations' alone) a first
//                                               screen over those limits passes within the
//                                               engine's own read of the same rows and a frame
//                                               (its paint), ESTRAI within it and 50 ms (the
//                                               median of the passes side by side, or the worst
//                                               of their processor times)
//        bench_search [runs] [declarations] piano  the query plans of the first pages
//        bench_search 1 [declarations] crea FILE   fills FILE (a company's dogana.mdb, its rows
//                                               deleted) with the declarations and exits
//        bench_search [runs] [declarations] riusa FILE  the table, on a copy of FILE when it holds
//                                               as many declarations (made by an earlier run);
//                                               else the file is filled and a copy kept in FILE
//        bench_search 1 [declarations] riusa FILE prepara  only that file, its indexes made

#include "bench_comune.h"
#include "bench_vista.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "search/CercaboM.h"
#include "search/dati/AccessoDiretto.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using banco::Esegui;
using banco::Mediana;
using banco::Nome;
using banco::QueryNuda;

int Dichiarazioni = 1000000;

double Giorno(int anno, int mese, int giorno) { return dao::dateToSerial(QDate(anno, mese, giorno)); }

// Register numbers: spread from 1 to 799999 over the keys; 800000 to 899999 on a run of up to
// 60,000 keys from the middle of the file; 900000 on for keys 100 to 109 and the last 2,000 keys
// (a numbering begun again, as a new year's register is).
constexpr int InizioRegistro = 900000, MetaRegistro = 800000;
int Raccolti() { return std::min(60000, Dichiarazioni / 5); }
int NumeroRegistro(int k)
{
    if ((k >= 100 && k <= 109) || k > Dichiarazioni - 2000)
        return InizioRegistro + (k % 2010);
    const int meta = Dichiarazioni / 2;
    if (k >= meta && k < meta + Raccolti())
        return MetaRegistro + (k - meta);
    return int((quint64(k) * 7) % 799999) + 1;
}

// Every how many keys a German exporter's declaration and one of series QX01 (70,000 and 80,000 of
// 1,000,000 or more, 7 and 8 in a hundred below).
int PassoTedeschi() { return std::max(14, Dichiarazioni / 70000); }
int PassoQX() { return std::max(12, Dichiarazioni / 80000); }

void Riempi(const QString& file)
{
    sqlite3* db = banco::Apri(file);
    Esegui(db, "BEGIN");
    sqlite3_stmt* testata = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO Modellobase (BolKey, BolDataDichiarazione, BolDataAccettazione, BolSezioneDoganale,"
        " BolSeriePS, BolNumeroPS, BolDataPS, BolCumulativa, Bol01Formulario, Bol01Dichiarazione,"
        " Bol02SpeditorePiva, Bol02Speditore1, Bol05Articoli, Bol07Autorizzazione, Bol07numero,"
        " Bol07CIN, Bol08Destinatario1, Bol14DichiarantePiva, Bol17CasellaA, Bol15CasellaA, Bol01Transito)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, 'N', 'EX', '1', ?, ?, ?, 'A01', ?, 'K', ?, '01234560991', ?, 'IT', ?)",
        -1, &testata, nullptr);
    sqlite3_stmt* articolo = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2,"
                       " Bol33Addizionale1, Bol33Addizionale2) VALUES (?, ?, ?, '00', ?, ?)",
                       -1, &articolo, nullptr);
    sqlite3_stmt* esito = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO BollaEsito (BolBaseRif, BolEdiEsitoNum, BolEdiSvincoloCod, BolEdiMRN)"
                       " VALUES (?, ?, ?, ?)",
                       -1, &esito, nullptr);
    const char* const nazioni[] = {"US", "CH", "CN", "GB", "JP", "BR", "TR", "RU"};
    const double inizio = Giorno(2015, 1, 1);
    for (int k = 1; k <= Dichiarazioni; ++k) {
        const unsigned x = unsigned(k) * 2654435761u;
        // 2,000 exporters, their VAT numbers drawn apart from the keys.
        const int esportatore = int(x % 2000);
        // The last 2,000 declarations are a new client's, its VAT number from San Marino.
        const bool nuovo = k > Dichiarazioni - 2000;
        // Two wide filters that never meet: 70,000 declarations of German exporters and 80,000
        // others in series QX01, both spread over the file.
        const bool tedesco = !nuovo && k % PassoTedeschi() == 3;
        const bool qx = !nuovo && !tedesco && k % PassoQX() == 5;
        const QByteArray pivaU = nuovo ? QStringLiteral("SM%1").arg(k % 100000, 5, 10, QLatin1Char('0')).toUtf8()
                                 : tedesco
                                     ? QStringLiteral("DE%1").arg(100000000 + esportatore % 20 * 4099).toUtf8()
                                     : ((esportatore % 3 == 0 ? QStringLiteral("IT") : QString()) +
                                        QString::number((quint64(esportatore) * 7919ull * 104729ull) % 100000000000ull)
                                            .rightJustified(11, '0'))
                                           .toUtf8();
        const QByteArray nome = (Nome(esportatore, 3) + QStringLiteral(" SRL")).toUtf8();
        const QByteArray destinatario = (Nome(esportatore + 11, 2) + QStringLiteral(" INC")).toUtf8();
        const QByteArray serie =
            qx ? QByteArray("QX01") : QStringLiteral("PS%1").arg(1 + int(x % 20), 2, 10, QLatin1Char('0')).toUtf8();
        const double data = inizio + (k * 3653.0) / Dichiarazioni; // ten years, in key order
        const int articoli = 1 + int((x >> 8) % 5);
        sqlite3_bind_int(testata, 1, k);
        sqlite3_bind_double(testata, 2, data);
        sqlite3_bind_double(testata, 3, data + 1);
        sqlite3_bind_text(testata, 4, "076100", -1, SQLITE_STATIC);
        sqlite3_bind_text(testata, 5, serie.constData(), int(serie.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(testata, 6, NumeroRegistro(k));
        sqlite3_bind_double(testata, 7, data);
        sqlite3_bind_text(testata, 8, pivaU.constData(), int(pivaU.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(testata, 9, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(testata, 10, articoli);
        sqlite3_bind_int(testata, 11, k % 50000);
        sqlite3_bind_text(testata, 12, destinatario.constData(), int(destinatario.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(testata, 13, nazioni[x % 8], -1, SQLITE_STATIC);
        sqlite3_bind_text(testata, 14, k % 25 == 0 ? "T1" : "", -1, SQLITE_STATIC);
        sqlite3_step(testata);
        sqlite3_reset(testata);
        for (int n = 1; n <= articoli; ++n) {
            // 500 tariff codes, ten of them in heading 8471.
            const int codice = int((x >> 4) + unsigned(n) * 40503u) % 500;
            const QByteArray taric = (codice < 10 ? QStringLiteral("847130%1").arg(codice, 2, 10, QLatin1Char('0'))
                                                  : QString::number(10000000 + codice * 179731))
                                         .toUtf8();
            sqlite3_bind_int(articolo, 1, k);
            sqlite3_bind_int(articolo, 2, n);
            sqlite3_bind_text(articolo, 3, taric.constData(), int(taric.size()), SQLITE_TRANSIENT);
            // Additional codes on a tenth and a fiftieth of the articles.
            sqlite3_bind_text(articolo, 4, codice % 10 == 3 ? "0005" : "", -1, SQLITE_STATIC);
            sqlite3_bind_text(articolo, 5, codice % 50 == 7 ? "0200" : "", -1, SQLITE_STATIC);
            sqlite3_step(articolo);
            sqlite3_reset(articolo);
        }
        if (k % 10 != 0) {
            const QByteArray mrn = QStringLiteral("24IT076100E%1").arg(k, 7, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(esito, 1, k);
            sqlite3_bind_int(esito, 2, int(x % 3));
            sqlite3_bind_text(esito, 3, "SVN", -1, SQLITE_STATIC);
            sqlite3_bind_text(esito, 4, mrn.constData(), int(mrn.size()), SQLITE_TRANSIENT);
            sqlite3_step(esito);
            sqlite3_reset(esito);
        }
    }
    sqlite3_finalize(testata);
    sqlite3_finalize(articolo);
    sqlite3_finalize(esito);
    Esegui(db, "COMMIT"); // no ANALYZE: a company's file has no statistics
    sqlite3_close(db);
}

struct Caso {
    QString nome;
    std::function<void(search::CercaboM&)> filtri;
    bool conta = true; // the count and End measured (a sort counts as the blank search does)
    // The raw first page: read along this index on the key's block, every filter tested on each
    // row, the blocks in turn (null: the window's own first read, `LetturaBolle::Query`).
    const char* pilota = nullptr;
    bool senzaIndici = false; // on the file without the search's indexes
    // On the file without these of the search's indexes (the others made again): the state a
    // company's opening leaves when it gives up making them part way.
    std::vector<const char*> senza = {};
    // The engine's own plan of the whole query is the floor (a file without some of its indexes).
    bool motore() const { return senzaIndici || !senza.empty(); }
};

// The file the window reads with the search's indexes `senza` dropped (every one, `tutti`) and
// the others made again, checked; false when it cannot be made so.
bool IndiciDelCaso(dao::Database& db, const std::vector<const char*>& senza, bool tutti)
{
    const std::span<const shared::Indice> ricerca = search::IndiciDellaRicerca();
    const auto tolto = [&](const shared::Indice& i) {
        return tutti || std::any_of(senza.begin(), senza.end(), [&](const char* n) { return qstrcmp(n, i.nome) == 0; });
    };
    std::vector<shared::Indice> fare;
    for (const shared::Indice& i : ricerca)
        if (!tolto(i))
            fare.push_back(i);
    shared::CreaIndici(db, fare);
    // Dropped in the file the window reads: its schema under the workspace's alias (the
    // connection's main file is another).
    const QString schema = QLatin1Char('"') + db.alias() + QStringLiteral("\".");
    const std::vector<shared::Indice> mancanti = shared::IndiciMancanti(db, ricerca);
    const auto manca = [&](const shared::Indice& i) {
        return std::any_of(mancanti.begin(), mancanti.end(),
                           [&](const shared::Indice& m) { return qstrcmp(m.nome, i.nome) == 0; });
    };
    for (const shared::Indice& i : ricerca)
        if (tolto(i) && !manca(i))
            db.execute(QStringLiteral("DROP INDEX %1\"%2\"").arg(schema, QLatin1String(i.nome)));
    const std::vector<shared::Indice> ora = shared::IndiciMancanti(db, ricerca);
    return size_t(std::count_if(ricerca.begin(), ricerca.end(), tolto)) == ora.size() &&
           std::all_of(ora.begin(), ora.end(), tolto);
}

// The raw first page of a search as the whole query reads it, the engine choosing its way (a file
// without the search's indexes).
shared::QueryElenco Intera(const search::FiltriBolle& f, int quante)
{
    shared::QueryElenco q = search::QueryBolle(f, true, shared::Oggi());
    const qsizetype ordine = q.sql.lastIndexOf(QLatin1String(" ORDER BY "));
    q.sql = q.sql.left(ordine) + QStringLiteral(" AND (ModelloArticoli.Bol32Articolo <= 1)") + q.sql.mid(ordine) +
            QStringLiteral(" LIMIT ?");
    q.parametri << quante;
    return q;
}

// The raw first page of a search in the keys' order read along the index `pilota` on the key's
// block, as a broker's SQL would: the whole query with its filters, the blocks of keys in turn,
// each block's rows sorted by key, ended at the page's last row.
shared::QueryElenco PerPilota(const search::FiltriBolle& f, const char* pilota, int quante)
{
    shared::QueryElenco q = search::QueryBolle(f, true, shared::Oggi());
    const qsizetype da = q.sql.indexOf(QLatin1String(" FROM ")), dove = q.sql.indexOf(QLatin1String(" WHERE ")),
                    ordine = q.sql.lastIndexOf(QLatin1String(" ORDER BY "));
    q.sql = q.sql.left(da) +
            QStringLiteral(" FROM Modellobase INDEXED BY \"%1\" CROSS JOIN BollaEsito INDEXED BY"
                           " \"BollaEsito.primaria\" CROSS JOIN ModelloArticoli"
                           " WHERE (BollaEsito.BolBaseRif = Modellobase.BolKey)"
                           " AND (ModelloArticoli.BolBaseRif = Modellobase.BolKey) AND ")
                .arg(QLatin1String(pilota)) +
            q.sql.mid(dove + 7, ordine - dove - 7) +
            QStringLiteral(" AND (ModelloArticoli.Bol32Articolo <= 1) AND (Modellobase.BolKey / 4096 IN"
                           " (WITH RECURSIVE Blocco(n) AS (SELECT (SELECT MIN(BolKey) FROM Modellobase) / 4096"
                           " UNION ALL SELECT n + 1 FROM Blocco WHERE n < (SELECT MAX(BolKey) FROM Modellobase) / 4096)"
                           " SELECT n FROM Blocco)) ORDER BY Modellobase.BolKey / 4096, ") +
            q.sql.mid(ordine + 10) + QStringLiteral(" LIMIT ?");
    q.parametri << quante;
    return q;
}

// The processor time of this thread (ms).
double Processore()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The first paint of the list holding result rows: the time once the main view and the fixed key
// column beside it have both painted. Each paint event is delivered here first, handed on to its
// view, which paints, and the clock read after it.
class PrimoDisegno : public QObject {
public:
    PrimoDisegno(search::CercaboM& w, QElapsedTimer& t) : w_(w), t_(t)
    {
        QTableView* tabella = w.GridRic.table();
        viste_.push_back(tabella->viewport());
        for (QTableView* fissa : tabella->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
            viste_.push_back(fissa->viewport());
        for (QObject* v : viste_)
            v->installEventFilter(this);
    }
    ~PrimoDisegno() override
    {
        for (QObject* v : viste_)
            v->removeEventFilter(this);
    }
    double ms = -1;
    double processore = -1; // this thread's processor time up to then (ms), from Riparti
    void Riparti()
    {
        ms = processore = -1;
        dipinte_.clear();
        processoreInizio_ = Processore();
    }
    double ProcessoreInizio() const { return processoreInizio_; }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || ms >= 0 || dentro_ || w_.RigheRisultato() == 0 ||
            std::find(dipinte_.begin(), dipinte_.end(), o) != dipinte_.end())
            return false;
        dentro_ = true;
        QCoreApplication::sendEvent(o, e);
        dentro_ = false;
        dipinte_.push_back(o);
        // Every view shown has painted its rows.
        bool tutte = true;
        for (QObject* v : viste_)
            tutte = tutte && (!static_cast<QWidget*>(v)->isVisible() ||
                              std::find(dipinte_.begin(), dipinte_.end(), v) != dipinte_.end());
        if (tutte) {
            ms = double(t_.nsecsElapsed()) / 1e6;
            processore = Processore() - processoreInizio_;
        }
        return true;
    }

private:
    search::CercaboM& w_;
    QElapsedTimer& t_;
    std::vector<QObject*> viste_, dipinte_;
    bool dentro_ = false;
    double processoreInizio_ = 0;
};

// The filters as the window reads them from its boxes.
search::FiltriBolle Filtri(search::CercaboM& w)
{
    search::FiltriBolle x;
    search::CaselleCercaboM().rileggi(w.Btxt, x);
    x.dettaglio = w.ArticoliSN.Value() == forms::vbChecked;
    x.colonna = w.ColonnaOrdine;
    x.pulsante = w.PulsanteOrdine;
    return x;
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    const int giri = banco::Giri(argc, argv, 3);
    if (argc > 2 && atoi(argv[2]) > 0)
        Dichiarazioni = std::max(1000, atoi(argv[2]));
    const bool piano = argc > 3 && QLatin1String(argv[3]) == QLatin1String("piano");
    // A file filled by an earlier run, its sort indexes made, used again (filling takes minutes).
    const QString riusa =
        argc > 4 && QLatin1String(argv[3]) == QLatin1String("riusa") ? QString::fromLocal8Bit(argv[4]) : QString();

    if (argc > 4 && QLatin1String(argv[3]) == QLatin1String("crea")) {
        // A company's file filled for a walk of the search on a display.
        const QString file = QString::fromLocal8Bit(argv[4]);
        sqlite3* db = banco::Apri(file);
        for (const char* tabella : {"Modellobase", "ModelloArticoli", "BollaEsito", "ModelloPiede"})
            Esegui(db, QByteArray("DELETE FROM ").append(tabella).constData());
        sqlite3_close(db);
        Riempi(file);
        return 0;
    }
    QTemporaryDir dir;
    const QString dogana = dir.filePath(QStringLiteral("dogana.mdb"));
    bool riusato = false;
    if (!riusa.isEmpty() && QFile::exists(riusa)) {
        sqlite3* db = banco::Apri(riusa, SQLITE_OPEN_READONLY);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Modellobase", -1, &st, nullptr);
        riusato = st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == Dichiarazioni;
        sqlite3_finalize(st);
        sqlite3_close(db);
        riusato = riusato && QFile::copy(riusa, dogana);
    }
    if (!riusato && !banco::Crea(dogana, QStringLiteral("dogana.sql"))) {
        std::fprintf(stderr, "db/dogana.sql not found\n");
        return 2;
    }
    // Filled as a file made before the sort indexes, which the company's opening then makes.
    if (!riusato) {
        sqlite3* db = banco::Apri(dogana);
        std::vector<QByteArray> indici;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%Chiave'", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            indici.push_back(QByteArray("DROP INDEX \"") + reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) +
                             "\"");
        sqlite3_finalize(st);
        for (const QByteArray& d : indici)
            Esegui(db, d.constData());
        sqlite3_close(db);
    }
    QElapsedTimer t;
    t.start();
    if (!riusato)
        Riempi(dogana);
    const double riempimento = Ms(t);
    auto& a = shared::avvio;
    a.DittaCorrente = QStringLiteral("01");
    a.TipoImEx = QStringLiteral("E");
    a.DbDogana = dao::defaultWorkspace().openDatabase(dogana);
    t.restart();
    search::IndiciRicerca(*a.DbDogana);
    const double indici = Ms(t);
    if (!riusa.isEmpty() && !riusato) {
        QFile::remove(riusa);
        QFile::copy(dogana, riusa);
    }
    if (argc > 5 && QLatin1String(argv[5]) == QLatin1String("prepara"))
        return 0;
    // The peak memory from here on: the searches, not the filling of the file.
    {
        QFile picco(QStringLiteral("/proc/self/clear_refs"));
        if (picco.open(QIODevice::WriteOnly))
            picco.write("5");
    }
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);
    sqlite3* nuda = banco::Apri(dogana, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);

    using search::CercaboM;
    std::vector<Caso> casi = {
        {"blank filters", [](CercaboM&) {}},
        {"exporter prefix \"IT00\"", [](CercaboM& w) { w.Btxt[1].setText("IT00"); }, true,
         "Modellobase.PivaBloccoChiave"},
        {"form \"EX\", \"1\"",
         [](CercaboM& w) {
             w.Btxt[3].setText("EX");
             w.Btxt[4].setText("1");
         }},
        {"transit \"T1\"", [](CercaboM& w) { w.Btxt[5].setText("T1"); }},
        {"customs section \"076100\"", [](CercaboM& w) { w.Btxt[19].setText("076100"); }},
        {"tariff prefix \"8471\"", [](CercaboM& w) { w.Btxt[20].setText("8471"); }},
        {"additional code 1 \"5\"", [](CercaboM& w) { w.Btxt[21].setText("5"); }},
        {"additional code 2 \"200\"", [](CercaboM& w) { w.Btxt[22].setText("200"); }},
        {"country \"CH\"", [](CercaboM& w) { w.Btxt[23].setText("CH"); }},
        {"register series \"PS07\"", [](CercaboM& w) { w.Btxt[30].setText("PS07"); }, true,
         "Modellobase.SeriePSBloccoChiave"},
        {"register numbers 100000 to 110000",
         [](CercaboM& w) {
             w.Btxt[31].setText("100000");
             w.Btxt[32].setText("110000");
         },
         true, "Modellobase.NumeroPSBloccoChiave"},
        {"register dates 01/03/2020 to 31/03/2020",
         [](CercaboM& w) {
             w.Btxt[33].setText("01"), w.Btxt[34].setText("03"), w.Btxt[35].setText("2020");
             w.Btxt[36].setText("31"), w.Btxt[37].setText("03"), w.Btxt[38].setText("2020");
         },
         true, "Modellobase.DataPSBloccoChiave"},
        {"register dates 01/01/2020 to 31/12/2020",
         [](CercaboM& w) {
             w.Btxt[33].setText("01"), w.Btxt[34].setText("01"), w.Btxt[35].setText("2020");
             w.Btxt[36].setText("31"), w.Btxt[37].setText("12"), w.Btxt[38].setText("2020");
         },
         true, "Modellobase.DataPSBloccoChiave"},
        {"register dates 01/01/2015 to 31/12/2024",
         [](CercaboM& w) {
             w.Btxt[33].setText("01"), w.Btxt[34].setText("01"), w.Btxt[35].setText("2015");
             w.Btxt[36].setText("31"), w.Btxt[37].setText("12"), w.Btxt[38].setText("2024");
         },
         true, "Modellobase.DataPSBloccoChiave"},
        {"register numbers 900000 on (10 at the start, 2,000 at the end)",
         [](CercaboM& w) { w.Btxt[31].setText("900000"); }, true, "Modellobase.NumeroPSBloccoChiave"},
        {"register numbers 800000 to 899999 (bunched mid-file)",
         [](CercaboM& w) {
             w.Btxt[31].setText("800000");
             w.Btxt[32].setText("899999");
         },
         true, "Modellobase.NumeroPSBloccoChiave"},
        {"exporter prefix \"SM\" (a new client, at the end)", [](CercaboM& w) { w.Btxt[1].setText("SM"); }, true,
         "Modellobase.PivaBloccoChiave"},
        {"detail ticked", [](CercaboM& w) { w.ArticoliSN.setValue(forms::vbChecked); }},
        {"exporter prefix \"DE\" (70,000 spread)", [](CercaboM& w) { w.Btxt[1].setText("DE"); }, true,
         "Modellobase.PivaBloccoChiave"},
    };
    // Filters combined: each with a year of register dates, the dates' block index the floor's.
    const auto anno = [](CercaboM& w, const char* y) {
        w.Btxt[33].setText("01"), w.Btxt[34].setText("01"), w.Btxt[35].setText(y);
        w.Btxt[36].setText("31"), w.Btxt[37].setText("12"), w.Btxt[38].setText(y);
    };
    const char* const date = "Modellobase.DataPSBloccoChiave";
    const std::vector<Caso> combinati = {
        {"series \"PS\" + register dates 2024", [&](CercaboM& w) { w.Btxt[30].setText("PS"), anno(w, "2024"); }, true,
         date},
        {"series \"PS\" + register dates 2015", [&](CercaboM& w) { w.Btxt[30].setText("PS"), anno(w, "2015"); }, true,
         date},
        {"series \"PS07\" + register dates 2024", [&](CercaboM& w) { w.Btxt[30].setText("PS07"), anno(w, "2024"); },
         true, date},
        {"exporter prefix \"IT\" + register dates 2024", [&](CercaboM& w) { w.Btxt[1].setText("IT"), anno(w, "2024"); },
         true, date},
        {"exporter prefix \"IT0\" + register dates 2024",
         [&](CercaboM& w) { w.Btxt[1].setText("IT0"), anno(w, "2024"); }, true, date},
        {"exporter prefix \"IT00\" + register dates 2024",
         [&](CercaboM& w) { w.Btxt[1].setText("IT00"), anno(w, "2024"); }, true, "Modellobase.PivaBloccoChiave"},
        {"register numbers 100000 to 110000 + register dates 2024",
         [&](CercaboM& w) {
             w.Btxt[31].setText("100000"), w.Btxt[32].setText("110000");
             anno(w, "2024");
         },
         true, "Modellobase.NumeroPSBloccoChiave"},
        // Two wide filters that never meet: the floor reads the exporter's whole, the series
        // tested on each row.
        {"exporter prefix \"DE\" + series \"QX01\" (never together)",
         [](CercaboM& w) { w.Btxt[1].setText("DE"), w.Btxt[30].setText("QX01"); }, true,
         "Modellobase.PivaBloccoChiave"},
    };
    casi.insert(casi.end(), combinati.begin(), combinati.end());
    for (int colonna = 1; colonna <= 17; ++colonna)
        for (int pulsante : {1, 2})
            casi.push_back({QStringLiteral("sort by column %1 %2").arg(colonna).arg(pulsante == 1 ? "asc" : "desc"),
                            [colonna, pulsante](CercaboM& w) {
                                w.ColonnaOrdine = colonna;
                                w.PulsanteOrdine = pulsante;
                            },
                            false});
    // On the file with some of the search's indexes (a company's opening that gave up making them
    // part way): the blocks' four dropped, then each of the combinations' indexes alone.
    struct Combinazione {
        const char* nome;
        std::function<void(CercaboM&)> filtri;
    };
    const Combinazione psAnno{"series \"PS\" + register dates 2024",
                              [&](CercaboM& w) { w.Btxt[30].setText("PS"), anno(w, "2024"); }};
    const Combinazione ps2015{"series \"PS\" + register dates 2015",
                              [&](CercaboM& w) { w.Btxt[30].setText("PS"), anno(w, "2015"); }};
    const Combinazione itAnno{"exporter prefix \"IT\" + register dates 2024",
                              [&](CercaboM& w) { w.Btxt[1].setText("IT"), anno(w, "2024"); }};
    const Combinazione numeriAnno{"register numbers 100000 to 110000 + register dates 2024", [&](CercaboM& w) {
                                      w.Btxt[31].setText("100000"), w.Btxt[32].setText("110000");
                                      anno(w, "2024");
                                  }};
    const std::vector<const char*> blocchi = {"Modellobase.PivaBloccoChiave", "Modellobase.SeriePSBloccoChiave",
                                              "Modellobase.NumeroPSBloccoChiave", "Modellobase.DataPSBloccoChiave"};
    for (const Combinazione* c : {&psAnno, &ps2015, &itAnno, &numeriAnno})
        casi.push_back(
            {QStringLiteral("no block indexes: ") + QLatin1String(c->nome), c->filtri, true, nullptr, false, blocchi});
    // Each alone: a combination that reads it.
    const std::pair<const char*, const Combinazione*> soli[] = {
        {"Modellobase.SeriePSBloccoChiave", &psAnno}, {"Modellobase.DataPSBloccoChiave", &ps2015},
        {"Modellobase.PivaBloccoChiave", &itAnno},    {"Modellobase.NumeroPSBloccoChiave", &numeriAnno},
        {"Modellobase.SeriePSChiave", &psAnno},       {"Modellobase.DataPSChiave", &ps2015},
        {"Modellobase.PivaChiave", &itAnno},          {"Modellobase.NumeroPSChiave", &numeriAnno},
    };
    for (const auto& [indice, c] : soli)
        casi.push_back({QStringLiteral("no %1: %2").arg(QLatin1String(indice), QLatin1String(c->nome)),
                        c->filtri,
                        true,
                        nullptr,
                        false,
                        {indice}});
    // On the file without the search's indexes (a file they could not be made in).
    casi.push_back({"no search indexes: series \"PS05\" + register numbers 100000 to 200000",
                    [](CercaboM& w) {
                        w.Btxt[30].setText("PS05");
                        w.Btxt[31].setText("100000"), w.Btxt[32].setText("200000");
                    },
                    true, nullptr, true});
    casi.push_back({"no search indexes: series \"PS\" + register dates 2024",
                    [&](CercaboM& w) { w.Btxt[30].setText("PS"), anno(w, "2024"); }, true, nullptr, true});
    // The file's first year: End far from the end of the keys.
    casi.push_back(
        {QStringLiteral("no search indexes: ") + QLatin1String(ps2015.nome), ps2015.filtri, true, nullptr, true});

    // Only the searches whose name holds this text (a sixth argument after riusa FILE).
    if (argc > 5 && QLatin1String(argv[5]) != QLatin1String("prepara")) {
        const QString parte = QString::fromLocal8Bit(argv[5]);
        std::erase_if(casi, [&](const Caso& c) { return !c.nome.contains(parte); });
    }
    // The search's indexes the file holds: those of the case before.
    std::vector<const char*> senzaOra;
    bool nessunoOra = false;

    struct Esito {
        int righe = 0, bolle = 0;
        int attese = 0;       // the rows of the window's first read (a declaration's article 1 each)
        qint64 bolleNude = 0; // the raw count's declarations
        // The keys of the window's first rows and of the raw first page, in their order.
        std::vector<qint64> chiavi, chiaviNude;
        std::vector<double> estrai, prima, nuda, conto, contoNudo, rapporto, passo, fondo;
        // The count's processor time over the raw read's (each of its own thread): the work
        // alone, the waits of a loaded machine left out.
        std::vector<double> rapportoProcessore;
        // The page read past the rows held: on from the first screens (the list scrolled to the
        // last row held), back from End's rows (scrolled to the first); -1 when none was read.
        std::vector<double> avanti, indietro;
        std::vector<double> fondoNudo; // without the search's indexes: the engine's own End
        // The processor time of this thread in ESTRAI, up to the first screen, in the raw first
        // page and in the count's longest step (of each pass, as the times beside them).
        std::vector<double> estraiProcessore, primaProcessore, nudaProcessore, passoProcessore;
        std::vector<double> fondoProcessore, avantiProcessore, indietroProcessore; // End, the pages
        // End pressed at once (the count running in `duranteConteggio` of the passes); its last
        // rows the same keys as End's after the count in every pass.
        std::vector<double> subito, subitoProcessore;
        int duranteConteggio = 0;
        bool giusteSubito = true;
        std::vector<qint64> chiaviFondo;
        // A count measured again: its ratios' medians over the first passes alone.
        bool rimisurato = false;
        double primoRapporto = 0, primoProcessore = 0;
    };
    std::vector<Esito> esiti(casi.size());
    // The whole count within 1.5x of one raw read of it (the ratio of the passes side by side) or
    // 5 ms over it; the blank search's under 2 s up to 1,000,000 declarations, where one raw read
    // of the same count takes less (on a machine where the engine's own read of it takes 2 s or
    // more, the ratio alone judges it). Without the search's indexes: within three times one raw
    // read of it. A count whose own processor time is within that of the raw read's passes as
    // well: a loaded machine that keeps the count waiting for a core between its passes, or in
    // them, more than the raw read in its one does not decide (its figures show it).
    const auto contoEntro = [&](size_t i, const Esito& e) {
        if (!casi[i].conta || e.rapporto.empty())
            return true;
        const double volte = casi[i].senzaIndici ? 3 : 1.5;
        const double c = Mediana(e.conto), cn = Mediana(e.contoNudo);
        return (Mediana(e.rapporto) <= volte || c <= cn + 5 || Mediana(e.rapportoProcessore) <= volte) &&
               (i != 0 || Dichiarazioni > 1000000 || c < 2000 || cn >= 2000);
    };
    // A count over its limit on its passes is measured this many passes more, side by side with
    // its raw read as before, and judged on all its passes: a moment of the machine lasting a
    // pass or two does not decide, a count slow in itself stays over in every pass.
    constexpr int Ancora = 5;
    for (size_t i = 0; i < casi.size(); ++i) {
        if (casi[i].senzaIndici != nessunoOra || casi[i].senza != senzaOra) {
            // The file as one whose search indexes (some or all) could not be made, checked.
            nessunoOra = casi[i].senzaIndici;
            senzaOra = casi[i].senza;
            if (!IndiciDelCaso(*a.DbDogana, senzaOra, nessunoOra)) {
                std::fprintf(stderr, "the search indexes could not be dropped from the file\n");
                return 2;
            }
        }
        CercaboM w;
        w.Show();
        w.Move(0, 0, 15360, 11520); // the screen of 1024x768
        forms::DoEvents();
        banco::Esposta(w.GridRic.table());
        casi[i].filtri(w);
        PrimoDisegno disegno(w, t);
        const search::FiltriBolle f = Filtri(w);
        const search::LetturaBolle lettura(f, true, shared::Oggi());
        if (piano) {
            const shared::QueryElenco q = casi[i].pilota ? PerPilota(f, casi[i].pilota, w.RighePrimaLettura())
                                                         : lettura.Query(a.DbDogana, w.RighePrimaLettura());
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = ("EXPLAIN QUERY PLAN " + q.sql).toUtf8();
            sqlite3_prepare_v2(nuda, sql.constData(), -1, &st, nullptr);
            std::printf("%s\n", qPrintable(casi[i].nome));
            while (sqlite3_step(st) == SQLITE_ROW)
                std::printf("   %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            sqlite3_finalize(st);
        }
        int passi = giri + 1;
        for (int g = 0; g < passi; ++g) {
            Esito& e = esiti[i];
            // The window: ESTRAI up to the first screen painted, then the count up to "Tot. bolle="
            // (its first pass inside ESTRAI, after the paint, and the passes of the loop after it),
            // then End.
            double estrai = 0, prima = 0, conto = 0, passo = 0, fondo = 0, avanti = -1, indietro = -1;
            double processore = 0, processoreNudo = 0;
            // This thread's processor time of ESTRAI, of the first screen and of the longest step.
            double estraiProcessore = 0, primaProcessore = 0, passoProcessore = 0;
            double fondoProcessore = 0, avantiProcessore = 0, indietroProcessore = 0; // End, the pages
            double subito = -1, subitoProcessore = 0;                                 // End pressed at once
            bool contando = false;                                                    // the count still running then
            const auto finestra = [&] {
                banco::Cedi();
                disegno.Riparti();
                t.restart();
                w.EstraiBolle();
                estrai = Ms(t);
                estraiProcessore = Processore() - disegno.ProcessoreInizio();
                while (disegno.ms < 0 && t.elapsed() < 5000 && w.RigheRisultato() > 0)
                    QApplication::processEvents(QEventLoop::AllEvents, 5);
                prima = disegno.ms;
                primaProcessore = disegno.processore;
                e.chiavi.clear();
                for (int r = 1; r <= std::min(w.RigheRisultato(), w.RighePrimaLettura()); ++r)
                    e.chiavi.push_back(w.ChiaveRiga(r));
                // Each pass of the loop is a step; the count whole, from its first step inside
                // ESTRAI (after the paint) up to "Tot. bolle=", as the window times it.
                // A sort counts as the blank search does: its count is left to the next ESTRAI.
                QElapsedTimer p;
                while (casi[i].conta && w.ConteggioInCorso()) {
                    const double cpu = Processore();
                    p.start();
                    QApplication::processEvents();
                    passo = std::max(passo, Ms(p));
                    passoProcessore = std::max(passoProcessore, Processore() - cpu);
                }
                conto = w.DurataConteggio();
                processore = w.ProcessoreConteggio();
                QTableView* tabella = w.GridRic.table();
                const auto dipingi = [&] {
                    tabella->viewport()->repaint();
                    for (QTableView* fissa : tabella->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
                        if (fissa->isVisible())
                            fissa->viewport()->repaint();
                };
                // A page past the rows held, read as the list is scrolled to its last row (its
                // first, `su`) and painted; timed only when the scroll read rows.
                const auto scorri = [&](bool su, double& cpu) {
                    QScrollBar* barra = tabella->verticalScrollBar();
                    const int tenute = w.RigheRisultato(), primaChiave = w.ChiaveRiga(1);
                    banco::Cedi();
                    const double inizio = Processore();
                    t.restart();
                    barra->setValue(su ? barra->minimum() : barra->maximum());
                    dipingi();
                    const double ms = Ms(t);
                    cpu = Processore() - inizio;
                    return w.RigheRisultato() != tenute || w.ChiaveRiga(1) != primaChiave ? ms : -1.0;
                };
                if (casi[i].conta)
                    avanti = scorri(false, avantiProcessore);
                // The keys of the last rows End shows.
                const auto ultime = [&] {
                    std::vector<qint64> k;
                    for (int r = std::max(1, w.RigheRisultato() - 19); r <= w.RigheRisultato(); ++r)
                        k.push_back(w.ChiaveRiga(r));
                    return k;
                };
                // End: the last rows read and painted, in the main view and the fixed key column.
                const auto fine = [&](double& ms, double& cpu) {
                    banco::Cedi();
                    const double inizio = Processore();
                    t.restart();
                    w.VaiInFondo();
                    dipingi();
                    ms = Ms(t);
                    cpu = Processore() - inizio;
                };
                fine(fondo, fondoProcessore);
                e.chiaviFondo = ultime();
                if (casi[i].conta)
                    indietro = scorri(true, indietroProcessore);
                // End pressed at once: ESTRAI again and End as soon as the first screen has
                // painted, the count running, up to the last rows painted; its rows End's own.
                if (casi[i].conta) {
                    w.EstraiBolle();
                    dipingi();
                    contando = w.ConteggioInCorso();
                    fine(subito, subitoProcessore);
                    e.giusteSubito = e.giusteSubito && ultime() == e.chiaviFondo;
                    while (w.ConteggioInCorso())
                        QApplication::processEvents();
                }
            };
            // The same first page and count on the raw API.
            double nuda1 = 0, contoNudo = 0, fondoNudo = 0, nudaProcessore = 0;
            const auto cruda = [&] {
                const shared::QueryElenco q = casi[i].pilota     ? PerPilota(f, casi[i].pilota, w.RighePrimaLettura())
                                              : casi[i].motore() ? Intera(f, w.RighePrimaLettura())
                                                                 : lettura.Query(a.DbDogana, w.RighePrimaLettura());
                banco::Cedi();
                const double processoreInizio = Processore();
                t.restart();
                e.righe = QueryNuda(nuda, q);
                nuda1 = Ms(t);
                nudaProcessore = Processore() - processoreInizio;
                if (g == giri) {
                    // The raw page's keys (the fourth column), read again off the clock.
                    std::vector<QStringList> righe;
                    QueryNuda(nuda, q, INT_MAX, nullptr, &righe);
                    e.chiaviNude.clear();
                    for (const QStringList& r : righe)
                        e.chiaviNude.push_back(r.value(3).toLongLong());
                }
                if (casi[i].conta) {
                    banco::Cedi();
                    const double contoInizio = Processore();
                    t.restart();
                    QueryNuda(nuda, search::ConteggioBolle(f, true, shared::Oggi()).Query(a.DbDogana), INT_MAX,
                              &e.bolleNude);
                    contoNudo = Ms(t);
                    processoreNudo = Processore() - contoInizio;
                }
                if (casi[i].motore()) {
                    // The last rows as the engine reads them: the whole query in the reverse order.
                    shared::QueryElenco fine = q;
                    const qsizetype ordine = fine.sql.lastIndexOf(QLatin1String(" ORDER BY "));
                    fine.sql = fine.sql.left(ordine) +
                               fine.sql.mid(ordine).replace(QLatin1String(" ASC"), QLatin1String(" DESC"));
                    banco::Cedi();
                    t.restart();
                    QueryNuda(nuda, fine);
                    fondoNudo = Ms(t);
                }
            };
            // The sides in turn: each goes first in every other pass.
            banco::AVicenda(g, finestra, cruda);
            if (g > 0) {
                e.conto.push_back(conto);
                e.contoNudo.push_back(contoNudo);
                e.rapporto.push_back(contoNudo > 0 ? conto / contoNudo : 0);
                e.rapportoProcessore.push_back(processoreNudo > 0 ? processore / processoreNudo : 0);
            }
            if (g > 0 && g <= giri) {
                e.estrai.push_back(estrai);
                e.prima.push_back(prima);
                e.nuda.push_back(nuda1);
                e.passo.push_back(passo);
                e.estraiProcessore.push_back(estraiProcessore);
                e.primaProcessore.push_back(primaProcessore);
                e.nudaProcessore.push_back(nudaProcessore);
                e.passoProcessore.push_back(passoProcessore);
                e.fondo.push_back(fondo);
                e.fondoProcessore.push_back(fondoProcessore);
                e.fondoNudo.push_back(fondoNudo);
                if (subito >= 0) {
                    e.subito.push_back(subito), e.subitoProcessore.push_back(subitoProcessore);
                    e.duranteConteggio += contando ? 1 : 0;
                }
                if (avanti >= 0)
                    e.avanti.push_back(avanti), e.avantiProcessore.push_back(avantiProcessore);
                if (indietro >= 0)
                    e.indietro.push_back(indietro), e.indietroProcessore.push_back(indietroProcessore);
            }
            e.bolle = w.TotaleBolle;
            // The detail's rows are articles: as many as the window's first read holds.
            e.attese = std::min(w.RighePrimaLettura(), f.dettaglio ? int(e.chiavi.size()) : w.TotaleBolle);
            if (g == giri && !contoEntro(i, e)) {
                e.rimisurato = true;
                e.primoRapporto = Mediana(e.rapporto);
                e.primoProcessore = Mediana(e.rapportoProcessore);
                passi += Ancora;
            }
        }
        w.Unload();
    }
    sqlite3_close_v2(nuda); // the statements kept by QueryNuda go with it
    forms::setMsgBoxResponder(nullptr);
    const banco::Memoria memoria = banco::MemoriaProcesso();

    int stato = 0;
    if (riusato)
        std::printf("%d declarations, medians of %d runs; the file of an earlier run\n\n", Dichiarazioni, giri);
    else
        std::printf("%d declarations, medians of %d runs; file filled in %.0f ms, sort indexes made at opening in"
                    " %.0f ms\n\n",
                    Dichiarazioni, giri, riempimento, indici);
    std::printf(
        "| Search | First page rows | Declarations | ESTRAI returns (ms) | First screen (ms) | Raw first page"
        " (ms) | First screen, processor (ms, worst) | Tot. bolle (ms) | Raw count (ms) | Count / raw | Count / raw,"
        " processor | Longest step (ms) | Longest step, processor (ms, worst) | End (ms) | Page on (ms) |"
        " Page back (ms) | End at once (ms) |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (size_t i = 0; i < casi.size(); ++i) {
        const Esito& e = esiti[i];
        const double p = Mediana(e.prima), n = Mediana(e.nuda), c = Mediana(e.conto), cn = Mediana(e.contoNudo),
                     r = Mediana(e.rapporto), s = Mediana(e.passo), fo = Mediana(e.fondo);
        const bool conta = casi[i].conta;
        // Register numbers' first screen under 30 ms, every other under 100 ms; ESTRAI itself
        // holds the window under 100 ms.
        const double limite = casi[i].nome.startsWith(QLatin1String("register numbers")) ? 30 : 100;
        const double es = Mediana(e.estrai);
        // Without the search's indexes (some or all) the engine's own plan of the same page may
        // take longer: the first screen then within it and a frame, the paint (ESTRAI: and 50 ms,
        // the paint and the count's first pass), the passes side by side (the median of each
        // pass's window over its raw side): a slow moment of one side alone does not decide.
        const bool senza = casi[i].motore();
        // A time within its limit on the median of the passes, or on the processor time of each
        // pass (its worst): the work itself, the waits of a loaded machine for a core left out.
        const auto peggiore = [](const std::vector<double>& v) {
            return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
        };
        const auto entro = [&](const std::vector<double>& ms, const std::vector<double>& cpu, double tetto,
                               const std::vector<double>& nudo, const std::vector<double>& nudoCpu, double oltre) {
            if (Mediana(ms) < tetto || (!cpu.empty() && peggiore(cpu) < tetto))
                return true;
            // Each pass over the engine's own read of the same rows beside it, both measures.
            const auto sopra = [&](const std::vector<double>& tempi, const std::vector<double>& motore) {
                std::vector<double> v;
                for (size_t g = 0; g < tempi.size() && g < motore.size(); ++g)
                    v.push_back(tempi[g] - (motore[g] + oltre));
                return v;
            };
            const std::vector<double> oltreNudo = sopra(ms, nudo), oltreCpu = sopra(cpu, nudoCpu);
            return senza &&
                   ((!oltreNudo.empty() && Mediana(oltreNudo) <= 0) || (!oltreCpu.empty() && peggiore(oltreCpu) <= 0));
        };
        const bool schermo = entro(e.prima, e.primaProcessore, limite, e.nuda, e.nudaProcessore, 16) &&
                             (e.righe == 0 || p >= 0) &&
                             entro(e.estrai, e.estraiProcessore, 100, e.nuda, e.nudaProcessore, 50);
        const bool passo = !conta || s < 50 || peggiore(e.passoProcessore) < 50;
        // The window's count is the raw one: a count that stops early fails.
        const bool uguale = !conta || e.bolle == e.bolleNude;
        // The raw first page reads the window's rows: the same declarations in the same order, as
        // many (an empty or short raw page is no match).
        const bool stesse = !e.chiavi.empty() ? e.chiaviNude == e.chiavi : e.chiaviNude.empty();
        const bool righe = (!conta || e.righe == e.attese) && stesse;
        // The count on all its passes (those measured again too).
        const double rp = Mediana(e.rapportoProcessore);
        const bool conto = contoEntro(i, e);
        const auto rapporto = [&](double tutti, double primi) {
            return e.rimisurato ? QString::asprintf("%.2f (measured again, %zu passes; first %d: %.2f)", tutti,
                                                    e.rapporto.size(), giri, primi)
                                : QString::asprintf("%.2f", tutti);
        };
        // End, and a page read past the rows held either way, under 100 ms at any size, whatever
        // the filter and the indexes the file holds (the engine's own End shown beside it), on
        // the median of the passes' times or the worst of their processor times, as the first
        // screens: End that waits for the count runs the count's passes in this thread, so its
        // processor time holds them; a machine's wait for a core does not decide.
        const auto sotto100 = [&](const std::vector<double>& ms, const std::vector<double>& cpu) {
            return ms.empty() || Mediana(ms) < 100 || (!cpu.empty() && peggiore(cpu) < 100);
        };
        const bool fine = !conta || sotto100(e.fondo, e.fondoProcessore);
        // End pressed at once as well, its rows those of End after the count. On the file without
        // any search index, where only the count's read of every match tells the last key of a
        // range far from the end of the keys, at most the engine's own read of the last rows.
        const bool subito = !conta || ((sotto100(e.subito, e.subitoProcessore) ||
                                        (casi[i].senzaIndici && Mediana(e.subito) <= Mediana(e.fondoNudo))) &&
                                       e.giusteSubito);
        const QString testoSubito =
            !conta || e.subito.empty()
                ? QStringLiteral("-")
                : QString::asprintf("%.1f (processor %.1f; the count running in %d of %zu)%s%s", Mediana(e.subito),
                                    peggiore(e.subitoProcessore), e.duranteConteggio, e.subito.size(),
                                    e.giusteSubito ? "" : " (other rows)", subito ? "" : " (over)");
        const auto pagina = [&](const std::vector<double>& ms, const std::vector<double>& cpu) {
            return !conta || ms.empty() ? QStringLiteral("-")
                                        : QString::asprintf("%.1f (processor %.1f)%s", Mediana(ms), peggiore(cpu),
                                                            sotto100(ms, cpu) ? "" : " (over)");
        };
        const bool pagine =
            !conta || (sotto100(e.avanti, e.avantiProcessore) && sotto100(e.indietro, e.indietroProcessore));
        std::printf(
            "| %s | %d%s | %d%s | %.1f | %.1f%s | %.1f (processor %.1f) | %.1f | %s | %s | %s | %s | %s | %s | %s | %s "
            "| %s | %s |\n",
            qPrintable(casi[i].nome), e.righe,
            righe    ? ""
            : stesse ? qPrintable(QStringLiteral(" (window %1)").arg(e.attese))
                     : qPrintable(QStringLiteral(" (other keys)")),
            e.bolle, uguale ? "" : qPrintable(QString::asprintf(" (raw %lld)", static_cast<long long>(e.bolleNude))),
            es, p, schermo ? "" : " (over)", n, Mediana(e.nudaProcessore), peggiore(e.primaProcessore),
            conta ? qPrintable(QString::asprintf("%.1f%s", c, conto ? "" : " (over)")) : "-",
            conta ? qPrintable(QString::asprintf("%.1f", cn)) : "-",
            conta ? qPrintable(rapporto(r, e.primoRapporto)) : "-",
            conta ? qPrintable(rapporto(rp, e.primoProcessore)) : "-",
            conta ? qPrintable(QString::asprintf("%.1f%s", s, passo ? "" : " (over)")) : "-",
            conta ? qPrintable(QString::asprintf("%.1f", peggiore(e.passoProcessore))) : "-",
            conta ? qPrintable(QString::asprintf(
                        "%.1f (processor %.1f)%s%s", fo, peggiore(e.fondoProcessore),
                        senza ? qPrintable(QString::asprintf(" (engine %.1f)", Mediana(e.fondoNudo))) : "",
                        fine ? "" : " (over)"))
                  : "-",
            qPrintable(pagina(e.avanti, e.avantiProcessore)), qPrintable(pagina(e.indietro, e.indietroProcessore)),
            qPrintable(testoSubito));
        if (!schermo || !passo || !conto || !fine || !subito || !pagine || !uguale || !righe)
            stato = 1;
    }
    const double mb = double(memoria.picco) / 1024.0;
    std::printf("\nPeak memory: %.1f MB%s\n", mb, mb < 150 ? "" : " (over)");
    if (mb >= 150)
        stato = 1;
    return stato;
}
