#pragma once
// STAMPA BOLLA: the print dialog of the declaration in hand. The user picks the sheets (base,
// complementary, both, the header's document, the advance notice with its departure time) and the
// command (print, view, send, reprint, renumber, leave); the dialog prints through the sheets and,
// once closed, deletes the print files its own print made unless they are to stay.
#include "model/Modello.h"
#include "model/ModelloAperto.h"
#include "platform/forms/form.h"
#include "printing/LavoroStampa.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>

#include <optional>

namespace printing {

// What the dialog keeps for the run (its own state, read here only by tests).
struct StampaBolla {
    int OpzioneStampa = 0;  // 1 base sheet, 2 complementary sheets, 3 both, 4 document, 5 advance notice
    QString OrarioPartenza; // planned departure of the advance notice, "hh:mm"
    bool Rinumera = false;  // RINUMERA was chosen
};
const StampaBolla& ScelteStampaBolla();

// The departure-time boxes.
enum CasellaOrario : int { cOra = 1, cMinuti = 2 };
using CaselleOrario = shared::Caselle<CasellaOrario, StampaBolla>;
// Hour of 24 or more, minutes of 60 or more: the box's number and its message.
shared::EsitoCasella ControllaOrario(CasellaOrario casella, const CaselleOrario::Testi& testi);
QString TestoErroreOrario(int errore);
// The warning of a print whose file shows `caratteri` as "?" (no near letter in its code page)
// and whose PDF (output P, and W, which sends it) leaves `senzaFont` undrawn (no installed font
// draws them) where `dove` says ("NEL PDF", "NELLA STAMPA SU Laser (LJ)"; "NELLA STAMPA" when
// empty); one message for both, each part only when it has characters.
QString TestoSenzaLettera(const QStringList& caratteri, const QStringList& senzaFont = {},
                          const QStringList& dove = {});
// "hh:mm" of the two boxes; nothing when both are 0 (no time given).
std::optional<QString> OrarioDaCaselle(const CaselleOrario::Testi& testi);

// The commands, by their index in the button array.
enum ComandoStampa : int {
    cmdUscita = 0,
    cmdStampa = 1,
    cmdVisualizza = 2,
    cmdInvia = 3,
    cmdRistampa = 4,
    cmdRinumera = 5
};

class PrintBol : public forms::Form {
public:
    // The dialog on the model of `lavoro`, RsTestata on its header row, printing through `lavoro`.
    explicit PrintBol(LavoroStampa& lavoro);
    ~PrintBol() override;

    forms::Frame Frame1{*this, "Frame1", {90, 60, 3015, 2985}};
    forms::ControlArray<forms::OptionButton> Option1{Frame1, "Option1"};
    forms::ControlArray<forms::TextBox> Txt{Frame1, "Txt"};
    forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Option1_Click(int i);
    void Option1_GotFocus(int i);
    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);
    void Command1_Click(int i);
    bool SuOrario() const;

    model::Modello& modello_;
    model::ModelloAperto& aperto_;
    LavoroStampa& lavoro_;
    shared::TastiFinestra tasti_;
};

// Opens the print dialog modally on the model in hand and, once it has closed, deletes the print
// files its print made, except a print on the printer of a "WNT" system, a view, and a file for
// sending of an entry with an EDI user. The print is a job of its own.
void MostraStampaBolla(model::ModelloAperto& aperto);
// The same with the print's job given (a new print: the caller hands a fresh one).
void MostraStampaBolla(LavoroStampa& lavoro);

} // namespace printing
