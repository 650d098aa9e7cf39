#include "shared/servizi/Forzatura.h"

#include <cmath>

namespace shared {

namespace {
QString Centrato(const QString& testo, int larghezza)
{
    return QString(BlanksCentratura(testo, larghezza), QLatin1Char(' ')) + testo;
}
} // namespace

int BlanksCentratura(const QString& testo, int larghezza)
{
    int lunghezza = int(testo.size());
    while (lunghezza > 0 && testo.at(lunghezza - 1) == QLatin1Char(' '))
        --lunghezza;
    const double meta = (larghezza - lunghezza) / 2.0;
    const int n = int(std::nearbyint(meta)); // the default rounding mode: halves to even
    return n > 0 ? n : 0;
}

QString TestoForzatura(const QString& testo, int larghezza, int rientro)
{
    return Centrato(testo, larghezza) + QLatin1Char('\n') + QString(larghezza, QLatin1Char('_'))
        + QStringLiteral("\n\n") + QString(rientro, QLatin1Char(' ')) + QStringLiteral("FORZATURA DELL'ERRORE?");
}

QString TestoErrore(const QString& testo, int larghezza)
{
    return Centrato(testo, larghezza) + QLatin1Char('\n') + QString(larghezza, QLatin1Char('_'))
        + QLatin1Char('\n');
}

} // namespace shared
