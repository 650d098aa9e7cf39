#pragma once
// The message variables shared by every window. One instance, joined to the one reset (Stato.h).

#include "shared/servizi/Stato.h"

#include <QString>

namespace shared {

struct Messaggi {
    QString TestoMessaggio; // text (or title) of the message about to be shown
    int RispostaMsgBox = 0; // answer to the last message box
    int NumeroErrore = 0;   // index of the box in error, 0 for none
    int CodiceErrore = 0;   // error not tied to one box
};
inline Messaggi messaggi;
SARVEL_STATO(messaggi);

} // namespace shared
