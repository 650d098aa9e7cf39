#pragma once
// Reads of the parties' windows outside their own tables: the declaration models of the
// catalogue (TabellaModelli) an operator is given; the pages of the search lists.
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/ElenchiRicerca.h"

#include <QString>
#include <QStringList>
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

// A page of a search list: the rows of `query` (which orders its rows completely) past the first
// `saltate`, at most `quante`, each built by `riga`. A query that fails throws its dao::Error.
QStringList PaginaElenco(const shared::ArchivioDati& db, const shared::QueryElenco& query, qint64 saltate, int quante,
                         const shared::CreaRiga& riga);

} // namespace parties
