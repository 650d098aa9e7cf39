#include "shared/servizi/Separatore.h"
#include "shared/servizi/Stato.h"

#include <QLocale>

namespace shared {

namespace {
// The separator set in place of the locale's; empty: the locale's.
struct SeparatoreImposto {
    QString valore;
};
SeparatoreImposto separatore;
SARVEL_STATO(separatore);

QString& separatoreImposto() { return separatore.valore; }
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
