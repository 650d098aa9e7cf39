#pragma once
// The CUPS queues as the print sees them: a queue's state and the paper it takes before a document
// begins, and one job sent whole (a PDF) with its name and media, checked as CUPS answers.
#include "platform/printer/printers.h"

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

namespace printer {

// The paper a document goes on.
struct Paper {
    QByteArray media;  // what the job asks for: "Custom.792x864", "iso_a4_210x297mm"
    QSizeF points;     // its size, the portrait sheet (width × height)
    QString shown;     // what the user knows it by: "A4 (210 x 297 mm)"
    QMarginsF margins; // where the printer cannot print, points from each edge of the portrait sheet
};

// The paper a queue of state `s` takes for a sheet of `sheetPoints` (the portrait sheet, points):
// the sheet's own size when the queue takes it (a size of its own, within its custom sizes, or a
// queue that tells nothing of its media), else the queue's default paper; with the printer's
// margins on that paper (marginsFor).
Paper paperFor(const QueueState& s, QSizeF sheetPoints);
// The printer's margins on a paper of `width` x `height` hundredths of mm: the greatest its media
// database lists for that size (a size listed twice is borderless the second time only when asked
// for), else those of its default paper when it is that size, else the greatest it lists at all.
QueueState::Margins marginsFor(const QueueState& s, int width, int height);

// The state of `queue`, asked of the print server, with the media it takes.
QueueState queueState(const QString& queue);

// Makes a job on `queue` named `title`, on `paper`, drawn at its size, its document still to come
// (sendDocument): the job's id, or 0 with the reason in `problem` (a queue gone: "la coda non
// esiste").
int createJob(const QString& queue, const QString& title, const QByteArray& media, QString& problem);
// Sends `pdf` as the one document of job `job` made on `queue`, named `title`. False with the reason
// in `problem` (the queue or the job gone since it was made): the job is cancelled.
bool sendDocument(const QString& queue, int job, const QString& title, const QByteArray& pdf, QString& problem);
// Cancels job `job` of `queue`, made and never sent: nothing of it prints.
void cancelJob(const QString& queue, int job);

// What became of job `id`: still on its queue (waiting, held, printing, or the server not
// answering), printed, or gone without printing (cancelled, aborted, no longer known).
enum class JobFate { Queued, Printed, Dropped };
JobFate jobFate(int id);

// The text of a queue that takes a job and holds it (stopped).
QString heldText(const QString& printer, const QString& job);

} // namespace printer
