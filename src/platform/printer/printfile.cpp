#include "platform/printer/printfile.h"

#include <QIODevice>

namespace printer {

namespace {

// Characters of the bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr char16_t kDa80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kDa80[i] != 0 && kDa80[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

QByteArray toWindows1252(QStringView text)
{
    QByteArray r;
    r.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        r[i] = byteOf(text.at(i).unicode());
    return r;
}

bool writeLine(QIODevice& file, const QByteArray& line)
{
    const QByteArray riga = line + QByteArrayLiteral("\r\n");
    return file.write(riga) == riga.size();
}

} // namespace printer
