// The declaration search over 100,000 stored declarations (1 to 5 articles each, an outcome row
// for 90% of them, exporters, tariff codes, register series and dates spread), against the same
// SQL on the raw C API in the same run.
//
// For each search: the query through the data layer (every row stepped, every column read as
// text) and the same SQL with the same values on a plain connection with the layer's page cache,
// collation and LIKE; and the window's own "&ESTRAI" (EstraiBolle on a shown CercaboM) up to the
// first paint of the list holding rows (the first screenful shown), and to its end (every row read,
// the total counted). Figures are the medians of the runs.
//
// Usage: bench_search [runs] [declarations]     table of the searches; exit status 1 when the data
//                                               layer takes over 2x the raw SQL, or the first
//                                               screenful comes 50 ms or more after ESTRAI (the
//                                               sort excepted)
//        bench_search [runs] [declarations] piano  the query plans

#include "bench_comune.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "search/CercaboM.h"
#include "search/LettureRicerca.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/programma.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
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

int Dichiarazioni = 100000;

double Giorno(int anno, int mese, int giorno) { return dao::dateToSerial(QDate(anno, mese, giorno)); }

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
        " Bol07CIN, Bol08Destinatario1, Bol14DichiarantePiva, Bol17CasellaA, Bol15CasellaA)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, 'N', 'EX', '1', ?, ?, ?, 'A01', ?, 'K', ?, '01234560991', ?, 'IT')",
        -1, &testata, nullptr);
    sqlite3_stmt* articolo = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2,"
                       " Bol33Addizionale1, Bol33Addizionale2) VALUES (?, ?, ?, '00', '', '')",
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
        const QByteArray pivaU =
            ((esportatore % 3 == 0 ? QStringLiteral("IT") : QString()) +
             QString::number((quint64(esportatore) * 7919ull * 104729ull) % 100000000000ull).rightJustified(11, '0'))
                .toUtf8();
        const QByteArray nome = (Nome(esportatore, 3) + QStringLiteral(" SRL")).toUtf8();
        const QByteArray destinatario = (Nome(esportatore + 11, 2) + QStringLiteral(" INC")).toUtf8();
        const QByteArray serie = QStringLiteral("PS%1").arg(1 + int(x % 20), 2, 10, QLatin1Char('0')).toUtf8();
        const double data = inizio + (k * 3653.0) / Dichiarazioni; // ten years, in key order
        const int articoli = 1 + int((x >> 8) % 5);
        sqlite3_bind_int(testata, 1, k);
        sqlite3_bind_double(testata, 2, data);
        sqlite3_bind_double(testata, 3, data + 1);
        sqlite3_bind_text(testata, 4, "076100", -1, SQLITE_STATIC);
        sqlite3_bind_text(testata, 5, serie.constData(), int(serie.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(testata, 6, int((quint64(k) * 7) % 999999) + 1);
        sqlite3_bind_double(testata, 7, data);
        sqlite3_bind_text(testata, 8, pivaU.constData(), int(pivaU.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(testata, 9, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(testata, 10, articoli);
        sqlite3_bind_int(testata, 11, k % 50000);
        sqlite3_bind_text(testata, 12, destinatario.constData(), int(destinatario.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(testata, 13, nazioni[x % 8], -1, SQLITE_STATIC);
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
    const char* nome;
    std::function<void(search::CercaboM&)> filtri;
    bool ordine = false; // a sort: the whole result is sorted before the first row comes
};

// The first paint of the list holding result rows, after `avvio`.
class PrimoDisegno : public QObject {
public:
    PrimoDisegno(search::CercaboM& w, QElapsedTimer& t) : w_(w), t_(t) {}
    double ms = -1;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && ms < 0 && w_.RigheRisultato() > 0)
            ms = double(t_.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    search::CercaboM& w_;
    QElapsedTimer& t_;
};

} // namespace

int main(int argc, char** argv)
{
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    const int giri = banco::Giri(argc, argv, 7);
    if (argc > 2 && atoi(argv[2]) > 0)
        Dichiarazioni = std::max(1000, atoi(argv[2]));
    const bool piano = argc > 3 && QLatin1String(argv[3]) == QLatin1String("piano");

    QTemporaryDir dir;
    const QString dogana = dir.filePath(QStringLiteral("dogana.mdb"));
    if (!banco::Crea(dogana, QStringLiteral("dogana.sql"))) {
        std::fprintf(stderr, "db/dogana.sql not found\n");
        return 2;
    }
    Riempi(dogana);
    auto& a = shared::avvio;
    a.DittaCorrente = QStringLiteral("01");
    a.TipoImEx = QStringLiteral("E");
    a.DbDogana = dao::defaultWorkspace().openDatabase(dogana);
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);
    sqlite3* nuda = banco::Apri(dogana, SQLITE_OPEN_READONLY);

    using search::CercaboM;
    const std::vector<Caso> casi = {
        {"blank filters", [](CercaboM&) {}},
        {"exporter prefix \"IT00\"", [](CercaboM& w) { w.Btxt[1].setText("IT00"); }},
        {"tariff prefix \"8471\"", [](CercaboM& w) { w.Btxt[20].setText("8471"); }},
        {"register numbers 100000 to 110000",
         [](CercaboM& w) {
             w.Btxt[31].setText("100000");
             w.Btxt[32].setText("110000");
         }},
        {"register dates 01/03/2020 to 31/03/2020",
         [](CercaboM& w) {
             w.Btxt[33].setText("01"), w.Btxt[34].setText("03"), w.Btxt[35].setText("2020");
             w.Btxt[36].setText("31"), w.Btxt[37].setText("03"), w.Btxt[38].setText("2020");
         }},
        {"detail ticked", [](CercaboM& w) { w.ArticoliSN.setValue(forms::vbChecked); }},
        {"sort by ESPORTATORE descending",
         [](CercaboM& w) {
             w.ColonnaOrdine = 2;
             w.PulsanteOrdine = 2;
         },
         true},
    };

    struct Esito {
        int righe = 0, bolle = 0;
        std::vector<double> strato, nudo, prima, tutta;
    };
    std::vector<Esito> esiti(casi.size());
    for (size_t i = 0; i < casi.size(); ++i) {
        CercaboM w;
        w.Show();
        forms::DoEvents();
        casi[i].filtri(w);
        QElapsedTimer t;
        PrimoDisegno disegno(w, t);
        w.GridRic.table()->viewport()->installEventFilter(&disegno);
        for (int g = 0; g < giri + 1; ++g) {
            // The window: ESTRAI up to the first screenful painted, and to its end.
            disegno.ms = -1;
            t.start();
            w.EstraiBolle();
            const double tutta = double(t.nsecsElapsed()) / 1e6;
            const double prima = disegno.ms;
            // The same query through the data layer and on the raw API.
            // Built as the window builds it, from its own boxes.
            const shared::QueryElenco q = [&] {
                search::FiltriBolle x;
                search::CaselleCercaboM().rileggi(w.Btxt, x);
                x.dettaglio = w.ArticoliSN.Value() == forms::vbChecked;
                x.colonna = w.ColonnaOrdine;
                x.pulsante = w.PulsanteOrdine;
                return search::QueryBolle(x, true, shared::Oggi());
            }();
            if (piano && g == 0) {
                sqlite3_stmt* st = nullptr;
                const QByteArray sql = ("EXPLAIN QUERY PLAN " + q.sql).toUtf8();
                sqlite3_prepare_v2(nuda, sql.constData(), -1, &st, nullptr);
                std::printf("%s\n", casi[i].nome);
                while (sqlite3_step(st) == SQLITE_ROW)
                    std::printf("   %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
                sqlite3_finalize(st);
            }
            t.restart();
            int righe = 0;
            a.DbDogana->readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
                for (int c = 0; c < r.count(); ++c)
                    (void)r.bytes(c);
                ++righe;
                return true;
            });
            const double strato = double(t.nsecsElapsed()) / 1e6;
            t.restart();
            QueryNuda(nuda, q);
            const double nudo = double(t.nsecsElapsed()) / 1e6;
            if (g > 0) {
                esiti[i].strato.push_back(strato);
                esiti[i].nudo.push_back(nudo);
                esiti[i].prima.push_back(prima);
                esiti[i].tutta.push_back(tutta);
            }
            esiti[i].righe = righe;
            esiti[i].bolle = w.TotaleBolle;
        }
        w.GridRic.table()->viewport()->removeEventFilter(&disegno);
        w.Unload();
    }
    sqlite3_close(nuda);
    forms::setMsgBoxResponder(nullptr);

    int stato = 0;
    std::printf("%d declarations, medians of %d runs\n\n", Dichiarazioni, giri);
    std::printf("| Search | Query rows | Declarations | Data layer (ms) | Raw SQL (ms) | Ratio | First screen (ms) |"
                " Whole ESTRAI (ms) |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (size_t i = 0; i < casi.size(); ++i) {
        const Esito& e = esiti[i];
        const double s = Mediana(e.strato), n = Mediana(e.nudo), p = Mediana(e.prima), t = Mediana(e.tutta);
        const double r = n > 0 ? s / n : 0;
        const bool rapporto = r <= 2.0;
        const bool schermo = casi[i].ordine || (p >= 0 && p < 50);
        std::printf("| %s | %d | %d | %.1f | %.1f | %.2f%s | %.1f%s | %.1f |\n", casi[i].nome, e.righe, e.bolle, s, n,
                    r, rapporto ? "" : " (over)", p, schermo ? "" : " (over)", t);
        if (!rapporto || !schermo)
            stato = 1;
    }
    return stato;
}
