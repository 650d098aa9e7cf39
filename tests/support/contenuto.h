#pragma once
// The bytes of a file as a test reads and writes them whole.
#include <QByteArray>
#include <QString>

namespace testsupport {

// The bytes of a file, empty when it cannot be read.
QByteArray LeggiTutto(const QString& percorso);
// Writes `dati` as the file; false when it could not.
bool ScriviTutto(const QString& percorso, const QByteArray& dati);

} // namespace testsupport
