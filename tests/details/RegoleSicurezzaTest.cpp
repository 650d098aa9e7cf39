// Rules of the safety data without widgets: EORI numbers from the registry, the form of an EORI
// box that is checked, and the centring of the error texts.
#include "details/RegoleSicurezza.h"
#include "shared/servizi/Forzatura.h"
#include "shared/servizi/Separatore.h"

#include <gtest/gtest.h>

using namespace details;

namespace {
// Builds a party whose texts are padded with blanks to 3 and 16 characters, so a missing number
// reaches the rule as 16 blanks and not as an empty text.
shared::RecordCliente Parte(const char* nazione, const char* piva, const char* cf)
{
    shared::RecordCliente c;
    c.CliCodice = 1;
    c.CliNazione = QString::fromLatin1(nazione).leftJustified(3);
    c.CliPartitaIva = QString::fromLatin1(piva).leftJustified(16);
    c.CliCodiceFiscale = QString::fromLatin1(cf).leftJustified(16);
    return c;
}
} // namespace

// An Italian number of digits gets the country prefix, while a personal fiscal code, a foreign
// code or foreign digits stay as they are. The VAT number is used where the fiscal code is blank;
// with both blank the result is empty.
TEST(RegoleSicurezza, EoriNumberOfAParty)
{
    const struct {
        const char* nazione;
        const char* piva;
        const char* cf;
        const char* eori;
    } casi[] = {
        {"IT", "04567890126", "04567890126", "IT04567890126"}, // Italian company
        {"IT", "04567890126", "", "IT04567890126"},            // fiscal code blank: the VAT number
        {"IT", "", "RSSMRA80A01H501U", "RSSMRA80A01H501U"},    // a person's fiscal code
        {"DE", "", "DE123456789", "DE123456789"},              // another country, unchanged
        {"US", "123456789", "", "123456789"},                  // numeric, not Italian
        {"IT", "", "", ""},
    };
    // The result must not depend on the decimal separator, so every case runs under both.
    for (const char* separatore : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        for (const auto& c : casi)
            EXPECT_EQ(NumeroEORI(Parte(c.nazione, c.piva, c.cf), QStringLiteral("IT")).toStdString(), c.eori)
                << c.cf << " " << separatore;
    }
    // The separator is shared state that outlives this test, so the last comma set by the loop is
    // not left for the tests that follow.
    shared::ImpostaSeparatoreDecimale(QString());
}

// The prefix is dropped only when exactly eleven digits follow it: ten or twelve digits, letters
// or a lower case prefix leave the text whole. Blanks around it are removed first.
TEST(RegoleSicurezza, EoriBoxIsCheckedWithoutTheNationalPrefixOfItsOwnForm)
{
    const struct {
        const char* testo;
        const char* controllato;
    } casi[] = {
        {"IT04567890126", "04567890126"},     {" IT04567890126 ", "04567890126"},   {"04567890126", "04567890126"},
        {"IT0456789012", "IT0456789012"}, // ten digits: checked as it is (malformed)
        {"IT045678901260", "IT045678901260"}, {"ITRSSMRA80A01H", "ITRSSMRA80A01H"}, {"DE123456789", "DE123456789"},
        {"it04567890126", "it04567890126"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(PartitaIvaDaControllare(QString::fromLatin1(c.testo), QStringLiteral("IT")).toStdString(),
                  c.controllato)
            << c.testo;
}

// The blanks are half of width minus length, with halves going to the even number: 45 in 60 gives
// 7.5 and so 8, 47 gives 6.5 and so 6. A text as long as the width or longer gets 0, never a
// negative number.
TEST(RegoleSicurezza, CentringRoundsHalvesToEven)
{
    const struct {
        int lunghezza;
        int larghezza;
        int spazi;
    } casi[] = {{40, 60, 10}, {45, 60, 8}, {47, 60, 6}, {49, 60, 6}, {51, 60, 4},
                {60, 60, 0},  {70, 60, 0}, {0, 60, 30}, {41, 48, 4}, {35, 40, 2}};
    for (const auto& c : casi)
        EXPECT_EQ(shared::BlanksCentratura(QString(c.lunghezza, 'X'), c.larghezza), c.spazi) << c.lunghezza;
    // Trailing blanks do not count.
    EXPECT_EQ(shared::BlanksCentratura(QStringLiteral("ABCD      "), 10), 3);
    // Two blanks centre AB in 6, and the underline is as long as the width, not as the text.
    EXPECT_EQ(shared::TestoErrore(QStringLiteral("AB"), 6).toStdString(), "  AB\n______\n");
}

// Upper and lower case do not matter in a table name, but a trailing blank does: "SicCodUN " has
// no description, like an unknown or empty name.
TEST(RegoleSicurezza, SecurityTablesAndTheirDescriptions)
{
    EXPECT_EQ(DescrizioneTabellaSicurezza(QStringLiteral("SicCircPart")), QStringLiteral("CIRCOSTANZE PARTICOLARI"));
    EXPECT_EQ(DescrizioneTabellaSicurezza(QStringLiteral("sicpagtrasp")),
              QStringLiteral("METODO DI PAGAMENTO SPESE DI TRASPORTO"));
    EXPECT_EQ(DescrizioneTabellaSicurezza(QStringLiteral("SicCodUN")), QStringLiteral("CODICE UN MERCI PERICOLOSE"));
    for (const char* altro : {"UNLOCODE", "SicCarico", "", "SicCodUN "})
        EXPECT_FALSE(DescrizioneTabellaSicurezza(QString::fromLatin1(altro))) << altro;
}
