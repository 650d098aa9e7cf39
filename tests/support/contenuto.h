#pragma once
// The bytes of a file as a test reads and writes them whole; the age of the files of a folder.
#include <QByteArray>
#include <QString>

namespace testsupport {

// The bytes of a file, empty when it cannot be read.
QByteArray LeggiTutto(const QString& percorso);
// Writes `dati` as the file; false when it could not.
bool ScriviTutto(const QString& percorso, const QByteArray& dati);
// Sets the last change of every file of `cartella`, hidden ones too, `secondi` back (left by a
// program ended that long ago); false when a time could not be set.
bool InvecchiaCartella(const QString& cartella, int secondi);

} // namespace testsupport
