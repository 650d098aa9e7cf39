// The query of the declaration search on the stored rows: its filters (every value bound, prefixes
// literal), its bounds, its ordering; the register list's query; the date boxes.
#include "search/Aiuto.h"
#include "search/dati/AccessoDiretto.h"

#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/Separatore.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <span>
#include <vector>

using namespace search;

namespace {

class QueryRicerca : public aiuto::DittaRicerca {
protected:
    // "key/article" of every row of the query, in its order.
    QStringList Esegui(const FiltriBolle& f, bool esportazione = true, const QDate& oggi = QDate(2024, 12, 31))
    {
        const shared::QueryElenco q = QueryBolle(f, esportazione, oggi);
        QStringList righe;
        db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            RigaBolla riga;
            LeggiRigaBolla(r, esportazione, false, riga);
            righe << QStringLiteral("%1/%2").arg(riga.chiave).arg(riga.articolo);
            return true;
        });
        return righe;
    }
};

const QStringList Tutte = {"42/1", "42/2", "42/3", "44/2", "1000042/1"};

TEST_F(QueryRicerca, FiltriUnoPerUno)
{
    // Rows a few cases need besides the fixture's.
    Dichiarazione({50, "L'ESPORT", "APOSTROFO", "N", "P%1", 300, {2024, 5, 1}, {2024, 5, 1}, {}, "US", "DE", 1});
    Articolo(50, 1, "11112222", "00", "");
    Esito(50, 1, "", "");
    Dichiarazione({51, "LXESPORT", "ALTRO", "N", "PX1", 301, {2024, 5, 2}, {2024, 5, 2}, {}, "US", "DE", 1});
    Articolo(51, 1, "11112222", "00", "");
    Esito(51, 1, "", "");
    Dichiarazione({52, "L_ESPORT", "TRATTINO", "N", "P_1", 302, {2024, 5, 3}, {2024, 5, 3}, {}, "US", "DE", 1});
    Articolo(52, 1, "11112222", "00", "");
    Esito(52, 1, "", "");

    struct Caso {
        const char* nome;
        std::function<void(FiltriBolle&)> filtri;
        bool esportazione;
        QStringList righe;
    };
    const QStringList conAltre = {"42/1", "42/2", "42/3", "44/2", "50/1", "51/1", "52/1", "1000042/1"};
    const Caso casi[] = {
        {"nessun filtro", [](FiltriBolle&) {}, true, conAltre},
        {"esportatore IT", [](FiltriBolle& f) { f.esportatore = "IT"; }, true, Tutte.mid(0, 4)},
        {"esportatore minuscolo", [](FiltriBolle& f) { f.esportatore = "it0123"; }, true, {"42/1", "42/2", "42/3"}},
        {"apostrofo letterale", [](FiltriBolle& f) { f.esportatore = "L'"; }, true, {"50/1"}},
        {"trattino basso letterale", [](FiltriBolle& f) { f.esportatore = "L_"; }, true, {"52/1"}},
        {"percento letterale", [](FiltriBolle& f) { f.registro = "P%"; }, true, {"50/1"}},
        {"registro", [](FiltriBolle& f) { f.registro = "ps0"; }, true, {"42/1", "42/2", "42/3", "44/2"}},
        {"taric 4 cifre", [](FiltriBolle& f) { f.taric = "8471"; }, true, {"42/1", "42/2", "44/2", "1000042/1"}},
        {"taric dalla ricerca (10 cifre) in export",
         [](FiltriBolle& f) { f.taric = "8471300000"; },
         true,
         {"42/1", "44/2", "1000042/1"}},
        {"taric dalla ricerca (10 cifre) in import",
         [](FiltriBolle& f) { f.taric = "8471300000"; },
         false,
         {"42/1", "44/2"}},
        {"taric 10 cifre import con suddivisione",
         [](FiltriBolle& f) { f.taric = "8471300012"; },
         false,
         {"1000042/1"}},
        {"addizionale 5 = 0005", [](FiltriBolle& f) { f.addizionale1 = "5"; }, true, {"42/1"}},
        {"nazione export su casella 17A", [](FiltriBolle& f) { f.nazione = "CH"; }, true, {"1000042/1"}},
        {"nazione import su casella 15A", [](FiltriBolle& f) { f.nazione = "FR"; }, false, {"1000042/1"}},
        {"nazione import: la 17A non conta", [](FiltriBolle& f) { f.nazione = "CH"; }, false, {}},
        {"numero da 100, a vuoto: fino a 9999999",
         [](FiltriBolle& f) { f.numeroDa = "100"; },
         true,
         {"42/1", "42/2", "42/3", "50/1", "51/1", "52/1"}},
        {"numero a 50 da solo: da 0", [](FiltriBolle& f) { f.numeroA = "50"; }, true, {"44/2", "1000042/1"}},
        {"numeri da 20 a 50", [](FiltriBolle& f) { f.numeroDa = "20", f.numeroA = "50"; }, true, {"44/2", "1000042/1"}},
        {"data da sola: fino a oggi",
         [](FiltriBolle& f) { f.giornoDa = "15", f.meseDa = "02", f.annoDa = "2024"; },
         true,
         {"44/2", "50/1", "51/1", "52/1", "1000042/1"}},
        {"data da sola, oggi prima di maggio",
         [](FiltriBolle& f) { f.giornoDa = "15", f.meseDa = "02", f.annoDa = "2024"; },
         true,
         {"44/2", "1000042/1"}},
        {"data a sola: nessuna condizione", [](FiltriBolle& f) { f.giornoA = "1", f.meseA = "1", f.annoA = "2000"; },
         true, conAltre},
        {"date da e a",
         [](FiltriBolle& f) {
             f.giornoDa = "1", f.meseDa = "1", f.annoDa = "24", f.giornoA = "31", f.meseA = "1", f.annoA = "2024";
         },
         true,
         {"42/1", "42/2", "42/3"}},
        {"formulario e dogana", [](FiltriBolle& f) { f.formulario = "ex", f.dogana = "123"; }, true, conAltre},
        {"dogana diversa", [](FiltriBolle& f) { f.dogana = "999"; }, true, {}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        FiltriBolle f;
        k.filtri(f);
        const QDate oggi =
            QString(k.nome) == "data da sola, oggi prima di maggio" ? QDate(2024, 4, 30) : QDate(2024, 12, 31);
        EXPECT_EQ(Esegui(f, k.esportazione, oggi), k.righe);
    }
}

TEST_F(QueryRicerca, Ordinamenti)
{
    // 1000042's exporter sorts first by VAT number, last by name.
    struct Caso {
        int colonna, pulsante;
        bool dettaglio;
        QStringList righe;
    };
    const Caso casi[] = {
        {0, 1, false, Tutte},
        {0, 2, false, {"1000042/1", "44/2", "42/1", "42/2", "42/3"}},
        {1, 1, false, {"1000042/1", "42/1", "42/2", "42/3", "44/2"}},
        {2, 1, false, {"42/1", "42/2", "42/3", "1000042/1", "44/2"}},
        {2, 2, false, {"44/2", "1000042/1", "42/1", "42/2", "42/3"}},
        {10, 1, false, {"42/3", "42/1", "44/2", "1000042/1", "42/2"}},
        {8, 1, false, {"1000042/1", "44/2", "42/1", "42/2", "42/3"}},
        {17, 1, true, {"44/2", "1000042/1", "42/1", "42/2", "42/3"}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << "colonna " << k.colonna << " pulsante " << k.pulsante);
        FiltriBolle f;
        f.colonna = k.colonna;
        f.pulsante = k.pulsante;
        f.dettaglio = k.dettaglio;
        EXPECT_EQ(Esegui(f), k.righe);
    }
}

TEST_F(QueryRicerca, IValoriSonoSempreLegatiEIlTestoDellaQueryNonLiContiene)
{
    FiltriBolle f;
    f.esportatore = "X') OR 1=1 --";
    f.registro = "PS01";
    const shared::QueryElenco q = QueryBolle(f, true, QDate(2024, 12, 31));
    EXPECT_FALSE(q.sql.contains("OR 1=1"));
    EXPECT_FALSE(q.sql.contains("PS01"));
    EXPECT_TRUE(Esegui(f).isEmpty());
}

TEST_F(QueryRicerca, UnaDataDiDichiarazioneMaiImpostataEVuota)
{
    db().execute("UPDATE Modellobase SET BolDataDichiarazione = ? WHERE BolKey = 1000042", {QDate(1899, 12, 30)});
    FiltriBolle f;
    const shared::QueryElenco q = QueryBolle(f, true, QDate(2024, 12, 31));
    QStringList colonne;
    db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
        RigaBolla riga;
        LeggiRigaBolla(r, true, true, riga);
        if (riga.chiave == 1000042)
            colonne = riga.testo.split('\t');
        return true;
    });
    ASSERT_EQ(colonne.size(), ColonneBolle);
    EXPECT_EQ(colonne[3], " ");
}

TEST_F(QueryRicerca, LaRigaDiUnaDichiarazione)
{
    FiltriBolle f;
    const shared::QueryElenco q = QueryBolle(f, true, QDate(2024, 12, 31));
    QList<RigaBolla> righe;
    db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
        RigaBolla riga;
        LeggiRigaBolla(r, true, true, riga);
        righe << riga;
        return true;
    });
    ASSERT_EQ(righe.size(), 5);
    const QStringList c = righe[0].testo.split('\t');
    ASSERT_EQ(c.size(), ColonneBolle);
    EXPECT_EQ(c[0], "    42 N");
    EXPECT_EQ(c[1], "IT01234567890");
    EXPECT_EQ(c[2], "ALFA SPA");
    EXPECT_EQ(c[3], "09/01/24");
    EXPECT_EQ(c[4], "11/01/24");
    EXPECT_EQ(c[5], "EX  1      ") << "formulario in 4, 2 and 5 characters";
    EXPECT_EQ(c[7], "US");
    EXPECT_EQ(c[8], "PS01         100 10/01/24");
    EXPECT_EQ(c[9], "");
    EXPECT_EQ(c[10], "84713000");
    EXPECT_EQ(c[14], "5");
    EXPECT_EQ(c[15], "SV1");
    EXPECT_EQ(c[16], "24IT0000000000000A");
    EXPECT_EQ(c[17], "1/3");
    EXPECT_EQ(righe[0].dataDichiarazione, QDate(2024, 1, 9));
    EXPECT_FALSE(righe[0].serieAPunto);

    const QStringList b = righe[4].testo.split('\t');
    EXPECT_EQ(b[0], "1000042 A") << "a key of seven digits shown whole";
    EXPECT_EQ(righe[4].chiave, 1000042);
    EXPECT_EQ(b[4], " ") << "no acceptance date";
    EXPECT_EQ(b[14], "3");
    EXPECT_EQ(b[15], " ");
    EXPECT_EQ(b[16], " ");
    EXPECT_TRUE(righe[4].serieAPunto);
    EXPECT_FALSE(righe[4].dataAccettazione.isValid());

    // In import the tariff column shows the subdivision after a blank.
    righe.clear();
    db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
        RigaBolla riga;
        LeggiRigaBolla(r, false, true, riga);
        righe << riga;
        return true;
    });
    EXPECT_EQ(righe[4].testo.split('\t')[10], "84713000 12");
    EXPECT_EQ(righe[4].testo.split('\t')[7], "FR");
}

TEST_F(QueryRicerca, RegistriPS)
{
    struct Caso {
        bool esportazione;
        QString gruppo;
        QStringList codici;
    };
    db().execute("INSERT INTO TabellaSerieSemplificata (SspCodice, SspDescrizione, SspCarScar, SspGruppoScarico)"
                 " VALUES ('PS03', 'ALTRO GRUPPO', 'C', 'G2')");
    const Caso casi[] = {
        {true, "", {"PS01", "PS03"}},     {true, "G1", {"PS01"}},       {false, "", {"PS01", "PS02", "PS03"}},
        {false, "G1 ", {"PS01", "PS02"}}, {false, "G1' OR '1'='1", {}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.gruppo.toStdString());
        const shared::QueryElenco q = QueryRegistriPS(k.esportazione, k.gruppo);
        QStringList codici;
        db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            codici << r.text(0);
            return true;
        });
        EXPECT_EQ(codici, k.codici);
    }
}

TEST(DataCaselle, GiornoMeseAnno)
{
    EXPECT_EQ(DataCaselle("1", "2", "2024"), QDate(2024, 2, 1));
    EXPECT_EQ(DataCaselle(" 01", "02 ", "24"), QDate(2024, 2, 1));
    EXPECT_EQ(DataCaselle("1", "2", "95"), QDate(1995, 2, 1));
    EXPECT_FALSE(DataCaselle("31", "02", "2012").isValid());
    EXPECT_FALSE(DataCaselle("", "02", "2012").isValid());
    EXPECT_FALSE(DataCaselle("  ", "  ", "").isValid());
    EXPECT_FALSE(DataCaselle("1", "13", "2012").isValid());
}

} // namespace

namespace {

// The demo company's stored declarations: each is found, once per declaration.
TEST(BolleDemo, LaDittaDimostrativaHaBolleConEsito)
{
    testsupport::Ditta ditta{true};
    const QString percorso = shared::avvio.PercorsoDogana;
    shared::avvio.DbDogana.reset();
    dao::resetDefaultWorkspace();
    ASSERT_TRUE(shared::AggiungiBolleDemo(percorso).riuscito);
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    const shared::QueryElenco q = QueryBolle(FiltriBolle{}, true, QDate(2024, 12, 31));
    QStringList righe;
    shared::avvio.DbDogana->readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
        RigaBolla riga;
        LeggiRigaBolla(r, true, false, riga);
        righe << QStringLiteral("%1/%2").arg(riga.chiave).arg(riga.articolo);
        return true;
    });
    EXPECT_EQ(righe, (QStringList{"1/1", "1/2", "2/1", "3/1", "3/2", "3/3"}));
}

} // namespace

namespace {

// The list read a page at a time against the whole query, on declarations that tie on every sort
// field: the same exporter, name and dates, empty fields (Null), a declaration with two outcome
// rows, names equal but for their case.
// The search's list read whole and a page at a time, for the cases that compare the two.
class ListaBolle : public aiuto::DittaRicerca {
protected:
    // The rows of the whole query that the list shows, each as its text.
    QStringList Intera(const FiltriBolle& f)
    {
        const shared::QueryElenco q = QueryBolle(f, true, QDate(2024, 12, 31));
        QStringList righe;
        db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            RigaBolla riga;
            LeggiRigaBolla(r, true, true, riga);
            if (f.dettaglio || riga.articolo <= 1)
                righe << riga.testo;
            return true;
        });
        return righe;
    }
    // The list read forward in pages of `n` rows, or back from its end and put in its order.
    QStringList Pagine(const LetturaBolle& l, int n, bool indietro)
    {
        QStringList righe;
        QVariantList da;
        for (int giri = 0; giri < 2000; ++giri) {
            const auto pagina = l.Leggi(archivio(), da, indietro, n);
            for (const auto& r : pagina)
                indietro ? righe.prepend(r.riga.testo) : righe.append(r.riga.testo);
            if (int(pagina.size()) < n)
                break;
            da = pagina.back().ordine;
        }
        return righe;
    }
};

// A named filter of the search, as the cases below set it.
struct Filtro {
    const char* nome;
    std::function<void(FiltriBolle&)> imposta;
};

class LetturaAPagine : public ListaBolle {
protected:
    void SetUp() override
    {
        DittaRicerca::SetUp();
        for (qint32 k : {45, 46, 47, 48, 49}) {
            Dichiarazione({k,
                           "IT01234567890",
                           k == 47 ? "alfa spa" : "ALFA SPA",
                           "N",
                           "PS01",
                           100,
                           {2024, 1, 10},
                           {2024, 1, 9},
                           {2024, 1, 11},
                           "US",
                           "DE",
                           2});
            Articolo(k, 1, "84713000", "00", "");
            Articolo(k, 2, "84713000", "00", "");
            Esito(k, 5, "SV1", "");
        }
        Esito(46, 5, "SV1", ""); // a second outcome row, equal to the first
        Esito(48, 2, "", "");
        const char* nulli = "UPDATE Modellobase SET Bol02SpeditorePiva = NULL, Bol02Speditore1 = NULL,"
                            " BolDataAccettazione = NULL, BolSeriePS = NULL, BolNumeroPS = NULL, Bol05Articoli = NULL,"
                            " Bol17CasellaA = NULL, Bol07numero = NULL WHERE BolKey IN (48, 49)";
        db().execute(QString::fromLatin1(nulli));
        db().execute("UPDATE BollaEsito SET BolEdiEsitoNum = NULL, BolEdiSvincoloCod = NULL WHERE BolBaseRif = 49");
        db().execute("UPDATE ModelloArticoli SET Bol33Taric8 = NULL WHERE BolBaseRif = 49");
    }

    QStringList Avanti(const LetturaBolle& l, int n) { return Pagine(l, n, false); }
    QStringList Indietro(const LetturaBolle& l, int n) { return Pagine(l, n, true); }
};

TEST_F(LetturaAPagine, LeStesseRigheNelloStessoOrdineDellaQueryIntera)
{
    const Filtro filtri[] = {
        {"nessun filtro", [](FiltriBolle&) {}},
        {"esportatore", [](FiltriBolle& f) { f.esportatore = "IT0123"; }},
        {"taric", [](FiltriBolle& f) { f.taric = "8471"; }},
        {"registro e numeri", [](FiltriBolle& f) { f.registro = "PS", f.numeroDa = "1", f.numeroA = "200"; }},
    };
    int confronti = 0;
    for (const Filtro& filtro : filtri)
        for (int colonna = 0; colonna <= 17; ++colonna)
            for (int pulsante : {1, 2})
                for (bool dettaglio : {false, true}) {
                    SCOPED_TRACE(testing::Message() << filtro.nome << ", colonna " << colonna << ", pulsante "
                                                    << pulsante << (dettaglio ? ", dettaglio" : ""));
                    FiltriBolle f;
                    filtro.imposta(f);
                    f.colonna = colonna;
                    f.pulsante = pulsante;
                    f.dettaglio = dettaglio;
                    const QStringList intera = Intera(f);
                    const LetturaBolle l(f, true, QDate(2024, 12, 31));
                    for (int n : {1, 2, 5}) {
                        SCOPED_TRACE(testing::Message() << "pagine di " << n);
                        ASSERT_EQ(Avanti(l, n), intera);
                        ASSERT_EQ(Indietro(l, n), intera);
                    }
                    confronti += intera.isEmpty() ? 0 : 1;
                }
    EXPECT_GT(confronti, 200) << "most cases find rows";
}

TEST_F(LetturaAPagine, IndietroDaUnaRigaEIlConteggio)
{
    FiltriBolle f;
    f.colonna = 2;
    f.pulsante = 2;
    f.dettaglio = true;
    const QStringList intera = Intera(f);
    const LetturaBolle l(f, true, QDate(2024, 12, 31));
    const auto tutte = l.Leggi(archivio(), {}, false, 1000);
    ASSERT_EQ(int(tutte.size()), intera.size());
    // Back from row 6: rows 5 to 1, nearest first.
    const auto prima = l.Leggi(archivio(), tutte[5].ordine, true, 10);
    ASSERT_EQ(prima.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(prima[size_t(i)].riga.testo, intera[4 - i]);
    EXPECT_TRUE(l.Leggi(archivio(), tutte.back().ordine, false, 10).empty());
    EXPECT_TRUE(l.Leggi(archivio(), tutte.front().ordine, true, 10).empty());

    // Each declaration once (46 has two outcome rows, 43 none, 44 no article 1), counted a few keys
    // at a time; the widths of the longest VAT texts.
    struct Caso {
        const char* nome;
        std::function<void(FiltriBolle&)> imposta;
        int bolle, piva;
    };
    const Caso casi[] = {
        {"nessun filtro", [](FiltriBolle&) {}, 8, 13},
        {"taric", [](FiltriBolle& g) { g.taric = "8471"; }, 7, 13},
        {"esportatore", [](FiltriBolle& g) { g.esportatore = "01"; }, 1, 11},
        {"nessuna", [](FiltriBolle& g) { g.dogana = "999"; }, 0, 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        FiltriBolle g;
        k.imposta(g);
        for (qint64 chiavi : {1, 3, 1000}) {
            ConteggioBolle c(g, true, QDate(2024, 12, 31));
            int passi = 0;
            while (!c.Passo(archivio(), chiavi) && passi < 100)
                ++passi;
            EXPECT_TRUE(c.Finito());
            EXPECT_EQ(c.Bolle(), k.bolle);
            EXPECT_EQ(c.LunghezzaPiva(), k.piva);
            EXPECT_EQ(c.LunghezzaDichiarante(), k.bolle > 0 ? 13 : 0);
        }
    }
}

// The count against the whole query, for every filter: each declaration once and the longest
// trimmed VAT texts of those it finds, with the count's own index and on a file made before it.
TEST_F(LetturaAPagine, IlConteggioDiOgniFiltroEQuelloDellaQueryIntera)
{
    db().execute("UPDATE Modellobase SET Bol02SpeditorePiva = ' IT012345678901 ' WHERE BolKey = 45");
    db().execute("UPDATE Modellobase SET Bol14DichiarantePiva = 'IT077777777771', Bol01Transito = 'T1',"
                 " BolSezioneDoganale = '076100' WHERE BolKey IN (47, 1000042)");
    // A series without a register number: counted along the series all the same.
    db().execute("UPDATE Modellobase SET BolNumeroPS = NULL WHERE BolKey = 47");
    const Filtro filtri[] = {
        {"nessun filtro", [](FiltriBolle&) {}},
        {"esportatore", [](FiltriBolle& f) { f.esportatore = "IT0123"; }},
        {"esportatore senza IT", [](FiltriBolle& f) { f.esportatore = "0123"; }},
        {"esportatore minuscolo", [](FiltriBolle& f) { f.esportatore = "it01"; }},
        {"formulario", [](FiltriBolle& f) { f.formulario = "EX"; }},
        {"dichiarazione", [](FiltriBolle& f) { f.dichiarazione = "1"; }},
        {"transito", [](FiltriBolle& f) { f.transito = "T1"; }},
        {"dogana", [](FiltriBolle& f) { f.dogana = "076100"; }},
        {"taric", [](FiltriBolle& f) { f.taric = "8471"; }},
        {"taric intero", [](FiltriBolle& f) { f.taric = "8471300012"; }},
        {"addizionale 1", [](FiltriBolle& f) { f.addizionale1 = "5"; }},
        {"addizionale 2", [](FiltriBolle& f) { f.addizionale2 = "200"; }},
        {"nazione", [](FiltriBolle& f) { f.nazione = "US"; }},
        {"registro", [](FiltriBolle& f) { f.registro = "PS"; }},
        {"numeri", [](FiltriBolle& f) { f.numeroDa = "1", f.numeroA = "100"; }},
        {"numero da", [](FiltriBolle& f) { f.numeroDa = "101"; }},
        {"date",
         [](FiltriBolle& f) {
             f.giornoDa = "1", f.meseDa = "1", f.annoDa = "24", f.giornoA = "31", f.meseA = "1", f.annoA = "2024";
         }},
        {"data da", [](FiltriBolle& f) { f.giornoDa = "1", f.meseDa = "2", f.annoDa = "2024"; }},
        {"taric e registro", [](FiltriBolle& f) { f.taric = "8471", f.registro = "PS01"; }},
        {"registro e numeri", [](FiltriBolle& f) { f.registro = "PS", f.numeroDa = "1", f.numeroA = "100"; }},
        {"numeri e date",
         [](FiltriBolle& f) { f.numeroDa = "50", f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2024"; }},
        {"esportatore e data",
         [](FiltriBolle& f) { f.esportatore = "IT", f.giornoDa = "1", f.meseDa = "1", f.annoDa = "24"; }},
        {"nazione e registro", [](FiltriBolle& f) { f.nazione = "US", f.registro = "PS0"; }},
        {"nazione e dogana", [](FiltriBolle& f) { f.nazione = "US", f.dogana = "076100"; }},
        {"formulario, nazione e taric",
         [](FiltriBolle& f) { f.formulario = "EX", f.nazione = "US", f.taric = "8471"; }},
        {"nazione e transito", [](FiltriBolle& f) { f.nazione = "US", f.transito = "T1"; }},
    };
    // The declarations of the whole query with every article and the longest VAT texts of theirs.
    const auto attesi = [&](const FiltriBolle& f) {
        FiltriBolle g = f;
        g.dettaglio = true;
        const shared::QueryElenco q = QueryBolle(g, true, QDate(2024, 12, 31));
        std::set<qint32> chiavi;
        int piva = 0, dichiarante = 0;
        db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            RigaBolla riga;
            LeggiRigaBolla(r, true, false, riga);
            chiavi.insert(riga.chiave);
            piva = std::max(piva, riga.lunghezzaPiva);
            dichiarante = std::max(dichiarante, riga.lunghezzaDichiarante);
            return true;
        });
        return std::array<int, 3>{int(chiavi.size()), piva, dichiarante};
    };
    const auto conta = [&](const FiltriBolle& f, qint64 chiavi, qint64 ristretto) {
        ConteggioBolle c(f, true, QDate(2024, 12, 31), ristretto);
        // 0: steps that change size from one to the next, as the window sizes them on time.
        for (int passi = 0; !c.Passo(archivio(), chiavi > 0 ? chiavi : 1 + (passi * 7) % 4) && passi < 100; ++passi) {
        }
        EXPECT_TRUE(c.Finito());
        return std::array<int, 3>{c.Bolle(), c.LunghezzaPiva(), c.LunghezzaDichiarante()};
    };
    int trovate = 0;
    for (bool conIndice : {true, false}) {
        if (!conIndice) {
            db().execute("DROP INDEX \"Modellobase.ContoChiave\"");
            db().execute("DROP INDEX \"Modellobase.Nazione17Chiave\"");
            db().execute("DROP INDEX \"Modellobase.SeriePSChiave\"");
            db().execute("DROP INDEX \"Modellobase.PivaChiave\"");
        }
        for (const Filtro& filtro : filtri) {
            SCOPED_TRACE(testing::Message() << filtro.nome << (conIndice ? "" : ", senza indice"));
            FiltriBolle f;
            filtro.imposta(f);
            const std::array<int, 3> atteso = attesi(f);
            // The exporter's prefix along its own index and along the keys.
            for (qint64 ristretto : {20000, 1})
                for (qint64 chiavi : {1, 2, 1000, 0})
                    EXPECT_EQ(conta(f, chiavi, ristretto), atteso) << chiavi << " chiavi a passo, " << ristretto;
            trovate += atteso[0] > 0 ? 1 : 0;
        }
    }
    EXPECT_GE(trovate, 30) << "most filters find declarations";
    EXPECT_EQ(attesi({})[1], 14) << "the blanks around the exporter's VAT text are not counted";
}

// The blank count reads the keys and the header fields it needs from one index, not the headers;
// the list's reads never take that index (a register filter keeps its own index). Each step of a
// count reads its own range only: of keys, or of the register filter's index.
TEST_F(LetturaAPagine, IlConteggioSenzaFiltriLeggeIlSuoIndiceLeLettureNo)
{
    const auto piano = [&](const shared::QueryElenco& q) {
        QStringList righe;
        db().readRows(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.parametri, [&](const dao::TextRow& r) {
            righe << r.text(3);
            return true;
        });
        return righe.join('\n');
    };
    const QString conto = piano(ConteggioBolle({}, true, QDate(2024, 12, 31)).Query(archivio()));
    EXPECT_TRUE(conto.contains("COVERING INDEX Modellobase.ContoChiave")) << conto.toStdString();
    struct Caso {
        const char* nome;
        std::function<void(FiltriBolle&)> imposta;
        const char* indice;
    };
    const Caso casi[] = {
        {"nessun filtro", [](FiltriBolle&) {}, "Modellobase.primaria"},
        {"numeri", [](FiltriBolle& f) { f.numeroDa = "1", f.numeroA = "100"; }, "Modellobase.NumeroPS"},
        {"date", [](FiltriBolle& f) { f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2024"; }, "Modellobase.DataPS"},
    };
    for (const Caso& k : casi) {
        FiltriBolle f;
        k.imposta(f);
        const QString lettura = piano(LetturaBolle(f, true, QDate(2024, 12, 31)).Query(archivio(), 64));
        EXPECT_FALSE(lettura.contains("ContoChiave")) << k.nome << "\n" << lettura.toStdString();
        EXPECT_TRUE(lettura.contains(k.indice)) << k.nome << "\n" << lettura.toStdString();
    }

    struct Passo {
        const char* nome;
        std::function<void(FiltriBolle&)> imposta;
        const char* intervallo; // the range the step's read seeks
        qint64 ristretto = 20000;
    };
    const auto date = [](FiltriBolle& f) { f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2024"; };
    const Passo passi[] = {
        {"nessun filtro", [](FiltriBolle&) {}, "COVERING INDEX Modellobase.ContoChiave (<expr>>? AND <expr><?)"},
        {"numeri", [](FiltriBolle& f) { f.numeroDa = "1", f.numeroA = "100"; },
         "INDEX Modellobase.NumeroPSChiave ((BolNumeroPS,BolKey)>(?,?) AND (BolNumeroPS,BolKey)<(?,?))"},
        {"numero da", [](FiltriBolle& f) { f.numeroDa = "101"; },
         "INDEX Modellobase.NumeroPSChiave ((BolNumeroPS,BolKey)>(?,?) AND (BolNumeroPS,BolKey)<(?,?))"},
        {"date", date, "INDEX Modellobase.DataPSChiave ((BolDataPS,BolKey)>(?,?) AND (BolDataPS,BolKey)<(?,?))"},
        {"registro", [](FiltriBolle& f) { f.registro = "PS"; },
         "INDEX Modellobase.SeriePSChiave ((BolSeriePS,BolKey)>(?,?) AND (BolSeriePS,BolKey)<(?,?))"},
        // Another filter's index never takes the step's place.
        {"date e nazione",
         [&](FiltriBolle& f) {
             date(f);
             f.nazione = "US";
         },
         "INDEX Modellobase.DataPSChiave ((BolDataPS,BolKey)>(?,?) AND (BolDataPS,BolKey)<(?,?))"},
        {"registro e taric",
         [](FiltriBolle& f) {
             f.registro = "PS";
             f.taric = "8471";
         },
         "INDEX Modellobase.SeriePSChiave ((BolSeriePS,BolKey)>(?,?) AND (BolSeriePS,BolKey)<(?,?))"},
    };
    for (const Passo& k : passi) {
        FiltriBolle f;
        k.imposta(f);
        const QString passo = piano(ConteggioBolle(f, true, QDate(2024, 12, 31), k.ristretto).QueryPasso(archivio()));
        EXPECT_TRUE(passo.startsWith(QStringLiteral("SEARCH Modellobase USING ") + QLatin1String(k.intervallo)))
            << k.nome << "\n"
            << passo.toStdString();
    }
    // Header filters that are all equalities with an index on the field and the key: the range of
    // keys in the first one's index, the count's fields from the count's index sought by the key,
    // the others sought in their own; no header row read. A field without such an index (the
    // declaration's type) reads the headers.
    const struct {
        const char* nome;
        std::function<void(FiltriBolle&)> imposta;
        const char* indice; // the index of the range; null: the headers read
    } uguali[] = {
        {"nazione", [](FiltriBolle& f) { f.nazione = "US"; }, "Modellobase.Nazione17Chiave"},
        {"dogana", [](FiltriBolle& f) { f.dogana = "076100"; }, "Modellobase.SezioneChiave"},
        {"formulario e taric", [](FiltriBolle& f) { f.formulario = "EX", f.taric = "8471"; },
         "Modellobase.FormularioChiave"},
        {"nazione e dogana", [](FiltriBolle& f) { f.nazione = "US", f.dogana = "076100"; },
         "Modellobase.SezioneChiave"},
        {"nazione e dichiarazione", [](FiltriBolle& f) { f.nazione = "US", f.dichiarazione = "1"; }, nullptr},
    };
    for (const auto& k : uguali) {
        FiltriBolle f;
        k.imposta(f);
        for (const bool intero : {false, true}) {
            const ConteggioBolle c(f, true, QDate(2024, 12, 31));
            const QString passo = piano(intero ? c.Query(archivio()) : c.QueryPasso(archivio()));
            if (!k.indice) {
                EXPECT_FALSE(passo.contains("Uguale")) << k.nome << "\n" << passo.toStdString();
                continue;
            }
            EXPECT_TRUE(passo.startsWith(
                QStringLiteral("SEARCH Uguale USING COVERING INDEX %1 (").arg(QLatin1String(k.indice))))
                << k.nome << "\n"
                << passo.toStdString();
            EXPECT_TRUE(passo.contains("SEARCH Modellobase USING COVERING INDEX Modellobase.ContoChiave (<expr>=?)"))
                << k.nome << "\n"
                << passo.toStdString();
            for (const QString& riga : passo.split('\n'))
                EXPECT_TRUE(riga.contains("COVERING") || !riga.contains("Modellobase"))
                    << k.nome << ": a header row read\n"
                    << passo.toStdString();
        }
    }
    // Two register filters, or a narrow exporter's prefix alone: the blocks where each has entries
    // (a seek of each block index), the headers read by row number along one filter's block
    // index. A wide exporter's prefix alone reads the keys' index, as the blank count.
    FiltriBolle esportatore;
    esportatore.esportatore = "IT";
    const struct {
        qint64 ristretto;
        std::vector<const char*> parti;
    } soli[] = {
        {20000,
         {"SEARCH Modellobase USING INTEGER PRIMARY KEY (rowid=?)", "COVERING INDEX Modellobase.PivaBloccoChiave"}},
        {1, {"SEARCH Modellobase USING COVERING INDEX Modellobase.ContoChiave (<expr>>? AND <expr><?)"}},
    };
    for (const auto& k : soli) {
        const QString solo =
            piano(ConteggioBolle(esportatore, true, QDate(2024, 12, 31), k.ristretto).QueryPasso(archivio()));
        for (const char* parte : k.parti)
            EXPECT_TRUE(solo.contains(QLatin1String(parte))) << k.ristretto << "\n" << solo.toStdString();
        EXPECT_EQ(solo.contains("PivaBloccoChiave"), k.ristretto > 1) << k.ristretto << "\n" << solo.toStdString();
    }
    FiltriBolle f;
    date(f);
    f.esportatore = "IT";
    const QString blocchi = piano(ConteggioBolle(f, true, QDate(2024, 12, 31)).QueryPasso(archivio()));
    for (const char* parte :
         {"COVERING INDEX Modellobase.DataPSBloccoChiave (<expr>=? AND BolDataPS>? AND BolDataPS<?)",
          "COVERING INDEX Modellobase.PivaBloccoChiave (<expr>=? AND Bol02SpeditorePiva>? AND "
          "Bol02SpeditorePiva<?)",
          "SEARCH Modellobase USING INTEGER PRIMARY KEY (rowid=?)"})
        EXPECT_TRUE(blocchi.contains(QLatin1String(parte))) << blocchi.toStdString();
}

} // namespace

namespace {

// Each step of a register filter's count seeks the entry a number of entries on along the filter's
// index, never past the filter's end: a count of m entries, n a step, takes at most m / n + 1 steps
// (the last one finding no entry left and counting up to the end of the filter). Declarations
// outside the filter, after it on its index, would make a step locating past the filter's end
// walk on over them, a step each.
class PassiDelConteggio : public aiuto::DittaRicerca {
protected:
    void SetUp() override
    {
        DittaRicerca::SetUp();
        // Numbers 301 to 340, series PS20 to PS59, register dates from 1 March 2023 on.
        Molte(2000, 40, [](int i, aiuto::DatiBolla& d) {
            d.serie = QStringLiteral("PS%1").arg(19 + i);
            d.numeroPS = 300 + i;
            d.dataPS = QDate(2023, 3, 1).addDays(i - 1);
        });
    }
};

TEST_F(PassiDelConteggio, OgniPassoSiFermaAllaFineDelFiltro)
{
    const Filtro filtri[] = {
        {"numeri", [](FiltriBolle& f) { f.numeroDa = "310", f.numeroA = "312"; }},
        {"serie", [](FiltriBolle& f) { f.registro = "PS3"; }},
        {"date",
         [](FiltriBolle& f) {
             f.giornoDa = "5", f.meseDa = "3", f.annoDa = "2023", f.giornoA = "7", f.meseA = "3", f.annoA = "2023";
         }},
    };
    const int bolle[] = {3, 10, 3};
    for (size_t i = 0; i < std::size(filtri); ++i) {
        FiltriBolle f;
        filtri[i].imposta(f);
        for (qint64 chiavi : {1, 2, 3, 1000}) {
            SCOPED_TRACE(testing::Message() << filtri[i].nome << ", " << chiavi << " a passo");
            ConteggioBolle c(f, true, QDate(2024, 12, 31));
            int passi = 1;
            while (!c.Passo(archivio(), chiavi) && passi < 200)
                ++passi;
            EXPECT_EQ(c.Bolle(), bolle[i]);
            // Fewer where a field of numbers' steps end at a value reckoned, not walked.
            EXPECT_LE(passi, bolle[i] / chiavi + 1);
        }
    }
}

// An exporter's prefix with fewer headers than the count's limit guides it along its own index
// once it ends first; a wider one never does, even ending first: the register filter guides.
TEST_F(PassiDelConteggio, UnPrefissoLargoDellEsportatoreNonGuidaIlConteggio)
{
    db().execute("UPDATE Modellobase SET Bol02SpeditorePiva = 'DE123456789' WHERE BolKey <= 2005");
    // Without the exporter's block index the filters' indexes are walked side by side.
    db().execute("DROP INDEX \"Modellobase.PivaBloccoChiave\"");
    FiltriBolle f;
    f.numeroDa = "301", f.numeroA = "340";
    f.esportatore = "DE";
    for (const qint64 ristretto : {20000, 3}) {
        SCOPED_TRACE(ristretto);
        ConteggioBolle c(f, true, QDate(2024, 12, 31), ristretto);
        int passi = 1;
        while (!c.Passo(archivio(), 1) && passi < 200)
            ++passi;
        EXPECT_EQ(c.Bolle(), 5);
        // Along the exporter's five headers, or along the forty numbers (each step walks one).
        if (ristretto > 5)
            EXPECT_LT(passi, 40);
        else
            EXPECT_GT(passi, 60);
    }
}

// A step ended by its caller (the window's clock) counts nothing: the count goes on from where it
// stood and ends with every declaration counted once.
TEST_F(PassiDelConteggio, UnPassoInterrottoNonContaNulla)
{
    const Filtro filtri[] = {
        {"nessun filtro", [](FiltriBolle&) {}},
        {"numeri", [](FiltriBolle& f) { f.numeroDa = "310", f.numeroA = "330"; }},
        {"date", [](FiltriBolle& f) { f.giornoDa = "5", f.meseDa = "3", f.annoDa = "2023"; }},
    };
    for (const Filtro& filtro : filtri) {
        SCOPED_TRACE(filtro.nome);
        FiltriBolle f;
        filtro.imposta(f);
        ConteggioBolle intero(f, true, QDate(2024, 12, 31));
        while (!intero.Passo(archivio(), 1000)) {
        }
        ConteggioBolle c(f, true, QDate(2024, 12, 31));
        int interrotti = 0;
        for (int passo = 0; passo < 1000 && !c.Finito(); ++passo) {
            const int prima = c.Bolle();
            // Every other step ended at its first look at the clock; each step long enough to
            // reach it (every key of the file).
            c.Passo(archivio(), 10000000, passo % 2 == 0 ? std::function<bool()>([] { return false; }) : nullptr);
            if (c.Interrotto()) {
                ++interrotti;
                EXPECT_EQ(c.Bolle(), prima);
                EXPECT_FALSE(c.Finito());
            }
        }
        EXPECT_TRUE(c.Finito());
        EXPECT_EQ(c.Bolle(), intero.Bolle());
        EXPECT_EQ(c.LunghezzaPiva(), intero.LunghezzaPiva());
        if (QLatin1String(filtro.nome) == QLatin1String("nessun filtro")) {
            EXPECT_GT(interrotti, 0);
        }
    }
}

// A pass of the count ends by the pass's own clock, wherever in its steps the time runs out: on a
// clock that moves on at each look, no read of a pass looks past its end (bar the smallest steps,
// which run whole), and the passes end with every declaration counted once, also when every step
// is cut down to the smallest.
TEST_F(PassiDelConteggio, UnPassaggioFinisceAlSuoTempo)
{
    const Filtro filtri[] = {
        {"nessun filtro", [](FiltriBolle&) {}},
        {"numeri", [](FiltriBolle& f) { f.numeroDa = "305", f.numeroA = "335"; }},
        {"serie e date",
         [](FiltriBolle& f) {
             f.registro = "PS";
             f.giornoDa = "5", f.meseDa = "3", f.annoDa = "2023";
         }},
    };
    constexpr double durata = 18;
    for (const Filtro& filtro : filtri) {
        FiltriBolle f;
        filtro.imposta(f);
        ConteggioBolle intero(f, true, QDate(2024, 12, 31));
        while (!intero.Passo(archivio(), 1000)) {
        }
        for (const double scatto : {0.25, 7.0}) {
            SCOPED_TRACE(testing::Message() << filtro.nome << ", " << scatto << " ms a sguardo");
            ConteggioBolle c(f, true, QDate(2024, 12, 31));
            int passaggi = 0;
            bool finito = false;
            while (!finito && passaggi < 5000) {
                double ora = 0, oltre = 0;
                finito = c.Passaggio(archivio(), durata, [&] {
                    const double letto = ora;
                    ora += scatto;
                    oltre = std::max(oltre, letto);
                    return letto;
                });
                ++passaggi;
                EXPECT_LT(oltre, durata + 2 * scatto) << "pass " << passaggi;
            }
            EXPECT_TRUE(finito);
            EXPECT_EQ(c.Bolle(), intero.Bolle());
            EXPECT_EQ(c.LunghezzaPiva(), intero.LunghezzaPiva());
            EXPECT_EQ(c.LunghezzaDichiarante(), intero.LunghezzaDichiarante());
        }
    }
}

// A step that took long on the pass's clock (it waited for a core) leaves the next step at least
// half its keys: steps made small by a loaded machine's waits would spend the count on their own
// reads.
TEST_F(PassiDelConteggio, UnPassoCheHaAttesoNonRiduceIlSeguentePiuDellaMeta)
{
    ConteggioBolle c(FiltriBolle{}, true, QDate(2024, 12, 31));
    // Every look at the clock 20 ms on: the step's 1,000 keys take 20 ms or more.
    double ora = 0;
    c.Passaggio(archivio(), 45, [&ora] {
        const double letto = ora;
        ora += 20;
        return letto;
    });
    EXPECT_FALSE(c.Interrotto());
    EXPECT_GT(c.Bolle(), 0);
    EXPECT_EQ(c.ChiaviPasso(), ConteggioBolle::kChiaviPrimoPasso / 2);
}

} // namespace

namespace {

// Register numbers spread over the keys and numbers begun again in bunches at both ends of the key
// order (as a new year's register is): in the keys' order the first page's keys come from the
// index of the filter, only their rows read and sorted, or, for a filter that lets very many
// through, first along the keys; never every match read and sorted. Pages forward and back are
// the rows of the whole query, in its order, whichever way the keys were found.
class NumeriLarghi : public ListaBolle {
protected:
    void SetUp() override
    {
        DittaRicerca::SetUp();
        // Keys spread over some 180 blocks of keys, as years of a broker's file are.
        Molte(3000, 1200, [](int i, aiuto::DatiBolla& d) {
            d.chiave = 3000 + i * 611;
            d.nome = QStringLiteral("DITTA %1").arg(i % 37);
            // Exporters' codes as typed: in lower case, with Turkish and accented letters.
            if (i % 5 == 0)
                d.piva = QStringLiteral("it0%1").arg(i);
            else if (i % 7 == 0)
                d.piva = i % 2 ? QStringLiteral("ÇAĞLAR%1").arg(i) : QStringLiteral("çağlar%1").arg(i);
            d.numeroPS = i <= 5 || i > 1150 ? 900000 + i : (i * 7) % 1200 + 1;
            d.nazione17 = i % 3 == 0 ? "CH" : "US";
            d.dataPS = QDate(2020, 1, 1).addDays(i);
        });
    }
    QString Piano(const shared::QueryElenco& q)
    {
        QStringList righe;
        db().readRows(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.parametri, [&](const dao::TextRow& r) {
            righe << r.text(3);
            return true;
        });
        return righe.join('\n');
    }
    // The first (last, `indietro`) page of 64 rows as `l` reads it against the engine's own plan
    // of the whole query: the same keys, at least `almeno`, in no more than 1.5 times the
    // engine's steps (and a hundred).
    // The engine's own plan of the whole query for the first (last, `indietro`) page of `quante` rows.
    static shared::QueryElenco PaginaMotore(const FiltriBolle& f, bool indietro, const QDate& oggi, int quante)
    {
        shared::QueryElenco q = QueryBolle(f, true, oggi);
        const qsizetype ordine = q.sql.lastIndexOf(QLatin1String(" ORDER BY "));
        QString ordinamento = q.sql.mid(ordine);
        if (indietro)
            ordinamento.replace(QLatin1String(" ASC"), QLatin1String(" DESC"));
        q.sql = q.sql.left(ordine) + QStringLiteral(" AND (ModelloArticoli.Bol32Articolo <= 1)") + ordinamento +
                QStringLiteral(" LIMIT %1").arg(quante);
        return q;
    }
    // The keys of the engine's own page and, in `passi`, its steps counted a thousand at a time,
    // as a page's own reads are (bounded by its clock, looked at every thousand steps).
    QList<qint32> ChiaviMotore(const FiltriBolle& f, bool indietro, const QDate& oggi, int quante, qint64& passi)
    {
        const shared::QueryElenco q = PaginaMotore(f, indietro, oggi, quante);
        QList<qint32> motore;
        passi = 0;
        bool tagliata = false;
        db().readRowsWhile(
            q.sql, q.parametri,
            [&](const dao::TextRow& r) {
                RigaBolla riga;
                LeggiRigaBolla(r, true, false, riga);
                motore << riga.chiave;
                return true;
            },
            [&passi] { return ++passi > 0; }, &tagliata);
        return motore;
    }
    void ComeIlMotore(const FiltriBolle& f, const LetturaBolle& l, bool indietro, const QDate& oggi, int almeno,
                      double volte = 1.5, qint64 oltre = 100)
    {
        qint64 passi = 0;
        db().workspace().setProgressNotice([&passi] { ++passi; }, 10);
        const shared::QueryElenco q = PaginaMotore(f, indietro, oggi, 64);
        QList<qint32> motore;
        db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            RigaBolla riga;
            LeggiRigaBolla(r, true, false, riga);
            motore << riga.chiave;
            return true;
        });
        const qint64 passiMotore = passi;
        passi = 0;
        QList<qint32> pagina;
        for (const auto& r : l.Leggi(archivio(), {}, indietro, 64))
            pagina << r.riga.chiave;
        db().workspace().setProgressNotice({});
        EXPECT_EQ(pagina, motore);
        EXPECT_GE(motore.size(), almeno);
        EXPECT_LE(passi, qint64(double(passiMotore) * volte) + oltre) << "motore " << passiMotore;
    }
    // Every match read and sorted: a sort of the whole order (a sort of the rows that tie on the
    // lead is none) of rows not found by their key one at a time.
    static bool OrdinaTutte(const QString& piano)
    {
        return piano.contains("USE TEMP B-TREE FOR ORDER BY") &&
               !piano.contains("SEARCH Modellobase USING INDEX Modellobase.primaria (BolKey=?)");
    }
};

TEST_F(NumeriLarghi, LaPrimaPaginaNonOrdinaOgniCorrispondenza)
{
    const Filtro filtri[] = {
        {"nessun filtro", [](FiltriBolle&) {}},
        {"numeri larghi", [](FiltriBolle& f) { f.numeroDa = "1", f.numeroA = "1100"; }},
        {"numeri dal 1", [](FiltriBolle& f) { f.numeroDa = "1"; }},
        {"numeri ripresi", [](FiltriBolle& f) { f.numeroDa = "900000"; }},
        {"numeri stretti", [](FiltriBolle& f) { f.numeroDa = "500", f.numeroA = "504"; }},
        {"date", [](FiltriBolle& f) { f.giornoDa = "1", f.meseDa = "6", f.annoDa = "2021"; }},
        {"serie", [](FiltriBolle& f) { f.registro = "PS"; }},
        {"esportatore", [](FiltriBolle& f) { f.esportatore = "IT01"; }},
        {"numeri e nazione", [](FiltriBolle& f) { f.numeroDa = "900000", f.nazione = "CH"; }},
        {"nazione", [](FiltriBolle& f) { f.nazione = "CH"; }},
    };
    for (const Filtro& filtro : filtri)
        for (int pulsante : {1, 2})
            for (qint64 larga : {qint64(50000), qint64(1)}) {
                SCOPED_TRACE(testing::Message() << filtro.nome << ", pulsante " << pulsante << ", larga " << larga);
                FiltriBolle f;
                filtro.imposta(f);
                f.pulsante = pulsante;
                const LetturaBolle l(f, true, QDate(2024, 12, 31), larga);
                const QString piano = Piano(l.Query(archivio(), 64));
                EXPECT_FALSE(OrdinaTutte(piano)) << piano.toStdString();
            }
    // A sorted list reads along the index of its column.
    for (int colonna = 1; colonna <= 17; ++colonna)
        for (int pulsante : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "colonna " << colonna << ", pulsante " << pulsante);
            FiltriBolle f;
            f.colonna = colonna;
            f.pulsante = pulsante;
            const QString piano = Piano(LetturaBolle(f, true, QDate(2024, 12, 31)).Query(archivio(), 64));
            EXPECT_FALSE(OrdinaTutte(piano)) << piano.toStdString();
        }
}

TEST_F(NumeriLarghi, LePagineSonoLeRigheDellaQueryInteraComunqueTrovate)
{
    const Filtro filtri[] = {
        {"numeri ripresi", [](FiltriBolle& f) { f.numeroDa = "900000"; }},
        {"numeri larghi", [](FiltriBolle& f) { f.numeroDa = "1", f.numeroA = "1100"; }},
        // Keys of the numbers' index that the country then leaves out.
        {"numeri e nazione", [](FiltriBolle& f) { f.numeroDa = "900000", f.nazione = "CH"; }},
        {"numeri, date e nazione",
         [](FiltriBolle& f) {
             f.numeroDa = "1", f.numeroA = "1100", f.nazione = "CH";
             f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2022";
         }},
        // The exporter's prefix as the text collation compares it: case folded, letters beyond
        // ASCII too.
        {"esportatore IT0", [](FiltriBolle& f) { f.esportatore = "IT0"; }},
        {"esportatore çağ", [](FiltriBolle& f) { f.esportatore = QStringLiteral("çağ"); }},
    };
    struct Modo {
        qint64 larga;
        int passi;
    };
    // The keys a block at a time; in a file without the blocks' indexes, from the filter's own
    // index, first along the keys, read whole or ended at once.
    const Modo modi[] = {{50000, 2000}, {1, 2000}, {1, 1}};
    for (bool blocchi : {true, false}) {
        if (!blocchi)
            for (const char* indice :
                 {"PivaBloccoChiave", "SeriePSBloccoChiave", "NumeroPSBloccoChiave", "DataPSBloccoChiave"})
                db().execute(QStringLiteral("DROP INDEX \"Modellobase.%1\"").arg(QLatin1String(indice)));
        for (const Filtro& filtro : filtri)
            for (int pulsante : {1, 2}) {
                FiltriBolle f;
                filtro.imposta(f);
                f.pulsante = pulsante;
                const QStringList intera = Intera(f);
                EXPECT_GT(intera.size(), 3) << filtro.nome;
                for (const Modo& m : modi)
                    for (int n : {1, 7, 64}) {
                        SCOPED_TRACE(testing::Message()
                                     << filtro.nome << ", blocchi " << blocchi << ", pulsante " << pulsante
                                     << ", larga " << m.larga << ", passi " << m.passi << ", pagine di " << n);
                        const LetturaBolle l(f, true, QDate(2024, 12, 31), m.larga, m.passi);
                        ASSERT_EQ(Pagine(l, n, false), intera);
                        ASSERT_EQ(Pagine(l, n, true), intera);
                        if (blocchi)
                            break; // nothing is read along the keys: the modes are one
                    }
            }
    }
}

// Filters combined: the pages are the rows of the whole query and the count its declarations,
// with every index of the search, without the blocks' indexes, and without the indexes on a
// filter's field and the key (a file whose search indexes could not be made: the count walks the
// schema's own index on a field, or the rows). Two filters that never meet find nothing.
TEST_F(NumeriLarghi, FiltriInsiemeComeLaQueryIntera)
{
    const Filtro filtri[] = {
        {"esportatore e date",
         [](FiltriBolle& f) { f.esportatore = "it0", f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2021"; }},
        {"numeri e date",
         [](FiltriBolle& f) {
             f.numeroDa = "1", f.numeroA = "1100";
             f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2022", f.giornoA = "31", f.meseA = "12", f.annoA = "2022";
         }},
        {"serie, numeri ripresi e nazione",
         [](FiltriBolle& f) { f.registro = "PS", f.numeroDa = "900000", f.nazione = "CH"; }},
        {"esportatore turco e numeri",
         [](FiltriBolle& f) { f.esportatore = QStringLiteral("ÇAĞ"), f.numeroA = "600"; }},
        // Numbers begun again at both ends of the keys, dates of the middle.
        {"mai insieme",
         [](FiltriBolle& f) {
             f.numeroDa = "900000";
             f.giornoDa = "1", f.meseDa = "6", f.annoDa = "2020", f.giornoA = "1", f.meseA = "6", f.annoA = "2021";
         }},
    };
    const auto dichiarazioni = [&](const FiltriBolle& f) {
        FiltriBolle g = f;
        g.dettaglio = true;
        const shared::QueryElenco q = QueryBolle(g, true, QDate(2024, 12, 31));
        std::set<qint32> chiavi;
        db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            RigaBolla riga;
            LeggiRigaBolla(r, true, false, riga);
            chiavi.insert(riga.chiave);
            return true;
        });
        return int(chiavi.size());
    };
    const char* const blocchi[] = {"PivaBloccoChiave", "SeriePSBloccoChiave", "NumeroPSBloccoChiave",
                                   "DataPSBloccoChiave"};
    const char* const campi[] = {"PivaChiave",   "SeriePSChiave",  "NumeroPSChiave",
                                 "DataPSChiave", "RegistroChiave", "ContoChiave"};
    for (int file = 0; file < 3; ++file) {
        if (file > 0)
            for (const char* indice :
                 file == 1 ? std::span<const char* const>(blocchi) : std::span<const char* const>(campi))
                db().execute(QStringLiteral("DROP INDEX \"Modellobase.%1\"").arg(QLatin1String(indice)));
        for (const Filtro& filtro : filtri) {
            FiltriBolle f;
            filtro.imposta(f);
            const QStringList intera = Intera(f);
            const int bolle = dichiarazioni(f);
            if (QLatin1String(filtro.nome) == QLatin1String("mai insieme"))
                EXPECT_EQ(bolle, 0);
            else
                EXPECT_GT(intera.size(), 3) << filtro.nome;
            for (int n : {1, 7, 64}) {
                SCOPED_TRACE(testing::Message() << filtro.nome << ", file " << file << ", pagine di " << n);
                const LetturaBolle l(f, true, QDate(2024, 12, 31));
                ASSERT_EQ(Pagine(l, n, false), intera);
                ASSERT_EQ(Pagine(l, n, true), intera);
                // Every filter too wide to choose a guide: along the keys from the filters' bounds,
                // the walk whole or cut at once (the rest from the engine's plan).
                for (int cammino : {1, 1000}) {
                    SCOPED_TRACE(testing::Message() << "senza guida, " << cammino << " mila passi");
                    const LetturaBolle k(f, true, QDate(2024, 12, 31), 1, 1, 1, cammino);
                    ASSERT_EQ(Pagine(k, n, false), intera);
                    ASSERT_EQ(Pagine(k, n, true), intera);
                }
            }
            for (qint64 chiavi : {1, 3, 5000, 10000000}) {
                SCOPED_TRACE(testing::Message() << filtro.nome << ", file " << file << ", " << chiavi << " a passo");
                ConteggioBolle c(f, true, QDate(2024, 12, 31));
                for (int passi = 0; !c.Passo(archivio(), chiavi) && passi < 5000; ++passi) {
                }
                EXPECT_TRUE(c.Finito());
                EXPECT_EQ(c.Bolle(), bolle);
            }
        }
    }
}

// A file without the search's index on a register field and the key: each step of the count is a
// range of an index the file has (the schema's own on the field, or the keys), never a read of
// the whole table sorted to find where the step ends.
TEST_F(NumeriLarghi, SenzaGliIndiciDellaRicercaIlConteggioLeggeQuelliDelFile)
{
    for (const char* indice : {"SeriePSChiave", "NumeroPSChiave", "DataPSChiave", "RegistroChiave"})
        db().execute(QStringLiteral("DROP INDEX \"Modellobase.%1\"").arg(QLatin1String(indice)));
    const struct {
        const char* nome;
        std::function<void(FiltriBolle&)> imposta;
        const char* indice;
    } casi[] = {
        // The series has no index of its own: ranges of keys.
        {"serie", [](FiltriBolle& f) { f.registro = "PS01"; }, "BolKey>? AND BolKey<?"},
        {"numeri", [](FiltriBolle& f) { f.numeroDa = "100", f.numeroA = "400"; }, "Modellobase.NumeroPS "},
        {"date", [](FiltriBolle& f) { f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2022"; }, "Modellobase.DataPS "},
    };
    for (const auto& k : casi) {
        FiltriBolle f;
        k.imposta(f);
        const QString piano = Piano(ConteggioBolle(f, true, QDate(2024, 12, 31)).QueryPasso(archivio()));
        EXPECT_TRUE(piano.contains(QLatin1String(k.indice))) << k.nome << "\n" << piano.toStdString();
        EXPECT_FALSE(piano.contains("SCAN Modellobase")) << k.nome << "\n" << piano.toStdString();
        EXPECT_FALSE(piano.contains("TEMP B-TREE")) << k.nome << "\n" << piano.toStdString();
    }
}

// A file whose search indexes could not be made: a page, first or last, takes no more of the
// engine's steps than the engine's own plan of the whole query for the same rows (a filter without
// an index of its own, the series, never sorts the table to give a page's keys).
TEST_F(NumeriLarghi, SenzaGliIndiciDellaRicercaUnaPaginaNonCostaPiuDelPianoDelMotore)
{
    // A seventh of the declarations in a series of their own, spread over the keys.
    db().execute(QStringLiteral("UPDATE Modellobase SET BolSeriePS = 'PS09' WHERE BolKey % 7 = 0"));
    for (const shared::Indice& i : IndiciDellaRicerca())
        db().execute(QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(i.nome)));
    ASSERT_EQ(shared::IndiciMancanti(db(), IndiciDellaRicerca()).size(), IndiciDellaRicerca().size());
    const Filtro filtri[] = {
        // The series narrower than the dates, which the schema's own index serves.
        {"serie e date dell'ultimo anno",
         [](FiltriBolle& f) { f.registro = "PS09", f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2023"; }},
        {"serie e numeri", [](FiltriBolle& f) { f.registro = "PS09", f.numeroDa = "900000"; }},
        {"esportatore e date",
         [](FiltriBolle& f) { f.esportatore = "IT0", f.giornoDa = "1", f.meseDa = "6", f.annoDa = "2022"; }},
    };
    for (const Filtro& filtro : filtri)
        for (bool indietro : {false, true}) {
            SCOPED_TRACE(testing::Message() << filtro.nome << (indietro ? ", End" : ", prima pagina"));
            FiltriBolle f;
            filtro.imposta(f);
            ComeIlMotore(f, LetturaBolle(f, true, QDate(2024, 12, 31)), indietro, QDate(2024, 12, 31), 4);
        }
}

// A file whose search indexes could not be made, the matches far from where the walk along the
// keys begins: once the walk is cut short, a page's keys come from the engine's plan of the
// headers' filters and only their rows are read, so the first page and End take no more of the
// engine's steps than its own plan of the whole query (every match joined and sorted), the walk
// included, and give its rows: an article's filter, declarations of the range without an outcome
// row, one or two outcome rows, the detail.
TEST_F(NumeriLarghi, SenzaGliIndiciDellaRicercaLeChiaviDelMotorePrimaDelleRighe)
{
    // The first declarations of 2022 without an outcome row, some with two; the second article
    // of every fifth declaration in heading 3926.
    db().execute(QStringLiteral("DELETE FROM BollaEsito WHERE BolBaseRif IN (SELECT BolKey FROM Modellobase WHERE"
                                " BolDataPS BETWEEN ? AND ?)"),
                 {dao::dateToSerial(QDate(2022, 1, 1)), dao::dateToSerial(QDate(2022, 4, 10))});
    db().execute(QStringLiteral("INSERT INTO BollaEsito (BolBaseRif, BolEdiEsitoNum, BolEdiSvincoloCod, BolEdiMRN)"
                                " SELECT BolKey, 7, 'SV2', '' FROM Modellobase WHERE BolKey % 3 = 0"));
    db().execute(QStringLiteral("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2,"
                                " Bol33Addizionale1) SELECT BolKey, 2, '39269097', '00', '' FROM Modellobase WHERE"
                                " BolKey % 5 = 0"));
    for (const shared::Indice& i : IndiciDellaRicerca())
        db().execute(QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(i.nome)));
    const auto anno = [](FiltriBolle& f, const char* a) {
        f.giornoDa = "1", f.meseDa = "1", f.annoDa = a, f.giornoA = "31", f.meseA = "12", f.annoA = a;
    };
    const Filtro filtri[] = {
        {"serie e date del 2022", [&](FiltriBolle& f) { f.registro = "PS", anno(f, "2022"); }},
        {"serie, date del 2022 e tariffa",
         [&](FiltriBolle& f) { f.registro = "PS", anno(f, "2022"), f.taric = "8471"; }},
        {"date del 2022 e tariffa dei secondi articoli", [&](FiltriBolle& f) { anno(f, "2022"), f.taric = "3926"; }},
        {"esportatore e date del 2021", [&](FiltriBolle& f) { f.esportatore = "IT0", anno(f, "2021"); }},
        {"serie e date del 2020, dettaglio",
         [&](FiltriBolle& f) { f.registro = "PS", anno(f, "2020"), f.dettaglio = true; }},
    };
    const QDate oggi(2024, 12, 31);
    for (const Filtro& filtro : filtri)
        for (bool indietro : {false, true})
            for (int cammino : {1, 1000}) {
                SCOPED_TRACE(testing::Message()
                             << filtro.nome << (indietro ? ", End" : ", prima pagina") << ", cammino " << cammino);
                FiltriBolle f;
                filtro.imposta(f);
                // The engine's own plan of the whole query (the detail's every article) and the
                // page, their steps counted a thousand at a time alike.
                shared::QueryElenco q = QueryBolle(f, true, oggi);
                const qsizetype ordine = q.sql.lastIndexOf(QLatin1String(" ORDER BY "));
                QString ordinamento = q.sql.mid(ordine);
                if (indietro)
                    ordinamento.replace(QLatin1String(" ASC"), QLatin1String(" DESC"));
                q.sql = q.sql.left(ordine) +
                        (f.dettaglio ? QString() : QStringLiteral(" AND (ModelloArticoli.Bol32Articolo <= 1)")) +
                        ordinamento + QStringLiteral(" LIMIT 64");
                qint64 passi = 0;
                db().workspace().setProgressNotice([&passi] { ++passi; }, 1000);
                QList<QPair<qint32, int>> motore, pagina;
                db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
                    RigaBolla riga;
                    LeggiRigaBolla(r, true, false, riga);
                    motore << qMakePair(riga.chiave, riga.articolo);
                    return true;
                });
                const qint64 passiMotore = passi;
                // The way chosen at the first read (the file's indexes looked up), the second one
                // timed.
                const LetturaBolle l(f, true, oggi, 2000, 25, 50000, cammino);
                l.Leggi(archivio(), {}, indietro, 1);
                passi = 0;
                for (const auto& r : l.Leggi(archivio(), {}, indietro, 64))
                    pagina << qMakePair(r.riga.chiave, r.riga.articolo);
                db().workspace().setProgressNotice({});
                EXPECT_EQ(pagina, motore);
                EXPECT_EQ(motore.isEmpty(), QLatin1String(filtro.nome).contains(QLatin1String("secondi")));
                // Cut short at once (as in a file of millions): the walk and the rest of the page,
                // whose keys, without an article's filter, leave the articles to the page's rows.
                if (cammino == 1 && f.taric.isEmpty()) {
                    EXPECT_LE(passi, passiMotore);
                }
                // Within the keys a count found (End after it): the same rows.
                ChiaviTrovate trovate;
                shared::QueryElenco tutte = QueryBolle(f, true, oggi);
                tutte.sql = QStringLiteral("SELECT MIN(Modellobase.BolKey), MAX(Modellobase.BolKey)") +
                            tutte.sql.mid(tutte.sql.indexOf(QLatin1String(" FROM ")),
                                          ordine - tutte.sql.indexOf(QLatin1String(" FROM ")));
                db().readRows(tutte.sql, tutte.parametri, [&](const dao::TextRow& r) {
                    if (!r.isNull(0))
                        trovate = {r.value(0).toLongLong(), r.value(1).toLongLong()};
                    return false;
                });
                pagina.clear();
                for (const auto& r : l.Leggi(archivio(), {}, indietro, 64, {}, nullptr, &trovate))
                    pagina << qMakePair(r.riga.chiave, r.riga.articolo);
                EXPECT_EQ(pagina, motore) << "fra le chiavi trovate";
            }
}

// A file that holds only some of the search's indexes (the blocks' ones missing, or one of them):
// where every register filter lets through more than the choice counts, a page, first or last,
// takes no more of the engine's steps than the engine's own plan of the whole query, never a read
// along the wide filter's range (or its blocks) page after page up to where the narrow one meets it.
TEST_F(NumeriLarghi, ConUnaParteDegliIndiciUnaPaginaNonCostaPiuDelPianoDelMotore)
{
    const char* const senza[][2] = {
        {"SeriePSBloccoChiave", "DataPSBloccoChiave"},
        {"SeriePSBloccoChiave", nullptr},
        {"DataPSBloccoChiave", nullptr},
    };
    const Filtro filtri[] = {
        // Every declaration's series; the dates of the last full year, near the end of the keys.
        {"serie e date del 2022",
         [](FiltriBolle& f) {
             f.registro = "PS", f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2022";
             f.giornoA = "31", f.meseA = "12", f.annoA = "2022";
         }},
        // The dates of the first year, at the start of the keys: End goes back to them.
        {"serie e date del 2020",
         [](FiltriBolle& f) {
             f.registro = "PS", f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2020";
             f.giornoA = "31", f.meseA = "12", f.annoA = "2020";
         }},
    };
    for (const auto& indici : senza) {
        for (const char* indice : indici)
            if (indice)
                db().execute(QStringLiteral("DROP INDEX \"Modellobase.%1\"").arg(QLatin1String(indice)));
        for (const Filtro& filtro : filtri)
            for (bool indietro : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "senza " << indici[0] << (indici[1] ? " e " : "") << (indici[1] ? indici[1] : "")
                             << ", " << filtro.nome << (indietro ? ", End" : ", prima pagina"));
                FiltriBolle f;
                filtro.imposta(f);
                // Both filters over the choice's count (the series' 1,200 declarations, a year's 365).
                ComeIlMotore(f, LetturaBolle(f, true, QDate(2028, 12, 31), 1, 1, 200), indietro, QDate(2028, 12, 31),
                             64);
            }
        for (const char* indice : indici)
            if (indice)
                IndiciRicerca(db());
    }
}

// Every register filter too wide to choose a guide, in a file without the blocks' indexes: a page
// walks the keys from the first key every filter may let through (each filter's values sought in
// its index on the field and the key), so End back to a year before the last, or the first page
// of a year after the first, reads about a page of rows, not the year's rows sorted as the
// engine's plan does, nor a walk from the end of the keys (cut short here, at 5,000 steps).
TEST_F(NumeriLarghi, SenzaGuidaLeChiaviDaDoveIFiltriComincianoAPassare)
{
    // Two years of 2,000 declarations each after the others, registered on the first of a month,
    // numbered on from 10,001.
    Molte(10000000, 4000, [](int i, aiuto::DatiBolla& d) {
        d.serie = i % 2 ? "PS01" : "PS02";
        d.dataPS = QDate(2030 + (i - 1) / 2000, 1 + ((i - 1) % 2000) * 12 / 2000, 1);
        d.numeroPS = 10000 + i;
    });
    for (const char* indice : {"SeriePSBloccoChiave", "DataPSBloccoChiave", "NumeroPSBloccoChiave"})
        db().execute(QStringLiteral("DROP INDEX \"Modellobase.%1\"").arg(QLatin1String(indice)));
    const struct {
        const char* anno;
        bool indietro;
        bool numeri; // the year's numbers in place of its dates: more values than are sought one by one
    } casi[] = {{"2030", true, false}, {"2031", false, false}, {"2030", false, false},
                {"2031", true, false}, {"2030", true, true},   {"2031", false, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.anno << (c.indietro ? ", End" : ", prima pagina")
                                        << (c.numeri ? ", numeri" : ""));
        FiltriBolle f;
        f.registro = "PS";
        if (c.numeri) {
            const int primo = QLatin1String(c.anno) == QLatin1String("2030") ? 10001 : 12001;
            f.numeroDa = QString::number(primo), f.numeroA = QString::number(primo + 1999);
        } else {
            f.giornoDa = "1", f.meseDa = "1", f.annoDa = c.anno;
            f.giornoA = "31", f.meseA = "12", f.annoA = c.anno;
        }
        ComeIlMotore(f, LetturaBolle(f, true, QDate(2038, 12, 31), 1, 1, 200, 5), c.indietro, QDate(2038, 12, 31), 64,
                     0.25, 0);
    }
}

// Every register filter too wide to choose a guide, the series without its index on the key's
// block, the numbers (more values than are sought one by one) with theirs: a page takes its keys'
// bound from the numbers' blocks, a seek a block (past a gap in the keys at once), and walks from
// it: the engine's rows in its order, End of the first year in a fraction of its steps (not a walk
// back from the end of the keys first, nor the numbers' whole range read). Under both decimal
// separators.
TEST_F(NumeriLarghi, SenzaGuidaIlLimiteDaiBlocchiDelFiltro)
{
    // Four years of 1,000 declarations, registered and numbered in the keys' order, the keys
    // spread over some 95 blocks.
    Molte(30000000, 4000, [](int i, aiuto::DatiBolla& d) {
        d.chiave = 30000000 + i * 97;
        d.serie = i % 2 ? "PS01" : "PS02";
        d.dataPS = QDate(2030 + (i - 1) / 1000, 1 + ((i - 1) % 1000) * 12 / 1000, 1);
        d.numeroPS = 10000 + i;
    });
    db().execute(QStringLiteral("DROP INDEX \"Modellobase.SeriePSBloccoChiave\""));
    const QDate oggi(2038, 12, 31);
    const struct {
        const char *da, *a;
        bool indietro;
    } casi[] = {{"10001", "11000", true}, {"13001", "14000", false}, {"10001", "11000", false}};
    for (const char* separatore : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        QLocale::setDefault(QLatin1String(separatore) == QLatin1String(",") ? QLocale(QLocale::Italian, QLocale::Italy)
                                                                            : QLocale::c());
        for (const auto& c : casi) {
            SCOPED_TRACE(testing::Message()
                         << separatore << ", " << c.da << "-" << c.a << (c.indietro ? ", End" : ", prima pagina"));
            FiltriBolle f;
            f.registro = "PS", f.numeroDa = c.da, f.numeroA = c.a;
            qint64 passiMotore = 0;
            const QList<qint32> motore = ChiaviMotore(f, c.indietro, oggi, 64, passiMotore);
            // Both filters over the choice's count: no guide.
            const LetturaBolle lettura(f, true, oggi, 1, 1, 200);
            qint64 passi = 0;
            QList<qint32> pagina;
            for (const auto& r : lettura.Leggi(archivio(), {}, c.indietro, 64, [&passi] { return ++passi > 0; }))
                pagina << r.riga.chiave;
            EXPECT_EQ(pagina, motore);
            EXPECT_EQ(motore.size(), 64);
            if (c.indietro) {
                EXPECT_LE(passi, passiMotore / 4) << "motore " << passiMotore;
            }
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
    QLocale::setDefault(QLocale::system());
}

// Register numbers spread over the keys (the last keys numbered again, outside the filter),
// register dates in the keys' order, in a file without the blocks' indexes: the numbers, narrower
// than the dates but more than a page of keys, guide. A page reads the guide's keys sorted and
// only the rows of the first of them: the rows of the engine's own plan, in its order, End of the
// last years in a fraction of its steps (not the keys walked back from the end of the file, nor
// every match sorted); every page, on and back, the rows
// of the whole query; the count, its steps ending at values reckoned from the last step's span,
// counts them, also with a step ended by the clock part way. Under both decimal separators.
TEST_F(NumeriLarghi, UnaGuidaSenzaBlocchiLeggeLeSueChiaviInOrdine)
{
    constexpr int quante = 13000;
    Molte(20000000, quante, [](int i, aiuto::DatiBolla& d) {
        d.dataPS = QDate(2015, 1, 1).addDays(i * 3653 / quante);
        // The last 1,000 numbered again, outside the filter.
        d.numeroPS = i > quante - 1000 ? 90000 + i : (i * 53) % 4999 + 1;
    });
    for (const char* indice : {"PivaBloccoChiave", "SeriePSBloccoChiave", "NumeroPSBloccoChiave", "DataPSBloccoChiave"})
        db().execute(QStringLiteral("DROP INDEX \"Modellobase.%1\"").arg(QLatin1String(indice)));
    const QDate oggi(2025, 12, 31);
    const Filtro filtri[] = {
        {"numeri e date degli ultimi due anni",
         [](FiltriBolle& f) {
             f.numeroDa = "1", f.numeroA = "100";
             f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2023", f.giornoA = "31", f.meseA = "12", f.annoA = "2024";
         }},
        {"numeri e date del primo anno",
         [](FiltriBolle& f) {
             f.numeroDa = "1", f.numeroA = "100";
             f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2015", f.giornoA = "31", f.meseA = "12", f.annoA = "2015";
         }},
    };
    for (const char* separatore : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        QLocale::setDefault(QLatin1String(separatore) == QLatin1String(",") ? QLocale(QLocale::Italian, QLocale::Italy)
                                                                            : QLocale::c());
        for (const Filtro& filtro : filtri) {
            FiltriBolle f;
            filtro.imposta(f);
            // The numbers' 300 or so declarations over `larga`, under the choice's count.
            const LetturaBolle l(f, true, oggi, 100);
            for (bool indietro : {false, true}) {
                SCOPED_TRACE(testing::Message() << separatore << ", " << filtro.nome << (indietro ? ", End" : ""));
                qint64 passiMotore = 0;
                const QList<qint32> motore = ChiaviMotore(f, indietro, oggi, 8, passiMotore);
                // The way chosen once for the search (its filters counted), then the page.
                const LetturaBolle lettura(f, true, oggi, 100);
                lettura.Leggi(archivio(), {}, indietro, 1);
                qint64 passi = 0;
                QList<qint32> pagina;
                for (const auto& r : lettura.Leggi(archivio(), {}, indietro, 8, [&passi] { return ++passi > 0; }))
                    pagina << r.riga.chiave;
                EXPECT_EQ(pagina, motore);
                EXPECT_EQ(motore.size(), 8);
                // End of the last years: not a walk back over the last keys, numbered outside.
                if (indietro && QLatin1String(filtro.nome) == QLatin1String("numeri e date degli ultimi due anni")) {
                    EXPECT_LE(passi, passiMotore / 4) << "motore " << passiMotore;
                }
            }
            const QStringList intera = Intera(f);
            for (int n : {7, 64}) {
                SCOPED_TRACE(testing::Message() << separatore << ", " << filtro.nome << ", pagine di " << n);
                ASSERT_EQ(Pagine(l, n, false), intera);
                ASSERT_EQ(Pagine(l, n, true), intera);
            }
            FiltriBolle g = f;
            g.dettaglio = true;
            std::set<qint32> chiavi;
            const shared::QueryElenco tutte = QueryBolle(g, true, oggi);
            db().readRows(tutte.sql, tutte.parametri, [&](const dao::TextRow& r) {
                RigaBolla riga;
                LeggiRigaBolla(r, true, false, riga);
                chiavi.insert(riga.chiave);
                return true;
            });
            EXPECT_GT(chiavi.size(), 8u);
            // The count: in steps (their ends reckoned after the first), every other one ended by
            // the clock at its fourth look.
            for (qint64 chiaviPasso : {7, 60}) {
                SCOPED_TRACE(testing::Message() << separatore << ", " << filtro.nome << ", " << chiaviPasso);
                ConteggioBolle c(f, true, oggi);
                for (int passo = 0; passo < 5000 && !c.Finito(); ++passo) {
                    int sguardi = 0;
                    c.Passo(archivio(), chiaviPasso,
                            passo % 2 ? std::function<bool()>([&sguardi] { return ++sguardi < 4; }) : nullptr);
                }
                EXPECT_TRUE(c.Finito());
                EXPECT_EQ(c.Bolle(), int(chiavi.size()));
            }
            // A step ended by the clock part way keeps the parts it counted: one of the first
            // looks ends the second step after a part.
            bool tenuto = false;
            for (int sguardo = 1; sguardo <= 8 && !tenuto; ++sguardo) {
                ConteggioBolle c(f, true, oggi);
                c.Passo(archivio(), 60);
                const int prima = c.Bolle();
                int sguardi = 0;
                c.Passo(archivio(), 60, [&] { return ++sguardi < sguardo; });
                tenuto = c.Interrotto() && c.Bolle() > prima;
                for (int passo = 0; passo < 5000 && !c.Passo(archivio(), 60); ++passo) {
                }
                EXPECT_EQ(c.Bolle(), int(chiavi.size()));
            }
            EXPECT_TRUE(tenuto);
            // Steps of 40 entries whose ends are reckoned take at most two fifths more of the
            // engine's steps than the guide's range counted in one read (the ends walked, three
            // fifths more).
            const shared::QueryElenco uno = ConteggioBolle(f, true, oggi).QueryPasso(archivio());
            qint64 passi = 0;
            db().workspace().setProgressNotice([&passi] { ++passi; }, 10);
            db().readRows(uno.sql, uno.parametri, [](const dao::TextRow&) { return false; });
            const qint64 passiUno = passi;
            ConteggioBolle c(f, true, oggi);
            c.QueryPasso(archivio()); // its guide chosen
            passi = 0;
            for (int passo = 0; passo < 5000 && !c.Passo(archivio(), 40); ++passo) {
            }
            db().workspace().setProgressNotice({});
            EXPECT_EQ(c.Bolle(), int(chiavi.size()));
            EXPECT_LE(passi, passiUno * 7 / 5) << "una lettura " << passiUno;
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
    QLocale::setDefault(QLocale::system());
}

// With a register filter or the exporter's, the first page's keys come from the blocks of keys
// in turn: a block's entries sorted, never the whole range of the filter.
TEST_F(NumeriLarghi, LaPrimaPaginaPrendeLeChiaviABlocchi)
{
    const struct {
        const char* nome;
        std::function<void(FiltriBolle&)> imposta;
        const char* indice;
    } filtri[] = {
        {"numeri ripresi", [](FiltriBolle& f) { f.numeroDa = "900000"; }, "NumeroPSBloccoChiave"},
        {"numeri larghi", [](FiltriBolle& f) { f.numeroDa = "1", f.numeroA = "1100"; }, "NumeroPSBloccoChiave"},
        {"date", [](FiltriBolle& f) { f.giornoDa = "1", f.meseDa = "6", f.annoDa = "2021"; }, "DataPSBloccoChiave"},
        {"serie", [](FiltriBolle& f) { f.registro = "PS"; }, "SeriePSBloccoChiave"},
        {"esportatore", [](FiltriBolle& f) { f.esportatore = "IT01"; }, "PivaBloccoChiave"},
    };
    for (const auto& filtro : filtri)
        for (int pulsante : {1, 2}) {
            SCOPED_TRACE(testing::Message() << filtro.nome << ", pulsante " << pulsante);
            FiltriBolle f;
            filtro.imposta(f);
            f.pulsante = pulsante;
            const QString piano = Piano(LetturaBolle(f, true, QDate(2024, 12, 31)).Query(archivio(), 64));
            EXPECT_TRUE(piano.contains(
                QStringLiteral("COVERING INDEX Modellobase.%1 (<expr>=? AND").arg(QLatin1String(filtro.indice))))
                << piano.toStdString();
            EXPECT_TRUE(piano.contains("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY")) << piano.toStdString();
            EXPECT_FALSE(OrdinaTutte(piano)) << piano.toStdString();
        }
}

} // namespace

// A year at the start of the keys, in every state of the search's indexes the opening can leave:
// once the count has ended, End and the pages back from it read from the last key it counted,
// the rows of the whole query in a fraction of the engine's steps (not the keys walked back from
// the end of the file, nor the year's matches sorted). A change of the file by another program,
// after the count or between two of its steps, or by this one, takes the count's keys away: End
// then finds a declaration moved into the year past them. Under both decimal separators.
TEST_F(NumeriLarghi, EndDalleChiaviDelConteggio)
{
    Molte(30000000, 4000, [](int i, aiuto::DatiBolla& d) {
        d.chiave = 30000000 + i * 97;
        d.serie = i % 2 ? "PS01" : "QX02";
        d.dataPS = QDate(2030, 1, 1).addDays((i - 1) * 1461 / 4000);
    });
    const QDate oggi(2038, 12, 31);
    const auto togli = [&](std::initializer_list<const char*> indici) {
        for (const char* i : indici)
            db().execute(QStringLiteral("DROP INDEX IF EXISTS \"Modellobase.%1\"").arg(QLatin1String(i)));
    };
    const auto contato = [&](const FiltriBolle& f) {
        auto c = std::make_unique<ConteggioBolle>(f, true, oggi);
        while (!c->Passo(archivio(), 200)) {
        }
        return c;
    };
    const struct {
        const char* stato;
        std::function<void()> togli;
    } stati[] = {
        {"ogni indice", [] {}},
        {"senza DataPSBloccoChiave", [&] { togli({"DataPSBloccoChiave"}); }},
        {"senza gli indici dei blocchi",
         [&] {
             togli({"PivaBloccoChiave", "SeriePSBloccoChiave", "NumeroPSBloccoChiave", "DataPSBloccoChiave"});
         }},
        {"senza gli indici della ricerca",
         [&] {
             for (const shared::Indice& i : IndiciDellaRicerca())
                 db().execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(i.nome)));
         }},
    };
    FiltriBolle f;
    f.registro = "PS", f.giornoDa = "1", f.meseDa = "1", f.annoDa = "2030", f.giornoA = "31", f.meseA = "12",
    f.annoA = "2030";
    for (const auto& stato : stati) {
        stato.togli();
        for (const char* separatore : {".", ","}) {
            shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
            QLocale::setDefault(QLatin1String(separatore) == QLatin1String(",")
                                    ? QLocale(QLocale::Italian, QLocale::Italy)
                                    : QLocale::c());
            SCOPED_TRACE(testing::Message() << stato.stato << ", " << separatore);
            const auto conteggio = contato(f);
            const std::optional<ChiaviTrovate> trovate = conteggio->Trovate(archivio());
            ASSERT_TRUE(trovate.has_value());
            EXPECT_EQ(trovate->prima, 30000000 + 1 * 97);
            EXPECT_EQ(trovate->ultima, 30000000 + 999 * 97);
            qint64 passiMotore = 0;
            const QList<qint32> motore = ChiaviMotore(f, true, oggi, 64, passiMotore);
            // Both filters over the choice's count: no guide where the blocks are missing.
            const LetturaBolle lettura(f, true, oggi, 1, 1, 200);
            qint64 passi = 0;
            QList<qint32> pagina;
            const auto ultime = lettura.Leggi(
                archivio(), {}, true, 64, [&passi] { return ++passi > 0; }, nullptr, &*trovate);
            for (const auto& r : ultime)
                pagina << r.riga.chiave;
            EXPECT_EQ(pagina, motore);
            EXPECT_EQ(motore.size(), 64);
            EXPECT_LE(passi, std::max<qint64>(passiMotore / 4, 2)) << "motore " << passiMotore;
            // The pages back from End: the whole query's rows.
            QStringList righe;
            QVariantList da;
            for (int giri = 0; giri < 100; ++giri) {
                const auto p = lettura.Leggi(archivio(), da, true, 100, {}, nullptr, &*trovate);
                for (const auto& r : p)
                    righe.prepend(r.riga.testo);
                if (p.size() < 100)
                    break;
                da = p.back().ordine;
            }
            EXPECT_EQ(righe, Intera(f));
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
    QLocale::setDefault(QLocale::system());

    // Another program moves a declaration of the next year into the filter's year.
    dao::Workspace altro;
    const auto sua = altro.openDatabase(db().path());
    const auto sposta = [&](qint32 chiave) {
        sua->execute(QStringLiteral("UPDATE Modellobase SET BolDataPS = ? WHERE BolKey = ?"),
                     {QDate(2030, 6, 1), chiave});
    };
    const auto ultimaChiave = [&](const ChiaviTrovate* trovate) {
        const auto p = LetturaBolle(f, true, oggi).Leggi(archivio(), {}, true, 1, {}, nullptr, trovate);
        return p.empty() ? 0 : p.front().riga.chiave;
    };
    {
        const auto conteggio = contato(f);
        ASSERT_TRUE(conteggio->Trovate(archivio()).has_value());
        sposta(30000000 + 1001 * 97);
        const std::optional<ChiaviTrovate> trovate = conteggio->Trovate(archivio());
        EXPECT_FALSE(trovate.has_value()) << "after the count";
        EXPECT_EQ(ultimaChiave(trovate ? &*trovate : nullptr), 30000000 + 1001 * 97);
    }
    {
        auto conteggio = std::make_unique<ConteggioBolle>(f, true, oggi);
        conteggio->Passo(archivio(), 200);
        sposta(30000000 + 1003 * 97);
        while (!conteggio->Passo(archivio(), 200)) {
        }
        EXPECT_FALSE(conteggio->Trovate(archivio()).has_value()) << "between two steps";
    }
    {
        const auto conteggio = contato(f);
        ASSERT_TRUE(conteggio->Trovate(archivio()).has_value());
        db().execute(QStringLiteral("UPDATE Modellobase SET BolDataPS = ? WHERE BolKey = ?"),
                     {QDate(2030, 6, 1), 30000000 + 1005 * 97});
        EXPECT_FALSE(conteggio->Trovate(archivio()).has_value()) << "this program's change";
    }
    // Nothing found: End reads nothing.
    f.registro = "ZZ";
    const auto conteggio = contato(f);
    const std::optional<ChiaviTrovate> nessuna = conteggio->Trovate(archivio());
    ASSERT_TRUE(nessuna.has_value());
    EXPECT_GT(nessuna->prima, nessuna->ultima);
    EXPECT_EQ(ultimaChiave(&*nessuna), 0);
}
