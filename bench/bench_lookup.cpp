// Refill of the lookup lists per keystroke: GesTab on a 100,000-row code table and GesLocalita on
// 100,000 localities, against the bare SQLite query of the same rows in the same run.
//
// Each keystroke runs the window's own refill (query, rows, sorted list of up to 1,000 rows; the
// long-list question answered No) up to the list painted. The texts are typed one character after the other, and each
// round starts again from the first text, as after selecting the box and typing anew. The bare query prepares the
// window's own SQL (through the code table's contains index or walk index where the window takes them) with the same
// values on a plain connection, steps every row, reads its columns and paints the rows in a list of
// the window's list's size and font (one size for every row, as the window's list), both lists
// with their rows laid out before the paint (bench_vista.h). Figures are medians of the runs,
// each ratio the median of the runs' ratios (the two sides side by side in each run).
//
// Usage: bench_lookup [runs]         table of the keystrokes (exit status 1 when a refill takes 16
//                                    ms or more, or over 2x the bare side and 1 ms more than it)
//        bench_lookup [runs] parti [code]   where the time of one refill of GesTab's code search
//                                           goes ("1" by default; the list filled from empty)
//        bench_lookup [runs] contiene       the contains searches of GesTab without the list, through
//                                           the code table's contains index or walk index, and by
//                                           the scan (exit status 1 when one is over 2 ms)

#include "bench_comune.h"
#include "bench_vista.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/dati/Elenchi.h"
#include "shared/finestre/GesLocalita.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using banco::Esegui;
using banco::Mediana;
using banco::Nome;
using banco::QueryNuda;

constexpr int Righe = 100000;

void Riempi(const QString& file)
{
    sqlite3* db = banco::Apri(file);
    Esegui(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO UNLOCODE (CODICE, Descrizione) VALUES (?, ?)", -1, &st, nullptr);
    for (int i = 0; i < Righe; ++i) {
        const QByteArray c = QString::number(i).rightJustified(5, QLatin1Char('0')).toUtf8();
        const QByteArray d = (QStringLiteral("PORTO DI ") + Nome(i, 3)).toUtf8();
        sqlite3_bind_text(st, 1, c.constData(), c.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, d.constData(), d.size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
                       "INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso)"
                       " VALUES (?, ?, 'LAZ', 'RM', '06')",
                       -1, &st, nullptr);
    for (int i = 0; i < Righe; ++i) {
        const QByteArray n = (Nome(i, 2 + i % 3) + QLatin1Char(' ') + QString::number(i)).toUtf8();
        const QByteArray cap = QString::number(i % 100000).rightJustified(5, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, cap.constData(), cap.size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Esegui(db, "COMMIT");
    sqlite3_close(db);
}

struct Esito {
    QString finestra;
    QString tasto;
    int righe;
    double lista;
    double nuda;
    double rapporto; // the median of the rounds' ratios, side by side
};

// Times each keystroke of a typed sequence: the window's refill (one change of its search box)
// and the bare query of the same rows, interleaved; the sequence is typed `giri` + 1 times and
// the first round only warms the caches. Each side goes first in every other round, so neither
// always follows the other's read of the text before.
void Misura(std::vector<Esito>& esiti, const QString& finestra, const QStringList& testi, int giri,
            const std::function<int(const QString&)>& riempi, const std::function<int(const QString&)>& nuda)
{
    std::vector<std::vector<double>> tl(testi.size()), tn(testi.size()), tr(testi.size());
    std::vector<int> righe(testi.size());
    for (int g = 0; g < giri + 1; ++g) {
        for (int i = 0; i < testi.size(); ++i) {
            const auto cronometra = [](const std::function<void()>& passo) {
                QElapsedTimer t;
                t.start();
                passo();
                return t.nsecsElapsed() / 1e6;
            };
            const auto finestraPassa = [&] { righe[i] = riempi(testi[i]); };
            const auto nudaPassa = [&] { nuda(testi[i]); };
            double a = 0, b = 0;
            if (g % 2 == 0) {
                a = cronometra(finestraPassa);
                b = cronometra(nudaPassa);
            } else {
                b = cronometra(nudaPassa);
                a = cronometra(finestraPassa);
            }
            if (g > 0) {
                tl[i].push_back(a);
                tn[i].push_back(b);
                tr[i].push_back(a / b);
            }
        }
    }
    for (int i = 0; i < testi.size(); ++i)
        esiti.push_back({finestra, testi[i], righe[i], Mediana(tl[i]), Mediana(tn[i]), Mediana(tr[i])});
}

} // namespace

int main(int argc, char** argv)
{
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    const int giri = banco::Giri(argc, argv, 15);

    QTemporaryDir dir;
    const QString file = banco::CreaTabdog(dir);
    if (file.isEmpty())
        return 2;
    Riempi(file);

    shared::avvio.PercorsoTabdog = file;
    shared::avvio.DbTabdog = dao::defaultWorkspace().openDatabase(file);
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);

    sqlite3* nuda = banco::Apri(file, SQLITE_OPEN_READONLY);

    if (argc > 2 && QLatin1String(argv[2]) == QLatin1String("contiene")) {
        // The contains search alone (the rows of the list read, no list filled): through the
        // table's contains index as the window chooses, against the scan of the same rows on the
        // same connection. Target: under 2 ms.
        dao::Database& db = *shared::avvio.DbTabdog;
        shared::IndiceGesTab(db, QStringLiteral("UNLOCODE"));
        const struct {
            const char* testo;
            int modo;
        } testi[] = {{"123", 1},  {"1234", 1},  {"1234X", 1}, {"POR", 2},    {"PORTO DI ROMA", 2}, {"ROM", 2},
                     {"ROMA", 2}, {"ROMAX", 2}, {"ZIA", 2},   {"ZIAZIA", 2}, {"DI ROMAT", 2}};
        auto leggi = [&](const shared::QueryElenco& q) {
            int n = 0;
            db.readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
                n += r.bytes(1).size() > 0;
                return r.row() < shared::MaxRigheElenco;
            });
            return n;
        };
        bool buono = true;
        std::printf("| typed | mode | rows | contains search (ms) | scan (ms) | through the index "
                    "|\n|---|---|---|---|---|---|\n");
        for (const auto& t : testi) {
            std::vector<double> ti, ts;
            int righe = 0;
            const char* via = "no (scan)";
            for (int g = 0; g < giri + 1; ++g) {
                QElapsedTimer c;
                c.start();
                const auto q = shared::QueryGesTab(db, QStringLiteral("UNLOCODE"), QString::fromLatin1(t.testo), t.modo,
                                                   QStringLiteral("E"), shared::MaxRigheElenco + 1);
                righe = leggi(q);
                const double a = c.nsecsElapsed() / 1e6;
                via = q.sql.contains(QLatin1String("MATCH"))        ? "yes"
                      : q.sql.contains(QLatin1String("INDEXED BY")) ? "walk index"
                                                                    : "no (scan)";
                c.restart();
                leggi(shared::QueryGesTab(QStringLiteral("UNLOCODE"), QString::fromLatin1(t.testo), t.modo,
                                          QStringLiteral("E"), shared::MaxRigheElenco + 1));
                const double b = c.nsecsElapsed() / 1e6;
                if (g > 0) {
                    ti.push_back(a);
                    ts.push_back(b);
                }
            }
            const double m = Mediana(ti);
            buono = buono && m < 2.0;
            std::printf("| \"%s\" | %s | %d | %.2f | %.2f | %s |\n", t.testo, t.modo == 2 ? "description" : "code",
                        righe, m, Mediana(ts), via);
        }
        forms::setMsgBoxResponder(nullptr);
        sqlite3_close_v2(nuda); // the statements kept by QueryNuda go with it
        shared::avvio = {};
        dao::resetDefaultWorkspace();
        return buono ? 0 : 1;
    }
    if (argc > 2 && QLatin1String(argv[2]) == QLatin1String("parti")) {
        // Where the time of one refill of 1,000 rows goes.
        const QString testo = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("1");
        const auto q =
            shared::QueryGesTab(QStringLiteral("UNLOCODE"), testo, 1, QStringLiteral("E"), shared::MaxRigheElenco + 1);
        shared::ricerche.NomeTabella = QStringLiteral("UNLOCODE");
        shared::GesTab w;
        w.Load();
        for (int g = 0; g < giri; ++g) {
            QElapsedTimer t;
            t.start();
            QStringList righe;
            righe.reserve(shared::MaxRigheElenco);
            double aperta = -1;
            shared::avvio.DbTabdog->readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
                if (aperta < 0)
                    aperta = t.nsecsElapsed() / 1e6; // the first row stepped
                if (r.row() == shared::MaxRigheElenco)
                    return false;
                righe << shared::RigaGesTab(r, 5, 35, 1);
                return true;
            });
            const double lette = t.nsecsElapsed() / 1e6;
            shared::OrdinaRighe(righe);
            const double ordinate = t.nsecsElapsed() / 1e6;
            w.Lista.Clear(); // a list filled from empty, the dearer case
            shared::RiempiLista(w.Lista, righe);
            const double lista = t.nsecsElapsed() / 1e6;
            t.restart();
            QueryNuda(nuda, q);
            std::printf("first row %.2f  rows %.2f  sort %.2f  list %.2f   bare %.2f\n", aperta, lette - aperta,
                        ordinate - lette, lista - ordinate, t.nsecsElapsed() / 1e6);
        }
        sqlite3_close_v2(nuda); // the statements kept by QueryNuda go with it
        forms::setMsgBoxResponder(nullptr);
        return 0;
    }
    std::vector<Esito> esiti;
    {
        shared::ricerche.NomeTabella = QStringLiteral("UNLOCODE");
        shared::GesTab w;
        w.Load();
        w.Show();
        forms::DoEvents();
        banco::Esposta(w.Lista.listView());
        banco::VistaNuda vista(false, *w.Lista.listView());
        // The bare side runs the window's own SQL: through the contains index or the walk index
        // where the window takes them, made once for each text (the first round only warms up).
        QHash<QString, shared::QueryElenco> sql;
        auto tasti = [&](forms::TextBox& box, int modo, const QStringList& testi) {
            Misura(
                esiti, QStringLiteral("GesTab") + (modo == 1 ? " code" : " description"), testi, giri,
                [&](const QString& testo) {
                    box.setText(testo);
                    banco::DipingiOra(w.Lista.listView());
                    return w.Lista.ListCount();
                },
                [&](const QString& testo) {
                    const QString chiave = QString::number(modo) + testo;
                    auto q = sql.constFind(chiave);
                    if (q == sql.constEnd())
                        q = sql.insert(chiave,
                                       shared::QueryGesTab(*shared::avvio.DbTabdog, QStringLiteral("UNLOCODE"), testo,
                                                           modo, QStringLiteral("E"), shared::MaxRigheElenco + 1));
                    std::vector<QStringList> righe;
                    const int n = QueryNuda(nuda, *q, INT_MAX, nullptr, &righe);
                    vista.Dipingi(righe);
                    return n;
                });
        };
        tasti(w.CodTab, 1, {"", "1", "12", "123", "1234", "12345", "1234X"});
        tasti(w.DescTab, 2, {"POR", "PORT", "PORTO DI ROMA", "ROM", "ROMA", "ROMAX", "ZIA", "ZIAZIA"});
        w.Unload();
    }
    {
        shared::GesLocalita w;
        w.Load();
        w.Show();
        forms::DoEvents();
        banco::Esposta(w.Lista.listView());
        banco::VistaNuda vista(false, *w.Lista.listView());
        Misura(
            esiti, QStringLiteral("GesLocalita"), {"", "R", "RO", "ROM", "ROMA", "ROMAT", "ROMATO", "ROMATOX"}, giri,
            [&](const QString& testo) {
                w.CodTab.setText(testo);
                banco::DipingiOra(w.Lista.listView());
                return w.Lista.ListCount();
            },
            [&](const QString& testo) {
                std::vector<QStringList> righe;
                const int n = QueryNuda(nuda, shared::QueryGesLocalita(testo, shared::MaxRigheElenco + 1), INT_MAX,
                                        nullptr, &righe);
                vista.Dipingi(righe);
                return n;
            });
        w.Unload();
    }
    sqlite3_close_v2(nuda); // the statements kept by QueryNuda go with it
    forms::setMsgBoxResponder(nullptr);

    bool ok = true;
    std::printf("| window | typed | rows listed | refill (ms) | bare query (ms) | ratio |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Esito& e : esiti) {
        const double r = e.rapporto;
        // Within a frame (60 Hz), and within 2x the bare side or 1 ms over it (the window's fixed
        // work per keystroke, which dominates a list of a few rows).
        const bool buono = e.lista < 16.0 && (r <= 2.0 || e.lista - e.nuda <= 1.0);
        ok = ok && buono;
        std::printf("| %s | \"%s\" | %d | %.2f | %.2f | %.2f%s |\n", qPrintable(e.finestra), qPrintable(e.tasto),
                    e.righe, e.lista, e.nuda, r, buono ? "" : " (over)");
    }
    shared::avvio = {};
    dao::resetDefaultWorkspace();
    return ok ? 0 : 1;
}
