/*
 * Finds programs, asking for the system folders only after PATH yields nothing, and reads CI from
 * the environment at each call.
 */
#include "support/programmi.h"

#include <QStandardPaths>

namespace testsupport {

QString Programma(const QString& nome)
{
    const QString trovato = QStandardPaths::findExecutable(nome);
    return trovato.isEmpty()
               ? QStandardPaths::findExecutable(nome, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : trovato;
}

bool InCI() { return !qEnvironmentVariableIsEmpty("CI"); }

} // namespace testsupport
