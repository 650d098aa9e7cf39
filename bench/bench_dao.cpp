// The data-access layer against the raw SQLite C API doing the same work in the same run.
// Prints the time of each operation and its ratio to raw SQLite; exit status 1 when an operation
// takes over twice the raw API's time (the median of the passes' ratios), 2 when a SQLite call
// fails.
#include "platform/dao/dao.h"
#include "platform/dao/dao_internal.h" // the collation, for the raw connection

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

const char* kSchema = R"(
CREATE TABLE Codici (CODICE TEXT(10) COLLATE JETTEXT, Descrizione TEXT(40) COLLATE JETTEXT, Valore DOUBLE);
CREATE UNIQUE INDEX "Codici.primaria" ON Codici(CODICE);
CREATE TABLE Voci (CODICE TEXT(10) COLLATE JETTEXT, Descrizione TEXT(40) COLLATE JETTEXT);
CREATE UNIQUE INDEX "Voci.primaria" ON Voci(CODICE);
CREATE TABLE Articoli (BolBaseRif LONG NOT NULL, Bol32Articolo BYTE NOT NULL, Descr TEXT(40) COLLATE JETTEXT,
  Valore DOUBLE);
CREATE UNIQUE INDEX "Articoli.primaria" ON Articoli(BolBaseRif, Bol32Articolo);
)";

QString code(int i) { return QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')); }

QString voce(int i)
{
    return QStringLiteral("P%1%2").arg(i / 1000, 2, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0'));
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
    return st;
}

void bindText(sqlite3_stmt* st, int i, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* st, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

// The layer's and the raw API's passes in turn, each side going first in every other pass, each
// pass `rounds` calls: the times are each side's median pass, in microseconds a call, the ratio
// the median of the ratios of the passes taken side by side, so a slow minute of the machine that
// falls on one side's pass alone does not make it. `dopo` runs after each of the layer's passes,
// untimed: a walk of the layer keeps its read open until a seek, and the raw side's write would
// wait on it.
struct Tempi {
    double layer, raw, ratio;
};
Tempi measureInTurn(int rounds, const std::function<void(int)>& raw, const std::function<void(int)>& layer,
                    const std::function<void()>& dopo = {})
{
    const auto pass = [rounds](const std::function<void(int)>& f, int p) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i)
            f(p * rounds + i);
        return double(t.nsecsElapsed()) / 1000.0 / rounds;
    };
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> raws, layers, ratios;
    for (int p = 0; p < 5; ++p) {
        double r = 0, l = 0;
        const auto layerPass = [&] {
            l = pass(layer, p);
            if (dopo)
                dopo();
        };
        if (p % 2 == 0) {
            r = pass(raw, p);
            layerPass();
        } else {
            layerPass();
            r = pass(raw, p);
        }
        raws.push_back(r);
        layers.push_back(l);
        ratios.push_back(l / r);
    }
    return {median(layers), median(raws), median(ratios)};
}

struct Result {
    const char* what;
    Tempi tempi;
};
// Every operation within twice the raw API.
constexpr double kTarget = 2.0;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + "/bench-dao-XXXXXX");
    const QString path = dir.filePath("dogana.mdb");
    dao::createDatabase(path, kSchema);

    sqlite3* raw = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), raw);
    dao::detail::registerCollation(raw);
    sqlite3_busy_timeout(raw, 10000);
    // The page cache the layer gives each of its files.
    check(sqlite3_exec(raw, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr), raw);
    {
        check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), raw);
        sqlite3_stmt* ins = prepare(raw, "INSERT INTO Codici VALUES (?, ?, ?)");
        for (int i = 0; i < 100000; ++i) {
            bindText(ins, 1, code(i));
            bindText(ins, 2, QStringLiteral("Descrizione del codice %1").arg(i));
            sqlite3_bind_double(ins, 3, i * 1.5);
            check(sqlite3_step(ins), raw);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        ins = prepare(raw, "INSERT INTO Voci VALUES (?, ?)");
        for (int i = 0; i < 20000; ++i) {
            bindText(ins, 1, voce(i));
            bindText(ins, 2, QStringLiteral("Voce %1").arg(i));
            check(sqlite3_step(ins), raw);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    }

    dao::Workspace& ws = dao::defaultWorkspace();
    auto db = ws.openDatabase(path);
    auto rs = db->openTable("Codici");
    rs->setIndex("primaria");
    auto articoli = db->openTable("Articoli");
    articoli->setIndex("primaria");

    QRandomGenerator rnd(42);
    std::vector<int> keys(30000);
    for (int& k : keys)
        k = int(rnd.bounded(100000));
    qint64 sink = 0;
    std::vector<Result> results;
    // An argument runs only the operations whose name contains it ("walk", "Seek", ...).
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto wanted = [&](const char* what) {
        return only.isEmpty() || QString::fromUtf8(what).contains(only, Qt::CaseInsensitive);
    };

    // Seek "=" on a 100,000-row table and read a field.
    if (wanted("Seek \"=\" on 100,000 rows")) {
        sqlite3_stmt* st = prepare(raw, "SELECT rowid, CODICE, Descrizione, Valore FROM Codici WHERE CODICE = ?1");
        const Tempi tempi = measureInTurn(
            6000,
            [&](int i) {
                bindText(st, 1, code(keys[size_t(i)]));
                if (sqlite3_step(st) == SQLITE_ROW)
                    sink += columnText(st, 2).size();
                sqlite3_reset(st);
            },
            [&](int i) {
                rs->seek("=", code(keys[size_t(i)]));
                if (!rs->noMatch())
                    sink += rs->field("Descrizione").text().size();
            });
        sqlite3_finalize(st);
        results.push_back({"Seek \"=\" on 100,000 rows", tempi});
    }

    // Both connections read the table once before the walks, so neither pays for pages the other
    // has in its cache (alone, the layer's connection would start cold and the raw one warm).
    if (wanted("MoveNext walk of 1,000 rows") || wanted("Seek and a 10-row walk")) {
        sqlite3_stmt* all = prepare(raw, "SELECT Descrizione FROM Codici ORDER BY CODICE");
        while (sqlite3_step(all) == SQLITE_ROW)
            sink += sqlite3_column_bytes(all, 0);
        sqlite3_finalize(all);
        rs->moveFirst();
        for (; !rs->eof(); rs->moveNext())
            sink += rs->field("Descrizione").text().size();
    }

    // A Seek ">=" and a walk of `rows` rows in index order from it, reading a field of each row.
    auto walk = [&](const char* name, int rows, int passes) {
        if (!wanted(name))
            return;
        const QByteArray sql = "SELECT rowid, CODICE, Descrizione, Valore FROM Codici WHERE CODICE >= ?1 "
                               "ORDER BY CODICE LIMIT " +
                               QByteArray::number(rows);
        sqlite3_stmt* st = prepare(raw, sql.constData());
        // A walk keeps its read open until a seek, a write or the event loop: ended after each
        // of the layer's passes, and before the raw connection writes the file below.
        const Tempi tempi = measureInTurn(
            passes,
            [&](int i) {
                bindText(st, 1, code(keys[size_t(i)] % 90000));
                while (sqlite3_step(st) == SQLITE_ROW)
                    sink += columnText(st, 2).size();
                sqlite3_reset(st);
            },
            [&](int i) {
                rs->seek(">=", code(keys[size_t(i)] % 90000));
                for (int n = 0; n < rows && !rs->eof(); ++n) {
                    sink += rs->field("Descrizione").text().size();
                    rs->moveNext();
                }
            },
            [&] { rs->seek("=", code(0)); });
        sqlite3_finalize(st);
        results.push_back({name, tempi});
    };
    walk("MoveNext walk of 1,000 rows", 1000, 30);
    walk("Seek and a 10-row walk", 10, 3000);

    // Snapshot of a code prefix (1,000 rows of 20,000) with BETWEEN, read through.
    if (wanted("Prefix snapshot, 1,000 of 20,000 rows")) {
        const char* sql = "SELECT CODICE, Descrizione FROM Voci WHERE CODICE BETWEEN ?1 AND ?2 ORDER BY CODICE";
        sqlite3_stmt* st = prepare(raw, sql);
        auto prefix = [](int i) { return QStringLiteral("P%1").arg(i % 20, 2, 10, QLatin1Char('0')); };
        const Tempi tempi = measureInTurn(
            30,
            [&](int i) {
                bindText(st, 1, prefix(i));
                bindText(st, 2, prefix(i) + "zzzz");
                while (sqlite3_step(st) == SQLITE_ROW)
                    sink += columnText(st, 1).size();
                sqlite3_reset(st);
            },
            [&](int i) {
                auto snap = db->openSnapshot(sql, {prefix(i), prefix(i) + "zzzz"});
                for (; !snap->eof(); snap->moveNext())
                    sink += snap->field("Descrizione").text().size();
            });
        sqlite3_finalize(st);
        results.push_back({"Prefix snapshot, 1,000 of 20,000 rows", tempi});
    }

    // Edit + Update of one row (autocommit: each one is written to disk).
    if (wanted("Edit + Update of one row")) {
        sqlite3_stmt* st = prepare(raw, "UPDATE Codici SET Descrizione = ?1 WHERE CODICE = ?2");
        const Tempi tempi = measureInTurn(
            100,
            [&](int i) {
                bindText(st, 1, QStringLiteral("Raw %1").arg(i));
                bindText(st, 2, code(keys[size_t(i)]));
                check(sqlite3_step(st), raw);
                sqlite3_reset(st);
            },
            [&](int i) {
                rs->seek("=", code(keys[size_t(i)]));
                rs->edit();
                rs->field("Descrizione") = QStringLiteral("Layer %1").arg(i);
                rs->update();
            });
        sqlite3_finalize(st);
        results.push_back({"Edit + Update of one row", tempi});
    }

    // 40 rows inserted in one transaction (the articles of a model).
    if (wanted("40-row insert in one transaction")) {
        int model = 0;
        sqlite3_stmt* st =
            prepare(raw, "INSERT INTO Articoli (BolBaseRif, Bol32Articolo, Descr, Valore) VALUES (?1, ?2, ?3, ?4)");
        const Tempi tempi = measureInTurn(
            30,
            [&](int) {
                ++model;
                check(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), raw);
                for (int a = 1; a <= 40; ++a) {
                    sqlite3_bind_int64(st, 1, model);
                    sqlite3_bind_int64(st, 2, a);
                    bindText(st, 3, QStringLiteral("Articolo %1").arg(a));
                    sqlite3_bind_double(st, 4, a * 2.5);
                    check(sqlite3_step(st), raw);
                    sqlite3_reset(st);
                }
                check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
            },
            [&](int) {
                ++model;
                dao::Transaction t(ws);
                for (int a = 1; a <= 40; ++a) {
                    articoli->addNew();
                    articoli->field("BolBaseRif") = model;
                    articoli->field("Bol32Articolo") = a;
                    articoli->field("Descr") = QStringLiteral("Articolo %1").arg(a);
                    articoli->field("Valore") = a * 2.5;
                    articoli->update();
                }
                t.commit();
            });
        sqlite3_finalize(st);
        results.push_back({"40-row insert in one transaction", tempi});
    }

    std::printf("%-40s %12s %12s %7s\n", "operation", "layer (us)", "raw (us)", "ratio");
    int status = 0;
    for (const Result& x : results) {
        const bool over = x.tempi.ratio > kTarget;
        std::printf("%-40s %12.1f %12.1f %7.2f%s\n", x.what, x.tempi.layer, x.tempi.raw, x.tempi.ratio,
                    over ? " (over)" : "");
        if (over)
            status = 1;
    }
    std::printf("\nTarget: every operation within %.1fx the raw API\n", kTarget);
    std::fprintf(stderr, "(%lld)\n", static_cast<long long>(sink));
    rs.reset();
    articoli.reset();
    db.reset();
    sqlite3_close(raw);
    return status;
}
