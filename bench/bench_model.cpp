// Reading and writing a whole model: header, footer and 40 articles with their documents and duty
// lines. Targets: read within one 60 Hz frame (16 ms: a model opened), write under 20 ms (where
// the raw writer with the locks below takes 20 ms divided by the ratio allowed or more, the disk's
// syncs, the ratio alone), and
// within 1.6 times (on a memory file system; 1.5 on disk) the same rows written with the raw C API
// in one transaction, taking the record locks the program takes for them (one open-file lock a
// row, a shared lock a table, both given back at the end). The bare raw writer, without the locks,
// is printed beside it. Each pass changes a text of every row (the two sides alike), so that every
// save has something to write. The raw writer's connection is opened with the layer's flags, its
// statements prepared once; a pass binds every value of each row, as a save takes them from the
// record in hand. Each time is the median of 200 passes, each ratio the median of the 200 rounds'
// ratios, the four passes of a round (save, read, raw, raw with locks) in a drawn order, each
// begun after giving up the processor (a fresh time slice on cores another program shares). Exit
// status 1 when a target is missed, 2 when the benchmark could not run.
//
// Usage: bench_model                  the file as the schema makes it
//        bench_model senza            without the declaration search's sort indexes
//        bench_model solo NAME        with only the sort index NAME of them (its cost on a save)
#include "model/ModelloAperto.h"
#include "platform/dao/dao.h"
#include "platform/dao/dao_internal.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/StatoAvvio.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <random>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace {

QString Schema(const char* nome)
{
    QFile f(QStringLiteral(SARVEL_SOURCE_DIR "/db/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The text every row changes from one pass to the next.
// The model the figures are taken on.
model::ModelloAperto aperto;

QString Giro(int giro) { return giro % 2 ? QStringLiteral(" BIS") : QString(); }

void RiempiModello(int giro)
{
    model::RecordTestata& t = aperto.modello.Testata;
    t.Bol01Formulario = "EX";
    t.Bol01Dichiarazione = "A";
    t.Bol02Speditore1 = QStringLiteral("ESPORTATORE SPA") + Giro(giro);
    t.Bol05Articoli = "40";
    t.Bol08Destinatario1 = "DESTINATARIO LTD";
    t.Bol10PPrimaDestinazione = "US";
    t.Bol17CasellaA = "US";
    t.Bol15PSpedizione = "ITALIA";
    t.Bol15CasellaA = "IT";
    t.Bol22MonetaFatturato = "USD";
    t.Bol22ImportoFatturato = "125000.50";
    aperto.modello.Piede.Bol54Luogo = QStringLiteral("MILANO") + Giro(giro);
}

void RiempiArticolo(int n, int giro)
{
    model::RecordArticolo& a = aperto.modello.Articolo;
    a.Bol31Descrizione1 = QStringLiteral("MERCE DELL'ARTICOLO %1").arg(n) + Giro(giro);
    a.Bol31Descrizione2 = QStringLiteral("%1 CARTONI").arg(n);
    a.Bol33Taric8 = "84713000";
    a.Bol35Lordo = QString::number(n * 10.5);
    a.Bol38Netto = QString::number(n * 9.5);
    a.Bol44Descrizione1 = "N380 FATTURA";
    a.BolCntNum = 2;
    a.BolCntSigla = QVector<model::Testo<11>>(3);
    a.BolCntSigla[1] = "MSCU1234565";
    a.BolCntSigla[2] = "MSCU7654321";
    model::RecordDocumenti& d = aperto.modello.DocumentiAllegati;
    d.Ridimensiona(3);
    for (int i = 1; i <= 3; ++i) {
        d.BolDocCod[i] = "N380";
        d.BolDocDes[i] = QStringLiteral("FATT %1/%2").arg(n).arg(i) + Giro(giro);
        d.BolDocQta[i] = i;
    }
    model::RecordTributi& r = aperto.modello.TributiArticolo;
    for (int l = 1; l <= 2; ++l) {
        r.Bol47Tributo[l] = QString::number(100 + l);
        r.Bol47Imponibile[l] = "   1000.00";
        r.Bol47Aliquota[l] = "    22.00%";
        r.Bol47Importo[l] = "    220.00";
        r.Bol47Pagamento[l] = giro % 2 ? "B" : "A";
    }
}

// The records of the 40 articles as the editor holds them when each is saved, for both kinds of
// pass: made before the passes, as the raw writer's values are, so that a pass times the save and
// not the making of its test data.
struct ArticoloInMano {
    model::RecordArticolo articolo;
    model::RecordDocumenti documenti;
    model::RecordTributi tributi;
};
std::vector<ArticoloInMano> articoliInMano[2];

void PreparaArticoli()
{
    for (int giro = 0; giro < 2; ++giro) {
        articoliInMano[giro].clear();
        for (int n = 1; n <= 40; ++n) {
            RiempiArticolo(n, giro);
            articoliInMano[giro].push_back(
                {aperto.modello.Articolo, aperto.modello.DocumentiAllegati, aperto.modello.TributiArticolo});
        }
    }
}

// Writes or rewrites the whole model in one transaction (out of line, for a profiler to single out).
__attribute__((noinline)) bool Scrivi(int giro)
{
    RiempiModello(giro);
    dao::Transaction tr;
    if (model::SalvaModello(aperto.modello, aperto.tabelle) != 0)
        return false;
    for (int n = 1; n <= 40; ++n) {
        if (articoliInMano[giro % 2].empty()) {
            RiempiArticolo(n, giro);
        } else {
            const ArticoloInMano& a = articoliInMano[giro % 2][size_t(n - 1)];
            aperto.modello.Articolo = a.articolo;
            aperto.modello.DocumentiAllegati = a.documenti;
            aperto.modello.TributiArticolo = a.tributi;
        }
        dao::Recordset& art = *aperto.tabelle.RsArticoli;
        art.seek(QStringLiteral("="), QVariantList{aperto.modello.ChiaveModello, n});
        art.noMatch() ? art.addNew() : art.edit();
        if (model::ScriviArticolo(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, n) != 0)
            return false;
        art.update();
        dao::Recordset& doc = *aperto.tabelle.RsDocAll;
        doc.seek(QStringLiteral("="), QVariantList{aperto.modello.ChiaveModello, n});
        if (doc.noMatch()) {
            doc.addNew();
            doc.field(QStringLiteral("BolBaseRif")).setValue(aperto.modello.ChiaveModello);
            doc.field(QStringLiteral("BolBaseArt")).setValue(n);
        } else {
            doc.edit();
        }
        if (model::ScriviDocAllegati(aperto.modello, aperto.tabelle) != 0)
            return false;
        doc.update();
        dao::Recordset& tri = *aperto.tabelle.RsTributi;
        tri.seek(QStringLiteral("="), QVariantList{aperto.modello.ChiaveModello, n});
        tri.noMatch() ? tri.addNew() : tri.edit();
        model::ScriviTributi(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, n);
        tri.update();
    }
    tr.commit();
    return true;
}

// Reads the whole model: header and footer by their key, the articles with their documents and
// duty lines in one pass over each table.
bool Leggi()
{
    const qint32 k = aperto.modello.ChiaveModello;
    aperto.tabelle.RsTestata->seek(QStringLiteral("="), k);
    model::LeggiTestata(aperto.modello, aperto.tabelle);
    aperto.tabelle.RsPiede->seek(QStringLiteral("="), k);
    model::LeggiPiede(aperto.modello, aperto.tabelle);
    return model::LeggiArticoliModello(aperto.modello, k, [&](int) { return true; }) == 40;
}

// The rows of the model as they stand (each table's rows of the key, every column), for the same
// write through the raw C API.
struct RigaGrezza {
    std::string sql; // UPDATE t SET c1=?1,...,cn=?n WHERE rowid=?n+1
    sqlite3_int64 rowid = 0;
    std::vector<std::string> testi;
    std::vector<int> tipi;
    std::vector<double> numeri;
    int variata = -1;  // the text that changes from one pass to the next (its first character)
    std::string altro; // its other value
};

std::vector<RigaGrezza> RigheModello(sqlite3* db, qint32 chiave)
{
    std::vector<RigaGrezza> righe;
    const char* tabelle[][2] = {{"Modellobase", "BolKey"},
                                {"ModelloPiede", "BolBaseRif"},
                                {"ModelloArticoli", "BolBaseRif"},
                                {"ModelloDocAll", "BolBaseRif"},
                                {"ModelloTributi", "BolBaseRif"}};
    for (const auto& t : tabelle) {
        const std::string sql = std::string("SELECT rowid, * FROM ") + t[0] + " WHERE " + t[1] + " = ?1";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_bind_int(st, 1, chiave);
        while (sqlite3_step(st) == SQLITE_ROW) {
            RigaGrezza r;
            const int n = sqlite3_column_count(st) - 1;
            r.sql = std::string("UPDATE ") + t[0] + " SET ";
            for (int c = 1; c <= n; ++c) {
                r.sql += std::string(c > 1 ? "," : "") + "\"" + sqlite3_column_name(st, c) + "\"=?" + std::to_string(c);
                r.tipi.push_back(sqlite3_column_type(st, c));
                r.numeri.push_back(sqlite3_column_double(st, c));
                const auto* testo = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                r.testi.emplace_back(testo ? testo : "");
            }
            r.sql += " WHERE rowid=?" + std::to_string(n + 1);
            r.rowid = sqlite3_column_int64(st, 0);
            for (size_t c = 0; c < r.tipi.size() && r.variata < 0; ++c) {
                if (r.tipi[c] == SQLITE_TEXT && !r.testi[c].empty()) {
                    r.variata = int(c);
                    r.altro = r.testi[c];
                    r.altro[0] = r.altro[0] == '#' ? '@' : '#';
                }
            }
            righe.push_back(std::move(r));
        }
        sqlite3_finalize(st);
    }
    return righe;
}

// The statements of the raw writer, one per row, prepared once before the passes (as the layer
// keeps its statements).
std::vector<sqlite3_stmt*> PreparaGrezzo(sqlite3* db, const std::vector<RigaGrezza>& righe)
{
    std::vector<sqlite3_stmt*> st;
    for (const RigaGrezza& r : righe) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v3(db, r.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        st.push_back(s);
    }
    return st;
}

// A row's values bound to its statement, as a save takes them from the record in hand: the text
// that changes from one pass to the next in the form of this pass.
void LegaRiga(sqlite3_stmt* s, const RigaGrezza& r, int giro)
{
    for (size_t c = 0; c < r.tipi.size(); ++c) {
        const int n = int(c) + 1;
        const std::string& testo = int(c) == r.variata && giro % 2 ? r.altro : r.testi[c];
        switch (r.tipi[c]) {
        case SQLITE_NULL: sqlite3_bind_null(s, n); break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: sqlite3_bind_double(s, n, r.numeri[c]); break;
        default: sqlite3_bind_text(s, n, testo.c_str(), int(testo.size()), SQLITE_STATIC);
        }
    }
    sqlite3_bind_int64(s, int(r.tipi.size()) + 1, r.rowid);
}

// An open-file lock on the lock file beside the raw writer's copy, as the program's record locks.
bool Blocca(int fd, short tipo, off_t inizio, off_t lunghezza)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = inizio;
    fl.l_len = lunghezza;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The same rows written with the raw C API in one transaction; with a lock file, each row locked
// as it is written and the five tables held shared, all given back after the commit.
__attribute__((noinline)) double ScriviGrezzo(sqlite3* db, const std::vector<RigaGrezza>& righe,
                                              const std::vector<sqlite3_stmt*>& st, int giro, int blocchi = -1)
{
    QElapsedTimer t;
    t.start();
    constexpr off_t Tabelle = 5;
    constexpr off_t PrimaRiga = 4096;
    if (blocchi >= 0)
        for (off_t tab = 0; tab < Tabelle; ++tab)
            Blocca(blocchi, F_RDLCK, 64 + tab, 1);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; i < righe.size(); ++i) {
        if (blocchi >= 0 && !Blocca(blocchi, F_WRLCK, PrimaRiga + off_t(i) * 64, 2)) {
            std::fprintf(stderr, "blocco della riga non preso\n");
            std::exit(2);
        }
        const RigaGrezza& r = righe[i];
        sqlite3_stmt* s = st[i];
        if (s)
            LegaRiga(s, r, giro);
        if (!s || sqlite3_step(s) != SQLITE_DONE || sqlite3_changes(db) != 1) {
            std::fprintf(stderr, "scrittura grezza fallita: %s\n", s ? sqlite3_errmsg(db) : "statement not prepared");
            std::exit(2);
        }
        sqlite3_reset(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (blocchi >= 0) {
        Blocca(blocchi, F_UNLCK, PrimaRiga, off_t(righe.size()) * 64);
        Blocca(blocchi, F_UNLCK, 64, Tabelle);
    }
    return t.nsecsElapsed() / 1e6;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    forms::ScriptedResponder risposte;
    QTemporaryDir dir;
    const QString dogana = dir.path() + QStringLiteral("/dogana.mdb");
    const QString tabdog = dir.path() + QStringLiteral("/tabdog.mdb");
    dao::createDatabase(dogana, Schema("dogana.sql"));
    dao::createDatabase(tabdog, Schema("tabdog.sql"));
    shared::avvio.PercorsoIni = dir.path() + QStringLiteral("/SarvelEx.ini");
    if (argc > 1) {
        // The sort indexes of the declaration search (named "...Chiave"), all or all but one.
        const QString solo =
            argc > 2 && QLatin1String(argv[1]) == QLatin1String("solo") ? QString::fromUtf8(argv[2]) : QString();
        sqlite3* db = nullptr;
        sqlite3_open_v2(dogana.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        dao::detail::registerCollation(db);
        std::vector<QByteArray> via;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%Chiave'", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QByteArray nome = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (QString::fromUtf8(nome) != solo)
                via.push_back("DROP INDEX \"" + nome + "\"");
        }
        sqlite3_finalize(st);
        for (const QByteArray& d : via)
            sqlite3_exec(db, d.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::printf("sort indexes of the search: %s\n", solo.isEmpty() ? "none" : qPrintable(solo));
    }
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(dogana);
    shared::avvio.DbTabdog = dao::defaultWorkspace().openDatabase(tabdog);

    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    model::ApriTabArticoli(aperto.tabelle);
    model::ApriTabTributi(aperto.tabelle);
    model::ApriTabDocAll(aperto.tabelle);
    if (model::CreaModello(aperto.modello, aperto.tabelle) != 0) {
        std::fprintf(stderr, "creazione del modello fallita\n");
        return 2;
    }
    // The first save creates the rows of the articles; the passes measured rewrite them.
    if (!Scrivi(0) || !Leggi()) {
        std::fprintf(stderr, "scrittura fallita\n");
        return 2;
    }
    // The raw writer rewrites the same rows in a copy of the file, on a connection of its own,
    // synchronous and with the page cache of the layer: each writer keeps its own file and cache,
    // and the passes of the two alternate, so that both meet the machine in the same state.
    PreparaArticoli();
    const QString copia = dir.path() + QStringLiteral("/grezzo.mdb");
    if (!QFile::copy(dogana, copia)) {
        std::fprintf(stderr, "copia del file fallita\n");
        return 2;
    }
    sqlite3* grezzo = nullptr;
    sqlite3_open_v2(copia.toUtf8().constData(), &grezzo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    dao::detail::registerCollation(grezzo); // the text collation of the indexes the rows are in
    sqlite3_exec(grezzo, "PRAGMA synchronous=FULL; PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    const std::vector<RigaGrezza> righe = RigheModello(grezzo, aperto.modello.ChiaveModello);
    const std::vector<sqlite3_stmt*> istruzioni = PreparaGrezzo(grezzo, righe);
    const int blocchi = ::open((copia + QStringLiteral(".ldb")).toUtf8().constData(), O_RDWR | O_CREAT, 0600);
    if (blocchi < 0) {
        std::fprintf(stderr, "file dei blocchi non aperto\n");
        return 2;
    }
    const bool memoria = dir.path().startsWith(QLatin1String("/dev/shm"));

    // Each figure the median of its passes; the four of a round in an order drawn afresh each round
    // (the same draws every run), so that no side keeps the same place against a machine that
    // shares the cores in slices of a few milliseconds.
    const int giri = 200;
    std::vector<double> scritture, letture, grezze, bloccate;
    std::mt19937 sorte(61);
    int ordine[] = {0, 1, 2, 3};
    int passiGrezzi = 0; // each raw pass writes the other text of the one before
    for (int i = 1; i <= giri; ++i) {
        std::shuffle(std::begin(ordine), std::end(ordine), sorte);
        for (const int passo : ordine) {
            // Each pass starts on a slice of its own: on cores shared with another busy program
            // a pass is then cut by it no more often than the passes of the other side.
            ::sched_yield();
            QElapsedTimer t;
            t.start();
            switch (passo) {
            case 0:
                if (!Scrivi(i)) {
                    std::fprintf(stderr, "scrittura fallita\n");
                    return 2;
                }
                scritture.push_back(t.nsecsElapsed() / 1e6);
                break;
            case 1:
                if (!Leggi()) {
                    std::fprintf(stderr, "lettura fallita\n");
                    return 2;
                }
                letture.push_back(t.nsecsElapsed() / 1e6);
                break;
            case 2: grezze.push_back(ScriviGrezzo(grezzo, righe, istruzioni, ++passiGrezzi)); break;
            default: bloccate.push_back(ScriviGrezzo(grezzo, righe, istruzioni, ++passiGrezzi, blocchi));
            }
        }
    }
    for (sqlite3_stmt* s : istruzioni)
        sqlite3_finalize(s);
    sqlite3_close(grezzo);
    ::close(blocchi);
    const double grezza = Mediana(grezze);
    const double bloccata = Mediana(bloccate);
    // Each round's save against its own raw writes, side by side.
    std::vector<double> suGrezza, suBloccata;
    for (size_t i = 0; i < scritture.size(); ++i) {
        suGrezza.push_back(scritture[i] / grezze[i]);
        suBloccata.push_back(scritture[i] / bloccate[i]);
    }
    const double rapportoGrezzo = Mediana(suGrezza);
    const double rapporto = Mediana(suBloccata);
    constexpr double Fotogramma = 16; // one 60 Hz frame (ms)
    const double obiettivo = memoria ? 1.6 : 1.5;

    const double lettura = Mediana(letture);
    const double scrittura = Mediana(scritture);
    // Write under 20 ms; where the raw writer of the same rows with the same locks takes so long
    // that the ratio allowed would pass 20 ms (a disk whose syncs wait on other programs' writes:
    // 18 to 23 ms for that writer beside seven builds), the time is the disk's and the ratio
    // judges the write.
    constexpr double Scrittura = 20;
    const bool scritturaBuona = scrittura < Scrittura || bloccata * obiettivo >= Scrittura;
    std::printf("model read  (header, footer, 40 articles, documents, duties): median %.2f ms, best %.2f ms (target < "
                "%.0f ms)\n",
                lettura, *std::min_element(letture.begin(), letture.end()), Fotogramma);
    std::printf("model write (header, footer, 40 articles, documents, duties): median %.2f ms, best %.2f ms (target < "
                "%.0f ms%s)\n",
                scrittura, *std::min_element(scritture.begin(), scritture.end()), Scrittura,
                bloccata * obiettivo >= Scrittura ? ", the raw writer's syncs too slow for it: the ratio judges" : "");
    std::printf("raw C API, the same %zu rows in one transaction: median %.2f ms, best %.2f ms; layer/raw %.2f\n",
                righe.size(), grezza, *std::min_element(grezze.begin(), grezze.end()), rapportoGrezzo);
    std::printf("raw C API with the record locks of the layer: median %.2f ms, best %.2f ms; layer/raw %.2f (target "
                "%.1f, %s)\n",
                bloccata, *std::min_element(bloccate.begin(), bloccate.end()), rapporto, obiettivo,
                memoria ? "memory file system" : "disk");
    aperto.tabelle = {};
    shared::avvio = {};
    dao::resetDefaultWorkspace();
    return lettura < Fotogramma && scritturaBuona && rapporto <= obiettivo ? 0 : 1;
}
