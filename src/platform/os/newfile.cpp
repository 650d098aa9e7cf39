#include "platform/os/newfile.h"

#include <cerrno>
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

QByteArray local8(const QString& s) { return QFile::encodeName(s); }

} // namespace

NewFile::~NewFile()
{
    if (isOpen())
        close();
}

int NewFile::create(const QString& path)
{
    error_ = 0;
    const int fd = ::open(local8(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // Held while it is written: a later print finds it busy, not abandoned.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(local8(path).constData());
        return EACCES;
    }
    path_ = path;
    return 0;
}

int NewFile::createFree(const QString& base, const QString& suffix, QString& path)
{
    for (int other = 0; other <= kOtherNames; ++other) {
        path = other ? base + QLatin1Char('_') + QString::number(other) + suffix : base + suffix;
        const int error = create(path);
        if (error != EEXIST)
            return error;
    }
    path = base + suffix;
    return EEXIST;
}

void NewFile::fail(int error)
{
    if (!error_)
        error_ = error ? error : EIO;
}

qint64 NewFile::writeData(const char* data, qint64 len)
{
    if (error_)
        return -1;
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
    if (error_)
        setErrorString(QString::fromLocal8Bit(std::strerror(error_)));
    return error_ && written == 0 ? -1 : written;
}

bool NewFile::finish()
{
    if (!isOpen())
        return error_ == 0;
    if (!error_ && ::fsync(int(handle())) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    close();
    if (!error_ && error() != QFileDevice::NoError)
        fail(EIO);
    return error_ == 0;
}

bool removeAbandonedEmpty(const QString& path, int seconds)
{
    const QByteArray name = local8(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 ||
        std::time(nullptr) - st.st_mtime < seconds)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_size == 0 &&
        opened.st_ino == st.st_ino && opened.st_dev == st.st_dev) {
        // Still the same empty file under that name, and no one holds it.
        struct stat again {};
        removed = ::lstat(name.constData(), &again) == 0 && again.st_ino == st.st_ino && again.st_dev == st.st_dev &&
                  ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

void setRoomForTests(qint64 bytes) { roomForTests = bytes; }

} // namespace os
