// The party search over 100,000 parties: a name-prefix search that fills the list (the question
// after 300 rows answered No), and the same search run by the window's opening with a prefilled
// name, against the bare SQLite query of the same rows in the same run.
//
// The search is the window's own EstraiAnagrafiche on a loaded Cercacli (query through the data
// layer, the nine cells of each row, the grid); the opening is Cercacli's whole load (remembered
// layout, caption, prefill, search, list). The bare query prepares the same SQL with the same
// values on a plain connection and steps the rows the list shows, reading every column. Figures
// are medians of the runs, and the best run of each.
//
// Usage: bench_parties [runs]              table of the searches (exit status 1 when a search is
//                                          over 2x the bare query or 50 ms)
//        bench_parties [runs] parti [name]  where the time of one search of 300 rows goes ("R" by
//                                          default), and the whole opening with that name

#include "bench_comune.h"
#include "parties/Anagrafiche.h"
#include "parties/Cercacli.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/servizi/programma.h"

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

constexpr int Parti = 100000;

// Parties with names of 2 to 4 syllables and a company form, Italian VAT numbers or foreign codes.
void Riempi(const QString& file)
{
    sqlite3* db = banco::Apri(file);
    Esegui(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliIndirizzo, CliLocalita, CliCap,"
                       " CliProvincia, CliNazione, CliPartitaIva, CliCodiceFiscale, CliTelefono, CliContabile)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '010 555123', ?)",
                       -1, &st, nullptr);
    const char* const forme[] = {" SRL", " SPA", " SNC", " SAS"};
    for (int i = 1; i <= Parti; ++i) {
        const bool italiana = i % 5 != 0;
        const QByteArray ragione = (Nome(i, 2 + i % 3) + QLatin1String(forme[i % 4])).toUtf8();
        const QByteArray indirizzo =
            (QStringLiteral("VIA ") + Nome(i + 7, 3) + QStringLiteral(" ") + QString::number(i % 200)).toUtf8();
        const QByteArray localita = Nome(i + 13, 2).toUtf8();
        const QByteArray cap = QString::number(10000 + i % 89999).toUtf8();
        const QByteArray codice = QString::number(i).rightJustified(11, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, ragione.constData(), ragione.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, ragione.constData(), std::min<int>(20, int(ragione.size())), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, indirizzo.constData(), indirizzo.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, localita.constData(), localita.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, cap.constData(), cap.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, italiana ? "GE" : "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, italiana ? "IT" : "FR", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, italiana ? codice.constData() : "", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 10, italiana ? "" : codice.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 11, i % 50 == 0 ? "C" : "", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Esegui(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    const QString completo = dir.filePath(QStringLiteral("Completo.mdb"));
    const QString dogana = dir.filePath(QStringLiteral("dogana.mdb"));
    if (!banco::Crea(completo, QStringLiteral("Completo.sql")) || !banco::Crea(dogana, QStringLiteral("dogana.sql"))) {
        std::fprintf(stderr, "db/*.sql not found\n");
        return 2;
    }
    Riempi(completo);
    auto& a = shared::avvio;
    a.DittaCorrente = QStringLiteral("01");
    a.DbCompleto = dao::defaultWorkspace().openDatabase(completo);
    a.DbDogana = dao::defaultWorkspace().openDatabase(dogana);
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);

    sqlite3* nuda = banco::Apri(completo, SQLITE_OPEN_READONLY);

    if (argc > 2 && QLatin1String(argv[2]) == QLatin1String("parti")) {
        // Where the time of one search of 300 rows goes.
        const QString testo = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("R");
        parties::FiltriAnagrafiche f;
        f.ragione = testo;
        const auto q = parties::QueryAnagrafiche(f, QStringLiteral("IT"));
        parties::Cercacli w;
        w.Load();
        for (int g = 0; g < giri; ++g) {
            QElapsedTimer t;
            t.start();
            QStringList righe;
            a.DbCompleto->readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
                righe << parties::RigaAnagrafica(r, QStringLiteral("\t"));
                return righe.size() < parties::RighePerDomanda;
            });
            const double lette = t.nsecsElapsed() / 1e6;
            w.GridRic.setRows(2);
            const double vuota = t.nsecsElapsed() / 1e6;
            w.GridRic.AddItems(righe);
            const double griglia = t.nsecsElapsed() / 1e6;
            t.restart();
            QueryNuda(nuda, q, parties::RighePerDomanda);
            const double bare = t.nsecsElapsed() / 1e6;
            // The whole opening of a window with the name prefilled.
            parties::Cercacli aperta;
            shared::ClienteTrovato = {};
            shared::ClienteTrovato.CliRagsoc = testo;
            t.restart();
            aperta.Load();
            const double apertura = t.nsecsElapsed() / 1e6;
            aperta.Unload();
            std::printf("rows %.2f  empty %.2f  grid %.2f   bare %.2f   opening %.2f\n", lette, vuota - lette,
                        griglia - vuota, bare, apertura);
        }
        sqlite3_close(nuda);
        forms::setMsgBoxResponder(nullptr);
        return 0;
    }

    struct Esito {
        QString prova, testo;
        int righe;
        double lista, nuda;       // medians
        double listaMin, nudaMin; // best runs
    };
    std::vector<Esito> esiti;
    const QStringList prefissi = {"R", "RO", "ROMA", "ROMATO", "ZE", "ZEZE"};
    auto query = [](const QString& testo) {
        parties::FiltriAnagrafiche f;
        f.ragione = testo;
        return parties::QueryAnagrafiche(f, QStringLiteral("IT"));
    };

    // Searches on a loaded window: a change of the name box and ESTRAI.
    {
        parties::Cercacli w;
        w.Load();
        for (const QString& testo : prefissi) {
            std::vector<double> tl, tn;
            int righe = 0;
            for (int g = 0; g < giri + 1; ++g) {
                w.Btxt[3].setText(testo);
                QElapsedTimer t;
                t.start();
                w.EstraiAnagrafiche();
                const double l = t.nsecsElapsed() / 1e6;
                righe = w.Elenco().RigheTrovate();
                t.restart();
                QueryNuda(nuda, query(testo), righe);
                const double n = t.nsecsElapsed() / 1e6;
                if (g > 0) {
                    tl.push_back(l);
                    tn.push_back(n);
                }
            }
            esiti.push_back({QStringLiteral("ESTRAI"), testo, righe, Mediana(tl), Mediana(tn),
                             *std::min_element(tl.begin(), tl.end()), *std::min_element(tn.begin(), tn.end())});
        }
        w.Unload();
    }
    // The opening with a prefilled name: the whole load of the window.
    for (const QString& testo : prefissi) {
        std::vector<double> tl, tn;
        int righe = 0;
        for (int g = 0; g < giri + 1; ++g) {
            parties::Cercacli w;
            shared::ClienteTrovato = {};
            shared::ClienteTrovato.CliRagsoc = testo;
            QElapsedTimer t;
            t.start();
            w.Load();
            const double l = t.nsecsElapsed() / 1e6;
            righe = w.Elenco().RigheTrovate();
            w.Unload();
            t.restart();
            QueryNuda(nuda, query(testo), righe);
            const double n = t.nsecsElapsed() / 1e6;
            if (g > 0) {
                tl.push_back(l);
                tn.push_back(n);
            }
        }
        esiti.push_back({QStringLiteral("opening"), testo, righe, Mediana(tl), Mediana(tn),
                         *std::min_element(tl.begin(), tl.end()), *std::min_element(tn.begin(), tn.end())});
    }
    sqlite3_close(nuda);
    forms::setMsgBoxResponder(nullptr);

    int stato = 0;
    std::printf("| Search | Name typed | Rows listed | Window (ms) | Bare query (ms) | Ratio | Best window (ms) |"
                " Best bare (ms) |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Esito& e : esiti) {
        const double r = e.nuda > 0 ? e.lista / e.nuda : 0;
        const bool buono = e.lista < 50 && e.lista <= 2 * e.nuda;
        std::printf("| %s | \"%s\" | %d | %.2f | %.2f | %.2f%s | %.2f | %.2f |\n", qPrintable(e.prova),
                    qPrintable(e.testo), e.righe, e.lista, e.nuda, r, buono ? "" : " (over)", e.listaMin, e.nudaMin);
        if (!buono)
            stato = 1;
    }
    return stato;
}
