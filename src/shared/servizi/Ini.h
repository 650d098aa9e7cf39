#pragma once
// Settings file access, one key at a time.
#include <QString>

namespace shared {

// The value of a key; "" when the file, the section or the key is missing. At most 99 characters.
QString LeggiIni(const QString& file, const QString& section, const QString& key);
// Writes one key at once, creating file, section and key as needed; failures are silent.
void ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value);
// The second place of the settings file (the user's configuration folder), ending with "/";
// "" when it cannot be found.
QString CartellaWindows();

} // namespace shared
