/*
 * Holds the one message box function that MostraAvviso calls and ImpostaAvviso swaps.
 */
#include "shared/servizi/Avvisi.h"

#include <stdexcept>

namespace shared {

namespace {
Avviso& avvisoCorrente()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Avviso avviso;
    return avviso;
}
} // namespace

int MostraAvviso(const QString& testo, int bottoni, const QString& titolo)
{
    if (!avvisoCorrente())
        throw std::logic_error("message box of the services asked before the windows put theirs in place: " +
                               testo.toStdString());
    return avvisoCorrente()(testo, bottoni, titolo);
}

Avviso ImpostaAvviso(Avviso avviso)
{
    Avviso prima = std::move(avvisoCorrente());
    avvisoCorrente() = std::move(avviso);
    return prima;
}

} // namespace shared
