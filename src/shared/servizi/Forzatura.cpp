#include "shared/servizi/Forzatura.h"

#include <algorithm>
#include <cmath>

namespace shared {

int BlanksCentratura(const QString& testo, int larghezza)
{
    int n = int(testo.size());
    while (n > 0 && testo.at(n - 1) == QLatin1Char(' '))
        --n;
    const int resto = larghezza - n;
    // Half of the rest, a half going to the even neighbour.
    const int meta = resto / 2;
    if (resto % 2 == 0)
        return meta;
    const int basso = int(std::floor(resto / 2.0));
    const int alto = basso + 1;
    return basso % 2 == 0 ? basso : alto;
}

QString TestoErrore(const QString& testo, int larghezza)
{
    const int blanks = std::max(0, BlanksCentratura(testo, larghezza));
    return QString(blanks, QLatin1Char(' ')) + testo + QLatin1Char('\n') + QString(larghezza, QLatin1Char('_'))
           + QLatin1Char('\n');
}

QString TestoForzatura(const QString& testo, int larghezza, int rientro)
{
    const int blanks = std::max(0, BlanksCentratura(testo, larghezza));
    return QString(blanks, QLatin1Char(' ')) + testo + QLatin1Char('\n') + QString(larghezza, QLatin1Char('_'))
           + QStringLiteral("\n\n") + QString(rientro, QLatin1Char(' ')) + QStringLiteral("FORZATURA DELL'ERRORE?");
}

} // namespace shared
