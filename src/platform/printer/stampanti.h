#pragma once
// The installed printers and the program's current printer.
//
// A printer has a device name (what the user sees and what the printer pairings store) and a port:
// the CUPS queue that the print goes to. The list comes from Qt print support; a test puts a fixed
// list in its place so that nothing depends on the machine's queues.

#include <QString>
#include <vector>

namespace printer {

struct Stampante {
    QString nome;  // device name
    QString porta; // CUPS queue name
};

// Where the installed printers come from.
class ElencoStampanti {
public:
    virtual ~ElencoStampanti() = default;
    // In the order of the system's list.
    virtual std::vector<Stampante> installate() const = 0;
    // Device name of the system's default printer; "" when there is none.
    virtual QString predefinita() const = 0;
};

// The printers of the system (CUPS through Qt print support). The device name is the queue's
// description when it has one, otherwise the queue name.
class ElencoSistema : public ElencoStampanti {
public:
    std::vector<Stampante> installate() const override;
    QString predefinita() const override;
};

// A fixed list, for tests. While it lives it is the program's list and the current printer starts
// again from its default; on destruction the previous list comes back.
class ElencoFisso : public ElencoStampanti {
public:
    explicit ElencoFisso(std::vector<Stampante> stampanti, QString predefinita = QString());
    ~ElencoFisso() override;
    ElencoFisso(const ElencoFisso&) = delete;
    ElencoFisso& operator=(const ElencoFisso&) = delete;

    std::vector<Stampante> installate() const override { return stampanti_; }
    QString predefinita() const override { return predefinita_; }

    void imposta(std::vector<Stampante> stampanti) { stampanti_ = std::move(stampanti); }

private:
    std::vector<Stampante> stampanti_;
    QString predefinita_;
    ElencoStampanti* precedente_ = nullptr;
};

// Replaces the list in use (nullptr: the system's) and forgets the current printer, which starts
// again from the default. Returns the previous list (nullptr for the system's).
ElencoStampanti* impostaElenco(ElencoStampanti* elenco);

// The installed printers, read afresh at each call.
std::vector<Stampante> Stampanti();

// The current printer: the system's default until a printer is selected; when the current one is
// no longer installed, the default again. Empty name and port when no printer is installed.
Stampante StampanteCorrente();

// Makes the installed printer with that device name current, names compared without regard to
// case. Nothing changes when it is current already or when no installed printer has that name.
// True when the named printer is current afterwards.
bool SelezionaStampante(const QString& nome);

} // namespace printer
