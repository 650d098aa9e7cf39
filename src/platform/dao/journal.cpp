// Hot journals: a journal left by a change cut off is played back only into the file it was
// written for. SQLite plays back whatever journal stands beside a file under its name; a copy put
// in the file's place after the cut (removed and copied, copied over, another copy moved there)
// would have saved rows undone by another file's pages, or be cut back to the journal's size.
//
// The pairing is shown by a mark. The first header of a journal written here carries, in the
// padding SQLite neither reads nor checks after its first 28 bytes, a random mark of the change
// and the mark page 1 of the file held when the change began (bytes 72-91, reserved by the file
// format and kept by every SQLite writer). The commit writes the change's mark into page 1 with
// the counter it commits. A mark counts while its counter is the file's (a commit of a program
// that writes none leaves it behind): the file holds the change's mark (the commit wrote page 1)
// or still the one it began with, which no copy of another state holds but by a chance of one in
// 2^128. Where the file held no mark that counts when the change began, the change's mark is
// written and synced into it first. A journal that shows no mark (another program's) is played
// back only where it changes nothing.
#include "platform/dao/dao_internal.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace dao::detail {

namespace {

const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

// Where the marks stand: in page 1 the mark and the counter it was written with; in the journal's
// first header the change's mark and page 1's mark as the change began.
constexpr int kPageMarkAt = 72, kMarkBytes = 16, kPageMarkBytes = kMarkBytes + 4;
constexpr int kChangeAt = 28, kBeforeAt = kChangeAt + kMarkBytes, kJournalMarkEnd = kBeforeAt + kPageMarkBytes;

quint32 journalInt(const QByteArray& b, qsizetype at)
{
    return b.size() >= at + 4 ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}

// The page size a database header gives, 0 when it is none.
quint32 headerPageSize(const QByteArray& head)
{
    if (head.size() < 100 || !head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return 0;
    const quint32 n = qFromBigEndian<quint16>(head.constData() + 16);
    return n == 1 ? 65536 : n;
}

bool powerOfTwoIn(quint32 n, quint32 low, quint32 high) { return n >= low && n <= high && (n & (n - 1)) == 0; }

// The mark page 1 holds (its bytes 72-91), null when none counts: written with a counter that is
// no longer the file's (or none written: zeros, no counter of a file that holds a page).
QByteArray pageMark(const QByteArray& head)
{
    if (head.size() < 100 || journalInt(head, kPageMarkAt + kMarkBytes) != journalInt(head, 24))
        return QByteArray();
    return head.mid(kPageMarkAt, kPageMarkBytes);
}

// Bytes of a file from `at` (fewer at its end; null when it cannot be read), and its size.
struct FileBytes {
    std::function<QByteArray(qint64 at, qint64 bytes)> read;
    qint64 size = -1;
};

// Whether a hot journal was written for the file as it stands: the file holds a mark the journal
// gives (above), or playing the journal back changes nothing in it (a journal of a program that
// writes no marks, shown by nothing else).
bool journalBelongs(const FileBytes& journal, const FileBytes& file)
{
    const QByteArray head = journal.read(0, kJournalMarkEnd);
    if (head.size() < 28 || !head.startsWith(kJournalMagic))
        return false;
    const quint32 pages = journalInt(head, 16), sector = journalInt(head, 20), pageSize = journalInt(head, 24);
    if (!powerOfTwoIn(pageSize, 512, 65536) || !powerOfTwoIn(sector, 32, 65536))
        return false;
    const QByteArray page1 = file.read(0, pageSize);
    if (headerPageSize(page1) != pageSize || page1.size() != qsizetype(pageSize))
        return false;

    if (const QByteArray mark = pageMark(page1);
        !mark.isNull() &&
        (mark.first(kMarkBytes) == head.mid(kChangeAt, kMarkBytes) || mark == head.mid(kBeforeAt, kPageMarkBytes)))
        return true;

    // The segments as SQLite plays them back: each header's count of records synced (all of them
    // for a journal written without syncs), ended by a record whose checksum fails; then the file
    // is cut to the page count the first header recorded.
    if (file.size != qint64(pages) * pageSize)
        return false;
    const qint64 record = 8 + qint64(pageSize);
    for (qint64 at = 0;;) {
        const QByteArray h = at == 0 ? head.first(28) : journal.read(at, 28);
        if (h.size() < 28 || !h.startsWith(kJournalMagic))
            return true;
        quint32 count = journalInt(h, 8);
        const quint32 nonce = journalInt(h, 12);
        qint64 pos = at + sector;
        const bool unsynced = count == 0xffffffffu;
        if (unsynced)
            count = quint32(std::max<qint64>(0, (journal.size - pos) / record));
        for (quint32 k = 0; k < count; ++k) {
            if (pos + record > journal.size)
                return true;
            const QByteArray r = journal.read(pos, record);
            if (r.size() != record)
                return true;
            const quint32 page = journalInt(r, 0);
            quint32 sum = nonce;
            for (qint64 i = qint64(pageSize) - 200; i > 0; i -= 200)
                sum += quint8(r[4 + i]);
            if (page == 0 || sum != journalInt(r, 4 + pageSize))
                return true;
            if (page <= pages && file.read(qint64(page - 1) * pageSize, pageSize) != r.mid(4, pageSize))
                return false;
            pos += record;
        }
        if (count == 0 || unsynced)
            return true;
        at = ((pos - 1) / sector + 1) * sector;
    }
}

// ---- the files as the VFS opens them ----------------------------------------------------------

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// A data file or its journal: SQLite's own file, which follows this in the memory SQLite gives.
struct MarkedFile {
    sqlite3_file base;
    sqlite3_file* real;
    MarkedFile* data;      // of a journal: its data file's, null when none
    bool marked;           // of a data file: the last change journaled, its mark known,
    quint32 counterBefore; // the file's change counter when it began
    char mark[kMarkBytes]; // and its mark
};
static_assert(sizeof(MarkedFile) % 8 == 0, "SQLite's own file follows, aligned");

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<MarkedFile*>(f)->real; }

int fileClose(sqlite3_file* f)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xRead(realOf(f), out, n, at);
}
int plainWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xWrite(realOf(f), in, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int fileSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(realOf(f), page, size, extend, out) : SQLITE_IOERR;
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(realOf(f), offset, n, flags) : SQLITE_IOERR;
}
void fileShmBarrier(sqlite3_file* f)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier)
        m->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int remove)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(realOf(f), remove) : SQLITE_OK;
}
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->iVersion >= 3 && m->xFetch)
        return m->xFetch(realOf(f), at, n, out);
    *out = nullptr;
    return SQLITE_OK;
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(realOf(f), at, p) : SQLITE_OK;
}

// A commit writes page 1 with the next change counter: the change's mark goes with it. (A
// rollback writes back the counter the change began with.)
int dataWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at)
{
    auto* m = reinterpret_cast<MarkedFile*>(f);
    const auto* bytes = static_cast<const char*>(in);
    if (!m->marked || at != 0 || n < 100 || qFromBigEndian<quint32>(bytes + 24) != m->counterBefore + 1)
        return plainWrite(f, in, n, at);
    QByteArray page(bytes, n);
    std::memcpy(page.data() + kPageMarkAt, m->mark, kMarkBytes);
    std::memcpy(page.data() + kPageMarkAt + kMarkBytes, bytes + 24, 4);
    return plainWrite(f, page.constData(), n, at);
}

// A change's journal begins with its header: the marks go into it, and a file without a mark that
// counts gets the change's before any page of the change is written.
int journalWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at)
{
    auto* j = reinterpret_cast<MarkedFile*>(f);
    const auto* bytes = static_cast<const char*>(in);
    MarkedFile* d = j->data;
    if (!d || at != 0 || n < kJournalMarkEnd)
        return plainWrite(f, in, n, at);
    QByteArray head(100, '\0');
    const int rc = fileRead(&d->base, head.data(), 100, 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return rc;
    const bool hasPage1 = rc == SQLITE_OK && headerPageSize(head) != 0;
    QByteArray before = pageMark(head);
    QByteArray header(bytes, n);
    char* mark = header.data() + kChangeAt;
    sqlite3_randomness(kMarkBytes, mark);
    d->counterBefore = hasPage1 ? journalInt(head, 24) : 0;
    if (hasPage1 && before.isNull()) {
        // On the disk before any page of the change. Page 1 is written whole as read, but for
        // these 20 bytes no reader looks at (fusefat puts the write after one of part of a page
        // at the wrong place).
        QByteArray page(int(headerPageSize(head)), '\0');
        int wrc = fileRead(&d->base, page.data(), int(page.size()), 0);
        if (wrc == SQLITE_OK) {
            std::memcpy(page.data() + kPageMarkAt, mark, kMarkBytes);
            std::memcpy(page.data() + kPageMarkAt + kMarkBytes, head.constData() + 24, 4);
            wrc = plainWrite(&d->base, page.constData(), int(page.size()), 0);
        }
        if (wrc == SQLITE_OK)
            wrc = fileSync(&d->base, SQLITE_SYNC_NORMAL);
        if (wrc != SQLITE_OK)
            return wrc;
        before = page.mid(kPageMarkAt, kPageMarkBytes);
    }
    if (before.isNull())
        before = QByteArray(kPageMarkBytes, '\0');
    std::memcpy(header.data() + kBeforeAt, before.constData(), kPageMarkBytes);
    std::memcpy(d->mark, mark, kMarkBytes);
    d->marked = true;
    return plainWrite(f, header.constData(), n, at);
}

// SQLite's own methods but for the write.
constexpr sqlite3_io_methods methodsWriting(int (*write)(sqlite3_file*, const void*, int, sqlite3_int64))
{
    return {3,
            fileClose,
            fileRead,
            write,
            fileTruncate,
            fileSync,
            fileSize,
            fileLock,
            fileUnlock,
            fileReservedLock,
            fileControl,
            fileSectorSize,
            fileCharacteristics,
            fileShmMap,
            fileShmLock,
            fileShmBarrier,
            fileShmUnmap,
            fileFetch,
            fileUnfetch};
}
const sqlite3_io_methods kDataMethods = methodsWriting(dataWrite);
const sqlite3_io_methods kJournalMethods = methodsWriting(journalWrite);

// The journal refused last on this thread.
thread_local QString refusedJournal;

// SQLite opens a hot journal for reading and writing, without creating it, once it holds the file
// exclusively to play it back: judged there, under that lock, read through SQLite's own handles
// (a descriptor of the data file opened and closed here would drop the locks SQLite holds on it).
int openJudged(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    sqlite3_vfs* real = realVfs(vfs);
    const bool journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
    if (!journal && !(flags & SQLITE_OPEN_MAIN_DB))
        return real->xOpen(real, name, f, flags, outFlags); // SQLite's own file, in the same place
    auto* m = new (f) MarkedFile{};
    m->real = reinterpret_cast<sqlite3_file*>(m + 1);
    m->real->pMethods = nullptr;
    const int rc = real->xOpen(real, name, m->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        f->pMethods = m->real->pMethods ? &kDataMethods : nullptr; // closed by SQLite all the same
        return rc;
    }
    f->pMethods = journal ? &kJournalMethods : &kDataMethods;
    if (journal && name) {
        sqlite3_file* data = sqlite3_database_file_object(name);
        m->data = data && data->pMethods == &kDataMethods ? reinterpret_cast<MarkedFile*>(data) : nullptr;
    }
    const bool hot = journal && (flags & SQLITE_OPEN_READWRITE) && !(flags & SQLITE_OPEN_CREATE);
    if (!name || !hot)
        return SQLITE_OK;
    const auto through = [](sqlite3_file* file) {
        FileBytes r;
        sqlite3_int64 size = -1;
        if (file && file->pMethods && file->pMethods->xFileSize(file, &size) == SQLITE_OK)
            r.size = size;
        r.read = [file, size](qint64 at, qint64 bytes) {
            if (!file || !file->pMethods || at >= size)
                return QByteArray();
            QByteArray b(std::min<qint64>(bytes, size - at), Qt::Uninitialized);
            return file->pMethods->xRead(file, b.data(), int(b.size()), at) == SQLITE_OK ? b : QByteArray();
        };
        return r;
    };
    if (journalBelongs(through(f), through(sqlite3_database_file_object(name))))
        return SQLITE_OK;
    f->pMethods->xClose(f);
    f->pMethods = nullptr;
    refusedJournal = QString::fromUtf8(name);
    return SQLITE_CANTOPEN;
}

// A journal is removed once its commit is written and the journal closed. A share through FUSE
// (smbnetfs) lets go of a closed file a moment after the close returns and refuses to remove it
// until then (EBUSY): the removal is tried again for a while, or the commit would fail with the
// journal left beside the file.
int vfsDelete(sqlite3_vfs* v, const char* n, int sync)
{
    sqlite3_vfs* real = realVfs(v);
    int rc = real->xDelete(real, n, sync);
    for (int tries = 0; rc != SQLITE_OK && errno == EBUSY && tries < 300; ++tries) {
        real->xSleep(real, 10'000);
        rc = real->xDelete(real, n, sync);
    }
    return rc;
}

// The rest as SQLite's own.
int vfsAccess(sqlite3_vfs* v, const char* n, int flags, int* out)
{
    return realVfs(v)->xAccess(realVfs(v), n, flags, out);
}
int vfsFullPathname(sqlite3_vfs* v, const char* n, int size, char* out)
{
    return realVfs(v)->xFullPathname(realVfs(v), n, size, out);
}
void* vfsDlOpen(sqlite3_vfs* v, const char* n) { return realVfs(v)->xDlOpen(realVfs(v), n); }
void vfsDlError(sqlite3_vfs* v, int size, char* out) { realVfs(v)->xDlError(realVfs(v), size, out); }
void (*vfsDlSym(sqlite3_vfs* v, void* h, const char* n))(void) { return realVfs(v)->xDlSym(realVfs(v), h, n); }
void vfsDlClose(sqlite3_vfs* v, void* h) { realVfs(v)->xDlClose(realVfs(v), h); }
int vfsRandomness(sqlite3_vfs* v, int size, char* out) { return realVfs(v)->xRandomness(realVfs(v), size, out); }
int vfsSleep(sqlite3_vfs* v, int us) { return realVfs(v)->xSleep(realVfs(v), us); }
int vfsCurrentTime(sqlite3_vfs* v, double* t) { return realVfs(v)->xCurrentTime(realVfs(v), t); }
int vfsLastError(sqlite3_vfs* v, int size, char* out) { return realVfs(v)->xGetLastError(realVfs(v), size, out); }
int vfsCurrentTime64(sqlite3_vfs* v, sqlite3_int64* t) { return realVfs(v)->xCurrentTimeInt64(realVfs(v), t); }

} // namespace

const char* journalCheckingVfs()
{
    static const char* const name = "sarvelex";
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(MarkedFile)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = name;
        vfs.pAppData = real;
        vfs.xOpen = openJudged;
        vfs.xDelete = vfsDelete;
        vfs.xAccess = vfsAccess;
        vfs.xFullPathname = vfsFullPathname;
        vfs.xDlOpen = vfsDlOpen;
        vfs.xDlError = vfsDlError;
        vfs.xDlSym = vfsDlSym;
        vfs.xDlClose = vfsDlClose;
        vfs.xRandomness = vfsRandomness;
        vfs.xSleep = vfsSleep;
        vfs.xCurrentTime = vfsCurrentTime;
        vfs.xGetLastError = vfsLastError;
        vfs.xCurrentTimeInt64 = vfsCurrentTime64;
        sqlite3_vfs_register(&vfs, 0);
    });
    return name;
}

QString takeRefusedJournal() { return std::exchange(refusedJournal, QString()); }

bool hotJournalForeign(const QString& journal, const QString& canonical)
{
    QFile j(journal);
    if (!j.open(QIODevice::ReadOnly))
        return false; // SQLite cannot play it back either
    FileBytes jr;
    jr.size = j.size();
    jr.read = [&j](qint64 at, qint64 bytes) { return j.seek(at) ? j.read(bytes) : QByteArray(); };
    FileBytes fr;
    fr.size = QFileInfo(canonical).size();
    fr.read = [&canonical](qint64 at, qint64 bytes) { return readFileBytes(canonical, at, int(bytes)); };
    return !journalBelongs(jr, fr);
}

// Whether a journal carries a change's mark: one without is another program's (or an older
// version's), which nothing shows to be the file's or not.
bool journalMarked(const QString& journal)
{
    QFile j(journal);
    if (!j.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = j.read(kBeforeAt);
    return head.size() < kBeforeAt || !head.startsWith(kJournalMagic) ||
           head.mid(kChangeAt, kMarkBytes).count('\0') != kMarkBytes;
}

void refuseForeignJournal(const QString& lead, const QString& journal)
{
    // Another program's journal may be the file's own, its change cut off: moving it away would
    // leave that change half written, so the program that wrote it is named first.
    if (!journalMarked(journal))
        raise(errCannotOpen,
              QStringLiteral("%1: il file di giornale '%2' accanto ad esso è di un altro programma e nulla mostra che "
                             "sia stato scritto per questo file: riportato nel file, potrebbe cancellarne modifiche "
                             "salvate. Aprire il file con il programma che ha scritto il giornale; se invece il file "
                             "è stato copiato o sostituito dopo una modifica interrotta, spostare '%2' in un'altra "
                             "cartella e riprovare.")
                  .arg(lead, journal));
    raise(errCannotOpen, QStringLiteral("%1: il file di giornale '%2' accanto ad esso non è stato scritto per questo "
                                        "file (il file è stato copiato o sostituito dopo una modifica interrotta): "
                                        "riportato nel file, ne cancellerebbe modifiche salvate. Spostare '%2' in "
                                        "un'altra cartella e riprovare.")
                             .arg(lead, journal));
}

} // namespace dao::detail
