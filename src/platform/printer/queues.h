#pragma once
// The CUPS queues as the print sees them: a queue's state before a document begins, and one job
// sent whole (a PDF) with its name and media, checked as CUPS answers.
#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace printer {

struct QueueState {
    QString shown;        // what the user knows the queue by: "Coda PDF (PDFQ)"
    QString problem;      // why no job can go to it now (gone, refusing jobs, no server), "" for none
    bool stopped = false; // it takes jobs and holds them
};

// The state of `queue`, asked of the print server.
QueueState queueState(const QString& queue);

// Sends `pdf` to `queue` as one job named `title`, on paper `paperPoints` (width × height in
// points, the portrait sheet) drawn at its size. The job's id, or 0 with the reason in `problem`.
int sendJob(const QString& queue, const QString& title, const QByteArray& pdf, QSizeF paperPoints, QString& problem);

} // namespace printer
