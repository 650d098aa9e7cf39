#pragma once
// DESCRIZIONE DEI SIGILLI APPOSTI: the number of seals of a transit declaration and the
// identifiers of up to nine of them, in the header of the model (BolTSigilliNum, BolTSigilliDes).
// It closes only through an accepted CONFERMA; it writes no table.

#include "model/Modello.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <QStringList>

namespace details {

// Shows the seals window modally on the header of `modello`; when it returns the seals are in
// its Testata, to be written with the header.
void MostraSigilli(model::Modello& modello);

inline constexpr int CaselleSigilli = 9;
inline constexpr int CasellaNumeroSigilli = 10;

// What CONFERMA makes of the boxes.
struct EsitoSigilli {
    bool numeroValido = true; // the count is a whole number from 0 to 255
    int numero = 0;
    QStringList sigilli;    // the identifiers given, in box order, without gaps
    bool accettato = false; // valid count, not smaller than the identifiers given
};
// `numero` is the count box, `caselle` the nine identifier boxes.
EsitoSigilli LeggiSigilli(const QString& numero, const QStringList& caselle);

class GesSigil : public forms::Form {
public:
    explicit GesSigil(model::Modello& modello);
    ~GesSigil() override;

    forms::Label Label1{*this, "Label1", {135, 110, 1500, 255}, "N. sigilli apposti"};
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::CommandButton Cmdv{*this, "Cmdv", {45, 1575, 4980, 375}, "&CONFERMA"};

    int CampoCorrente() const { return tasti_.corrente(); }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Txt_GotFocus(int casella);
    void Txt_LostFocus(int casella);
    void Cmdv_Click();

    model::Modello& modello_; // the model whose records the window edits
    shared::TastiFinestra tasti_;
    bool ComandoPremuto_ = false;
    bool CampiSuccessiviVuoti_ = false;
};

} // namespace details
