/*
 * Gives tests real file systems to work on: a small tmpfs, FAT and exFAT images, an SMB share and
 * a second view of a folder. Each mounting class does its work in the constructor, which gives up
 * at the first step that fails, and undoes it in the destructor; montato() tells whether the mount
 * succeeded. Those going through FUSE look for their programs first, so that a missing program can
 * be told from a machine without root or /dev/fuse. MontaFuse() and the SMB class recognise a
 * mount by the changed device number of its folder.
 */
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

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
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
    // For 512 the options read "size=512k,mode=0777": a limit of 512 KiB, with a root folder that
    // other users can write to as well.
    const QByteArray opzioni = "size=" + QByteArray::number(kilobyte) + "k,mode=0777";
    montato_ = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       opzioni.constData()) == 0;
}

DiscoVero::~DiscoVero()
{
    // Runs before cartella_ is destroyed, so the temporary folder is removed without the tmpfs on
    // it. MNT_DETACH succeeds even while a file there is still open.
    if (montato_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void DiscoVero::riempi()
{
    // Appending lets a second call carry on from the end of an existing filler, taking up room
    // freed since the first.
    const int fd =
        ::open(QFile::encodeName(file(kRiempimento)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray blocco(4096, 'x');
    // Whole 4096-byte writes go on until the system refuses one, then single bytes use up whatever
    // space was too small for a block. A short write still counts as progress; only an error or 0
    // ends a pass.
    for (qsizetype passo : {qsizetype(4096), qsizetype(1)}) {
        while (::write(fd, blocco.constData(), size_t(passo)) > 0) {
        }
    }
    ::close(fd);
}

// riempi() has closed its descriptor by then, so removing the name frees the space at once.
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
    // A program still running after 20 seconds counts as failed, and is killed when `p` is
    // destroyed.
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The device number changes when something is mounted on the folder, which is how a mount is
// detected here; 0 stands for a folder that cannot be examined.
dev_t Dispositivo(const QString& cartella)
{
    struct stat st {};
    return ::stat(QFile::encodeName(cartella).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

// Mounts `cartella` through FUSE by running `programma`: true once the folder is on a device of
// its own.
bool MontaFuse(const QString& cartella, const QString& programma, const QStringList& argomenti)
{
    // Has to be read before the program runs, since it is what the later values are compared with.
    const dev_t prima = Dispositivo(cartella);
    if (!Esegui(programma, argomenti))
        return false;
    QElapsedTimer t;
    t.start();
    // A FUSE program may go into the background and return before the mount is visible, so the
    // folder is polled for up to 5 seconds.
    while (Dispositivo(cartella) == prima && t.elapsed() < 5000)
        QThread::msleep(10);
    return Dispositivo(cartella) != prima;
}

// The port of SMB (445) at the address `indirizzo` can be taken (nothing listens there).
bool PortaLibera(const QByteArray& indirizzo)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    struct sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(445);
    // The order matters: inet_pton() fills in the address that bind() then uses. The socket never
    // listens, and closing it gives the port back for smbd to take.
    const bool libera = ::inet_pton(AF_INET, indirizzo.constData(), &a.sin_addr) == 1 &&
                        ::bind(s, reinterpret_cast<const struct sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return libera;
}

} // namespace

DiscoFat::DiscoFat(bool comeDisco, const QString& sottotipo)
{
    // The image lies beside the mount point "fat", not under it, so mounting does not hide it.
    const QString immagine = cartella_.file(QStringLiteral("chiavetta.img"));
    for (const char* programma : {"mkfs.vfat", "fusefat"})
        if (Programma(QLatin1String(programma)).isEmpty()) {
            programmaMancante_ = true;
            return;
        }
    // Leaves both flags false, which makes the test report the cause found by PercheNonMontato()
    // instead of a missing program.
    if (::geteuid() != 0 || !QDir().mkpath(path()) || !QFile::exists(QStringLiteral("/dev/fuse")))
        return;
    QFile f(immagine);
    // resize() makes an 8 MiB file of zeros, mostly without using disk space, for mkfs.vfat to
    // format.
    if (!f.open(QIODevice::WriteOnly) || !f.resize(8 * 1024 * 1024))
        return;
    f.close();
    // fusefat needs "rw+" to allow writing. With `comeDisco` and the subtype "abc" the text
    // becomes "rw+,fsname=<image>,subtype=abc".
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

// Sets false, not the value found at the start, so of two nested objects the end of the inner one
// already switches the writing off for the outer.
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
    // Picks the first free loop device, ties the image to it and prints its name, such as
    // "/dev/loop3" with a line end that trimmed() removes.
    losetup.start(Programma(QStringLiteral("losetup")), {QStringLiteral("-f"), QStringLiteral("--show"), immagine});
    if (!losetup.waitForFinished(20000) || losetup.exitStatus() != QProcess::NormalExit || losetup.exitCode() != 0)
        return;
    // Kept in the member before mounting, so the destructor releases the loop device even when the
    // mount fails.
    dispositivo_ = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
    montato_ = !dispositivo_.isEmpty() && MontaFuse(path(), QStringLiteral("mount.exfat-fuse"), {dispositivo_, path()});
}

DiscoExfat::~DiscoExfat()
{
    // The file system is detached before its loop device is released, since it reads and writes
    // through that device.
    if (montato_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    if (!dispositivo_.isEmpty())
        Esegui(QStringLiteral("losetup"), {QStringLiteral("-d"), dispositivo_});
}

CondivisioneSmb::CondivisioneSmb()
{
    for (const char* programma : {"smbd", "smbnetfs"})
        if (Programma(QLatin1String(programma)).isEmpty()) {
            programmaMancante_ = true;
            return;
        }
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/dev/fuse")))
        return;
    const QDir radice(cartella_.path());
    // "condivisa" is the folder served, "stato" holds smbd's own files, "casa" acts as the home of
    // smbnetfs and "montata" is the mount point.
    for (const char* sotto : {"condivisa", "stato", "casa/.smb", "montata"})
        radice.mkpath(QLatin1String(sotto));
    const auto scrivi = [](const QString& file, const QByteArray& testo) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(testo) == testo.size();
    };
    // A loopback address of its own where the port of SMB (445) is free, whatever else runs.
    QByteArray indirizzo;
    for (int prova = 0; prova < 250 && indirizzo.isEmpty(); ++prova) {
        // The last number runs from 2 to 251, and 250 tries visit each once. Process 1249 starts
        // at 251 and goes on with 2. Starting from the process number makes test programs running
        // side by side less likely to try the same address.
        const QByteArray candidato = "127.0.0." + QByteArray::number(2 + int((::getpid() + prova) % 250));
        if (PortaLibera(candidato))
            indirizzo = candidato;
    }
    if (indirizzo.isEmpty())
        return;
    const QByteArray stato = QFile::encodeName(cartella_.file(QStringLiteral("stato")));
    const QString configurazione = cartella_.file(QStringLiteral("smb.conf"));
    // All of smbd's state goes to "stato", away from any samba of the system, and "bind interfaces
    // only" holds it to the chosen address. Guests are let in and act as root on the shared
    // folder. If one file cannot be written, nothing is started.
    if (!scrivi(configurazione,
                "[global]\n  workgroup = PROVA\n  server role = standalone server\n  map to guest = Bad User\n"
                "  pid directory = " +
                    stato + "\n  lock directory = " + stato + "\n  state directory = " + stato +
                    "\n  cache directory = " + stato + "\n  private dir = " + stato + "\n  ncalrpc dir = " + stato +
                    "/ncalrpc\n  log file = " + stato + "/log\n  interfaces = " + indirizzo +
                    "/8\n  bind interfaces only = yes\n  disable netbios = yes\n  smb ports = 445\n"
                    "[condivisa]\n  path = " +
                    QFile::encodeName(cartellaServer()) +
                    "\n  read only = no\n  guest ok = yes\n  force user = root\n") ||
        !scrivi(cartella_.file(QStringLiteral("casa/.smb/smb.conf")), "[global]\n  client min protocol = SMB2\n") ||
        !scrivi(cartella_.file(QStringLiteral("casa/.smb/smbnetfs.conf")),
                "auth \"guest\" \"\"\nsmb_query_browsers \"false\"\n"))
        return;
    QFile::setPermissions(cartella_.file(QStringLiteral("casa/.smb/smbnetfs.conf")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::MergedChannels);
    // In the foreground smbd stays the child of this process, so the destructor can end it and
    // wait for it.
    server_->start(Programma(QStringLiteral("smbd")),
                   {QStringLiteral("--foreground"), QStringLiteral("-s"), configurazione});
    if (!server_->waitForStarted(10000))
        return;
    const QString montata = cartella_.file(QStringLiteral("montata"));
    QProcess fuse;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // smbnetfs looks for its settings in .smb under HOME, so this makes it read the files just
    // written, not those of the user. Esegui() cannot set a variable, hence the separate QProcess.
    ambiente.insert(QStringLiteral("HOME"), cartella_.file(QStringLiteral("casa")));
    fuse.setProcessEnvironment(ambiente);
    const dev_t prima = Dispositivo(montata);
    fuse.start(Programma(QStringLiteral("smbnetfs")), {montata});
    if (!fuse.waitForFinished(20000) || fuse.exitCode() != 0 || Dispositivo(montata) == prima)
        return;
    percorso_ = montata + QLatin1Char('/') + QString::fromLatin1(indirizzo) + QStringLiteral("/condivisa");
    // The server answers once it listens, and smbnetfs fails the first writes while it logs on:
    // the share is there once a folder can be made in it.
    QElapsedTimer t;
    t.start();
    const QDir condivisa(percorso_);
    while (t.elapsed() < 20000 && !montato_) {
        montato_ = condivisa.mkdir(QStringLiteral("prova")) && condivisa.rmdir(QStringLiteral("prova"));
        if (!montato_)
            QThread::msleep(100);
    }
}

CondivisioneSmb::~CondivisioneSmb()
{
    const QString montata = cartella_.file(QStringLiteral("montata"));
    // Tests the path, not montato_: the mount may be there although the share never became
    // writable. It is detached while its server still runs.
    if (!percorso_.isEmpty())
        ::umount2(QFile::encodeName(montata).constData(), MNT_DETACH);
    if (server_ && server_->state() != QProcess::NotRunning) {
        // smbd gets 10 seconds to end by itself before it is killed, and has to be gone before
        // cartella_ removes the files it uses.
        server_->terminate();
        if (!server_->waitForFinished(10000)) {
            server_->kill();
            server_->waitForFinished(10000);
        }
    }
}

VistaFuse::VistaFuse(const QString& sorgente)
{
    if (Programma(QStringLiteral("bindfs")).isEmpty()) {
        programmaMancante_ = true;
        return;
    }
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/dev/fuse")))
        return;
    // The view covers the temporary folder itself, so path() shows the content of `sorgente`, and
    // a write through it changes the source.
    montato_ = MontaFuse(path(), QStringLiteral("bindfs"), {sorgente, path()});
}

VistaFuse::~VistaFuse()
{
    if (montato_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

std::string PercheNonMontato(const char* cosa)
{
    // Checked in the order of the constructors' conditions. The last text covers any other cause,
    // such as a failed mkfs or no free address for smbd.
    const char* perche = ::geteuid() != 0                              ? "the tests are not run as root"
                         : !QFile::exists(QStringLiteral("/dev/fuse")) ? "/dev/fuse is missing"
                                                                       : "the mount was refused";
    return std::string("no ") + cosa + " can be mounted here (" + perche + ")";
}

} // namespace testsupport
