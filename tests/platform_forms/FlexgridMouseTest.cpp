// The flex grid: cell places in twips, the mouse on its cells, rows added in one step, the cells
// of its rows, its colours and alignments.
#include "platform/forms/forms.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// One pixel in twips: the places round to whole pixels.
const int kPixel = 15;

class Griglia : public Form {
public:
    Griglia() : Form("Griglia")
    {
        Move(0, 0, 9000, 4000);
        g.setCols(4);
        g.setRows(2);
        g.setFixedRows(1);
        g.setFixedCols(1);
        const int larghezze[] = {730, 1800, 3800, 1000};
        for (int c = 0; c < 4; ++c) {
            g.setColWidth(c, larghezze[c]);
            g.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
        }
        g.MouseDown = [this](int b, int, float x, float y) { premuti.push_back({b, x, y}); };
        g.DblClick = [this] { doppi << g.Row(); };
    }
    struct Pressione {
        int tasto;
        float x, y;
    };
    MSFlexGrid g{*this, "g", {0, 855, 8000, 3000}};
    std::vector<Pressione> premuti;
    QList<int> doppi;

    void riempi(int righe)
    {
        QStringList r;
        for (int i = 0; i < righe; ++i)
            r << QStringLiteral("%1\tA%1\tB%1\tC%1").arg(i + 2);
        g.AddItems(r);
    }
};

} // namespace

TEST(FlexGridPlaces, ColumnsAndRowsFollowTheirWidthsAndHeights)
{
    Griglia f;
    f.Show();
    f.riempi(3);
    auto& g = f.g;
    EXPECT_LE(g.ColPos(0), kPixel);
    EXPECT_NEAR(g.ColPos(1) - g.ColPos(0), 730, kPixel);
    EXPECT_NEAR(g.ColPos(2) - g.ColPos(1), 1800, kPixel);
    EXPECT_NEAR(g.ColPos(3) - g.ColPos(2), 3800, kPixel);
    EXPECT_LE(g.RowPos(0), kPixel);
    EXPECT_NEAR(g.RowPos(1) - g.RowPos(0), g.RowHeight(0), kPixel);
    EXPECT_GT(g.RowPos(4), g.RowPos(3));
    EXPECT_THROW(g.RowPos(5), std::out_of_range);
    EXPECT_THROW(g.ColPos(-1), std::out_of_range);
}

TEST(FlexGridPlaces, ScrolledRowsLieAboveTheVisibleOnes)
{
    Griglia f;
    f.Show();
    f.riempi(200);
    auto& g = f.g;
    g.setTopRow(100);
    ASSERT_GT(g.TopRow(), 50);
    EXPECT_LT(g.RowPos(2), 0);
    EXPECT_NEAR(g.RowPos(g.TopRow()), g.RowPos(0) + g.RowHeight(0), kPixel);
    EXPECT_GT(g.RowPos(g.TopRow() + 1), g.RowPos(g.TopRow()));
}

TEST(FlexGridPlaces, HeadingStaysAtTheTopOfAScrolledList)
{
    Griglia f;
    f.Show();
    f.riempi(301);
    auto& g = f.g;
    g.setTopRow(g.Rows() - 1);
    forms::DoEvents();
    ASSERT_GT(g.TopRow(), 250);
    EXPECT_LE(g.RowPos(0), kPixel);
    g.setTextMatrix(0, 2, QStringLiteral("NUOVA"));
    EXPECT_EQ(g.table()->model()->headerData(2, Qt::Horizontal).toString(), "NUOVA");
    // A press on a heading lands above the first row shown, in the heading's column.
    test::mouseDownAt(g, float(g.ColPos(2) + 100), float(g.RowPos(0) + g.RowHeight(0) / 2), vbRightButton);
    ASSERT_EQ(f.premuti.size(), 1u);
    EXPECT_LT(f.premuti[0].y, float(g.RowPos(0) + g.RowHeight(0)));
    EXPECT_GE(g.RowPos(g.TopRow() + 1), g.RowPos(0) + g.RowHeight(0) - kPixel); // the rows below it
    EXPECT_GE(f.premuti[0].x, float(g.ColPos(2)));
    EXPECT_LT(f.premuti[0].x, float(g.ColPos(3)));
    EXPECT_EQ(f.premuti[0].tasto, vbRightButton);
    test::mouseUp(g, vbRightButton);
}

TEST(FlexGridMouse, PressGivesTheButtonAndAPlaceInsideTheCell)
{
    Griglia f;
    f.Show();
    f.riempi(3);
    auto& g = f.g;
    struct Caso {
        int riga, colonna, tasto;
    };
    for (const Caso& k :
         {Caso{0, 2, vbRightButton}, Caso{0, 0, vbLeftButton}, Caso{3, 1, vbLeftButton}, Caso{0, 3, vbMiddleButton}}) {
        f.premuti.clear();
        const float x = float(g.ColPos(k.colonna) + g.ColWidth(k.colonna) / 2);
        const float y = float(g.RowPos(k.riga) + g.RowHeight(k.riga) / 2);
        test::mouseDownAt(g, x, y, k.tasto);
        ASSERT_EQ(f.premuti.size(), 1u) << k.riga << "," << k.colonna;
        const auto& p = f.premuti[0];
        EXPECT_EQ(p.tasto, k.tasto);
        EXPECT_GE(p.x, float(g.ColPos(k.colonna)));
        EXPECT_LT(p.x, float(g.ColPos(k.colonna) + g.ColWidth(k.colonna)));
        EXPECT_GE(p.y, float(g.RowPos(k.riga)));
        EXPECT_LT(p.y, float(g.RowPos(k.riga + 1)));
        test::mouseUp(g, k.tasto);
    }
}

TEST(FlexGridMouse, DoubleClickOnARowMakesItCurrentFirst)
{
    Griglia f;
    f.Show();
    f.riempi(3);
    auto& g = f.g;
    test::dblClickAt(g, float(g.ColPos(2) + 100), float(g.RowPos(3) + g.RowHeight(3) / 2));
    EXPECT_EQ(f.doppi, QList<int>{3});
    EXPECT_EQ(g.Row(), 3);
    // The heading row never becomes current.
    test::clickAt(g, float(g.ColPos(2) + 100), float(g.RowPos(0) + g.RowHeight(0) / 2));
    EXPECT_EQ(g.Row(), 3);
}

TEST(FlexGridRows, AddItemsAppendsRowsLikeAddItem)
{
    Griglia f;
    auto& g = f.g;
    g.setColAlignment(2, flexAlignCenterCenter);
    g.AddItems({QStringLiteral("1\tX\tY\tZ"), QStringLiteral("2\tSOLO")});
    g.AddItem(QStringLiteral("3\tP\tQ\tR"));
    g.AddItems({});
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(2, 2), "Y");
    EXPECT_EQ(g.TextMatrix(3, 1), "SOLO");
    EXPECT_EQ(g.TextMatrix(3, 3), "");
    EXPECT_EQ(g.TextMatrix(4, 3), "R");
    EXPECT_EQ(g.TextMatrix(0, 1), "H1");
    EXPECT_EQ(g.ColAlignment(2), flexAlignCenterCenter);
}

TEST(FlexGridRows, CellsWrittenIntoRowsAddedAsLines)
{
    Griglia f;
    auto& g = f.g;
    f.riempi(3); // rows 2..4, four cells each
    g.setTextMatrix(3, 2, QStringLiteral("NUOVO\tCON TAB"));
    g.setTextMatrix(4, 0, QString());
    EXPECT_EQ(g.TextMatrix(3, 1), "A3");
    EXPECT_EQ(g.TextMatrix(3, 2), "NUOVO\tCON TAB"); // one cell, the tab its own
    EXPECT_EQ(g.TextMatrix(3, 3), "C3");
    EXPECT_EQ(g.TextMatrix(4, 0), "");
    EXPECT_EQ(g.TextMatrix(4, 1), "A4");

    // Cells beyond the last column are not kept.
    g.AddItems({QStringLiteral("5\tA5\tB5\tC5\tOLTRE")});
    g.AddItem(QStringLiteral("6\tA6\tB6\tC6\tOLTRE"));
    g.setCols(5);
    EXPECT_EQ(g.TextMatrix(5, 4), "");
    EXPECT_EQ(g.TextMatrix(6, 4), "");
    EXPECT_EQ(g.TextMatrix(6, 3), "C6");
    g.RemoveItem(6);
    g.RemoveItem(5);

    // Columns taken away and given back come back empty, on written rows and on lines alike.
    g.setCols(2);
    EXPECT_EQ(g.TextMatrix(2, 1), "A2");
    EXPECT_THROW(g.TextMatrix(2, 2), std::out_of_range);
    g.setCols(4);
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 3; ++c)
            EXPECT_EQ(g.TextMatrix(r, c), "") << r << "," << c;
    EXPECT_EQ(g.TextMatrix(3, 1), "A3");

    g.Clear();
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_EQ(g.TextMatrix(3, 1), "");
}

TEST(FlexGridLook, HeadingsSelectionAndAlignments)
{
    Griglia f;
    auto& g = f.g;
    g.setColAlignment(2, flexAlignCenterCenter);
    g.setColAlignment(3, flexAlignRightCenter);
    g.AddItems({QStringLiteral("1\t 12,5\tX\tY"), QStringLiteral("2\t 125\tX\tY"), QStringLiteral("3\tABC\tX\tY")});
    const QAbstractItemModel* m = g.table()->model();
    const QPalette pal = g.table()->palette();
    auto sfondo = [&](int r, int c) { return m->data(m->index(r, c), Qt::BackgroundRole); };
    auto testo = [&](int r, int c) { return m->data(m->index(r, c), Qt::ForegroundRole); };
    auto allineamento = [&](int r, int c) {
        return Qt::Alignment(m->data(m->index(r, c), Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };

    struct Caso {
        int riga, colonna;
        Qt::Alignment atteso;
    };
    for (const Caso& k : {Caso{0, 1, Qt::AlignLeft}, Caso{1, 0, Qt::AlignLeft}, Caso{3, 0, Qt::AlignLeft},
                          Caso{3, 1, Qt::AlignRight}, // a number in a column of the general alignment
                          Caso{2, 1, Qt::AlignLeft},  // a decimal comma is text to the grid
                          Caso{4, 1, Qt::AlignLeft}, Caso{2, 2, Qt::AlignHCenter}, Caso{4, 3, Qt::AlignRight}})
        EXPECT_EQ(allineamento(k.riga, k.colonna), k.atteso) << k.riga << "," << k.colonna;

    // Fixed cells in the button colour; a single current cell is not shown as a selection.
    g.setRow(3);
    g.setCol(2);
    EXPECT_EQ(sfondo(0, 2).value<QBrush>(), pal.button());
    EXPECT_EQ(sfondo(3, 0).value<QBrush>(), pal.button());
    EXPECT_FALSE(sfondo(3, 2).isValid());

    // A whole row selected: its cells highlighted, the heading and the other rows not.
    g.setCol(1);
    g.setColSel(3);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(sfondo(3, c).value<QBrush>(), pal.highlight()) << c;
        EXPECT_EQ(testo(3, c).value<QBrush>(), pal.highlightedText()) << c;
        EXPECT_FALSE(sfondo(2, c).isValid()) << c;
    }
    EXPECT_EQ(sfondo(3, 0).value<QBrush>(), pal.button());

    // The selection moves with the current row.
    g.setRow(4);
    EXPECT_FALSE(sfondo(3, 2).isValid());
    EXPECT_FALSE(testo(3, 2).isValid());
    EXPECT_EQ(sfondo(4, 2).value<QBrush>(), pal.highlight());
}

// The scroll bars are the grid's frame: a double click on an arrow scrolls and opens nothing, a
// press there is no MouseDown; on the cells both reach the window.
TEST(FlexGridMouse, TheScrollBarsTakeNoPressNorDoubleClickOfTheWindow)
{
    Griglia f;
    f.Show();
    f.riempi(200);
    DoEvents();
    auto doppio = [](QWidget* w, QPoint dove) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, dove, w->mapToGlobal(dove), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    };
    QTableView* tabella = nullptr;
    int barre = 0;
    for (QScrollBar* barra : f.g.widget()->findChildren<QScrollBar*>()) {
        if (!barra->isVisible())
            continue;
        ++barre;
        tabella = qobject_cast<QTableView*>(barra->parentWidget()->parentWidget());
        doppio(barra, QPoint(barra->width() - 3, barra->height() - 3));
    }
    ASSERT_GT(barre, 0);
    ASSERT_NE(tabella, nullptr);
    EXPECT_TRUE(f.doppi.isEmpty());
    EXPECT_TRUE(f.premuti.empty());
    QWidget* celle = tabella->viewport();
    doppio(celle, QPoint(celle->width() / 2, 5));
    EXPECT_EQ(f.doppi.size(), 1);
    EXPECT_FALSE(f.premuti.empty());
}

TEST(FlexGridPlaces, TheLastRowComesIntoViewAfterTheRowsAreReadAgainFromTheEnd)
{
    // A list shown on its first rows, emptied and read again from its far end, each row put in
    // above the ones held: the last row is then brought to view, as End does in the searches,
    // though the fixed columns' view (one vertical scroll with the cells) is laid out late.
    Griglia f;
    f.Show();
    f.riempi(64);
    auto& g = f.g;
    forms::DoEvents();
    g.setRows(2);
    g.setRows(1);
    for (int i = 200; i >= 1; --i)
        g.AddItem(QStringLiteral("%1\tA%1\tB%1\tC%1").arg(i), i == 200 ? -1 : 1);
    g.setRow(g.Rows() - 1);
    g.setTopRow(g.Rows() - 1);
    forms::DoEvents();
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), "200");
    const QTableView* t = g.table();
    EXPECT_EQ(t->rowAt(t->viewport()->height() - 1), g.Rows() - 1) << "top row " << g.TopRow();
}
