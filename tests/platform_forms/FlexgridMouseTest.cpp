// The flex grid's cell places in twips, the mouse on its cells, and rows added in one step.
#include "platform/forms/forms.h"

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
    EXPECT_LT(g.RowPos(0), 0);
    EXPECT_LE(g.RowPos(g.TopRow()), kPixel);
    EXPECT_GT(g.RowPos(g.TopRow() + 1), g.RowPos(g.TopRow()));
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
    for (const Caso& k : {Caso{0, 2, vbRightButton}, Caso{0, 0, vbLeftButton}, Caso{3, 1, vbLeftButton},
                          Caso{0, 3, vbMiddleButton}}) {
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
