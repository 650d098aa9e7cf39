#include "shared/servizi/Stato.h"

#include <vector>

namespace shared {

namespace {

// Built on first use: the registrations run while the program's statics are initialised.
std::vector<Azzeramento>& Azzeramenti()
{
    static std::vector<Azzeramento> elenco;
    return elenco;
}

} // namespace

bool RegistraAzzeramento(Azzeramento azzera)
{
    Azzeramenti().push_back(azzera);
    return true;
}

void AzzeraStatoProgramma()
{
    const std::vector<Azzeramento>& elenco = Azzeramenti();
    for (auto it = elenco.rbegin(); it != elenco.rend(); ++it)
        (*it)();
}

} // namespace shared
