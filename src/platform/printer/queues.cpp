#include "platform/printer/queues.h"

#include "platform/printer/printers.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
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
        return server.isEmpty()
                   ? printServerName(QString::fromLocal8Bit(cupsServer())) + QStringLiteral(" non risponde")
                   : server;
    }
    default: break;
    }
    const QString testo = QString::fromUtf8(cupsLastErrorString());
    return testo.isEmpty() ? QStringLiteral("errore del server di stampa ") + QString::number(int(cupsLastError()))
                           : testo;
}

// A job the queue no longer holds (cancelled, or removed with its queue).
const QString kLavoroSparito = QStringLiteral("il lavoro non e' piu' sulla coda");

// Why a job could not be made or sent on `queue`: the queue's own state first (CUPS says a queue
// gone with the system's "No such file or directory", a job removed with its queue as a job not
// found), else the server's answer (`problema` when given).
QString jobProblem(const QString& queue, QString problema = QString())
{
    if (problema.isEmpty())
        problema = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? kLavoroSparito : lastProblem();
    const QueueState stato = queueState(queue);
    return stato.problem.isEmpty() ? problema : stato.problem;
}

// The state of job `id` (IPP_JSTATE_*); -1 when the server knows no such job, 0 when it does not
// answer.
int jobState(int id)
{
    ipp_t* richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", id);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    static const char* const attributi[] = {"job-state"};
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, attributi);
    const Ipp risposta(cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/"));
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return -1;
    ipp_attribute_t* stato = risposta ? ippFindAttribute(risposta.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    return stato ? ippGetInteger(stato, 0) : 0;
}

bool cancelled(int stato) { return stato == IPP_JSTATE_CANCELED || stato == IPP_JSTATE_ABORTED; }

// A media-size collection: its two dimensions, each a number or a range (custom sizes).
QueueState::Size sizeOf(ipp_t* col)
{
    QueueState::Size d;
    const auto dimension = [col](const char* nome, int& minimo, int& massimo) {
        ipp_attribute_t* a = col ? ippFindAttribute(col, nome, IPP_TAG_ZERO) : nullptr;
        if (!a)
            return;
        if (ippGetValueTag(a) == IPP_TAG_RANGE) {
            minimo = ippGetRange(a, 0, &massimo);
        } else {
            minimo = ippGetInteger(a, 0);
            massimo = 0;
        }
    };
    dimension("x-dimension", d.width, d.maxWidth);
    dimension("y-dimension", d.height, d.maxHeight);
    return d;
}

ipp_t* mediaSize(ipp_t* mediaCol)
{
    ipp_attribute_t* a = mediaCol ? ippFindAttribute(mediaCol, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
    return a ? ippGetCollection(a, 0) : nullptr;
}

// The margins of a media collection (absent ones 0).
QueueState::Margins marginsOf(ipp_t* col)
{
    QueueState::Margins m;
    const auto margine = [col](const char* nome) {
        ipp_attribute_t* a = col ? ippFindAttribute(col, nome, IPP_TAG_INTEGER) : nullptr;
        return a ? std::max(0, ippGetInteger(a, 0)) : 0;
    };
    m.left = margine("media-left-margin");
    m.top = margine("media-top-margin");
    m.right = margine("media-right-margin");
    m.bottom = margine("media-bottom-margin");
    return m;
}

// The greatest value of a list of integers (a `*-margin-supported`), 0 for none.
int greatest(ipp_attribute_t* a)
{
    int r = 0;
    for (int i = 0; a && i < ippGetCount(a); ++i)
        r = std::max(r, ippGetInteger(a, i));
    return r;
}

// Hundredths of mm as points.
double points(int centesimi) { return centesimi * 72.0 / 2540.0; }
int hundredths(double punti) { return int(std::lround(punti * 2540.0 / 72.0)); }

// Two lengths the same paper (a millimetre apart at most).
bool same(int a, int b) { return std::abs(a - b) <= 100; }

QMarginsF inPoints(const QueueState::Margins& m)
{
    return QMarginsF(points(m.left), points(m.top), points(m.right), points(m.bottom));
}

// "A4 (210 x 297 mm)": the paper's usual name, when it has one, and its size.
QString paperName(const QByteArray& media, int width, int height)
{
    const pwg_media_t* pwg = media.isEmpty() ? pwgMediaForSize(width, height) : pwgMediaForPWG(media.constData());
    if (!pwg)
        pwg = pwgMediaForSize(width, height);
    const QString misura = QString::number(std::lround(width / 100.0)) + QStringLiteral(" x ") +
                           QString::number(std::lround(height / 100.0)) + QStringLiteral(" mm");
    const char* nome = pwg ? (pwg->ppd ? pwg->ppd : pwg->pwg) : nullptr;
    return nome && !QByteArray(nome).startsWith("Custom")
               ? QString::fromUtf8(nome) + QStringLiteral(" (") + misura + QLatin1Char(')')
               : misura;
}

} // namespace

QueueState::Margins marginsFor(const QueueState& s, int width, int height)
{
    const auto tiene = [width, height](const QueueState::Size& d) {
        if (d.maxWidth > 0 && d.maxHeight > 0)
            return width >= d.width - 100 && width <= d.maxWidth + 100 && height >= d.height - 100 &&
                   height <= d.maxHeight + 100;
        return same(d.width, width) && same(d.height, height);
    };
    QueueState::Margins m;
    bool trovata = false;
    for (const QueueState::SizeMargins& v : s.sizeMargins) {
        if (!tiene(v.size))
            continue;
        trovata = true;
        m.left = std::max(m.left, v.margins.left);
        m.top = std::max(m.top, v.margins.top);
        m.right = std::max(m.right, v.margins.right);
        m.bottom = std::max(m.bottom, v.margins.bottom);
    }
    if (trovata)
        return m;
    if (s.defaultSize.width > 0 && tiene(s.defaultSize))
        return s.defaultMargins;
    return s.supportedMargins;
}

Paper paperFor(const QueueState& s, QSizeF sheetPoints)
{
    const int w = hundredths(sheetPoints.width()), h = hundredths(sheetPoints.height());
    Paper foglio;
    foglio.media = "Custom." + QByteArray::number(std::lround(sheetPoints.width())) + 'x' +
                   QByteArray::number(std::lround(sheetPoints.height()));
    foglio.points = sheetPoints;
    foglio.shown = paperName(QByteArray(), w, h);
    foglio.margins = inPoints(marginsFor(s, w, h));
    if (s.sizes.empty() || s.defaultSize.width <= 0 || s.defaultSize.height <= 0)
        return foglio; // a queue that tells nothing of its paper: the sheet as it is
    for (const QueueState::Size& d : s.sizes) {
        if (d.maxWidth > 0 && d.maxHeight > 0) {
            if (w >= d.width && w <= d.maxWidth && h >= d.height && h <= d.maxHeight)
                return foglio; // within its custom sizes
        } else if (same(d.width, w) && same(d.height, h)) {
            // A paper of its own of the sheet's size, asked for by its name.
            if (const pwg_media_t* pwg = pwgMediaForSize(d.width, d.height))
                foglio.media = pwg->pwg;
            foglio.shown = paperName(foglio.media, d.width, d.height);
            foglio.margins = inPoints(marginsFor(s, d.width, d.height));
            return foglio;
        }
    }
    // The sheet is not a paper it takes: its own paper, the sheet placed on it as the form is fed.
    Paper carta;
    carta.media = s.defaultMedia;
    if (carta.media.isEmpty())
        if (const pwg_media_t* pwg = pwgMediaForSize(s.defaultSize.width, s.defaultSize.height))
            carta.media = pwg->pwg;
    carta.points = QSizeF(points(s.defaultSize.width), points(s.defaultSize.height));
    carta.shown = paperName(carta.media, s.defaultSize.width, s.defaultSize.height);
    carta.margins = inPoints(marginsFor(s, s.defaultSize.width, s.defaultSize.height));
    return carta;
}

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
    static const char* const attributi[] = {"printer-state",
                                            "printer-is-accepting-jobs",
                                            "printer-info",
                                            "printer-make-and-model",
                                            "media-size-supported",
                                            "media-col-default",
                                            "media-col-database",
                                            "media-default",
                                            "media-left-margin-supported",
                                            "media-top-margin-supported",
                                            "media-right-margin-supported",
                                            "media-bottom-margin-supported"};
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(attributi)),
                  nullptr, attributi);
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
    if (ipp_attribute_t* a = ippFindAttribute(risposta.get(), "media-size-supported", IPP_TAG_BEGIN_COLLECTION))
        for (int i = 0; i < ippGetCount(a); ++i)
            s.sizes.push_back(sizeOf(ippGetCollection(a, i)));
    if (ipp_attribute_t* a = ippFindAttribute(risposta.get(), "media-col-default", IPP_TAG_BEGIN_COLLECTION)) {
        s.defaultSize = sizeOf(mediaSize(ippGetCollection(a, 0)));
        s.defaultMargins = marginsOf(ippGetCollection(a, 0));
    }
    if (ipp_attribute_t* a = ippFindAttribute(risposta.get(), "media-col-database", IPP_TAG_BEGIN_COLLECTION))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (ipp_t* col = ippGetCollection(a, i); mediaSize(col))
                s.sizeMargins.push_back({sizeOf(mediaSize(col)), marginsOf(col)});
    const auto margine = [&risposta](const char* nome) {
        return greatest(ippFindAttribute(risposta.get(), nome, IPP_TAG_INTEGER));
    };
    s.supportedMargins = {margine("media-left-margin-supported"), margine("media-top-margin-supported"),
                          margine("media-right-margin-supported"), margine("media-bottom-margin-supported")};
    // A queue without a driver: CUPS names its model so.
    if (ipp_attribute_t* a = ippFindAttribute(risposta.get(), "printer-make-and-model", IPP_TAG_ZERO))
        s.raw = QByteArray(ippGetString(a, 0, nullptr)) == "Local Raw Printer";
    if (ipp_attribute_t* a = ippFindAttribute(risposta.get(), "media-default", IPP_TAG_ZERO))
        if (const char* m = ippGetString(a, 0, nullptr))
            s.defaultMedia = m;
    // A queue that names its default paper without its size: the size of that name.
    if (s.defaultSize.width <= 0 && !s.defaultMedia.isEmpty())
        if (const pwg_media_t* pwg = pwgMediaForPWG(s.defaultMedia.constData()))
            s.defaultSize = {pwg->width, pwg->length};
    return s;
}

int createJob(const QString& queue, const QString& title, const QByteArray& media, QString& problem)
{
    const QByteArray coda = queue.toUtf8();
    const QByteArray nome = title.toUtf8();
    // The paper chosen, never fitted nor centred by the queue: the fields keep their places.
    cups_option_t* opzioni = nullptr;
    int n = cupsAddOption("media", media.constData(), 0, &opzioni);
    n = cupsAddOption("print-scaling", "none", n, &opzioni);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, coda.constData(), nome.constData(), n, opzioni);
    cupsFreeOptions(n, opzioni);
    if (job <= 0)
        problem = jobProblem(queue);
    return job > 0 ? job : 0;
}

bool sendDocument(const QString& queue, int job, const QString& title, const QByteArray& pdf, QString& problem)
{
    const QByteArray coda = queue.toUtf8();
    const QByteArray nome = title.toUtf8();
    http_status_t stato =
        cupsStartDocument(CUPS_HTTP_DEFAULT, coda.constData(), job, nome.constData(), CUPS_FORMAT_PDF, 1);
    if (stato == HTTP_STATUS_CONTINUE)
        stato = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size()));
    const ipp_status_t fine = cupsFinishDocument(CUPS_HTTP_DEFAULT, coda.constData());
    // A job cancelled before its document came (cancel -a) takes the document and drops it.
    if (stato == HTTP_STATUS_CONTINUE && fine <= IPP_STATUS_OK_CONFLICTING && !cancelled(jobState(job)))
        return true;
    problem = stato == HTTP_STATUS_CONTINUE && fine <= IPP_STATUS_OK_CONFLICTING ? jobProblem(queue, kLavoroSparito)
                                                                                 : jobProblem(queue);
    cancelJob(queue, job);
    return false;
}

void cancelJob(const QString& queue, int job)
{
    if (job > 0)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), job, 0);
}

JobFate jobFate(int id)
{
    const int stato = jobState(id);
    if (stato < 0 || cancelled(stato))
        return JobFate::Dropped;
    // 0: the server does not answer now, asked again later.
    return stato == IPP_JSTATE_COMPLETED ? JobFate::Printed : JobFate::Queued;
}

QString heldText(const QString& printer, const QString& job)
{
    return QStringLiteral("LA CODA ") + printer + QStringLiteral(" E' FERMA: LA STAMPA ") + job +
           QStringLiteral(" RESTA IN ATTESA");
}

} // namespace printer
