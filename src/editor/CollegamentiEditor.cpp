/*
 * Gathers the editor's window connections behind one shared object, built on the first call of
 * collegamenti(), and walks them as base pointers so that they can be silenced together.
 */
#include "editor/CollegamentiEditor.h"

namespace editor {

std::vector<shared::CollegamentoBase*> CollegamentiEditor::tutti()
{
    // A connection added to the struct must be listed here too, or senzaFinestre() leaves it
    // untouched.
    return {&cercaCliente, &inserisciCliente, &cercaFido,  &uffici,       &sigilli,        &stampa,    &GesCambi,
            &AggColli,     &AggUffici,        &AggDocum,   &Menzioni,     &AggAutorizzEDI, &AggLuogV,  &TaricCli,
            &AggFido,      &AggProv,          &AggNazioni, &AggOperatori, &AggFiliali,     &AggDogane, &AggUfCee,
            &AggLocalita,  &GesTaric,         &Stampanti,  &cercaTaric,   &aggiornaTaric};
}

void CollegamentiEditor::senzaFinestre()
{
    for (shared::CollegamentoBase* c : tutti())
        c->senzaFinestra();
}

CollegamentiEditor& collegamenti()
{
    static CollegamentiEditor c;
    return c;
}

} // namespace editor
