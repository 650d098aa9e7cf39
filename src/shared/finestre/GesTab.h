#pragma once
// Code-table lookup window: a search box (code or description) above the sorted list of the rows
// of the table named by NomeTabella; hands the chosen code back through the lookup protocol.
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/FinestraElenco.h"
#include "shared/finestre/TastiFinestra.h"

#include <memory>

namespace shared {

class GesTab : public FinestraElenco {
public:
    GesTab();
    ~GesTab() override;

    // Opens NomeTabella on the window's connection (Retry/Cancel on failure).
    void ApriTabelle();
    // Reads one code (as the list shows it, blanks included) into CodiceTrovato/DescrizioneTrovata.
    void LeggiTabelle(const QString& Elemento);

    forms::Frame Frame1{*this, "Frame1", {0, 0, 9975, 1050}};
    forms::Label Lcod{Frame1, "Lcod", {120, 315, 600, 195}, "Codice"};
    forms::TextBox CodTab{Frame1, "CodTab", {1215, 225, 1000, 360}};
    forms::Label Ldesc{Frame1, "Ldesc", {120, 675, 1005, 195}, "Descrizione"};
    forms::TextBox DescTab{Frame1, "DescTab", {1215, 585, 1000, 360}};
    forms::ControlArray<forms::CommandButton> cmdRt{Frame1, "cmdRt"};
    forms::ListBox Lista{*this, "Lista", {45, 1080, 9915, 5100}};

    bool TabellaAperta() const { return tabellaAperta_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void Popola(forms::TextBox& box) override;
    forms::TextBox& CasellaVisibile() override { return Casella(Modo()); }
    void Conferma() override;

private:
    // 1 code mode, 2 description mode: which search box is showing.
    int Modo() const { return Ldesc.Visible() ? 2 : 1; }
    forms::TextBox& Casella(int modo) { return modo == 2 ? DescTab : CodTab; }
    void PopolaLista(const QString& testo, int modo, int lunghezzaMinima);
    void LeggiSelezione();
    void Casella_GotFocus(int modo);
    void Casella_LostFocus(int modo);

    ArchivioDati db_;
    TabellaDati tabella_;
    bool tabellaAperta_ = false;
    TastiFinestra tasti_; // no ring: Enter chooses in the list, or is Tab in a box
};

// Runs a code-table lookup on NomeTabella from CodiceRicerca/DescrizioneRicerca with a freshly
// set-up window, shown only when RicercaCaricata; the choice is left in CodiceRicerca and
// DescrizioneRicerca ("" for none).
void RicercaTabella();

} // namespace shared
