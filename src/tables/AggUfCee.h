#pragma once
// EU customs offices (UFFICICEE): code, description and the office's text for box 51, on the code
// tables' record editor.
#include "shared/finestre/EditorRecord.h"

namespace tables {

class AggUfCee : public shared::EditorRecord {
public:
    AggUfCee();
};

// Shown modally from the header window's menu; nothing handed back. NumeroErrore is 1 when the
// table did not open.
void MostraAggUfCee();

} // namespace tables
