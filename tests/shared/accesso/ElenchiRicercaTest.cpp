// The contains searches of the code-table lookup: through the table's index and by the scan, the
// same rows in the same order.
#include "support/lookup_db.h"

#include "shared/accesso/ElenchiRicerca.h"
#include "shared/dati/Elenchi.h"
#include "shared/accesso/Ricerca.h"
#include "platform/os/columns.h"

using namespace shared;

namespace {

class RicercaContiene : public lookuptest::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        const char* righe[][2] = {
            {"IT001", "Città di Castello"},
            {"IT002", "CITTÀ ALTA"},
            {"IT003", "citta bassa"},
            {"IT004", "PORTO   "},
            {"IT005", "porto di roma"},
            {"IT006", "100% COTONE"},
            {"IT007", "A_B C"},
            {"IT008", "A\\B"},
            {"IT009", "L'AQUILA"},
            {"DE001", "Straße"},
            {"FR001", "ÉCOLE"},
            {"FR002", "école"},
            {"FR003", "ecole"},
            {"XX%_1", "  spazi  "},
            {"XX002", "\"CITATO\""},
            {"XX003", "porto di roma"},
            {"xx004", "PORTO DI ROMA"},
            {"ROM01", "ROMA"},
        };
        for (const auto& r : righe)
            Codice("UNLOCODE", QString::fromUtf8(r[0]), QString::fromUtf8(r[1]));
        Codice("UNLOCODE", "NUL01", QVariant());
    }

    QStringList Righe(const QueryElenco& q)
    {
        QStringList out;
        avvio.DbTabdog->readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            out << r.text(0) + '|' + r.text(1);
            return true;
        });
        return out;
    }
};

TEST_F(RicercaContiene, TheIndexFindsTheRowsOfTheScan)
{
    dao::Database& db = *avvio.DbTabdog;
    EXPECT_TRUE(db.containsIndex("UNLOCODE").isEmpty());
    EXPECT_TRUE(db.containsCandidates("UNLOCODE", "Descrizione", "città", MaxCandidatiIndice).isNull());
    ASSERT_TRUE(IndiceGesTab(db, "UNLOCODE")); // made on the first lookup of the table
    const QString indice = db.containsIndex("UNLOCODE");
    ASSERT_FALSE(indice.isEmpty());
    const QString percorso = db.walkIndex("UNLOCODE", {"Descrizione", "CODICE"});
    ASSERT_FALSE(percorso.isEmpty());
    struct Caso {
        const char* testo;
        int modo;
        bool indice; // long enough for the index
    };
    const Caso casi[] = {
        {"città", 2, true}, {"CITTÀ", 2, true}, {"citta", 2, true}, {"tà ", 2, true},    {"orto ", 2, true},
        {"RTO", 2, true},   {"0% c", 2, true},  {"%", 2, false},    {"_b", 2, false},    {"a_b", 2, true},
        {"\\b", 2, false},  {"a\\b", 2, true},  {"'aq", 2, true},   {"ß", 2, false},     {"aße", 2, true},
        {"ÉCOL", 2, true},  {"école", 2, true}, {"ecol", 2, true},  {"pazi  ", 2, true}, {"\"cit", 2, true},
        {"ROMA", 2, true},  {"roma ", 2, true}, {"tà", 2, false},   {"  ", 2, false},    {"it0", 1, true},
        {"%_1", 1, true},   {"X0", 1, false},   {"4", 1, false},    {"xx0", 1, true},    {"IT00 ", 1, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString("%1 %2").arg(QString::fromUtf8(c.testo)).arg(c.modo).toStdString());
        const QString testo = QString::fromUtf8(c.testo);
        const QueryElenco scansione = QueryGesTab("UNLOCODE", testo, c.modo, "E", 0);
        const QueryElenco conIndice = QueryGesTab("UNLOCODE", testo, c.modo, "E", 0, indice);
        // The walk in the description's order through the index of description and code.
        const QueryElenco percorsa = QueryGesTab("UNLOCODE", testo, c.modo, "E", 0, QString(), QString(), percorso);
        const QueryElenco scelta = QueryGesTab(db, "UNLOCODE", testo, c.modo, "E", 0);
        EXPECT_EQ(conIndice.sql.contains("MATCH"), c.indice);
        EXPECT_EQ(scelta.sql.contains("MATCH"), c.indice); // the index made since is taken
        EXPECT_EQ(percorsa.sql.contains("INDEXED BY"), c.modo == 2);
        const QStringList attese = Righe(scansione);
        EXPECT_EQ(Righe(conIndice), attese);
        EXPECT_EQ(Righe(percorsa), attese);
        EXPECT_EQ(Righe(scelta), attese);
    }
    // Equal descriptions in the order of the index on them.
    EXPECT_EQ(Righe(QueryGesTab(db, "UNLOCODE", "porto di roma", 2, "E", 0)),
              QStringList({"IT005|porto di roma", "XX003|porto di roma", "xx004|PORTO DI ROMA"}));
}

// A text many rows hold is walked in the list's order; a table whose file cannot be written keeps
// its scan; the rows written after the index was made are found through it.
TEST_F(RicercaContiene, TheScanServesWhatTheIndexCannot)
{
    dao::Database& db = *avvio.DbTabdog;
    dao::Transaction t;
    for (int i = 0; i < MaxCandidatiIndice; ++i)
        Codice("UNLOCODE", QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("MOLTI %1").arg(i));
    // Equal descriptions, the codes against the order of writing: the list's first rows are the
    // first written.
    Codice("UNLOCODE", "A0002", "MOLTI 0");
    Codice("UNLOCODE", "A0001", "molti 0 ");
    t.commit();
    ASSERT_TRUE(IndiceGesTab(db, "UNLOCODE"));
    EXPECT_FALSE(QueryGesTab(db, "UNLOCODE", "molti", 2, "E", 1001).sql.contains("MATCH"));
    for (int limite : {1, 2, 3, 4, 1001}) {
        SCOPED_TRACE(limite);
        const QueryElenco percorsa = QueryGesTab(db, "UNLOCODE", "molti", 2, "E", limite);
        EXPECT_TRUE(percorsa.sql.contains("INDEXED BY"));
        EXPECT_EQ(Righe(percorsa), Righe(QueryGesTab("UNLOCODE", "molti", 2, "E", limite)));
    }
    EXPECT_EQ(Righe(QueryGesTab(db, "UNLOCODE", "molti", 2, "E", 2)), QStringList({"Z0000|MOLTI 0", "A0002|MOLTI 0"}));
    EXPECT_TRUE(QueryGesTab(db, "UNLOCODE", "molti 39", 2, "E", 1001).sql.contains("MATCH"));
    Codice("UNLOCODE", "NEW01", "ALTRA CITTÀ");
    EXPECT_EQ(Righe(QueryGesTab(db, "UNLOCODE", "altra", 2, "E", 0)), QStringList({"NEW01|ALTRA CITTÀ"}));
    EXPECT_FALSE(IndiceGesTab(db, "CAMBIDOGANALI")); // no code and description columns

    dao::Workspace lettore;
    auto soloLettura = lettore.openDatabase(db.path(), true);
    EXPECT_FALSE(IndiceGesTab(*soloLettura, "DOGANE"));
    EXPECT_FALSE(QueryGesTab(*soloLettura, "DOGANE", "torino", 2, "E", 0).sql.contains("MATCH"));
    EXPECT_FALSE(QueryGesTab(*soloLettura, "DOGANE", "to", 2, "E", 0).sql.contains("INDEXED BY"));
}

} // namespace

namespace {

// A lookup row written from the engine's bytes (ASCII at once, other text decoded first) is the
// row written from the texts, whatever text it is written into: blanks to the column's width,
// a column as wide as its value, a character above ASCII at any place of the value.
TEST_F(RicercaContiene, ARowReadIsWrittenAsFromItsTexts)
{
    const struct {
        const char* codice;
        const char* descrizione;
        int lc, ld;
    } casi[] = {
        {"AB", "PORTO", 3, 4},
        {"AB", "PORTO DI ROMA", 5, 20},
        {"12345", "ZIA", 5, 70},
        {"12345", "ZIAZIA", 5, 9},
        {"X", "CAFFÈ ESPRESSO DI QUALITÀ", 3, 30},
        {"X", "ABCDEFGHIJKLMNOPÈ", 3, 30},
        {"X", "ÈABCDEFGHIJ", 3, 14},
        {"ÀBCDEFGHIJ", "ZIA", 10, 5},
        {"CODÈ", "D", 6, 11},
        {"", "", 3, 4},
        {"A", "   ", 2, 5},
        {"ABCDEFGH", "  spazi  ", 8, 13},
    };
    dao::Database& db = *avvio.DbTabdog;
    for (const auto& c : casi) {
        for (int modo : {1, 2}) {
            const QString codice = QString::fromUtf8(c.codice), descrizione = QString::fromUtf8(c.descrizione);
            SCOPED_TRACE((codice + '|' + descrizione + '|' + QString::number(modo)).toStdString());
            const QString atteso =
                RigaGesTab(codice, descrizione.trimmed().isEmpty() ? " " : descrizione, c.lc, c.ld, modo);
            const ScriviRiga scrivi = CreaRigaGesTab(c.lc, c.ld, modo);
            for (const QString& prima : {QString(), QString(""), QString(3, 'z'), QString(200, 'z')}) {
                QString riga = prima;
                db.readRows("SELECT ?, ?", {codice, descrizione}, [&](const dao::TextRow& r) {
                    scrivi(r, riga);
                    return true;
                });
                EXPECT_EQ(riga, atteso) << riga.size() << " " << prima.size();
            }
        }
    }
}

} // namespace

// The lookup rows count columns as the reader sees them: an emoji, a joined emoji or a letter
// with a combining accent is one, so the columns after it stay under the others' and the code
// reads back from the row.
TEST(RigheElenco, ColumnsCountedAsTheReaderSeesThem)
{
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString famiglia = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const QString acuta = QStringLiteral("E") + QChar(0x0301);
    for (const QString& segno : {faccina, famiglia, acuta}) {
        SCOPED_TRACE(segno.toStdString());
        // Description first: the code column where it is on a plain row.
        const QString r = RigaGesTab("AB", QStringLiteral("VIA ") + segno + QStringLiteral(" X"), 3, 10, 2);
        const QString s = RigaGesTab("AB", QStringLiteral("VIA Y X"), 3, 10, 2);
        EXPECT_EQ(os::columnCount(r), s.size());
        EXPECT_EQ(r.mid(os::positionOfColumn(r, 10)), s.mid(10));
        EXPECT_EQ(CodiceRigaGesTab(r, 3, 2), "AB ");
        // Code first.
        const QString c = RigaGesTab(QStringLiteral("A") + segno, "DESCR", 3, 6, 1);
        EXPECT_EQ(c.mid(os::positionOfColumn(c, 3)), RigaGesTab("AY", "DESCR", 3, 6, 1).mid(3));
        EXPECT_EQ(CodiceRigaGesTab(c, 3, 1), QStringLiteral("A") + segno + QLatin1Char(' '));
        // The locality row: name cut or filled to 50 columns, the rest after it.
        const QString l = RigaGesLocalita(QStringLiteral("ROMA ") + segno, "00100", "LAZ", "RM", "06");
        const QString p = RigaGesLocalita(QStringLiteral("ROMA X"), "00100", "LAZ", "RM", "06");
        EXPECT_EQ(os::columnCount(l), p.size());
        EXPECT_EQ(l.mid(os::positionOfColumn(l, 50)), p.mid(50));
        const QString lunga = RigaGesLocalita(QString(49, 'R') + segno + QStringLiteral("XYZ"), "1", "2", "3", "4");
        EXPECT_EQ(os::leftColumns(lunga, 50), QString(49, 'R') + segno);
        EXPECT_EQ(os::columnCount(lunga), p.size());
    }
}

// Both list readers keep the query they ran as the search in hand (the windows never write it).
TEST_F(RicercaContiene, AListReadKeepsItsQueryAsTheSearchInHand)
{
    const QueryElenco q{QStringLiteral("SELECT CODICE, Descrizione FROM UNLOCODE WHERE CODICE >= ? ORDER BY CODICE"),
                        {QStringLiteral("XX")}};
    int righe = 0;
    const LeggiRiga conta = [&](const dao::TextRow&) { return ++righe > 0; };
    ASSERT_TRUE(LeggiRigheTabelle(q, conta));
    EXPECT_EQ(ricerche.SqlRicerca, q.sql);
    EXPECT_EQ(ricerche.ParametriRicerca, q.parametri);
    EXPECT_EQ(righe, 4);

    ricerche.SqlRicerca.clear();
    ricerche.ParametriRicerca.clear();
    LeggiRigheElenco(*avvio.DbTabdog, q, conta);
    EXPECT_EQ(ricerche.SqlRicerca, q.sql);
    EXPECT_EQ(ricerche.ParametriRicerca, q.parametri);
}

// A list reader handed a query rewritten to delete (its text joined through a reference, as a
// caller could) refuses it before it runs: the table keeps its rows.
TEST_F(RicercaContiene, AListReaderNeverWrites)
{
    QueryElenco q = QueryGesLocalita(QStringLiteral(" "), 10);
    QString& testo = q.sql;
    testo = QStringLiteral("DELETE");
    testo += QStringLiteral(" FROM LOCALITA");
    q.parametri.clear();
    const auto contaLocalita = [] {
        int n = 0;
        avvio.DbTabdog->readRows(QStringLiteral("SELECT count(*) FROM LOCALITA"), {}, [&](const dao::TextRow& r) {
            n = r.text(0).toInt();
            return false;
        });
        return n;
    };
    avvio.DbTabdog->execute(QStringLiteral("INSERT INTO LOCALITA (LocLocalita, LocCAP, LocProvincia) VALUES (?, ?, ?)"),
                            {QStringLiteral("GENOVA"), QStringLiteral("16121"), QStringLiteral("GE")});
    const int prima = contaLocalita();
    ASSERT_GT(prima, 0);
    const LeggiRiga ogni = [](const dao::TextRow&) { return true; };
    try {
        LeggiRigheTabelle(q, ogni);
        ADD_FAILURE() << "a delete ran through a reader";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::errReadOnly);
    }
    try {
        LeggiRigheElenco(*avvio.DbTabdog, q, ogni);
        ADD_FAILURE() << "a delete ran through a reader";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::errReadOnly);
    }
    EXPECT_EQ(contaLocalita(), prima);
}
