#include "platform/os/codepage.h"

#include "platform/os/columns.h"

#include <utility>

namespace os {

namespace {
// Characters of the bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr char16_t kDa80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Letters without a decomposition, and marks, with their nearest character in the code page.
constexpr std::pair<char16_t, char16_t> kLettereVicine[] = {
    {0x0110, u'D'},  {0x0111, u'd'}, // Đ đ
    {0x0126, u'H'},  {0x0127, u'h'}, // Ħ ħ
    {0x0131, u'i'},                  // dotless ı
    {0x0141, u'L'},  {0x0142, u'l'}, // Ł ł
    {0x014A, u'N'},  {0x014B, u'n'}, // Ŋ ŋ
    {0x0166, u'T'},  {0x0167, u't'}, // Ŧ ŧ
    {0x018F, u'E'},  {0x0259, u'e'}, // Ə ə
    {0x0180, u'b'},  {0x01B5, u'Z'},  {0x01B6, u'z'},  {0x2010, u'-'},
    {0x2011, u'-'},  {0x2012, u'-'},  {0x2212, u'-'},  // hyphens, minus
    {0x2032, u'\''}, {0x2035, u'\''}, {0x201B, u'\''}, // primes
};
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

int nearestWindows1252Byte(QStringView carattere)
{
    if (carattere.size() == 1)
        if (const int b = windows1252Byte(carattere.front().unicode()); b >= 0)
            return b;
    // A letter with combining accents written apart is its composed letter where there is one.
    if (const QString composta = carattere.toString().normalized(QString::NormalizationForm_C); composta.size() == 1)
        if (const int b = windows1252Byte(composta.front().unicode()); b >= 0)
            return b;
    // The nearest letter: the base letter (compatibility forms too: a full-width A is A) with the
    // accents that still make a letter of the code page; nothing when more than accents follows it.
    const QString parti = carattere.toString().normalized(QString::NormalizationForm_KD);
    if (parti.isEmpty() || parti.front().isSurrogate())
        return -1;
    QChar base = parti.front();
    for (const auto& [da, a] : kLettereVicine)
        if (base.unicode() == da)
            base = QChar(a);
    if (base.unicode() < 0x20 || windows1252Byte(base.unicode()) < 0)
        return -1;
    QString lettera(base);
    for (qsizetype i = 1; i < parti.size(); ++i) {
        if (parti.at(i).category() != QChar::Mark_NonSpacing &&
            parti.at(i).category() != QChar::Mark_SpacingCombining && parti.at(i).category() != QChar::Mark_Enclosing)
            return -1;
        const QString prova = (lettera + parti.at(i)).normalized(QString::NormalizationForm_C);
        if (prova.size() == 1 && windows1252Byte(prova.front().unicode()) >= 0)
            lettera = prova;
    }
    return windows1252Byte(lettera.front().unicode());
}

QByteArray toWindows1252(QStringView text, QStringList* senzaLettera)
{
    QByteArray r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype fine = endOfColumn(text, i);
        const QStringView carattere = text.sliced(i, fine - i);
        const int b = nearestWindows1252Byte(carattere);
        if (b < 0 && senzaLettera) {
            const QString c = carattere.size() == 1 && carattere.front().isSurrogate()
                                  ? QString(QChar::ReplacementCharacter)
                                  : carattere.toString();
            if (!senzaLettera->contains(c))
                senzaLettera->append(c);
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
