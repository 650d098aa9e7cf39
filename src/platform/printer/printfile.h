#pragma once
// Print files: fixed-pitch lines in Windows-1252, one byte per column, each ended by CR LF, with
// the printer's control codes kept as the raw bytes they are.
#include <QByteArray>
#include <QStringView>

class QIODevice;

namespace printer {

// `text` in Windows-1252, one byte per column (os::columnCount): a character the code page lacks
// becomes "?", so the columns that follow never shift.
QByteArray toWindows1252(QStringView text);

// Adds `line` (text already encoded and control codes) and CR LF to `lines`, for one write of many.
void appendLine(QByteArray& lines, const QByteArray& line);

// Writes `line` (text already encoded and control codes) and CR LF. False when the file refused it.
bool writeLine(QIODevice& file, const QByteArray& line);

} // namespace printer
