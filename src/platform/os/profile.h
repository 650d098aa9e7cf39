#pragma once
// Settings file with private-profile rules: "[section]" headers followed by key=value lines.
// Sections and keys are compared ignoring case and surrounding blanks; the first match wins.

#include <QString>

namespace os {

// Longest value a read returns (a buffer of 100 with its terminator).
constexpr int maxProfileValue = 99;

// The value of a key, blanks around it removed, enclosing double or single quotes stripped, cut
// to 99 characters. "" when the file, the section or the key is missing or cannot be read.
// Values are read as UTF-8, a line that is not valid UTF-8 as Latin-1.
QString readProfileString(const QString& file, const QString& section, const QString& key);

// Sets one key: replaces the value of an existing key (its line keeps its key spelling), adds the
// key at the end of its section, or adds the section at the end of the file; creates the file
// when missing. Every other line is kept byte for byte. The file is replaced atomically (a
// temporary file in the same folder renamed over it). Line breaks inside the value become blanks,
// so that a value can never add lines of its own. Returns false when the file cannot be written.
bool writeProfileString(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace os
