#pragma once
// The CIN letter of a six-digit number.
#include "platform/forms/forms.h"
#include "shared/servizi/Controlli.h"

namespace shared {

class VediCIN : public forms::Form {
public:
    VediCIN();

    forms::Label Label1{*this, "Label1", {60, 150, 615, 240}, "Numero"};
    forms::TextBox Numero{*this, "Numero", {720, 105, 855, 315}};
    forms::Label Label2{*this, "Label2", {1680, 150, 330, 240}, "CIN"};
    forms::Label FCin{*this, "FCin", {2040, 105, 330, 315}};
    forms::CommandButton Ccin{*this, "Ccin", {2460, 90, 690, 360}, "USCITA"};

    TabelleCin Tabelle; // empty: nothing fills them
    Cin Calcolato;      // the last number computed and its letter

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Numero_GotFocus();
    void Numero_LostFocus();
    void Ccin_Click();
};

} // namespace shared
