#pragma once
// Maintenance of one security code table (special circumstances, transport-charge payment methods,
// UN dangerous-goods codes), named by NomeTabella; boxes sized from the table's fields.

#include "details/GestioneCodici.h"

namespace details {

class AggSicur : public GestioneCodici {
public:
    AggSicur();
    forms::ControlArray<forms::TextBox> Btxt{*this, "Btxt"};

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
