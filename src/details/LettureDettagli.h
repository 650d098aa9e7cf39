#pragma once
// Table access of the detail windows that is not a whole lookup: the rows a window lists and the
// query a lookup list runs.

#include <QString>

#include <functional>

namespace details {

// Rows of a code table of the customs tables in the order of its code: the code (or, with
// `codiceIso`, the country's ISO code) and the description of each. `nome` is one of the program's
// own table names. A row that cannot be read ends the rows.
void LeggiCodiciTabella(const QString& nome, bool codiceIso,
                        const std::function<void(const QString& codice, const QString& descrizione)>& riga);

// Prepares the package-type list of the lookup protocol on the descriptions that begin with
// `descrizione` (bound bounds: an apostrophe is looked up as typed).
void ImpostaRicercaTipiColli(const QString& descrizione);

} // namespace details
