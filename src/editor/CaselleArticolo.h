#pragma once
// The boxes of the articles window and their rows: place, typing limit, key kind, lookup,
// alignment, the condensed form of the lines of boxes 31 and 44, the field of the article each box
// shows and the text it writes back. The boxes' names are in ControlliArticolo.h, beside the
// checks that read them.

#include "editor/ControlliArticolo.h"
#include "model/Articolo.h"
#include "shared/finestre/RigheCaselle.h"

#include <QString>

namespace editor {

using CaselleFinestraCorpo = shared::Caselle<CasellaArticolo, model::RecordArticolo>;
using RigaCorpo = CaselleFinestraCorpo::Riga;

// The rows of the 31 boxes, in box order. Box 37's two parts (one field) and box 43 are written
// back beside the rows; box 44's lines from the header (document, co-holders) are shown beside
// them, and so is the type size of box 40.
const CaselleFinestraCorpo& CaselleCorpo();

// A number of the record as a box shows it: the record's "." as the locale's decimal separator.
QString NumeroVideo(const QString& testo);

} // namespace editor
