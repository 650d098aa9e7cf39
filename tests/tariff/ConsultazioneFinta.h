#pragma once
// The online consultation seen from a test: the addresses the desktop was asked to open and the
// times the parameters window was called, in place of the real ones while the object lives.
#include "platform/os/desktop.h"
#include "tariff/CollegamentiTariffa.h"

#include <QStringList>

namespace testsupport {

class ConsultazioneFinta {
public:
    ConsultazioneFinta()
        : prima_(os::impostaApritore([this](const QString& indirizzo) {
              aperti << indirizzo;
              return true;
          }))
    {
        tariff::collegamenti().GesParam = [this] { ++parametri; };
    }
    ~ConsultazioneFinta()
    {
        os::impostaApritore(prima_);
        tariff::collegamenti().GesParam = nullptr;
    }
    ConsultazioneFinta(const ConsultazioneFinta&) = delete;
    ConsultazioneFinta& operator=(const ConsultazioneFinta&) = delete;

    QStringList aperti; // addresses handed to the desktop
    int parametri = 0;  // calls of the parameters window

private:
    os::ApritoreIndirizzi prima_;
};

} // namespace testsupport
