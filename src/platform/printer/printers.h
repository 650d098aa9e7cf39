#pragma once
// The installed printers and the program's current printer.
//
// A printer has a device name (what the user sees and what the printer pairings store) and a port:
// the CUPS queue that the print goes to. The list comes from Qt print support; a test puts a fixed
// list in its place so that nothing depends on the machine's queues.

#include <QString>
#include <vector>

namespace printer {

struct Printer {
    QString name; // device name
    QString port; // CUPS queue name
};

// Where the installed printers come from.
class PrinterList {
public:
    virtual ~PrinterList() = default;
    // In the order of the system's list.
    virtual std::vector<Printer> installed() const = 0;
    // Device name of the system's default printer; "" when there is none.
    virtual QString defaultName() const = 0;
};

// The printers of the system (CUPS through Qt print support). The device name is the queue's
// description when it has one, otherwise the queue name.
class SystemPrinters : public PrinterList {
public:
    std::vector<Printer> installed() const override;
    QString defaultName() const override;
};

// A fixed list, for tests. While it lives it is the program's list and the current printer starts
// again from its default; on destruction the previous list comes back.
class FixedPrinters : public PrinterList {
public:
    explicit FixedPrinters(std::vector<Printer> printers, QString defaultName = QString());
    ~FixedPrinters() override;
    FixedPrinters(const FixedPrinters&) = delete;
    FixedPrinters& operator=(const FixedPrinters&) = delete;

    std::vector<Printer> installed() const override { return printers_; }
    QString defaultName() const override { return defaultName_; }

    void set(std::vector<Printer> printers) { printers_ = std::move(printers); }

private:
    std::vector<Printer> printers_;
    QString defaultName_;
    PrinterList* previous_ = nullptr;
};

// Replaces the list in use (nullptr: the system's) and forgets the current printer, which starts
// again from the default. Returns the previous list (nullptr for the system's).
PrinterList* setPrinterList(PrinterList* list);

// The installed printers, read afresh at each call.
std::vector<Printer> installedPrinters();

// The current printer: the system's default until a printer is selected; when the current one is
// no longer installed, the default again. Empty name and port when no printer is installed.
Printer currentPrinter();

// Makes the installed printer with that device name current, names compared without regard to
// case. Nothing changes when it is current already or when no installed printer has that name.
// True when the named printer is current afterwards.
bool SelezionaStampante(const QString& nome);

// Forgets the printer made current: the default is current again (the program's reset, through
// shared/accesso/StampanteCorrente.h).
void forgetCurrentPrinter();

} // namespace printer
