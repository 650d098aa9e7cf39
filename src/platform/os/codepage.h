#pragma once
// Windows-1252, the code page of the print files and of the rich-text files: one byte per
// character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace os {

// The byte of `c` in Windows-1252; -1 when the code page has no such character.
int windows1252Byte(char16_t c);
// The character of byte `b` (0 to 255); 0 for the five bytes the code page leaves undefined.
char16_t windows1252Char(unsigned char b);

// `text` in Windows-1252, one byte per character: a character the code page lacks (one beyond
// the 16-bit range as well, an emoji) becomes one "?", so the columns that follow never shift.
QByteArray toWindows1252(QStringView text);
// The characters of `text`: its UTF-16 units, a surrogate pair counting once (the bytes
// toWindows1252 gives).
qsizetype characterCount(QStringView text);
// The UTF-16 position where character `n` (from 0) of `text` starts; the size of the text when
// it has n characters or fewer.
qsizetype positionOfCharacter(QStringView text, qsizetype n);
// The text of Windows-1252 bytes; an undefined byte becomes the character of the same number.
QString fromWindows1252(QByteArrayView bytes);

} // namespace os
