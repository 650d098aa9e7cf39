#pragma once
// Tariff record window: one TARIC row on the code handed in through shared::ricerche.TaricCorrente: its
// descriptions, rates, supplementary unit, validity, certificate pairs and the coded mention of
// the customs direction in hand; the fiscal texts and the hierarchical description shown; the
// row written in one transaction, deleted, or consulted online.
#include "platform/forms/forms.h"
#include "platform/forms/richtext.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"
#include "tariff/CollegamentiTariffa.h"

#include <memory>

namespace tariff {

// The boxes Btxt(1..9) by name.
enum CasellaTaric : int {
    tDescrizione1 = 1,
    tDescrizione2,
    tDescrizione3,
    tIva,
    tDazio,
    tCertificato1,
    tAlternativo1,
    tCertificato2,
    tAlternativo2,
};
using CaselleTaric = shared::Caselle<CasellaTaric, shared::RecordTaric>;

// Commands Cmdv.
enum ComandoAggTaric : int { atUscita = 0, atAccetta = 1, atCancella = 2, atWeb = 3 };

// The check of a box as it is left: a certificate box (6 to 9) whose code, trimmed, is not blank
// must name a row of CERTIFICATI with a description; the other boxes always pass.
shared::EsitoCasella ControllaCasellaTaric(CasellaTaric casella, const CaselleTaric::Testi& testi);

class AggTaric : public forms::Form {
public:
    explicit AggTaric(CollegamentiTariffa& collegamenti = tariff::collegamenti());
    ~AggTaric() override;

    forms::Label Lcod{*this, "Lcod", {135, 165, 700, 255}, QStringLiteral("Codice")};
    forms::TextBox Cod1{*this, "Cod1", {855, 90, 1100, 375}};
    forms::TextBox Cod2{*this, "Cod2", {1935, 90, 380, 375}};
    forms::ControlArray<forms::CommandButton> Cmdv{*this, "Cmdv"};
    forms::ControlArray<forms::Label> Ldesc{*this, "Ldesc"};
    forms::ControlArray<forms::TextBox> Btxt{*this, "Btxt"};
    forms::ComboBox cmbIIuni{*this, "cmbIIuni", {855, 2190, 2355, 360}, forms::vbComboDropdownList};
    forms::Frame Frame3{*this, "Frame3", {6300, 600, 2040, 1095}};
    forms::ControlArray<forms::Label> Ldata{Frame3, "Ldesc"};
    forms::ControlArray<forms::DTPicker> DTPicker1{Frame3, "DTPicker1"};
    forms::Frame Frame2{*this, "Frame2", {5400, 1770, 2940, 1185}};
    forms::ControlArray<forms::Label> Label2{Frame2, "Label2"};
    forms::CommandButton Command1{*this, "Command1", {45, 2625, 1365, 340}, QStringLiteral("&MENZIONI")};
    forms::Label LbMenzioni{*this, "LbMenzioni", {1395, 2625, 1530, 330}};
    forms::Frame Frame1{*this, "Frame1", {0, 3060, 8340, 3720}};
    forms::ControlArray<forms::Label> Label1{Frame1, "Label1"};
    forms::Label lbIIuni{Frame1, "lbIIuni", {2655, 195, 2715, 285}};
    forms::Label lbIVA{Frame1, "lbIVA", {6075, 195, 960, 285}};
    forms::Label lbDazio{Frame1, "lbDazio", {720, 525, 7500, 435}};
    forms::RichTextBox RichTextBox1{Frame1, "RichTextBox1", {90, 990, 8175, 2685}};
    forms::PictureBox Picture1{*this, "Picture1", {0, 0, 8400, 6825}};
    forms::ListBox List1{Picture1, "List1", {0, 0, 8300, 6200}};
    forms::ControlArray<forms::CommandButton> cmdLista{Picture1, "cmdLista"};

    // Public routines of the load: the unit list and the table opened.
    void PopolaIIUni();
    void ApriTaricT();

    int CampoCorrente = 0;
    int CampoErrato = 0;
    double IvaSalvata = 0;
    double DazioSalvato = 0;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    bool Esportazione() const;
    QString Chiave() const { return Cod1.Text() + Cod2.Text(); }
    void LeggiTariffa(); // dao::Error when the row cannot be read
    // The row of the code read and shown in the boxes (dao::Error when it cannot be read).
    void MostraTariffa();
    void MostraDatiFiscali();
    void Ricerca();
    void ControllaCampo(int Index);
    void MostraErrore();
    void Btxt_GotFocus(int Index);
    void Btxt_LostFocus(int Index);
    void Cmdv_Click(int Index);
    void Accetta();
    void Cancella();
    void ConsultaWeb();
    void ScegliMenzione();
    void ChiudiLista();
    shared::RigaTabella CampiRiga();

    CollegamentiTariffa& collegamenti_;
    CaselleTaric caselle_;
    shared::ArchivioDati db_;
    shared::TabellaRecord tabella_;
    // The row shown, or the code offered as new: ACCETTA writes only while the stored row is so.
    shared::RigaMostrata mostrata_;
    bool aperturaFallita_ = false;
    shared::TastiFinestra tasti_;
};

// Shows the record window modally on shared::ricerche.TaricCorrente's code; afterwards TaricVariata tells
// whether a command changed the record (ACCETTA, CANCELLA) or not (USCITA).
void MostraAggTaric(CollegamentiTariffa& collegamenti = tariff::collegamenti());

} // namespace tariff
