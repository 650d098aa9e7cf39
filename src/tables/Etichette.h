#pragma once
// The labels of a code-table window: Ldesc by index, with the key box's label, in the windows'
// bold label font on a transparent background.
#include "shared/finestre/EditorRecord.h"

#include <initializer_list>

namespace tables {

struct Etichetta {
    int indice;
    forms::Twips posto;
    const char* testo;
};

inline void Etichette(shared::EditorRecord& finestra, std::initializer_list<Etichetta> etichette)
{
    const auto stile = [](forms::Label& l) {
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
        l.setBackStyle(0);
    };
    stile(finestra.Lcod);
    for (const Etichetta& e : etichette)
        stile(finestra.Ldesc.add(e.indice, e.posto, QString::fromLatin1(e.testo)));
}

} // namespace tables
