#pragma once
// The model records read from, and moved on, the current row of a recordset of the model tables:
// a table recordset or a read of its rows.

#include "model/Modello.h"
#include "platform/dao/dao.h"

namespace model {

// The current row of `rs` (RsArticoli, or a read of ModelloArticoli rows) into Articolo, as
// LeggiArticolo(m, tab).
void LeggiArticolo(Modello& m, dao::Recordset& rs);
// Reads the current row of `rs` (RsDocAll, or a read of ModelloDocAll rows) into
// DocumentiAllegati: the counted documents, up to fifteen.
void LeggiDocAllegati(Modello& m, dao::Recordset& rs);
// The current row of `rs` (RsTributi, or a read of ModelloTributi rows) into TributiArticolo, as
// LeggiTributi(m, tab).
void LeggiTributi(Modello& m, dao::Recordset& rs);

// Moves the current row of `rs` (ModelloTributi) to article `articolo`: its lines are read,
// normalised and written back as the duty window stores them. The update's failure goes to the
// caller.
void SpostaTributi(dao::Recordset& rs, int articolo);

} // namespace model
