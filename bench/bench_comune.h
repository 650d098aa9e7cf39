#pragma once
// What the benchmarks share: the answer No to every question, made-up names, a file made from a
// schema, the bare SQLite connection and query of a list (the same page cache, text collation and
// LIKE as the data layer's, the same LIMIT as the window's), the figures of the runs.

#include "platform/dao/dao.h"
#include "platform/dao/dao_internal.h"
#include "platform/forms/forms.h"
#include "shared/accesso/ElenchiRicerca.h"

#include <QFile>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <map>
#include <sched.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace banco {

// Every question answered No: a long list keeps its first rows.
class SempreNo : public forms::MsgBoxResponder {
public:
    int answer(const forms::ShownBox&) override { return forms::vbNo; }
};

// A made-up name of `sillabe` syllables, the same for the same `i`.
inline QString Nome(int i, int sillabe)
{
    static const char* const sillabe_[] = {"RO", "MA", "TO", "RI", "NO", "GE", "VA",  "LA", "SPE", "ZIA", "PA",  "DO",
                                           "VE", "NE", "BA", "RI", "CA", "TA", "NIA", "MI", "LA",  "FI",  "REN", "ZE"};
    constexpr unsigned n = sizeof(sillabe_) / sizeof(sillabe_[0]);
    QString s;
    unsigned x = unsigned(i) * 2654435761u;
    for (int k = 0; k < sillabe; ++k) {
        s += QLatin1String(sillabe_[x % n]);
        x = x / n + 7919u * unsigned(k + 1);
    }
    return s;
}

inline void Esegui(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
        std::exit(2);
    }
}

// A new file with the tables of db/`schema`; false when the schema is not found.
inline bool Crea(const QString& file, const QString& schema)
{
    QFile f(QStringLiteral(SARVEL_SOURCE_DIR "/db/") + schema);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    dao::createDatabase(file, QString::fromUtf8(f.readAll()));
    return true;
}

// A plain connection as the data layer sets up each file: opened without the connection's mutex
// (the layer's one thread), the program's text collation and LIKE (registerCollation replaces
// SQLite's own LIKE), a page cache of up to 32 MB, full syncs.
inline sqlite3* Apri(const QString& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    dao::detail::registerCollation(db);
    Esegui(db, "PRAGMA cache_size=-32768");
    Esegui(db, "PRAGMA synchronous=FULL");
    return db;
}

// A page of a list as the search windows read it: at most `righe` rows after the first `saltate`.
inline shared::QueryElenco Pagina(shared::QueryElenco q, int righe, qint64 saltate = 0)
{
    q.sql += QStringLiteral(" LIMIT ? OFFSET ?");
    q.parametri << righe << saltate;
    return q;
}

// The same SQL and values on a plain connection, its statement kept from one call to the next:
// the first `limite` rows stepped, every column read as text. The rows read (0 when they held no text at all);
// `primo`, when given, gets the first row's first column as a number; `righe` the rows' texts (for a
// bare view to paint them).
inline int QueryNuda(sqlite3* db, const shared::QueryElenco& q, int limite = INT_MAX, qint64* primo = nullptr,
                     std::vector<QStringList>* righe = nullptr)
{
    // Each text prepared once on its connection and reused, as the data layer keeps its
    // statements (a connection with statements kept is closed with sqlite3_close_v2).
    static std::map<std::pair<sqlite3*, QByteArray>, sqlite3_stmt*> preparate;
    const QByteArray sql = q.sql.toUtf8();
    sqlite3_stmt*& st = preparate[{db, sql}];
    if (!st && sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
                   SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Each value bound as its type, as the data layer binds it.
    std::vector<QByteArray> valori;
    valori.reserve(size_t(q.parametri.size()));
    for (int i = 0; i < q.parametri.size(); ++i) {
        const QVariant& v = q.parametri[i];
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
        case QMetaType::Double: sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        default:
            if (v.isNull() && v.typeId() != QMetaType::QString) {
                sqlite3_bind_null(st, i + 1);
                break;
            }
            valori.push_back(v.toString().toUtf8());
            sqlite3_bind_text(st, i + 1, valori.back().constData(), int(valori.back().size()), SQLITE_STATIC);
        }
    }
    int n = 0;
    size_t byte = 0;
    while (n < limite && sqlite3_step(st) == SQLITE_ROW) {
        if (n == 0 && primo)
            *primo = sqlite3_column_int64(st, 0);
        if (righe)
            righe->emplace_back();
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            byte += t ? size_t(sqlite3_column_bytes(st, c)) : 0;
            if (righe)
                righe->back() << QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c));
        }
        ++n;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st); // `valori` goes now
    return byte > 0 ? n : 0;
}

// The two sides of a pass in turn: `a` first in the even passes, `b` first in the odd ones, so
// that neither always follows the other's work (and a slow moment of the machine falls on either).
inline void AVicenda(int passo, const std::function<void()>& a, const std::function<void()>& b)
{
    if (passo % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak and present resident memory of the process, in KiB (VmHWM and VmRSS).
struct Memoria {
    long picco = 0, attuale = 0;
};
inline Memoria MemoriaProcesso()
{
    Memoria m;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& riga : f.readAll().split('\n')) {
        if (riga.startsWith("VmHWM:"))
            m.picco = riga.mid(6).trimmed().split(' ').first().toLong();
        else if (riga.startsWith("VmRSS:"))
            m.attuale = riga.mid(6).trimmed().split(' ').first().toLong();
    }
    return m;
}

// Windows drawn off screen unless the caller chose a platform; before the QApplication.
inline void SenzaSchermo()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The number of timed runs: the first argument, at least 1, or `base`.
// Gives the core to whatever else waits for it, before a timed pass: on a core shared with other
// work, a pass of a few milliseconds then starts on a time slice of its own instead of taking in
// another program's slice wherever the loop's rhythm puts it.
inline void Cedi() { sched_yield(); }

inline int Giri(int argc, char** argv, int base) { return argc > 1 ? std::max(1, atoi(argv[1])) : base; }

// A code-table file made from its schema in `dir`; empty when the schema is missing (said on stderr).
inline QString CreaTabdog(const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("tabdog.mdb"));
    if (!Crea(file, QStringLiteral("tabdog.sql"))) {
        std::fprintf(stderr, "db/tabdog.sql not found\n");
        return QString();
    }
    return file;
}

} // namespace banco
