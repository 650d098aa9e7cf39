#pragma once
// Maintenance of the UN/LOCODE places of loading and unloading: a code of 5 and a description of
// 90 in a wrapping box of several lines.

#include "details/GestioneCodici.h"
#include "platform/forms/multiline.h"

namespace details {

class AggUnLoCod : public GestioneCodiciSu<forms::MultiLineTextBox> {
public:
    AggUnLoCod();

protected:
    void Form_Load() override;
    void SelezionaDescrizione() override;
    void PulisciDescrizione() override;
};

} // namespace details
