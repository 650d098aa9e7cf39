// Keys of the articles window and the lookups of its boxes.
#include "editor/FexCorpo.h"

#include "platform/forms/forms.h"
#include "shared/servizi/programma.h"

namespace editor {

void FexCorpo::Form_KeyDown(int& /*KeyCode*/, int /*Shift*/)
{
}

void FexCorpo::Form_KeyPress(int& /*KeyAscii*/)
{
}

void FexCorpo::CampoPrecedente()
{
    CampoCorrente = CampoCorrente <= 0 ? CaselleArticolo - 1 : CampoCorrente - 1;
}

void FexCorpo::CampoSuccessivo()
{
    CampoCorrente = CampoCorrente >= CaselleArticolo - 1 ? 1 : CampoCorrente + 1;
}

bool FexCorpo::CampoAttivo() const
{
    if (CampoCorrente <= 0 || CampoCorrente >= CaselleArticolo)
        return false;
    return LettereCampi.size() > CampoCorrente && LettereCampi.at(CampoCorrente) == QLatin1Char('T') &&
           Txt[CampoCorrente].Enabled() && Txt[CampoCorrente].Visible();
}

void FexCorpo::RicercaCampo()
{
}

void FexCorpo::ApriFattura()
{
    FatturaAperta = true;
}

void FexCorpo::ApplicaMenzione()
{
    shared::editor.RitornoDaRicerca = false;
}

void FexCorpo::LeggiMenzioneTaric()
{
}

void FexCorpo::MemorizzaTaricCliente()
{
}

} // namespace editor
