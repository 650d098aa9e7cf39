#pragma once
// The maintenance windows of the tariff folder as the header window's menu opens them: loaded,
// shown modally only when their table opened, unloaded at once otherwise.
#include "platform/forms/forms.h"

namespace tariff {

template <class Finestra>
void MostraSeAperta()
{
    Finestra finestra;
    finestra.Load();
    if (finestra.TabellaAperta())
        finestra.Show(forms::vbModal);
    else
        finestra.Unload();
}

} // namespace tariff
