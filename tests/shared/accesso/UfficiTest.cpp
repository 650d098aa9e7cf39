// Unique-prefix lookups of places of inspection and offices of exit, and the copy into the model.
#include "support/lookup_db.h"
#include "shared/accesso/Ricerca.h"

using namespace shared;

namespace {

// Plain strings play the part of the model: campi points at them or writes them through small
// setters, so a test sees exactly what a lookup copied. The found office itself is kept in
// ricerche.UfficioUscita.
class LookupUffici : public lookuptest::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        // The three offices differ on purpose: one with every field filled, one with nulls after
        // the description, and one whose description takes the full 17 characters. 0601 and 0602
        // also share a prefix.
        Ufficio("0601", "GENOVA PORTO", "IT061", "FR062", "CH063", "BASILEA", "13");
        Ufficio("0602", "GENOVA AEROPORTO", QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
        Ufficio("0900", "UN NOME DI DICIAS", "P1", "P2", "P3", "D", "");
        Codice("LUOGOVISITA", "GE01  ", "123456A");
        Codice("LUOGOVISITA", "MI01", "654321B");
        Codice("LUOGOVISITA", "MI02", "654322C");

        // the model in hand
        campi.BolRiq29C = &riq29;
        campi.Bol29UfficioUscita = [this](const QString& v) { uff29 = v; };
        // Only the first three transit offices are connected; entries 4 to 6 of uff51 have no
        // setter and must keep their text.
        for (int i = 0; i < 3; ++i)
            campi.Bol51Ufficio[i] = [this, i](const QString& v) { uff51[i] = v; };
        campi.Bol53UfficioDestinazione = [this](const QString& v) { uff53 = v; };
        // A start value that is not blank lets a test tell a field overwritten with blanks from
        // one never written.
        for (auto& u : uff51)
            u = "OLD         ";
        uff53 = QString(23, ' ');
    }
    void Ufficio(const QString& codice, const QVariant& descr, const QVariant& p1, const QVariant& p2,
                 const QVariant& p3, const QVariant& dest, const QVariant& mezzi)
    {
        Tabdog("INSERT INTO UFFICIUSCITA (CODICE, Descrizione, PASSAGGIO1, PASSAGGIO2, PASSAGGIO3, DESTINAZIONE, MEZZI)"
               " VALUES (?, ?, ?, ?, ?, ?, ?)",
               {codice, descr, p1, p2, p3, dest, mezzi});
    }

    CampiUfficioUscita campi;
    QString riq29;
    QString uff29;
    QString uff51[6];
    QString uff53;
};

TEST_F(LookupUffici, UniquePrefixCounts)
{
    struct {
        const char* testo;
        int trovati;
        const char* codice;
        const char* descrizione;
    } casi[] = {
        {"0601", 1, "0601", "GENOVA PORTO"},
        {"0601 ", 1, "0601", "GENOVA PORTO"}, // trailing blank typed
        {"060", 2, "", "GENOVA PORTO"},       // the first match's description stays
        {"07", 0, "", ""},
        {"", 2, "", "GENOVA PORTO"}, // blank matches every code
        {"09", 1, "0900", "UN NOME DI DICIAS"},
    };
    // The blank text fits all three offices of the fixture, yet the count is 2: counting stops at
    // the second match. Read NumeroTrovati as none, one or several, not as a total.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        CercaUfficioUscita(c.testo, campi);
        EXPECT_EQ(ricerche.NumeroTrovati, c.trovati);
        EXPECT_EQ(ricerche.CodiceTrovato, QString(c.codice));
        EXPECT_EQ(ricerche.DescrizioneTrovata, QString(c.descrizione));
        EXPECT_EQ(ricerche.ModoTabDog, 1); // left open for the caller
        // Without this close the table of one case would still be open when the next case
        // searches.
        ChiudiTabDog();
    }
}

TEST_F(LookupUffici, UniqueOfficeIsCopiedIntoHeaderAndFooter)
{
    uff51[3] = "FOURTH      ";
    CercaUfficioUscita("0601", campi);
    ChiudiTabDog();
    // The code is copied bare, while the other fields arrive padded to their fixed widths: 17 for
    // the description, 12 for a transit office, 23 for the destination and 8 for MEZZI.
    EXPECT_EQ(riq29, "0601");
    EXPECT_EQ(uff29, "GENOVA PORTO     ");
    EXPECT_EQ(uff51[0], "IT061       ");
    EXPECT_EQ(uff51[2], "CH063       ");
    EXPECT_EQ(uff51[3], "FOURTH      "); // offices 4 to 6 untouched
    EXPECT_EQ(uff53, "BASILEA" + QString(16, ' '));
    EXPECT_EQ(ricerche.UfficioUscita.MEZZI, "13      ");

    // the same office again: hand changes stay
    uff51[0] = "MANUAL      ";
    CercaUfficioUscita("0601", campi);
    ChiudiTabDog();
    EXPECT_EQ(uff51[0], "MANUAL      ");

    // an office with empty passages blanks transit offices 1 to 3
    LeggiUfficioUscita("0602", campi);
    EXPECT_EQ(ricerche.ModoTabDog, 0);
    EXPECT_EQ(riq29, "0602");
    EXPECT_EQ(uff51[0], QString(12, ' '));
    EXPECT_EQ(uff51[1], QString(12, ' '));
    EXPECT_EQ(uff53, QString(23, ' '));
    EXPECT_EQ(ricerche.UfficioUscita.MEZZI, QString(8, ' '));
}

TEST_F(LookupUffici, SeveralOrNoMatchesCopyNothing)
{
    // The prefix fits both 0601 and 0602, so there is no single office to copy and the model keeps
    // its start values.
    CercaUfficioUscita("06", campi);
    ChiudiTabDog();
    EXPECT_EQ(riq29, "");
    EXPECT_EQ(uff51[0], "OLD         ");
}

TEST_F(LookupUffici, LeggiUfficioUscitaMissingCodeEmptiesTheOffice)
{
    LeggiUfficioUscita("0601", campi);
    ASSERT_EQ(ricerche.UfficioUscita.PASSAGGIO1, "IT061");
    // Set by hand so that the last check on riq29 does not depend on what the first read copied.
    riq29 = "0601";
    // A miss must clear the office record, or the passages of 0601 would pass for those of 9999.
    // MEZZI is emptied to eight blanks, the other fields to empty text, and the code in the model
    // stays.
    LeggiUfficioUscita("9999", campi);
    EXPECT_EQ(ricerche.CodiceTrovato, "");
    EXPECT_EQ(ricerche.DescrizioneTrovata, "");
    EXPECT_EQ(ricerche.UfficioUscita.PASSAGGIO1, "");
    EXPECT_EQ(ricerche.UfficioUscita.DESTINAZIONE, "");
    EXPECT_EQ(ricerche.UfficioUscita.MEZZI, QString(8, ' '));
    EXPECT_EQ(riq29, "0601");
    EXPECT_EQ(ricerche.ModoTabDog, 0);
}

TEST_F(LookupUffici, LuogoVisitaPrefixAndClose)
{
    // This search closes its table before it returns, so no ChiudiTabDog follows, in contrast to
    // CercaUfficioUscita.
    CercaLuogoVisita("GE");
    EXPECT_EQ(ricerche.NumeroTrovati, 1);
    EXPECT_EQ(ricerche.CodiceTrovato.trimmed(), "GE01"); // stored blank-padded
    EXPECT_EQ(ricerche.DescrizioneTrovata, "123456A");
    EXPECT_EQ(ricerche.ModoTabDog, 0);

    CercaLuogoVisita("MI");
    EXPECT_EQ(ricerche.NumeroTrovati, 2);
    EXPECT_EQ(ricerche.CodiceTrovato, "");
    // Lower case finds nothing here, although CodiceErrato accepts t1 for T1; callers must pass
    // the text in the case in which it is stored.
    CercaLuogoVisita("mi01"); // the walk compares exactly
    EXPECT_EQ(ricerche.NumeroTrovati, 0);
}

TEST_F(LookupUffici, ModelWithoutTargetsOnlyReads)
{
    // With empty braces there is neither a string to point at nor a setter to call. The lookup
    // must skip the copy and still fill the record in ricerche.
    LeggiUfficioUscita("0601", {});
    EXPECT_EQ(ricerche.CodiceTrovato, "0601");
    EXPECT_EQ(ricerche.UfficioUscita.DESTINAZIONE, "BASILEA");
}

} // namespace
