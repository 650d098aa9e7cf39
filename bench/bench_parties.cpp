// The party search over 300,000 parties: prefix searches that fill the list (the question after
// 300 rows answered No), and the same searches run by the window's opening with a prefilled name,
// against the same SQL on the raw C API in the same run.
//
// The search is the window's own EstraiAnagrafiche on a shown Cercacli (the count that chooses
// how the list is read, the page query through the data layer, the nine cells of each row, the
// grid, up to its paint); the opening is Cercacli's whole load (remembered layout, caption, prefill, search,
// list). The raw side runs the same SQL with the same values (the count when the window runs it,
// and the page with its LIMIT and OFFSET) on a plain connection with the layer's page cache,
// collation and LIKE, stepping every row and reading every column, and paints the rows in a grid
// of the window's grid's size and font (the opening's raw side paints nothing: the window's load
// is timed whole, its fixed cost with it). The last column is the raw
// range query that sorts every match (the list's query before its plan was chosen by the count).
// The window and the raw side take turns, each going first in every other run. Figures are the
// medians of the runs (31 by default), the ratio the median of the runs' ratios, each timed pass
// started on a time slice of its own (banco::Cedi).
//
// Usage: bench_parties [runs] [parties]   table of the searches; exit status 1 when a search
//                                         (ESTRAI) takes 16 ms or more where the raw SQL painting
//                                         its rows takes under 16 / 1.5 ms (longer: the ratio
//                                         alone), or over 1.5x the raw SQL and 0.5 ms
//                                         more than it (the window's fixed work per call)
//        bench_parties [runs] parti [name] where the time of one search of 300 rows goes ("R" by
//                                          default), and the whole opening with that name

#include "bench_comune.h"
#include "bench_vista.h"
#include "parties/dati/AccessoDiretto.h"
#include "parties/Cercacli.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using banco::Esegui;
using banco::Mediana;
using banco::Nome;
using banco::QueryNuda;

int Parti = 300000;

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
        // Identifiers drawn apart from the party code, as a registry's are, never beginning with
        // "99"; the last 80,000 parties' VAT numbers are "99" and their code: a prefix whose
        // matches all come at the end of the code order, the walk's worst case.
        const bool inCoda = i > Parti - 80000;
        const QByteArray codice =
            (inCoda
                 ? QStringLiteral("99") + QString::number(i).rightJustified(9, QLatin1Char('0'))
                 : QString::number((quint64(i) * 2654435761ull) % 99000000000ull).rightJustified(11, QLatin1Char('0')))
                .toUtf8();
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
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    const int giri = banco::Giri(argc, argv, 31);
    if (argc > 2 && atoi(argv[2]) > 0)
        Parti = std::max(1000, atoi(argv[2]));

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
        const auto q = parties::QueryAnagrafiche(*a.DbCompleto, f, QStringLiteral("IT"));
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
            QueryNuda(nuda, banco::Pagina(q, parties::RighePerDomanda), parties::RighePerDomanda);
            const double bare = t.nsecsElapsed() / 1e6;
            // The whole opening of a window with the name prefilled.
            parties::Cercacli aperta;
            shared::ricerche.ClienteTrovato = {};
            shared::ricerche.ClienteTrovato.CliRagsoc = testo;
            t.restart();
            aperta.Load();
            const double apertura = t.nsecsElapsed() / 1e6;
            aperta.Unload();
            std::printf("rows %.2f  empty %.2f  grid %.2f   bare %.2f   opening %.2f\n", lette, vuota - lette,
                        griglia - vuota, bare, apertura);
        }
        sqlite3_close_v2(nuda); // the statements kept by QueryNuda go with it
        forms::setMsgBoxResponder(nullptr);
        return 0;
    }

    struct Esito {
        QString prova, testo;
        int righe;
        std::vector<double> lista, nuda, rapporto, prima; // prima: the range query sorting every match
    };
    std::vector<Esito> esiti;
    std::vector<parties::FiltriAnagrafiche> ricerche;
    for (const char* nome : {"R", "RO", "ROMA", "ROMATO", "ZE", "ZEZE"}) {
        parties::FiltriAnagrafiche f;
        f.ragione = QLatin1String(nome);
        ricerche.push_back(f);
    }
    for (const char* codice : {"0", "01", "012", "0123", "99"}) {
        parties::FiltriAnagrafiche f;
        f.codice = QLatin1String(codice);
        ricerche.push_back(f);
    }
    const auto descrizione = [](const parties::FiltriAnagrafiche& f) {
        return f.codice.isEmpty() ? QStringLiteral("name \"%1\"").arg(f.ragione)
                                  : QStringLiteral("VAT number \"%1\"").arg(f.codice);
    };
    // The same SQL on the raw API: the count when the window runs one, the walk's start when it
    // walks, then the page.
    // The bare side paints the rows it read in a grid of the window's grid's size.
    std::unique_ptr<banco::VistaNuda> vista;
    const auto nudaDi = [&](const parties::FiltriAnagrafiche& f, int righe) {
        const shared::QueryElenco conteggio = parties::ConteggioAnagrafiche(f, QStringLiteral("IT"));
        if (!conteggio.sql.isEmpty())
            QueryNuda(nuda, conteggio);
        const auto q = parties::QueryAnagrafiche(*a.DbCompleto, f, QStringLiteral("IT"));
        const bool percorso =
            q.sql.contains(QLatin1String("CliCodice >= ?")) || q.sql.contains(QLatin1String("CliCodice <= ?"));
        const auto estremi =
            percorso ? parties::EstremiAnagrafiche(f, QStringLiteral("IT")) : std::vector<shared::QueryElenco>{};
        banco::Cedi();
        QElapsedTimer t;
        t.start();
        if (!conteggio.sql.isEmpty())
            QueryNuda(nuda, conteggio);
        for (const shared::QueryElenco& estremo : estremi)
            QueryNuda(nuda, estremo);
        std::vector<QStringList> lette;
        QueryNuda(nuda, banco::Pagina(q, parties::RighePerDomanda), righe, nullptr, &lette);
        if (vista)
            vista->Dipingi(lette);
        return t.nsecsElapsed() / 1e6;
    };

    // Searches on a loaded window: the filter boxes typed, then ESTRAI.
    {
        parties::Cercacli w;
        w.Load();
        w.Show();
        forms::DoEvents();
        banco::Esposta(w.GridRic.table());
        vista = std::make_unique<banco::VistaNuda>(true, *w.GridRic.table());
        for (const parties::FiltriAnagrafiche& f : ricerche) {
            Esito e{QStringLiteral("ESTRAI"), descrizione(f), 0, {}, {}, {}, {}};
            // The window and the raw side in turn, each going first in every other run (the raw
            // side reads as many rows as the window's last search listed).
            for (int g = 0; g < giri + 1; ++g) {
                double l = 0, n = 0;
                const auto finestra = [&] {
                    w.Btxt[2].setText(f.codice);
                    w.Btxt[3].setText(f.ragione);
                    banco::Cedi();
                    QElapsedTimer t;
                    t.start();
                    w.EstraiAnagrafiche();
                    banco::DipingiOra(w.GridRic.table());
                    l = t.nsecsElapsed() / 1e6;
                    e.righe = w.Elenco().RigheTrovate();
                };
                banco::AVicenda(g, finestra, [&] { n = nudaDi(f, e.righe); });
                banco::Cedi();
                QElapsedTimer t;
                t.start();
                QueryNuda(nuda,
                          banco::Pagina(parties::QueryAnagrafiche(f, QStringLiteral("IT")), parties::RighePerDomanda),
                          e.righe);
                const double p = t.nsecsElapsed() / 1e6;
                if (g > 0) {
                    e.lista.push_back(l);
                    e.nuda.push_back(n);
                    e.rapporto.push_back(l / n);
                    e.prima.push_back(p);
                }
            }
            esiti.push_back(e);
        }
        w.Unload();
        vista.reset();
    }
    // The opening with a prefilled name: the whole load of the window.
    for (const parties::FiltriAnagrafiche& f : ricerche) {
        if (f.ragione.isEmpty())
            continue;
        Esito e{QStringLiteral("opening"), descrizione(f), 0, {}, {}, {}, {}};
        for (int g = 0; g < giri + 1; ++g) {
            double l = 0, n = 0;
            const auto finestra = [&] {
                parties::Cercacli w;
                shared::ricerche.ClienteTrovato = {};
                shared::ricerche.ClienteTrovato.CliRagsoc = f.ragione;
                banco::Cedi();
                QElapsedTimer t;
                t.start();
                w.Load();
                l = t.nsecsElapsed() / 1e6;
                e.righe = w.Elenco().RigheTrovate();
                w.Unload();
            };
            banco::AVicenda(g, finestra, [&] { n = nudaDi(f, e.righe); });
            if (g > 0) {
                e.lista.push_back(l);
                e.nuda.push_back(n);
                e.rapporto.push_back(l / n);
            }
        }
        esiti.push_back(e);
    }
    sqlite3_close_v2(nuda); // the statements kept by QueryNuda go with it
    forms::setMsgBoxResponder(nullptr);

    int stato = 0;
    std::printf("%d parties, medians of %d runs\n\n", Parti, giri);
    std::printf(
        "| Search | Typed | Rows listed | Window (ms) | Raw SQL (ms) | Ratio | Raw, every match sorted (ms) |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|\n");
    for (const Esito& e : esiti) {
        const double l = Mediana(e.lista), n = Mediana(e.nuda);
        const double r = Mediana(e.rapporto);
        // Targets of the search itself; the opening adds the window's fixed cost. A frame of the
        // screen; where the raw side painting the same rows takes so long that the ratio allowed
        // would pass the frame (VAT number "99" 13 to 16 ms, beside seven builds 20), the time is
        // the machine's and the ratio judges the search. Before, the window had to be no longer
        // than the raw side there: at the same work the two part by a few hundredths either way
        // from one run to the next (0.97 to 1.07), and the verdict with them.
        const bool buono =
            e.prova != QLatin1String("ESTRAI") || ((l < 16 || n * 1.5 >= 16) && (r <= 1.5 || l - n <= 0.5));
        std::printf("| %s | %s | %d | %.2f | %.2f | %.2f%s | %s |\n", qPrintable(e.prova), qPrintable(e.testo), e.righe,
                    l, n, r, buono ? "" : " (over)",
                    e.prima.empty() ? "" : qPrintable(QString::number(Mediana(e.prima), 'f', 2)));
        if (!buono)
            stato = 1;
    }
    return stato;
}
