#pragma once
// The desktop's opener of web addresses: the program the user's desktop associates with http and
// https (xdg-open), started from an argument list, never through a shell.
#include <QString>
#include <functional>

namespace os {

// True for an absolute http or https address with a host.
bool indirizzoWeb(const QString& testo);

// Hands `indirizzo` to the desktop's opener. Only a web address (indirizzoWeb) is opened; false
// for anything else, or when no opener could be started.
bool apriIndirizzoWeb(const QString& indirizzo);

// What opens an address: the desktop's opener, or a test's stand-in. Returns the previous one;
// an empty function puts the desktop's back.
using ApritoreIndirizzi = std::function<bool(const QString&)>;
ApritoreIndirizzi impostaApritore(ApritoreIndirizzi apritore);

} // namespace os
