#pragma once
// Party search window: the parties of Clienti that match up to five filter boxes and a class,
// in a list sorted by a click on a column heading; Enter or a double click chooses a party into
// ClienteTrovato; MODIFICA starts the client registry on the party under the cursor.
#include "parties/FinestraRicerca.h"
#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"

namespace parties {

class Cercacli : public FinestraRicerca {
public:
    Cercacli();

    forms::Frame Frame2{*this, "Frame2", {4740, 375, 4260, 450}};
    forms::ControlArray<forms::OptionButton> Option1{Frame2, "Option1"};
    forms::ControlArray<forms::CommandButton> CmdR{*this, "CmdR"};
    forms::MSFlexGrid GridRic{*this, "GridRic", {0, 855, 11790, 4650}};

    // The list machinery (sort, modes, fill, resize), shared with the account search.
    ElencoRicerca& Elenco() override { return elenco_; }
    // Builds the query from the boxes, the class and the sort, and fills the list.
    void EstraiAnagrafiche();
    int CampoCorrente() const { return tasti_.corrente(); }
    bool FiltriVariati() const { return filtriVariati_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    shared::TastiFinestra& Tasti() override { return tasti_; }

private:
    void InizializzaRicerca();
    int ControllaCampo(int i);
    bool VerificaNazione();
    void Scegli() override;
    void Uscita();
    void Modifica();
    void Btxt_GotFocus(int i);
    void Btxt_LostFocus(int i);
    void CmdR_Click(int i);

    ElencoRicerca elenco_;
    bool filtriVariati_ = false;
    shared::TastiFinestra tasti_; // boxes 2..6, every one typed in capitals
};

// The party search as its callers open it: ClienteTrovato holds the prefill (the code typed in
// CliCodiceFiscale or the name in CliRagsoc, the other blank) and ClasseAnagrafica the class
// ("C", "O", anything else every party). Afterwards ClienteTrovato.CliCodice above 0 is the party
// chosen, loaded whole; 0 is none.
void RicercaAnagrafiche();

} // namespace parties
