#pragma once
// The main window of the run: loaded first, closed last; its load step is the start-up.
#include "catalogue/Avvio.h"
#include "platform/forms/forms.h"

namespace catalogue {

class Startup : public forms::Form {
public:
    Startup();
    EsitoAvvio esito() const { return esito_; }

    forms::CommandButton CmdUscita{*this, "CmdUscita", {7800, 5400, 1500, 420}, "&USCITA"};

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    EsitoAvvio esito_ = EsitoAvvio::Fine;
};

} // namespace catalogue
