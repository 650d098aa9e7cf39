#include "shared/servizi/Tasti.h"

#include "shared/servizi/Separatore.h"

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
    if (KeyAscii == SeparatoreDecimale().at(0).unicode() && SeparatoriDecimali(resto) > 0)
        KeyAscii = 0;
    return KeyAscii;
}

int SeparatoriDecimali(const QString& testo)
{
    return int(testo.count(QLatin1Char('.')) + testo.count(QLatin1Char(',')));
}

bool CambioDecimaleAmmesso(const QString& prima, const QString& dopo)
{
    const int separatori = SeparatoriDecimali(dopo);
    return separatori <= 1 || separatori <= SeparatoriDecimali(prima);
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
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    return KeyAscii;
}

int FiltraTasto(int tipo, int& KeyAscii)
{
    switch (tipo) {
    case TastiMaiuscole: return Maiuscolo(KeyAscii);
    case TastiNumeri: return SoloNumeri(KeyAscii);
    case TastiDecimali: return SoloDecimali(KeyAscii);
    case TastiDate: return SoloDate(KeyAscii);
    case TastiPercentuale: return SoloPercentuale(KeyAscii);
    default: return KeyAscii;
    }
}

int FiltraTasto(int tipo, int& KeyAscii, const QString& resto)
{
    if (tipo == TastiDecimali)
        return SoloDecimali(KeyAscii, resto);
    if (tipo == TastiPercentuale && KeyAscii != '%')
        return SoloDecimali(KeyAscii, resto);
    return FiltraTasto(tipo, KeyAscii);
}

int PassoAnello(int corrente, int primo, int ultimo, bool avanti)
{
    tastiera.DirezioneIndietro = !avanti;
    if (avanti)
        return corrente >= ultimo ? primo : corrente + 1;
    return corrente <= primo ? ultimo : corrente - 1;
}

} // namespace shared
