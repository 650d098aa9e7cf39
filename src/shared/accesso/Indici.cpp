#include "shared/dati/Indici.h"

#include "platform/os/traccia.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace shared {

namespace {

// The file's own schema, "alias".: the workspace attaches several files.
QString Schema(dao::Database& db)
{
    return QLatin1Char('"') + QString(db.alias()).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QStringLiteral("\".");
}

QString Tabella(const Indice& i)
{
    const QString colonne = QLatin1String(i.colonne);
    return colonne.left(colonne.indexOf(QLatin1Char('(')));
}

int Colonne(const Indice& i) { return int(QByteArrayView(i.colonne).count(',')) + 1; }

// Steps of the engine between two notices, and the steps an index takes a row of its table
// (the table read, then the sorted keys written: about eight, and one a column).
constexpr int kPassi = 1000;
int PassiPerRiga(const Indice& i) { return 8 + Colonne(i); }

// How long the making waits for another program that holds the file without making an index.
constexpr int kAttesaSenzaProgressi = 30000;
// A try's wait for the file while another program holds it: short, so that the window is
// painted again between tries.
constexpr int kAttesaTentativo = 250;

} // namespace

std::vector<Indice> IndiciMancanti(dao::Database& db, std::span<const Indice> indici)
{
    QSet<QString> presenti;
    db.readRows(QStringLiteral("SELECT name FROM ") + Schema(db) + QStringLiteral("sqlite_master WHERE type = 'index'"),
                {}, [&](const dao::TextRow& r) {
                    presenti.insert(r.text(0));
                    return true;
                });
    std::vector<Indice> mancanti;
    for (const Indice& i : indici)
        if (!presenti.contains(QLatin1String(i.nome)))
            mancanti.push_back(i);
    return mancanti;
}

void CreaIndici(dao::Database& db, std::span<const Indice> indici, const AvanzamentoIndici& avanzamento)
{
    std::vector<Indice> mancanti;
    try {
        mancanti = IndiciMancanti(db, indici);
    } catch (const dao::Error& scartato) {
        // A schema that cannot be read now: the making is tried again at the next opening.
        SARVEL_ERRORE_ATTESO(scartato);
        return;
    }
    if (mancanti.empty())
        return;
    const QString schema = Schema(db);
    // The rows of each table, read from its last row number (no scan of a large table).
    QHash<QString, qint64> righe;
    qint64 totale = 0;
    for (const Indice& i : mancanti) {
        const QString t = Tabella(i);
        if (!righe.contains(t)) {
            qint64 n = 0;
            try {
                db.readRows(QStringLiteral("SELECT max(rowid) FROM ") + schema + t, {}, [&](const dao::TextRow& r) {
                    n = r.isNull(0) ? 0 : r.text(0).toLongLong();
                    return false;
                });
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_ATTESO(scartato); // only the bar's steps depend on it
            }
            righe.insert(t, std::max<qint64>(n, 1));
        }
        totale += righe.value(t);
    }
    qint64 fatto = 0;
    qint64 mostrato = 0; // the bar never goes back
    auto avvisa = [&](qint64 f) {
        mostrato = std::max(mostrato, std::min(f, totale));
        if (avanzamento)
            avanzamento(mostrato, totale);
    };
    avvisa(0);

    // The waits and the notice are the database's own workspace's (a search's file may be open in
    // another than the program's default).
    dao::Workspace& ws = db.workspace();
    const int attesa = ws.busyTimeout();
    ws.setBusyTimeout(kAttesaTentativo);
    struct Ripristino {
        dao::Workspace& ws;
        int attesa;
        ~Ripristino()
        {
            ws.setProgressNotice({});
            ws.setBusyTimeout(attesa);
        }
    } ripristino{ws, attesa};

    QElapsedTimer senzaProgressi;
    senzaProgressi.start();
    size_t rimasti = mancanti.size();
    for (size_t n = 0; n < mancanti.size(); ++n) {
        const Indice& i = mancanti[n];
        const qint64 peso = righe.value(Tabella(i));
        const qint64 passiAttesi = std::max<qint64>(1, peso * PassiPerRiga(i));
        qint64 passi = 0;
        // The bar moves within an index as the engine steps through it; the last tenth waits for
        // the index to be committed.
        ws.setProgressNotice(
            [&] {
                passi += kPassi;
                avvisa(fatto + std::min(peso * 9 / 10, peso * passi / passiAttesi));
            },
            kPassi);
        for (;;) {
            // Each try waits its own while: the making waits as long as indexes appear.
            dao::newWaitBudget();
            try {
                db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + schema + QLatin1Char('"') +
                           QLatin1String(i.nome) + QStringLiteral("\" ON ") + QLatin1String(i.colonne));
                break;
            } catch (const dao::Error& e) {
                if (e.number() != dao::errCurrentlyLocked) {
                    // A file opened read-only, or one that cannot be written: the searches work
                    // without the indexes.
                    SARVEL_ERRORE_ATTESO(e);
                    avvisa(totale);
                    return;
                }
            }
            // Another program holds the file: it may be making these indexes itself (a second
            // program opening the same company), so the making waits while indexes appear.
            size_t ora = rimasti;
            qint64 fattoAltrove = fatto;
            try {
                const std::vector<Indice> ancora = IndiciMancanti(db, mancanti);
                ora = ancora.size();
                fattoAltrove = totale;
                for (const Indice& a : ancora)
                    fattoAltrove -= righe.value(Tabella(a));
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_ATTESO(scartato); // the schema is being written: no news yet
            }
            avvisa(std::max(fatto, fattoAltrove));
            if (ora < rimasti) {
                rimasti = ora;
                senzaProgressi.restart();
            } else if (senzaProgressi.elapsed() > kAttesaSenzaProgressi) {
                qCInfo(os::traccia) << "Indici di ricerca non creati:" << db.path() << "tenuto da un altro programma";
                avvisa(totale);
                return;
            }
        }
        fatto += peso;
        rimasti = std::min(rimasti, mancanti.size() - n - 1);
        senzaProgressi.restart();
        avvisa(fatto);
    }
}

void ComponiTesti(dao::Database& db, std::span<const ColonnaTesto> colonne, const AvanzamentoIndici& avanzamento)
{
    const QString schema = Schema(db);
    const auto dove = [](const ColonnaTesto& c) {
        return QStringLiteral(" WHERE scomposto(%1)").arg(QLatin1String(c.colonna));
    };
    // The rows to change, counted first: the window shows only when there is work. A table is
    // read once for all its columns; a column is counted alone only when the table has such rows.
    const auto conta = [&](const char* tabella, const QString& condizione) {
        qint64 n = 0;
        db.readRows(QStringLiteral("SELECT count(*) FROM ") + schema + QLatin1String(tabella) + condizione, {},
                    [&](const dao::TextRow& r) {
                        n = r.text(0).toLongLong();
                        return false;
                    });
        return n;
    };
    std::vector<qint64> righe(colonne.size(), 0);
    qint64 totale = 0;
    try {
        std::vector<char> lette(colonne.size(), 0);
        for (size_t i = 0; i < colonne.size(); ++i) {
            if (lette[i])
                continue;
            std::vector<size_t> stessa;
            QStringList condizioni;
            for (size_t j = i; j < colonne.size(); ++j)
                if (std::strcmp(colonne[j].tabella, colonne[i].tabella) == 0) {
                    lette[j] = 1;
                    stessa.push_back(j);
                    condizioni << QStringLiteral("scomposto(%1)").arg(QLatin1String(colonne[j].colonna));
                }
            if (conta(colonne[i].tabella, QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" OR "))) == 0)
                continue;
            for (const size_t j : stessa) {
                righe[j] = conta(colonne[j].tabella, dove(colonne[j]));
                totale += righe[j];
            }
        }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato); // tried again at the next opening
        return;
    }
    if (totale == 0)
        return;
    qint64 fatto = 0;
    if (avanzamento)
        avanzamento(0, totale);
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i] == 0)
            continue;
        const ColonnaTesto& c = colonne[i];
        try {
            db.execute(QStringLiteral("UPDATE OR IGNORE ") + schema + QLatin1String(c.tabella) +
                       QStringLiteral(" SET %1 = composto(%1)").arg(QLatin1String(c.colonna)) + dove(c));
        } catch (const dao::Error& scartato) {
            // Held by another program, or read-only: the next opening tries again.
            SARVEL_ERRORE_ATTESO(scartato);
        }
        fatto += righe[i];
        if (avanzamento)
            avanzamento(fatto, totale);
    }
}

} // namespace shared
