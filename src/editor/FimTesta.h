#pragma once
// The header window of an import declaration: an empty window, shown modally by the declaration
// search in the import direction and closed by the user; it refuses nothing.
#include "platform/forms/form.h"

namespace editor {

class FimTesta : public forms::Form {
public:
    FimTesta();
};

} // namespace editor
