#pragma once
// Filling a list control at once: a long list (thousands of codes) put in with one call instead
// of one AddItem per item, which a sorted list answers with a scan each.

#include "platform/forms/controls.h"

#include <QStringList>

namespace forms {

// Replaces every item of `combo` with `items`: item data 0, none selected, no Click. A sorted
// combo puts them in its order (`inOrder`: they are in it already).
void setComboItems(ComboBox& combo, QStringList items, bool inOrder = false);

} // namespace forms
