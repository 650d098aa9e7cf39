/*
 * Turns what is typed in the jump window into a box number, and a fixed-width list row into a
 * package type. NumeroRiquadro reads the leading number, remaps it by numbering kind, lets a
 * leading letter override it, and checks the caller's limits last, on the final number.
 */
#include "shared/servizi/Salto.h"

#include <cmath>

namespace shared {

namespace {

// The number that the leading characters of the text give (blanks skipped, an optional sign,
// digits, a decimal part); 0 when there is none.
double valoreIniziale(const QString& testo)
{
    QString t = testo.trimmed();
    QString numero;
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        numero += t[i++];
    bool punto = false;
    // Blanks between digits are skipped and a second point ends the number: "1 2.5.7x" gives 12.5.
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
        if (c.isDigit() && c.unicode() < 128)
            numero += c;
        else if (c == u'.' && !punto) {
            punto = true;
            numero += c;
        } else if (c != u' ')
            break;
    }
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

std::optional<int> NumeroRiquadro(const QString& testo, const QString& tipo, int minimo, int massimo)
{
    const QString t = testo.trimmed();
    // Halves go to the even number: "2.5" gives box 2, "3.5" box 4.
    const double v = std::nearbyint(valoreIniziale(t));
    // A byte: a pasted value beyond 0..255 is refused like any other out-of-range number.
    if (v < 0 || v > 255)
        return std::nullopt;
    int numero = static_cast<int>(v);

    if (tipo == u"T") {
        // The 0 is refused below whenever `minimo` is above 0.
        if (numero >= 31 && numero <= 47)
            numero = 0;
        else if (numero == 48)
            numero = 31;
        else if (numero == 49)
            numero = 32;
    }
    // This must follow the remapping for "T", which would turn the 33 of box A into 0. A leading
    // letter reads as 0, so it passes the range test above.
    if (!t.isEmpty()) {
        const QChar prima = t[0];
        if (prima == u'A' || prima == u'a')
            numero = 33;
        else if (prima == u'B' || prima == u'b')
            numero = 55;
        else if (prima == u'C' || prima == u'c')
            numero = 56;
        else if (prima == u'D' || prima == u'd')
            numero = 57;
    }
    if (numero > massimo || numero < minimo)
        return std::nullopt;
    return numero;
}

QString EtichettaSalto(const QString& tipo)
{
    return tipo == u"U" ? QStringLiteral("Tributo n.") : QStringLiteral("Riquadro n.");
}

int LunghezzaSalto(const QString& tipo) { return tipo == u"U" ? 1 : 2; }

SceltaCollo LeggiRigaColli(const QString* riga)
{
    SceltaCollo s;
    if (!riga)
        return s;
    s.codice = riga->left(5).trimmed();
    s.descrizione = riga->mid(6, 30).trimmed();
    // A row too short to hold the flag gives an empty text here, which counts as zero admitted.
    s.zeroValore = riga->mid(37, 1) != u"N";
    return s;
}

} // namespace shared
