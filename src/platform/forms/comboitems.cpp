/*
 * Sorts the new list at most once, then swaps it into the widget with its signals blocked.
 */
#include "platform/forms/comboitems.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

namespace forms {

void setComboItems(ComboBox& combo, QStringList items, bool inOrder)
{
    if (combo.Sorted() && !inOrder)
        std::stable_sort(items.begin(), items.end(), sortsBefore);
    QComboBox* cb = combo.comboBox();
    const QSignalBlocker quiet(cb);
    cb->clear();
    cb->addItems(items);
    // Qt may select row 0 when an empty combo is filled.
    cb->setCurrentIndex(-1);
    if (cb->isEditable())
        cb->setEditText(QString());
}

} // namespace forms
