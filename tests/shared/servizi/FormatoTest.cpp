// Number, text and date formatting under both decimal separators.
#include "shared/servizi/Formato.h"
#include "shared/servizi/Separatore.h"

#include "support/figli.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>

#include <gtest/gtest.h>

using namespace shared;

namespace {

// Checks how numbers, amounts, texts and dates are turned into text and how typed numbers are read
// back. The decimal separator is state shared by the whole process, so the fixture sets it from
// the test parameter before a test and clears it afterwards, and the parameterised tests run once
// with "." and once with ",". Expected texts that follow the locale are built with sep(), the
// others are written with a fixed point. The plain tests further down cover padding, trimming,
// comparison and dates, and one of them starts a child process to get a system locale in another
// language.
class Formato : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ImpostaSeparatoreDecimale(QString::fromLatin1(GetParam())); }
    void TearDown() override { ImpostaSeparatoreDecimale(QString()); }
    QString sep() const { return QString::fromLatin1(GetParam()); }
};

// Results with "." are the same whatever the locale's separator.
TEST_P(Formato, FormattaNumeroGivesPointAndFixedDecimals)
{
    struct Caso {
        QVariant valore;
        int modo;
        const char* atteso;
    };
    // Modes 0 and 1 give two decimals and differ only on zero, which mode 0 shows as an empty
    // text. Mode 2 keeps up to five decimals and drops trailing zeros, so 0.1234567 gives 0.12346
    // and 12.30 gives 12.3. A mode outside these, such as 7, gives two decimals too. Null and
    // blank values give an empty text even in mode 1, where a real zero gives 0.00. A negative
    // value that rounds to zero loses its sign.
    const Caso casi[] = {
        {12.5, 1, "12.50"},
        {0, 0, ""},
        {0, 1, "0.00"},
        {12, 2, "12"},
        {0.1234567, 2, "0.12346"},
        {12.30, 2, "12.3"},
        {-3.456, 1, "-3.46"},
        {-0.001, 1, "0.00"},
        {1234567.891, 0, "1234567.89"},
        {QString(" "), 1, ""},
        {QString(), 1, ""},
        {QVariant(), 0, ""},
        {QString("0"), 0, ""},
        {5, 7, "5.00"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(FormattaNumero(c.valore, c.modo), QString::fromUtf8(c.atteso))
            << c.valore.toString().toStdString() << " mode " << c.modo;
}

// Halves rounded away from zero from the value as it reads back (its shortest decimal form), never
// from its binary value, which lies just below such a half for every value here: 1.005 is
// 1.00499999999999989..., 123456789012.95 is 123456789012.9499969...
TEST_P(Formato, ArrotondaDecimaliRoundsTheDecimalAsItReadsBack)
{
    struct Caso {
        double valore;
        int decimali;
        const char* atteso;
    };
    // Rounding happens once, on the whole decimal text: 0.45 to no decimals is 0, where going
    // through 0.5 first would give 1. A carry may lengthen the integer part, as 99999999999.95
    // becomes 100000000000.0. The minus sign goes when nothing is left after rounding (-0.004
    // gives 0.00) but stays on -0.005, which gives -0.01. Large values are written out without an
    // exponent, and a negative count of decimals gives the same as none.
    const Caso casi[] = {
        {1.005, 2, "1.01"},
        {0.145, 2, "0.15"},
        {2.675, 2, "2.68"},
        {1.0000015, 6, "1.000002"},
        {0.285, 2, "0.29"},
        {123456789012.95, 1, "123456789013.0"},
        {123456789012.95, 0, "123456789013"},
        {9999999999999.95, 1, "10000000000000.0"},
        {9999999999999.95, 0, "10000000000000"},
        {99999999999.95, 1, "100000000000.0"},
        {-2.675, 2, "-2.68"},
        {-0.004, 2, "0.00"},
        {-0.005, 2, "-0.01"},
        {0.5, 0, "1"},
        {0.45, 0, "0"},
        {12.5, 3, "12.500"},
        {0, 2, "0.00"},
        {1e21, 1, "1000000000000000000000.0"},
        {0.125, -1, "0"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ArrotondaDecimali(c.valore, c.decimali), QString::fromLatin1(c.atteso))
            << c.valore << " to " << c.decimali;
    // The formats with fixed decimals round so too.
    EXPECT_EQ(FormattaNumero(1.005, 1), "1.01");
    // A number given as text takes the same rounding path: 2.675 typed with the current separator
    // becomes 2.68, still with a point in the result.
    EXPECT_EQ(FormattaNumero(QString("2") + sep() + "675", 0), "2.68");
    // Mode 2 has room for five decimals, so 0.015 is not rounded at all, while 1.234565 has six
    // and its last half goes up to 1.23457.
    EXPECT_EQ(FormattaNumero(0.015, 2), "0.015");
    EXPECT_EQ(FormattaNumero(1.234565, 2), "1.23457");
    EXPECT_EQ(FormattaDecimali(3.0000025, 1), "3.000003");
    // Six decimals are kept here, so the seventh digit of .6789015 is the half that lifts the
    // result to .678902, away from zero although the amount is negative.
    EXPECT_EQ(FormattaImporto(-12345.6789015), QStringLiteral("-12345") + sep() + "678902");
}

TEST_P(Formato, TypedTextIsReadWithEitherSeparator)
{
    // The separator in the typed text and the one in the result are independent: text with a comma
    // is accepted even when the locale uses a point, and the result has a point either way.
    EXPECT_EQ(FormattaNumero(QString("12") + sep() + "5", 1), "12.50");
    EXPECT_EQ(FormattaNumero(QString(" 7.25 "), 2), "7.25");
    EXPECT_EQ(FormattaNumero(QString("7,25"), 2), "7.25");
}

// "." and "," are both the decimal separator, never a thousands separator, whatever the locale.
TEST_P(Formato, LeggiNumeroTakesEitherSeparatorAsDecimal)
{
    struct Caso {
        QVariant valore;
        bool numero;
        // Compared only when numero is true; for refused texts the 0 in the table is a filler.
        double atteso;
    };
    // One separator at most is accepted, so 1.234 is a little over one and 1.234,5 is refused
    // rather than read as a thousand. Digits may be missing on one side of the separator but not
    // on both. An exponent needs at least one digit and takes no separator, and a value too large
    // for a double, such as 1e400, is refused instead of becoming infinite. White space is dropped
    // at the ends only.
    const Caso casi[] = {
        {QString("0.125"), true, 0.125},
        {QString("0,125"), true, 0.125},
        {QString("1.234"), true, 1.234},
        {QString("1,234"), true, 1.234},
        {QString(" 1234.5 "), true, 1234.5},
        {QString("999999,999"), true, 999999.999},
        {QString("-12.25"), true, -12.25},
        {QString("+3"), true, 3},
        {QString(",5"), true, 0.5},
        {QString("5."), true, 5},
        {QString("1E3"), true, 1000},
        {1.234, true, 1.234},
        {QString("1.234,5"), false, 0},
        {QString("1,234.5"), false, 0},
        {QString("1.234.567"), false, 0},
        {QString("12 5"), false, 0},
        {QString("."), false, 0},
        {QString("-"), false, 0},
        {QString("   "), false, 0},
        {QVariant(), false, 0},
        {QString("12a"), false, 0},
        {QString("+,5"), true, 0.5},
        {QString("1.5e-3"), true, 0.0015},
        {QString("2,5E+2"), true, 250},
        {QString("1e"), false, 0},
        {QString("1e+"), false, 0},
        {QString("e5"), false, 0},
        {QString("++1"), false, 0},
        {QString("1.5e3.2"), false, 0},
        {QString("1e400"), false, 0},
        {QString::fromUtf8("\u0663"), false, 0}, // a digit, but not a Western one
        {QString(70, QLatin1Char('1')), true, QString(70, QLatin1Char('1')).toDouble()},
        {QString::fromUtf8("\u00A012,5\t"), true, 12.5}, // white space beyond ASCII trimmed too
    };
    // A text reads the same as a value and as the UTF-8 a column hands over.
    for (const auto& c : casi) {
        const std::string nome = c.valore.toString().toStdString();
        // A starting value that no case yields, so that a refused text can be shown to leave the
        // output argument untouched.
        double n = -99;
        EXPECT_EQ(LeggiNumero(c.valore, n), c.numero) << nome;
        if (c.numero)
            EXPECT_DOUBLE_EQ(n, c.atteso) << nome;
        else
            EXPECT_EQ(n, -99) << nome;
        // The remaining checks feed the UTF-8 overload, which has a counterpart only for cases
        // that are texts.
        if (c.valore.typeId() != QMetaType::QString)
            continue;
        const QByteArray utf8 = c.valore.toString().toUtf8();
        double b = -99;
        EXPECT_EQ(LeggiNumero(QByteArrayView(utf8), b), c.numero) << "UTF-8: " << nome;
        // Compared with n rather than with the table, and without tolerance: both overloads must
        // give the very same double, or both leave -99.
        EXPECT_EQ(b, c.numero ? n : -99) << "UTF-8: " << nome;
    }
    // The value is the nearest double to the text, to the bit, whichever separator it has.
    for (const char* testo : {"0.1", "123456789.987654321", "1e-300", "2.2250738585072014e-308", "9007199254740993",
                              "0.30000000000000004", "-4.9406564584124654e-324"}) {
        const double atteso = QString::fromLatin1(testo).toDouble();
        for (const QString& forma : {QString::fromLatin1(testo), QString::fromLatin1(testo).replace('.', ',')}) {
            double n = 0;
            ASSERT_TRUE(LeggiNumero(forma, n)) << testo;
            // Exact equality on purpose, since EXPECT_DOUBLE_EQ would accept a neighbouring
            // double. 9007199254740993 is 2^53 + 1, halfway between two doubles, and the subnormal
            // at the end of the list tests the lower limit of the range.
            EXPECT_EQ(n, atteso) << testo;
        }
    }
}

TEST_P(Formato, FormattaImportoKeepsTheLocaleSeparator)
{
    const QString s = sep();
    // Whole amounts get two zeros, but a fraction shows just the digits it has, up to six: 12
    // gives 00 after the separator, 0.5 gives a single 5 and 1.1234567 is rounded to 123457.
    EXPECT_EQ(FormattaImporto(12), "12" + s + "00");
    EXPECT_EQ(FormattaImporto(0.5), "0" + s + "5");
    EXPECT_EQ(FormattaImporto(0), "0" + s + "00");
    EXPECT_EQ(FormattaImporto(1.1234567), "1" + s + "123457");
    // the sign stays in front of the pattern's output: only a leading separator gets its 0
    EXPECT_EQ(FormattaImporto(-0.5), "-" + s + "5");
    EXPECT_EQ(FormattaImporto(-5), "-5" + s + "00");
    EXPECT_EQ(FormattaImporto(-12.25), "-12" + s + "25");
    // null, blank and non-numbers count as zero
    EXPECT_EQ(FormattaImporto(QVariant()), "0" + s + "00");
    EXPECT_EQ(FormattaImporto(QString("  ")), "0" + s + "00");
    EXPECT_EQ(FormattaImporto(QString("ABC")), "0" + s + "00");
}

TEST_P(Formato, FormattaDecimali)
{
    // The result has a point under both separators. The second argument decides how a zero looks,
    // empty with 0 and a bare 0 with 1, while a blank text stays empty even with 1. As with
    // amounts, a whole number gets two zeros and -0.5 has no 0 before its point.
    EXPECT_EQ(FormattaDecimali(2.5, 0), "2.5");
    EXPECT_EQ(FormattaDecimali(0, 0), "");
    EXPECT_EQ(FormattaDecimali(0, 1), "0");
    EXPECT_EQ(FormattaDecimali(QString(" "), 1), "");
    EXPECT_EQ(FormattaDecimali(3, 0), "3.00");
    EXPECT_EQ(FormattaDecimali(0.000125, 0), "0.000125");
    EXPECT_EQ(FormattaDecimali(-0.5, 0), "-.5");
}

// A stored amount shown whole: the decimals asked for at least, every one it holds, and read
// back it is the same number.
TEST_P(Formato, TestoValoreInteroShowsEveryDecimalItHolds)
{
    // The count of decimals is a minimum, never a limit: 130.5 with 6 is padded to 130.500000,
    // while 1.1234567 with 6 keeps its seventh decimal. 0.1 + 0.2 needs 17 significant digits to
    // be told from 0.3. Negative zero is shown without a sign.
    const struct {
        double valore;
        int decimali;
        const char* testo;
    } casi[] = {
        {0.005, 2, "0.005"},
        {100, 2, "100.00"},
        {12.5, 2, "12.50"},
        {0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-1.125, 2, "-1.125"},
        {1.1234567, 6, "1.1234567"},
        {130.5, 6, "130.500000"},
        {1e15, 2, "1000000000000000.00"},
        {0.1 + 0.2, 2, "0.30000000000000004"},
    };
    for (const auto& c : casi) {
        const QString testo = TestoValoreIntero(c.valore, c.decimali);
        EXPECT_EQ(testo, QString::fromLatin1(c.testo).replace(".", sep())) << c.testo;
        double riletto = 0;
        ASSERT_TRUE(LeggiNumero(testo, riletto)) << c.testo;
        // Exact comparison, because showing a stored amount and reading it again must not change
        // it. Negative zero passes as well, since it compares equal to 0.
        EXPECT_EQ(riletto, c.valore) << c.testo;
    }
}

TEST_P(Formato, SeparatoreLocaleTurnsTheFirstForeignSeparator)
{
    // Only the first separator that is not the current one is replaced, so 1.234,5 becomes 1,234,5
    // under the comma and 1.234.5 under the point. Blanks around the separator go only when it is
    // replaced: " 12 . 5 " becomes 12,5 under the comma but is just trimmed at the ends under the
    // point. Blank or empty text becomes 0.
    const bool virgola = sep() == ",";
    EXPECT_EQ(SeparatoreLocale("12.5"), virgola ? "12,5" : "12.5");
    EXPECT_EQ(SeparatoreLocale("12,5"), virgola ? "12,5" : "12.5");
    EXPECT_EQ(SeparatoreLocale("1.234,5"), virgola ? "1,234,5" : "1.234.5");
    EXPECT_EQ(SeparatoreLocale(" 12 . 5 "), virgola ? "12,5" : "12 . 5");
    EXPECT_EQ(SeparatoreLocale("   "), "0");
    EXPECT_EQ(SeparatoreLocale(""), "0");
}

// GoogleTest allows only letters, digits and underscores in the suffix of a test name, so the
// separators are given names instead of being used as they are.
INSTANTIATE_TEST_SUITE_P(Separatori, Formato, ::testing::Values(".", ","),
                         [](const auto& caso) { return std::string(caso.param[0] == ',' ? "Virgola" : "Punto"); });

TEST(SeparatoreDecimale, FoundFromTheLocaleWhenNotSet)
{
    // Clears any separator set earlier, so that the value read next comes from the locale. Setting
    // a comma and clearing again must lead back to that same value.
    ImpostaSeparatoreDecimale(QString());
    const QString trovato = SeparatoreDecimale();
    EXPECT_TRUE(trovato == "." || trovato == ",");
    ImpostaSeparatoreDecimale(",");
    EXPECT_EQ(SeparatoreDecimale(), ",");
    ImpostaSeparatoreDecimale(QString());
    EXPECT_EQ(SeparatoreDecimale(), trovato);
}

TEST(Testi, VirgolaPunto)
{
    // Only the first comma is turned; the second one in 1,5,6 stays.
    EXPECT_EQ(VirgolaPunto("1,5,6"), "1.5,6");
    EXPECT_EQ(VirgolaPunto("15"), "15");
    EXPECT_EQ(VirgolaPunto(""), "");
}

TEST(Testi, AllineaDestra)
{
    struct Caso {
        QString testo;
        int larghezza;
        QString atteso;
    };
    // The text is trimmed and then padded, but only when it is shorter than the width as it
    // stands: " 12 " has four characters and becomes "   12", while " 12345 " has seven and is
    // returned with its blanks. Empty and blank texts are not padded.
    const Caso casi[] = {
        {"12", 5, "   12"},    {" 12 ", 5, "   12"},      {"123456", 5, "123456"}, // not cut
        {"12345", 5, "12345"}, {" 12345 ", 5, " 12345 "},                          // untouched, not trimmed
        {"", 5, ""},           {"   ", 5, "   "},         {"7", 0, "7"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(AllineaDestra(c.testo, c.larghezza), c.atteso) << c.testo.toStdString();
}

TEST(Testi, ZeriSinistra)
{
    struct Caso {
        QString testo;
        int larghezza;
        QString atteso;
    };
    // Zeros are added only to a number other than zero that is shorter than the width; letters, 0,
    // 000 and blank texts come back unchanged. Blanks around the number are dropped first, so " 42
    // " also gives 00042.
    const Caso casi[] = {
        {"42", 5, "00042"},    {" 42 ", 5, "00042"},
        {"AB", 5, "AB"},       {"0", 5, "0"},
        {"000", 5, "000"},     {"", 5, ""},
        {"  ", 5, "  "},       {"123456", 5, "123456"},
        {"12345", 5, "12345"}, {"123456", 8, "00123456"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ZeriSinistra(c.testo, c.larghezza), c.atteso) << c.testo.toStdString();
}

TEST(Date, ExtractorsReadDatesSerialsAndTexts)
{
    const QDate d(2012, 3, 15);
    // Day and month come back as two-digit texts with a leading zero. A year of two digits is
    // completed to a century that depends on its value: 12 is read as 2012 and 45 as 1945.
    EXPECT_EQ(EstraiGiorno(d), "15");
    EXPECT_EQ(EstraiMese(d), "03");
    EXPECT_EQ(EstraiAnno(d), "2012");
    EXPECT_EQ(EstraiMese(QString("15/03/2012")), "03");
    EXPECT_EQ(EstraiGiorno(QString("5/3/12")), "05");
    EXPECT_EQ(EstraiAnno(QString("5/3/12")), "2012");
    EXPECT_EQ(EstraiAnno(QString("5/3/45")), "1945");
    // day serials count from 30/12/1899
    EXPECT_EQ(EstraiGiorno(0), "30");
    // The fraction of a serial is the time of day, so 0.75 still falls on 30/12/1899, the day of
    // serial 0.
    EXPECT_EQ(EstraiAnno(0.75), "1899");
    EXPECT_EQ(EstraiMese(40983.0), "03");
    EXPECT_EQ(EstraiGiorno(40983), "15");
    // Whatever cannot be read as a full date gives a single blank, not an empty text: an
    // impossible day such as 31/02, a date without its year, a null.
    for (const QVariant& v : {QVariant(QString("NON DATA")), QVariant(QString("31/02/2012")), QVariant(),
                              QVariant(QString("")), QVariant(QString("15/03"))}) {
        EXPECT_EQ(EstraiGiorno(v), " ");
        EXPECT_EQ(EstraiMese(v), " ");
        EXPECT_EQ(EstraiAnno(v), " ");
    }
}

TEST(Date, TestoDataShowsNothingForADateNeverSet)
{
    // 31/12/1899 is serial 1 and is shown as an ordinary date; only the day before it, serial 0,
    // counts as never set, whatever time of day goes with it.
    struct Caso {
        QVariant valore;
        const char* formato;
        const char* atteso;
    } casi[] = {
        {QDate(2012, 3, 5), "dd/MM/yyyy", "05/03/2012"},
        {QDate(2012, 3, 5), "dd/MM/yy", "05/03/12"},
        {QDateTime(QDate(2012, 3, 5), QTime(10, 30)), "dd/MM/yyyy", "05/03/2012"},
        {40983, "dd/MM/yyyy", "15/03/2012"},
        {QString("15/03/2012"), "dd/MM/yy", "15/03/12"},
        {QDate(1899, 12, 31), "dd/MM/yyyy", "31/12/1899"},
        // never set: the date value 0 (also as a serial, with a time of day), null, no date
        {QDate(1899, 12, 30), "dd/MM/yyyy", ""},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "dd/MM/yyyy", ""},
        {0, "dd/MM/yy", ""},
        {0.5, "dd/MM/yy", ""},
        {QVariant(), "dd/MM/yyyy", ""},
        {QDate(), "dd/MM/yyyy", ""},
        {QString(" "), "dd/MM/yyyy", ""},
        {QString("NON DATA"), "dd/MM/yyyy", ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(TestoData(c.valore, QString(c.formato)), QString(c.atteso)) << c.valore.toString().toStdString();
    EXPECT_EQ(TestoData(QDate(2012, 3, 5)), "05/03/2012");
}

// The program speaks Italian whatever the locale: the long date of the captions, and the month and
// day names of any date shown. Each name that comes out otherwise, one a line.
QString NomiNonItaliani()
{
    struct Caso {
        QDate data;
        const char* formato; // nullptr: the long date
        const char* atteso;
    } casi[] = {
        {QDate(2026, 12, 15), nullptr, "martedì 15 dicembre 2026"}, {QDate(2024, 3, 4), nullptr, "lunedì 4 marzo 2024"},
        {QDate(2025, 8, 31), nullptr, "domenica 31 agosto 2025"},   {QDate(2024, 3, 4), "d MMM yyyy", "4 mar 2024"},
        {QDate(2026, 1, 1), "dddd d MMMM", "giovedì 1 gennaio"},    {QDate(2026, 6, 6), "ddd dd/MM/yy", "sab 06/06/26"},
    };
    // Collected as text instead of being checked here, because the child process also calls this
    // function and has to report through its error stream and exit code. Empty means that every
    // name was Italian.
    QString sbagliati;
    for (const Caso& c : casi) {
        const QString testo = c.formato ? TestoData(c.data, QString::fromLatin1(c.formato)) : DataEstesa(c.data);
        if (testo != QString::fromUtf8(c.atteso))
            sbagliati += testo + QStringLiteral(" (atteso ") + QString::fromUtf8(c.atteso) + QStringLiteral(")\n");
    }
    return sbagliati;
}

// A program started on an English desktop: the system's locale is English.
SARVEL_FIGLIO(DateSuDesktopInglese)
{
    // Without an English system locale the check below would prove nothing. Exit code 2 keeps that
    // case apart from 1, which means wrong names.
    if (QLocale::system().language() != QLocale::English) {
        std::fprintf(stderr, "the system locale is %s\n", qPrintable(QLocale::system().name()));
        return 2;
    }
    const QString sbagliati = NomiNonItaliani();
    std::fprintf(stderr, "%s", sbagliati.toUtf8().constData());
    return sbagliati.isEmpty() ? 0 : 1;
}

TEST(Date, NomiDiMesiEGiorniInItalianoConQualsiasiLocale)
{
    {
        // The default locale of another language, put back after.
        struct Ripristina {
            // A default-constructed QLocale takes the current default, so this object must exist
            // before setDefault is called; its destructor puts that locale back at the end of the
            // block.
            QLocale prima;
            ~Ripristina() { QLocale::setDefault(prima); }
        } ripristina;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(NomiNonItaliani(), QString());
    }
    EXPECT_EQ(NomiNonItaliani(), QString());
    // The system's locale of another language, whatever the one the tests run under.
    auto figlio = testsupport::AvviaFiglio(
        "DateSuDesktopInglese",
        {{"LC_ALL", "en_US.UTF-8"}, {"LC_TIME", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en_US"}});
    // Stops the test here if the child is still running after a minute, since its exit status and
    // code mean nothing before it ends.
    ASSERT_TRUE(figlio->waitForFinished(60000));
    // Checked apart from the code because the exit code of a crashed process is not valid.
    EXPECT_EQ(figlio->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(figlio->exitCode(), 0) << figlio->readAllStandardError().toStdString();
}

TEST(Date, CompilaDataFillsThePlaceholderPairs)
{
    struct Caso {
        const char* maschera;
        const char* data;
        const char* segnaposto;
        const char* atteso;
    };
    const Caso casi[] = {
        {"?\?/?\?/????", "15/03/2012", "?", "15/03/2012"},
        {"??.??.??", "15/03/2012", "?", "15.03.12"},
        {"DATA: GG/GG/GGGG FINE", "01/12/1999", "G", "DATA: 01/12/1999 FINE"},
        {"?\?/?\?/????", "  /  /    ", "?", "          "},
        {"??.??.??", "  /  /    ", "?", "        "},
        {"NESSUNA COPPIA", "15/03/2012", "?", "NESSUNA COPPIA"},
        {"?? soltanto", "15/03/2012", "?", "15 soltanto"},
    };
    for (const auto& c : casi) {
        // Not const, because CompilaData writes the filled text into the mask as well as returning
        // it; both are compared below.
        QString maschera = QString::fromLatin1(c.maschera);
        const QString r = CompilaData(maschera, QString::fromLatin1(c.data), QString::fromLatin1(c.segnaposto));
        EXPECT_EQ(r, QString::fromLatin1(c.atteso)) << c.maschera;
        EXPECT_EQ(maschera, r);
    }
}

TEST(Date, CompilaDataWithABlankArgumentLeavesTheMask)
{
    QString maschera = "?\?/?\?/????";
    // With any of the three arguments blank the result is one blank and the mask is left as it
    // was. This differs from a date made of blanks and slashes, which does overwrite the mask.
    EXPECT_EQ(CompilaData(maschera, "15/03/2012", " "), " ");
    EXPECT_EQ(CompilaData(maschera, "  ", "?"), " ");
    EXPECT_EQ(maschera, "?\?/?\?/????");
    QString vuota = "   ";
    EXPECT_EQ(CompilaData(vuota, "15/03/2012", "?"), " ");
    EXPECT_EQ(vuota, "   ");
}

TEST(Testi, NomeBreve)
{
    // Takes the first three characters of what follows the last slash or backslash. A shorter name
    // is returned whole, and a path that ends in a slash gives an empty text.
    EXPECT_EQ(NomeBreve("/home/ditta/documenti/EXB0012"), "EXB");
    EXPECT_EQ(NomeBreve("EXB0012"), "EXB");
    EXPECT_EQ(NomeBreve("C:\\DOC\\EXB0012"), "EXB");
    EXPECT_EQ(NomeBreve("/home/ditta/AB"), "AB");
    EXPECT_EQ(NomeBreve("/home/ditta/"), "");
}

// Only blanks go, never other white space; the trimmed texts are never null.
TEST(Spazi, TrimSpaziTakesBlanksOnly)
{
    const struct {
        QString testo;
        const char *entrambi, *destra;
    } casi[] = {
        {QString(), "", ""},
        {QString(""), "", ""},
        {QString("   "), "", ""},
        {QString(" a b "), "a b", " a b"},
        {QString("\ta\t "), "\ta\t", "\ta\t"},
        {QString("x"), "x", "x"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TrimSpazi(c.testo), QString(c.entrambi)) << c.testo.toStdString();
        // Needs its own check, since QString compares a null text equal to an empty one and the
        // comparison above would let a null pass.
        EXPECT_FALSE(TrimSpazi(c.testo).isNull());
        // Gives the same as TrimSpazi on these texts: the blank inside "a b" stays.
        EXPECT_EQ(SenzaSpazi(c.testo), QString(c.entrambi)) << c.testo.toStdString();
        EXPECT_EQ(RTrimSpazi(c.testo), QString(c.destra)) << c.testo.toStdString();
        EXPECT_FALSE(RTrimSpazi(c.testo).isNull());
    }
}

TEST(Valori, MassimoAndMinimo)
{
    EXPECT_EQ(Massimo(3, 12).toInt(), 12);
    EXPECT_EQ(Massimo(3, 12, 40).toInt(), 40);
    EXPECT_EQ(Massimo(3, 12, 5).toInt(), 12);
    EXPECT_EQ(Minimo(3, 12).toInt(), 3);
    EXPECT_EQ(Minimo(3, 12, -1).toInt(), -1);
    // numbers as numbers, not as texts
    EXPECT_EQ(Massimo(9, 10.5).toDouble(), 10.5);
    // As texts, 600 would come after 4500; a text that holds a number is therefore compared by its
    // value. Texts that are not numbers, such as A and B, are compared in text order.
    EXPECT_EQ(Massimo(4500, QString("600")).toInt(), 4500);
    EXPECT_EQ(Minimo(QString("B"), QString("A")).toString(), "A");
}

} // namespace
