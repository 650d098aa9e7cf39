#pragma once
// Settings file access, one key at a time.
#include <QString>

namespace shared {

// The value of a key; "" when the file, the section or the key is missing. At most 99 characters.
QString LeggiIni(const QString& file, const QString& section, const QString& key);
// Writes one key at once, creating file, section and key as needed; the file keeps its owner,
// group and mode. A failure is shown in a box naming the file and the reason (none when `avvisa`
// is false); false then, and the file stays as it was.
bool ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value,
               bool avvisa = true);
// The same, showing nothing: "" when written, otherwise the text of the box ScriviIni shows (for a
// caller that writes many keys and says a failure once, through AvvisoIni).
QString ScriviIniSenzaAvviso(const QString& file, const QString& section, const QString& key, const QString& value);
// The box of a failed write, with the text ScriviIniSenzaAvviso gave.
void AvvisoIni(const QString& testo);
// The text of a settings file that cannot be read: "" when it can be read or is missing;
// otherwise "Il file di definizione Ambiente non si può leggere:", the path and the reason (not a
// regular file, too large, not readable). Never blocks: a FIFO is not opened.
QString ProblemaLetturaIni(const QString& file);
// A folder setting as a folder ending with "/": a relative value counts from the settings file's
// folder, a blank value is that folder itself.
QString CartellaDaImpostazione(const QString& valore, const QString& file);
// The second place of the settings file (the user's configuration folder), ending with "/";
// "" when it cannot be found.
QString CartellaWindows();

} // namespace shared
