#include "platform/printer/printers.h"

#include <QPrinterInfo>

namespace printer {

namespace {

// The list in use and the printer made current by the program ("" = the default).
struct PrinterState {
    PrinterList* list = nullptr;
    QString current;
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
    return {description.isEmpty() ? queue : description, queue};
}

const Printer* find(const std::vector<Printer>& printers, const QString& name)
{
    for (const auto& p : printers)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace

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
    return info.isNull() ? QString() : printerOf(info).name;
}

FixedPrinters::FixedPrinters(std::vector<Printer> printers, QString defaultName)
    : printers_(std::move(printers)), defaultName_(std::move(defaultName))
{
    previous_ = setPrinterList(this);
}

FixedPrinters::~FixedPrinters() { setPrinterList(previous_); }

PrinterList* setPrinterList(PrinterList* list)
{
    PrinterList* before = state.list;
    state = {list, QString()};
    return before;
}

std::vector<Printer> installedPrinters() { return listInUse().installed(); }

Printer currentPrinter()
{
    const auto printers = installedPrinters();
    if (!state.current.isEmpty())
        if (const Printer* p = find(printers, state.current))
            return *p;
    const QString byDefault = listInUse().defaultName();
    if (!byDefault.isEmpty())
        if (const Printer* p = find(printers, byDefault))
            return *p;
    // A system without a default prints on its first queue.
    return printers.empty() ? Printer{} : printers.front();
}

bool SelezionaStampante(const QString& nome)
{
    if (currentPrinter().name.compare(nome, Qt::CaseInsensitive) == 0 && !nome.isEmpty())
        return true;
    const auto printers = installedPrinters();
    const Printer* p = find(printers, nome);
    if (!p)
        return false;
    state.current = p->name;
    return true;
}

void forgetCurrentPrinter() { state.current.clear(); }

} // namespace printer
