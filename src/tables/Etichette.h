#pragma once
// The labels of the code-table windows: MS Sans Serif 8.25 bold on a transparent background.
#include "platform/forms/forms.h"

namespace tables {

inline forms::Label& Etichetta(forms::Label& l, int allineamento = forms::vbLeftJustify, double punti = 8.25,
                               bool grassetto = true)
{
    l.setFont(QStringLiteral("MS Sans Serif"), punti);
    l.setFontBold(grassetto);
    l.setBackStyle(0);
    l.setAlignment(allineamento);
    return l;
}

} // namespace tables
