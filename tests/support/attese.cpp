#include "support/attese.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

bool AttendiFile(const QString& percorso, int ms)
{
    if (QFileInfo::exists(percorso))
        return true;
    QFileSystemWatcher osservatore({QFileInfo(percorso).absolutePath()});
    QEventLoop ciclo;
    QTimer scadenza;
    scadenza.setSingleShot(true);
    QObject::connect(&scadenza, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    QObject::connect(&osservatore, &QFileSystemWatcher::directoryChanged, &ciclo, [&] {
        if (QFileInfo::exists(percorso))
            ciclo.quit();
    });
    scadenza.start(ms);
    // The file may have come between the first look and the start of the watch.
    if (!QFileInfo::exists(percorso))
        ciclo.exec();
    return QFileInfo::exists(percorso);
}

bool AttendiFineProcesso(qint64 pid, int ms)
{
    if (pid <= 0)
        return true;
    // A process descriptor becomes readable when the process ends.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd p{fd, POLLIN, 0};
    int esito;
    do {
        esito = poll(&p, 1, ms);
    } while (esito < 0 && errno == EINTR);
    close(fd);
    return esito > 0;
}

} // namespace testsupport
