#pragma once
// The header's totals (forms of box 3, boxes 5, 6, 22 and 23, the masses of boxes 35 and 38, the
// duty total of box 47) as the stored rows give them: whatever writes the header writes these, and
// the header window shows them once the articles window has closed.

#include "editor/CaselleTestata.h"

#include <optional>

namespace editor {

// The boxes that show the totals.
inline constexpr CasellaTestata CaselleTotali[] = {ctFoglio, ctFogli,   ctArticoli, ctColli,
                                                   ctMoneta, ctImporto, ctCambio};

// The texts of the total boxes for the totals held in `t`; a cumulative declaration shows its own
// number of articles (`cumulativa`) and no forms. A blank currency becomes the national one, and a
// rate box 23 cannot hold whole is kept beside its field.
TestiTestata TestiTotali(model::RecordTestata& t, std::optional<int> cumulativa);

// The sums of the stored rows into the header record of `m` (the duty total always; the others
// when the model has a stored article, a model without one keeps what its header holds). False
// when it has none. dao::Error when a table cannot be read.
bool TotaliMemorizzati(model::Modello& m);

// TotaliMemorizzati, then the total boxes' texts written into the header's fields as the boxes
// store them. A total its field would not hold whole changes nothing and comes back. `articoli`,
// when given, tells whether the model has a stored article. dao::Error when a table cannot be read.
std::optional<TotaleNonTenuto> TotaliNelRecord(model::Modello& m, std::optional<int> cumulativa,
                                               bool* articoli = nullptr);
// The same inside a saving transaction: a total its field would not hold is the save's refusal.
shared::Errore TotaliNelRecordInSalvataggio(model::Modello& m, std::optional<int> cumulativa);

} // namespace editor
