#pragma once
// COINTESTAZIONI: box 2 held jointly by two co-holders (exporter code "7" or "9"). The two
// identifiers are checked as soon as their box is left and looked up in the client registry, a
// missing party can be inserted; CONFERMA turns box 2 of the header record into the co-holder
// layout (code, the two identifiers, the names and towns in the five lines).

#include "editor/CollegamentiEditor.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <array>

namespace editor {

// Shows the co-holders window modally over the header window, whose box 2 stands at `altoRiquadro2`
// (twips), for the model being edited. EsportatoreSpeciale holds the code. Afterwards NumeroErrore
// is 0 after CONFERMA, 1 after USCITA.
void MostraCointestatari(int altoRiquadro2, model::ModelloAperto& aperto,
                         const CollegamentiEditor& collegamenti = editor::collegamenti());

// The town line of a party: "CAP " (when the postcode is not blank), then the locality as stored
// (35 wide) or, with a province, its first 26 characters, one blank and the province.
QString RigaLocalitaCointestatario(const QString& cap, const QString& localita, const QString& provincia);

// The five lines of box 2 (boxes 3 to 7) keep this many characters; a longer one is refused at
// CONFERMA with this text (`riga` 1 to 5).
inline constexpr int LunghezzaRigaRiquadro2 = 35;
QString TestoRigaLunga(int riga, const QString& testo);

// The error text of an identifier box (1 or 2) by the check result: "!" malformed, otherwise the
// check character it should end with.
QString TestoErroreCointestatario(int casella, const QString& carattere);

class GesCoint : public forms::Form {
    // The model being edited, whose party kind the party entry gets.
    model::ModelloAperto& aperto_;
    // The party search and entry this window opens.
    const CollegamentiEditor& collegamenti_;

public:
    explicit GesCoint(model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti = editor::collegamenti());
    ~GesCoint() override;

    forms::Label Label1{*this, "Label1", {60, 120, 435, 255}, "CF="};
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ControlArray<forms::TextBox> Txt_f1{*this, "Txt_f1"};
    forms::Label lbFatt{*this, "lbFatt", {60, 2940, 735, 255}, "Fattura"};
    forms::ControlArray<forms::CommandButton> CmdCoin{*this, "CmdCoin"};

    // Top of the header's box 2, taken at loading for the window's place.
    int AltoRiquadro2 = 0;

    int CampoCorrente() const { return tasti_.corrente(); }
    // The window was left with CONFERMA.
    bool Confermata() const { return confermata_; }
    int CampoInErrore() const { return campoInErrore_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    bool confermata_ = false;
    void PopolaCampi();
    void AttivaCampo(int Index);
    void Txt_LostFocus(int Index);
    void ControllaCampo(int Index);
    void MostraErrore();
    void RicercaCampo();
    void CompilaCointestatario(int n);
    void Conferma();
    void Uscita();

    int campoInErrore_ = 0;
    QString carattereControllo_;
    std::array<unsigned, 9> coloriCampo_{}; // design colour of boxes 1..8
    // The box the focus is being sent to after an error or the insert question: the focus
    // changes on the way there run no check.
    int atteso_ = 0;
    // Enter as Down also on a button, which it never presses; F4 the lookup; hidden boxes passed.
    shared::TastiFinestra tasti_;
};

} // namespace editor
