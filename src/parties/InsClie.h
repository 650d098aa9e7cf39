#pragma once
// Party entry window: adds a party that a lookup did not find to Clienti, with the next free
// code, and hands it back in ClienteTrovato. Nation, code, name, address, locality, postcode and
// province are checked as the focus leaves them, and an error can be forced.
#include "parties/dati/Anagrafiche.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"

#include <memory>
#include <utility>

namespace parties {

// The boxes of the window, by their number in Txt.
enum CasellaAnagrafica : int { cNazione = 1, cCodice, cRagione1, cRagione2, cIndirizzo, cLocalita, cCap, cProvincia };
using CaselleAnagrafica = shared::Caselle<CasellaAnagrafica, shared::RecordCliente>;
using TestiAnagrafica = CaselleAnagrafica::Testi;

// The window's boxes: place, limit, lookup, the hand-off value shown, the party field written and
// the check as the box is left.
const CaselleAnagrafica& CaselleInsClie();

// The check of a box on the texts of the window: the error number is the box's (0 none). The
// nation (when typed) must be in the country table, its detail the ISO code found; the code of
// an Italian party its check (detail: the check result, "!" for a malformed code); the name must
// be there; the province (when typed) in the provinces table.
shared::EsitoCasella ControllaCasellaAnagrafica(CasellaAnagrafica casella, const TestiAnagrafica& testi);

// The text of an entry error: "NAZIONE ERRATA", the code's error by the check result
// (`esito`, "!" for a malformed code), "INDICARE LA RAGIONE SOCIALE", "PROVINCIA ERRATA".
QString TestoErroreAnagrafica(int numero, const QString& codice, const QString& esito);

class InsClie : public forms::Form {
public:
    InsClie();
    ~InsClie() override;

    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ControlArray<forms::Label> Ltxt{*this, "Ltxt"};
    forms::Label DesNaz{*this, "DesNaz", {2520, 120, 4200, 390}};
    forms::ControlArray<forms::CommandButton> CmdI{*this, "CmdI"};

    bool ArchivioAperto() const { return archivioAperto_; }
    int CampoCorrente() const { return tasti_.corrente(); }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void ApriArchivioClienti();
    void PreparaCampi();
    void InizializzaInserimento();
    void ControllaCampo(int i);
    void MostraErrore();
    void RicercaCampo();
    void Conferma();
    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);

    shared::TabellaDati rsClienti_;
    bool archivioAperto_ = false;
    bool ricercaInCorso_ = false;
    int fuocoAtteso_ = 0;      // the box in error the focus is going back to, 0 for none
    bool restaAperta_ = false; // not forced on the way to USCITA (F2): the press that follows stays
    QString esitoCodice_;
    const CaselleAnagrafica& caselle_ = CaselleInsClie();
    shared::TastiFinestra tasti_;
};

// The party entry as its callers open it: ClienteTrovato holds the code typed (CliCodiceFiscale)
// and the name (CliRagsoc), ClasseAnagrafica is blank, TipoSoggetto the kind of party. The window
// is shown only when Clienti opened (NumeroErrore 0 after the load, 1 otherwise). Afterwards
// ClienteTrovato.CliCodice above 0 is the new party's code, and the record holds it; 0: none added.
void NuovaAnagrafica();

} // namespace parties
