#include "support/disco.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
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

} // namespace testsupport
