/*
 * Runs a private cupsd for one test and points both libcups and the CUPS commands at it. The
 * constructor builds the server's folders, configuration and a backend script in a temporary
 * folder, starts cupsd detached, waits until its socket answers, and only then redirects
 * CUPS_SERVER. A job travels from a queue through that script into a file under out/, which
 * waitOutput() reads once the queue has no active job. stop() kills the server but leaves
 * CUPS_SERVER pointing at its socket; the destructor puts the old value back. A failed start is
 * remembered for the rest of the process.
 */
#include "support/cups.h"

#include "support/programmi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cups/cups.h>

#include <csignal>
#include <unistd.h>

namespace testsupport {

namespace {

// Compares against the UTF-8 size, not the QString length, since an accented letter takes more
// than one byte.
bool scrivi(const QString& file, const QString& testo)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(testo.toUtf8()) == testo.toUtf8().size();
}

// A host name that begins with a slash is taken by libcups as a local socket path, so the port
// stays 0. An attempt gives up after 500 ms, and the connection is closed at once because only its
// success matters.
bool risponde(const QString& socket)
{
    http_t* http =
        httpConnect2(socket.toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 500, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

// A process that has ended is gone, reaped or not.
bool vivo(qint64 pid)
{
    // Signal 0 delivers nothing and only tests whether the process exists. A zombie still passes
    // this test, hence the look at its state below.
    if (::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray riga = stat.readAll();
    // The state letter follows the program name, which stands in parentheses and may hold some
    // itself, so the last one is sought. In "812 (cupsd) Z 1" it is at index 10 and the state at
    // 12: Z, ended but not reaped.
    const qsizetype fine = riga.lastIndexOf(')');
    return fine < 0 || riga.mid(fine + 2, 1) != "Z";
}

} // namespace

ServerCups::ServerCups()
{
    // A machine where cupsd did not start once is not tried again: the next tests skip at once.
    static QString nonParte;
    const QString cupsd = Programma(QStringLiteral("cupsd"));
    if (cupsd.isEmpty())
        nonParte = QStringLiteral("cupsd (cups) is not installed");
    if (!nonParte.isEmpty()) {
        whyNot_ = nonParte;
        return;
    }
    const QString r = dir_.path();
    // mkpath() also makes the parents: bin has to exist before the links below are put in it, and
    // only its backend folder is a real one, so that a backend can be added.
    for (const char* d : {"conf", "spool", "spool/tmp", "cache", "state", "log", "out", "bin/backend"})
        QDir().mkpath(r + QLatin1Char('/') + QLatin1String(d));
    // The server's programs are the system's, with one backend more: "keep", which writes each
    // job's bytes to <file>-<job id> of its device URI keep:<file>.
    for (const char* d : {"filter", "daemon", "cgi-bin", "monitor", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(d),
                    r + QStringLiteral("/bin/") + QLatin1String(d));
    const QString keep = r + QStringLiteral("/bin/backend/keep");
    // Called with no argument, the script lists itself as a device. For a job, $1 is the job id
    // and $6, when given, the file to print; otherwise the data comes on standard input. With the
    // URI keep:/tmp/x/out/Lab, job 7 ends in /tmp/x/out/Lab-7. The bytes go to a .part file first,
    // so the final name appears only with its copy finished.
    scrivi(keep, QStringLiteral("#!/bin/sh\n"
                                "[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"Keep\"'; exit 0; }\n"
                                "out=\"${DEVICE_URI#keep:}-$1\"\n"
                                "if [ $# -ge 6 ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                                "mv \"$out.part\" \"$out\"\n"));
    QFile::setPermissions(keep, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // Written by the backend, which root's cupsd runs as lp.
    QFile::setPermissions(r + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
    // Root's cupsd runs its filters as lp: the folders it writes are open to it.
    QFile::setPermissions(r, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                 QFileDevice::ExeGroup);
    // The policy asks for no login, so lpadmin works without a password. PreserveJobHistory keeps
    // finished jobs known to the server, which jobTitles() and jobAttribute() rely on, and MaxJobs
    // 0 sets no limit on their number.
    scrivi(r + QStringLiteral("/conf/cupsd.conf"),
           QStringLiteral("LogLevel warn\nListen %1\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                          "MaxJobs 0\nPreserveJobHistory Yes\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
               .arg(socket()));
    const bool root = ::geteuid() == 0;
    // Each path lies in the temporary folder and must match the folders made above. SystemGroup is
    // written only for root; otherwise %2 becomes nothing.
    scrivi(r + QStringLiteral("/conf/cups-files.conf"),
           QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                          "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                          "PageLog %1/log/page_log\nServerBin %1/bin\n%2")
               .arg(r, root ? QStringLiteral("SystemGroup root\n") : QString()));
    QProcess p;
    p.setProgram(cupsd);
    // -f keeps cupsd in the foreground: if it forked into the background, the pid from
    // startDetached() would be that of a process already gone, and vivo() and stop() would watch
    // the wrong one.
    p.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), r + QStringLiteral("/conf/cupsd.conf"),
                    QStringLiteral("-s"), r + QStringLiteral("/conf/cups-files.conf")});
    p.setStandardOutputFile(r + QStringLiteral("/log/cupsd.out"));
    p.setStandardErrorFile(r + QStringLiteral("/log/cupsd.out"));
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        whyNot_ = nonParte = QStringLiteral("cupsd does not start");
        return;
    }
    // Set before the server answers, so that stop() can kill it if it never does.
    pid_ = pid;
    QElapsedTimer t;
    t.start();
    while (!risponde(socket())) {
        // Leaves early when cupsd has died, for instance over its configuration, instead of using
        // up the 5 seconds.
        if (t.elapsed() > 5000 || !vivo(pid_)) {
            QFile log(r + QStringLiteral("/log/cupsd.out"));
            log.open(QIODevice::ReadOnly);
            whyNot_ = QStringLiteral("cupsd did not answer: ") + QString::fromUtf8(log.readAll());
            nonParte = whyNot_;
            // Sets pid_ back to 0, so ready() is false. cambiato_ is still false here, so the
            // destructor leaves CUPS_SERVER alone.
            stop();
            return;
        }
        QThread::msleep(20);
    }
    // An unset variable and one set to an empty value are kept apart, as the destructor restores
    // them differently.
    serverPrima_ = qEnvironmentVariableIsSet("CUPS_SERVER") ? std::optional(qgetenv("CUPS_SERVER")) : std::nullopt;
    cambiato_ = true;
    qputenv("CUPS_SERVER", socket().toUtf8());
    // libcups keeps its own copy of the server name once it has been used, so changing the
    // variable alone might not redirect this process.
    cupsSetServer(socket().toUtf8().constData());
}

ServerCups::~ServerCups()
{
    stop();
    if (!cambiato_)
        return;
    // The variable as it was before the server, set or not.
    if (serverPrima_)
        qputenv("CUPS_SERVER", *serverPrima_);
    else
        qunsetenv("CUPS_SERVER");
    // A null name sends libcups back to its default choice of server.
    cupsSetServer(serverPrima_ ? serverPrima_->constData() : nullptr);
}

void ServerCups::stop()
{
    // Makes a second call harmless, as when a test stops the server before the destructor does. It
    // also keeps 0 and negative numbers from kill(), which would signal whole groups of processes.
    if (pid_ <= 0)
        return;
    // Nothing of it is kept: killed at once, and watched until it is gone (started detached, it
    // is no child of this process).
    ::kill(pid_t(pid_), SIGKILL);
    QElapsedTimer t;
    t.start();
    while (vivo(pid_) && t.elapsed() < 5000)
        QThread::msleep(5);
    pid_ = 0;
    // The cached connection goes with it.
    httpClose(CUPS_HTTP_DEFAULT);
}

// Each failure, whether a missing program, no end within 10 seconds, a crash or a nonzero exit,
// becomes one text in `error`, prefixed with the program: "lpadmin: exit status 1: ..." followed
// by its standard error. On success `error` is cleared, so callers can test it for emptiness; an
// empty result alone proves nothing, since a command may print nothing.
QString ServerCups::run(const QString& program, const QStringList& arguments, QString* error) const
{
    // lpadmin, cupsaccept and the like live in /usr/sbin, which a user's PATH may lack.
    const QString percorso = Programma(program);
    QString errore;
    QProcess p;
    if (percorso.isEmpty()) {
        errore = QStringLiteral("not installed");
    } else {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        p.setProcessEnvironment(env);
        p.start(percorso, arguments);
        if (!p.waitForFinished(10000))
            errore = p.errorString();
        else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            errore = QStringLiteral("exit status %1: %2")
                         .arg(p.exitCode())
                         .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    }
    if (!errore.isEmpty()) {
        if (error)
            *error = program + QStringLiteral(": ") + errore;
        return QString();
    }
    if (error)
        error->clear();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

::testing::AssertionResult ServerCups::addQueue(const QString& name, const QString& description)
{
    QString errore;
    // After -p, -E enables the queue and lets it accept jobs; placed before it, it would ask for
    // encryption instead. Without -m no driver is set and the data reaches the backend unfiltered.
    run(QStringLiteral("lpadmin"),
        {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
         QStringLiteral("keep:") + dir_.file(QStringLiteral("out/") + name), QStringLiteral("-D"), description},
        &errore);
    if (errore.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << errore.toStdString();
}

::testing::AssertionResult ServerCups::addDriverQueue(const QString& name, const QString& description,
                                                      const QString& ppd, const QString& pageSize)
{
    QString errore;
    // Unlike addQueue(), -m names a driver, so the job passes through its filters before the
    // backend stores it.
    run(QStringLiteral("lpadmin"),
        {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
         QStringLiteral("keep:") + dir_.file(QStringLiteral("out/") + name), QStringLiteral("-m"), ppd,
         QStringLiteral("-o"), QStringLiteral("PageSize=") + pageSize, QStringLiteral("-D"), description},
        &errore);
    if (errore.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << errore.toStdString();
}

QStringList ServerCups::jobTitles(const QString& queue) const
{
    QStringList titoli;
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, and ALL includes finished ones. On an error the count
    // is -1 and the loop adds nothing.
    const int n = cupsGetJobs(&jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        titoli << QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(n, jobs);
    titoli.sort(); // ids ascending give the order; titles compared by tests as a set
    return titoli;
}

// The job must be submitted before this call: a queue with no active job ends the wait at once. An
// error from cupsGetJobs() gives -1, not 0, so polling goes on. After 10 seconds the newest file
// is read anyway, and the result is empty if there is none.
QByteArray ServerCups::waitOutput(const QString& queue) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        cups_job_t* jobs = nullptr;
        const int attivi = cupsGetJobs(&jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(attivi, jobs);
        if (attivi == 0)
            break;
        QThread::msleep(20);
    }
    QFile f(output(queue));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ServerCups::output(const QString& queue) const
{
    // The job written last.
    const QFileInfoList file =
        QDir(dir_.file(QStringLiteral("out"))).entryInfoList({queue + QStringLiteral("-*")}, QDir::Files, QDir::Time);
    return file.isEmpty() ? QString() : file.first().absoluteFilePath();
}

} // namespace testsupport

namespace testsupport {

QString ServerCups::jobAttribute(int id, const char* name) const
{
    ipp_t* richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8().constData());
    // cupsDoRequest() frees the request itself, so only the answer is deleted below. The
    // connection is the default one, chosen through cupsSetServer(), not through the localhost in
    // the URI.
    ipp_t* risposta = cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/");
    QString valore;
    // No answer and an answer without the attribute both leave the text empty. A longer value is
    // cut to fit the 256-byte buffer.
    if (ipp_attribute_t* a = risposta ? ippFindAttribute(risposta, name, IPP_TAG_ZERO) : nullptr) {
        char testo[256];
        ippAttributeString(a, testo, sizeof testo);
        valore = QString::fromUtf8(testo);
    }
    ippDelete(risposta);
    return valore;
}

} // namespace testsupport
