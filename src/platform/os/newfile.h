#pragma once
// Files written whole or not at all. A new file is written unnamed in the folder of its name (where
// the file system has no unnamed files: under a hidden name of its own there, ".NAME.XXXXXX", NAME
// cut short where that would be too long), every write straight to the system with its failure
// kept with the system's error number. It takes its name only at finish(), once its data is on the
// disk (fsync) and its close has succeeded: a program cut off while writing, a full disk or a
// failed sync leave nothing under the name, and a file that stood there stays as it was. Where the
// file system gives no file a second name (FAT, exFAT, shares) the hidden file is moved onto its
// name by a rename that refuses to replace, or, where the system has none, onto an empty file of
// its own made there first only where nothing stood.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>

class QCryptographicHash;

namespace os {

// Who made a mark: the computer, the process and the moment that process started (a process id
// alone may be another process's by the next start).
struct MarkOwner {
    QByteArray computer;
    qint64 process = 0;
    QByteArray start; // "" when the process is not (or no longer) there
};
// The process `pid` of this computer (0: this program), as a mark records it.
MarkOwner markOwner(qint64 pid = 0);
// True only for an owner of this computer whose process has ended: a mark of another computer is
// never judged here, and neither is one whose owner cannot be read.
bool ownerGone(const MarkOwner& owner);
// This computer's name, as marks record it.
QByteArray computerName();

// A file as its mark knows it: where it is, and its size, last change and content (SHA-256) after
// its writer's last write. A file changed since, or another put under its name, is not the one
// marked.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    QByteArray digest; // empty when not known (a mark of an earlier version)
    bool known() const { return size >= 0; }
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the regular file `path` (not through a link); an unknown one when there is none.
FileIdentity fileIdentity(const QString& path);
// True while `path` (not through a link) is the file `identity` names, unchanged. Where the file
// system keeps its files' numbers and times (ext4, tmpfs, a bind mount) that is the same device,
// file number, size and last change; FAT rounds the last change to two seconds. Where it does not
// (FAT and exFAT, whose numbers are made anew as a folder is spelled or read again, FUSE file
// systems, which number what they serve themselves, and shares, whose server sets the last change
// again at the close or the rename), the same device and size, the last change within the
// seconds it may move there, and the same content.
bool isFile(const QString& path, const FileIdentity& identity);
// Removes `path` only while it is the file `identity` names, unchanged (isFile), with no other
// name and held by no program; true when removed.
bool removeIfUnchanged(const QString& path, const FileIdentity& identity);

// What a mark holds: its owner, the file it marks (unknown when the owner was cut off before it
// knew the file) and a line of its user's own ("coda 12": the queue's job a print file waits for).
struct MarkRecord {
    MarkOwner owner;
    FileIdentity file;
    QByteArray extra;
    bool valid() const { return !owner.computer.isEmpty() && owner.process > 0; }
};
QByteArray markText(const MarkRecord& record);
// The mark `path`; `identity`, when given, becomes the mark file read (its identity, for removing
// it only while it is still the mark read: removeIfUnchanged).
MarkRecord readMark(const QString& path, FileIdentity* identity = nullptr);

// The mark beside a file the program removes itself once used (".NAME.copia"), held while it
// lasts: a program ended before it removed the file leaves a file the leftover rule clears (only
// that file, unchanged, and only once its program has ended), and a program still holding the mark
// keeps it from every other. It may outlive the NewFile that named the file (NewFile::takeMark).
// Released (removed) when it ends: after the file was removed, or when the file is kept, which is
// then the user's (a file handed to another program is released first).
class FileMark {
public:
    FileMark() = default;
    FileMark(FileMark&& other) noexcept;
    FileMark& operator=(FileMark&& other) noexcept;
    FileMark(const FileMark&) = delete;
    FileMark& operator=(const FileMark&) = delete;
    ~FileMark() { release(); }

    bool held() const { return fd_ >= 0; }
    // Removes the mark: the file it marked is no longer the program's to remove.
    void release();

private:
    friend class NewFile;
    int fd_ = -1;
    QByteArray name_;
    FileIdentity file_;
};

class NewFile : public QFile {
public:
    NewFile() = default;
    // A file never finished is dropped: it takes no name.
    ~NewFile() override;

    // Begins a file to be named `path` only where nothing stands then (never over a file, a folder
    // or a link, never through a link). 0, or the system's error number (the folder missing, not
    // writable, full).
    int create(const QString& path);
    // Begins a file to be named the first free of `base` + `suffix`, then `base`_1 + `suffix` to
    // `base`_99 + `suffix`, looked for again when it takes its name. `path` becomes the first free
    // name now. 0, EEXIST when all one hundred are taken, or the system's error number.
    int createFree(const QString& base, const QString& suffix, QString& path);
    // Begins a file that replaces whatever stands at `path` when it is whole: a link there is
    // replaced itself, the file it leads to is never written. A file it replaces passes on its
    // mode, its group and (for a program that may give files away) its owner; a group it cannot
    // keep takes its rights along. 0 or the system's error number.
    int createReplacing(const QString& path);
    // The name it takes (after finish: the name it took).
    QString path() const { return path_; }
    // The error number of the first failed write, sync, close or naming, 0 when none failed.
    int systemError() const { return error_; }
    // After finish: the file as written (its identity before it took its name), which only this
    // file keeps (an unknown one when it was not named).
    FileIdentity written() const { return named_ ? written_ : FileIdentity(); }
    // Syncs the file to the disk, closes it and gives it its name; false when that or any write
    // before failed (systemError), or when no file was begun: the file is dropped and nothing
    // stands under its name.
    bool finish();
    // Removes the file it named, only while its name still leads to that file (never to one put
    // there since; where the file system numbers its files anew, the file as written: isFile);
    // true when removed.
    bool removeNamed();
    // Drops the file: it takes no name.
    void drop();
    // Before finish: the file is one the program removes itself once used (removeNamed), named
    // beside a mark ".NAME.copia" held while it stands, so that a program ended before removing it
    // leaves a file the leftover rule clears. A marked file kept (never removed) loses its mark
    // when this object ends, unless the mark was taken to outlive it.
    void setTemporary() { temporary_ = true; }
    // After finish: the mark of a file named with setTemporary, for whoever removes the file once
    // this object has ended (an empty mark when there is none).
    FileMark takeMark() { return std::move(mark_); }

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    enum class Naming { Exact, Free, Replace };
    int begin(const QString& folderOf);
    int started(int error);
    int giveName();
    int link(const QString& name);
    int linkOnly(const QString& name);
    int claimAndMove(const QString& name);
    int claimMarked(const QString& name, int mark, const QByteArray& markName);
    void unmark();
    void fail(int error);
    QString path_;
    QString base_;
    QString suffix_;
    QString hidden_; // the hidden name it is written under, "" when unnamed
    Naming naming_ = Naming::Exact;
    int error_ = 0;
    bool named_ = false;
    bool temporary_ = false;
    FileIdentity written_;                       // the file as its last write left it, once synced
    FileMark mark_;                              // the mark of a temporary file named, held while it stands
    std::shared_ptr<QCryptographicHash> digest_; // the content written so far (SHA-256)
    qint64 digested_ = 0;                        // its bytes; -1 once a write went elsewhere than at the end
};

// Writes `data` as the file `path`, replacing what stands there only once the new file is whole
// (NewFile::createReplacing); on a failure the old file stays as it was. 0 or the system's error
// number; `written`, when given, becomes the file as written (NewFile::written; unknown on a
// failure).
int replaceFile(const QString& path, const QByteArray& data, FileIdentity* written = nullptr);

// The system's text of error number `error`.
QString systemErrorText(int error);

// Seconds after which a file of the program that no program holds is a leftover.
constexpr int kLeftoverSeconds = 2;

// Removes what a writer cut off left beside the names `base`, `base`_1 to `base`_99, each bare,
// with ".pdf" or with "~": its hidden part-files (".NAME.XXXXXX.parte"; one that is also the file
// under one of those names loses its hidden name only), where the name was claimed by an empty file
// first, that empty file, known by the claim's mark (".NAME.presa") it finds beside it, and a copy
// the program removes itself, known by its mark (".NAME.copia"). A marked file goes only when it
// is the file its mark names, unchanged, and the mark's program has ended on this computer; part
// -files only when regular, with no other name, held by no program and last changed at least
// `seconds` ago. Never a file of the user's (one with no mark of the program's, empty or not, a wait
// mark ".NAME.attesa", a name the program does not make).
void removeAbandonedParts(const QString& base, int seconds);
// The same for every name of `folder` that `names` matches whole (at start, for a folder whose
// names were never written again since).
void removeAbandonedIn(const QString& folder, const QRegularExpression& names, int seconds);

// For the tests: the file system the new files are written on behaves as one without unnamed
// files (a FUSE view such as bindfs, which gives second names), one without unnamed files and hard
// links (FAT on Linux, which can refuse a rename over a file), or as one that also cannot (a
// share), which also refuses to rename or remove a file still open (EBUSY) and sets a file's last
// change again when it is renamed, as SMB does.
enum class FileSystemForTests { Real, NoUnnamed, NoUnnamedNoLinks, NoUnnamedNoLinksNoExclusiveRename };
void setFileSystemForTests(FileSystemForTests fileSystem);
// For the tests: the name this program gives its computer in its marks (another computer sharing
// the folder); "" for the system's own (the default).
void setComputerNameForTests(const QByteArray& name);
// For the tests: the room left on the disk for the files written from now on, in bytes, all files
// together; a write that does not fit writes what fits and fails as on a full disk (ENOSPC).
// Negative: no limit (the default).
void setRoomForTests(qint64 bytes);
// For the tests: the steps of writing a file after the writes, each made to fail with a system
// error number of its own (0: it does not fail, the default); Cut: every cut of a file rewritten in
// place to a length (the settings file's), as a share through smbnetfs fails it.
enum class OutputStep { Sync, Close, Cut };
void failStepForTests(OutputStep step, int error);
// The error `step` is made to fail with (0: none).
int stepFailureForTests(OutputStep step);
// For the tests: called before every write of a new file, with the file (what stands on the disk
// then is what a program ended at that write leaves). An empty function: none (the default).
void onWriteForTests(std::function<void(const NewFile&)> hook);
// For the tests: called after each step of naming a file by a claim, and after a hidden name was
// given the file's name as a second one (what stands on the disk then is what a program ended
// there leaves). An empty function: none (the default).
// Marked: a claim's mark made, empty; ClaimMade: the empty claim made, its mark not yet naming it;
// Claimed: the mark naming the claim; Moved: the file moved over the claim. CopyMarked: the mark of
// a copy made, the file not yet under the name; Named: the file under its name, beside its mark
// when it has one.
enum class ClaimStep { Marked, ClaimMade, Claimed, Moved, Linked, CopyMarked, Named };
void onClaimStepForTests(std::function<void(ClaimStep)> hook);

} // namespace os
