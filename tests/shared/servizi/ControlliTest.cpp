// Check characters of VAT numbers, fiscal codes and container marks; CIN.
#include "shared/servizi/Controlli.h"
#include "platform/forms/msgbox.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// Runs tables of codes through the check functions and compares each result with the expected one;
// every row carries its reason, printed when the row fails. VAT numbers and fiscal codes go
// through the same function, ControllaPivaCf, and share this row type, while container marks
// return a number and have their own. CalcolaCin is tried first without tables and then with
// simple ones whose scores can be added by hand. The tests share no data and can run in any order.
struct CasoPivaCf {
    const char* codice;
    // Empty for a valid code, "!" for one of the wrong form, otherwise the character that should
    // stand at the end.
    const char* atteso;
    const char* perche;
};

// For 12345678903 the digits at odd places add up to 25. Those at even places are doubled, less 9
// when above 9, and give 4 + 8 + 3 + 7 + 0 = 22. The total is 47, which lacks 3 to the next ten,
// so the check digit is 3.
TEST(ControllaPivaCf, VatNumbers)
{
    // From the eleven letters on, the refused rows are eleven characters long, so a length test
    // alone would let them through. The last one holds the digits of the first row in another
    // script, which a general Unicode digit test would accept.
    const CasoPivaCf casi[] = {
        {"12345678903", "", "right check digit"},
        {"12345678901", "3", "wrong check digit gives the right one"},
        {"00000000000", "", "all zeros pass"},
        {"01234567897", "", "check digit 7"},
        {"07743520566", "", "check digit 6"},
        {"00857500730", "", "total ending in 0 gives 0"},
        {"00857500731", "0", "expected 0"},
        {"  12345678903  ", "", "blanks around are ignored"},
        {"123456789012", "!", "12 characters"},
        {"1234567890", "!", "10 characters"},
        {"", "!", "empty"},
        {"ABCDEFGHIJK", "!", "eleven letters"},
        {"+1234567890", "!", "a sign"},
        {"-1234567890", "!", "a minus sign"},
        {"1234567.890", "!", "a decimal point"},
        {"1234567,890", "!", "a comma"},
        {"1.234567890", "!", "a thousands separator"},
        {"12345 67890", "!", "a blank inside"},
        {"1234567890A", "!", "a letter as check digit"},
        {"1E+12345678", "!", "an exponent"},
        {"١٢٣٤٥٦٧٨٩٠٣", "!", "digits of another script"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ControllaPivaCf(QString::fromUtf8(c.codice)), QString::fromUtf8(c.atteso))
            << c.codice << ": " << c.perche;
    EXPECT_EQ(ControllaPiva("12345678901"), "3");
}

// The first fifteen characters of AAABBB00A00A000J score 9 in all, with separate scores for odd
// and even places. The remainder of 9 by 26 is 9, and counting from A as 0 this gives J.
TEST(ControllaPivaCf, FiscalCodes)
{
    // A homocode is checked as written, without turning its letters back into digits: the code
    // ending in A562 needs S, but with the 2 written as N it needs H. A lower-case check letter is
    // answered with the right letter, while lower case anywhere else is a wrong form.
    const CasoPivaCf casi[] = {
        {"AAABBB00A00A000J", "", "right check letter"},
        {"AAABBB00A00A000A", "J", "wrong check letter gives the right one"},
        {"RSSMRA85T10A562S", "", "a real code"},
        {"RSSMRA85T10A562X", "S", "a real code, wrong letter"},
        {"BNCGNN70A41F205Y", "", "a woman's code (day + 40)"},
        {"RSSMRA85T10A56NH", "", "homocode: last digit as a letter"},
        {"RSSMRAURTMLARSNL", "", "homocode: every digit as a letter"},
        {"RSSMRA85T10A5S2E", "", "homocode in the middle"},
        {"RSSMRAURTMLARSNA", "L", "homocode, wrong letter"},
        {"AAABBB0XA00A000J", "!", "X is no digit and no homocode letter"},
        {"AAABBB00A00A00AJ", "!", "A is no homocode letter"},
        {"AAABB100A00A000J", "!", "a digit among the name letters"},
        {"AAABBB001000000J", "!", "a digit where the month letter belongs"},
        {"AAABBB00A00A0001", "!", "a digit as check character"},
        {"aAABBB00A00A000J", "!", "a lower-case letter at the start"},
        {"AAABBB00A00a000J", "!", "a lower-case letter in the middle"},
        {"AAA BB00A00A000J", "!", "a blank inside"},
        {"AAA-BB00A00A000J", "!", "a sign inside"},
        {"AAABBB00A00A000j", "J", "a lower-case check letter"},
        {" AAABBB00A00A000J ", "", "blanks around are ignored"},
        {"AAABBB00A00A000", "!", "15 characters"},
        {"AAABBB00A00A000JJ", "!", "17 characters"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ControllaPivaCf(QString::fromUtf8(c.codice)), QString::fromUtf8(c.atteso))
            << c.codice << ": " << c.perche;
    EXPECT_EQ(ControllaCodFiscale("AAABBB00A00A000A"), "J");
}

// When a mark has several faults the first test decides: an empty one gives 4 for its length, and
// AB1U12345X0 gives 2 for its serial number although its letters are wrong too.
TEST(ControllaContainer, ResultsInOrderOfTheTests)
{
    struct Caso {
        const char* sigla;
        // 0 is valid, 1 a wrong letter part, 2 a serial number that is not all digits, 3 a check
        // character that is no digit, 4 a wrong length. A wrong check digit gives 10 plus the
        // right one.
        int atteso;
        const char* perche;
    };
    // ABCU123456 scores 5478 with weights that double from 1 to 512. This is a multiple of 11, so
    // the right digit is 0 and a final 5 gives 10 + 0 = 10. ABCU000007 scores 3926, which leaves
    // 10 and is written as 0.
    const Caso casi[] = {
        {"ABCU1234560", 0, "valid"},
        {"CSQU3054383", 0, "the standard's own example"},
        {"ABCU1234565", 10, "right digit 0"},
        {"CSQU3054380", 13, "right digit 3"},
        {"ABCU0000070", 0, "remainder 10 counts as 0"},
        {"MSKU0000080", 0, "remainder 10 counts as 0"},
        {"MSKU0000081", 10, "remainder 10: the right digit is 0"},
        {"ABCJ1234563", 0, "any category letter"},
        {"ABCZ1234560", 14, "any category letter, wrong digit"},
        {"  ABCU1234560  ", 0, "blanks around are ignored"},
        {"ABCU123456", 4, "ten characters"},
        {"ABCU12345600", 4, "twelve characters"},
        {"", 4, "empty"},
        {"ABC 1234560", 1, "a blank as fourth character"},
        {"abcU1234560", 1, "lower-case owner code"},
        {"AB1U1234560", 1, "a digit in the owner code"},
        {"ABCU12345X0", 2, "a letter in the serial number"},
        {"AB1U12345X0", 2, "the serial test comes before the letters"},
        {"ABCU+123456", 2, "a sign in the serial number"},
        {"ABCU1.23450", 2, "a separator in the serial number"},
        {"ABCU123 450", 2, "a blank in the serial number"},
        {"ABCU123456X", 3, "a letter as check digit"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ControllaContainer(QString::fromLatin1(c.sigla)), c.atteso) << c.sigla << ": " << c.perche;
}

TEST(CalcolaCin, EmptyTablesGiveAnEmptyLetter)
{
    // The number is filled with zeros to eight places even when no letter can be found.
    const Cin cin = CalcolaCin("123456");
    EXPECT_EQ(cin.NumeroCin, "00123456");
    EXPECT_EQ(cin.CinRidazudeo, "");
}

TEST(CalcolaCin, ReadsTheTablesAsDescribed)
{
    // Scores: row p, column 10 - digit. Each row scores digit d with the value d (0 for 0).
    const QString riga = "9876543210";
    TabelleCin tabelle;
    // All rows are equal in both tables, so each score is the plain sum of the digits, whichever
    // row a place uses.
    tabelle.PesiCin1 = riga + riga + riga;
    tabelle.PesiCin2 = riga + riga + riga;
    // Three groups of eight letters: the first value (0 to 2) picks the group and the second (1 to
    // 8) the place in it, so positions run from 1 to 24.
    tabelle.LettereCin = "ABCDEFGHIJKLMNOPQRSTUVWX";
    Cin cin = CalcolaCin("123456", tabelle);
    // padded 00123456: digits sum 21; first 21 mod 3 = 0, second 21 mod 8 + 1 = 6 -> F
    EXPECT_EQ(cin.NumeroCin, "00123456");
    EXPECT_EQ(cin.CinRidazudeo, "F");
    cin = CalcolaCin("999999", tabelle);
    // 00999999: sum 54; 54 mod 3 = 0, 54 mod 8 + 1 = 7 -> G
    EXPECT_EQ(cin.CinRidazudeo, "G");
    // Already eight digits, so nothing is added in front.
    cin = CalcolaCin("12345678", tabelle);
    // sum 36; 0 and 5 -> E
    EXPECT_EQ(cin.CinRidazudeo, "E");
    // The one case here whose first value is not 0, so it alone shows that this value moves the
    // position in steps of eight.
    cin = CalcolaCin("500000", tabelle);
    // 00500000: sum 5; 2 and 6 -> 8*2+6 = 22 -> V
    EXPECT_EQ(cin.CinRidazudeo, "V");
}

} // namespace
