#pragma once
// Rich-text files (RTF) of the rich text box, written and read by our own small writer and reader.
// The subset: Windows-1252 text (a character above 127 as \'hh, one outside the code page as
// \uN), a font table, and per run the font, its size in half points, bold, italic, underline and
// strikethrough; one \par per line break. Other groups and control words are passed over.
#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextCharFormat;
class QTextDocument;

namespace forms::rtf {

// Font names are the program's ("Courier New"); a run or a document is drawn in the installed
// family that stands for the name, and keeps the name beside it.
void setFontName(QTextCharFormat& format, const QString& name);
// The run's font name; `base` when the run has none of its own.
QString fontName(const QTextCharFormat& format, const QString& base);
void setBaseFont(QTextDocument& document, const QString& name, double points);
QString baseFontName(const QTextDocument& document);

// The document as RTF. A run without a font or size of its own is written with the document's
// default font; sizes are written to the half point, as RTF keeps them.
QByteArray write(const QTextDocument& document);

// True when `data` begins with "{\rtf": the document is then replaced by its text and formats.
// Otherwise false and the document is left as it was.
bool read(const QByteArray& data, QTextDocument& document);

} // namespace forms::rtf
