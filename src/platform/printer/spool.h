#pragma once
// The print script: a program of the site's installation that sends a print file to a printer
// queue. It is started from an argument list, never through a shell, and the program keeps its
// process so that a print file is not removed while the script still needs it.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QProcess;

namespace printer {

class SpoolJob {
public:
    // Starts `script` (a regular executable file) with `arguments`, without waiting for it to end.
    // nullptr when it cannot be started, with the reason in `error`.
    static std::shared_ptr<SpoolJob> start(const QString& script, const QStringList& arguments, QString& error);

    // A script still running when its job is released is left to run.
    ~SpoolJob();
    SpoolJob(const SpoolJob&) = delete;
    SpoolJob& operator=(const SpoolJob&) = delete;

    bool running() const;
    qint64 pid() const { return pid_; }
    // Once the script has exited: false when it ended with a status other than 0 or on a signal.
    bool succeeded() const { return ended_ && !crashed_ && exitCode_ == 0; }
    // How a script that failed ended: "codice 1", "segnale 9"; "" while it runs or when it did not fail.
    QString failure() const;
    const QStringList& arguments() const { return arguments_; }
    // Waits up to `msecs` for the script to exit (its end handled as the event loop would): true
    // once it has.
    bool waitFinished(int msecs);
    // Runs `done` once the script has exited; at once when it has already.
    void whenFinished(std::function<void()> done);

private:
    SpoolJob() = default;
    void finished();

    std::unique_ptr<QProcess> process_;
    QStringList arguments_;
    qint64 pid_ = 0;
    bool ended_ = false;
    bool crashed_ = false;
    int exitCode_ = 0;
    std::vector<std::function<void()>> waiting_;
};

} // namespace printer
