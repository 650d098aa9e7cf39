#include "shared/servizi/Separatore.h"

#include <QLocale>

namespace shared {

namespace {
QString& separatoreImposto()
{
    static QString valore;
    return valore;
}
} // namespace

QString SeparatoreDecimale()
{
    const QString& imposto = separatoreImposto();
    if (!imposto.isEmpty())
        return imposto;
    return QLocale().toString(0.5) == QLatin1String("0.5") ? QStringLiteral(".") : QStringLiteral(",");
}

void ImpostaSeparatoreDecimale(const QString& separatore) { separatoreImposto() = separatore; }

} // namespace shared
