/*
 * Tells which printers are installed, which one is current and what state a queue is in. The free
 * functions ask listInUse(), which falls back to the system's printers when no list was set, so a
 * replaced list changes all their answers at once. Stored names become printers in findPrinter, on
 * which both selecting a printer and reading the current one rely. List and selection share one
 * state: setting a list also drops the selection made on the old one.
 */
#include "platform/printer/printers.h"

#include "platform/printer/queues.h"

#include <QPrinterInfo>

#include <cups/cups.h>

namespace printer {

namespace {

// The list in use and the printer made current by the program (no queue: the default).
struct PrinterState {
    PrinterList* list = nullptr;
    Printer current;
};
PrinterState state;

const PrinterList& listInUse()
{
    static SystemPrinters system;
    return state.list ? *state.list : system;
}

Printer printerOf(const QPrinterInfo& info)
{
    const QString queue = info.printerName();
    const QString description = info.description().trimmed();
    // A description of spaces alone trims to empty and gives way to the queue name.
    return {description.isEmpty() ? queue : description, queue};
}

} // namespace

QString printerLabel(const Printer& p)
{
    return p.name.isEmpty() || p.name == p.port ? p.port : p.name + QStringLiteral(" (") + p.port + QLatin1Char(')');
}

const Printer* findPrinter(const std::vector<Printer>& printers, const QString& stored)
{
    if (stored.isEmpty())
        return nullptr;
    // Queues are tried over the whole list first, so a queue called "Laser" wins over an earlier
    // printer merely described as "Laser". The result points into `printers` and lasts no longer
    // than its elements.
    for (const auto& p : printers)
        if (p.port.compare(stored, Qt::CaseInsensitive) == 0)
            return &p;
    const Printer* trovata = nullptr;
    for (const auto& p : printers) {
        if (p.name.compare(stored, Qt::CaseInsensitive) != 0)
            continue;
        if (trovata)
            return nullptr; // a description two printers share tells neither
        trovata = &p;
    }
    return trovata;
}

QStringList queuesDescribedAs(const std::vector<Printer>& printers, const QString& stored)
{
    QStringList code;
    if (stored.isEmpty())
        return code;
    for (const auto& p : printers)
        if (p.name.compare(stored, Qt::CaseInsensitive) == 0)
            code << p.port;
    return code;
}

std::vector<Printer> SystemPrinters::installed() const
{
    std::vector<Printer> r;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        r.push_back(printerOf(info));
    return r;
}

QString SystemPrinters::defaultName() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.printerName();
}

QString SystemPrinters::serverProblem() const
{
    const char* server = cupsServer();
    // Being able to connect is the whole test, so the connection is closed at once. The call
    // blocks, for up to 5000 ms when the server stays silent.
    http_t* http = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (http) {
        httpClose(http);
        return QString();
    }
    return printServerName(QString::fromLocal8Bit(server)) + QStringLiteral(" non risponde");
}

QString printServerName(const QString& server)
{
    // "[::1]:631" has its bracket at 4, so mid(1, 3) gives "::1"; "stampa:631" has one colon and
    // becomes "stampa". A bare "::1" has two and stays whole.
    QString host = server.trimmed();
    // "host:port", "[::1]:631": the host alone.
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.indexOf(QLatin1Char(']')) - 1);
    else if (host.count(QLatin1Char(':')) == 1)
        host = host.left(host.indexOf(QLatin1Char(':')));
    const bool locale = host.isEmpty() || host.startsWith(QLatin1Char('/')) ||
                        host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                        host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
    return locale ? QStringLiteral("il server di stampa di questo computer")
                  : QStringLiteral("il server di stampa ") + host;
}

QueueState PrinterList::queue(const QString& name) const { return queueState(name); }

QueueState FixedPrinters::queue(const QString& name) const
{
    QueueState s;
    s.shown = name;
    if (const Printer* p = findPrinter(printers_, name))
        s.shown = printerLabel(*p);
    else
        s.problem = QStringLiteral("la coda non esiste");
    return s;
}

FixedPrinters::FixedPrinters(std::vector<Printer> printers, QString defaultName)
    : printers_(std::move(printers)), defaultName_(std::move(defaultName))
{
    // Each list keeps the one it replaced, so nested lists must be destroyed in reverse order, or
    // a dead one comes back into use.
    previous_ = setPrinterList(this);
}

FixedPrinters::~FixedPrinters() { setPrinterList(previous_); }

PrinterList* setPrinterList(PrinterList* list)
{
    PrinterList* before = state.list;
    state = {list, Printer{}};
    return before;
}

std::vector<Printer> installedPrinters() { return listInUse().installed(); }

QString printServerProblem() { return listInUse().serverProblem(); }

QueueState printerQueueState(const QString& queue) { return namedAsKnown(listInUse().queue(queue), queue); }

QueueState namedAsKnown(QueueState s, const QString& queue)
{
    // `shown` equal to the queue means no separate description came: "LJ", made current as "Laser
    // PCL", then reads "Laser PCL (LJ)".
    if (s.shown == queue && !queue.isEmpty() && state.current.port == queue)
        s.shown = printerLabel(state.current);
    return s;
}

Printer currentPrinter()
{
    const auto printers = installedPrinters();
    if (!state.current.port.isEmpty()) {
        // The printer made current stays so, also once its queue is gone: a print then stops on
        // it, never goes to another queue.
        const Printer* p = findPrinter(printers, state.current.port);
        // With queue "LJ" gone, findPrinter may still match another printer described as "LJ";
        // comparing ports rejects it and keeps the remembered one.
        return p && p->port == state.current.port ? *p : state.current;
    }
    if (const Printer* p = findPrinter(printers, listInUse().defaultName()))
        return *p;
    // A system without a default prints on its first queue.
    return printers.empty() ? Printer{} : printers.front();
}

bool SelezionaStampante(const QString& nome)
{
    const auto printers = installedPrinters();
    const Printer* p = findPrinter(printers, nome);
    if (!p)
        return false;
    // Copied, because `p` points into a vector that ends with this call.
    state.current = *p;
    return true;
}

void forgetCurrentPrinter() { state.current = Printer{}; }

} // namespace printer
