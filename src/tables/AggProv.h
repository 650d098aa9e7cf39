#pragma once
// Italian provinces (PROVINCIE): abbreviation and name, on the code tables' record editor. Enter,
// Up and Down move between the key box and the description; a code left in CodiceRicerca by the
// caller opens in the key box; the delete runs outside any transaction.
#include "shared/finestre/EditorRecord.h"

namespace tables {

class AggProv : public shared::EditorRecord {
public:
    AggProv();
};

// Shown modally on the province in CodiceRicerca (the header window's menu empties it first).
void MostraAggProv();

} // namespace tables
