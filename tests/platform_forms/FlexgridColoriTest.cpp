// The flex grid: a cell's own text colour, kept with its row.
#include "platform/forms/forms.h"

#include <QTableView>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Checks that a text colour set on one grid cell stays with that cell's row, moving up when an
// earlier row is removed and gone once its row is cut, as seen through the grid's getter and, at
// first, the Qt model.
class GrigliaColori : public Form {
public:
    GrigliaColori() : Form("GrigliaColori")
    {
        Move(0, 0, 6000, 3000);
        g.setCols(3);
        g.setRows(1);
        // Appended after row 0, so "e" lands at row 2, column 1.
        g.AddItems({"a\tb\tc", "d\te\tf", "g\th\ti"});
    }
    MSFlexGrid g{*this, "g", {0, 0, 5000, 2500}};

    QVariant colore(int r, int c) const
    {
        const auto* m = g.table()->model();
        return m->data(m->index(r, c), Qt::ForegroundRole);
    }
};

TEST(FlexgridColori, IlColoreDiUnaCellaResta)
{
    GrigliaColori w;
    const unsigned rosso = RGB(255, 0, 0);
    // Read before any colour is set, as the default for later comparisons.
    const unsigned testo = w.g.CellForeColor(2, 1);
    EXPECT_FALSE(w.colore(2, 1).isValid()) << "the grid's own colour until one is set";
    w.g.setCellForeColor(2, 1, rosso);
    EXPECT_EQ(w.g.CellForeColor(2, 1), rosso);
    EXPECT_EQ(w.colore(2, 1).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(w.g.CellForeColor(2, 2), testo) << "only that cell";
    EXPECT_EQ(w.g.TextMatrix(2, 1), "e") << "the line is not cut for a colour";

    w.g.RemoveItem(1); // the row moves up with its colour
    EXPECT_EQ(w.g.CellForeColor(1, 1), rosso);
    EXPECT_EQ(w.g.CellForeColor(2, 1), testo);
    // Drops the coloured row 1, so the next line added takes the same index.
    w.g.setRows(1);
    w.g.AddItems({"x\ty\tz"});
    EXPECT_EQ(w.g.CellForeColor(1, 1), testo) << "a new row has no colour of its own";
    // Only rows 0 and 1 exist here, so row 5 is out of range though column 0 is valid.
    EXPECT_THROW(w.g.setCellForeColor(5, 0, rosso), std::out_of_range);
}

} // namespace
