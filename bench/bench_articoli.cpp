// The articles window's row moves and totals on a model of 40 articles with duty and document
// rows: INSERISCI and ELIMINA at article 1 (every following article renumbered in one
// transaction) and the totals over the 40 stored rows, against the same statements in bare SQLite
// in one transaction, looking at the record locks of the other programs once a row it moves or
// deletes. Targets: each under 50 ms and at most 2x bare SQLite; exit status 1 when one is missed.
#include "bench_comune.h"
#include "editor/ArticoliDati.h"
#include "editor/FexCorpo.h"
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/Nazioni.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <map>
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
    tr.commit();
}

// INSERISCI at article 1: articles 40 down to 1 move up by one.
void Inserisci()
{
    editor::PassoRighe passo;
    dao::Transaction tr;
    for (int i = Articoli; i >= 1; --i)
        editor::SpostaRigheArticolo(Chiave, i, i + 1, passo);
    tr.commit();
}

// ELIMINA at article 1 (of 41 after the insert): article 1 goes, 2 to 41 move down.
void Elimina()
{
    editor::PassoRighe passo;
    dao::Transaction tr;
    editor::CancellaRigheArticolo(Chiave, 1, passo);
    for (int i = 2; i <= Articoli + 1; ++i)
        editor::SpostaRigheArticolo(Chiave, i, i - 1, passo);
    tr.commit();
}

// The same statements on a connection of its own, opened as the data layer opens its files (open
// flags, page cache, collation) and each statement prepared once and reused, as the layer keeps them.
// Before each row it moves or deletes it looks at the record locks of the other programs, as a
// program that honours them must: the lock file beside the file looked up, and when it is there
// the locks on the table's byte read.
struct Nudo {
    sqlite3* db = nullptr;
    std::map<const char*, sqlite3_stmt*> preparate;
    QByteArray blocchi;
    int fd = -1;
    explicit Nudo(const QString& percorso)
        : db(banco::Apri(percorso)), blocchi(QFile::encodeName(percorso + QStringLiteral(".ldb")))
    {}
    ~Nudo()
    {
        for (auto& [sql, st] : preparate)
            sqlite3_finalize(st);
        sqlite3_close(db);
        if (fd >= 0)
            ::close(fd);
    }
    void guarda(const char* tabella)
    {
        struct stat st {};
        if (::lstat(blocchi.constData(), &st) != 0)
            return;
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
    void sposta(int da, int a)
    {
        static const char* const sql[][2] = {
            {"ModelloTributi",
             "UPDATE ModelloTributi SET Bol32Articolo = ?1 WHERE BolBaseRif = ?2 AND Bol32Articolo = ?3"},
            {"ModelloDocAll", "UPDATE ModelloDocAll SET BolBaseArt = ?1 WHERE BolBaseRif = ?2 AND BolBaseArt = ?3"},
            {"ModelloArticoli",
             "UPDATE ModelloArticoli SET Bol32Articolo = ?1 WHERE BolBaseRif = ?2 AND Bol32Articolo = ?3"}};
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

    // Layer: insert then delete at article 1, each timed on a model of 40 (41) articles.
    std::vector<double> ins, eli;
    for (int i = 0; i < 15; ++i) {
        Riempi(db);
        QElapsedTimer t;
        t.start();
        Inserisci();
        ins.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        Elimina();
        eli.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ins.begin(), ins.end());
    std::sort(eli.begin(), eli.end());
    Riempi(db);
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = Chiave;
    editor::FexCorpo finestra(aperto);
    // The totals and the same reads in bare SQLite, round by round, so that both meet the same
    // load of the machine (reads only: the two connections never wait for each other).
    double totali = 0, totaliN = 0;
    {
        Nudo lettore(dogana);
        lettore.esegui(("ATTACH DATABASE '" + tabdog.toStdString() + "' AS tabdog").c_str());
        std::vector<double> tempi, tempiN;
        for (int i = 0; i < 201; ++i) {
            QElapsedTimer t;
            t.start();
            finestra.TotaliBolla();
            tempi.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            lettore.totali();
            tempiN.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(tempi.begin(), tempi.end());
        std::sort(tempiN.begin(), tempiN.end());
        totali = tempi[tempi.size() / 2];
        totaliN = tempiN[tempiN.size() / 2];
    }
    const double nazione = Migliore([&] {
        QString codice = QStringLiteral("400");
        shared::CercaNazione(codice, 1);
    });
    shared::avvio = {};
    aperto.modello = {};
    dao::resetDefaultWorkspace();

    // Bare SQLite on the same file.
    std::vector<double> insN, eliN;
    {
        Nudo n(dogana);
        for (int i = 0; i < 15; ++i) {
            n.esegui("BEGIN");
            n.esegui("DELETE FROM ModelloArticoli; DELETE FROM ModelloTributi; DELETE FROM ModelloDocAll");
            n.esegui("COMMIT");
            // The same rows as the layer's run (the move statements touch them alike).
            n.esegui("BEGIN");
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
            }
            n.esegui("COMMIT");
            QElapsedTimer t;
            t.start();
            n.esegui("BEGIN");
            for (int a = Articoli; a >= 1; --a)
                n.sposta(a, a + 1);
            n.esegui("COMMIT");
            insN.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            n.esegui("BEGIN");
            n.cancella(1);
            for (int a = 2; a <= Articoli + 1; ++a)
                n.sposta(a, a - 1);
            n.esegui("COMMIT");
            eliN.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::sort(insN.begin(), insN.end());
    std::sort(eliN.begin(), eliN.end());

    const double mi = ins[ins.size() / 2], me = eli[eli.size() / 2];
    const double ni = insN[insN.size() / 2], ne = eliN[eliN.size() / 2];
    std::printf("INSERISCI at 1 of 40 (120 row moves, one transaction): median %.2f ms, bare SQLite %.2f ms (%.2fx)\n",
                mi, ni, mi / ni);
    std::printf("ELIMINA at 1 of 41 (3 deletes, 120 row moves):          median %.2f ms, bare SQLite %.2f ms (%.2fx)\n",
                me, ne, me / ne);
    std::printf("TotaliBolla over 40 rows (and their duty rows):        median %.2f ms, bare SQLite %.2f ms (%.2fx)\n",
                totali, totaliN, totali / totaliN);
    std::printf("  of which the shared country lookup (CercaNazione):    median %.2f ms\n", nazione);
    const bool ok = mi < 50 && me < 50 && totali < 50 && mi <= 2 * ni && me <= 2 * ne && totali <= 2 * totaliN;
    return ok ? 0 : 1;
}
