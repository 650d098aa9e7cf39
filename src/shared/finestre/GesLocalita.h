#pragma once
// Locality lookup window: the Italian localities whose name lies between the typed text and the
// text followed by "zzz", with postcode, region, province and dialling prefix; hands the name of
// the locality chosen back in CodiceRicerca.
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/FinestraElenco.h"
#include "shared/finestre/TastiFinestra.h"

#include <memory>

namespace shared {

class GesLocalita : public FinestraElenco {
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
    void Form_Unload(int& Cancel) override;
    void Popola(forms::TextBox&) override { PopolaLocalita(); }
    forms::TextBox& CasellaVisibile() override { return CodTab; }
    void Conferma() override;
    void Seleziona() override;

private:
    void ApriLocalita();
    void LeggiScelta();

    TabellaDati localita_;
    bool tabellaAperta_ = false;
    TastiFinestra tasti_; // no ring: F2 while the list has not the keys, Enter as in every list
};

// Runs the locality lookup from `testo` with a freshly set-up window; the name chosen (50
// characters at most, trimmed) is left in CodiceRicerca, "" for none.
void RicercaLocalita(const QString& testo);

} // namespace shared
