/*
 * Lays out error messages as fixed-width text; the version that offers to force the error is the
 * plain one with the question added below.
 */
#include "shared/servizi/Forzatura.h"

#include "shared/servizi/Formato.h"

#include <cmath>

namespace shared {

int BlanksCentratura(const QString& testo, int larghezza)
{
    const double resto = larghezza - RTrimSpazi(testo).size();
    // In 60 columns a text of 35 leaves 25, and 12.5 gives 12; one of 33 leaves 27, and 13.5 gives
    // 14.
    const int blanks = int(std::nearbyint(resto / 2.0)); // default rounding: halves to even
    return blanks > 0 ? blanks : 0;
}

QString TestoErrore(const QString& testo, int larghezza)
{
    return QString(BlanksCentratura(testo, larghezza), QLatin1Char(' ')) + testo + QLatin1Char('\n') +
           QString(larghezza, QLatin1Char('_')) + QLatin1Char('\n');
}

QString TestoForzatura(const QString& testo, int larghezza, int rientro)
{
    return TestoErrore(testo, larghezza) + QLatin1Char('\n') + QString(rientro, QLatin1Char(' ')) +
           QStringLiteral("FORZATURA DELL'ERRORE?");
}

} // namespace shared
