#include "support/disco.h"

#include "support/programmi.h"

#include "platform/dao/dao_internal.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {
const QString kRiempimento = QStringLiteral("riempimento");
}

DiscoVero::DiscoVero(int kilobyte)
{
    const QByteArray opzioni = "size=" + QByteArray::number(kilobyte) + "k,mode=0777";
    montato_ = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       opzioni.constData()) == 0;
}

DiscoVero::~DiscoVero()
{
    if (montato_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void DiscoVero::riempi()
{
    const int fd =
        ::open(QFile::encodeName(file(kRiempimento)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray blocco(4096, 'x');
    for (qsizetype passo : {qsizetype(4096), qsizetype(1)}) {
        while (::write(fd, blocco.constData(), size_t(passo)) > 0) {
        }
    }
    ::close(fd);
}

void DiscoVero::svuota() { QFile::remove(file(kRiempimento)); }

namespace {

// Runs a program of the system (no shell) to its end; true when it succeeded.
bool Esegui(const QString& programma, const QStringList& argomenti)
{
    const QString percorso = Programma(programma);
    if (percorso.isEmpty())
        return false;
    QProcess p;
    p.start(percorso, argomenti);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

dev_t Dispositivo(const QString& cartella)
{
    struct stat st {};
    return ::stat(QFile::encodeName(cartella).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

// Mounts `cartella` through FUSE by running `programma`: true once the folder is on a device of
// its own.
bool MontaFuse(const QString& cartella, const QString& programma, const QStringList& argomenti)
{
    const dev_t prima = Dispositivo(cartella);
    if (!Esegui(programma, argomenti))
        return false;
    QElapsedTimer t;
    t.start();
    while (Dispositivo(cartella) == prima && t.elapsed() < 5000)
        QThread::msleep(10);
    return Dispositivo(cartella) != prima;
}

} // namespace

DiscoFat::DiscoFat(bool comeDisco, const QString& sottotipo)
{
    const QString immagine = cartella_.file(QStringLiteral("chiavetta.img"));
    for (const char* programma : {"mkfs.vfat", "fusefat"})
        if (Programma(QLatin1String(programma)).isEmpty()) {
            programmaMancante_ = true;
            return;
        }
    if (::geteuid() != 0 || !QDir().mkpath(path()) || !QFile::exists(QStringLiteral("/dev/fuse")))
        return;
    QFile f(immagine);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(8 * 1024 * 1024))
        return;
    f.close();
    QString opzioni = QStringLiteral("rw+");
    if (comeDisco)
        opzioni += QStringLiteral(",fsname=") + immagine;
    if (!sottotipo.isEmpty())
        opzioni += QStringLiteral(",subtype=") + sottotipo;
    montato_ = Esegui(QStringLiteral("mkfs.vfat"), {immagine}) &&
               MontaFuse(path(), QStringLiteral("fusefat"), {QStringLiteral("-o"), opzioni, immagine, path()});
}

DiscoFat::~DiscoFat()
{
    if (montato_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

FatScrittaComeVfat::FatScrittaComeVfat() { dao::detail::setDamagingDriversWritten(true); }

FatScrittaComeVfat::~FatScrittaComeVfat() { dao::detail::setDamagingDriversWritten(false); }

DiscoExfat::DiscoExfat()
{
    for (const char* programma : {"mkfs.exfat", "mount.exfat-fuse", "losetup"})
        if (Programma(QLatin1String(programma)).isEmpty()) {
            programmaMancante_ = true;
            return;
        }
    if (::geteuid() != 0 || !QDir().mkpath(path()) || !QFile::exists(QStringLiteral("/dev/fuse")))
        return;
    const QString immagine = cartella_.file(QStringLiteral("chiavetta.img"));
    QFile f(immagine);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(8 * 1024 * 1024))
        return;
    f.close();
    if (!Esegui(QStringLiteral("mkfs.exfat"), {immagine}))
        return;
    // exfat-fuse mounts a block device only: the image through a loop device of its own.
    QProcess losetup;
    losetup.start(Programma(QStringLiteral("losetup")), {QStringLiteral("-f"), QStringLiteral("--show"), immagine});
    if (!losetup.waitForFinished(20000) || losetup.exitStatus() != QProcess::NormalExit || losetup.exitCode() != 0)
        return;
    dispositivo_ = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
    montato_ = !dispositivo_.isEmpty() && MontaFuse(path(), QStringLiteral("mount.exfat-fuse"), {dispositivo_, path()});
}

DiscoExfat::~DiscoExfat()
{
    if (montato_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    if (!dispositivo_.isEmpty())
        Esegui(QStringLiteral("losetup"), {QStringLiteral("-d"), dispositivo_});
}

VistaFuse::VistaFuse(const QString& sorgente)
{
    if (Programma(QStringLiteral("bindfs")).isEmpty()) {
        programmaMancante_ = true;
        return;
    }
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/dev/fuse")))
        return;
    montato_ = MontaFuse(path(), QStringLiteral("bindfs"), {sorgente, path()});
}

VistaFuse::~VistaFuse()
{
    if (montato_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

std::string PercheNonMontato(const char* cosa)
{
    const char* perche = ::geteuid() != 0                              ? "the tests are not run as root"
                         : !QFile::exists(QStringLiteral("/dev/fuse")) ? "/dev/fuse is missing"
                                                                       : "the mount was refused";
    return std::string("no ") + cosa + " can be mounted here (" + perche + ")";
}

} // namespace testsupport
