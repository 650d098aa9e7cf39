// The tariff tables: the code completed, the hierarchical description walked over TARICDES, the
// two searches (bound values, wildcards typed matching themselves), the row of the record window.
#include "platform/forms/msgbox.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "tariff/dati/AccessoDiretto.h"
#include "shared/accesso/Ricerca.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ConDitta;

// Fixture for the tariff readers, which take the database as an argument and need no window. Its
// helpers add rows to those already in the tables, so the expected texts and codes below mix lines
// inserted by a test with lines that were there before.
class TabelleTaric : public ConDitta {
protected:
    dao::Database& Db() { return *shared::avvio.DbTabdog; }
    void Descrizione(const QString& codice, int progr, const QString& testo)
    {
        Db().execute(QStringLiteral("INSERT INTO TARICDES (CODICE, progr, Descrizione) VALUES (?, ?, ?)"),
                     {codice, progr, testo});
    }
    // The unit and the in-use mark vary from test to test, the two rates do not: a search result
    // showing 22% and ESENTE can be traced to a row written here.
    void Codice(const QString& codice, const QString& unita, const QString& usata)
    {
        Db().execute(QStringLiteral("INSERT INTO TARIC (CODICE, Descrizione, UNISUPPL, Usata, IVAX, DAZIOX) "
                                    "VALUES (?, 'X', ?, ?, '22%', 'ESENTE')"),
                     {codice, unita, usata});
    }
    // Keeps the order in which the search returns the rows, so the comparisons below check the
    // sorting as well as the selection.
    QStringList Codici(const QString& codice, int massimo, bool export_, bool tutti)
    {
        QStringList c;
        for (const auto& r : tariff::CercaCodiciTaric(Db(), codice, massimo, export_, tutti))
            c << r.codice;
        return c;
    }
};

// Outer blanks go first, then the code is filled with zeros on the right up to ten digits or cut
// there: 8471 becomes 8471000000, and 847130001234 loses its last two digits.
TEST(CodiceTaric, CompletedBeforeEveryLookup)
{
    const struct {
        const char* dato;
        const char* atteso;
    } casi[] = {{"8471", "8471000000"},
                {"84713000", "8471300000"},
                {"  847130  ", "8471300000"},
                {"847130001234", "8471300012"},
                {"", "0000000000"}};
    for (const auto& c : casi)
        EXPECT_EQ(tariff::CompletaCodice(QString::fromLatin1(c.dato)), QString::fromLatin1(c.atteso)) << c.dato;
}

// The word ends with the first blank after the first character, and that blank is kept: "FILI DI
// RAME" gives "FILI ", "RAME  " gives "RAME ". Text with no such blank is returned whole.
TEST(CodiceTaric, WordOfTheDescriptionSearch)
{
    const struct {
        const char* testo;
        const char* parola;
    } casi[] = {{"RAME", "RAME"},
                {"FILI DI RAME", "FILI "},
                {" RAME", " RAME"}, // a blank in first place does not cut
                {"L'ACQUA MINERALE", "L'ACQUA "},
                {"RAME  ", "RAME "}};
    for (const auto& c : casi)
        EXPECT_EQ(tariff::ParolaDescrizione(QString::fromLatin1(c.testo)), QString::fromLatin1(c.parola)) << c.testo;
}

TEST_F(TabelleTaric, TheWalkTakesEveryPrefixShortestFirst)
{
    // The walk starts from two characters: 84, then 847, 8471, 84713 and so on, skipping prefixes
    // that have no line. This line follows the one 84 already has and loses its outer blanks; the
    // line stored under "8" must not appear.
    Descrizione(QStringLiteral("84"), 1, QStringLiteral("  SECONDA RIGA  "));
    Descrizione(QStringLiteral("8"), 0, QStringLiteral("MAI: UN CARATTERE"));
    Descrizione(QStringLiteral("84713"), 0, QStringLiteral("CINQUE"));
    const QStringList righe = tariff::RigheDescrizioneTaric(Db(), QStringLiteral("8471300000"));
    EXPECT_EQ(
        righe,
        (QStringList{QStringLiteral("REATTORI NUCLEARI, CALDAIE, MACCHINE, APPARECCHI E CONGEGNI MECCANICI"),
                     QStringLiteral("SECONDA RIGA"),
                     QStringLiteral("MACCHINE AUTOMATICHE PER L'ELABORAZIONE DELL'INFORMAZIONE E LORO UNITA'"),
                     QStringLiteral("CINQUE"), QStringLiteral("- MACCHINE PORTATILI DI PESO NON SUPERIORE A 10 KG")}));
    EXPECT_TRUE(tariff::RigheDescrizioneTaric(Db(), QStringLiteral("  ")).isEmpty());
    // The line for "8" does exist in the table, so the empty result comes from the two-character
    // start and not from missing data.
    EXPECT_TRUE(tariff::RigheDescrizioneTaric(Db(), QStringLiteral("8")).isEmpty());
}

TEST_F(TabelleTaric, LinesThatEndTheTableAreComplete)
{
    // With these rows the reading for 9999000000 runs off the end of the table. That has to count
    // as a normal end: the last line is kept and no error message is shown.
    Descrizione(QStringLiteral("99"), 0, QStringLiteral("ULTIMO CAPITOLO"));
    Descrizione(QStringLiteral("9999"), 0, QStringLiteral("ULTIMA  VOCE"));
    Descrizione(QStringLiteral("9999"), 1, QStringLiteral("FINE"));
    forms::ScriptedResponder risposte;
    // The same three lines joined in two ways: here each is followed by a blank and the double
    // blank inside "ULTIMA  VOCE" stays; the hierarchical form below ends each line with a line
    // break and reduces the double blank to one.
    EXPECT_EQ(tariff::DescrizioneTaric(Db(), QStringLiteral("9999000000")), "ULTIMO CAPITOLO ULTIMA  VOCE FINE ");
    EXPECT_EQ(tariff::DescrizioneGerarchica(Db(), QStringLiteral("9999000000")),
              "ULTIMO CAPITOLO\nULTIMA VOCE\nFINE\n");
    EXPECT_TRUE(risposte.shown().empty());
}

// The search list's descriptions, read at once for several codes (any order, repeated, blank, with
// prefixes in common or none), are each code's own.
TEST_F(TabelleTaric, DescriptionsReadAtOnceAreEachCodesOwn)
{
    Descrizione(QStringLiteral("84"), 1, QStringLiteral("  SECONDA RIGA  "));
    // A line of blanks trims to nothing but still gets its separator, hence the two blanks before
    // CINQUE in the text expected for 8471300000.
    Descrizione(QStringLiteral("8471"), 1, QStringLiteral("   "));
    Descrizione(QStringLiteral("84713"), 0, QStringLiteral("CINQUE"));
    Descrizione(QStringLiteral("8472"), 0, QStringLiteral("ALTRE MACCHINE"));
    // The results must keep these positions: 8471300000 is asked twice, the third entry is blank
    // and 9999000000 has no lines, yet each takes one place in the answer.
    const QStringList codici{QStringLiteral("8472000000"), QStringLiteral("8471300000"), QStringLiteral("  "),
                             QStringLiteral("6403990000"), QStringLiteral("8471300000"), QStringLiteral("9999000000"),
                             QStringLiteral("8400000000")};
    forms::ScriptedResponder risposte;
    const QStringList testi = tariff::DescrizioniTaric(Db(), codici);
    ASSERT_EQ(testi.size(), codici.size());
    // The reading of many codes is compared with the reading of one. The literal texts after the
    // loop are needed too, since both could be wrong in the same way.
    for (qsizetype i = 0; i < codici.size(); ++i)
        EXPECT_EQ(testi[i], tariff::DescrizioneTaric(Db(), codici[i])) << codici[i].toStdString();
    // 8472 shares the lines of chapter 84 with 8471 but must take none of the lines from 8471
    // downwards.
    EXPECT_EQ(testi[0], "REATTORI NUCLEARI, CALDAIE, MACCHINE, APPARECCHI E CONGEGNI MECCANICI SECONDA RIGA "
                        "ALTRE MACCHINE ");
    EXPECT_EQ(testi[1], "REATTORI NUCLEARI, CALDAIE, MACCHINE, APPARECCHI E CONGEGNI MECCANICI SECONDA RIGA "
                        "MACCHINE AUTOMATICHE PER L'ELABORAZIONE DELL'INFORMAZIONE E LORO UNITA'  CINQUE "
                        "- MACCHINE PORTATILI DI PESO NON SUPERIORE A 10 KG ");
    EXPECT_EQ(testi[3], "CALZATURE, GHETTE ED OGGETTI SIMILI; PARTI DI QUESTI OGGETTI CALZATURE CON SUOLE "
                        "ESTERIORI DI GOMMA, MATERIA PLASTICA, CUOIO NATURALE O RICOSTITUITO E CON TOMAIE -- ALTRE ");
    EXPECT_TRUE(testi[2].isEmpty());
    EXPECT_TRUE(testi[5].isEmpty());
    EXPECT_TRUE(risposte.shown().empty());
}

// Both functions report the failure for themselves, so two calls give two messages, and the text
// returned is empty.
TEST_F(TabelleTaric, MissingDescriptionTableGivesTheMessageAndNoText)
{
    Db().execute(QStringLiteral("DROP TABLE TARICDES"));
    forms::ScriptedResponder risposte;
    EXPECT_EQ(tariff::DescrizioneTaric(Db(), QStringLiteral("8471300000")), QString());
    EXPECT_EQ(tariff::DescrizioneGerarchica(Db(), QStringLiteral("8471300000")), QString());
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.last().text, "ERRORE IN APERTURA DESCRIZIONI TARIC");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
}

TEST_F(TabelleTaric, CodeSearchByLengthDirectionUseAndUnit)
{
    Codice(QStringLiteral("8471300010"), QStringLiteral("NR"), QStringLiteral("T"));
    Codice(QStringLiteral("8471410000"), QStringLiteral("NR"), QString());           // not in use
    Codice(QStringLiteral("8471490000"), QStringLiteral("XX"), QStringLiteral("T")); // unit unknown
    Codice(QStringLiteral("84_1000000"), QStringLiteral("NR"), QStringLiteral("T"));
    const QString a = QStringLiteral("8471300000"), b = QStringLiteral("8471300010"), c = QStringLiteral("8471410000");
    // For export the code must end in "00": 8471300010 is left out for that, 8471410000 because it
    // is not in use.
    EXPECT_EQ(Codici(QStringLiteral("8471"), 8, true, false), QStringList{a});
    // Asking for all codes brings back the one not in use, but 8471490000 stays out: its unit XX
    // is not in the table of units.
    EXPECT_EQ(Codici(QStringLiteral("8471"), 8, true, true), (QStringList{a, c}));
    EXPECT_EQ(Codici(QStringLiteral("8471"), 10, false, false), (QStringList{a, b}));
    // Eight digits fill the box, so the code is sought as 84713000 plus "00", that is 8471300000.
    EXPECT_EQ(Codici(QStringLiteral("84713000"), 8, true, false), QStringList{a});
    EXPECT_EQ(Codici(QStringLiteral("8471300010"), 10, false, false), QStringList{b});
    // A code as long as the box is searched whole: for export "00" comes after it.
    EXPECT_TRUE(Codici(QStringLiteral("8471300000"), 8, true, false).isEmpty());
    // "_" typed is no wildcard.
    EXPECT_EQ(Codici(QStringLiteral("84_"), 10, false, false), QStringList{QStringLiteral("84_1000000")});
    // The quote reaches the database as a bound value: it finds nothing and does not break the
    // statement.
    EXPECT_EQ(Codici(QStringLiteral("8'"), 10, false, false), QStringList{});
    const auto righe = tariff::CercaCodiciTaric(Db(), QStringLiteral("84713000"), 10, false, false);
    ASSERT_EQ(righe.size(), 2u);
    // The second row is 8471300010, the one written by this test, so its rates are known; its unit
    // NR comes back as the description of the unit.
    EXPECT_EQ(righe[1].ivax, "22%");
    EXPECT_EQ(righe[1].daziox, "ESENTE");
    EXPECT_EQ(righe[1].unita, "NUMERO PEZZI");
}

TEST_F(TabelleTaric, DescriptionSearchMatchesTheWordAsTyped)
{
    Descrizione(QStringLiteral("7408"), 0, QStringLiteral("FILI DI RAME"));
    Descrizione(QStringLiteral("740811"), 0, QStringLiteral("rame raffinato"));
    Descrizione(QStringLiteral("7409"), 0, QStringLiteral("LAMIERE AL 10% DI RAME"));
    Descrizione(QStringLiteral("7410"), 0, QStringLiteral("LAMIERE AL 10X DI RAME"));
    Descrizione(QStringLiteral("2201"), 0, QStringLiteral("L'ACQUA MINERALE"));
    Descrizione(QStringLiteral("2202"), 0, QStringLiteral("L\"ACQUA"));
    auto codici = [&](const QString& parola) {
        QStringList c;
        for (const auto& r : tariff::CercaDescrizioniTaric(Db(), parola))
            c << r.codice;
        return c;
    };
    // The word is found anywhere in the text and in either case, "rame raffinato" included, and
    // the rows come in the order of the codes.
    EXPECT_EQ(codici(QStringLiteral("RAME")), (QStringList{"7408", "740811", "7409", "7410"}));
    // Were the percent sign a wildcard, "10X" in 7410 would match as well.
    EXPECT_EQ(codici(QStringLiteral("10%")), QStringList{"7409"});
    EXPECT_EQ(codici(QStringLiteral("L'ACQUA ")), QStringList{"2201"});
    // As a wildcard the underscore would match the quote before ACQUA in both 2201 and 2202; taken
    // literally it matches neither.
    EXPECT_EQ(codici(QStringLiteral("_ACQUA")), QStringList{});
}

TEST_F(TabelleTaric, TheRecordWindowReadsMarkersAndDefaultDates)
{
    // One row gathers the special cases: a marker in place of the VAT rate, a start date that is
    // null and an expiry of 0.
    Db().execute(QStringLiteral("UPDATE TARIC SET IVA = 8888, Inizio = NULL, Scadenza = 0, SMENZIONIIM = 'IMP' "
                                "WHERE CODICE = '2204210000'"));
    shared::TabellaRecord t;
    ASSERT_TRUE(
        t.Apri(shared::avvio.DbTabdog, QStringLiteral("TARIC"), QStringLiteral("primaria"), QStringLiteral("X")));
    ASSERT_TRUE(t.Cerca(QStringLiteral("="), {QStringLiteral("2204210000")}));
    const tariff::LetturaTariffa e = tariff::LeggiRigaTariffa(t.Riga(), true);
    // A marker is not a rate: the record gets 0 and the stored value is kept apart, 8888 for the
    // VAT and 9999 for the duty, so it is not lost when the rate is shown as 0.
    EXPECT_EQ(e.record.IVA, 0);
    EXPECT_EQ(e.ivaSalvata, 8888);
    EXPECT_EQ(e.record.Dazio, 0);
    EXPECT_EQ(e.dazioSalvato, 9999);
    // Null and 0 both count as no date: the start becomes 39083 and the expiry 73050.
    EXPECT_EQ(e.record.Inizio, 39083);
    EXPECT_EQ(e.record.Scadenza, 73050);
    EXPECT_EQ(e.record.Docum1S, "N954");
    EXPECT_EQ(e.record.Menzioni.trimmed(), "");
    // The flag chooses which mentions are read: false takes those of SMENZIONIIM, while true, on
    // the same row, gave a blank text.
    EXPECT_EQ(tariff::LeggiRigaTariffa(t.Riga(), false).record.Menzioni, "IMP");
    // The shared reader passes the marker through.
    shared::LeggiTaric(QStringLiteral("22042100"));
    EXPECT_EQ(shared::ricerche.TaricCorrente.IVA, 8888);
}

} // namespace
