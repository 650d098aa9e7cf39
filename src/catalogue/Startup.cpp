#include "catalogue/Startup.h"

#include "shared/servizi/Tasti.h"
#include "shared/servizi/programma.h"

namespace catalogue {

Startup::Startup() : Form(QStringLiteral("Startup"))
{
    setCaption(QStringLiteral("GESTIONE MODELLI BASE"));
    setBorderStyle(forms::vbFixedSingle);
    Move(0, 0, 9600, 6300);
    TabOrder({&CmdUscita});
    CmdUscita.Click = [this] { Unload(); };
}

void Startup::Form_Load()
{
    setKeyPreview(true);
    Move((forms::Screen::Width() - Width()) / 3, (forms::Screen::Height() - Height()) / 2);
    esito_ = InizializzaAmbiente();
    if (esito_ == EsitoAvvio::Fine)
        return;
    setCaption(TitoloPrincipale(shared::avvio.DittaCorrente));
}

void Startup::Form_KeyDown(int& KeyCode, int Shift)
{
    KeyCode = shared::TastiFunzione(KeyCode, Shift, *this);
}

void Startup::Form_Unload(int&)
{
    ChiudiAmbiente();
}

} // namespace catalogue
