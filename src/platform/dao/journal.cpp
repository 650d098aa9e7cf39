// Hot journals: a journal left by a change cut off is played back only into the file it was
// written for. SQLite plays back whatever journal stands beside a file under its name; a copy put
// in the file's place after the cut (removed and copied, copied over, an older copy moved there)
// would have saved rows undone by another file's pages.
#include "platform/dao/dao_internal.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <mutex>
#include <utility>

namespace dao::detail {

namespace {

const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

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

// Bytes of a file from `at` (fewer at its end; null when it cannot be read), and its size.
struct FileBytes {
    std::function<QByteArray(qint64 at, qint64 bytes)> read;
    qint64 size = -1;
};

// Whether a hot journal was written for the file as it stands. The journal's header gives the
// page size and the number of pages the file had when the change began; its records hold the pages
// the change wrote as they were before, each once, page 1 among them as soon as the change touched
// it (at the latest when it committed, as the commit counts itself in page 1). The file's page 1
// then still is that image (nothing of it written yet), or holds the next change counter (the
// commit wrote it). With no image of page 1, only a journal that plays no page back into a file
// of the size it recorded is shown to be its file's: its playback changes nothing.
bool journalBelongs(const FileBytes& journal, const FileBytes& file)
{
    const QByteArray head = journal.read(0, 28);
    if (head.size() < 28 || !head.startsWith(kJournalMagic))
        return false;
    const quint32 pages = journalInt(head, 16), sector = journalInt(head, 20), pageSize = journalInt(head, 24);
    if (!powerOfTwoIn(pageSize, 512, 65536) || !powerOfTwoIn(sector, 32, 65536))
        return false;
    const QByteArray page1 = file.read(0, pageSize);
    if (headerPageSize(page1) != pageSize || page1.size() != qsizetype(pageSize))
        return false;

    // The segments as SQLite plays them back: each header's count of records synced (all of them
    // for a journal written without syncs), ended by a record whose checksum fails; those written
    // after the last sync are read too, for the image of page 1 only.
    const qint64 record = 8 + qint64(pageSize);
    QByteArray image;
    bool playsBack = false;
    for (qint64 at = 0;;) {
        const QByteArray h = at == 0 ? head : journal.read(at, 28);
        if (h.size() < 28 || !h.startsWith(kJournalMagic))
            break;
        quint32 count = journalInt(h, 8);
        const quint32 nonce = journalInt(h, 12);
        qint64 pos = at + sector;
        const bool unsynced = count == 0xffffffffu;
        if (unsynced)
            count = quint32(std::max<qint64>(0, (journal.size - pos) / record));
        for (quint32 k = 0; count == 0 || k < count; ++k) {
            if (pos + record > journal.size)
                break;
            const QByteArray r = journal.read(pos, record);
            if (r.size() != record)
                break;
            const quint32 page = journalInt(r, 0);
            quint32 sum = nonce;
            for (qint64 i = qint64(pageSize) - 200; i > 0; i -= 200)
                sum += quint8(r[4 + i]);
            if (page == 0 || sum != journalInt(r, 4 + pageSize))
                break;
            if (count != 0 && page <= pages)
                playsBack = true;
            if (page == 1 && image.isNull())
                image = r.mid(4, pageSize);
            pos += record;
        }
        if (count == 0 || unsynced)
            break;
        at = ((pos - 1) / sector + 1) * sector;
    }

    const quint32 counter = journalInt(page1, 24);
    if (!image.isNull()) {
        const quint32 was = journalInt(image, 24);
        // The page count it keeps (valid when written with the counter) is the journal's.
        if (headerPageSize(image) != pageSize || (journalInt(image, 92) == was && journalInt(image, 28) != pages))
            return false;
        return (counter == was && page1 == image) || counter == was + 1;
    }
    const bool keptCount = journalInt(page1, 92) != counter || journalInt(page1, 28) == pages;
    return !playsBack && keptCount && file.size == qint64(pages) * pageSize;
}

// The journal refused last on this thread.
thread_local QString refusedJournal;

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// SQLite opens a hot journal for reading and writing, without creating it, once it holds the file
// exclusively to play it back: judged there, under that lock, read through SQLite's own handles
// (a descriptor of the data file opened and closed here would drop the locks SQLite holds on it).
int openJudged(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    sqlite3_vfs* real = realVfs(vfs);
    const int rc = real->xOpen(real, name, f, flags, outFlags);
    const bool hot =
        (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_READWRITE) && !(flags & SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK || !name || !hot)
        return rc;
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

// The rest as SQLite's own.
int vfsDelete(sqlite3_vfs* v, const char* n, int sync) { return realVfs(v)->xDelete(realVfs(v), n, sync); }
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
        vfs.szOsFile = real->szOsFile;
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
    fr.read = [&canonical](qint64 at, qint64 bytes) {
        return at == 0 ? readFileHead(canonical, int(bytes)) : QByteArray();
    };
    return !journalBelongs(jr, fr);
}

void refuseForeignJournal(const QString& lead, const QString& journal)
{
    raise(errCannotOpen, QStringLiteral("%1: il file di giornale '%2' accanto ad esso non è stato scritto per questo "
                                        "file (il file è stato copiato o sostituito dopo una modifica interrotta): "
                                        "riportato nel file, ne cancellerebbe modifiche salvate. Spostare '%2' in "
                                        "un'altra cartella e riprovare.")
                             .arg(lead, journal));
}

} // namespace dao::detail
