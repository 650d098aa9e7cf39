#pragma once
// The declaration search's table access on the data layer's own databases, for code that reaches
// the data layer (the start-up, the benchmarks, the tests): the indexes of the list's sorts.
#include "platform/dao/dao.h"
#include "search/dati/LettureRicerca.h"
#include "shared/dati/Indici.h"

#include <span>

namespace search {

// The indexes of the list's sorts, made in a file made before they were part of its schema
// (nothing for a file that cannot be written: the search then reads as it did); `avanzamento`
// is told how far the making is (shared::CreaIndici).
void IndiciRicerca(dao::Database& db, const shared::AvanzamentoIndici& avanzamento = {});
// Those indexes, by name and columns.
std::span<const shared::Indice> IndiciDellaRicerca();

} // namespace search
