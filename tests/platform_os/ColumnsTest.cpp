// Columns of fixed-pitch text: one for each character as the reader sees it, whatever the code
// points behind it; cuts never halve one; the print file's byte for each.
#include "platform/os/codepage.h"
#include "platform/os/columns.h"

#include <gtest/gtest.h>

namespace {

struct CasoColonne {
    const char* nome;
    QString testo;
    qsizetype colonne;
};

const QString kFaccina = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two units
const QString kEAcuta = QStringLiteral("E") + QChar(0x0301);    // E and a combining acute
const QString kFamiglia = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // woman, joiner, girl
const QString kBandiera = QString::fromUtf8("\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9");             // IT, two regional letters
const QString kPollice = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");              // thumb with a skin tone

} // namespace

TEST(Colonne, OneColumnForEachCharacterAsTheReaderSeesIt)
{
    const CasoColonne casi[] = {
        {"ascii", QStringLiteral("AB 12"), 5},
        {"accented letter in one code point", QStringLiteral("CAFF\u00C8"), 5},
        {"combining accent", QStringLiteral("CAFF") + kEAcuta, 5},
        {"two combining marks", QStringLiteral("A") + QChar(0x0301) + QChar(0x0323) + QStringLiteral("B"), 2},
        {"emoji", QStringLiteral("A") + kFaccina + QStringLiteral("B"), 3},
        {"joined emoji", QStringLiteral("A") + kFamiglia + QStringLiteral("B"), 3},
        {"flag", kBandiera + QStringLiteral("B"), 2},
        {"skin tone", kPollice, 1},
        {"half a pair alone", QStringLiteral("A") + QChar(0xD83D) + QStringLiteral("B"), 3},
        {"empty", QString(), 0},
    };
    for (const CasoColonne& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(os::columnCount(c.testo), c.colonne);
        EXPECT_EQ(os::toWindows1252(c.testo).size(), c.colonne);
        EXPECT_EQ(os::columnCount(os::fitColumns(c.testo, 4)), 4);
        EXPECT_EQ(os::columnCount(os::padColumns(c.testo, 4)), std::max<qsizetype>(4, c.colonne));
        EXPECT_EQ(os::columnCount(os::rightAlignColumns(c.testo, 4)), std::max<qsizetype>(4, c.colonne));
        // Every cut falls between two columns, and the columns before it are counted.
        for (qsizetype n = 0; n <= c.colonne + 1; ++n) {
            qsizetype prima = -1;
            const qsizetype p = os::positionOfColumn(c.testo, n, &prima);
            EXPECT_EQ(prima, std::min(n, c.colonne)) << n;
            EXPECT_EQ(os::columnCount(QStringView(c.testo).first(p)), prima) << n;
            EXPECT_EQ(os::columnCount(QStringView(c.testo).sliced(p)), c.colonne - prima) << n;
            if (p < c.testo.size()) {
                EXPECT_EQ(os::columnCount(QStringView(c.testo).sliced(p, os::endOfColumn(c.testo, p) - p)), 1) << n;
            }
        }
    }
}

TEST(Colonne, CutAndFilledByColumns)
{
    EXPECT_EQ(os::fitColumns(QStringLiteral("AB") + kFaccina + QStringLiteral("CD"), 3),
              QStringLiteral("AB") + kFaccina);
    EXPECT_EQ(os::fitColumns(QStringLiteral("AB") + kEAcuta, 4), QStringLiteral("AB") + kEAcuta + QLatin1Char(' '));
    EXPECT_EQ(os::fitColumns(QStringLiteral("A") + kEAcuta + QStringLiteral("B"), 2), QStringLiteral("A") + kEAcuta);
    EXPECT_EQ(os::leftColumns(kFamiglia + QStringLiteral("XY"), 2), kFamiglia + QStringLiteral("X"));
    EXPECT_EQ(os::rightAlignColumns(kFaccina, 3), QStringLiteral("  ") + kFaccina);
    EXPECT_EQ(os::padColumns(kEAcuta, 3), kEAcuta + QStringLiteral("  "));
    EXPECT_EQ(os::fitColumns(QStringLiteral("ABCDEF"), 3), QStringLiteral("ABC"));
    EXPECT_EQ(os::padColumns(QStringLiteral("ABCDEF"), 3), QStringLiteral("ABCDEF"));
}

TEST(Colonne, APrintFileByteForEachColumn)
{
    EXPECT_EQ(os::toWindows1252(QStringLiteral("CAFF") + kEAcuta), QByteArray("CAFF\xC9")); // composed
    EXPECT_EQ(os::toWindows1252(QStringLiteral("A") + kFamiglia + QStringLiteral("B")), QByteArray("A?B"));
    EXPECT_EQ(os::toWindows1252(kBandiera), QByteArray("?"));
    // A letter with two accents has no byte of its own: the one accent the code page holds stays.
    EXPECT_EQ(os::toWindows1252(QStringLiteral("A") + QChar(0x0301) + QChar(0x0323)), QByteArray("\xC1"));
}
