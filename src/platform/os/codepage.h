#pragma once
// Windows-1252, the code page of the print files and of the rich-text files: one byte per
// character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace os {

// The byte of `c` in Windows-1252; -1 when the code page has no such character.
int windows1252Byte(char16_t c);
// The character of byte `b` (0 to 255); 0 for the five bytes the code page leaves undefined.
char16_t windows1252Char(unsigned char b);

// `text` in Windows-1252, one byte per column (os::columnCount): a letter with combining accents
// is its composed letter; a letter the code page lacks is its nearest letter there (its base letter
// with the accents the code page holds: İ I, Ş S, Ő O, ă a; Ł L and a few others by a table);
// a character without one (an emoji, CJK, Cyrillic) becomes one "?", so the columns that follow
// never shift, and is added to `senzaLettera` (once) when given.
QByteArray toWindows1252(QStringView text, QStringList* senzaLettera = nullptr);
// The byte of the one column `carattere` (os::endOfColumn): its own, its nearest letter's, or -1.
int nearestWindows1252Byte(QStringView carattere);
// The text of Windows-1252 bytes; an undefined byte becomes the character of the same number.
QString fromWindows1252(QByteArrayView bytes);

} // namespace os
