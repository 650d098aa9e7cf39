#include "printing/Tracciato.h"

#include "platform/os/columns.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Separatore.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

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

NumeroRiquadro NumeroNelRiquadro(const QString& formattato, double valore, int larghezza)
{
    const QString t = formattato.trimmed();
    if (t.size() <= larghezza)
        return {t, true};
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (punto >= 0 && std::isfinite(valore)) {
        // Fewer decimals, the stored value rounded once from its decimal form (the one the notice
        // quotes), while the whole part still fits (a rounding may add a digit).
        const int avuti = int(t.size() - punto - 1);
        for (int decimali = std::clamp(int(larghezza - punto - 1), 0, avuti); decimali >= 0; --decimali) {
            const QString arrotondato = shared::ArrotondaDecimali(valore, decimali);
            if (arrotondato.size() <= larghezza)
                return {arrotondato, false};
        }
    }
    return {QString(larghezza, QLatin1Char('*')), false};
}

QString VoceNumeroNonIntero(const QString& riquadro, double valore, const QString& stampato)
{
    QString letto = QString::number(valore, 'f', QLocale::FloatingPointShortest);
    if (letto == QLatin1String("-0"))
        letto = QStringLiteral("0");
    return riquadro + QStringLiteral(": ") + letto + kStampato + stampato;
}

} // namespace printing
