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
// Writes the mark `segno` (".NAME.copia", ".NAME.presa", ".NAME.attesa") as a program of this
// computer that has ended since left it, naming `file` as it stands now; `altro`: a line of its
// own ("coda 12"). False when it could not be written.
bool ScriviSegnoLasciato(const QString& segno, const QString& file, const QByteArray& altro = {});
// A process number of this computer that no process has now.
qint64 ProcessoFinito();

} // namespace testsupport
