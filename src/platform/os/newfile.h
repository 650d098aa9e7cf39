#pragma once
// Files made for output only where nothing stood: never over a file, a folder or a link, never
// through a link. Every write goes to the system at once and its failure is kept with the
// system's error number, and the close flushes to the disk, so a file is known to be whole or
// known to be cut.
#include <QFile>
#include <QString>

namespace os {

class NewFile : public QFile {
public:
    NewFile() = default;
    ~NewFile() override;

    // Creates `path` for output where nothing stands; 0, EEXIST when the name is taken, or the
    // system's error number. The file is held (an exclusive lock) until it is closed, so that a
    // file still being written is never taken for a leftover (removeAbandonedEmpty).
    int create(const QString& path);
    // Creates the first free of `base` + `suffix`, then `base`_1 + `suffix` to `base`_99 + `suffix`;
    // `path` becomes the name used. 0, EEXIST when all one hundred are taken, or the error of the
    // name that could not be made (`path` names it).
    int createFree(const QString& base, const QString& suffix, QString& path);
    // The path it was created at.
    QString path() const { return path_; }
    // The error number of the first failed write or close, 0 when none failed.
    int systemError() const { return error_; }
    // Flushes to the disk and closes; false when that or any write before failed (systemError).
    bool finish();

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    void fail(int error);
    QString path_;
    int error_ = 0;
};

// Removes `path` when it is an empty regular file that no program holds (a print that was cut
// off before it wrote anything) and was last changed at least `seconds` ago; true when removed.
bool removeAbandonedEmpty(const QString& path, int seconds);

// For the tests: the room left on the disk for the files made from now on, in bytes, all files
// together; a write that does not fit writes what fits and fails as on a full disk (ENOSPC).
// Negative: no limit (the default).
void setRoomForTests(qint64 bytes);

} // namespace os
