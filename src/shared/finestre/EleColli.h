#pragma once
// ELENCO TIPO COLLI: the package-type list of the packages window. GesColli fills ListaColli
// (code in 6 characters, description in 31, "S" or "N" for the zero value), shows the window
// modally and reads CodiceColloScelto, DescrizioneColloScelta and ColloScelto (scelte).

#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QWidget>

namespace shared {

class EleColli : public forms::Form {
public:
    EleColli();

    forms::ListBox ListaColli{*this, "ListaColli", {0, 0, 5700, 3000}};
    forms::ControlArray<forms::CommandButton> Cmde{*this, "Cmde"};

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override { tasti_.KeyDown(KeyCode, Shift); }

private:
    void ListaColli_GotFocus();
    void Cmde_Click(int Index);
    TastiFinestra tasti_;
};

} // namespace shared
