// Print-file lines: Windows-1252 one byte per column, CR LF.
#include "platform/printer/printfile.h"

#include "platform/os/columns.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace printer;

TEST(PrintFile, TextInWindows1252OneBytePerColumn)
{
    struct Caso {
        const char16_t* testo;
        QByteArray atteso;
    };
    const Caso casi[] = {
        {u"AB 12.5,0", QByteArray("AB 12.5,0")},
        {u"\u00C8", QByteArray("\xC8")}, // È
        {u"\u20AC", QByteArray("\x80")}, // €
        {u"CAF\u00C9 \u00E0", QByteArray("CAF\xC9 \xE0")},
        {u"\u201Cx\u201D", QByteArray("\x93x\x94")}, // typographic quotes
        {u"A\u65E5B", QByteArray("A?B")},            // outside the code page: one "?", columns kept
        {u"\u0130STANBUL \u015E\u0130\u015EL\u0130", QByteArray("ISTANBUL SISLI")}, // nearest letters
        {u"\u0141\u00D3D\u0179 \u0142", QByteArray("L\xD3"
                                                   "DZ l")},
        {u"\u0150\u0151\u0103\u021B\u0219\u010D\u0159", QByteArray("Ooatscr")},
        {u"\u01D8", QByteArray("\xFC")},            // u with diaeresis and acute: the diaeresis kept
        {u"\uFF21\u2011\u2212", QByteArray("A--")}, // full-width A, hyphen, minus
        {u"\u0414\u03A9\uFB01", QByteArray("???")}, // Cyrillic, Greek, a ligature: no near letter
        {u"\u0081", QByteArray("?")},               // a control without a place in the code page
        {u"A\U0001F600B", QByteArray("A?B")},       // an emoji (a surrogate pair) is one character
        {u"\U0001F600\U0001F600", QByteArray("??")},
        {u"CAFFE\u0301 X", QByteArray("CAFF\xC9 X")}, // a combining accent: the composed letter
        {u"A\xD83D"
         u"B",
         QByteArray("A?B")}, // half a pair alone
    };
    for (const Caso& c : casi) {
        const QString testo = QString::fromUtf16(c.testo);
        const QByteArray b = toWindows1252(testo);
        EXPECT_EQ(b, c.atteso) << testo.toStdString();
        EXPECT_EQ(b.size(), os::columnCount(testo));
    }
}

TEST(PrintFile, CharactersWithoutANearLetterAreListedOnce)
{
    QStringList senza{QStringLiteral("\u4E2D")};
    const QString testo = QStringLiteral("\u4E2D \u0141 \U0001F600\u0414\U0001F600 \u00C9");
    EXPECT_EQ(toWindows1252(testo, &senza), QByteArray("? L ??? \xC9"));
    EXPECT_EQ(senza, (QStringList{QStringLiteral("\u4E2D"), QStringLiteral("\U0001F600"), QStringLiteral("\u0414")}));
}

TEST(PrintFile, LineEndsWithCrLfAndKeepsControlBytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeLine(buffer, QByteArray("\x1b@\x0f"
                                             "AB\x12",
                                             6)));
    ASSERT_TRUE(writeLine(buffer, QByteArray()));
    EXPECT_EQ(buffer.data(), QByteArray("\x1b@\x0f"
                                        "AB\x12\r\n\r\n",
                                        10));
}
