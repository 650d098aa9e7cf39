#pragma once
// The online consultation of the tariff: the address of [PAGINEWEB] TARIC in the settings file,
// opened by the desktop's program for web addresses.
#include "tariff/CollegamentiTariffa.h"

#include <QString>

namespace tariff {

// The address as the settings file holds it, trimmed.
QString IndirizzoConsultazione();

// Opens the consultation address. Only an http or https address is opened; an empty one, or any
// other value (a program, a file), gets the notice "Indirizzo WEB per consultazione OnLine non
// indicato" and the parameters window, where it can be entered. True when the address was handed
// to the desktop. The parameters window is reached through `collegamenti`.
bool ConsultaWeb(CollegamentiTariffa& collegamenti = tariff::collegamenti());

} // namespace tariff
