#pragma once
// The coded-mention lookup: the beginning of a code typed in the band, the mentions whose code
// lies between it and it followed by "zzz" listed at every keystroke, each with its thirteen
// lines on one line; the mention confirmed is handed back whole in MenzioneScelta.
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/FinestraElenco.h"
#include "shared/finestre/TastiFinestra.h"

#include <memory>

namespace tariff {

class GesMenz : public shared::FinestraElenco {
public:
    GesMenz();
    ~GesMenz() override;

    forms::Frame Frame1{*this, "Frame1", {0, 0, 11865, 645}};
    forms::Label Lcod{Frame1, "Lcod", {120, 315, 600, 195}, "Codice"};
    forms::TextBox CodTab{Frame1, "CodTab", {1215, 225, 1000, 360}};
    forms::ControlArray<forms::CommandButton> cmdRt{Frame1, "cmdRt"};
    forms::ListBox Lista{*this, "Lista", {0, 675, 11850, 5580}};

    // TabellaMenzioni opened on the window's connection (Retry/Cancel on failure).
    void ApriTabelle();
    bool TabellaAperta() const { return tabella_.Aperta(); }
    // The mention of `Elemento` (case and trailing blanks ignored) into MenzioneScelta; nothing
    // chosen when it is not there.
    void LeggiTabelle(const QString& Elemento);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void Popola(forms::TextBox& box) override;
    forms::TextBox& CasellaVisibile() override { return CodTab; }
    void Conferma() override;
    void Seleziona() override;

private:
    // The list of the mentions of the typed code, the long-list question before the 1001st line.
    void PopolaMenzioni(const QString& testo);
    QStringList ApriTabSql(const QString& testo, int limite);
    void PrendiRiga();

    shared::ArchivioDati db_;
    shared::TabellaRecord tabella_;
    shared::TastiFinestra tasti_; // no ring: Enter confirms in the list, or is Tab in the box
};

// As the articles window's "&MENZIONI" opens it (CodiceMenzione emptied by the caller): shown
// modally; MenzioneScelta holds the mention confirmed, CodiceMenzione empty for none.
void MostraGesMenz();

} // namespace tariff
