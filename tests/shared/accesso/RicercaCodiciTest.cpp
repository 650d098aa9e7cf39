// Code-table lookups: the shared recordset, the exact lookup and the code check.
#include "support/lookup_db.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/servizi/StatoMessaggi.h"

using namespace shared;

namespace {

// The tests drive the lookups through the shared globals: they set the table name and code in
// ricerche, make the call, then read the answer from the same object. ModoTabDog tells whether a
// recordset is open: 0 for none, 1 for a table, 2 for a query.
class LookupCodici : public lookuptest::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        Codice("TIPIMEZZO", "1", "MARE");
        Codice("TIPIMEZZO", "3", "STRADA");
        Codice("DOGANE", "A  ", "PADDED"); // code stored blank-padded
        Codice("DOGANE", "T1", "TORINO");
        Tabdog("INSERT INTO RESE (CODICE, Descrizione, Export, STATO) VALUES (?, ?, ?, ?)",
               {"FOB", "FRANCO A BORDO", "S", "IT"});
        // A null STATO, so that a lookup can be checked for how it reads a missing value.
        Tabdog("INSERT INTO RESE (CODICE, Descrizione, Export, STATO) VALUES (?, ?, ?, ?)",
               {"EXW", "FRANCO FABBRICA", "N", QVariant()});
        Tabdog("INSERT INTO DICHIARAZIONI (CODICE, Descrizione, tipo) VALUES (?, ?, ?)", {"EX", "ESPORTAZIONE", "E"});
    }
};

// Inputs of one check, then the value CodiceErrato must return and the description it must leave
// behind. The rows show that obbligatorio decides only blank codes: an unknown code such as 9 is
// an error even with 0.
struct CasoCodice {
    const char* tabella;
    const char* codice;
    int obbligatorio;
    bool errato;
    const char* descrizione;
};

TEST_F(LookupCodici, CodiceErratoTable)
{
    const CasoCodice casi[] = {
        {"TIPIMEZZO", "", 0, false, ""},
        {"TIPIMEZZO", "   ", 0, false, ""},
        {"TIPIMEZZO", "", 1, true, ""},
        {"TIPIMEZZO", "3", 1, false, "STRADA"},
        {"TIPIMEZZO", "3", 0, false, "STRADA"},
        {"TIPIMEZZO", "9", 0, true, ""},
        {"DOGANE", "A", 1, false, "PADDED"},      // padded code found from the bare text
        {"DOGANE", "T1    ", 1, false, "TORINO"}, // padded text finds the bare code
        {"DOGANE", "t1", 1, false, "TORINO"},     // case ignored like the index
        {"DOGANE", "T", 1, true, ""},             // no prefix match in an exact check
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(QString("%1 [%2] %3").arg(c.tabella, c.codice).arg(c.obbligatorio).toStdString());
        // 42 is a marker: it must come through unchanged, because the check may not touch an error
        // number already noted by its caller.
        messaggi.NumeroErrore = 42;
        ricerche.NomeTabella = c.tabella;
        ricerche.CodiceRicerca = c.codice;
        EXPECT_EQ(CodiceErrato(c.obbligatorio), c.errato);
        EXPECT_EQ(ricerche.DescrizioneTrovata, QString(c.descrizione));
        // The check closes the recordset itself, found or not, whereas CercaCodiceTabella leaves
        // it open.
        EXPECT_EQ(ricerche.ModoTabDog, 0);
        EXPECT_EQ(messaggi.NumeroErrore, 42);
    }
}

TEST_F(LookupCodici, ApriTabDogKeepsOpenTableAndSwitchesMode)
{
    ricerche.NomeTabella = "TIPIMEZZO";
    ApriTabDog(1);
    ASSERT_EQ(ricerche.ModoTabDog, 1);
    ricerche.NomeTabella = "DOGANE";
    ApriTabDog(1);
    // A table already open in mode 1 is kept even though NomeTabella now says DOGANE, so a caller
    // must close before it changes tables.
    EXPECT_EQ(ricerche.RsTabDog->name(), "TIPIMEZZO");

    ricerche.SqlRicerca = "SELECT CODICE FROM DOGANE WHERE CODICE = ?";
    ricerche.ParametriRicerca = {"T1"};
    // A change of mode does replace the open recordset, with no ChiudiTabDog in between. Mode 2
    // takes the statement from SqlRicerca and binds ParametriRicerca to its question marks.
    ApriTabDog(2);
    ASSERT_EQ(ricerche.ModoTabDog, 2);
    EXPECT_EQ(ricerche.RsTabDog->recordCount(), 1);
    ChiudiTabDog();
    EXPECT_EQ(ricerche.ModoTabDog, 0);
    EXPECT_FALSE(ricerche.RsTabDog);
    ChiudiTabDog(); // closing twice is no failure
}

TEST_F(LookupCodici, CercaCodiceTabellaReadsFurtherFields)
{
    ricerche.NomeTabella = "RESE";
    CercaCodiceTabella("FOB", 1);
    EXPECT_EQ(ricerche.CodiceTrovato, "FOB");
    EXPECT_EQ(ricerche.SegnoNolo, "S");
    EXPECT_EQ(ricerche.StatoResa, "IT");
    ASSERT_EQ(ricerche.ModoTabDog, 1); // left open on the row for the caller
    EXPECT_EQ((*ricerche.RsTabDog)["CODICE"].text(), "FOB");

    // Only CodiceTrovato tells of the miss. SegnoNolo and StatoResa still hold the values of FOB,
    // so a caller must test the code before it uses them.
    CercaCodiceTabella("XXX", 1); // not found: the further fields keep their values
    EXPECT_EQ(ricerche.CodiceTrovato, "");
    EXPECT_EQ(ricerche.SegnoNolo, "S");
    EXPECT_EQ(ricerche.StatoResa, "IT");

    CercaCodiceTabella("EXW", 1); // null STATO reads as one blank
    EXPECT_EQ(ricerche.SegnoNolo, "N");
    EXPECT_EQ(ricerche.StatoResa, " ");
    // Closing comes before the new table name, since an open table would be kept and the next
    // search would run on RESE.
    ChiudiTabDog();

    ricerche.NomeTabella = "DICHIARAZIONI";
    CercaCodiceTabella("EX", 1);
    EXPECT_EQ(ricerche.TipoDichiarazione, "E");
    ChiudiTabDog();
}

TEST_F(LookupCodici, CercaCodiceTabellaByDescriptionComparesSeventeenCharacters)
{
    Codice("NAZIONI", "004", "GERMANIA");
    Codice("NAZIONI", "005", "ITALIA SETTENTRIO"); // the full 17 characters
    struct {
        const char* testo;
        const char* codice;
    } casi[] = {
        {"GERMANIA", "004"},
        {"GERM", ""},                 // a longer description is not a match
        {"ITALIA SETTENTRIO", "005"}, // equal in the first 17
        {"ITALIA SETTENTRIOA", ""},   // longer than the column: sorts after it
        {"germania", ""},             // letter case counts in the comparison
    };
    ricerche.NomeTabella = "NAZIONI";
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        // The argument 2 searches by description instead of by code, and is not the query mode of
        // ModoTabDog. The 18 characters of the fourth text are not cut to 17 first, or they would
        // have found code 005.
        CercaCodiceTabella(c.testo, 2);
        EXPECT_EQ(ricerche.CodiceTrovato, QString(c.codice));
    }
    ChiudiTabDog();
}

TEST_F(LookupCodici, UnknownTableNameIsRefusedWithoutRetry)
{
    // Takes the place of the user at the message boxes, so it must exist before the call that
    // shows one. No answer is queued here because the box offers only OK.
    forms::ScriptedResponder risposte;
    ricerche.NomeTabella = "Clienti";
    ricerche.CodiceRicerca = "1";
    EXPECT_TRUE(CodiceErrato(0));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TABELLA Clienti");
    EXPECT_TRUE(risposte.last().text.startsWith("3078: "));
    // The low three bits hold the button set; the mask drops the icon and the other flags.
    EXPECT_EQ(risposte.last().buttons & 7, forms::vbOKOnly);
    EXPECT_EQ(ricerche.ModoTabDog, 0);
}

TEST_F(LookupCodici, FailedOpeningAskedRetryThenCancel)
{
    // The name stays an accepted one but its table is gone, so the opening itself fails and a
    // retry is offered.
    Tabdog("DROP TABLE GARANZIE");
    forms::ScriptedResponder risposte;
    // Answers are used in the order pushed: Retry causes a second failed opening and a second
    // message, Cancel ends the loop. That makes the two boxes counted below.
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    ricerche.NomeTabella = "GARANZIE";
    ricerche.CodiceRicerca = "1";
    EXPECT_TRUE(CodiceErrato(1));
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TABELLA GARANZIE");
    EXPECT_EQ(risposte.last().buttons & 7, forms::vbRetryCancel);
    EXPECT_EQ(messaggi.RispostaMsgBox, forms::vbCancel);
    EXPECT_EQ(ricerche.ModoTabDog, 0);
}

TEST(LookupTesti, EscapeLikeAndNumericTest)
{
    // The two LIKE wildcards and the backslash each gain a backslash, while star, question mark
    // and apostrophe stay as they are. The apostrophe is not doubled, so the result is meant as a
    // bound value and not as text between quotes.
    EXPECT_EQ(EscapeLike("A%B_C\\D*E?F'G"), "A\\%B\\_C\\\\D*E?F'G");
    // Outer blanks, a sign and one comma or point are accepted. Blank text, a lone sign, an inner
    // blank or a second point are not.
    const std::pair<const char*, bool> numeri[] = {
        {"12345678901", true}, {" 12 ", true}, {"-4", true},     {"1,5", true},   {"1.5", true}, {"IT0123", false},
        {"", false},           {"   ", false}, {"1.2.3", false}, {"12 3", false}, {"+", false},
    };
    for (const auto& [t, atteso] : numeri)
        EXPECT_EQ(TestoNumerico(t), atteso) << t;
    // The result has exactly the width asked for: shorter text is padded on the right, longer text
    // loses its end.
    EXPECT_EQ(TestoFisso("ABC", 5), "ABC  ");
    EXPECT_EQ(TestoFisso("ABCDEF", 5), "ABCDE");
}

} // namespace
