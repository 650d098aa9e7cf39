#pragma once
// GESTIONE DOCUMENTI: the attached documents (up to 15 rows), the container marks (when box 19
// declares containers) and the sensitive goods of the article being left. It changes only the
// model records in memory (DocumentiAllegati and Articolo): the caller writes them.

#include "details/GesNctsAControlli.h"
#include "model/Modello.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <array>

namespace details {

// Shows the documents window modally for the article in hand (`modello`.Articolo and
// DocumentiAllegati, with the header in its Testata). `posX` is the window's left
// edge and `posY` its bottom edge, in twips. CONFERMA leaves the edited documents, marks and
// sensitive goods in the records; USCITA leaves them as they were, but for the container marks,
// which are emptied as soon as the window opens on a header without containers.
void MostraDocumenti(model::Modello& modello, qint32 posX, qint32 posY);

class GesNctsA : public forms::Form {
public:
    explicit GesNctsA(model::Modello& modello);
    ~GesNctsA() override;

    qint32 plPosX = 0; // left edge for the next load
    qint32 plPosY = 0; // bottom edge for the next load
    double pgMeWidth() const { return Width(); }

    // Boxes 1 to 107 (rows of documents, container marks, sensitive goods).
    forms::TextBox& Txt(int casella) const;

    forms::Frame Frame1{*this, "Frame1", {7605, 30, 1610, 5685}, "Sigle Container"};
    forms::Frame Frame2{*this, "Frame2", {5760, 5715, 3435, 640}, "Merce Sensibile"};
    forms::ControlArray<forms::CheckBox> chkDeroga{*this, "chkDeroga"};
    forms::ControlArray<forms::CheckBox> chkProroga{*this, "chkProroga"};
    forms::ControlArray<forms::CommandButton> Cmdv{*this, "Cmdv"};
    forms::ControlArray<forms::Label> Etichette{*this, "Label1"};
    forms::ControlArray<forms::Label> EtichetteSensibili{Frame2, "Label2"};
    forms::Menu Mu_taric{*this, "Mu_taric", "&TARIC"};
    forms::Menu Mu_gesDoc{*this, "Mu_gesDoc", "&Certificati/Documenti"};
    forms::Menu Mu_daTaric{*this, "Mu_daTaric", "&Alternative da TARIC"};

    int CampoCorrente() const { return tasti_.corrente(); }
    const FlagCertificato& Flag() const { return FlagCertificato_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void Txt_GotFocus(int casella);
    void Txt_LostFocus(int casella);
    void Txt_MouseDown(int casella);
    void Cmdv_Click(int indice);
    void Deroga_Click(int riga, bool deroga);
    void Mu_taric_Click();
    void Mu_gesDoc_Click();

    void ImpostaRigaDocumento(int casellaTipo);
    void AlternativeDaTaric();
    void AggiungiDocumento(const QString& codice);
    void TogliDocumento(const QString& codice);
    void RicercaCampo();
    void TastiContenitore(int KeyCode, int Shift);
    void EvidenziaCampo(int casella, bool attivo);

    // Checks and messages.
    void ControllaCampo(int posizione);
    void ControllaPasso();
    void MostraErrore();
    void NazioniInIso();
    void NazioneInIso(int casella);
    void Memorizza();
    // The country of the row of type box `casellaTipo` fits its column whole, or is another
    // program's longer country shown unchanged in its own place.
    bool NazioneConservabile(int casellaTipo);
    // The first box whose text its column would store cut (0: none): longer than the box takes,
    // and no stored text shown unchanged in the place it was read from.
    int TestoNonConservabile() const;
    // The document a row is stored as (rows without a type are left out); the mark a mark box is.
    int ElementoDi(int riga) const;
    int SiglaDi(int casella) const;

    CaselleDocumenti Caselle() const;
    void VuotaRigheSenzaTipo(const CaselleDocumenti& caselle);
    bool Contenitori19() const;

    forms::ControlArray<forms::TextBox> txtRighe_{*this, "Txt"};
    forms::ControlArray<forms::TextBox> txtContenitori_{Frame1, "Txt"};
    forms::ControlArray<forms::TextBox> txtSensibili_{Frame2, "Txt"};

    model::Modello& modello_; // the model whose records the window edits
    // Boxes 1 to 107, the moves stopping only at boxes that can take the focus; Home to box 1.
    shared::TastiFinestra tasti_;
    int CampoLasciato_ = 0;
    int CampoCliccato_ = 0;
    bool ControlliSospesi_ = false;
    int PosizioneControllo_ = 0;
    int CampoErrato_ = 0;
    int EsitoContainer_ = 0;
    FlagCertificato FlagCertificato_;
    bool PrimaAttivazione_ = false;
    // Outcome of the last choice between alternative documents (CkNCdoc), cleared at each
    // opening: a choice window closed from its title bar leaves it as it was.
    std::array<QString, 4> SceltaAlternative_;
    bool MerceSensibile_ = false;
};

} // namespace details
