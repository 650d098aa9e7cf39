#pragma once
// Maintenance of the UN/LOCODE places of loading and unloading: a code of 5 and a description of
// 90 in a wrapping box of several lines.

#include "details/GestioneCodici.h"
#include "platform/forms/multiline.h"

namespace details {

class AggUnLoCod : public GestioneCodici {
public:
    AggUnLoCod();
    forms::ControlArray<forms::MultiLineTextBox> Btxt{*this, "Btxt"};

protected:
    void Form_Load() override;
    QString TestoDescrizione() const override { return Btxt[1].Text(); }
    void ImpostaDescrizione(const QString& testo) override { Btxt[1].setText(testo); }
    void SelezionaDescrizione() override;
    void PulisciDescrizione() override;
    forms::Control& CasellaDescrizione() override { return Btxt[1]; }
    const Testi& testi() const override { return testi_; }

private:
    Testi testi_;
};

} // namespace details
