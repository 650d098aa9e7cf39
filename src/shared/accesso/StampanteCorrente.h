#pragma once
// The platform's current printer (printer::SelezionaStampante, read by every print) joins the
// program's reset: after it the system's default is current again. Included by the files that
// select or read the current printer, so that every program using it resets it.
#include "platform/printer/printers.h"
#include "shared/servizi/Stato.h"

namespace shared {

inline const bool statoRegistrato_stampanteCorrente = RegistraAzzeramento([] { printer::forgetCurrentPrinter(); });

} // namespace shared
