#include "platform/printer/printfile.h"

#include "platform/os/codepage.h"

#include <QIODevice>

namespace printer {

QByteArray toWindows1252(QStringView text) { return os::toWindows1252(text); }

bool writeLine(QIODevice& file, const QByteArray& line)
{
    const QByteArray riga = line + QByteArrayLiteral("\r\n");
    return file.write(riga) == riga.size();
}

} // namespace printer
