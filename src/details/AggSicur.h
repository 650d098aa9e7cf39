#pragma once
// Maintenance of one security code table (special circumstances, transport-charge payment methods,
// UN dangerous-goods codes), named by NomeTabella; boxes sized from the table's fields.

#include "details/GestioneCodici.h"

namespace details {

class AggSicur : public GestioneCodiciSu<forms::TextBox> {
public:
    AggSicur();

protected:
    void Form_Load() override;
    void SelezionaDescrizione() override;
    void PulisciDescrizione() override;
};

} // namespace details
