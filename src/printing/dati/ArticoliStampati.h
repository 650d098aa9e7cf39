#pragma once
// The rows of the article a sheet prints, read from the model's open tables.
#include "model/Modello.h"

namespace printing {

// Article `articolo` of the model into Articolo: where RsArticoli is open and holds it, else
// Articolo stays as it is.
void LeggiArticoloStampato(model::Modello& m, model::TabelleModello& tab, int articolo);
// The duty lines of article `articolo` into TributiArticolo: where RsTributi is open and holds
// them, else TributiArticolo stays as it is.
void LeggiTributiStampati(model::Modello& m, model::TabelleModello& tab, int articolo);

} // namespace printing
