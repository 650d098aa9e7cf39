#pragma once
// Certificates and documents (CERTIFICATI of the code tables) on the code tables' record editor:
// the code, the short and the full description, the rule of each of the five columns of a
// document line (mandatory, optional or neither), the admitted derogation and later
// presentation, the transport and excise flags; F4 lists every certificate.
#include "platform/forms/multiline.h"
#include "shared/finestre/EditorRecord.h"
#include "tariff/CollegamentiTariffa.h"

namespace tariff {

// Where the window opens: the place last asked for by a caller, kept for the run.
struct PosizioneCertificati {
    qint32 MskLeft = 0;
    qint32 MskTop = 0;
};

// The five columns of a document line whose rule a certificate gives.
inline constexpr int ColonneObbligo = 5;

class AggDocum : public shared::EditorRecord {
    CollegamentiTariffa& collegamenti_; // first: made before the controls

public:
    enum Spunta : int { chkDeroga = 0, chkPostuma = 1 };
    enum : int { cmdWeb = 4 };

    explicit AggDocum(CollegamentiTariffa& collegamenti = tariff::collegamenti());

    forms::MultiLineTextBox Btxt2; // the full description, box 2
    forms::CheckBox chkTrasporto, chkAccisa;
    forms::ControlArray<forms::CheckBox> chkObbl{*this, "chkObbl"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Label> Label3{*this, "Label3"};
    forms::Label Label4, Label2;
    forms::ControlArray<forms::PictureBox> Picture1{*this, "Picture1"};
    std::vector<std::unique_ptr<forms::OptionButton>> optObblig, optFacolt;
    forms::ListBox List1;

    // The options of a column from a rule (0 both off, 1 mandatory, 2 optional, other: as they
    // were) and the rule of a column from its options.
    void MostraObbligo(int colonna, int valore);
    int LeggiObbligo(int colonna) const;
    // The line of the F4 list selected when the list takes the focus (1-based, 0 none).
    int RigaProposta() const { return rigaProposta_; }

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void PulisciCampi() override;
    void ChiaveLasciata(const QString& codice) override;
    void MostraAltro(const shared::RigaTabella& riga) override;
    void RicercaChiave() override;
    void ScriviAltro(shared::RigaTabella& riga, bool nuova) override;
    std::optional<shared::EsitoTasto> TastoProprio(int KeyCode) override;

private:
    void Spuntata(forms::CheckBox& c, bool colori);
    void Scegli();
    void Web();
    int rigaProposta_ = 0;
};

// As the header window's menu opens it: at the place last asked for.
void MostraAggDocum();
// As the documents window of an article opens it: at (left, top), kept for later openings.
void MostraAggDocum(qint32 left, qint32 top);
// The place the window opens at (tests).
PosizioneCertificati PosizioneAggDocum();

} // namespace tariff
