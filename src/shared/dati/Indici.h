#pragma once
// Indexes a company file made by an older program may lack, made when the program opens it.
#include "platform/dao/dao.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <span>
#include <vector>

namespace shared {

// An index: its name in the schema and what it is on, "Table(columns)".
struct Indice {
    const char* nome;
    const char* colonne;
};

// How far the making of a file's indexes is: `fatto` of `totale`, in rows of their tables.
using AvanzamentoIndici = std::function<void(qint64 fatto, qint64 totale)>;

// The indexes of `indici` the file lacks (none when its schema cannot be read).
std::vector<Indice> IndiciMancanti(dao::Database& db, std::span<const Indice> indici);

// Makes the indexes of `indici` the file (of the default workspace) lacks, each committed on its own: a program ended
// meanwhile leaves the file whole and the next opening makes the rest. When one is missing,
// `avanzamento` is told at the start (0 done), often while they are made, and at the end.
// While another program holds the file the making waits, as long as that program makes the
// indexes itself; a file opened read-only, or held by a program that makes none, is left
// without them (the searches work, slower).
void CreaIndici(dao::Database& db, std::span<const Indice> indici, const AvanzamentoIndici& avanzamento = {});

// A text column compared with what the user types (a code, a name): `tabella`, `colonna`.
struct ColonnaTesto {
    const char* tabella;
    const char* colonna;
};

// Brings the texts of `colonne` that another program stored decomposed (a letter and its accent
// apart) to the composed form the boxes type, so that a lookup finds them and no second entry of
// the same text is made. `avanzamento` is told only when some row changes. A row whose composed
// text another row already holds as its unique key stays as it is (the lookups find the other); a
// file held by another program or opened read-only is left as it is until the next opening.
void ComponiTesti(dao::Database& db, std::span<const ColonnaTesto> colonne, const AvanzamentoIndici& avanzamento = {});

} // namespace shared
