#pragma once
// GESTIONE COLLI: the packages of the article in hand (Articolo of the model), at most two
// kinds, each with its package-type code, description and quantity. CONFERMA checks both kinds,
// offering to force each error, and stores them with the composed box 31 line 2; USCITA closes
// without storing.

#include "model/Modello.h"
#include "platform/forms/form.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/TastiFinestra.h"

#include <memory>

namespace details {

// Shows the packages window modally over the articles window `articoli` (placed 900 twips below
// its top and 180 right of its left edge; nullptr: at the screen's corner). Afterwards
// Articolo.Bol31Descrizione2 holds the packages line when the user confirmed.
void GestisciColli(model::Modello& modello, forms::Form* articoli);
// The text of box 1 when the window last closed; empty until it first closes.
const QString& UltimoCodiceColli();

class GesColli : public forms::Form {
public:
    explicit GesColli(model::Modello& modello);

    // The articles window the packages window places itself on.
    forms::Form* Chiamante = nullptr;

    // The package-type table on the clients database.
    void ApriTabColli();
    void ChiudiTabColli();
    bool TabellaAperta() const { return TabellaAperta_; }

    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> Ftxt{*this, "Ftxt"};
    forms::ControlArray<forms::CommandButton> CmdCol{*this, "CmdCol"};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void MostraColli();
    void EvidenziaCampo(int campo);
    void ControllaCampo(int campo);
    void MostraErrore();
    void RicercaCampo(int campo);
    void Esci();
    void MemorizzaColli();
    void LeggiTipoColli(int tipo);
    void CercaTipoColli(int casella, bool forzata);
    void Colore(int campo);

    void Ftxt_GotFocus(int Index);
    void Ftxt_LostFocus(int Index);
    void CmdCol_Click(int Index);

    shared::TabellaDati RsColli_;
    bool TabellaAperta_ = false;
    model::Modello& modello_; // the model whose records the window edits
    // Boxes 1 to 6: Enter as Down, on the last box on to CONFERMA; Home to box 1.
    shared::TastiFinestra tasti_;
    unsigned ColoriCampi[7] = {};
    int TipoTasti[7] = {};
    bool RicercaInCorso = false;
    bool InvioPremuto = false;
    QString CodiceTipo[3];
    bool ZeroAmmesso[3] = {false, false, false};
    QString CodiceDoganale;
    QString DescrizioneIniziale;
    qint32 QuantitaLetta = 0;
};

// The article keeps this many characters of a package description; a longer one is stored
// shortened only after the question of this text (`tipo` 1 or 2), which shows both.
inline constexpr int LunghezzaDescrizioneColli = 15;
QString TestoDescrizioneAccorciata(int tipo, const QString& descrizione);

// The packages line of box 31: first quantity (empty for 0), a blank, the first description in
// 15 characters, a blank, the second quantity (empty for 0), a blank, the second description.
QString TestoColli(qint32 quantita1, const QString& descrizione1, qint32 quantita2, const QString& descrizione2);

} // namespace details
