#pragma once
// Columns of fixed-pitch text: the one measure of every print line, print file and list row. A
// column is one character as the reader sees it: a letter with its accents (written as one code
// point or as a letter and combining marks), an emoji with its modifiers and joined parts.
#include <QString>
#include <QStringView>

namespace os {

// The columns of `text`.
qsizetype columnCount(QStringView text);
// The characters of `text` as a text column of the data layer counts them, one a code point: a
// letter with a combining accent is two, an emoji with its skin tone two, a flag two. A box takes
// no more than this many of its column; never fewer than its columns.
qsizetype storedLength(QStringView text);
// The UTF-16 position of the longest start of `text`, made of whole columns, whose storedLength
// is at most `n`.
qsizetype positionOfStored(QStringView text, qsizetype n);
// The UTF-16 position where column `n` (from 0) of `text` starts; the size of the text when it has
// n columns or fewer. `before`, when given, takes the columns before that position (n, or fewer
// for a shorter text). Reads no further than the cut where the text is simple there.
qsizetype positionOfColumn(QStringView text, qsizetype n, qsizetype* before = nullptr);
// The UTF-16 position where the column starting at `position` ends.
qsizetype endOfColumn(QStringView text, qsizetype position);
// The first `n` columns of `text`.
QStringView leftColumns(QStringView text, qsizetype n);
// `text` cut or filled with blanks on the right to exactly `n` columns.
QString fitColumns(QStringView text, qsizetype n);
// `text` filled with blanks on the right to `n` columns; a longer text stays as it is.
QString padColumns(QStringView text, qsizetype n);
// `text` filled with blanks on the left to `n` columns; a longer text stays as it is.
QString rightAlignColumns(QStringView text, qsizetype n);

} // namespace os
