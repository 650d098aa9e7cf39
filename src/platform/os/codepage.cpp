#include "platform/os/codepage.h"

#include "platform/os/columns.h"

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

QByteArray toWindows1252(QStringView text)
{
    QByteArray r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype fine = endOfColumn(text, i);
        int b = -1;
        if (fine == i + 1) {
            b = windows1252Byte(text.at(i).unicode());
        } else {
            // A letter with combining accents is its composed letter where there is one.
            const QString composta = text.sliced(i, fine - i).toString().normalized(QString::NormalizationForm_C);
            if (composta.size() == 1)
                b = windows1252Byte(composta.at(0).unicode());
        }
        r += b < 0 ? '?' : char(b);
        i = fine;
    }
    return r;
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
