#pragma once
// The printer pairing window: for each row of the pairing table, the document's printer (from the
// installed printers), whether the printer is asked for at every print, the printer font (or, in
// the other view, the print quality and the single-sheet flag) and the row and column offsets of
// the print settings. CONFERMA writes everything back in one transaction; ANNULLA writes nothing.
#include "platform/forms/forms.h"
#include "shared/accesso/StampanteCorrente.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>

#include <vector>

namespace printing {

// The index of a document code among the sixteen codes (exact comparison); 0 (SGEN) when none.
int IndiceDocumentoCodice(const QString& codice);

// The font list of the font panel: a blank entry, then the fixed-pitch families installed, in
// ascending order of their character codes, none at or after "zzzzzzzzz".
QStringList ElencoFontStampante();

class Stampanti : public forms::Form {
public:
    Stampanti();
    ~Stampanti() override;

    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Label> LbDoc{*this, "LbDoc"};
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    forms::ControlArray<forms::TextBox> TxConf{*this, "TxConf"};
    forms::ControlArray<forms::Label> lbFont{*this, "lbFont"};
    forms::ControlArray<forms::TextBox> TxtQ{*this, "TxtQ"};
    forms::ControlArray<forms::TextBox> TxtM{*this, "TxtM"};
    forms::ControlArray<forms::TextBox> TxtR{*this, "TxtR"};
    forms::ControlArray<forms::TextBox> TxtC{*this, "TxtC"};
    forms::Frame Frame1{*this, "Frame1", {45, 5535, 2655, 465}};
    forms::Label Label3{Frame1, "Label3", {60, 150, 780, 255}, QStringLiteral("Sistema:")};
    forms::ControlArray<forms::OptionButton> Option1{Frame1, "Option1"};
    forms::CommandButton cmds_SI{*this, "cmds_SI", {3960, 5625, 1455, 375}, QStringLiteral("&CONFERMA")};
    forms::CommandButton cmds_NO{*this, "cmds_NO", {5775, 5625, 1455, 375}, QStringLiteral("&ANNULLA")};
    forms::PictureBox Picture1{*this, "Picture1", {2835, 0, 2805, 5100}};
    forms::Label Label2{Picture1, "Label2", {0, 0, 2805, 495}};
    forms::ListBox List1{Picture1, "List1", {0, 495, 2805, 4605}};

    int NumeroRighe() const { return int(righe_.size()); }
    // "W95" or "WNT".
    const QString& Vista() const { return vista_; }
    // ANNULLA pressed: the mark that skips the box checks, kept until the next load.
    bool Annullato() const { return tasti_.saltaControllo(); }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    struct Riga {
        QString codice;    // PrtCodice of the row: CONFERMA writes that row
        QString stampante; // the stored printer, kept when no printer is installed
    };
    void CaricaAbbinamenti();
    void CreaRiga(int k);
    int TastiRighe() const; // the key kind of the rows box: decimal in the W95 view
    void CaricaElencoStampanti(int k, const QString& stampante);
    void MostraColonneSistema();
    void ScegliFont(int k);
    void FontScelto();
    void Conferma();
    void Spostamento(bool avanti);
    void Casella_GotFocus(forms::TextBox& box);
    void Combo1_Click(int k);
    void TxConf_LostFocus(int k);
    void TxtQ_LostFocus(int k);

    std::vector<Riga> righe_;
    std::vector<printer::Printer> elenco_; // the printers the lines list, by index
    int rigaFont_ = 0;
    bool caricando_ = false; // the lines being filled: no choice of the user's
    QString vista_ = QStringLiteral("W95");
    shared::TastiFinestra tasti_;
};

// Opens the pairing window modally (the header window's menu marks the table closed first).
void MostraStampanti();

} // namespace printing
