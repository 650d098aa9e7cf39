// The model catalogue of the main window: start-up to a shown catalogue, against a bare Qt window
// with a list, at the demo company's size and with 10,000 and 100,000 entries; and the
// refill of the list at each keystroke in the search box with 100,000 entries, against the same
// SQL (the first page the list shows) on the raw C API.
//
// Start-up is a process of its own, as the program's is: this program started again in one of
// two modes, each making its QApplication and showing its window, painted, then leaving at once;
// the time is from the start of the process to its end, and its peak memory is the process's.
// Both windows are waited for until shown on the screen before their paint (on a real display the
// window manager maps a window some time after it is shown; the main window's Show itself waits
// for it to be in front, a bare window's show() does not).
// The main window's is the whole load and show as the program runs it (settings file, the three
// databases, the catalogue table, the search panel, the list filled); the bare window is a
// QWidget with a QListView listing the rows the catalogue lists, in its font, of its size, one
// size for every row as the catalogue's list takes them, and with its scroll bar where it shows
// one (Qt paints a scroll bar's groove on threads of its own, made at the first such paint of a
// process): the main window's first start-up writes them down. A keystroke is one change of the
// code (or description) box of a loaded window: its queries through the data layer, the rows, the
// list, up to the list painted. The raw side prepares the same SQL with the same values on a plain
// connection with the layer's page cache, collation and LIKE, steps the same rows (every query of
// the window's first read, in its order: a "?" stepped over is several) and paints them in a
// QListView of the list's size and font. Both lists are painted with their rows laid out (the
// layout a reset leaves pending run first, as the event loop runs it before a paint;
// bench_vista.h). The
// two sides take turns, each going first in every other run. Figures are the medians of the runs,
// each ratio the median of the runs' ratios; a start-up's figures are of at least 31 runs.
//
// End and the keystrokes at 1,000,000 entries run in a process of their own, whose peak memory is
// the figure: the main window loaded, each keystroke as above, End in the list (the key to the
// list, its last row current and painted) by code and by description, and Home back.
//
// Usage: bench_catalogo [runs]   exit status 1 when a target is missed: start-up within 1.5x the
//                                bare window at 10,000 entries and 2x at 100,000; a keystroke with
//                                a typed prefix under 16 ms and within 2x or 0.3 ms of the raw
//                                SQL with its rows painted (the list's fixed work per keystroke); at
//                                1,000,000 entries a keystroke with a typed prefix under 16 ms,
//                                End under 100 ms and the process's peak memory under 150 MB
//        bench_catalogo --avvio SETTINGS_FILE [LIST_FILE] | --nuda LIST_FILE   one start-up (above)
//        bench_catalogo --fine SETTINGS_FILE RUNS        End and keystrokes (the process above)

#include "bench_comune.h"
#include "bench_vista.h"
#include "catalogue/dati/Catalogo.h"
#include "catalogue/Collegamenti.h"
#include "catalogue/Startup.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/Stato.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using banco::Esegui;
using banco::Mediana;
using banco::Nome;

// `voci` export entries beside the demo company's own: codes of two or three syllables and a
// number, descriptions of three or four syllables.
void AggiungiVoci(const QString& file, int voci)
{
    sqlite3* db = banco::Apri(file);
    Esegui(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome, DicBolla, DicDistinta, "
                       "DicAutorizzazione, DicSerieSemplificata, DicGgLimite, DicUtenteCod, DicUtenteDes, DicAWB, "
                       "DicDay) VALUES ('E', ?, ?, ?, 0, '', '', 0, 0, '', 'N', '')",
                       -1, &st, nullptr);
    for (int i = 1; i <= voci; ++i) {
        const QByteArray codice = (Nome(i, 2 + i % 2) + QString::number(i)).left(20).toUtf8();
        const QByteArray nome = (Nome(i + 11, 3 + i % 2) + QStringLiteral(" ") + Nome(i + 5, 2)).left(30).toUtf8();
        sqlite3_bind_text(st, 1, codice.constData(), int(codice.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Esegui(db, "COMMIT");
    sqlite3_close(db);
}

void Ridisegna()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A company folder with `voci` more catalogue entries; the settings file path.
QString Ditta(const QString& cartella, int voci)
{
    const shared::EsitoDitta esito = shared::CreaDitta(cartella, true, QStringLiteral("01"));
    if (!esito.riuscito) {
        std::fprintf(stderr, "%s\n", qPrintable(esito.messaggio));
        std::exit(2);
    }
    if (voci > 0)
        AggiungiVoci(cartella + QStringLiteral("01/") + shared::FileDogana, voci);
    return cartella + shared::FileIni;
}

void Azzera(const QString& ini)
{
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    shared::avvio.PercorsoIni = ini;
    shared::avvio.TipoImEx = QStringLiteral("E");
    catalogue::CollegaFinestre();
}

// One start-up in this process: the main window shown and painted, then the process ends. With
// `lista`, after the paint, the catalogue's list as it was shown is written there for the bare
// window: its size, whether its scroll bar shows, its font and its rows.
int AvvioFiglio(const QString& ini, const QString& lista = QString())
{
    Azzera(ini);
    catalogue::Startup s;
    if (!s.Load() || s.esito() != catalogue::EsitoAvvio::Pronto)
        return 2;
    s.Show();
    banco::Esposta(s.Lista.listView());
    Ridisegna();
    if (!lista.isEmpty()) {
        const QListView* v = s.Lista.listView();
        QStringList righe{QStringLiteral("%1 %2 %3")
                              .arg(v->width())
                              .arg(v->height())
                              .arg(v->verticalScrollBar()->isVisible() ? 1 : 0),
                          v->font().toString()};
        for (int i = 0; i < s.Lista.ListCount(); ++i)
            righe << s.Lista.List(i);
        QFile f(lista);
        if (!f.open(QIODevice::WriteOnly) || f.write(righe.join(QLatin1Char('\n')).toUtf8()) < 0)
            _exit(4);
    }
    std::fflush(nullptr);
    _exit(s.Lista.ListCount() > 0 ? 0 : 3);
}

// The bare window: a QListView of the catalogue's size, font and scroll bar, listing the rows the
// catalogue listed (written by the main window's first start-up), painted.
int NudaFiglio(const QString& lista)
{
    QFile f(lista);
    if (!f.open(QIODevice::ReadOnly))
        _exit(4);
    QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (righe.size() < 2)
        _exit(4);
    const QStringList misura = righe.takeFirst().split(QLatin1Char(' '));
    QFont carattere;
    carattere.fromString(righe.takeFirst());
    if (misura.size() != 3)
        _exit(4);
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* v = new QListView(&w);
    v->setFont(carattere);
    v->setUniformItemSizes(true); // rows of one line in one font, as the catalogue's list takes them
    v->setFixedSize(misura[0].toInt(), misura[1].toInt());
    if (misura[2] == QLatin1String("1"))
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->setModel(new QStringListModel(righe, v));
    lay->addWidget(v);
    w.resize(870, 500);
    w.show();
    banco::Esposta(&w);
    Ridisegna();
    std::fflush(nullptr);
    _exit(0);
}

// This program started again with `argomenti`: the time from its start to its end (ms) and its
// peak resident memory (KiB).
struct Processo {
    double ms = 0;
    long kib = 0;
};
Processo Avvia(const char* programma, const std::vector<std::string>& argomenti)
{
    std::vector<char*> argv{const_cast<char*>(programma)};
    for (const std::string& a : argomenti)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(programma, argv.data());
        _exit(127);
    }
    int stato = 0;
    rusage uso{};
    wait4(pid, &stato, 0, &uso);
    Processo p{t.nsecsElapsed() / 1e6, uso.ru_maxrss};
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
        std::fprintf(stderr, "start-up process failed (%d)\n", stato);
        std::exit(2);
    }
    return p;
}

struct Riga {
    QString prova;
    int righe = 0;
    std::vector<double> finestra, nuda;
    bool traguardo = true;             // a target applies
    double rapporto = 0;               // the target ratio
    double limite = 0;                 // and a time under which the median must stay (0 none)
    double scarto = 0;                 // a window within this of the baseline meets the ratio (ms, 0 none)
    std::vector<double> rapporti = {}; // the ratio of each pass, side by side
};

void Stampa(const std::vector<Riga>& righe, const char* colonna, int& stato)
{
    std::printf("| %s | Rows | Window (ms) | Baseline (ms) | Ratio | Target |\n", colonna);
    std::printf("|---|---:|---:|---:|---:|---|\n");
    for (const Riga& r : righe) {
        const double f = Mediana(r.finestra), n = Mediana(r.nuda);
        const double rapporto = !r.rapporti.empty() ? Mediana(r.rapporti) : n > 0 ? f / n : 0;
        QString traguardo = QStringLiteral("-");
        bool buono = true;
        if (r.traguardo) {
            buono = (rapporto <= r.rapporto || f - n <= r.scarto) && (r.limite <= 0 || f < r.limite);
            traguardo = QStringLiteral("%1x").arg(r.rapporto);
            if (r.scarto > 0)
                traguardo += QStringLiteral(" or %1 ms").arg(r.scarto);
            if (r.limite > 0)
                traguardo += QStringLiteral(", < %1 ms").arg(r.limite);
        }
        std::printf("| %s | %s | %.2f | %.2f | %.2f%s | %s |\n", qPrintable(r.prova),
                    r.righe < 0 ? "" : qPrintable(QString::number(r.righe)), f, n, rapporto, buono ? "" : " (over)",
                    qPrintable(traguardo));
        if (!buono)
            stato = 1;
    }
    std::printf("\n");
}

// The keystrokes of the tables: the mode, the text typed, whether it has a typed prefix.
struct Tasto {
    int modo;
    const char* testo;
    bool prefisso;
};
const Tasto kTasti[] = {
    {catalogue::RicercaCodice, "", true},
    {catalogue::RicercaCodice, "R", true},
    {catalogue::RicercaCodice, "RO", true},
    {catalogue::RicercaCodice, "ROMA", true},
    {catalogue::RicercaCodice, "ROMARO1", true},
    {catalogue::RicercaCodice, "ROMAX", true},
    {catalogue::RicercaCodice, "R?MA", true},
    {catalogue::RicercaCodice, "*A", false},
    {catalogue::RicercaCodice, "*ROMAX", false},
    {catalogue::RicercaDescrizione, "", true},
    {catalogue::RicercaDescrizione, "Z", true},
    {catalogue::RicercaDescrizione, "ZEMA", true},
    {catalogue::RicercaDescrizione, "ZEMATO RO", true},
    {catalogue::RicercaDescrizione, "ZEMAX", true},
};

QString NomeTasto(const Tasto& c)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(c.modo == catalogue::RicercaCodice ? QStringLiteral("code") : QStringLiteral("description"))
        .arg(QString::fromUtf8(c.testo));
}

// One key to the list, painted after it: the time (ms).
double TastoLista(catalogue::Startup& s, Qt::Key tasto)
{
    QListView* lv = s.Lista.listView();
    QKeyEvent e(QEvent::KeyPress, tasto, Qt::NoModifier);
    QElapsedTimer t;
    t.start();
    QApplication::sendEvent(lv, &e);
    lv->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

// End and the keystrokes at 1,000,000 entries, in this process: the table, exit status 1 when a
// target is missed.
int FineFiglio(const QString& ini, int giri)
{
    Azzera(ini);
    int stato = 0;
    std::vector<Riga> righe;
    {
        catalogue::Startup s;
        if (!s.Load() || s.esito() != catalogue::EsitoAvvio::Pronto)
            return 2;
        s.Show();
        banco::Esposta(s.Lista.listView());
        Ridisegna();
        for (const Tasto& c : kTasti) {
            forms::TextBox& box = c.modo == catalogue::RicercaCodice ? s.CodTab : s.DescTab;
            Riga r{NomeTasto(c), 0, {}, {}, c.prefisso, 0, 16};
            for (int g = 0; g < giri + 1; ++g) {
                box.setText(QStringLiteral("#"));
                QElapsedTimer t;
                t.start();
                box.setText(QString::fromUtf8(c.testo));
                banco::DipingiOra(s.Lista.listView());
                const double f = t.nsecsElapsed() / 1e6;
                r.righe = s.Lista.ListCount();
                if (g > 0)
                    r.finestra.push_back(f);
            }
            righe.push_back(r);
        }
        // End and Home on the whole list, by code and by description.
        for (const int modo : {catalogue::RicercaCodice, catalogue::RicercaDescrizione}) {
            forms::TextBox& box = modo == catalogue::RicercaCodice ? s.CodTab : s.DescTab;
            const QString verso =
                modo == catalogue::RicercaCodice ? QStringLiteral("by code") : QStringLiteral("by description");
            Riga fine{QStringLiteral("End, ") + verso, 0, {}, {}, true, 0, 100};
            Riga inizio{QStringLiteral("Home after End, ") + verso, 0, {}, {}, true, 0, 100};
            box.setText(QStringLiteral("#"));
            box.setText(QString());
            s.Lista.SetFocus();
            s.Lista.setListIndex(0);
            Ridisegna();
            for (int g = 0; g < giri + 1; ++g) {
                const double f = TastoLista(s, Qt::Key_End);
                const bool ultima = s.Lista.ListIndex() == s.Lista.ListCount() - 1 && s.Lista.endHeld();
                fine.righe = s.Lista.ListCount();
                const double h = TastoLista(s, Qt::Key_Home);
                inizio.righe = s.Lista.ListCount();
                if (!ultima || s.Lista.ListIndex() != 0) {
                    std::fprintf(stderr, "End or Home did not reach the list's end\n");
                    return 2;
                }
                if (g > 0) {
                    fine.finestra.push_back(f);
                    inizio.finestra.push_back(h);
                }
            }
            righe.push_back(fine);
            righe.push_back(inizio);
        }
        s.Unload();
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const double mb = double(uso.ru_maxrss) / 1024.0;
    std::printf("| Keystroke and End, 1,000,000 entries (a process of its own) | Rows | Window (ms) | Target |\n");
    std::printf("|---|---:|---:|---|\n");
    for (const Riga& r : righe) {
        const double f = Mediana(r.finestra);
        const bool buono = !r.traguardo || f < r.limite;
        std::printf("| %s | %d | %.2f%s | %s |\n", qPrintable(r.prova), r.righe, f, buono ? "" : " (over)",
                    r.traguardo ? qPrintable(QStringLiteral("< %1 ms").arg(r.limite)) : "-");
        if (!buono)
            stato = 1;
    }
    std::printf("\nPeak memory of the process: %.1f MB%s (target < 150 MB)\n\n", mb, mb < 150 ? "" : " (over)");
    if (mb >= 150)
        stato = 1;
    std::fflush(nullptr);
    return stato;
}

} // namespace

int main(int argc, char** argv)
{
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    if (argc > 2 && QLatin1String(argv[1]) == QLatin1String("--avvio"))
        return AvvioFiglio(QString::fromLocal8Bit(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (argc > 2 && QLatin1String(argv[1]) == QLatin1String("--nuda"))
        return NudaFiglio(QString::fromLocal8Bit(argv[2]));
    if (argc > 3 && QLatin1String(argv[1]) == QLatin1String("--fine")) {
        banco::SempreNo no;
        forms::setMsgBoxResponder(&no);
        return FineFiglio(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    }
    const int giri = argc > 1 ? std::max(3, atoi(argv[1])) : 11;
    const std::string programma = QCoreApplication::applicationFilePath().toStdString();
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);
    int stato = 0;

    // Start-up at three sizes; the bare window's runs alternate with the main window's.
    std::vector<Riga> avvii;
    std::vector<std::pair<double, double>> memorie; // peak MiB: main window, bare window
    QString ini100k;
    const struct {
        const char* nome;
        int voci;
        double rapporto;
    } taglie[] = {{"demo company", 0, 0}, {"10,000 entries", 10000, 1.5}, {"100,000 entries", 100000, 2.0}};
    std::vector<std::unique_ptr<QTemporaryDir>> cartelle;
    for (const auto& t : taglie) {
        cartelle.push_back(std::make_unique<QTemporaryDir>());
        const QString ini = Ditta(cartelle.back()->path() + QStringLiteral("/dati/"), t.voci);
        if (t.voci == 100000)
            ini100k = ini;
        Riga r{QStringLiteral("Start-up, ") + QLatin1String(t.nome), -1, {}, {}, t.rapporto > 0, t.rapporto, 0};
        std::vector<double> memoria, memoriaNuda;
        const std::vector<std::string> avvio{"--avvio", ini.toStdString()};
        const std::string lista = (cartelle.back()->path() + QStringLiteral("/lista.txt")).toStdString();
        const std::vector<std::string> nuda{"--nuda", lista};
        // The first runs warm both up; the main window's writes the list it showed for the bare one.
        Avvia(programma.c_str(), {"--avvio", ini.toStdString(), lista});
        Avvia(programma.c_str(), nuda);
        // The two kinds of process in turn, each started first in every other pass; a start-up
        // meets the machine's load over a tenth of a second, so it takes more passes than a
        // keystroke for a steady median.
        for (int g = 0; g < std::max(giri, 31); ++g) {
            Processo p, n;
            banco::AVicenda(
                g, [&] { p = Avvia(programma.c_str(), avvio); }, [&] { n = Avvia(programma.c_str(), nuda); });
            r.rapporti.push_back(p.ms / n.ms);
            r.finestra.push_back(p.ms);
            r.nuda.push_back(n.ms);
            memoria.push_back(double(p.kib) / 1024);
            memoriaNuda.push_back(double(n.kib) / 1024);
        }
        avvii.push_back(r);
        memorie.push_back({Mediana(memoria), Mediana(memoriaNuda)});
    }
    Stampa(avvii, "Start-up of a process (bare window: a QListView of the rows the catalogue lists)", stato);
    std::printf("| Peak memory of the start-up process | Main window (MiB) | Bare window (MiB) |\n|---|---:|---:|\n");
    for (size_t i = 0; i < avvii.size(); ++i)
        std::printf("| %s | %.1f | %.1f |\n", qPrintable(avvii[i].prova), memorie[i].first, memorie[i].second);
    std::printf("\n");

    // Keystrokes at 100,000 entries.
    std::vector<Riga> tasti;
    Azzera(ini100k);
    {
        catalogue::Startup s;
        s.Load();
        s.Show();
        banco::Esposta(s.Lista.listView());
        Ridisegna();
        sqlite3* nuda = banco::Apri(shared::avvio.PercorsoDogana, SQLITE_OPEN_READONLY);
        for (const Tasto& c : kTasti) {
            const QString testo = QString::fromUtf8(c.testo);
            forms::TextBox& box = c.modo == catalogue::RicercaCodice ? s.CodTab : s.DescTab;
            // Within a frame (60 Hz), and 2x the bare side or 0.3 ms over it (the list's fixed
            // work per keystroke, both sides painting).
            Riga r{NomeTasto(c), 0, {}, {}, c.prefisso, 2.0, 16, 0.3};
            const int quante = std::max(2, s.Lista.visibleRows());
            const QList<shared::QueryElenco> q =
                catalogue::LetturaCatalogo(QStringLiteral("E"), testo, c.modo).Query(shared::avvio.DbDogana, quante);
            // The bare side paints the rows it read in a list of the catalogue's size and font.
            banco::VistaNuda vista(false, *s.Lista.listView());
            // The window and the raw read in turn, each going first in every other pass.
            for (int g = 0; g < giri + 1; ++g) {
                double f = 0, n = 0;
                const auto finestra = [&] {
                    box.setText(QStringLiteral("#")); // the keystroke before
                    QElapsedTimer t;
                    t.start();
                    box.setText(testo);
                    banco::DipingiOra(s.Lista.listView());
                    f = t.nsecsElapsed() / 1e6;
                    r.righe = s.Lista.ListCount();
                };
                const auto cruda = [&] {
                    QElapsedTimer t;
                    t.start();
                    std::vector<QStringList> righe;
                    for (const shared::QueryElenco& passo : q)
                        banco::QueryNuda(nuda, passo, INT_MAX, nullptr, &righe);
                    vista.Dipingi(righe);
                    n = t.nsecsElapsed() / 1e6;
                };
                banco::AVicenda(g, finestra, cruda);
                if (g > 0) {
                    r.finestra.push_back(f);
                    r.nuda.push_back(n);
                    r.rapporti.push_back(f / n);
                }
            }
            tasti.push_back(r);
        }
        sqlite3_close_v2(nuda); // the statements kept by QueryNuda go with it
        s.Unload();
    }
    Azzera(ini100k);
    Stampa(tasti, "Keystroke, 100,000 entries (baseline: the same SQL, raw)", stato);

    // End and the keystrokes at 1,000,000 entries, in a process of its own.
    {
        QTemporaryDir cartella;
        const QString ini = Ditta(cartella.path() + QStringLiteral("/dati/"), 1000000);
        const std::string g = std::to_string(std::max(3, giri / 2));
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            execl(programma.c_str(), programma.c_str(), "--fine", ini.toLocal8Bit().constData(), g.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int uscita = 0;
        waitpid(pid, &uscita, 0);
        if (!WIFEXITED(uscita) || WEXITSTATUS(uscita) > 1) {
            std::fprintf(stderr, "End process failed (%d)\n", uscita);
            return 2;
        }
        if (WEXITSTATUS(uscita) == 1)
            stato = 1;
    }
    forms::setMsgBoxResponder(nullptr);
    return stato;
}
