#pragma once
// POSIZIONAMENTO: the jump-to-box window of the model editors. The caller sets SaltaSinistra and
// SaltaAlto (scelte), tFSmin, tFSmax and tFStip, shows it modally and reads scelte.RiquadroSalto
// (0 when the user left with Esc).

#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QWidget>

namespace shared {

class Fsalta : public forms::Form {
public:
    Fsalta();

    int tFSmin = 0;
    int tFSmax = 0;
    QString tFStip; // "T" header, "U" duty lines, other values plain box numbers

    forms::Label Testo{*this, "Testo", {90, 120, 1020, 285}, "Riquadro n."};
    forms::TextBox Text1{*this, "Text1", {1125, 75, 405, 345}};
    forms::TextBox Text2{*this, "Text2", {1560, 75, 60, 345}};

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Text1_KeyPress(int& KeyAscii);
    void Text1_LostFocus();
    TastiFinestra tasti_;
};

// Asks for a box to jump to (`primo` to `ultimo`, kind `tipo`), the prompt placed at the marker
// `segno` of `finestra`; returns the box typed (RiquadroSalto), 0 for none.
int ChiediSalto(const forms::Form& finestra, const forms::Control& segno, int primo, int ultimo, const QString& tipo);

} // namespace shared
