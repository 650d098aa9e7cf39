#pragma once
// The installed printers and the program's current printer.
//
// A printer is its CUPS queue (`port`): the name the printer pairings store and the chooser picks.
// Its description (`name`) is what the user knows it by, and two queues may share one (CUPS gives an
// auto-created queue its model's description); a name stored by earlier versions is a description,
// still read where one printer alone has it. The list comes from Qt print support; a test puts a
// fixed list in its place so that nothing depends on the machine's queues.

#include <QString>
#include <QStringList>
#include <vector>

namespace printer {

struct Printer {
    QString name; // description, the queue name when it has none
    QString port; // CUPS queue name: what identifies the printer
};

// A queue as its print server tells of it now.
struct QueueState {
    QString shown;        // what the user knows the queue by: "Coda PDF (PDFQ)"
    QString problem;      // why no job can go to it now (gone, refusing jobs, no server), "" for none
    bool stopped = false; // it takes jobs and holds them
    // The paper it takes, hundredths of mm (none listed: it tells nothing, any size goes).
    struct Size {
        int width = 0, height = 0;       // a size of its own; custom sizes: the least ones
        int maxWidth = 0, maxHeight = 0; // custom sizes: the greatest, 0 for a size of its own
    };
    std::vector<Size> sizes;
    Size defaultSize;        // the paper it prints on when asked for none
    QByteArray defaultMedia; // its keyword ("iso_a4_210x297mm"), "" when unknown
    // Where its printer cannot print, hundredths of mm from each edge of the portrait sheet.
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Margins&) const = default;
    };
    struct SizeMargins {
        Size size;
        Margins margins;
    };
    std::vector<SizeMargins> sizeMargins; // per paper, as its media database lists them
    Margins defaultMargins;               // of its default paper
    Margins supportedMargins;             // the greatest it lists for any paper
    bool raw = false;                     // no driver: a job's document reaches the printer as it is
};

// What a list shows of a printer: "Coda PDF (PDFQ)", the queue alone when it is its description.
QString printerLabel(const Printer& p);

// The installed printer a stored name stands for: the one of that queue (case ignored), else the
// one printer whose description it is (a pairing stored by description); nullptr for none, or for a
// description two printers share.
const Printer* findPrinter(const std::vector<Printer>& printers, const QString& stored);
// The queues of the printers whose description is `stored` (case ignored), in the list's order:
// two or more when a pairing stored by description cannot tell which printer it means.
QStringList queuesDescribedAs(const std::vector<Printer>& printers, const QString& stored);

// Where the installed printers come from.
class PrinterList {
public:
    virtual ~PrinterList() = default;
    // In the order of the system's list.
    virtual std::vector<Printer> installed() const = 0;
    // Queue (or description) of the system's default printer; "" when there is none.
    virtual QString defaultName() const = 0;
    // Why the print server cannot be reached, "" when it answers (or the list needs none).
    virtual QString serverProblem() const { return QString(); }
    // The state of a queue, as its print server tells (printer::queueState).
    virtual QueueState queue(const QString& name) const;
};

// The printers of the system (CUPS through Qt print support). The name is the queue's description
// when it has one, otherwise the queue name.
class SystemPrinters : public PrinterList {
public:
    std::vector<Printer> installed() const override;
    QString defaultName() const override;
    QString serverProblem() const override;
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
    // A printer of the list takes jobs, on any paper; any other queue does not exist.
    QueueState queue(const QString& name) const override;

    void set(std::vector<Printer> printers) { printers_ = std::move(printers); }

private:
    std::vector<Printer> printers_;
    QString defaultName_;
    PrinterList* previous_ = nullptr;
};

// Replaces the list in use (nullptr: the system's) and forgets the current printer, which starts
// again from the default. Returns the previous list (nullptr for the system's).
PrinterList* setPrinterList(PrinterList* list);

// The print server as a broker knows it: "il server di stampa di questo computer" for the local one
// (its socket, localhost), else "il server di stampa " and its host ("stampa.ufficio.local").
QString printServerName(const QString& server);

// The installed printers, read afresh at each call.
std::vector<Printer> installedPrinters();
// Why the print server of the list in use cannot be reached, "" when it answers.
QString printServerProblem();
// The state of `queue` as the list in use tells; a queue gone since it was made current is named as
// it was known then ("Laser PCL (LJ)"), as where it went while a print was on its way.
QueueState printerQueueState(const QString& queue);
// `s`, the state of `queue`, with a queue the server no longer names named as it was made current.
QueueState namedAsKnown(QueueState s, const QString& queue);

// The current printer: the system's default until a printer is selected; a printer selected stays
// current when its queue is gone (as it was known then: a print on it stops, never goes elsewhere).
// Empty name and port when none was selected and no printer is installed.
Printer currentPrinter();

// Makes the installed printer `nome` stands for (findPrinter: its queue, or a description one
// printer alone has) current. Nothing changes when it is current already or when no installed
// printer answers to it. True when the named printer is current afterwards.
bool SelezionaStampante(const QString& nome);

// Forgets the printer made current: the default is current again (the program's reset, through
// shared/accesso/StampanteCorrente.h).
void forgetCurrentPrinter();

} // namespace printer
