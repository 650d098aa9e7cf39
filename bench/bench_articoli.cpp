// The articles window's row moves and totals on a model of 40 articles with duty and document
// rows stored as the program stores them: INSERISCI and ELIMINA at article 1 (every following article renumbered in one
// transaction) and the totals over the 40 stored rows, against the same statements in bare SQLite
// in one transaction on a copy of the file, looking for the record locks of the other programs
// before each row it moves or deletes as the program does; a moved duty row is read and written
// back with its lines aligned on both sides, every field blank-filled to its width as the program
// stores it (the two files checked to hold the same rows). The sides take turns, each going first
// in every other pass; each figure is the median of the passes, each ratio the median of the
// passes' ratios. Targets: each under 50 ms and at most 2x bare SQLite; exit status 1 when one is
// missed.
#include "bench_comune.h"
#include "editor/dati/ArticoliDati.h"
#include "editor/FexCorpo.h"
#include "model/Modello.h"
#include "model/Tributi.h"
#include "model/dati/Righe.h"
#include "platform/dao/dao.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/Nazioni.h"
#include "shared/servizi/StatoAvvio.h"
#include <tuple>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <sqlite3.h>
#include <vector>

namespace {

QString Schema(const char* nome)
{
    QFile f(QStringLiteral(SARVEL_SOURCE_DIR "/db/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

constexpr qint32 Chiave = 1;
constexpr int Articoli = 40;

void Riempi(dao::Database& db)
{
    dao::Transaction tr;
    db.execute("DELETE FROM ModelloArticoli");
    db.execute("DELETE FROM ModelloTributi");
    db.execute("DELETE FROM ModelloDocAll");
    for (int n = 1; n <= Articoli; ++n) {
        db.execute(
            "INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione1, BolQtaColli1, Bol35Lordo, "
            "Bol38Netto, BolFatturaMoneta, BolFatturaImportoVal, BolFatturaCambio, Bol46ValoreStatistico) "
            "VALUES (?, ?, 'MERCE', 3, 10.5, 9.5, '400', 100, 1.1, 95)",
            {Chiave, n});
        db.execute("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, Bol47TotaleImporto) "
                   "VALUES (?, ?, 'A00', '12.50')",
                   {Chiave, n});
        db.execute("INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt, BolDocNum, BolDocCod1) VALUES (?, ?, 1, 'N380')",
                   {Chiave, n});
    }
    // The duty rows as the program stores them: their lines aligned.
    auto tributi = db.openTable(QStringLiteral("ModelloTributi"));
    tributi->setIndex(QStringLiteral("primaria"));
    for (int n = 1; n <= Articoli; ++n) {
        tributi->seek(QStringLiteral("="), QVariantList{Chiave, n});
        model::SpostaTributi(*tributi, n);
    }
    tr.commit();
}

// INSERISCI at article 1: articles 40 down to 1 move up by one.
void Inserisci()
{
    editor::PassoRighe passo;
    dao::Transaction tr;
    editor::SpostaArticoli(Chiave, 1, Articoli, 1, passo);
    tr.commit();
}

// ELIMINA at article 1 (of 41 after the insert): article 1 goes, 2 to 41 move down.
void Elimina()
{
    editor::PassoRighe passo;
    editor::EliminaArticolo(Chiave, 1, Articoli + 1, {}, passo);
}

// The same statements on a connection of its own, opened as the data layer opens its files (open
// flags, page cache, collation) and each statement prepared once and reused, as the layer keeps them.
// Before each row it moves or deletes it looks for the record locks of the other programs with the
// program's protocol: a lock file found absent is known absent, its folder watched, until a name
// enters the folder (one read of the watch a look); a lock file there has the locks on the table's
// byte read.
struct Nudo {
    sqlite3* db = nullptr;
    std::map<const char*, sqlite3_stmt*> preparate;
    QByteArray blocchi;
    int fd = -1;
    int guardia = -1;     // the watch of the folder
    bool assente = false; // the lock file known absent since its last look
    explicit Nudo(const QString& percorso)
        : db(banco::Apri(percorso)), blocchi(QFile::encodeName(percorso + QStringLiteral(".ldb")))
    {
        guardia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const QByteArray cartella = blocchi.left(blocchi.lastIndexOf('/') + 1);
        if (guardia >= 0 && ::inotify_add_watch(guardia, cartella.constData(),
                                                IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
            ::close(guardia);
            guardia = -1;
        }
    }
    ~Nudo()
    {
        for (auto& [sql, st] : preparate)
            sqlite3_finalize(st);
        sqlite3_close(db);
        if (fd >= 0)
            ::close(fd);
        if (guardia >= 0)
            ::close(guardia);
    }
    void guarda(const char* tabella)
    {
        if (assente) {
            alignas(inotify_event) char buf[4096];
            if (::read(guardia, buf, sizeof buf) < 0 && errno == EAGAIN)
                return; // no name entered the folder
            assente = false;
        }
        struct stat st {};
        if (::lstat(blocchi.constData(), &st) != 0) {
            assente = guardia >= 0;
            return;
        }
        if (fd < 0)
            fd = ::open(blocchi.constData(), O_RDWR | O_CLOEXEC);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(dao::detail::tableByte(QString::fromLatin1(tabella).toLower()));
        fl.l_len = 1;
        if (fd >= 0)
            ::fcntl(fd, F_OFD_GETLK, &fl);
    }
    void esegui(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepara(const char* sql)
    {
        sqlite3_stmt*& st = preparate[sql];
        if (!st)
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        return st;
    }
    // The duty row of article `da` read, its lines aligned (blank without a duty code) and written
    // back with the number `a`, as the program stores a moved duty row: every field a text of its
    // column's width, blank-filled.
    void spostaTributi(int da, int a)
    {
        static const std::string colonne = [] {
            std::string c;
            for (const char* nome :
                 {"Bol47Tributo", "Bol47Imponibile", "Bol47Aliquota", "Bol47Importo", "Bol47Pagamento", "Bol47Calcolo"})
                for (int n = 1; n <= 8; ++n)
                    c += std::string(c.empty() ? "" : ", ") + nome + std::to_string(n);
            return c + ", Bol47TotaleImporto, Bol47TotalePagamento";
        }();
        static const std::string leggi =
            "SELECT " + colonne + " FROM ModelloTributi WHERE BolBaseRif = ?1 AND Bol32Articolo = ?2";
        static const std::string scrivi = [] {
            std::string s = "UPDATE ModelloTributi SET Bol32Articolo = ?51";
            int k = 1;
            for (std::size_t i = 0, j; i < colonne.size(); i = j + 2, ++k) {
                j = std::min(colonne.find(", ", i), colonne.size());
                s += ", " + colonne.substr(i, j - i) + " = ?" + std::to_string(k);
            }
            return s + " WHERE BolBaseRif = ?52 AND Bol32Articolo = ?53";
        }();
        sqlite3_stmt* r = prepara(leggi.c_str());
        sqlite3_bind_int(r, 1, Chiave);
        sqlite3_bind_int(r, 2, da);
        if (sqlite3_step(r) != SQLITE_ROW) {
            sqlite3_reset(r);
            return;
        }
        std::string v[50];
        for (int c = 0; c < 50; ++c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(r, c));
            v[c] = t ? t : "";
        }
        sqlite3_reset(r);
        const auto destra = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            return s.size() < 10 ? std::string(10 - s.size(), ' ') + s : s;
        };
        for (int n = 0; n < 8; ++n) {
            if (v[n].find_first_not_of(' ') == std::string::npos) {
                for (int campo : {8, 16, 24, 32})
                    v[campo + n].clear();
                continue;
            }
            if (v[24 + n].find_first_not_of(' ') == std::string::npos)
                v[24 + n] = "0.00";
            for (int campo : {8, 16, 24})
                v[campo + n] = destra(v[campo + n]);
        }
        // The widths of the columns: code 3, base, rate and amount 10, payment and calculation 1,
        // total 11, its payment 1.
        const auto larghezza = [](int c) { return c < 8 ? 3 : c < 32 ? 10 : c < 48 ? 1 : c == 48 ? 11 : 1; };
        sqlite3_stmt* w = prepara(scrivi.c_str());
        for (int c = 0; c < 50; ++c) {
            v[c].resize(size_t(larghezza(c)), ' ');
            sqlite3_bind_text(w, c + 1, v[c].c_str(), int(v[c].size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(w, 51, a);
        sqlite3_bind_int(w, 52, Chiave);
        sqlite3_bind_int(w, 53, da);
        sqlite3_step(w);
        sqlite3_reset(w);
    }
    void sposta(int da, int a)
    {
        static const char* const sql[][2] = {
            {"ModelloDocAll", "UPDATE ModelloDocAll SET BolBaseArt = ?1 WHERE BolBaseRif = ?2 AND BolBaseArt = ?3"},
            {"ModelloArticoli",
             "UPDATE ModelloArticoli SET Bol32Articolo = ?1 WHERE BolBaseRif = ?2 AND Bol32Articolo = ?3"}};
        guarda("ModelloTributi");
        spostaTributi(da, a);
        for (const auto& s : sql) {
            guarda(s[0]);
            lega(s[1], {a, Chiave, da});
        }
    }
    void cancella(int n)
    {
        static const char* const sql[][2] = {
            {"ModelloArticoli", "DELETE FROM ModelloArticoli WHERE BolBaseRif = ?1 AND Bol32Articolo = ?2"},
            {"ModelloTributi", "DELETE FROM ModelloTributi WHERE BolBaseRif = ?1 AND Bol32Articolo = ?2"},
            {"ModelloDocAll", "DELETE FROM ModelloDocAll WHERE BolBaseRif = ?1 AND BolBaseArt = ?2"}};
        for (const auto& s : sql) {
            guarda(s[0]);
            lega(s[1], {Chiave, n});
        }
    }
    void lega(const char* sql, std::initializer_list<int> valori)
    {
        sqlite3_stmt* st = prepara(sql);
        int k = 1;
        for (int v : valori)
            sqlite3_bind_int(st, k++, v);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    void totali()
    {
        sqlite3_stmt* st =
            prepara("SELECT Bol32Articolo, BolQtaColli1, BolQtaColli2, Bol35Lordo, Bol38Netto, Bol41SecondaUnita, "
                    "BolFatturaMoneta, BolFatturaCambio, BolFatturaImportoLit, BolFatturaImportoVal, "
                    "Bol46ValoreStatistico FROM ModelloArticoli WHERE BolBaseRif = ?1 ORDER BY Bol32Articolo");
        sqlite3_bind_int(st, 1, Chiave);
        double somma = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 1; c < 11; ++c)
                somma += sqlite3_column_double(st, c);
        sqlite3_reset(st);
        st = prepara("SELECT Bol47TotaleImporto FROM ModelloTributi WHERE BolBaseRif = ?1");
        sqlite3_bind_int(st, 1, Chiave);
        while (sqlite3_step(st) == SQLITE_ROW)
            somma += sqlite3_column_double(st, 0);
        sqlite3_reset(st);
        // The currency's country, as the totals look it up.
        st = prepara("SELECT CodiceISO, ValutaCod FROM tabdog.NAZIONI WHERE CODICE = ?1");
        sqlite3_bind_text(st, 1, "400", -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            somma += double(sqlite3_column_bytes(st, 0));
        sqlite3_reset(st);
        volatile double v = somma;
        (void)v;
    }
};

// The rows of the articles' three tables in `file`, every column as its type and text, in key order.
std::vector<std::string> Righe(const QString& file)
{
    std::vector<std::string> righe;
    sqlite3* db = banco::Apri(file, SQLITE_OPEN_READONLY);
    for (const char* sql : {"SELECT * FROM ModelloArticoli ORDER BY BolBaseRif, Bol32Articolo",
                            "SELECT * FROM ModelloTributi ORDER BY BolBaseRif, Bol32Articolo",
                            "SELECT * FROM ModelloDocAll ORDER BY BolBaseRif, BolBaseArt"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string riga;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                riga += std::to_string(sqlite3_column_type(st, c)) + ':' + (t ? t : "") + '|';
            }
            righe.push_back(riga);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return righe;
}

double Migliore(const std::function<void()>& f, int giri = 15)
{
    std::vector<double> tempi;
    for (int i = 0; i < giri; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        tempi.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(tempi.begin(), tempi.end());
    return tempi[tempi.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::ScriptedResponder risposte;
    QTemporaryDir dir;
    const QString dogana = dir.path() + QStringLiteral("/dogana.mdb");
    const QString tabdog = dir.path() + QStringLiteral("/tabdog.mdb");
    dao::createDatabase(dogana, Schema("dogana.sql"));
    dao::createDatabase(tabdog, Schema("tabdog.sql") + Schema("demo-tabdog.sql"));
    shared::avvio.PercorsoIni = dir.path() + QStringLiteral("/SarvelEx.ini");
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(dogana);
    shared::avvio.DbTabdog = dao::defaultWorkspace().openDatabase(tabdog);
    dao::Database& db = *shared::avvio.DbDogana;

    // The bare side on a copy of the file, in a folder of its own: the two never wait for each
    // other's writes.
    const QString cartellaNuda = dir.path() + QStringLiteral("/nudo");
    QDir().mkpath(cartellaNuda);
    const QString copia = cartellaNuda + QStringLiteral("/dogana.mdb");
    if (!QFile::copy(dogana, copia))
        return 2;
    Nudo n(copia);
    const auto riempiNudo = [&n] {
        n.esegui("BEGIN");
        n.esegui("DELETE FROM ModelloArticoli; DELETE FROM ModelloTributi; DELETE FROM ModelloDocAll");
        // The same rows as the layer's (the move statements touch them alike).
        for (int a = 1; a <= Articoli; ++a) {
            n.lega("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione1, BolQtaColli1, "
                   "Bol35Lordo, Bol38Netto, BolFatturaMoneta, BolFatturaImportoVal, BolFatturaCambio, "
                   "Bol46ValoreStatistico) VALUES (?1, ?2, 'MERCE', 3, 10.5, 9.5, '400', 100, 1.1, 95)",
                   {Chiave, a});
            n.lega("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, Bol47TotaleImporto) "
                   "VALUES (?1, ?2, 'A00', '12.50')",
                   {Chiave, a});
            n.lega("INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt, BolDocNum, BolDocCod1) "
                   "VALUES (?1, ?2, 1, 'N380')",
                   {Chiave, a});
            n.spostaTributi(a, a); // its lines aligned, as the layer's side
        }
        n.esegui("COMMIT");
    };

    // Insert then delete at article 1, each timed on a model of 40 (41) articles, the layer and
    // the bare side in turn.
    std::vector<double> ins, eli, insN, eliN, rIns, rEli;
    // The rows of both files after each step of the last pass, read outside the clocks.
    constexpr int Passaggi = 15;
    std::vector<std::string> strato1, strato2, nudo1, nudo2;
    for (int i = 0; i < Passaggi; ++i) {
        const bool ultimo = i == Passaggi - 1;
        double li = 0, le = 0, ni = 0, ne = 0;
        const auto strato = [&] {
            Riempi(db);
            banco::Cedi();
            QElapsedTimer t;
            t.start();
            Inserisci();
            li = t.nsecsElapsed() / 1e6;
            if (ultimo)
                strato1 = Righe(dogana);
            banco::Cedi(); // each move on a time slice of its own, as the bare side's
            t.restart();
            Elimina();
            le = t.nsecsElapsed() / 1e6;
            if (ultimo)
                strato2 = Righe(dogana);
        };
        const auto nudo = [&] {
            riempiNudo();
            banco::Cedi();
            QElapsedTimer t;
            t.start();
            n.esegui("BEGIN");
            for (int a = Articoli; a >= 1; --a)
                n.sposta(a, a + 1);
            n.esegui("COMMIT");
            ni = t.nsecsElapsed() / 1e6;
            if (ultimo)
                nudo1 = Righe(copia);
            banco::Cedi();
            t.restart();
            n.esegui("BEGIN");
            n.cancella(1);
            for (int a = 2; a <= Articoli + 1; ++a)
                n.sposta(a, a - 1);
            n.esegui("COMMIT");
            ne = t.nsecsElapsed() / 1e6;
            if (ultimo)
                nudo2 = Righe(copia);
        };
        banco::AVicenda(i, strato, nudo);
        ins.push_back(li);
        eli.push_back(le);
        insN.push_back(ni);
        eliN.push_back(ne);
        rIns.push_back(li / ni);
        rEli.push_back(le / ne);
    }
    // Both sides did the same work: after each step of the last pass the two files hold the same
    // rows (after INSERISCI too: the pass ends where it began, so a side that moved nothing would
    // pass a check at its end alone).
    for (const auto& [passo, programma, nudo] :
         {std::tuple{"INSERISCI", &strato1, &nudo1}, std::tuple{"ELIMINA", &strato2, &nudo2}}) {
        if (programma->empty() || *programma != *nudo) {
            std::fprintf(stderr, "after %s the bare side's rows differ from the program's\n", passo);
            for (size_t i = 0; i < std::min(programma->size(), nudo->size()); ++i)
                if ((*programma)[i] != (*nudo)[i]) {
                    std::fprintf(stderr, "  program: %s\n  bare:    %s\n", (*programma)[i].c_str(), (*nudo)[i].c_str());
                    break;
                }
            return 2;
        }
    }
    if (strato1 == strato2) {
        std::fprintf(stderr, "INSERISCI moved no row\n");
        return 2;
    }
    Riempi(db);
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = Chiave;
    editor::FexCorpo finestra(aperto);
    // The totals and the same reads in bare SQLite, in turn (the bare side reads the countries of
    // the layer's code tables).
    n.esegui(("ATTACH DATABASE '" + tabdog.toStdString() + "' AS tabdog").c_str());
    std::vector<double> tempi, tempiN, rTot;
    for (int i = 0; i < 201; ++i) {
        double l = 0, r = 0;
        const auto strato = [&] {
            QElapsedTimer t;
            t.start();
            finestra.TotaliBolla();
            l = t.nsecsElapsed() / 1e6;
        };
        const auto nudo = [&] {
            QElapsedTimer t;
            t.start();
            n.totali();
            r = t.nsecsElapsed() / 1e6;
        };
        banco::AVicenda(i, strato, nudo);
        tempi.push_back(l);
        tempiN.push_back(r);
        rTot.push_back(l / r);
    }
    const double totali = banco::Mediana(tempi), totaliN = banco::Mediana(tempiN);
    const double nazione = Migliore([&] {
        QString codice = QStringLiteral("400");
        shared::CercaNazione(codice, 1);
    });

    const double mi = banco::Mediana(ins), me = banco::Mediana(eli);
    const double ni = banco::Mediana(insN), ne = banco::Mediana(eliN);
    const double ri = banco::Mediana(rIns), re = banco::Mediana(rEli), rt = banco::Mediana(rTot);
    std::printf("INSERISCI at 1 of 40 (120 row moves, one transaction): median %.2f ms, bare SQLite %.2f ms (%.2fx)\n",
                mi, ni, ri);
    std::printf("ELIMINA at 1 of 41 (3 deletes, 120 row moves):          median %.2f ms, bare SQLite %.2f ms (%.2fx)\n",
                me, ne, re);
    std::printf("TotaliBolla over 40 rows (and their duty rows):        median %.2f ms, bare SQLite %.2f ms (%.2fx)\n",
                totali, totaliN, rt);
    std::printf("  of which the shared country lookup (CercaNazione):    median %.2f ms\n", nazione);
    shared::avvio = {};
    aperto.modello = {};
    dao::resetDefaultWorkspace();
    const bool ok = mi < 50 && me < 50 && totali < 50 && ri <= 2 && re <= 2 && rt <= 2;
    return ok ? 0 : 1;
}
