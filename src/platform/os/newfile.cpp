#include "platform/os/newfile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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
int cutErrorForTests = 0;
std::function<void(const NewFile&)> writeHookForTests;
std::function<void(ClaimStep)> claimHookForTests;
QByteArray computerForTests;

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
// The tail of a hidden part-file (".NAME.XXXXXX.parte"): the six characters mkostemps makes, then
// a word of the program's, so that no file of the user's is taken for one.
const QString kPartTail = QStringLiteral("XXXXXX.parte");
constexpr int kPartSuffix = 6; // ".parte"
// Seconds a file system that keeps times to two seconds (FAT) may round a file's last change.
constexpr qint64 kFatSlack = 2;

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

// The hidden part-file name `tail` (six characters) beside `path`.
QString partBeside(const QString& path, const QString& six) { return hiddenBeside(path, six + kPartTail.mid(6)); }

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

// True when this program holds the file at `path` open (a share refuses to rename or remove it).
bool openHere(const QByteArray& path)
{
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0)
        return false;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return false;
    bool open = false;
    while (const dirent* e = ::readdir(fds)) {
        struct stat st {};
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && fd != ::dirfd(fds) && ::fstat(fd, &st) == 0 && st.st_ino == named.st_ino &&
            st.st_dev == named.st_dev)
            open = true;
    }
    ::closedir(fds);
    return open;
}

bool shareForTests() { return fileSystemForTests == FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename; }

// Renames and removals as the file system takes them: 0 or the system's error number.
int renameFile(const QByteArray& from, const QByteArray& to)
{
    if (shareForTests() && (openHere(from) || openHere(to)))
        return EBUSY;
    if (::rename(from.constData(), to.constData()) != 0)
        return errno;
    struct stat st {};
    if (shareForTests() && ::lstat(to.constData(), &st) == 0) {
        // As the share's server sets the last change again (a fraction of a second later).
        struct timespec volte[2] = {{0, UTIME_OMIT}, st.st_mtim};
        volte[1].tv_nsec += 150'000'000;
        if (volte[1].tv_nsec >= 1'000'000'000) {
            volte[1].tv_nsec -= 1'000'000'000;
            ++volte[1].tv_sec;
        }
        ::utimensat(AT_FDCWD, to.constData(), volte, AT_SYMLINK_NOFOLLOW);
    }
    return 0;
}

int removeFile(const QByteArray& name)
{
    if (shareForTests() && openHere(name))
        return EBUSY;
    return ::unlink(name.constData()) == 0 ? 0 : errno;
}

// Removes `name` while it is still the file `fd` holds open, and closes `fd`: removed first (FAT
// through FUSE can hang on a file removed just after its last close), closed first only where the
// removal is refused for the file being open (a share: EBUSY).
void removeAndClose(int fd, const QByteArray& name)
{
    struct stat held {};
    struct stat there {};
    const auto same = [&] {
        return ::lstat(name.constData(), &there) == 0 && there.st_ino == held.st_ino && there.st_dev == held.st_dev;
    };
    const bool known = ::fstat(fd, &held) == 0;
    if (known && same() && removeFile(name) == EBUSY) {
        ::close(fd);
        if (same())
            removeFile(name);
        return;
    }
    ::close(fd);
}

// A file system that gives no file a second name (FAT, exFAT, a share): not a refusal of access.
bool noLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }
// A rename that cannot refuse to replace on this file system.
bool noExclusiveRename(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_ino == b.st_ino && a.st_dev == b.st_dev; }

FileIdentity identityOf(const struct stat& st)
{
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.seconds = st.st_mtim.tv_sec;
    id.nanoseconds = st.st_mtim.tv_nsec;
    return id;
}

// Octal escapes of the mount table ("\040" for a blank) undone.
QByteArray unescapeMount(const QByteArray& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\\' && i + 3 < text.size()) {
            bool ok = false;
            const int c = text.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// The kind of the FUSE file system the file `path` lies on, from the mount table, at the deepest
// mount point above the file ("fuse.fusefat", "fuseblk"); "" when it cannot be read.
QByteArray fuseKind(const QByteArray& path)
{
    char real[PATH_MAX];
    if (!::realpath(path.constData(), real))
        return {};
    const QByteArray file(real);
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QByteArray best;
    QByteArray kind;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        const QByteArray point = unescapeMount(fields.at(4));
        const bool above = point == "/" || file == point || file.startsWith(point + '/');
        if (above && point.size() >= best.size()) {
            best = point;
            kind = fields.at(dash + 1);
        }
    }
    return kind;
}

// The file system magic numbers statfs gives that linux/magic.h leaves out.
constexpr quint32 kExfatMagic = 0x2011BAB0;
constexpr quint32 kCifsMagic = 0xFF534D42;
constexpr quint32 kSmb2Magic = 0xFE534D42;

// What the file system of `path` keeps of a file while it stands.
struct Keeps {
    bool known = false;  // statfs answered
    bool numbers = true; // its device and file number
    bool fat = false;    // its last change to two seconds only (FAT)
    qint64 slack = 0;    // seconds its last change may move though the file is unchanged
};

Keeps keepsOf(const QByteArray& path)
{
    Keeps keeps;
    if (shareForTests()) {
        keeps = {true, false, false, kFatSlack};
        return keeps;
    }
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0)
        return keeps;
    keeps.known = true;
    const auto type = quint32(fs.f_type);
    if (type == MSDOS_SUPER_MAGIC) {
        // FAT numbers a file anew each time it is read from the disk.
        keeps = {true, false, true, kFatSlack};
    } else if (type == kExfatMagic) {
        keeps.numbers = false;
    } else if (type == kCifsMagic || type == kSmb2Magic || type == SMB_SUPER_MAGIC) {
        // The server sets the last change again when the file is closed or renamed.
        keeps = {true, false, false, kFatSlack};
    } else if (type == FUSE_SUPER_MAGIC) {
        // The FUSE library numbers the files it serves by the names they are reached by.
        keeps.numbers = false;
        const QByteArray kind = fuseKind(path);
        if (kind.contains("fat") && !kind.contains("exfat"))
            keeps = {true, false, true, kFatSlack};
        else if (kind.contains("smb") || kind.contains("cifs"))
            keeps.slack = kFatSlack;
    }
    return keeps;
}

// The SHA-256 of the `size` bytes of the file open as `fd`, never read past them (FAT through FUSE
// can loop there); "" when they cannot all be read.
QByteArray contentDigest(int fd, qint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, block.data(), size_t(std::min<qint64>(block.size(), size - got)), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        hash.addData(QByteArrayView(block.constData(), n));
        got += n;
    }
    return hash.result();
}

// The content of the file `st` at `path` (or open as `fd`, -1 when it is not), while it is still
// that file.
QByteArray contentDigestAt(const QByteArray& path, const struct stat& st, int fd)
{
    const int own = fd >= 0 ? -1 : ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int use = fd >= 0 ? fd : own;
    struct stat opened {};
    QByteArray digest;
    if (use >= 0 && ::fstat(use, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev &&
        opened.st_size == st.st_size)
        digest = contentDigest(use, st.st_size);
    if (own >= 0)
        ::close(own);
    return digest;
}

// The identity of the file `st` at `path` (open as `fd`, or -1), its content with it.
FileIdentity identityWithContent(const QByteArray& path, const struct stat& st, int fd)
{
    FileIdentity id = identityOf(st);
    id.digest = contentDigestAt(path, st, fd);
    return id;
}

// The file `st` at `path` (open as `fd`, or -1) is the one `id` names, unchanged since (isFile).
bool unchanged(const struct stat& st, const FileIdentity& id, const QByteArray& path, int fd = -1)
{
    if (!id.known() || !S_ISREG(st.st_mode) || quint64(st.st_dev) != id.device || st.st_size != id.size)
        return false;
    const bool sameNumber = quint64(st.st_ino) == id.inode;
    const bool sameTime = st.st_mtim.tv_sec == id.seconds && st.st_mtim.tv_nsec == id.nanoseconds;
    if (sameNumber && sameTime)
        return true;
    const Keeps keeps = keepsOf(path);
    if (!keeps.known || (!sameNumber && keeps.numbers))
        return false;
    if (!sameTime && (keeps.slack == 0 || std::abs(qint64(st.st_mtim.tv_sec) - id.seconds) > keeps.slack))
        return false;
    // A mark of an earlier version, which knows no content: FAT's rounding of the same file only.
    if (id.digest.isEmpty())
        return sameNumber && keeps.fat;
    return contentDigestAt(path, st, fd) == id.digest;
}

// The file at `name` (not through a link) is the one `id` names, unchanged.
bool unchangedAt(const QByteArray& name, const FileIdentity& id)
{
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && unchanged(st, id, name);
}

// `record` written once into the new mark `name` that `held` holds; false when it could not be
// (the mark then names no file, and the sweep leaves whatever it marks).
bool writeMark(const QByteArray& name, int held, const MarkRecord& record)
{
    // Through a descriptor of its own, closed at once: the mark held is never one being written
    // when its program ends (FAT through FUSE can hang on such a file).
    const QByteArray text = markText(record);
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat mine {};
    struct stat st {};
    bool ok = ::fstat(held, &mine) == 0 && ::fstat(fd, &st) == 0 && sameFile(mine, st);
    qint64 written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::pwrite(fd, text.constData() + written, size_t(text.size() - written), written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += n;
    }
    return ::close(fd) == 0 && ok;
}

MarkRecord readMarkFd(int fd)
{
    // Never past its end (FAT through FUSE can loop there).
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0)
        return {};
    QByteArray text(qsizetype(std::min<off_t>(st.st_size, 4096)), '\0');
    qint64 got = 0;
    while (got < text.size()) {
        const ssize_t n = ::pread(fd, text.data() + got, size_t(text.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    text.truncate(got);
    MarkRecord record;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() >= 2 && w.at(0) == "computer")
            record.owner.computer = w.at(1);
        else if (w.size() >= 2 && w.at(0) == "process") {
            record.owner.process = w.at(1).toLongLong();
            record.owner.start = w.size() >= 3 ? w.at(2) : QByteArray();
        } else if ((w.size() == 6 || w.size() == 7) && w.at(0) == "file") {
            bool ok[5] = {};
            FileIdentity id;
            id.device = w.at(1).toULongLong(&ok[0]);
            id.inode = w.at(2).toULongLong(&ok[1]);
            id.size = w.at(3).toLongLong(&ok[2]);
            id.seconds = w.at(4).toLongLong(&ok[3]);
            id.nanoseconds = w.at(5).toLongLong(&ok[4]);
            if (w.size() == 7)
                id.digest = QByteArray::fromHex(w.at(6));
            if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
                record.file = id;
        } else if (!line.trimmed().isEmpty() && record.extra.isEmpty())
            record.extra = line.trimmed();
    }
    return record;
}

// The start of the process `pid` of this computer: the boot and the tick it started at; "" when
// there is no such process (or only what is left of one that ended).
QByteArray processStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    if (end < 0)
        return {};
    const QList<QByteArray> fields = text.mid(end + 2).split(' ');
    // From the state (the third field): the start is the twenty-second.
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return {};
    static const QByteArray boot = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }();
    return boot + ':' + fields.at(19);
}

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
    digest_ = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    digested_ = 0;
    const QByteArray folder = local8(folderOf(name));
    int fd = openUnnamed(folder);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a hidden name of its own, made readable as a new
        // file is.
        QByteArray hidden = local8(hiddenBeside(name, kPartTail));
        fd = ::mkostemps(hidden.data(), kPartSuffix, O_CLOEXEC);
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
            removeFile(local8(hidden_));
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
    // The content is known only while it is written in order, each byte once.
    if (digested_ >= 0 && pos() != digested_)
        digested_ = -1;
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
    if (digested_ >= 0 && digest_) {
        digest_->addData(QByteArrayView(data, written));
        digested_ += written;
    }
    if (roomForTests >= 0)
        roomForTests -= written;
    if (!error_ && written < len)
        fail(ENOSPC);
    return error_ && written == 0 ? -1 : written;
}

// The file given the name `name`, beside its mark when it is a copy the program removes itself.
// The mark comes first and names this program and the file as written: a program ended before the
// file has the name leaves a mark that names no file there, and the file found there stays.
int NewFile::link(const QString& name)
{
    if (!temporary_)
        return linkOnly(name);
    const QByteArray markName = local8(hiddenBeside(name, kCopyMark));
    const int mark = openMark(markName);
    if (mark < 0)
        return errno; // EEXIST: the name is claimed, or a mark left that the leftover rule clears
    writeMark(markName, mark, MarkRecord{markOwner(), written_, {}});
    claimStep(ClaimStep::CopyMarked);
    const int error = linkOnly(name);
    if (error) {
        removeAndClose(mark, markName);
        return error;
    }
    mark_.release();
    mark_.fd_ = mark;
    mark_.name_ = markName;
    mark_.file_ = written_;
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
// (made only where nothing stands), then the whole file moved over that one. The mark comes first
// (".NAME.presa", held while it lasts, empty), then the claim, then the mark's record naming the
// claim: a program ended before the claim leaves an empty mark that goes alone; ended before the
// record, an empty file nothing proves its own, which stays (it may as well be the user's: later
// files take the next name); ended between the record and the move, an empty file the leftover rule
// knows for the program's by its mark, and clears; ended after the move, a whole file its mark no
// longer names, which stays.
int NewFile::claimAndMove(const QString& name)
{
    const QByteArray markName = local8(hiddenBeside(name, kClaimMark));
    const int mark = openMark(markName);
    if (mark < 0)
        return errno; // EEXIST: another program claims the name now, or left a mark the rule clears
    claimStep(ClaimStep::Marked);
    const int error = claimMarked(name, mark, markName);
    removeAndClose(mark, markName);
    return error;
}

int NewFile::claimMarked(const QString& name, int mark, const QByteArray& markName)
{
    const QByteArray to = local8(name);
    int claim = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0)
        return errno;
    claimStep(ClaimStep::ClaimMade);
    struct stat mine {};
    if (::fstat(claim, &mine) != 0) {
        const int error = errno;
        ::close(claim);
        return error;
    }
    // The claim named in its mark, with its owner, before anything is moved over it (one write:
    // a program ended before it leaves a mark that names nothing, and the claim stays).
    FileIdentity claimed = identityOf(mine);
    claimed.digest = QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256);
    writeMark(markName, mark, MarkRecord{markOwner(), claimed, {}});
    ::flock(claim, LOCK_EX | LOCK_NB);
    claimStep(ClaimStep::Claimed);
    struct stat there {};
    int error = 0;
    if (::lstat(to.constData(), &there) != 0 || !sameFile(mine, there))
        error = EEXIST; // taken meanwhile by someone else: theirs
    else {
        error = renameFile(local8(hidden_), to);
        if (error == EBUSY) {
            // A share refuses to replace a file still open, or to move one: both closed first.
            ::close(std::exchange(claim, -1));
            close();
            if (::lstat(to.constData(), &there) != 0 || !sameFile(mine, there))
                error = EEXIST;
            else
                error = renameFile(local8(hidden_), to);
        }
        if (!error) {
            hidden_.clear();
            claimStep(ClaimStep::Moved);
        }
    }
    if (claim >= 0)
        ::close(claim);
    if (error && error != EEXIST && ::lstat(to.constData(), &there) == 0 && sameFile(mine, there))
        removeFile(to);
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
                hidden = partBeside(
                    path_, QString::number(QRandomGenerator::global()->bounded(0x1000000), 16).rightJustified(6, u'0'));
                error = link(hidden);
            }
            if (error)
                return error;
        }
        int error = renameFile(local8(hidden), local8(path_));
        if (error == EBUSY) {
            close(); // a share refuses to move a file still open
            error = renameFile(local8(hidden), local8(path_));
        }
        if (!error) {
            hidden_.clear();
            return 0;
        }
        if (hidden_.isEmpty())
            removeFile(local8(hidden));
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
        // The file as its marks name it: naming changes none of this.
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            written_ = identityOf(st);
            if (digest_ && digested_ == st.st_size)
                written_.digest = digest_->result();
        } else {
            fail(errno);
        }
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
        removeFile(local8(hidden_));
        hidden_.clear();
    }
    syncFolder(folderOf(path_));
    named_ = true;
    claimStep(ClaimStep::Named);
    return true;
}

bool NewFile::removeNamed()
{
    if (!named_)
        return false;
    const QByteArray name = local8(path_);
    struct stat st {};
    bool removed = false;
    // The file as written (isFile), or under its number still with its bytes (its last change set
    // since): the number alone is no proof, as a file written at the name since may take the number
    // the system freed (ext4 gives it again at once).
    const auto sameBytes = [&] {
        return quint64(st.st_dev) == written_.device && quint64(st.st_ino) == written_.inode &&
               st.st_size == written_.size && !written_.digest.isEmpty() &&
               contentDigestAt(name, st, -1) == written_.digest;
    };
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && (unchanged(st, written_, name) || sameBytes())) {
        named_ = false;
        removed = removeFile(name) == 0;
    }
    unmark();
    return removed;
}

void NewFile::unmark() { mark_.release(); }

FileMark::FileMark(FileMark&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::exchange(other.name_, QByteArray())),
      file_(std::exchange(other.file_, FileIdentity()))
{}

FileMark& FileMark::operator=(FileMark&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::exchange(other.name_, QByteArray());
        file_ = std::exchange(other.file_, FileIdentity());
    }
    return *this;
}

void FileMark::release()
{
    if (fd_ < 0)
        return;
    removeAndClose(fd_, name_);
    fd_ = -1;
    name_.clear();
    file_ = {};
}

void NewFile::drop()
{
    if (isOpen())
        close();
    if (!hidden_.isEmpty()) {
        removeFile(local8(hidden_));
        hidden_.clear();
    }
}

int replaceFile(const QString& path, const QByteArray& data, FileIdentity* written)
{
    NewFile file;
    if (written)
        *written = {};
    if (const int error = file.createReplacing(path))
        return error;
    if (!data.isEmpty())
        file.write(data);
    file.finish();
    if (written)
        *written = file.written();
    return file.systemError();
}

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

namespace {

// Removes the part-file `path` when it is a regular file with no other name, last changed at least
// `seconds` ago, that no program holds (a writer under way holds its file); checked on the file
// opened, which must still be the one under the name.
bool removeAbandonedPart(const QString& path, int seconds)
{
    const QByteArray name = local8(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        std::time(nullptr) - st.st_mtime < seconds)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_nlink == 1 &&
                           sameFile(opened, st);
    if (!abandoned) {
        ::close(fd);
        return false;
    }
    removeAndClose(fd, name);
    return nothingAt(path);
}

// A mark `mark` (a claim's or a copy's) no program holds any longer, at least `seconds` old, whose
// program has ended on this computer: the file it names at `name` goes when it is still that file,
// unchanged (an empty claim the program never moved its file over, a copy it never removed), then
// the mark. Anything else at the name stays: a whole file moved over the claim, a file of the
// user's there before the mark or made after. A mark another computer made is never judged here;
// one cut off before it named its owner names no file, and goes alone.
void removeAbandonedMark(const QString& mark, const QString& name, int seconds)
{
    const QByteArray markName = local8(mark);
    struct stat st {};
    if (::lstat(markName.constData(), &st) != 0 || !S_ISREG(st.st_mode) || std::time(nullptr) - st.st_mtime < seconds)
        return;
    const int fd = ::open(markName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || !sameFile(opened, st)) {
        ::close(fd);
        return;
    }
    const MarkRecord record = readMarkFd(fd);
    const bool blank = opened.st_size == 0;
    if (!blank && !ownerGone(record.owner)) {
        ::close(fd); // its program still runs, or it is another computer's, or unreadable
        return;
    }
    const bool gone = blank || !record.file.known() || removeIfUnchanged(name, record.file) ||
                      !unchangedAt(local8(name), record.file);
    if (gone)
        removeAndClose(fd, markName);
    else
        ::close(fd); // its file stays held (a program reads it): the mark waits with it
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
                removeFile(hidden);
            return;
        }
    }
}

} // namespace

void removeAbandonedIn(const QString& folder, const QRegularExpression& names, int seconds)
{
    // ".NAME.XXXXXX.parte" (a part-file), ".NAME.presa" (a claim's mark) or ".NAME.copia" (the mark
    // of a copy), exactly as the program makes them; never ".NAME.attesa", the mark of a print file
    // waiting for its script.
    static const QRegularExpression hidden(QStringLiteral("^\\.(.+)\\.([A-Za-z0-9]{6}\\.parte|presa|copia)$"));
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    // The part-files first: a file that lost its second name there is one a mark then clears.
    for (const bool marks : {false, true}) {
        for (const QString& entry : entries) {
            const QRegularExpressionMatch m = hidden.match(entry);
            if (!m.hasMatch() || !names.match(m.captured(1)).hasMatch())
                continue;
            const bool mark = m.captured(2) == kClaimMark || m.captured(2) == kCopyMark;
            if (mark != marks)
                continue;
            if (mark)
                removeAbandonedMark(dir.filePath(entry), dir.filePath(m.captured(1)), seconds);
            else if (!removeAbandonedPart(dir.filePath(entry), seconds))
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

QByteArray computerName()
{
    if (!computerForTests.isEmpty())
        return computerForTests;
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0])
        return QByteArrayLiteral("localhost");
    // One word: a mark's line holds it whole.
    return QByteArray(name).simplified().replace(' ', '_');
}

MarkOwner markOwner(qint64 pid)
{
    MarkOwner owner;
    owner.computer = computerName();
    owner.process = pid ? pid : qint64(::getpid());
    owner.start = processStart(owner.process);
    return owner;
}

bool ownerGone(const MarkOwner& owner)
{
    if (owner.computer.isEmpty() || owner.process <= 0 || owner.computer != computerName())
        return false;
    const QByteArray now = processStart(owner.process);
    if (!now.isEmpty())
        return now != owner.start; // another process under the same number
    // No process of that number can be read: gone, unless one lives there that this user may not see.
    return ::kill(pid_t(owner.process), 0) != 0 && errno == ESRCH;
}

FileIdentity fileIdentity(const QString& path)
{
    const QByteArray name = local8(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return identityWithContent(name, st, -1);
}

bool isFile(const QString& path, const FileIdentity& identity) { return unchangedAt(local8(path), identity); }

bool removeIfUnchanged(const QString& path, const FileIdentity& identity)
{
    const QByteArray name = local8(path);
    if (!identity.known() || !unchangedAt(name, identity))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    // No program holds it (a writer holds its file), and it has no other name.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_nlink == 1 &&
                      unchanged(opened, identity, name, fd);
    if (!free) {
        ::close(fd);
        return false;
    }
    removeAndClose(fd, name);
    return nothingAt(path);
}

QByteArray markText(const MarkRecord& record)
{
    QByteArray text;
    if (!record.owner.computer.isEmpty()) {
        text = "computer " + record.owner.computer + "\nprocess " + QByteArray::number(record.owner.process);
        if (!record.owner.start.isEmpty())
            text += ' ' + record.owner.start;
        text += '\n';
    }
    if (record.file.known()) {
        const FileIdentity& f = record.file;
        text += "file " + QByteArray::number(f.device) + ' ' + QByteArray::number(f.inode) + ' ' +
                QByteArray::number(f.size) + ' ' + QByteArray::number(f.seconds) + ' ' +
                QByteArray::number(f.nanoseconds);
        if (!f.digest.isEmpty())
            text += ' ' + f.digest.toHex();
        text += '\n';
    }
    if (!record.extra.isEmpty())
        text += record.extra + '\n';
    return text;
}

MarkRecord readMark(const QString& path, FileIdentity* identity)
{
    if (identity)
        *identity = {};
    const QByteArray name = local8(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    MarkRecord record = readMarkFd(fd);
    // The file read, through the same descriptor: never a mark put under the name since.
    struct stat st {};
    if (identity && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        *identity = identityWithContent(name, st, fd);
    ::close(fd);
    return record;
}

void setComputerNameForTests(const QByteArray& name) { computerForTests = name; }

void setFileSystemForTests(FileSystemForTests fileSystem) { fileSystemForTests = fileSystem; }

void setRoomForTests(qint64 bytes) { roomForTests = bytes; }

void onWriteForTests(std::function<void(const NewFile&)> hook) { writeHookForTests = std::move(hook); }

void onClaimStepForTests(std::function<void(ClaimStep)> hook) { claimHookForTests = std::move(hook); }

void failStepForTests(OutputStep step, int error)
{
    (step == OutputStep::Sync    ? syncErrorForTests
     : step == OutputStep::Close ? closeErrorForTests
                                 : cutErrorForTests) = error;
}

int stepFailureForTests(OutputStep step)
{
    return step == OutputStep::Sync    ? syncErrorForTests
           : step == OutputStep::Close ? closeErrorForTests
                                       : cutErrorForTests;
}

} // namespace os
