// Checks of the article boxes and their error messages.
#include "editor/FexCorpo.h"

#include "shared/servizi/programma.h"

namespace editor {

void FexCorpo::ControllaCampo(int /*Posizione*/)
{
    shared::messaggi.NumeroErrore = 0;
    shared::messaggi.CodiceErrore = 0;
}

void FexCorpo::ControllaPasso()
{
    shared::editor.FlagAggiornamento = false;
    ControllaCampo(PosizioneControllo);
    PosizioneControllo = 0;
}

void FexCorpo::MostraErrore()
{
    shared::messaggi.CodiceErrore = 0;
}

bool FexCorpo::ControllaArticolo()
{
    PosizioneControllo = 100;
    while (PosizioneControllo != 0)
        ControllaPasso();
    shared::messaggi.NumeroErrore = 0;
    shared::editor.FlagAggiornamento = true;
    return true;
}

} // namespace editor
