/*
 * Filters what may be typed into a box, key by key, and judges whole texts. FiltraTasto picks the
 * filter by box kind; each filter rewrites the caller's code, so a refused key reaches the caller
 * as 0. The form with resto adds the limit of one separator, while TestoNumeroAmmesso checks a
 * complete text. PassoAnello stands apart and leaves its direction in the shared tastiera.
 */
#include "shared/servizi/Tasti.h"

#include "shared/servizi/Separatore.h"

#include <algorithm>

namespace shared {

namespace {
bool caratterePassante(int c) { return c == ChrBackspace || c == ChrCtrlC || c == ChrCtrlV || c == ChrCtrlR; }
} // namespace

int SoloNumeri(int& KeyAscii)
{
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && !caratterePassante(KeyAscii))
        KeyAscii = 0;
    return KeyAscii;
}

int SoloDecimali(int& KeyAscii)
{
    const QChar separatore = SeparatoreDecimale().at(0);
    // Both keys give the separator in force: with "," set, a typed "." (46) comes back as 44.
    if (KeyAscii == '.' || KeyAscii == ',') {
        KeyAscii = separatore.unicode();
        return KeyAscii;
    }
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != '-' && !caratterePassante(KeyAscii))
        KeyAscii = 0;
    return KeyAscii;
}

int SoloDecimali(int& KeyAscii, const QString& resto)
{
    SoloDecimali(KeyAscii);
    // The first filter has already turned "." and "," into the separator in force, so one
    // comparison covers both keys; with resto "1.5" a typed "," ends as 0.
    if (KeyAscii == SeparatoreDecimale().at(0).unicode() && SeparatoriDecimali(resto) > 0)
        KeyAscii = 0;
    return KeyAscii;
}

int SeparatoriDecimali(const QString& testo)
{
    return int(testo.count(QLatin1Char('.')) + testo.count(QLatin1Char(',')));
}

bool TestoNumeroAmmesso(const QString& testo, int tipo)
{
    const QString t = testo.trimmed();
    qsizetype i = 0;
    if (i < t.size() && t.at(i) == QLatin1Char('-')) {
        if (tipo != TastiDecimaliSegno)
            return false;
        ++i;
    }
    bool cifre = false, separatore = false, percento = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (percento)
            return false; // "%" only last
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cifre = true;
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separatore)
            separatore = true;
        else if (c == QLatin1Char('%') && tipo == TastiPercentuale)
            percento = true;
        else
            return false;
    }
    // Empty text and a lone minus pass, having neither separator nor percent sign; "," or "%"
    // alone fails, and "-,5" passes in a signed box.
    return cifre || !(separatore || percento);
}

bool SeparatoreSenzaCifra(int tipo, int KeyAscii, const QString& prima)
{
    if (!TastiNumerici(tipo) || (KeyAscii != '.' && KeyAscii != ','))
        return false;
    return std::none_of(prima.begin(), prima.end(),
                        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

int SoloDate(int& KeyAscii)
{
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != '/' && !caratterePassante(KeyAscii))
        KeyAscii = 0;
    return KeyAscii;
}

int SoloPercentuale(int& KeyAscii)
{
    if (KeyAscii == '%')
        return KeyAscii;
    return SoloDecimali(KeyAscii);
}

int Maiuscolo(int& KeyAscii)
{
    // Only ASCII letters move, 'a' (97) to 'A' (65); accented ones stay as typed.
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    return KeyAscii;
}

int FiltraTasto(int tipo, int& KeyAscii)
{
    switch (tipo) {
    case TastiMaiuscole: return Maiuscolo(KeyAscii);
    case TastiNumeri: return SoloNumeri(KeyAscii);
    case TastiDecimali:
    case TastiDecimaliSegno: return SoloDecimali(KeyAscii);
    case TastiDate: return SoloDate(KeyAscii);
    case TastiPercentuale: return SoloPercentuale(KeyAscii);
    default: return KeyAscii;
    }
}

int FiltraTasto(int tipo, int& KeyAscii, const QString& resto)
{
    if (tipo == TastiDecimali || tipo == TastiDecimaliSegno)
        return SoloDecimali(KeyAscii, resto);
    // "%" must not reach the decimal filter, which would turn it into 0; it goes on to
    // SoloPercentuale.
    if (tipo == TastiPercentuale && KeyAscii != '%')
        return SoloDecimali(KeyAscii, resto);
    return FiltraTasto(tipo, KeyAscii);
}

int PassoAnello(int corrente, int primo, int ultimo, bool avanti)
{
    tastiera.DirezioneIndietro = !avanti;
    // In a ring 0 to 3, forward from 3 gives 0 and back from 0 gives 3.
    if (avanti)
        return corrente >= ultimo ? primo : corrente + 1;
    return corrente <= primo ? ultimo : corrente - 1;
}

} // namespace shared
