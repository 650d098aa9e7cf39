#pragma once
// Account search window: the deferred-payment accounts that match a code prefix, a piece of the
// description, an owner party or the firm's own accounts, valid or expired, in a list sorted by a
// click on a column heading; Enter or a double click chooses an account.
#include "parties/FinestraRicerca.h"
#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"
#include "parties/Soggetti.h"

#include <QString>
#include <functional>
#include <optional>

namespace parties {

class CercaFido : public FinestraRicerca {
public:
    CercaFido();

    forms::CheckBox chkScaduti{*this, "chkScaduti", {7500, 105, 1200, 255}, QStringLiteral("Scaduti")};
    forms::CheckBox chkCliente{*this, "chkCliente", {7500, 510, 1200, 255}, QStringLiteral("Propri")};
    forms::ControlArray<forms::CommandButton> CmdR{*this, "CmdR"};
    forms::MSFlexGrid GridRic{*this, "GridRic", {0, 855, 11565, 4350}};

    ElencoRicerca& Elenco() override { return elenco_; }
    // Builds the query from the boxes, the two options, the party and the sort, and fills the list.
    void EstraiFidi();
    int CampoCorrente() const { return tasti_.corrente(); }
    qint32 ClienteFiltro() const { return clienteFiltro_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    shared::TastiFinestra& Tasti() override { return tasti_; }

private:
    void InizializzaRicerca();
    void ControllaCampo(int i);
    void Scegli() override;
    void Uscita();
    void Btxt_GotFocus(int i);
    void Btxt_LostFocus(int i);

    ElencoRicerca elenco_;
    bool sospendiClic_ = false; // "Propri" cleared by a party check: its click does not search
    QString codiceIniziale_;
    qint32 clienteFiltro_ = 0;
    shared::TastiFinestra tasti_; // boxes 1..4
};

// The account search as its callers open it: shared::ricerche.CodiceRicerca holds the code
// prefix and DescrizioneRicerca the piece of description (either may be empty). The window is
// loaded; unless a single account matched, `primaDiMostrare` runs and the window is shown
// modally. Afterwards fidi holds the outcome.
void RicercaFidi(const std::function<void()>& primaDiMostrare = {});

} // namespace parties
