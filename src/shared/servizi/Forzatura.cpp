#include "shared/servizi/Forzatura.h"

#include "shared/servizi/Formato.h"

namespace shared {

int BlanksCentratura(const QString& testo, int larghezza)
{
    const int resto = larghezza - int(RTrimSpazi(testo).size());
    if (resto <= 0)
        return 0;
    const int meta = resto / 2;
    if (resto % 2 == 0)
        return meta;
    return meta % 2 == 0 ? meta : meta + 1;
}

QString TestoErrore(const QString& testo, int larghezza)
{
    return QString(BlanksCentratura(testo, larghezza), QLatin1Char(' ')) + testo + QLatin1Char('\n') +
           QString(larghezza, QLatin1Char('_')) + QLatin1Char('\n');
}

QString TestoForzatura(const QString& testo, int larghezza, int rientro)
{
    return QString(BlanksCentratura(testo, larghezza), QLatin1Char(' ')) + testo + QLatin1Char('\n') +
           QString(larghezza, QLatin1Char('_')) + QStringLiteral("\n\n") + QString(rientro, QLatin1Char(' ')) +
           QStringLiteral("FORZATURA DELL'ERRORE?");
}

} // namespace shared
