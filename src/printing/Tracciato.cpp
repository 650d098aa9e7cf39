#include "printing/Tracciato.h"

#include "shared/servizi/Separatore.h"

#include <QLocale>

namespace printing {

QString ComponiRiga(std::span<const Pezzo> pezzi)
{
    QString riga;
    int spinta = 0; // columns added by texts longer than their width
    for (const Pezzo& p : pezzi) {
        const int inizio = p.colonna - 1 + spinta;
        if (riga.size() < inizio)
            riga += QString(inizio - riga.size(), QLatin1Char(' '));
        else
            riga.truncate(inizio);
        riga += p.testo;
        if (p.testo.size() < p.larghezza)
            riga += QString(p.larghezza - p.testo.size(), QLatin1Char(' '));
        else
            spinta += int(p.testo.size()) - p.larghezza;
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

} // namespace printing
