// The arithmetic of the duty lines (under either decimal separator) and the rounding unit of
// duty 990 read from the settings.
#include "editor/dati/LiquidazioneTributi.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// A text written with "." shown with the separator in force.
QString L(const QString& testo) { return QString(testo).replace(QLatin1Char('.'), shared::SeparatoreDecimale()); }

// Each TEST_P below runs once per separator, so an expected value written without L() must hold
// under both "." and ",".
class CalcoliTributi : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { shared::ImpostaSeparatoreDecimale(QString::fromLatin1(GetParam())); }
    // The separator is shared by the whole process and outlives the fixture, so it is handed back
    // after each test.
    void TearDown() override { shared::ImpostaSeparatoreDecimale(QString()); }
};

TEST_P(CalcoliTributi, ImportoDiUnaRiga)
{
    struct Caso {
        const char* base;
        const char* aliquota;
        double importo;
    };
    // A rate ending in "%" is divided by 100, otherwise it multiplies as it stands: 20 x 10% is
    // 2.00, 20 x 10 is 200.00. In "10%X" the sign is not last, so 200 x 10 gives 2000.00. Halves
    // round away from zero, even for 1.005, which a double holds slightly low.
    const Caso casi[] = {
        {"20", "10%", 2.00},    {"20", "10", 200.00},     {"200", "0.5", 100.00},
        {"200", "0,5", 100.00}, {"200", "10%X", 2000.00}, {"200", " 10 % ", 20.00},
        {"1", "1.005", 1.01},   {"-1", "1.005", -1.01},   {"", "10", 0},
        {"ABC", "10", 0},       {"100", "", 0},           {"33.33", "33.33%", 11.11},
    };
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(editor::ImportoTributo(c.base, c.aliquota), c.importo) << c.base << " x " << c.aliquota;
}

TEST_P(CalcoliTributi, TipoDiCalcolo)
{
    // The type is the last character once trailing blanks are dropped; a final digit or an empty
    // rate gives one blank, not an empty text.
    const std::pair<const char*, const char*> casi[] = {{"10%", "%"}, {"10% ", "%"}, {"10", " "},
                                                        {"", " "},    {"10%X", "X"}, {"  ", " "}};
    for (const auto& [aliquota, tipo] : casi)
        EXPECT_EQ(editor::TipoCalcolo(aliquota), QString::fromLatin1(tipo)) << aliquota;
}

TEST_P(CalcoliTributi, ArrotondamentoDel990)
{
    // The amount reaches the next multiple strictly above the total: 234.56 needs 15.44 to reach
    // 250, while 250 itself takes a full 50. Totals carrying binary noise, such as 100.1 + 149.9,
    // must still count as exact multiples.
    const struct {
        double totale, unita, importo;
    } casi[] = {
        {234.56, 50, 15.44},        {250.00, 50, 50.00}, {0, 50, 50.00},    {249.99, 50, 0.01},
        {100.1 + 149.9, 50, 50.00}, {10.3, 0.1, 0.1},    {7.25, 2.5, 0.25},
    };
    for (const auto& c : casi)
        EXPECT_NEAR(editor::ImportoArrotondamento(c.totale, c.unita), c.importo, 1e-9) << c.totale << " / " << c.unita;
}

TEST_P(CalcoliTributi, CentesimiConIlSeparatoreDelLocale)
{
    EXPECT_EQ(editor::FormatoCentesimi(2), L("2.00"));
    // A negative that rounds to zero loses its sign.
    EXPECT_EQ(editor::FormatoCentesimi(-0.001), L("0.00"));
    EXPECT_EQ(editor::FormatoCentesimi(2.675), L("2.68"));
    EXPECT_EQ(editor::FormatoCentesimi(1234567.891), L("1234567.89"));
}

INSTANTIATE_TEST_SUITE_P(Separatori, CalcoliTributi, ::testing::Values(".", ","));

TEST(UnitaArrotondamento, ImpostazioneMancanteVuotaNonNumericaZeroNegativaOInfinitaDanno50)
{
    // Only a finite number above zero is accepted, with either separator; 1e999 overflows a double
    // and falls back to 50.
    const struct {
        const char* valore; // nullptr: no key
        double unita;
    } casi[] = {{nullptr, 50}, {"", 50},      {"X", 50},     {"0", 50},   {"20", 20},  {"2,5", 2.5},  {" 10 ", 10},
                {"-50", 50},   {"-0,01", 50}, {"1e999", 50}, {"inf", 50}, {"nan", 50}, {"0.01", 0.01}};
    for (const auto& c : casi) {
        testsupport::TempDir dir;
        shared::avvio.PercorsoIni = dir.file(QStringLiteral("SarvelEx.ini"));
        // An unrelated key is written first, so the nullptr case meets an existing file that lacks
        // only the 990 key.
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("BASE"), QStringLiteral("DITTA"),
                          QStringLiteral("01"));
        if (c.valore)
            shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("TRIBUTI"), QStringLiteral("990"),
                              QString::fromLatin1(c.valore));
        EXPECT_DOUBLE_EQ(editor::UnitaArrotondamento990(), c.unita) << (c.valore ? c.valore : "(none)");
    }
}

} // namespace
