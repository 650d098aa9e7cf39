#pragma once
// Reads of the parties' windows outside their own tables: the declaration models of the
// catalogue (TabellaModelli) an operator is given.
#include "shared/accesso/DbAccess.h"

#include <QString>
#include <vector>

namespace parties {

// A model of the catalogue: its code and its name.
struct VoceModello {
    QString codice;
    QString nome;
};

// The model `codice` of the direction `tipoImEx` is in the catalogue `modelli`; a failed read is
// no model.
bool EsisteModelloCatalogo(const shared::TabellaDati& modelli, const QString& tipoImEx, const QString& codice);
// The models of the direction `tipoImEx`, in the order of the catalogue's key; a read that fails
// gives the models read so far.
std::vector<VoceModello> ModelliDelTipo(const shared::TabellaDati& modelli, const QString& tipoImEx);

} // namespace parties
