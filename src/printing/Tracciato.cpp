#include "printing/Tracciato.h"

#include "platform/os/columns.h"
#include "shared/servizi/Separatore.h"

#include <QLocale>

#include <algorithm>

namespace printing {

QString ComponiRiga(std::span<const Pezzo> pezzi)
{
    // Columns as the print file and the PDF have them (os::columnCount).
    QString riga;
    qsizetype colonne = 0; // columns in riga
    qsizetype spinta = 0;  // columns added by texts longer than their width
    for (const Pezzo& p : pezzi) {
        const qsizetype inizio = p.colonna - 1 + spinta;
        if (colonne < inizio) {
            riga += QString(inizio - colonne, QLatin1Char(' '));
        } else {
            riga.truncate(os::positionOfColumn(riga, inizio));
        }
        colonne = inizio;
        riga += p.testo;
        const qsizetype caratteri = os::columnCount(p.testo);
        colonne += caratteri;
        if (caratteri < p.larghezza) {
            riga += QString(p.larghezza - caratteri, QLatin1Char(' '));
            colonne = inizio + p.larghezza;
        } else {
            spinta += caratteri - p.larghezza;
        }
    }
    return riga;
}

QString TestoNumero(double n)
{
    QString testo = QString::number(n, 'f', QLocale::FloatingPointShortest);
    if (testo == QLatin1String("-0"))
        testo = QStringLiteral("0");
    const QString separatore = shared::SeparatoreDecimale();
    if (separatore != QLatin1String("."))
        testo.replace(QLatin1Char('.'), separatore);
    return testo;
}

NumeroRiquadro NumeroNelRiquadro(const QString& formattato, int larghezza)
{
    const QString t = formattato.trimmed();
    if (t.size() <= larghezza)
        return {t, true};
    bool letto = false;
    const double n = t.toDouble(&letto);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (letto && punto >= 0) {
        // Fewer decimals, rounded, while the whole part still fits (a rounding may add a digit).
        for (int decimali = std::max(0, int(larghezza - punto - 1)); decimali >= 0; --decimali) {
            const QString arrotondato = QString::number(n, 'f', decimali);
            if (arrotondato.size() <= larghezza)
                return {arrotondato, false};
        }
    }
    return {QString(larghezza, QLatin1Char('*')), false};
}

} // namespace printing
