/*
 * Encodes text for print files and ends lines with CR LF, gathered in a buffer or written to a
 * device.
 */
#include "platform/printer/printfile.h"

#include "platform/os/codepage.h"

#include <QIODevice>

namespace printer {

QByteArray toWindows1252(QStringView text, QStringList* senzaLettera) { return os::toWindows1252(text, senzaLettera); }

void appendLine(QByteArray& lines, const QByteArray& line)
{
    lines += line;
    lines += QByteArrayLiteral("\r\n");
}

bool writeLine(QIODevice& file, const QByteArray& line)
{
    QByteArray riga;
    appendLine(riga, line);
    // A partial write counts as failure too.
    return file.write(riga) == riga.size();
}

} // namespace printer
