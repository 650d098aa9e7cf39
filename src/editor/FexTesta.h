#pragma once
// The header window of a model: boxes 1 to 30 and A, with boxes 48 and 49 of the footer. It
// opens or creates the model, holds its header and footer rows in edit mode while it is open,
// runs each box's lookups and automatic fills when the box is left, validates every box with the
// offer to force each error, and saves header and footer together or abandons the edit.

#include "editor/CaselleTestata.h"
#include "editor/CollegamentiEditor.h"
#include "editor/ControlliTestata.h"
#include "editor/MenuTestata.h"
#include "model/ModelloAperto.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/Stato.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace editor {

class FexCorpo;
class FexPiede;

class FexTesta : public forms::Form {
    // The windows of other libraries this window and its menu open.
    const CollegamentiEditor& collegamenti_;
    // The model being edited: made by the opener (ApriTestata, the declaration search) and handed
    // on to the articles, footer, duty and simplified-procedure windows.
    model::ModelloAperto& aperto_;

public:
    explicit FexTesta(model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti = editor::collegamenti());
    model::ModelloAperto& aperto() const { return aperto_; }
    ~FexTesta() override;

    // ---- controls
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ControlArray<forms::Label> Lbl{*this, "Lbl"};
    forms::ControlArray<forms::CommandButton> CmdT{*this, "CmdT"};
    forms::ControlArray<forms::Label> LbTxt{*this, "LbTxt"};
    forms::ControlArray<forms::PictureBox> pctC{*this, "pctC"};
    forms::TextBox Txt_f1{*this, "Txt_f1", {30, 750, 4935, 1335}};
    forms::TextBox Txt_f2{*this, "Txt_f2", {30, 2430, 4935, 1335}};
    forms::TextBox Txt_f3{*this, "Txt_f3", {30, 4110, 4935, 975}};
    forms::TextBox Txt_f4{*this, "Txt_f4", {6540, 390, 3465, 1215}};
    forms::TextBox Txt_f5{*this, "Txt_f5", {4950, 2430, 5055, 855}};
    forms::TextBox Txt_f6{*this, "Txt_f6", {4950, 6510, 5055, 975}};
    forms::ComboBox cmbTRap{*this, "cmbTRap", {1305, 3780, 1365, 315}, forms::vbComboDropdownList};
    forms::Label Tipo18{*this, "Tipo18", {3045, 5070, 1410, 255}};
    forms::TextBox Riq29{*this, "Riq29", {30, 7485, 2535, 330}};
    forms::Label Lconto{*this, "Lconto", {4950, 7470, 2445, 240}, " 48 Dilazione di pagamento"};
    forms::Label Label1{*this, "Label1", {7380, 7470, 2625, 240}, " 49 Identif. del deposito"};
    forms::Label XYsalta{*this, "XYsalta", {4950, 3000, 100, 100}};
    forms::CommandButton cmdMenu{*this, "cmdMenu", {10140, 3300, 1500, 375}, "&MENU'"};
    forms::Frame Frame1{*this, "Frame1", {10080, 3840, 1620, 3000}, "P.S."};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};
    forms::Menu mubase{*this, "mubase", "BASE"};
    MenuTestata menuApplicativo{mubase, collegamenti_, aperto_.modello};

    // ---- window state (one set per window)
    int CampoRitorno = 0;  // box to give the focus back to
    int CampoInErrore = 0; // box whose check failed
    bool GiaAttivata = false;
    int ArticoliCumulativa = 0;
    QString LettereCampi;                     // 100 letters, "T" each
    std::array<QString, 10> CodiciOperazione; // first ten codes of TIPIOPERAZIONI
    bool IndirizzoSeparatoEsportatore = false;
    bool IndirizzoSeparatoDestinatario = false;
    std::array<int, 6> PosizioniRighe{};
    std::array<unsigned, NumeroCaselle> ColoriCampo{};
    std::array<int, NumeroCaselle> TipoTasti{};
    std::array<int, 34> Riquadri{};
    bool SaltaUscitaCampo = false;
    int PosizioneControllo = 0;
    QString CarattereControllo;
    int ModoRicercaAnagrafica = 1;
    int PassoCompletezza = 0;
    std::array<QString, 4> DatiSoggetto; // name, address, postcode, locality
    // The account came or went since the last save: the next save rewrites the duty lines'
    // payment methods in its transaction.
    bool PagamentiDaRiscrivere = false;

    // ---- procedures used by the other header Parts and by tests
    void AzzeraModello();
    void PulisciCampi();
    void ImpostaTipiCampo();
    void ImpostaRiquadri();
    void PopolaTestata();
    void AggiornaTotali();
    std::optional<int> Cumulativa() const;
    bool TotaliDalleRigheMostrati();
    void MemorizzaTestata();
    void ImpostaRigheIndirizzo(const QString& tipo);
    bool CodiceSpeciale() const;
    void GestisciCointestatari();
    void ControllaTutto(int& risultato);
    // Every box checked from the top (pending events first); on a box in error the focus goes to
    // it and false comes back, otherwise the boxes are copied into the header in hand.
    bool ControllaEMemorizza();
    // The boxes' texts as their fields keep them (SoggettoNonTenutoDi): one that does not fit is said
    // and takes the focus (false).
    bool TestiConservabili();
    void ControllaDaPosizione();
    void SaltaRiquadro();
    void ControllaCampo(int Index);
    void CompilaSoggetto(int Modo);
    void InserisciAnagrafica(int origine);
    void MostraErrore();
    void ConfermaModello();
    void ControllaCompletezza();
    bool ControllaContoDebito(const QString& codice);
    void EvidenziaCampo(int Index);
    void RicercaCampo();
    void RiprendiFuoco();
    bool CampoAccessibile(int i) const;
    void MostraComandi();
    void MostraDatiPS();
    void VaiArticoli();
    void VaiPiede();
    void Abbandona();

    // The box that has or last had the focus.
    int CampoCorrente() const { return tasti_.corrente(); }

    // The windows of this library that the header window opens: the articles (modal), the footer
    // (modal) and the closing of the articles, footer and duty windows. A test may stand in for
    // them; emptied, the command checks and copies the boxes and does nothing else.
    struct Figli {
        std::function<void()> articoli;
        std::function<void()> piede;
        std::function<void()> chiudiFigli;
    };
    Figli figli;
    // The articles window (made and loaded at the first ARTICOLI) and the footer window (while it
    // is loaded, also hidden after TESTATA), this window's own.
    std::unique_ptr<FexCorpo> finestraArticoli;
    std::unique_ptr<FexPiede> finestraPiede;
    const CollegamentiEditor& collegamenti() const { return collegamenti_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void CreaControlli();
    void InizializzaTestata();
    void PreparaTestata();
    void CaricaCodiciOperazione();
    void LeggiVoceCatalogo();
    void CancellaModelloCreato();
    void TotaliAllineatiAlleRighe();
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    void Txt_MouseDown(int Index);
    void Txt_DblClick(int Index);
    void CmdT_MouseDown(int Index);
    void CmdT_Click(int Index);
    void cmbTRap_Click();
    void DatiEsportatore();
    void DatiDestinatario();
    void LeggiDatiCliente(qint32 codice);
    class Passi;
    bool CercaSoggetto(CasellaTestata casella, const QString& testo);
    StatoTestata Stato() const;
    void ApplicaEsito(EsitoTestata& esito);
    void ProcSemplificata();
    void ImpostaSfondo();

    // The box takes the focus (nothing for an index outside 0..68).
    void Fuoco(int i);
    QString T(CasellaTestata c) const { return Txt[c].Text(); }
    void setT(CasellaTestata c, const QString& testo) { Txt[c].setText(testo); }
    // The box in front, kept by the key helper (CampoCorrente).
    void ImpostaCampo(int i) { tasti_.imposta(i); }
    // After a move or a jump: the box i takes the focus.
    void PassoEseguito(int i);
    // The keys the helper handles before this window's own: Ctrl+Shift+B, and Ctrl+R when asked.
    bool TastoCondiviso(int KeyCode, bool ripristino) const;

    shared::TastiFinestra tasti_;
    std::vector<std::unique_ptr<forms::Label>> didascalie_;
    QString titoloPrincipale_;
    bool totaliDaAggiornare_ = false; // the next activation follows the articles or footer window
    // The opening failed (a table not opened, the model held by another user): the first
    // activation closes the window. An error a child window leaves behind is no failed opening.
    bool aperturaFallita_ = false;

public:
    // The main window's caption while this window is open on the model.
    const QString& titoloPrincipale() const { return titoloPrincipale_; }
};

// Opens the header window on a model, as the catalogue's BOLLA (cumulativa false) and DISTINTA
// (true) commands do: `chiave` 0 creates a new model; `titolo` is the window's caption (its load
// gives the main window, the start-up form, the caption naming the model). Returns the key to show
// in the catalogue entry afterwards: the new key of a saved new model, 0 after an abandoned new
// model, otherwise the key passed in (also when the model was refused: held by another user or a
// table that could not be opened).
qint32 ApriTestata(qint32 chiave, bool cumulativa, const QString& titolo);

// Caption of FexTesta as the catalogue sets it: "  MODELLO BOLLA   " or
// "  MODELLO BOLLA CUMULATIVA  ", then the entry code, " - " and the description, trimmed.
QString TitoloTestata(bool cumulativa, const QString& codice, const QString& descrizione);

} // namespace editor
