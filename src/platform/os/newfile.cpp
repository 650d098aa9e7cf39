#include "platform/os/newfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// Names after the first that createFree tries.
constexpr int kOtherNames = 99;

qint64 roomForTests = -1;
int syncErrorForTests = 0;
int closeErrorForTests = 0;
std::function<void(const NewFile&)> writeHookForTests;

QByteArray local8(const QString& s) { return QFile::encodeName(s); }

QString folderOf(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath();
}

// A hidden name beside `path` for a file on its way: ".NAME.XXXXXX".
QString hiddenBeside(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

QString freeName(const QString& base, const QString& suffix, int other)
{
    return other ? base + QLatin1Char('_') + QString::number(other) + suffix : base + suffix;
}

bool nothingAt(const QString& path)
{
    struct stat st {};
    return ::lstat(local8(path).constData(), &st) != 0 && errno == ENOENT;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(local8(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the name itself on the disk; a folder that cannot be synced keeps it anyway
        ::close(fd);
    }
}

} // namespace

NewFile::~NewFile() { drop(); }

int NewFile::begin(const QString& name)
{
    drop();
    error_ = 0;
    hidden_.clear();
    const QByteArray folder = local8(folderOf(name));
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a hidden name of its own, made readable as a new
        // file is.
        QByteArray hidden = local8(hiddenBeside(name));
        fd = ::mkostemp(hidden.data(), O_CLOEXEC);
        if (fd < 0)
            return errno;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        hidden_ = QFile::decodeName(hidden);
    }
    if (fd < 0)
        return errno;
    // Held while it is written: a leftover rule never takes it for abandoned.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (!hidden_.isEmpty())
            ::unlink(local8(hidden_).constData());
        hidden_.clear();
        return EACCES;
    }
    return 0;
}

int NewFile::create(const QString& path)
{
    naming_ = Naming::Exact;
    path_ = path;
    if (const int error = begin(path))
        return error;
    if (nothingAt(path))
        return 0;
    drop();
    return EEXIST;
}

int NewFile::createFree(const QString& base, const QString& suffix, QString& path)
{
    naming_ = Naming::Free;
    base_ = base;
    suffix_ = suffix;
    path = path_ = base + suffix;
    if (const int error = begin(path))
        return error;
    for (int other = 0; other <= kOtherNames; ++other) {
        if (nothingAt(freeName(base, suffix, other))) {
            path = path_ = freeName(base, suffix, other);
            return 0;
        }
    }
    drop();
    return EEXIST;
}

int NewFile::createReplacing(const QString& path)
{
    naming_ = Naming::Replace;
    path_ = path;
    return begin(path);
}

void NewFile::fail(int error)
{
    if (!error_)
        error_ = error ? error : EIO;
    setErrorString(systemErrorText(error_));
}

qint64 NewFile::writeData(const char* data, qint64 len)
{
    if (error_)
        return -1;
    if (writeHookForTests)
        writeHookForTests(*this);
    qint64 allowed = len;
    if (roomForTests >= 0 && allowed > roomForTests)
        allowed = roomForTests;
    qint64 written = 0;
    while (written < allowed) {
        const ssize_t n = ::write(int(handle()), data + written, size_t(allowed - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            break;
        }
        written += n;
    }
    if (roomForTests >= 0)
        roomForTests -= written;
    if (!error_ && written < len)
        fail(ENOSPC);
    return error_ && written == 0 ? -1 : written;
}

// The unnamed file (or its hidden name) linked at `name`; never over what stands there.
int NewFile::link(const QString& name)
{
    const QByteArray to = local8(name);
    if (!hidden_.isEmpty())
        return ::link(local8(hidden_).constData(), to.constData()) == 0 ? 0 : errno;
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", int(handle()));
    if (::linkat(AT_FDCWD, self, AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    if (error != ENOENT)
        return error;
    // No /proc: the file itself (a right the system may refuse).
    return ::linkat(int(handle()), "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

int NewFile::giveName()
{
    switch (naming_) {
    case Naming::Exact: return link(path_);
    case Naming::Free:
        for (int other = 0; other <= kOtherNames; ++other) {
            const QString name = freeName(base_, suffix_, other);
            const int error = link(name);
            if (error != EEXIST) {
                if (!error)
                    path_ = name;
                return error;
            }
        }
        return EEXIST;
    case Naming::Replace: {
        // Named beside it first, then moved over it: whatever stood there is replaced at once.
        QString hidden = hidden_;
        if (hidden.isEmpty()) {
            int error = EEXIST;
            for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
                hidden = hiddenBeside(path_).replace(
                    QStringLiteral("XXXXXX"),
                    QString::number(QRandomGenerator::global()->bounded(0x1000000), 16).rightJustified(6, u'0'));
                error = link(hidden);
            }
            if (error)
                return error;
        }
        if (::rename(local8(hidden).constData(), local8(path_).constData()) == 0) {
            hidden_.clear();
            return 0;
        }
        const int error = errno;
        if (hidden_.isEmpty())
            ::unlink(local8(hidden).constData());
        return error;
    }
    }
    return EINVAL;
}

bool NewFile::finish()
{
    if (!isOpen())
        return error_ == 0;
    const int fd = int(handle());
    if (!error_) {
        if (syncErrorForTests)
            fail(syncErrorForTests);
        else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
            fail(errno);
    }
    if (!error_) {
        // The close's own check (a network file system reports its late write errors there), on
        // a copy of the handle: the file keeps it until it has its name.
        const int copy = ::dup(fd);
        if (copy < 0 || ::close(copy) != 0)
            fail(errno);
        else if (closeErrorForTests)
            fail(closeErrorForTests);
    }
    if (!error_) {
        if (const int error = giveName())
            fail(error);
    }
    if (error_) {
        drop();
        return false;
    }
    close();
    if (!hidden_.isEmpty()) {
        ::unlink(local8(hidden_).constData());
        hidden_.clear();
    }
    syncFolder(folderOf(path_));
    return true;
}

void NewFile::drop()
{
    if (isOpen())
        close();
    if (!hidden_.isEmpty()) {
        ::unlink(local8(hidden_).constData());
        hidden_.clear();
    }
}

int replaceFile(const QString& path, const QByteArray& data)
{
    NewFile file;
    if (const int error = file.createReplacing(path))
        return error;
    if (!data.isEmpty())
        file.write(data);
    file.finish();
    return file.systemError();
}

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool removeAbandonedEmpty(const QString& path, int seconds)
{
    const QByteArray name = local8(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 || st.st_nlink != 1 ||
        std::time(nullptr) - st.st_mtime < seconds)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_size == 0 &&
        opened.st_nlink == 1 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev) {
        // Still the same empty file under that name, with no other name, and no one holds it.
        struct stat again {};
        removed = ::lstat(name.constData(), &again) == 0 && again.st_ino == st.st_ino && again.st_dev == st.st_dev &&
                  ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

void setRoomForTests(qint64 bytes) { roomForTests = bytes; }

void onWriteForTests(std::function<void(const NewFile&)> hook) { writeHookForTests = std::move(hook); }

void failStepForTests(OutputStep step, int error)
{
    (step == OutputStep::Sync ? syncErrorForTests : closeErrorForTests) = error;
}

} // namespace os
