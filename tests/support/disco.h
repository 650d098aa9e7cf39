#pragma once
// A disk that is really full: a small file system of its own (tmpfs) mounted in a temporary folder,
// where the tests run with the right to mount (root); filled on request, so that the next block
// any file asks for is refused by the system (ENOSPC) as on a full disk.

#include "support/programmi.h"
#include "support/tempdir.h"

#include <QProcess>
#include <QString>

#include <memory>

#include <string>

namespace testsupport {

class DiscoVero {
public:
    explicit DiscoVero(int kilobyte = 512);
    ~DiscoVero();
    DiscoVero(const DiscoVero&) = delete;
    DiscoVero& operator=(const DiscoVero&) = delete;

    // False where no file system can be mounted (the test then says so and is skipped).
    bool montato() const { return montato_; }
    QString path() const { return cartella_.path(); }
    QString file(const QString& nome) const { return cartella_.file(nome); }
    // Fills what is left with a file of its own ("riempimento"): nothing more fits.
    void riempi();
    // Removes that file: the room is back.
    void svuota();

private:
    TempDir cartella_;
    bool montato_ = false;
};

// A real FAT file system (an image made by mkfs.vfat, mounted through FUSE by fusefat) in a
// temporary folder: no unnamed files, no hard links, no rights of its own, as a USB stick is.
// `comeDisco`: the mount table shows it as a plain "fuse" whose source is the image, as ntfs-3g
// shows the disk it reads. `sottotipo`: the mount table types it "fuse.SOTTOTIPO", as another FUSE
// driver names itself.
class DiscoFat {
public:
    explicit DiscoFat(bool comeDisco = false, const QString& sottotipo = {});
    ~DiscoFat();
    DiscoFat(const DiscoFat&) = delete;
    DiscoFat& operator=(const DiscoFat&) = delete;

    // False where it cannot be made or mounted here (the test then says so and is skipped).
    bool montato() const { return montato_; }
    // Not mounted because mkfs.vfat (dosfstools) or fusefat is not installed.
    bool programmaMancante() const { return programmaMancante_; }
    QString path() const { return cartella_.file(QStringLiteral("fat")); }
    QString file(const QString& nome) const { return path() + QLatin1Char('/') + nome; }

private:
    TempDir cartella_;
    bool montato_ = false;
    bool programmaMancante_ = false;
};

// For the cases of what else a FAT through fusefat does (no links, no birth times, names found in
// any case): its data files written while this lasts, as the system's own FAT (vfat) is. Without
// it they are only read: fusefat damages the files it writes.
class FatScrittaComeVfat {
public:
    FatScrittaComeVfat();
    ~FatScrittaComeVfat();
    FatScrittaComeVfat(const FatScrittaComeVfat&) = delete;
    FatScrittaComeVfat& operator=(const FatScrittaComeVfat&) = delete;
};

// A real exFAT file system (an image made by mkfs.exfat on a loop device, mounted through FUSE by
// exfat-fuse) in a temporary folder, as a large USB stick is.
class DiscoExfat {
public:
    DiscoExfat();
    ~DiscoExfat();
    DiscoExfat(const DiscoExfat&) = delete;
    DiscoExfat& operator=(const DiscoExfat&) = delete;

    bool montato() const { return montato_; }
    // Not mounted because mkfs.exfat (exfatprogs), exfat-fuse or losetup is not installed.
    bool programmaMancante() const { return programmaMancante_; }
    QString path() const { return cartella_.file(QStringLiteral("exfat")); }
    QString file(const QString& nome) const { return path() + QLatin1Char('/') + nome; }

private:
    TempDir cartella_;
    QString dispositivo_; // the loop device, "" when none was set up
    bool montato_ = false;
    bool programmaMancante_ = false;
};

// An SMB share of a samba server of its own (smbd, on a loopback address of its own, its folder a
// temporary one), mounted through FUSE by smbnetfs, as a broker reaches a folder of the office's
// server: no unnamed files, no links, no rename that refuses to replace, modes the server makes up.
class CondivisioneSmb {
public:
    CondivisioneSmb();
    ~CondivisioneSmb();
    CondivisioneSmb(const CondivisioneSmb&) = delete;
    CondivisioneSmb& operator=(const CondivisioneSmb&) = delete;

    bool montato() const { return montato_; }
    // Not mounted because smbd (samba) or smbnetfs is not installed.
    bool programmaMancante() const { return programmaMancante_; }
    // The share as smbnetfs shows it.
    QString path() const { return percorso_; }
    QString file(const QString& nome) const { return path() + QLatin1Char('/') + nome; }
    // The folder the server shares, as the server's own disk holds it.
    QString cartellaServer() const { return cartella_.file(QStringLiteral("condivisa")); }

private:
    TempDir cartella_;
    QString percorso_;
    std::unique_ptr<QProcess> server_;
    bool montato_ = false;
    bool programmaMancante_ = false;
};

// A view of a folder through FUSE (bindfs) in a temporary folder: the same files reached by a second
// road, as a user's FUSE mount of a local folder gives them.
class VistaFuse {
public:
    explicit VistaFuse(const QString& sorgente);
    ~VistaFuse();
    VistaFuse(const VistaFuse&) = delete;
    VistaFuse& operator=(const VistaFuse&) = delete;

    bool montato() const { return montato_; }
    // Not mounted because bindfs is not installed.
    bool programmaMancante() const { return programmaMancante_; }
    QString path() const { return cartella_.path(); }
    QString file(const QString& nome) const { return cartella_.file(nome); }

private:
    TempDir cartella_;
    bool montato_ = false;
    bool programmaMancante_ = false;
};

} // namespace testsupport

// Ends the case where the file system cannot be mounted: a skip, a failure in CI (which runs as
// root, where it can).
#define SARVEL_DISCO_NON_MONTATO(motivo)                                                                               \
    do {                                                                                                               \
        if (::testsupport::InCI()) {                                                                                   \
            GTEST_FAIL() << motivo;                                                                                    \
        } else {                                                                                                       \
            GTEST_SKIP() << motivo;                                                                                    \
        }                                                                                                              \
    } while (false)

// Ends the case where no file system of its own can be mounted.
#define SARVEL_DISCO_VERO(disco)                                                                                       \
    do {                                                                                                               \
        if (!(disco).montato())                                                                                        \
            SARVEL_DISCO_NON_MONTATO("no tmpfs can be mounted here (the tests are not run as root)");                  \
    } while (false)

// Ends the case where a file system of a program of its own cannot be mounted (`disco` a DiscoFat
// or a VistaFuse): one missing for want of its programs fails in CI.
#define SARVEL_MONTATO(disco, mancante, nonMontato)                                                                    \
    do {                                                                                                               \
        if ((disco).programmaMancante())                                                                               \
            SARVEL_MANCA_PROGRAMMA(mancante);                                                                          \
        if (!(disco).montato())                                                                                        \
            SARVEL_DISCO_NON_MONTATO(nonMontato);                                                                      \
    } while (false)

namespace testsupport {
// Why a file system through FUSE (`cosa`) could not be mounted: the first of what a mount needs
// that is missing here.
std::string PercheNonMontato(const char* cosa);
} // namespace testsupport

// Ends the case where no FAT file system can be mounted.
#define SARVEL_DISCO_FAT(disco)                                                                                        \
    SARVEL_MONTATO(disco, "mkfs.vfat (dosfstools) or fusefat missing: run scripts/setup.sh",                           \
                   ::testsupport::PercheNonMontato("FAT file system"))

// Ends the case where no exFAT file system can be mounted.
#define SARVEL_DISCO_EXFAT(disco)                                                                                      \
    SARVEL_MONTATO(disco, "mkfs.exfat (exfatprogs), exfat-fuse or losetup missing: run scripts/setup.sh",              \
                   "no exFAT file system can be mounted here (a loop device and /dev/fuse, as root)")

// Ends the case where no SMB share can be mounted.
#define SARVEL_CONDIVISIONE_SMB(condivisione)                                                                          \
    SARVEL_MONTATO(condivisione, "smbd (samba) or smbnetfs missing: run scripts/setup.sh",                             \
                   ::testsupport::PercheNonMontato("SMB share"))

// Ends the case where no FUSE view can be mounted.
#define SARVEL_VISTA_FUSE(vista)                                                                                       \
    SARVEL_MONTATO(vista, "bindfs missing: run scripts/setup.sh", ::testsupport::PercheNonMontato("FUSE view"))
