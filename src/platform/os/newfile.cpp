#include "platform/os/newfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace os {

namespace {

// Names after the first that createFree tries.
constexpr int kOtherNames = 99;

qint64 roomForTests = -1;
FileSystemForTests fileSystemForTests = FileSystemForTests::Real;
int syncErrorForTests = 0;
int closeErrorForTests = 0;
std::function<void(const NewFile&)> writeHookForTests;
std::function<void(ClaimStep)> claimHookForTests;

void claimStep(ClaimStep step)
{
    if (claimHookForTests)
        claimHookForTests(step);
}

// The tail of the mark beside a name being claimed (".NAME.presa"): five letters, never taken for
// the six of a part-file.
const QString kClaimMark = QStringLiteral("presa");
// The tail of the mark beside a file the program removes itself once used (".NAME.copia").
const QString kCopyMark = QStringLiteral("copia");
// A mark protects only a file no newer than its last change; a file system that keeps times to two
// seconds (FAT) may round them apart that much.
constexpr time_t kMarkSlack = 2;

QByteArray local8(const QString& s) { return QFile::encodeName(s); }

QString folderOf(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath();
}

// Longest name a folder entry may have, in bytes.
constexpr qsizetype kNameMax = NAME_MAX;

// A hidden name beside `path` for a file on its way: ".NAME." followed by `tail` (six characters,
// "XXXXXX" for mkostemp), NAME cut at a whole character where the hidden name would be too long.
QString hiddenBeside(const QString& path, const QString& tail = QStringLiteral("XXXXXX"))
{
    const QFileInfo info(path);
    QString name = info.fileName();
    while (!name.isEmpty() && local8(name).size() + 2 + tail.size() > kNameMax)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return info.absolutePath() + QStringLiteral("/.") + name + QLatin1Char('.') + tail;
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

// The steps a file system may lack, each as the test seam makes it behave.
int openUnnamed(const QByteArray& folder)
{
    if (fileSystemForTests != FileSystemForTests::Real) {
        errno = EOPNOTSUPP; // as FAT, exFAT and most shares
        return -1;
    }
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

int linkNamed(const QByteArray& from, const QByteArray& to)
{
    if (fileSystemForTests != FileSystemForTests::Real && fileSystemForTests != FileSystemForTests::NoUnnamed)
        return EPERM; // as FAT refuses a second name
    return ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (fileSystemForTests == FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename)
        return EINVAL; // as a share whose server cannot refuse to replace
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

// A file system that gives no file a second name (FAT, exFAT, a share): not a refusal of access.
bool noLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }
// A rename that cannot refuse to replace on this file system.
bool noExclusiveRename(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_ino == b.st_ino && a.st_dev == b.st_dev; }

// A mark made (or touched) when the program took the file `file` for its own: a file changed since
// is not the one it marked.
bool markedBy(const struct stat& file, const struct stat& mark) { return file.st_mtime <= mark.st_mtime + kMarkSlack; }

// The mark `name` opened, made only where nothing stands, and held while it lasts; -1 with errno.
int openMark(const QByteArray& name)
{
    const int mark = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark >= 0)
        ::flock(mark, LOCK_EX | LOCK_NB);
    return mark;
}

// The new file `fd` made like the old one it replaces: its mode, its group and, for a program
// that may give files away, its owner. A group the file cannot keep takes its rights away with
// it: the file is never readable by more users than the old one.
void keepAttributes(int fd, const struct stat& old)
{
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : uid_t(-1);
    if (::fchown(fd, owner, old.st_gid) != 0 && owner != uid_t(-1))
        ::fchown(fd, uid_t(-1), old.st_gid);
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid)
        mode &= ~mode_t(S_IRWXG | S_ISGID);
    ::fchmod(fd, mode); // a file system without rights (FAT) keeps its own
}

} // namespace

NewFile::~NewFile()
{
    drop();
    unmark(); // a copy kept: the user's from now on
}

int NewFile::begin(const QString& name)
{
    drop();
    error_ = 0;
    named_ = false;
    hidden_.clear();
    const QByteArray folder = local8(folderOf(name));
    int fd = openUnnamed(folder);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a hidden name of its own, made readable as a new
        // file is.
        QByteArray hidden = local8(hiddenBeside(name));
        fd = ::mkostemp(hidden.data(), O_CLOEXEC);
        if (fd < 0)
            return started(errno);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        hidden_ = QFile::decodeName(hidden);
    }
    if (fd < 0)
        return started(errno);
    // Held while it is written: a leftover rule never takes it for abandoned.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (!hidden_.isEmpty())
            ::unlink(local8(hidden_).constData());
        hidden_.clear();
        return started(EACCES);
    }
    return 0;
}

int NewFile::started(int error)
{
    if (error)
        fail(error);
    return error;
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
    return started(EEXIST);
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
    return started(EEXIST);
}

int NewFile::createReplacing(const QString& path)
{
    naming_ = Naming::Replace;
    path_ = path;
    if (const int error = begin(path))
        return error;
    struct stat old {};
    if (::lstat(local8(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        keepAttributes(int(handle()), old);
    return 0;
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

// The file given the name `name`, beside its mark when it is a copy the program removes itself.
int NewFile::link(const QString& name)
{
    if (!temporary_)
        return linkOnly(name);
    const QByteArray markName = local8(hiddenBeside(name, kCopyMark));
    const int mark = openMark(markName);
    if (mark < 0)
        return errno; // EEXIST: the name is claimed, or a mark left that the leftover rule clears
    const int error = linkOnly(name);
    if (error) {
        ::unlink(markName.constData());
        ::close(mark);
        return error;
    }
    ::futimens(mark, nullptr); // no older than the file it marks
    mark_.release();
    mark_.fd_ = mark;
    mark_.name_ = markName;
    return 0;
}

// The unnamed file (or its hidden name) given the name `name`; never over what stands there.
int NewFile::linkOnly(const QString& name)
{
    const QByteArray to = local8(name);
    if (!hidden_.isEmpty()) {
        const QByteArray from = local8(hidden_);
        int error = linkNamed(from, to);
        if (!error)
            claimStep(ClaimStep::Linked);
        if (!noLinks(error))
            return error;
        // No second names here: the hidden name moved onto the name, where the system can refuse
        // to replace what stands there.
        error = renameNoReplace(from, to);
        if (!noExclusiveRename(error)) {
            if (!error)
                hidden_.clear();
            return error;
        }
        return claimAndMove(name);
    }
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

// Where a rename cannot refuse to replace: the name claimed first by an empty file of its own
// (made only where nothing stands), then the whole file moved over that one. The claim is marked
// first (".NAME.presa", held while it lasts): a program ended between the claim and the move leaves
// an empty file that the leftover rule knows for the program's by its mark, and clears; an empty
// file without the mark may be the user's and stays.
int NewFile::claimAndMove(const QString& name)
{
    const QByteArray markName = local8(hiddenBeside(name, kClaimMark));
    const int mark = openMark(markName);
    if (mark < 0)
        return errno; // EEXIST: another program claims the name now, or left a mark the rule clears
    claimStep(ClaimStep::Marked);
    const int error = claimMarked(name, mark);
    ::unlink(markName.constData());
    ::close(mark);
    return error;
}

int NewFile::claimMarked(const QString& name, int mark)
{
    const QByteArray to = local8(name);
    const int claim = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0)
        return errno;
    ::flock(claim, LOCK_EX | LOCK_NB);
    ::futimens(mark, nullptr); // no older than the claim it marks
    claimStep(ClaimStep::Claimed);
    struct stat mine {};
    struct stat there {};
    int error = 0;
    if (::fstat(claim, &mine) != 0)
        error = errno;
    else if (::lstat(to.constData(), &there) != 0 || !sameFile(mine, there))
        error = EEXIST; // taken meanwhile by someone else: theirs
    else if (::rename(local8(hidden_).constData(), to.constData()) == 0) {
        hidden_.clear();
        claimStep(ClaimStep::Moved);
    } else
        error = errno;
    if (error && error != EEXIST && ::lstat(to.constData(), &there) == 0 && sameFile(mine, there))
        ::unlink(to.constData());
    ::close(claim);
    return error;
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
                hidden = hiddenBeside(
                    path_, QString::number(QRandomGenerator::global()->bounded(0x1000000), 16).rightJustified(6, u'0'));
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
        return named_ && !error_;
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
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    close();
    if (!hidden_.isEmpty()) {
        ::unlink(local8(hidden_).constData());
        hidden_.clear();
    }
    syncFolder(folderOf(path_));
    named_ = true;
    return true;
}

bool NewFile::removeNamed()
{
    if (!named_)
        return false;
    const QByteArray name = local8(path_);
    struct stat st {};
    bool removed = false;
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device_ && st.st_ino == inode_) {
        named_ = false;
        removed = ::unlink(name.constData()) == 0;
    }
    unmark();
    return removed;
}

void NewFile::unmark() { mark_.release(); }

FileMark::FileMark(FileMark&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::exchange(other.name_, QByteArray()))
{}

FileMark& FileMark::operator=(FileMark&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::exchange(other.name_, QByteArray());
    }
    return *this;
}

void FileMark::release()
{
    if (fd_ < 0)
        return;
    ::unlink(name_.constData());
    ::close(fd_);
    fd_ = -1;
    name_.clear();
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

namespace {

// Removes `path` when it is a regular file with no other name, last changed at least `seconds`
// ago, that no program holds (a writer under way holds its file) and, with `empty`, is empty;
// checked on the file opened, which must still be the one under the name.
bool removeIfAbandoned(const QString& path, int seconds, bool empty)
{
    const QByteArray name = local8(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (empty && st.st_size != 0) || st.st_nlink != 1 ||
        std::time(nullptr) - st.st_mtime < seconds)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && (!empty || opened.st_size == 0) &&
        opened.st_nlink == 1 && sameFile(opened, st)) {
        struct stat again {};
        removed = ::lstat(name.constData(), &again) == 0 && sameFile(again, st) && ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

// A claim's mark `mark` no program holds any longer, at least `seconds` old: the empty file it
// claimed `name` goes (the program never moved its file there), then the mark. A name holding a
// whole file (moved there before the program ended) keeps it; so does a file newer than the mark
// (made after the program ended). With `copy`, the mark of a copy the program removes itself: the
// copy goes whatever it holds.
void removeAbandonedClaim(const QString& mark, const QString& name, int seconds, bool copy = false)
{
    const QByteArray markName = local8(mark);
    struct stat st {};
    if (::lstat(markName.constData(), &st) != 0 || !S_ISREG(st.st_mode) || std::time(nullptr) - st.st_mtime < seconds)
        return;
    const int fd = ::open(markName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && sameFile(opened, st)) {
        struct stat claimed {};
        const bool mineThere = ::lstat(local8(name).constData(), &claimed) == 0 && S_ISREG(claimed.st_mode) &&
                               (copy || claimed.st_size == 0) && markedBy(claimed, opened);
        if (!mineThere || removeIfAbandoned(name, 0, !copy))
            ::unlink(markName.constData());
    }
    ::close(fd);
}

// A part-file `entry` that is also one of the program's names (`names`) in the folder, the writer
// cut off between giving the file its name and removing the hidden one: the hidden name goes, the
// file stays whole under the other.
void removeSecondName(const QDir& dir, const QString& entry, const QStringList& entries,
                      const QRegularExpression& names, int seconds)
{
    const QByteArray hidden = local8(dir.filePath(entry));
    struct stat st {};
    if (::lstat(hidden.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2 ||
        std::time(nullptr) - st.st_mtime < seconds)
        return;
    for (const QString& name : entries) {
        struct stat named {};
        if (name != entry && names.match(name).hasMatch() &&
            ::lstat(local8(dir.filePath(name)).constData(), &named) == 0 && S_ISREG(named.st_mode) &&
            sameFile(named, st)) {
            struct stat again {};
            if (::lstat(hidden.constData(), &again) == 0 && sameFile(again, st))
                ::unlink(hidden.constData());
            return;
        }
    }
}

} // namespace

bool removeAbandonedEmpty(const QString& path, int seconds) { return removeIfAbandoned(path, seconds, true); }

void removeAbandonedIn(const QString& folder, const QRegularExpression& names, int seconds)
{
    // ".NAME.XXXXXX" (a part-file), ".NAME.presa" (a claim's mark) or ".NAME.copia" (the mark of a
    // copy); never ".NAME.attesa", the mark of a print file waiting for its script.
    static const QRegularExpression hidden(QStringLiteral("^\\.(.+)\\.([A-Za-z0-9]{6}|presa|copia)$"));
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    // The part-files first: a file that lost its second name there is one a mark then clears.
    for (const bool marks : {false, true}) {
        for (const QString& entry : entries) {
            const QRegularExpressionMatch m = hidden.match(entry);
            if (!m.hasMatch() || m.captured(2) == QLatin1String("attesa") || !names.match(m.captured(1)).hasMatch())
                continue;
            const bool mark = m.captured(2) == kClaimMark || m.captured(2) == kCopyMark;
            if (mark != marks)
                continue;
            if (mark)
                removeAbandonedClaim(dir.filePath(entry), dir.filePath(m.captured(1)), seconds,
                                     m.captured(2) == kCopyMark);
            else if (!removeIfAbandoned(dir.filePath(entry), seconds, false))
                removeSecondName(dir, entry, entries, names, seconds);
        }
    }
}

void removeAbandonedParts(const QString& base, int seconds)
{
    const QFileInfo info(base);
    // The names NewFile gives for `base`: bare, with _1 to _99, with ".pdf" or "~".
    const QRegularExpression names(QStringLiteral("^") + QRegularExpression::escape(info.fileName()) +
                                   QStringLiteral("(_[1-9][0-9]?)?(\\.[pP][dD][fF]|~)?$"));
    removeAbandonedIn(info.absolutePath(), names, seconds);
}

void setFileSystemForTests(FileSystemForTests fileSystem) { fileSystemForTests = fileSystem; }

void setRoomForTests(qint64 bytes) { roomForTests = bytes; }

void onWriteForTests(std::function<void(const NewFile&)> hook) { writeHookForTests = std::move(hook); }

void onClaimStepForTests(std::function<void(ClaimStep)> hook) { claimHookForTests = std::move(hook); }

void failStepForTests(OutputStep step, int error)
{
    (step == OutputStep::Sync ? syncErrorForTests : closeErrorForTests) = error;
}

} // namespace os
