#pragma once
// Keyboard conventions without widgets: the key state kept program-wide, the character filters
// of the boxes and the steps of a ring of boxes. What acts on a window (the shared key handler,
// the box moves, the key step of a window) is shared/finestre/TastiFinestra.h.

#include <QString>
#include "shared/servizi/Stato.h"

namespace shared {

// Modifier state, texts and the button press kept by the key and focus handling, program-wide.
struct Tastiera {
    QString TestoIniziale;          // text of the box with the focus when it took the focus
    bool DirezioneIndietro = false; // Shift held at the last key of TastiFunzione (or a move back)
    bool AltPremuto = false;        // Alt held at the last key of TastiFunzione
    bool CtrlPremuto = false;       // Ctrl held at the last key of TastiFunzione
    QString TitoloFinestra;         // caption kept by Ctrl+F8; caption of the printer chooser
    bool ClicPulsante = false;      // a command button was pressed: a box losing the focus skips its check
};
inline Tastiera tastiera;
SARVEL_STATO(tastiera);

// Character codes of the filters.
enum CodiceCarattere : int {
    ChrBackspace = 8,
    ChrCtrlC = 3,
    ChrCtrlV = 22,
    ChrCtrlR = 18,
    ChrCtrlX = 24,
    ChrCtrlZ = 26,
    ChrInvio = 13,
};

// Character filters: each changes the code in place (0 swallows it) and returns it.
int SoloNumeri(int& KeyAscii);   // digits
int SoloDecimali(int& KeyAscii); // digits, "-", the decimal separator ("." and "," become it)
// SoloDecimali on a key typed into a box whose text, less the selection the key replaces, is
// `resto`: a separator is refused when `resto` holds one already, so the box shows one number.
int SoloDecimali(int& KeyAscii, const QString& resto);
int SoloDate(int& KeyAscii);        // digits and "/"
int SoloPercentuale(int& KeyAscii); // as SoloDecimali, and "%"
int Maiuscolo(int& KeyAscii);       // a..z become A..Z; nothing is swallowed

// Key filters of a box.
enum TipoTasti : int {
    TastiMaiuscole = 0,     // letters typed become capitals
    TastiNumeri = 1,        // digits only
    TastiDecimali = 2,      // decimal number: digits and the decimal separator (a "-" the box refuses)
    TastiDate = 3,          // digits and "/"
    TastiPercentuale = 4,   // decimal number and "%"
    TastiLiberi = 5,        // typed as it comes
    TastiDecimaliSegno = 6, // decimal number that may be negative: also a minus, first
};
// A decimal number box: decimal, signed decimal or percentage.
inline bool TastiNumerici(int tipo)
{
    return tipo == TastiDecimali || tipo == TastiPercentuale || tipo == TastiDecimaliSegno;
}
// The filter of kind `tipo` (TipoTasti) on a typed character (0 swallows it); returns it.
int FiltraTasto(int tipo, int& KeyAscii);
// The same on a key typed into a box whose text less its selection is `resto`: a decimal or
// percentage box takes one decimal separator.
int FiltraTasto(int tipo, int& KeyAscii, const QString& resto);
// The decimal separators ("." and ",", both read as one) in a text.
int SeparatoriDecimali(const QString& testo);
// The text of a number box of key kind `tipo` (decimal, signed decimal, percentage) as the user
// may make it, typing or pasting: blanks around it; a minus only in a signed decimal box and only
// first; digits with at most one decimal separator ("." or ","); in a percentage box a "%" last,
// after a digit. A separator or a "%" goes with a digit; a lone minus is a signed number being
// typed. Any such text but the lone minus reads as a number (LeggiNumero) or is blank, so what
// the box shows is what is stored.
bool TestoNumeroAmmesso(const QString& testo, int tipo);
// A key typed into a number box of kind `tipo` whose text before the caret, less the selection the
// key replaces, is `prima`: true when the key is a decimal separator with no digit before it, so
// that a "0" goes in first (",5" typed shows "0,5", the number it reads as).
bool SeparatoreSenzaCifra(int tipo, int KeyAscii, const QString& prima);

// Boxes `primo`..`ultimo` in a ring: the box after `corrente` (avanti) or before it, wrapping
// round; DirezioneIndietro tells the way taken.
int PassoAnello(int corrente, int primo, int ultimo, bool avanti);

} // namespace shared
