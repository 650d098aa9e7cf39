#pragma once
// Keyboard conventions shared by the windows: the function keys of the shared key handler, the
// character filters of the boxes, the auto-advance of a full box, text selection on focus, and
// the box-to-box moves along a window's box order.

#include <QString>
#include <functional>
#include <vector>
#include "shared/servizi/Stato.h"

namespace forms {
class Form;
class Control;
class TextBox;
class MSFlexGrid;
} // namespace forms

namespace shared {

// Modifier state and texts kept by the key handling, program-wide.
struct Tastiera {
    QString TestoIniziale;          // text of the box with the focus when it took the focus
    bool DirezioneIndietro = false; // Shift held at the last key of TastiFunzione (or a move back)
    bool AltPremuto = false;        // Alt held at the last key of TastiFunzione
    bool CtrlPremuto = false;       // Ctrl held at the last key of TastiFunzione
    QString TitoloFinestra;         // caption kept by Ctrl+F8; caption of the printer chooser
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

// The shared key handler, first step of a window's Form_KeyDown: F2 presses "&USCITA" (queued
// Alt+U); Ctrl+F8 shows the window's name in its caption and puts the caption back; Ctrl+Alt+F9
// asks "ESCO ?" and ends the program on Yes (this program's record locks released first,
// everything unsaved dropped); Ctrl+Shift+S starts the alarm program. Returns 0 when the key was
// handled here, otherwise the key code.
int TastiFunzione(int KeyCode, int Shift, forms::Form& finestra);

// Starts a sibling program by name (the launcher); Ctrl+Shift+S uses it with "Raroziv". The
// start-up sets it; a test puts its own. Returns the previous one.
using AvvioProgramma = std::function<void(const QString& programma)>;
AvvioProgramma impostaAvvioProgramma(AvvioProgramma nuovo);

// Character filters: each changes the code in place (0 swallows it) and returns it.
int SoloNumeri(int& KeyAscii);      // digits
int SoloDecimali(int& KeyAscii);    // digits, "-", the decimal separator ("." and "," become it)
int SoloDate(int& KeyAscii);        // digits and "/"
int SoloPercentuale(int& KeyAscii); // as SoloDecimali, and "%"
int Maiuscolo(int& KeyAscii);       // a..z become A..Z; nothing is swallowed

// Key filters of a box.
enum TipoTasti : int {
    TastiMaiuscole = 0,   // letters typed become capitals
    TastiNumeri = 1,      // digits only
    TastiDecimali = 2,    // decimal number: digits, "-" and the decimal separator
    TastiDate = 3,        // digits and "/"
    TastiPercentuale = 4, // decimal number and "%"
    TastiLiberi = 5,      // typed as it comes
};
// The filter of kind `tipo` (TipoTasti) on a typed character (0 swallows it); returns it.
int FiltraTasto(int tipo, int& KeyAscii);

// Boxes `primo`..`ultimo` in a ring: the box after `corrente` (avanti) or before it, wrapping
// round; DirezioneIndietro tells the way taken.
int PassoAnello(int corrente, int primo, int ultimo, bool avanti);

// Enter becomes a Tab keystroke (queued), for controls that the box moves do not cover.
void InvioTab(int KeyCode);

// The moving keys of a model window's boxes: Enter moves as Down; Down, Up and Escape are taken
// from the event (KeyCode cleared) and returned; any other key is left alone and 0 returned.
int TastoSpostamento(int& KeyCode);
// After the filter in a box's KeyPress: a box that the key fills to its maximum length queues a
// Down keystroke, so the character lands first and the window then moves on.
void AvanzaCampo(forms::TextBox& box, int KeyAscii);
// In a box's GotFocus: selects the text (up to 100 characters) and keeps it in TestoIniziale.
void SelezionaTesto(forms::TextBox& box);
// Clears the box to one blank (two for a box of maximum length 2).
void PulisciCampo(forms::TextBox& box);
// Shows the current row of the grid as selected across every column.
void SelezionaGriglia(forms::MSFlexGrid& grid);

// A window's box order, declared once, for the moves of Enter, Down and Up: the next or
// previous box that is enabled and visible, Up wrapping from the first box to the last.
class OrdineCampi {
public:
    OrdineCampi() = default;
    OrdineCampi(std::initializer_list<forms::Control*> caselle) : caselle_(caselle) {}
    void imposta(std::vector<forms::Control*> caselle) { caselle_ = std::move(caselle); }
    const std::vector<forms::Control*>& caselle() const { return caselle_; }
    int posizione(const forms::Control* casella) const; // -1 when not in the order

    // The box after `da` (nullptr after the last one), and the one before it (wrapping).
    forms::Control* successivo(const forms::Control* da) const;
    forms::Control* precedente(const forms::Control* da) const;
    // Moves the focus: forward (DirezioneIndietro false) or back (true). False when there is no
    // box to move to.
    bool avanti(const forms::Control* da);
    bool indietro(const forms::Control* da);

    // The usual moves of a form's key-down after TastiFunzione: Enter and Down forward, Up back,
    // Ctrl+R puts TestoIniziale back into a text box and selects it again. Sets KeyCode to 0 for
    // a key it handled. `corrente` is the form's active control.
    void gestisciTasto(int& KeyCode, int Shift, forms::Control* corrente);

private:
    std::vector<forms::Control*> caselle_;
};

} // namespace shared
