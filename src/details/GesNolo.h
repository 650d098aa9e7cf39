#pragma once
// SCAGLIONI DI PESO: the freight weight brackets of one transport kind at a time, edited in a
// grid over the rows of ScaglioniNolo; every change goes to the table as soon as the row is left.

#include "platform/forms/datagrid.h"
#include "platform/forms/form.h"

namespace details {

class GesNolo : public forms::Form {
public:
    // Opens on the kind of transport of box 25 `trasporto`.
    explicit GesNolo(const QString& trasporto);

    forms::Label Label1{*this, "Label1", {90, 120, 1185, 375}, "Trasporto"};
    forms::ComboBox cmbTipo{*this, "cmbTipo", {1260, 90, 1570, 360}, forms::vbComboDropdownList};
    forms::DataGrid TDBGrid1{*this, "TDBGrid1", {0, 540, 2850, 6855}};
    forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};

    int TipoTrasporto = 0; // position of the kind shown
    QString trasporto_;    // box 25 of the header, the kind the window opens on

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void cmbTipo_Click();
    void Command1_Click(int Index);
    void MostraTipo(int tipo);
    bool ScriviRiga(forms::DataGrid::Record& riga);
    bool ridimensiona_ = false;
    bool illeggibile_ = false; // the brackets could not be read: the window closes, writing nothing
};

} // namespace details
