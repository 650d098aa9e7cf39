#include "printing/dati/ArticoliStampati.h"

#include "shared/dati/Maniglie.h"

namespace printing {

void LeggiArticoloStampato(model::Modello& m, model::TabelleModello& tab, int articolo)
{
    if (!tab.RsArticoli)
        return;
    tab.RsArticoli->seek(QStringLiteral("="), {m.ChiaveModello, articolo});
    if (!tab.RsArticoli->noMatch())
        model::LeggiArticolo(m, tab);
}

void LeggiTributiStampati(model::Modello& m, model::TabelleModello& tab, int articolo)
{
    if (!tab.RsTributi)
        return;
    tab.RsTributi->seek(QStringLiteral("="), {m.ChiaveModello, articolo});
    if (!tab.RsTributi->noMatch())
        model::LeggiTributi(m, tab);
}

} // namespace printing
