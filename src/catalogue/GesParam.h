#pragma once
// The parameters window: PDF printer, its wait time and output folder, the customs agency's web
// addresses, the line styles of the articles list, the company's option 00, the message switch
// and the two safety-and-security switches, read from and written back to the settings file.

#include "platform/forms/forms.h"

#include <QString>

namespace catalogue {

// Wait for the file of the PDF printer: 0 to 3 for 5, 10, 15 and 20 seconds; set by the parameters
// window when it opens and when it confirms, 0 until then.
int IndiceTempoPdf();
// Sets it (tests; the reset gives 0 back).
void FissaIndiceTempoPdf(int indice);

// Default web addresses, shown when the key is missing or blank.
inline const QString IndirizzoTelematico = QStringLiteral("https://telematico.adm.gov.it");
inline const QString IndirizzoTaric = QStringLiteral("https://aidaonline7.adm.gov.it/nsitaricinternet/TaricServlet");
inline const QString IndirizzoTabelle = QStringLiteral("https://www.adm.gov.it/assistenza/tabelle/tabelle.asp");

// Longest value (web address, folder) the settings file gives back whole.
inline constexpr int LunghezzaIndirizzoWeb = 99;

// The index of a list from a settings value: a number from 0 to `massimo`; anything else
// (missing, not a number, out of the list) is 0.
int IndiceDaImpostazione(const QString& valore, int massimo);
// The wait index of a text typed in the wait list: one of its entries (case and blanks apart)
// or the seconds 5, 10, 15 or 20, optionally followed by "SEC" or "SEC."; -1 for anything else.
int IndiceTempoDigitato(const QString& testo);
// A web address that may be opened: an http or https address with a host.
bool IndirizzoWebApribile(const QString& indirizzo);

class GesParam : public forms::Form {
public:
    GesParam();

    forms::Frame Frame1{*this, "Frame1", {30, 0, 9180, 1605}, "Gestione PDF"};
    forms::Label Label1{Frame1, "Label1", {120, 285, 1400, 255}, "Stampante"};
    forms::ComboBox Combo1{Frame1, "Combo1", {1575, 225, 4455, 360}, forms::vbComboDropdownList};
    forms::Label Label2{Frame1, "Label2", {120, 705, 1400, 255}, "TimeOut (sec.)"};
    forms::ComboBox Combo2{Frame1, "Combo2", {1575, 650, 1500, 360}, forms::vbComboDropdown};
    forms::CommandButton cmdPDF{Frame1, "cmdPDF", {45, 1080, 1455, 345}, "Cartella Stampe"};
    forms::Label lbPDF{Frame1, "lbPDF", {1485, 1080, 7575, 330}};

    forms::Frame Frame2{*this, "Frame2", {30, 1620, 9180, 2175}, "Pagine WEB"};
    forms::Label Label3{Frame2, "Label3", {90, 240, 8970, 240}, "Telematico ambiente REALE"};
    forms::Label Label4{Frame2, "Label4", {90, 870, 8970, 240}, "Consultazione Tariffa Doganale"};
    forms::Label Label5{Frame2, "Label5", {90, 1500, 8970, 240}, "Consultazione Tabelle Doganali"};
    forms::ControlArray<forms::TextBox> txt{Frame2, "txt"};

    forms::Frame Frame3{*this, "Frame3", {30, 3810, 9180, 1185}, "Gestione Elenco Articoli (DAE/DAT) "};
    forms::Label Label6{Frame3, "Label6", {90, 330, 1650, 255}, "Linee:   tratteggio"};
    forms::Label Label7{Frame3, "Label7", {4800, 330, 1300, 255}, " punto-linea"};
    forms::Label Label8{Frame3, "Label8", {90, 780, 1650, 255}, " Pixel di difetto:"};
    forms::ControlArray<forms::ComboBox> cmbLinee{Frame3, "cmbLinee"};
    forms::ComboBox cmbPixel{Frame3, "cmbPixel", {1755, 720, 780, 390}, forms::vbComboDropdownList};

    forms::CheckBox Check1{
        *this, "Check1", {315, 5025, 6765, 330}, "Esponi numero bolla in alto e non stampare le ultime 3 righe"};
    forms::CheckBox chkMsgET{
        *this, "chkMsgET", {315, 5340, 6765, 330}, "Disattiva B3/UX ed attiva ET (da luglio 2009)"};
    forms::Frame frmSicurezza{*this, "frmSicurezza", {45, 5730, 9105, 585}, "Gestione Dati della Sicurezza"};
    forms::ControlArray<forms::CheckBox> chkSicur{frmSicurezza, "chkSicur"};

    forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};

    // The settings key of the company's option `numero` (00 to 15): company code, "-", two digits.
    static QString ChiaveOpzione(int numero);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdPDF_Click();
    void MostraCartella(const QString& cartella);
    void chkMsgET_Click();
    void txt_GotFocus(int i);
    void Command1_Click(int i);
    void Conferma();

    int testoCorrente_ = 0; // the text box that last had the focus (0: none yet)
    bool caricamento_ = false;
};

// Shows the parameters window modally (from the tariff and certificates windows, when the
// tariff-consultation address is missing).
void MostraParametri();

} // namespace catalogue
