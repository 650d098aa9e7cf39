/*
 * Runs a print script as a child process and records how it ended. The static start checks the
 * file, launches the process and ties its end to finished(), which stores the outcome and then
 * runs the callbacks left by whenFinished. That end is noticed by the event loop or inside
 * waitFinished, so one of the two must run.
 */
#include "platform/printer/spool.h"

#include <QFileInfo>
#include <QProcess>

namespace printer {

std::shared_ptr<SpoolJob> SpoolJob::start(const QString& script, const QStringList& arguments, QString& error)
{
    const QFileInfo info(script);
    if (!info.exists()) {
        error = QStringLiteral("File non trovato");
        return nullptr;
    }
    if (!info.isFile() || !info.isExecutable()) {
        error = QStringLiteral("Permesso negato");
        return nullptr;
    }
    std::shared_ptr<SpoolJob> job(new SpoolJob);
    job->arguments_ = arguments;
    job->process_ = std::make_unique<QProcess>();
    QProcess& p = *job->process_;
    p.setProgram(info.absoluteFilePath());
    p.setArguments(arguments);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // A plain pointer, since a shared one held by the job's own process would keep the job alive;
    // the destructor cuts the connection first.
    SpoolJob* self = job.get();
    QObject::connect(&p, &QProcess::finished, [self] { self->finished(); });
    p.start();
    if (!p.waitForStarted()) {
        error = p.errorString();
        QObject::disconnect(&p, nullptr, nullptr, nullptr);
        return nullptr;
    }
    // Kept here because QProcess gives 0 once the process has ended.
    job->pid_ = p.processId();
    return job;
}

SpoolJob::~SpoolJob()
{
    if (!process_)
        return;
    QObject::disconnect(process_.get(), nullptr, nullptr, nullptr);
    // Destroying the process object would end the script: it is left to finish on its own.
    if (process_->state() != QProcess::NotRunning)
        (void)process_.release();
}

bool SpoolJob::running() const { return !ended_ && process_ && process_->state() != QProcess::NotRunning; }

bool SpoolJob::waitFinished(int msecs)
{
    // waitForFinished emits the finished signal itself, so finished() runs inside this wait.
    if (running())
        process_->waitForFinished(msecs);
    return !running();
}

void SpoolJob::whenFinished(std::function<void()> done)
{
    if (!running()) {
        done();
        return;
    }
    waiting_.push_back(std::move(done));
}

QString SpoolJob::failure() const
{
    if (!ended_ || succeeded())
        return QString();
    return (crashed_ ? QStringLiteral("segnale ") : QStringLiteral("codice ")) + QString::number(exitCode_);
}

void SpoolJob::finished()
{
    // On a signal the exit code is the signal's number.
    crashed_ = process_->exitStatus() == QProcess::CrashExit;
    exitCode_ = process_->exitCode();
    // Set before the callbacks run: one that calls whenFinished again is then served at once, not
    // stored.
    ended_ = true;
    auto daFare = std::move(waiting_);
    waiting_.clear();
    for (auto& f : daFare)
        f();
}

} // namespace printer
