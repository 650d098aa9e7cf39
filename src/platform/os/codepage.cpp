#include "platform/os/codepage.h"

namespace os {

namespace {
// Characters of the bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr char16_t kDa80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

int windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kDa80[i] != 0 && kDa80[i] == c)
            return 0x80 + i;
    return -1;
}

char16_t windows1252Char(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kDa80[b - 0x80] : char16_t(b); }

namespace {
// The number of UTF-16 units of the character at i: 2 for a surrogate pair.
qsizetype unitsAt(QStringView text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}
} // namespace

QByteArray toWindows1252(QStringView text)
{
    QByteArray r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) {
        const int b = windows1252Byte(text.at(i).unicode());
        r += b < 0 ? '?' : char(b);
    }
    return r;
}

qsizetype characterCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++n;
    return n;
}

qsizetype positionOfCharacter(QStringView text, qsizetype n)
{
    qsizetype i = 0;
    for (; i < text.size() && n > 0; --n)
        i += unitsAt(text, i);
    return i;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString r;
    r.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char16_t c = windows1252Char(b);
        r[i] = QChar(c ? c : char16_t(b));
    }
    return r;
}

} // namespace os
