#include "printing/dati/ArticoliStampati.h"

#include "shared/dati/Maniglie.h"

namespace printing {

namespace {

// The row of `articolo` of the model's table `rs`, read by `leggi` where the table is open and
// holds it.
void LeggiRigaArticolo(model::Modello& m, model::TabelleModello& tab, const shared::TabellaDati& rs, int articolo,
                       void (*leggi)(model::Modello&, model::TabelleModello&))
{
    if (!rs)
        return;
    rs->seek(QStringLiteral("="), {m.ChiaveModello, articolo});
    if (!rs->noMatch())
        leggi(m, tab);
}

} // namespace

void LeggiArticoloStampato(model::Modello& m, model::TabelleModello& tab, int articolo)
{
    LeggiRigaArticolo(m, tab, tab.RsArticoli, articolo, model::LeggiArticolo);
}

void LeggiTributiStampati(model::Modello& m, model::TabelleModello& tab, int articolo)
{
    LeggiRigaArticolo(m, tab, tab.RsTributi, articolo, model::LeggiTributi);
}

} // namespace printing
