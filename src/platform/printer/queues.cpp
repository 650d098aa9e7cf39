#include "platform/printer/queues.h"

#include "platform/printer/printers.h"

#include <cups/cups.h>

#include <cmath>
#include <memory>

namespace printer {

namespace {

struct IppFree {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppFree>;

QString printerUri(const QString& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return QString::fromUtf8(uri);
}

// Why the server refused the last request, in the program's words where it has them.
QString lastProblem()
{
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QStringLiteral("la coda non accetta lavori");
    case IPP_STATUS_ERROR_NOT_FOUND: return QStringLiteral("la coda non esiste");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: {
        const QString server = SystemPrinters().serverProblem();
        return server.isEmpty() ? QStringLiteral("il server di stampa non risponde") : server;
    }
    default: break;
    }
    const QString testo = QString::fromUtf8(cupsLastErrorString());
    return testo.isEmpty() ? QStringLiteral("errore del server di stampa ") + QString::number(int(cupsLastError()))
                           : testo;
}

} // namespace

QueueState queueState(const QString& queue)
{
    QueueState s;
    s.shown = queue;
    if (queue.isEmpty()) {
        const QString server = printServerProblem();
        s.problem = server.isEmpty() ? QStringLiteral("nessuna stampante scelta") : server;
        return s;
    }
    ipp_t* richiesta = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).toUtf8().constData());
    static const char* const attributi[] = {"printer-state", "printer-is-accepting-jobs", "printer-info"};
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, attributi);
    const Ipp risposta(cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/"));
    if (!risposta || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        s.problem = lastProblem();
        return s;
    }
    if (ipp_attribute_t* a = ippFindAttribute(risposta.get(), "printer-info", IPP_TAG_TEXT))
        s.shown = printerLabel({QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed(), queue});
    ipp_attribute_t* accetta = ippFindAttribute(risposta.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accetta && !ippGetBoolean(accetta, 0))
        s.problem = QStringLiteral("la coda non accetta lavori");
    ipp_attribute_t* stato = ippFindAttribute(risposta.get(), "printer-state", IPP_TAG_ENUM);
    s.stopped = stato && ippGetInteger(stato, 0) == IPP_PSTATE_STOPPED;
    return s;
}

int sendJob(const QString& queue, const QString& title, const QByteArray& pdf, QSizeF paperPoints, QString& problem)
{
    const QByteArray coda = queue.toUtf8();
    const QByteArray nome = title.toUtf8();
    // The sheet's own size, never fitted to the queue's paper: the fields keep their places.
    const QByteArray media = "Custom." + QByteArray::number(std::lround(paperPoints.width())) + 'x' +
                             QByteArray::number(std::lround(paperPoints.height()));
    cups_option_t* opzioni = nullptr;
    int n = cupsAddOption("media", media.constData(), 0, &opzioni);
    n = cupsAddOption("print-scaling", "none", n, &opzioni);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, coda.constData(), nome.constData(), n, opzioni);
    cupsFreeOptions(n, opzioni);
    if (job <= 0) {
        problem = lastProblem();
        return 0;
    }
    http_status_t stato =
        cupsStartDocument(CUPS_HTTP_DEFAULT, coda.constData(), job, nome.constData(), CUPS_FORMAT_PDF, 1);
    if (stato == HTTP_STATUS_CONTINUE)
        stato = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size()));
    const ipp_status_t fine = cupsFinishDocument(CUPS_HTTP_DEFAULT, coda.constData());
    if (stato != HTTP_STATUS_CONTINUE || fine > IPP_STATUS_OK_CONFLICTING) {
        problem = lastProblem();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, coda.constData(), job, 0);
        return 0;
    }
    return job;
}

} // namespace printer
