#pragma once
// Italian customs offices (DOGANE): code and description, on the code tables' record editor.
#include "shared/finestre/EditorRecord.h"

namespace tables {

class AggDogane : public shared::EditorRecord {
public:
    AggDogane();
};

// Shown modally from the header window's menu; nothing handed back. NumeroErrore is 1 when the
// table did not open.
void MostraAggDogane();

} // namespace tables
