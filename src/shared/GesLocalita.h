#pragma once
// Locality lookup window: the Italian localities whose name lies between the typed text and the
// text followed by "zzz", with postcode, region, province and dialling prefix; hands the name of
// the locality chosen back in CodiceRicerca.
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"

#include <memory>

namespace shared {

class GesLocalita : public forms::Form {
public:
    GesLocalita();
    ~GesLocalita() override;

    // Fills the list from the search box.
    void PopolaLocalita();

    forms::Frame Frame1{*this, "Frame1", {0, 0, 9975, 1050}};
    forms::Label Lcod{Frame1, "Lcod", {120, 315, 600, 195}, "Codice"};
    forms::TextBox CodTab{Frame1, "CodTab", {945, 180, 1000, 360}};
    forms::ControlArray<forms::CommandButton> cmdRt{Frame1, "cmdRt"};
    forms::ListBox Lista{*this, "Lista", {45, 1080, 9870, 5100}};

    bool TabellaAperta() const { return tabellaAperta_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void ApriLocalita();
    void LeggiScelta();
    void MostraSeleziona();
    void CodTab_GotFocus();
    void CodTab_Change();
    void Lista_GotFocus();
    void cmdRt_Click(int Index);

    std::unique_ptr<dao::Recordset> localita_;
    bool tabellaAperta_ = false;
    bool inLista_ = false; // the list has (or is about to get) the focus
    bool uscita_ = false;  // the mouse was pressed on &USCITA
    bool blocco_ = false;  // a change of the search box does not refill the list
};

// Runs the locality lookup from `testo` with a freshly set-up window; the name chosen (50
// characters at most, trimmed) is left in CodiceRicerca, "" for none.
void RicercaLocalita(const QString& testo);

} // namespace shared
