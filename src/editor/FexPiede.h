#pragma once
// The footer window of a model: boxes B, 50 to 54, C, D and the guarantee. It edits the footer
// record in memory (and reads a few header fields); the header window saves it. TESTATA copies
// the boxes and hides the window, which stays loaded; CONFERMA (after the checks, each error
// offered for forcing) and STAMPA copy the boxes and unload it; USCITA unloads it, copying
// nothing.

#include "editor/FexPiedeControlli.h"
#include "model/ModelloAperto.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/Stato.h"

#include <array>
#include <memory>
#include <vector>

namespace editor {

class FexPiede : public forms::Form {
    // The model being edited, the header window's.
    model::ModelloAperto& aperto_;

public:
    explicit FexPiede(model::ModelloAperto& aperto);
    model::ModelloAperto& aperto() const { return aperto_; }
    ~FexPiede() override;

    // ---- controls
    forms::TextBox Txt_fB{*this, "Txt_fB", {5490, 315, 5010, 1950}};
    forms::TextBox TxT_f50{*this, "TxT_f50", {810, 2610, 6450, 870}};
    forms::TextBox Txt_f50a{*this, "Txt_f50a", {1935, 3465, 5325, 600}};
    forms::TextBox Txt_fC{*this, "Txt_fC", {7245, 2610, 3255, 1455}};
    forms::TextBox Txt_fD{*this, "Txt_fD", {765, 5355, 6180, 2220}};
    forms::TextBox Txt_f54{*this, "Txt_f54", {6930, 6165, 3570, 1410}};
    forms::Frame frmGRN{*this, "frmGRN", {45, 30, 5355, 2175}, "Garanzia"};
    forms::ControlArray<forms::CheckBox> Check1{frmGRN, "Check1"};
    forms::ControlArray<forms::Label> Lbl{*this, "Lbl"};
    forms::ControlArray<forms::Label> Lcpx{*this, "Lcpx"};
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ListBox List1{*this, "List1", {0, 0, 3240, 1230}};
    forms::ControlArray<forms::CommandButton> CmdP_si{*this, "CmdP_si"};
    forms::CommandButton CmdP_no{*this, "CmdP_no", {2745, 7650, 1215, 375}, "&USCITA"};
    forms::CommandButton CmdP_tes{*this, "CmdP_tes", {4005, 7650, 1215, 375}, "&TESTATA"};
    forms::Label XYsalta{*this, "XYsalta", {5580, 2400, 100, 100}};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};

    // ---- window state
    int CampoCorrente() const { return tasti_.corrente(); } // box that has or last had the focus
    int CampoRitorno = 0;                                   // box to give the focus back to
    std::array<unsigned, NumeroCasellePiede> ColoriCampi{};
    std::array<int, NumeroCasellePiede> TipoTasti{};
    std::array<int, 8> RiquadroCampo{};
    int LarghezzaIniziale = 0;
    int AltezzaIniziale = 0;
    QString EsitoPiva; // result of the check of cpObbligatoN
    int PosizioneControllo = 0;
    int RigaProposta = 0; // list row selected when the destination list takes the focus

    // ---- procedures used by tests
    void PulisciVideo();
    void ImpostaCampi();
    void ImpostaRiquadri();
    void MostraPiede();
    void LeggiVideo();
    void ControllaCampo(int n);
    void ControllaTutto(int& risultato);
    void ControllaDaPosizione();
    void MostraErrore();
    void RicercaCampo();
    // The destination list of cpDestinazione: filled from CodiceRicerca; false when the query failed.
    bool CercaDestinazioni();

    // True when the next activation is a showing (the first, or after TESTATA) that shows the
    // record again; ApriPiede sets it.
    void setMostraAllaAttivazione(bool on) { mostraAllaAttivazione_ = on; }

    bool Compressa(int riga) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void CreaControlli();
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    void EvidenziaCampo(int Index);
    void AttivaCampo();
    void SaltaRiquadro();
    // After a move or a jump: the box reached takes the focus.
    void DopoSpostamento();
    void ComprimiRiga(int riga, bool comprimi);
    void ScegliDestinazione();
    void Conferma(bool stampa);
    void Uscita();
    void Testata();
    // The texts of the boxes as their columns keep them: a text longer than its column, other than
    // another program's shown unchanged (an office of transit: in its place), is said and its box
    // takes the focus (false).
    bool TestiConservabili();
    QString StatoCasella(int Index) const;
    bool Transito() const;

    bool mostraAllaAttivazione_ = true;
    // Boxes 0 to 58, hidden and disabled ones passed.
    shared::TastiFinestra tasti_;
};

// Shows the footer window modally on the model in hand, loading it when it is not loaded; what
// the header window's PIEDE and CONFERMA and the articles window's PIEDE open.
void ApriPiede(std::unique_ptr<FexPiede>& finestra, model::ModelloAperto& aperto);
// Unloads the footer window when it is loaded (the header window closing).
void ChiudiPiede(std::unique_ptr<FexPiede>& finestra, model::ModelloAperto& aperto);

} // namespace editor
