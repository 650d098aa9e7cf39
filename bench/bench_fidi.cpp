// The account search over 20,000 deferred-payment accounts, most of them owned by one of 5,000
// parties: searches that fill the list with 300 rows (the question after 300 rows answered No),
// each row with its owner's name, on a shown CercaFido (the window's own EstraiFidi: the query
// through the data layer, the ten cells of each row, the grid, up to its paint). Figures are the
// medians of the runs.
//
// Usage: bench_fidi [runs] [accounts]   exit status 1 when a search of 300 rows takes 60 ms or more

#include "bench_comune.h"
#include "bench_vista.h"
#include "parties/CercaFido.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Not constant because main replaces it from the second argument, which has to happen before
// RiempiConti reads it as its loop bound.
int Conti = 20000;
// Party codes run from 1 to this number without gaps. RiempiConti uses it as the modulus for
// owners, so each owner code it writes other than 0 has a row in Clienti.
constexpr int Parti = 5000;
constexpr double Soglia = 60; // ms: about three times the slowest search under a build's load

// One prepared statement is bound, stepped and reset for each row inside a single transaction,
// which spares SQLite a commit per row.
void RiempiParti(const QString& file)
{
    sqlite3* db = banco::Apri(file);
    banco::Esegui(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliNazione) VALUES (?, ?, ?, 'IT')",
                       -1, &st, nullptr);
    for (int i = 1; i <= Parti; ++i) {
        const QByteArray ragione = (banco::Nome(i, 3) + QStringLiteral(" SRL")).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, ragione.constData(), ragione.size(), SQLITE_TRANSIENT);
        // The length is capped in UTF-8 bytes, and the min keeps a name shorter than 20 bytes from
        // being read past its end.
        sqlite3_bind_text(st, 3, ragione.constData(), std::min<int>(20, int(ragione.size())), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    banco::Esegui(db, "COMMIT");
    sqlite3_close(db);
}

// Accounts "F" + 6 digits; one in ten the firm's own; one in eight expired.
void RiempiConti(const QString& file, int oggi)
{
    sqlite3* db = banco::Apri(file);
    banco::Esegui(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO TabellaFidi (CODICE, Descrizione, Cliente, CodFidoG, CodFidoF, ObbligR1, ObbligRap,"
                       " Validita1, Validita2, Massimale, TipoPagamentoG, TipoPagamentoF)"
                       " VALUES (?, ?, ?, ?, ' ', ?, ' ', 40909, ?, ?, 1, 0)",
                       -1, &st, nullptr);
    for (int i = 1; i <= Conti; ++i) {
        // The zero padding makes the "F01" prefix select accounts 10000 to 19999: half of the
        // default 20,000, and none when fewer than 10,000 are asked for.
        const QByteArray codice = QStringLiteral("F%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray descrizione = (QStringLiteral("CONTO ") + banco::Nome(i, 2)).toUtf8();
        const QByteArray g = QStringLiteral("%1G").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray obbligato = banco::Nome(i + 3, 3).toUtf8();
        sqlite3_bind_text(st, 1, codice.constData(), codice.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, descrizione.constData(), descrizione.size(), SQLITE_TRANSIENT);
        // 0 marks the firm's own account. The others spread over the parties, with the 1 + keeping
        // them off 0: account 1 gets owner 8, account 4999 gets 34993 % 5000 + 1 = 4994.
        sqlite3_bind_int(st, 3, i % 10 == 0 ? 0 : 1 + (i * 7) % Parti);
        sqlite3_bind_text(st, 4, g.constData(), g.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, obbligato.constData(), obbligato.size(), SQLITE_TRANSIENT);
        // The order of the tests matters: account 24 is divisible by both 8 and 3 and must end up
        // expired, at oggi - 25. Of the rest, account 3 has a null end, account 1 has 0 and
        // account 2 ends at oggi + 2, so no end before today comes from these branches.
        if (i % 8 == 0)
            sqlite3_bind_int(st, 6, oggi - 1 - i % 300);
        else if (i % 3 == 0)
            sqlite3_bind_null(st, 6);
        else
            sqlite3_bind_int(st, 6, i % 2 ? 0 : oggi + i % 700);
        // Ceilings repeat every 97 accounts, so the search ordered by ceiling meets many equal
        // values.
        sqlite3_bind_double(st, 7, 1000.0 * (i % 97) + 0.5);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    banco::Esegui(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before QApplication, since Qt picks its platform plugin when that object is built.
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    const int giri = banco::Giri(argc, argv, 15);
    // A missing, non-numeric or negative count keeps the default; a small one such as 500 is
    // raised to 1000.
    if (argc > 2 && atoi(argv[2]) > 0)
        Conti = std::max(1000, atoi(argv[2]));

    QTemporaryDir dir;
    const QString completo = dir.filePath(QStringLiteral("Completo.mdb"));
    const QString dogana = dir.filePath(QStringLiteral("dogana.mdb"));
    // Status 2 means the benchmark could not run, distinct from 1 for a slow search.
    if (!banco::Crea(completo, QStringLiteral("Completo.sql")) || !banco::Crea(dogana, QStringLiteral("dogana.sql"))) {
        std::fprintf(stderr, "db/*.sql not found\n");
        return 2;
    }
    // Ends are written relative to today, so the share of expired accounts is the same whichever
    // day the benchmark runs.
    const int oggi = int(dao::dateToSerial(shared::Oggi()));
    RiempiParti(completo);
    RiempiConti(dogana, oggi);
    auto& a = shared::avvio;
    a.DittaCorrente = QStringLiteral("01");
    a.DbCompleto = dao::defaultWorkspace().openDatabase(completo);
    a.DbDogana = dao::defaultWorkspace().openDatabase(dogana);
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);

    // colonna and tasto go into the list's ColonnaOrdine and TastoOrdine; tasto 2 is used for the
    // descending search.
    struct Prova {
        const char* nome;
        const char* codice;
        const char* descrizione;
        int colonna, tasto;
        bool scaduti;
    };
    const Prova prove[] = {
        {"every valid account, by code", "", "", 0, 1, false}, {"code prefix \"F01\"", "F01", "", 0, 1, false},
        {"description piece \"RO\"", "", "RO", 0, 1, false},   {"by owner (CLIENTE)", "", "", 2, 1, false},
        {"by ceiling, descending", "", "", 9, 2, false},       {"expired, by end", "", "", 8, 1, true},
    };
    bool lenta = false;
    parties::CercaFido w;
    w.Load();
    w.Show();
    forms::DoEvents();
    banco::Esposta(w.GridRic.table());
    std::printf("%-34s %6s %10s %10s\n", "search", "rows", "median ms", "max ms");
    for (const Prova& p : prove) {
        std::vector<double> tempi;
        int righe = 0;
        // One round more than asked: round 0 warms the caches and is not recorded.
        for (int g = 0; g < giri + 1; ++g) {
            // The filters and the order are set before the clock starts, so only the search and
            // its paint are measured.
            w.Btxt[1].setText(QLatin1String(p.codice));
            w.Btxt[2].setText(QLatin1String(p.descrizione));
            w.chkScaduti.setValue(p.scaduti ? forms::vbChecked : forms::vbUnchecked);
            w.Elenco().ColonnaOrdine = p.colonna;
            w.Elenco().TastoOrdine = p.tasto;
            QElapsedTimer t;
            t.start();
            w.EstraiFidi();
            banco::DipingiOra(w.GridRic.table());
            const double ms = t.nsecsElapsed() / 1e6;
            righe = w.Elenco().RigheTrovate();
            if (g > 0)
                tempi.push_back(ms);
        }
        const double mediana = banco::Mediana(tempi);
        const double massimo = *std::max_element(tempi.begin(), tempi.end());
        std::printf("%-34s %6d %10.2f %10.2f\n", p.nome, righe, mediana, massimo);
        // A search that lists fewer rows than RighePerDomanda is printed but never fails the run;
        // a full one fails on its median, not its maximum.
        if (righe == parties::RighePerDomanda && mediana >= Soglia)
            lenta = true;
    }
    w.Unload();
    // Cleared while the responder still exists, since it is a local of main.
    forms::setMsgBoxResponder(nullptr);
    return lenta ? 1 : 0;
}
