#pragma once
// Settings file with private-profile rules: "[section]" headers followed by key=value lines.
// Sections and keys are compared ignoring case and surrounding blanks; the first match wins.

#include <QString>

namespace os {

// Longest value a read returns (a buffer of 100 with its terminator).
constexpr int maxProfileValue = 99;

// Largest settings file read or rewritten (a settings file holds a few kilobytes).
constexpr qint64 maxProfileSize = 1024 * 1024;

// Why a settings file cannot be used.
enum class ProfileError {
    None,
    Missing,    // no such file
    NotRegular, // a folder, a FIFO, a device (a link to /dev/zero): never read
    TooLarge,   // more than maxProfileSize bytes
    Unreadable, // no read permission, I/O error
    Unwritable, // the file or its folder cannot be written
    NotText,    // holds NUL bytes (saved in UTF-16, or junk): no key can be read as written
};

// What stands at `file`, looked at before it is read (a FIFO is never opened for reading), and
// whether it reads as text.
ProfileError checkProfile(const QString& file);

// The value of a key, blanks around it removed, enclosing double or single quotes stripped, cut
// to 99 characters. "" when the file, the section or the key is missing or cannot be read (also
// when the file is not a regular file or is larger than maxProfileSize).
// Values are read as UTF-8, a line that is not valid UTF-8 as Latin-1.
QString readProfileString(const QString& file, const QString& section, const QString& key);

// Sets one key: replaces the value of an existing key (its line keeps its key spelling), adds the
// key at the end of its section, or adds the section at the end of the file; creates the file
// when missing. Every other line is kept byte for byte. The file keeps its owner, group and mode:
// it is replaced atomically (a temporary file in the same folder, given them, renamed over it)
// when that can keep them, otherwise rewritten in place (the file of another user of the group).
// A link is followed: its target is written. Line breaks inside the value become blanks, so that
// a value can never add lines of its own. A new or replacing file is written whole before it takes
// the name (os::NewFile). Returns false when the file cannot be written (the reason in `error`,
// the system's error number, when there is one, in `systemError`); the file is then as it was.
bool writeProfileString(const QString& file, const QString& section, const QString& key, const QString& value,
                        ProfileError* error = nullptr, int* systemError = nullptr);

} // namespace os
