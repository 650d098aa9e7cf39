#pragma once
// The printer chooser: the installed printers as option buttons, the current one marked. A click
// makes that printer current at once and keeps its name in NomeStampante; "&ANNULLA" (or the close
// box) blanks the print mode of the print that asks. The caption is the one the caller left in
// TitoloFinestra.

#include "platform/forms/form.h"
#include "shared/accesso/StampanteCorrente.h"

#include <QWidget>
#include <vector>

namespace shared {

// Measures of the chooser, twips.
struct MisurePRT {
    static constexpr int TopPrima = 360;     // first option in the frame
    static constexpr int PassoOpzioni = 300; // each further one this much lower
    static constexpr int LarghezzaBottone = 2355;
    static constexpr int AltezzaBottone = 375;
    static constexpr int TopFrame = 90;
    // Height the list of `n` printers needs: the top of the last option + 350 (0 for none).
    static int AltezzaLista(int n) { return n > 0 ? TopPrima + (n - 1) * PassoOpzioni + 350 : 0; }
    static int LarghezzaMinima() { return 2 * LarghezzaBottone + 280; }
    static int AltezzaMinima(int altezzaLista) { return altezzaLista + TopFrame + AltezzaBottone + 450; }
};

class frmPRT : public forms::Form {
public:
    // `modoStampa`: the print mode of the print that asks, blanked by a cancel.
    explicit frmPRT(QString& modoStampa);
    frmPRT();

    // True when "&ANNULLA" or the close box closed the window.
    bool pgAnnulla() const { return comando_ != 0; }
    const QString& ModoStampa() const { return *modoStampa_; }

    forms::Frame Frame1{*this, "Frame1", {45, 90, 4770, 4860}, " SELEZIONA LA STAMPANTE DESIDERATA"};
    forms::ControlArray<forms::OptionButton> Option1{Frame1, "Option1"};
    forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};

    // The printers listed, by option index.
    const std::vector<printer::Printer>& stampanti() const { return stampanti_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Option1_Click(int Index);
    void Command1_Click(int Index);
    void disponi();

    std::vector<printer::Printer> stampanti_;
    bool ignoraSelezione_ = false;
    bool disponendo_ = false;
    int altezzaLista_ = 0;
    int comando_ = 1;
    QString senzaStampa_ = QStringLiteral(" ");
    QString* modoStampa_ = &senzaStampa_;
};

// Shows the printer chooser modally with the caption in TitoloFinestra. True when the user
// confirmed a printer, false when the chooser was cancelled (`modoStampa` is then blank); a
// confirmed choice leaves `modoStampa` as the caller set it, so that a print goes on.
bool ScegliStampante(QString& modoStampa);

} // namespace shared
