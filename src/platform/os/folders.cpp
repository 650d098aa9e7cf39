/*
 * Finds the program's and the user's folders, ended with "/" so that a file name can follow
 * directly, and creates folders with the rights of an existing one.
 */
#include "platform/os/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

QString withTrailingSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool makeFolderLike(const QString& folder, const QString& like)
{
    const QByteArray nome = QFile::encodeName(QDir::cleanPath(folder));
    struct stat modello {};
    const bool haModello = ::stat(QFile::encodeName(like).constData(), &modello) == 0 && S_ISDIR(modello.st_mode);
    // The mask keeps the set-id and sticky bits: a model of 02775 gives 02775, while without a
    // model the umask cuts 0777, 022 leaving 0755.
    const mode_t modo = haModello ? (modello.st_mode & 07777) : mode_t(0777);
    // EEXIST also comes when a plain file has the name, hence the isDir check.
    if (::mkdir(nome.constData(), modo) != 0)
        return errno == EEXIST && QFileInfo(folder).isDir();
    if (haModello) {
        // Best effort: a user outside the group keeps a folder of its own group.
        if (::chown(nome.constData(), ::geteuid() == 0 ? modello.st_uid : uid_t(-1), modello.st_gid) != 0) {
        }
        ::chmod(nome.constData(), modo); // past the umask, and after chown, which clears the set-id bits
    }
    return true;
}

QString programFolder()
{
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    // Without an application object, the kernel's link to the running executable gives the folder.
    if (dir.isEmpty())
        dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return withTrailingSlash(dir);
}

QString userConfigFolder()
{
    const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return withTrailingSlash(xdg);
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    // A relative HOME would make the result depend on the current directory.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    return withTrailingSlash(home) + QStringLiteral(".config/");
}

} // namespace os
