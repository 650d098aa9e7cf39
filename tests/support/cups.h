#pragma once
// A CUPS server of the test's own: cupsd started with a configuration in a temporary folder,
// listening on its own socket only, with raw queues whose backend keeps each job's bytes in a file. The test process
// and the commands it runs (lpadmin, cupsreject, lp...) talk to it alone. Where cupsd is missing or cannot start,
// `ready()` is false with the reason: the test skips (fails in CI).
#include "support/tempdir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace testsupport {

class ServerCups {
public:
    ServerCups();
    ~ServerCups();
    ServerCups(const ServerCups&) = delete;
    ServerCups& operator=(const ServerCups&) = delete;

    bool ready() const { return pid_ > 0; }
    QString whyNot() const { return whyNot_; }
    QString socket() const { return dir_.file(QStringLiteral("cups.sock")); }

    // A raw queue `name` described `description`, each job's bytes kept in a file of its own;
    // a failure carries lpadmin's word.
    ::testing::AssertionResult addQueue(const QString& name, const QString& description);
    // A queue `name` on the system's driver `ppd` ("drv:///sample.drv/laserjet.ppd"), its default
    // paper `pageSize` ("A4"), described `description`; its jobs kept as the raw queues' are, as the
    // driver's filters print them.
    ::testing::AssertionResult addDriverQueue(const QString& name, const QString& description, const QString& ppd,
                                              const QString& pageSize);
    // The file of the queue's job written last, "" for none.
    QString output(const QString& queue) const;
    // Runs a CUPS command (lpadmin, cupsreject, cupsdisable, lpstat...) on this server; its
    // standard output, or nothing with the failure in `error`.
    QString run(const QString& program, const QStringList& arguments, QString* error = nullptr) const;
    // The titles of the jobs the server has had on `queue`, oldest first.
    QStringList jobTitles(const QString& queue) const;
    // An attribute of job `id` as the server keeps it ("media": "Custom.792x864"), "" for none.
    QString jobAttribute(int id, const char* name) const;
    // Waits (at most a few seconds) for the queue's last job to be written whole to output(queue).
    QByteArray waitOutput(const QString& queue) const;
    // Stops the server (as when cupsd is down); nothing of it is started again.
    void stop();

private:
    TempDir dir_;
    qint64 pid_ = 0;
    QString whyNot_;
    // CUPS_SERVER before the server set it (nullopt: not set), put back when it goes.
    std::optional<QByteArray> serverPrima_;
    bool cambiato_ = false;
};

} // namespace testsupport
