/*
 * Checks that a text is a web address before handing it to the current opener, a single
 * process-wide function that starts xdg-open until impostaApritore swaps it.
 */
#include "platform/os/desktop.h"

#include "platform/os/processes.h"

#include <QStandardPaths>
#include <QUrl>

namespace os {

namespace {

bool apriConDesktop(const QString& indirizzo)
{
    const QString apritore = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !apritore.isEmpty() && startProgram(apritore, {indirizzo}) != 0;
}

ApritoreIndirizzi& apritoreCorrente()
{
    static ApritoreIndirizzi apritore = apriConDesktop;
    return apritore;
}

} // namespace

bool indirizzoWeb(const QString& testo)
{
    const QUrl url(testo, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    // The host test refuses "http:pagina", which has the right scheme but names no server.
    return url.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool apriIndirizzoWeb(const QString& indirizzo) { return indirizzoWeb(indirizzo) && apritoreCorrente()(indirizzo); }

ApritoreIndirizzi impostaApritore(ApritoreIndirizzi apritore)
{
    ApritoreIndirizzi prima = std::move(apritoreCorrente());
    // An empty function is never stored, since calling it would throw std::bad_function_call.
    apritoreCorrente() = apritore ? std::move(apritore) : ApritoreIndirizzi(apriConDesktop);
    return prima;
}

} // namespace os
