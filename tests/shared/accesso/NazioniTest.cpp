// Tariff, country, currency and register-series lookups.
#include "support/lookup_db.h"

#include "shared/dati/Nazioni.h"
#include "platform/dao/dao.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"

#include <QFile>

using namespace shared;

namespace {

// Adds its own rows to those of the base. They are chosen for their gaps, nulls, blanks and
// missing columns, since most cases below turn on what a lookup puts in their place.
class LookupNazioni : public lookuptest::LookupDb {
protected:
    void SetUp() override
    {
        // Goes first: the inserts that follow need the databases and tables of the base.
        LookupDb::SetUp();
        Nazione("004", "DE", "GERMANIA", "DEM", "EUR");
        // Null ISO code and currency, where 006 below has a blank and empty texts: the lookups
        // must treat both kinds as no value.
        Nazione("005", QVariant(), "ITALIA", QVariant(), QVariant());
        // Begins with GER like GERMANIA, so a search by the start of the description has two
        // candidates.
        Nazione("006", " ", "GERUSALEMME", "", "");
        Nazione("400", "US", "STATI UNITI", "USD", "USD");
        Tabdog("INSERT INTO TARIC (CODICE, Descrizione, DESCRIZIONE2, SMENZIONIEX, UNISUPPL, IVA, DAZIO) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               {"8471000000", "MACCHINE", QVariant(), "A1", "NR", 22.0, 3.5});
        // The columns not named stay null, for the checks on the null-safe reading.
        Tabdog("INSERT INTO TARIC (CODICE, Descrizione) VALUES (?, ?)", {"8471300012", "PORTATILI"});
        Codice("MONETE", "USD", "DOLLARO");
        Dogana("INSERT INTO TabellaSerieSemplificata (SspCodice, SspMeccanogNum, SspMeccanogCin) VALUES (?, ?, ?)",
               {"S1", 123, "K"});
        Dogana("INSERT INTO TabellaSerieSemplificata (SspCodice) VALUES (?)", {"S2"});
    }
    // The columns that may be null are taken as QVariant, because a QString would be stored as
    // text and could not stand for a null here.
    void Nazione(const QString& codice, const QVariant& iso, const QString& descr, const QVariant& valuta,
                 const QVariant& sigla)
    {
        Tabdog("INSERT INTO NAZIONI (CODICE, CodiceISO, Descrizione, ValutaCod, MonetaSigla) VALUES (?, ?, ?, ?, ?)",
               {codice, iso, descr, valuta, sigla});
    }
};

TEST_F(LookupNazioni, LeggiTaricPadsAndCutsTheCode)
{
    struct {
        const char* testo;
        const char* codice;
    } casi[] = {
        {"8471", "8471000000"},         // four digits get six zeros
        {" 8471 ", "8471000000"},       // trimmed first
        {"847130001299", "8471300012"}, // twelve characters: the first ten
        {"8472", "          "},         // not in the table: cleared
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        // A mark set before each read; the read fills the rest of the record and must leave this
        // field alone.
        ricerche.TaricCorrente.Usata = "S";
        LeggiTaric(c.testo);
        EXPECT_EQ(ricerche.TaricCorrente.Codice, QString(c.codice));
        EXPECT_EQ(ricerche.TaricCorrente.Usata, "S"); // not touched by the read
    }
    LeggiTaric("8471");
    // Descriptions are padded to a fixed width of 43: the 8 letters of MACCHINE and 35 blanks. The
    // null second description becomes 43 blanks.
    EXPECT_EQ(ricerche.TaricCorrente.Descrizione, "MACCHINE" + QString(35, ' '));
    EXPECT_EQ(ricerche.TaricCorrente.Descrizione2, QString(43, ' '));
    EXPECT_EQ(ricerche.TaricCorrente.Menzioni, "A1");
    EXPECT_EQ(ricerche.TaricCorrente.UniSuppl, "NR");
    EXPECT_DOUBLE_EQ(ricerche.TaricCorrente.IVA, 22.0);
    EXPECT_DOUBLE_EQ(ricerche.TaricCorrente.Dazio, 3.5);
    LeggiTaric("8471300012");
    EXPECT_EQ(ricerche.TaricCorrente.Menzioni, " "); // null through the null-safe reader
    EXPECT_DOUBLE_EQ(ricerche.TaricCorrente.IVA, 0.0);
}

TEST_F(LookupNazioni, TaricErrato)
{
    auto db = std::move(avvio.DbTabdog); // a blank code must not touch the database
    EXPECT_TRUE(TaricErrato("   "));
    // Put back before the codes that do need the table.
    avvio.DbTabdog = std::move(db);
    EXPECT_FALSE(TaricErrato("8471"));
    EXPECT_TRUE(TaricErrato("9999"));
    EXPECT_TRUE(TaricErrato("84'71")); // an apostrophe is an ordinary character
}

// A TARIC that cannot be read is said, and never taken for a code missing: the record in hand
// stays as it was.
TEST_F(LookupNazioni, UnreadableTaricIsSaidAndKeepsTheRecordInHand)
{
    // Puts a known record in hand, to be found unchanged after the failed read.
    ASSERT_TRUE(LeggiTaric("8471"));
    forms::ScriptedResponder risposte;
    // Renaming the table makes its reading fail while the database stays open, and can be undone
    // further down.
    Tabdog("ALTER TABLE TARIC RENAME TO TaricAltrove", {});
    EXPECT_FALSE(LeggiTaric("8471300012"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TARIFFA DOGANALE");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
    EXPECT_EQ(ricerche.TaricCorrente.Codice, "8471000000");
    EXPECT_EQ(ricerche.TaricCorrente.Descrizione.trimmed(), "MACCHINE");
    bool illeggibile = false;
    // The result is true both for a code that is missing and for a table that cannot be read; only
    // the flag tells them apart.
    EXPECT_TRUE(TaricErrato("8471", &illeggibile));
    EXPECT_TRUE(illeggibile);
    Tabdog("ALTER TABLE TaricAltrove RENAME TO TARIC", {});
    // The flag is still true from the call before, so this also checks that TaricErrato clears it
    // and does not merely set it.
    EXPECT_TRUE(TaricErrato("9999", &illeggibile));
    EXPECT_FALSE(illeggibile);
}

TEST_F(LookupNazioni, CercaNazioneByCode)
{
    // Mode 1 searches by code, mode 2 by the start of the description. The cases share one result
    // record and their order counts: a search that finds nothing empties the other fields but
    // leaves CODICE from the case before, so "999" shows 005 and GIAPPONE shows 006.
    struct {
        const char* testo;
        int modo;
        const char* dopo; // caller's text afterwards
        const char* iso;
        const char* codice;
        const char* valuta;
        const char* sigla;
    } casi[] = {
        {"4", 1, "004", "DE", "004", "DEM", "EUR"}, // old numeric code
        {"004  ", 1, "004", "DE", "004", "DEM", "EUR"},
        {"DE", 1, "DE", "DE", "004", "DEM", "EUR"},
        {"de", 1, "de", "DE", "004", "DEM", "EUR"},
        {"5", 1, "005", "005", "005", "005", " "}, // null ISO and currency: the text
        {"999", 1, "999", "", "005", "", ""},      // not found: CODICE keeps its value
        {"GER", 2, "GER", "DE", "004", "DEM", "EUR"},
        {"GERU", 2, "GERU", "006", "006", "006", " "}, // blank ISO: the row's code
        {"GIAPPONE", 2, "GIAPPONE", "", "006", "", ""},
        {"ger", 2, "ger", "", "006", "", ""}, // the description is compared exactly
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QString("%1 %2").arg(c.testo).arg(c.modo).toStdString());
        // A fresh copy for each case, because CercaNazione writes to the caller's text: "4" comes
        // back as "004", while "de" keeps its case although DE is found.
        QString testo = c.testo;
        CercaNazione(testo, c.modo);
        EXPECT_EQ(testo, QString(c.dopo));
        EXPECT_EQ(ricerche.NazioneTrovata.CodiceISO, QString(c.iso));
        EXPECT_EQ(ricerche.NazioneTrovata.CODICE, QString(c.codice));
        EXPECT_EQ(ricerche.NazioneTrovata.ValutaCod, QString(c.valuta));
        EXPECT_EQ(ricerche.NazioneTrovata.MonetaSigla, QString(c.sigla));
    }
}

TEST_F(LookupNazioni, NationalPseudoCountryWithoutTable)
{
    // With no database to ask, an answer for EU can only come from the program itself, in both
    // modes.
    avvio.DbTabdog.reset();
    for (int modo : {1, 2}) {
        // A mark: CODICE is not filled for EU and keeps what it had.
        ricerche.NazioneTrovata.CODICE = "123";
        QString testo = "EU  ";
        CercaNazione(testo, modo);
        EXPECT_EQ(testo, "EU");
        EXPECT_EQ(ricerche.NazioneTrovata.CodiceISO, "EU");
        EXPECT_EQ(ricerche.NazioneTrovata.Descrizione, "EUROPA");
        EXPECT_EQ(ricerche.NazioneTrovata.ValutaCod, "EU");
        EXPECT_EQ(ricerche.NazioneTrovata.MonetaSigla, "EUR");
        EXPECT_EQ(ricerche.NazioneTrovata.CODICE, "123");
    }
}

TEST_F(LookupNazioni, CodiceIsoNazione)
{
    // Numeric codes are padded to three digits in the caller's own text. Others are left as they
    // are, blanks included, and only the returned code is trimmed: " DE " stays so and gives DE.
    struct {
        const char* codice;
        const char* dopo;
        const char* iso;
    } casi[] = {
        {"4", "004", "DE"},     {"400", "400", "US"}, {"5", "005", "005"}, // null ISO code: the padded code
        {"7", "007", ""},                                                  // not in the table
        {" DE ", " DE ", "DE"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        QString codice = c.codice;
        EXPECT_EQ(CodiceIsoNazione(codice), QString(c.iso));
        EXPECT_EQ(codice, QString(c.dopo));
    }
    avvio.DbTabdog.reset(); // a code that is not numeric never opens NAZIONI
    QString de = "DE";
    EXPECT_EQ(CodiceIsoNazione(de), "DE");
}

TEST_F(LookupNazioni, MonetaInesistente)
{
    forms::ScriptedResponder risposte;
    EXPECT_FALSE(MonetaInesistente("USD"));
    EXPECT_TRUE(MonetaInesistente("XXX"));
    avvio.DbTabdog.reset();
    // A blank currency is settled before the table is opened: the answer is true and, though the
    // database is gone, no message appears.
    EXPECT_TRUE(MonetaInesistente(" "));
    EXPECT_TRUE(risposte.shown().empty());
    // An unreadable table: its message, and no currency taken.
    EXPECT_TRUE(MonetaInesistente("USD"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TABELLA MONETE");
}

TEST_F(LookupNazioni, NumeroSeriePS)
{
    forms::ScriptedResponder risposte;
    // The number is padded to six digits and its letter follows: 123 and K give 000123K. S2 exists
    // without either and gives 000000, which keeps it distinct from the empty text of a series not
    // found.
    EXPECT_EQ(NumeroSeriePS("S1"), "000123K");
    EXPECT_EQ(NumeroSeriePS("S2"), "000000");
    EXPECT_EQ(NumeroSeriePS("S9"), "");
    EXPECT_EQ(NumeroSeriePS(""), "");
    EXPECT_TRUE(risposte.shown().empty());

    Dogana("DROP TABLE TabellaSerieSemplificata");
    EXPECT_EQ(NumeroSeriePS("S1"), "");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "ERRORE IN APERTURA TABELLA SERIE PS");
}

TEST_F(LookupNazioni, SeriePSInesistenteLeavesTheRowCurrent)
{
    // The series are looked up in a table held open between calls, so it must be opened first; the
    // flag says whether that succeeded.
    ApriTabSerie();
    ASSERT_TRUE(tabelleComuni.TabSerieAperta);
    QString serie = "S1";
    EXPECT_FALSE(SeriePSInesistente(serie));
    // The search leaves the shared recordset on the row found, so the caller can read its other
    // columns without a second query.
    EXPECT_EQ((*tabelleComuni.RsSerieSemplificata)["SspMeccanogCin"].text(), "K");
    serie = "S7";
    EXPECT_TRUE(SeriePSInesistente(serie));
    ChiudiTabSerie();
}

TEST_F(LookupNazioni, TheKeptTableSeesWhatAnotherProgramWrites)
{
    // Takes the text by value, since CercaNazione may rewrite it. The answer is ISO code and
    // description joined by a bar, so a bar alone means nothing was found.
    auto cerca = [](QString testo, int modo) {
        CercaNazione(testo, modo);
        return ricerche.NazioneTrovata.CodiceISO + "|" + ricerche.NazioneTrovata.Descrizione;
    };
    // Every index once, so that each lookup below runs on a table already open.
    EXPECT_EQ(cerca("777", 1), "|");
    EXPECT_EQ(cerca("ZZ", 1), "|");
    EXPECT_EQ(cerca("ZETA", 2), "|");
    EXPECT_EQ(cerca("4", 1), "DE|GERMANIA");

    // A workspace of its own gives a separate connection to the same file, as another program
    // would have.
    dao::Workspace altro;
    auto db = altro.openDatabase(avvio.DbTabdog->path());
    db->execute(
        "INSERT INTO NAZIONI (CODICE, CodiceISO, Descrizione, ValutaCod) VALUES ('777', 'ZZ', 'ZETALANDIA', 'ZZD')");
    db->execute("UPDATE NAZIONI SET Descrizione = 'USA' WHERE CODICE = '400'");
    db->execute("DELETE FROM NAZIONI WHERE CODICE = '004'");

    // Each kind of change is looked for: the new 777 by code, ISO code and description, the new
    // text of 400, and the deleted 004. With GERMANIA gone, GER falls to GERUSALEMME, whose blank
    // ISO code is replaced by 006.
    const struct {
        const char* testo;
        int modo;
        const char* trovato;
    } casi[] = {
        {"777", 1, "ZZ|ZETALANDIA"},
        {"ZZ", 1, "ZZ|ZETALANDIA"},
        {"ZETA", 2, "ZZ|ZETALANDIA"},
        {"400", 1, "US|USA"},
        {"4", 1, "|"},
        {"GER", 2, "006|GERUSALEMME"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(cerca(c.testo, c.modo), c.trovato) << c.testo;
    QString codice = "777";
    EXPECT_EQ(CodiceIsoNazione(codice), "ZZ");
}

TEST_F(LookupNazioni, TheKeptTableFollowsTheTablesDatabase)
{
    // Already three digits long, so the lookups leave it as it is and it can be used again
    // throughout.
    QString codice = "400";
    CercaNazione(codice, 1);
    ASSERT_EQ(ricerche.NazioneTrovata.CodiceISO, "US");

    // A second tables file with another country 400.
    const QString primo = avvio.DbTabdog->path();
    const QString secondo = primo + ".2";
    ASSERT_TRUE(QFile::copy(primo, secondo));
    {
        dao::Workspace altro;
        // The change is made through a workspace that ends with this block, before the copy is
        // opened as the tables database.
        altro.openDatabase(secondo)->execute("UPDATE NAZIONI SET CodiceISO = 'UX' WHERE CODICE = '400'");
    }
    // Both files have a country 400 and differ only in its ISO code, so US here would mean that
    // the table kept from the first file was still being read.
    avvio.DbTabdog = dao::defaultWorkspace().openDatabase(secondo);
    CercaNazione(codice, 1);
    EXPECT_EQ(ricerche.NazioneTrovata.CodiceISO, "UX");
    // And back again: the table kept for the second file must be dropped in its turn.
    avvio.DbTabdog = dao::defaultWorkspace().openDatabase(primo);
    CercaNazione(codice, 1);
    EXPECT_EQ(ricerche.NazioneTrovata.CodiceISO, "US");

    // Without the tables database a lookup fails as it always did, and lets the file go.
    avvio.DbTabdog.reset();
    EXPECT_THROW(CercaNazione(codice, 1), dao::Error);
    EXPECT_FALSE(TabellaNazioniAperta().primaria);
    // The kept table must hold no ownership of the database, or the file would stay open after its
    // last user let it go. expired() is true only when no owner is left.
    EXPECT_TRUE(TabellaNazioniAperta().db.expired());
}

TEST_F(LookupNazioni, TheResetLetsTheKeptTableGo)
{
    QString codice = "400";
    CercaNazione(codice, 1);
    // Checked before the reset: if no table had been kept, the two checks after it would pass
    // without proving anything.
    ASSERT_TRUE(TabellaNazioniAperta().primaria);
    AzzeraStatoProgramma();
    EXPECT_FALSE(TabellaNazioniAperta().primaria);
    EXPECT_TRUE(TabellaNazioniAperta().db.expired());
}

} // namespace
