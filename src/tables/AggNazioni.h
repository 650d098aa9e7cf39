#pragma once
// The countries window: NAZIONI on the code tables' record editor. A key is found by its beginning;
// the currency box offers the currencies that have a master row of the exchange rates, the
// currency sigla is checked against MONETE as it is left, and a confirmed country whose currency
// has no master row yet gets one. A caller's country (CodiceRicerca) is shown locked at the first
// activation; the ISO code of the country confirmed last is handed back in CodiceRicerca.
#include "shared/finestre/EditorRecord.h"

namespace tables {

class AggNazioni : public shared::EditorRecord {
public:
    enum Casella : int { cDescrizione = 1, cIso, cValuta, cStato, cSigla };
    static constexpr int CampoDocumento = -1; // CampoCorrente while the document box has the focus

    AggNazioni();

    forms::ComboBox Combo1;
    forms::ListBox List1;

protected:
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void DopoApertura() override;
    void PulisciCampi() override;
    bool CercaCodice(const QString& codice) override;
    bool ChiaveRifiutata(const QString& codice) override;
    void MostraAltro(const shared::RigaTabella& riga) override;
    void Ricerca() override;
    void RicercaChiave() override;
    void PreparaConferma() override;
    void ScriviAltro(shared::RigaTabella& riga, bool nuova) override;
    void DopoConferma() override;

private:
    void CaricaDocumenti();
    void CaricaValute();
    void ListaLasciata();

    bool primaAttivazione_ = true;
};

// The check of the currency sigla box: error 5 when a sigla is given that MONETE lacks.
shared::EsitoCasella ControllaSiglaMoneta(const QString& testo);

// Shows the countries window modally on CodiceRicerca.
void MostraAggNazioni();

} // namespace tables
