// The tariff search's code search: 500 codes listed (the long-list question answered No) with
// their hierarchical descriptions, on 16,000 tariff codes and 60,000 description lines, against
// the same work done with bare SQLite statements and a bare Qt table in the same run.
//
// The window's search runs its query, builds each row's description from TARICDES and fills the
// list, up to the list painted. The bare side runs the same code query (its 501 rows, every column read) and the same
// read of the description lines of the 500 codes' prefixes (statements prepared once, on a connection set up as the
// layer's), builds the same 500 rows (code, the trimmed lines of every prefix joined, unit), puts them in a
// table view of the window's grid's size through a plain model reset once, and paints it; the two lists are checked to
// hold the same texts. The two sides take turns, each going first in every other run; the times are medians of the
// runs, the ratio the median of the runs' ratios.
//
// Usage: bench_taric [runs]     exit status 1 when the search is over 2x the bare side or 200 ms,
//                               2 when it could not run or the lists differ
//        TARIC_PARTI=1 bench_taric [runs]   also the code query and the descriptions timed alone

#include "bench_comune.h"
#include "bench_vista.h"
#include "platform/dao/dao.h"
#include "platform/dao/prefix.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "tariff/GesTaric.h"
#include "tariff/dati/AccessoDiretto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QAbstractTableModel>
#include <QTableView>

#include <array>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using banco::Esegui;
using banco::Mediana;
using banco::Nome;

constexpr int Capitoli = 8; // chapters 84 to 91
constexpr int CodiciPerCapitolo = 2000;

QString Codice8(int capitolo, int j)
{
    return QString::number(84 + capitolo) + QString::number(j / 100).rightJustified(2, QLatin1Char('0')) +
           QString::number((j / 10) % 10 * 10).rightJustified(2, QLatin1Char('0')) +
           QString::number(j % 10 * 10).rightJustified(2, QLatin1Char('0'));
}

int Riempi(const QString& file)
{
    sqlite3* db = banco::Apri(file);
    Esegui(db, "BEGIN");
    Esegui(db, "INSERT INTO UNISUPPL (CODICE, Descrizione) VALUES ('NR', 'NUMERO PEZZI')");
    sqlite3_stmt* codice = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO TARIC (CODICE, Descrizione, UNISUPPL, Usata, IVA, DAZIO, IVAX, DAZIOX)"
                       " VALUES (?, ?, 'NR', 'T', 22, 0, '22%', 'ESENTE')",
                       -1, &codice, nullptr);
    sqlite3_stmt* riga = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TARICDES (CODICE, progr, Descrizione) VALUES (?, ?, ?)", -1, &riga, nullptr);
    int righe = 0;
    auto descrizione = [&](const QString& prefisso, int linee) {
        const QByteArray p = prefisso.toUtf8();
        for (int k = 0; k < linee; ++k) {
            const QByteArray d = (QStringLiteral("  ") + Nome(righe, 4) + QStringLiteral("  DI ") + Nome(righe + 1, 3) +
                                  QStringLiteral(" ") + Nome(righe + 2, 5))
                                     .toUtf8();
            sqlite3_bind_text(riga, 1, p.constData(), p.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(riga, 2, k);
            sqlite3_bind_text(riga, 3, d.constData(), d.size(), SQLITE_TRANSIENT);
            sqlite3_step(riga);
            sqlite3_reset(riga);
            ++righe;
        }
    };
    for (int c = 0; c < Capitoli; ++c) {
        descrizione(QString::number(84 + c), 100);
        for (int j = 0; j < CodiciPerCapitolo; ++j) {
            const QString c8 = Codice8(c, j);
            if (j % 100 == 0)
                descrizione(c8.left(4), 20);
            if (j % 10 == 0)
                descrizione(c8.left(6), 5);
            descrizione(c8, 1);
            descrizione(c8 + QStringLiteral("00"), 2);
            const QByteArray k = (c8 + QStringLiteral("00")).toUtf8();
            const QByteArray d = Nome(j, 6).toUtf8();
            sqlite3_bind_text(codice, 1, k.constData(), k.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(codice, 2, d.constData(), d.size(), SQLITE_TRANSIENT);
            sqlite3_step(codice);
            sqlite3_reset(codice);
        }
    }
    sqlite3_finalize(codice);
    sqlite3_finalize(riga);
    Esegui(db, "COMMIT");
    sqlite3_close(db);
    return righe;
}

// The bare side's list: the rows' texts held in a vector, handed to its view by one model reset
// (the fastest a plain Qt table is filled).
class ModelloNudo : public QAbstractTableModel {
public:
    using Riga = std::array<QString, 3>;
    void Sostituisci(std::vector<Riga> righe)
    {
        beginResetModel();
        righe_ = std::move(righe);
        endResetModel();
    }
    QString Testo(int riga, int colonna) const
    {
        return riga < int(righe_.size()) ? righe_[size_t(riga)][size_t(colonna)] : QString();
    }
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(righe_.size()); }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (ruolo != Qt::DisplayRole || !i.isValid())
            return {};
        return righe_[size_t(i.row())][size_t(i.column())];
    }

private:
    std::vector<Riga> righe_;
};

// The same reads on a plain connection, and the same rows built and put in a bare Qt table: the
// code query to its 501st row (LIMIT 501), the description lines of the first 500 codes' prefixes
// in one read, each row's text (code, the trimmed description lines of every prefix from the
// chapter joined, unit), the 500 rows handed to `tabella` at once. The rows listed (0 when nothing was read).
int LettureNude(sqlite3* db, const QString& prefisso, ModelloNudo& tabella)
{
    static sqlite3_stmt* codici = nullptr;
    static sqlite3_stmt* righe = nullptr;
    if (!codici) {
        // Prepared once, as the layer keeps its statements.
        sqlite3_prepare_v2(db,
                           "SELECT TARIC.CODICE, TARIC.IVAX, TARIC.DAZIOX, UNISUPPL.Descrizione AS IIuni FROM TARIC "
                           "INNER JOIN UNISUPPL ON TARIC.UNISUPPL = UNISUPPL.Codice WHERE TARIC.CODICE >= ? AND "
                           "TARIC.CODICE < ? AND TARIC.CODICE LIKE ? ESCAPE '\\' AND Usata = 'T' ORDER BY "
                           "TARIC.CODICE LIMIT ?",
                           -1, &codici, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT CODICE, Descrizione FROM TARICDES WHERE CODICE >= ? AND CODICE <= ? ORDER BY "
                           "CODICE, progr",
                           -1, &righe, nullptr);
    }
    const dao::PrefixRange campo = dao::prefixRange(prefisso);
    const QByteArray da = campo.lower.toUtf8(), a = campo.upper.toUtf8(),
                     come = (prefisso + QStringLiteral("%00")).toUtf8();
    sqlite3_reset(codici);
    sqlite3_bind_text(codici, 1, da.constData(), int(da.size()), SQLITE_STATIC);
    sqlite3_bind_text(codici, 2, a.constData(), int(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(codici, 3, come.constData(), int(come.size()), SQLITE_STATIC);
    sqlite3_bind_int(codici, 4, tariff::RigheSenzaDomanda + 1);
    auto testo = [](sqlite3_stmt* st, int colonna) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, colonna)),
                                 sqlite3_column_bytes(st, colonna));
    };
    struct Trovato {
        QString codice, ivax, daziox, unita;
    };
    std::vector<Trovato> trovati;
    while (sqlite3_step(codici) == SQLITE_ROW)
        trovati.push_back({testo(codici, 0), testo(codici, 1), testo(codici, 2), testo(codici, 3)});
    if (trovati.empty())
        return 0;
    // The description lines of the 500 codes' prefixes, in one read over the range they span.
    const size_t elencati = std::min(trovati.size(), size_t(tariff::RigheSenzaDomanda));
    const QByteArray primo = trovati.front().codice.left(2).toUtf8(), ultimo = trovati[elencati - 1].codice.toUtf8();
    sqlite3_reset(righe);
    sqlite3_bind_text(righe, 1, primo.constData(), int(primo.size()), SQLITE_STATIC);
    sqlite3_bind_text(righe, 2, ultimo.constData(), int(ultimo.size()), SQLITE_STATIC);
    QHash<QString, QString> linee;
    while (sqlite3_step(righe) == SQLITE_ROW) {
        QString& l = linee[testo(righe, 0)];
        l += testo(righe, 1).trimmed(); // each line trimmed, as the list shows it
        l += QLatin1Char(' ');
    }
    std::vector<ModelloNudo::Riga> elenco;
    elenco.reserve(elencati);
    for (size_t i = 0; i < elencati; ++i) {
        const QString& c = trovati[i].codice;
        QString descrizione;
        for (int n = 2; n <= c.size(); ++n) // every prefix from the chapter, as the walk
            descrizione += linee.value(c.left(n));
        elenco.push_back({c.left(8), std::move(descrizione), trovati[i].unita});
    }
    tabella.Sostituisci(std::move(elenco));
    return int(elencati);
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
    const int linee = Riempi(file);

    shared::avvio.PercorsoTabdog = file;
    shared::avvio.DbTabdog = dao::defaultWorkspace().openDatabase(file);
    shared::avvio.TipoImEx = QStringLiteral("E");
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);
    sqlite3* nuda = banco::Apri(file, SQLITE_OPEN_READONLY);

    tariff::GesTaric w;
    w.Load();
    w.Show();
    forms::DoEvents();
    banco::Esposta(w.GridRic.table());
    ModelloNudo modello;
    QTableView tabella; // the bare side's list, as the window's: made once, shown beside it
    tabella.setModel(&modello);
    tabella.resize(w.GridRic.table()->size());
    tabella.show();
    banco::Esposta(&tabella);
    std::vector<double> tf, tn, tr;
    int righe = 0;
    // The window and the bare side in turn, each going first in every other pass.
    for (int g = 0; g < giri + 1; ++g) {
        double a = 0, b = 0;
        int letti = 0;
        const auto finestra = [&] {
            banco::Cedi();
            QElapsedTimer c;
            c.start();
            w.CodTab.setText(QStringLiteral("84"));
            w.CercaCodice();
            banco::DipingiOra(w.GridRic.table());
            a = c.nsecsElapsed() / 1e6;
            righe = w.GridRic.Rows() - 1;
        };
        const auto nuda_ = [&] {
            banco::Cedi();
            QElapsedTimer c;
            c.start();
            letti = LettureNude(nuda, QStringLiteral("84"), modello);
            banco::DipingiOra(&tabella);
            b = c.nsecsElapsed() / 1e6;
        };
        banco::AVicenda(g, finestra, nuda_);
        if (letti == 0)
            return 2;
        if (g > 0) {
            tf.push_back(a);
            tn.push_back(b);
            tr.push_back(a / b);
        }
    }
    // Both sides list the same texts.
    for (int i = 0; i < righe; ++i)
        for (int c = 0; c < 3; ++c)
            if (i >= modello.rowCount() || modello.Testo(i, c) != w.GridRic.TextMatrix(i + 1, c)) {
                std::fprintf(stderr, "row %d column %d differs:\n%s\n%s\n", i, c, qPrintable(modello.Testo(i, c)),
                             qPrintable(w.GridRic.TextMatrix(i + 1, c)));
                return 2;
            }
    if (qEnvironmentVariableIsSet("TARIC_PARTI")) {
        for (int g = 0; g < 5; ++g) {
            QElapsedTimer c;
            c.start();
            auto codici = tariff::CercaCodiciTaric(*shared::avvio.DbTabdog, "84", 8, true, false, 501);
            const double a = c.nsecsElapsed() / 1e6;
            c.restart();
            QStringList k;
            for (int i = 0; i < 500; ++i)
                k << codici[size_t(i)].codice;
            const QStringList r = tariff::DescrizioniTaric(*shared::avvio.DbTabdog, k);
            const double b = c.nsecsElapsed() / 1e6;
            std::printf("codes %.2f descriptions %.2f\n", a, b);
        }
    }
    w.Unload();
    const double finestra = Mediana(tf), nude = Mediana(tn), rapporto = Mediana(tr);
    std::printf("codes %d, description lines %d\n", Capitoli * CodiciPerCapitolo, linee);
    std::printf("| search | rows listed | window (ms) | bare reads and table (ms) | ratio |\n|---|---|---|---|---|\n");
    std::printf("| code \"84\", export, answer No | %d | %.2f | %.2f | %.2f |\n", righe, finestra, nude, rapporto);
    forms::setMsgBoxResponder(nullptr);
    sqlite3_close_v2(nuda); // its two statements go with it
    shared::avvio = {};
    dao::resetDefaultWorkspace();
    // A search of 500 rows with their descriptions: within 2x the bare side, and under about three
    // times its figure under a build's load (a frame of the screen is for a keystroke's refill).
    const bool buono = righe == tariff::RigheSenzaDomanda && rapporto <= 2 && finestra < 200;
    return buono ? 0 : 1;
}
