#include "platform/os/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace os {

namespace {

bool isScript(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "#!";
}

} // namespace

bool processRuns(qint64 pid, const QString& executable)
{
    if (pid <= 0)
        return false;
    const QString atteso = QFileInfo(executable).canonicalFilePath();
    if (atteso.isEmpty())
        return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    // A process that has ended (also one not yet reaped) has no executable any more.
    const QString exe = QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget();
    if (exe.isEmpty())
        return false;
    if (QFileInfo(exe).canonicalFilePath() == atteso)
        return true;
    if (!isScript(atteso))
        return false;
    // A script runs under its interpreter: "interpreter [option] script arguments".
    QFile cmdline(proc + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> argomenti = cmdline.readAll().split('\0');
    const QString cartella = QFileInfo(proc + QStringLiteral("/cwd")).symLinkTarget();
    for (int i = 1; i <= 2 && i < argomenti.size(); ++i) {
        const QString arg = QFile::decodeName(argomenti.at(i));
        if (arg.isEmpty())
            continue;
        const QString assoluto = QDir::isAbsolutePath(arg) ? arg : cartella + QLatin1Char('/') + arg;
        if (QFileInfo(assoluto).canonicalFilePath() == atteso)
            return true;
    }
    return false;
}

qint64 startProgram(const QString& executable, const QStringList& arguments)
{
    const QFileInfo info(executable);
    qint64 pid = 0;
    // Started from an argument list, never through a shell, and only when it is an executable.
    if (info.isFile() && info.isExecutable() &&
        QProcess::startDetached(info.absoluteFilePath(), arguments, QString(), &pid) && pid > 0)
        return pid;
    return 0;
}

} // namespace os
