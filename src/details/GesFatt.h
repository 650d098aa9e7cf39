#pragma once
// VALORE FATTURA DELL'ARTICOLO: the invoice currency and amount, the exchange rate in force at the
// reference date, the freight and an additional amount of the article in hand
// (Articolo of the model), from which the window computes the value in national currency and the
// statistical value of box 46.

#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace details {

// Shows the invoice value window modally at the bottom of the screen. `peso`: the weight the
// freight brackets are compared with (0 when the caller has none). Opening writes the defaults
// into Articolo at once (currency, rate, freight from the brackets); CONFERMA stores the boxes.
void GestisciFattura(model::Modello& modello, double peso = 0);

// The reference date of the rates: DataRiferimento, or today while it is 0.
QDate DataRiferimentoCambi();

// A number in the pattern "#0.00" (decimali 2) or "#0.000000" (6), with the locale's separator.
QString FormatoDecimali(double valore, int decimali);

class GesFatt : public forms::Form {
public:
    explicit GesFatt(model::Modello& modello);

    // The weight compared with the freight brackets.
    void setPlPeso(const QVariant& peso) { Peso = peso.toDouble(); }

    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> Ftxt{*this, "Ftxt"};
    forms::Label lbSegno{*this, "lbSegno", {4635, 45, 285, 375}};
    forms::Label LbData{*this, "LbData", {2295, 540, 1200, 225}, "(01/01/1990)"};
    forms::TextBox ValStat{*this, "ValStat", {4635, 855, 2070, 375}};
    forms::ControlArray<forms::CommandButton> CmdFat{*this, "CmdFat"};

    // The currency in the window, the rate in force (in full and as shown, at most 8 characters)
    // and the date from which it holds; kept after the window closes.
    QString CodiceValuta;
    double CambioInVigore = 0;
    QString TestoCambio;
    QDate DataCambio = dao::zeroDate();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void MostraFattura();
    void LeggiCambio();
    // The rate in force of the currency `valuta`, into the window when there is one (no window
    // of its own opened).
    enum class Valuta { Ignota, Nazionale, SenzaCambio, ConCambio };
    Valuta CercaCambio(QString valuta);
    void ControllaCampo(int campo);
    void MostraErrore();
    void RicercaCampo(int campo);
    void Esci();
    void MemorizzaFattura();
    // The freight of the brackets into `nolo`; a brackets table that cannot be read is reported
    // and leaves it as it is (false).
    bool NoloDegliScaglioni(double& nolo);
    void Colore(int campo);
    void MostraData();

    void Ftxt_GotFocus(int Index);
    void Ftxt_LostFocus(int Index);
    void CmdFat_Click(int Index);

    model::Modello& modello_; // the model whose records the window edits
    // Boxes 1 to 5: Enter as Down, on the last box on to CONFERMA; Home to box 1.
    shared::TastiFinestra tasti_;
    unsigned ColoriCampi[6] = {};
    int TipoTasti[6] = {};
    bool RicercaInCorso = false;
    double CambioDigitato = 0;
    double Peso = 0;
};

} // namespace details
