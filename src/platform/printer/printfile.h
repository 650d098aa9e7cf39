#pragma once
// Print files: fixed-pitch lines in Windows-1252, one byte per column, each ended by CR LF, with
// the printer's control codes kept as the raw bytes they are.
#include <QByteArray>
#include <QStringList>
#include <QStringView>

class QIODevice;

namespace printer {

// `text` in Windows-1252, one byte per column (os::columnCount): a letter the code page lacks is
// its nearest letter there; a character without one becomes "?", so the columns that follow never
// shift, and is added to `senzaLettera` when given (os::toWindows1252).
QByteArray toWindows1252(QStringView text, QStringList* senzaLettera = nullptr);

// Adds `line` (text already encoded and control codes) and CR LF to `lines`, for one write of many.
void appendLine(QByteArray& lines, const QByteArray& line);

// Writes `line` (text already encoded and control codes) and CR LF. False when the file refused it.
bool writeLine(QIODevice& file, const QByteArray& line);

} // namespace printer
