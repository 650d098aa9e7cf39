#pragma once
// The safety and security data of the model in hand (one ModelloSicur row per model): presence,
// three codes of the security tables, places of loading and unloading, references, itinerary and
// the consignor, consignee and carrier. Shown while an article is left; CONFERMA writes the row.
//
// Entry point: MostraSicurezza(modello, left, bottom) works on the model's ChiaveModello and
// Sicurezza, reads the row when it opens and writes it on CONFERMA.

#include "details/CollegamentiDettagli.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <QStringList>
#include <array>

namespace details {

class frmSicur : public forms::Form {
public:
    explicit frmSicur(model::Modello& modello, const CollegamentiDettagli& collegamenti = details::collegamenti());

    // Write-only placement: left edge and the screen position of the bottom edge, twips.
    void setPlPosX(qint32 v) { plPosX_ = v; }
    void setPlPosY(qint32 v) { plPosY_ = v; }

    forms::Label lbSicSiNo{*this, "lbSicSiNo", {120, 150, 2700, 255}, "Presenza dati Sicurezza"};
    forms::ComboBox cmbSicur{*this, "cmbSicur", {2940, 90, 1000, 315}, forms::vbComboDropdownList};
    forms::ControlArray<forms::CommandButton> cmdSicur{*this, "cmdSicur"};
    forms::ControlArray<forms::ComboBox> cmbTabSic{*this, "cmbTabSic"};
    forms::ControlArray<forms::CommandButton> cmdUnLoCode{*this, "cmdUnLoCode"};
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::Label lbRifUnico{*this, "lbRifUnico", {120, 2460, 2700, 255}, "Riferimento unico sped."};
    forms::Label lbRifMezzo{*this, "lbRifMezzo", {120, 2820, 2700, 255}, "Riferimento mezzo trasp."};
    forms::Label lbItinerario{*this, "lbItinerario", {120, 3240, 2700, 255}, "Itinerario"};
    forms::ControlArray<forms::ComboBox> cmbNaz{*this, "cmbNaz"};
    forms::Label lbSpeditore{*this, "lbSpeditore", {120, 4440, 2700, 255}, "Speditore"};
    forms::Label lbDestinatario{*this, "lbDestinatario", {120, 5520, 2700, 255}, "Destinatario"};
    forms::Label lbTrasportatore{*this, "lbTrasportatore", {120, 6600, 2700, 255}, "Trasportatore"};
    forms::ControlArray<forms::CommandButton> CmdA{*this, "CmdA"};

    // The box (1 to 24) that has or last had the focus; 0 before any.
    int CampoCorrente() const { return tasti_.corrente(); }
    // The result of the last check of an EORI box.
    const QString& EsitoPartitaIva() const { return esitoPartitaIva_; }

    // Width of each box (index 1..24) in characters.
    static int Larghezza(int casella);

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void PopolaCodici(int voce);
    void PopolaNazioni();
    void PopolaSicurezza();
    void SelezionaCodice(forms::ComboBox& lista, const QString& codice, int n);
    void SelezionaNazione(forms::ComboBox& lista, const QString& codice);
    void MemorizzaSicurezza();
    void ControllaCampo(int casella);
    void MostraErrore();
    void LeggiLuogo(int casella);
    void CompilaAnagrafica(int casella);
    void RicercaCampo();
    void Presenza();
    void Conferma();
    // The first box whose text its column would store cut (0: none): longer than the field, and
    // no stored text shown unchanged.
    int TestoNonConservabile();
    void ApriTabellaCodici(int indice);
    void ApriLuoghi(int indice);
    void FuocoCorrente();
    // Reads a code table (or NAZIONI) into items; false when it could not be opened.
    bool LeggiTabella(const QString& nome, bool nazioni, QStringList& voci);

    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);

    qint32 plPosX_ = 0;
    qint32 plPosY_ = 0;
    const CollegamentiDettagli& collegamenti_;
    model::Modello& modello_; // the model whose records the window edits
    shared::TastiFinestra tasti_;
    std::array<QString, 4> tabelleSicurezza_;
    QString esitoPartitaIva_;
    bool tabelleAperte_ = false;
};

// Shows the safety and security window modally, its left edge at `plPosX` and its bottom edge at
// `plPosY` (twips, screen), on `modello`.
void MostraSicurezza(model::Modello& modello, qint32 plPosX, qint32 plPosY);

} // namespace details
