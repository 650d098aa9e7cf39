// The flex grid's fixed columns stay at the left while the other columns scroll right, and a cell
// narrower than its text draws it whole.
#include "platform/forms/forms.h"

#include "support/screenshot.h"

#include <QImage>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace forms;

namespace {

const int kPixel = 15;

// A result list as the searches have: a heading row, one fixed column and columns far wider than
// the grid.
class Elenco : public Form {
public:
    explicit Elenco(int fisse) : Form("Elenco")
    {
        Move(0, 0, 9000, 4000);
        g.setCols(8);
        g.setRows(2);
        g.setFixedRows(1);
        g.setFixedCols(fisse);
        for (int c = 0; c < 8; ++c) {
            g.setColWidth(c, c == 0 ? 920 : 2400);
            g.setTextMatrix(0, c, QStringLiteral("COL%1").arg(c));
        }
        QStringList righe;
        for (int r = 1; r <= 30; ++r) {
            QStringList celle;
            for (int c = 0; c < 8; ++c)
                celle << QStringLiteral("R%1C%2").arg(r).arg(c);
            righe << celle.join(QLatin1Char('\t'));
        }
        g.AddItems(righe);
        g.RemoveItem(1);
    }
    MSFlexGrid g{*this, "g", {0, 0, 7000, 3000}};

    QScrollBar* orizzontale() const { return g.table()->horizontalScrollBar(); }
    // The grid as drawn, its leftmost `larghezza` pixels.
    QImage sinistra(int larghezza) const
    {
        DoEvents();
        return g.widget()->grab().toImage().copy(0, 0, larghezza, g.widget()->height() - 30);
    }
    // The column under X, as the windows find a clicked heading.
    int colonnaDa(float x) const
    {
        for (int c = 0; c < g.Cols() - 1; ++c)
            if (float(g.ColPos(c)) <= x && float(g.ColPos(c + 1)) > x)
                return c;
        return g.Cols() - 1;
    }
};

} // namespace

TEST(FlexGridFixedColumns, TheFixedColumnStaysWhileTheGridScrollsRight)
{
    Elenco f(1);
    f.Show();
    const int fissa = twipsToPixelsX(920);
    const QImage prima = f.sinistra(fissa);
    ASSERT_GT(f.orizzontale()->maximum(), 0) << "the columns are wider than the grid";
    f.orizzontale()->setValue(f.orizzontale()->maximum());
    EXPECT_EQ(f.sinistra(fissa), prima) << "the heading and the cells of column 0 are where they were";
    testsupport::screenshot(f.g.widget(), "FlexGridColonnaFissa");

    // Its place, and the columns a click finds: column 0 on the fixed part, a scrolled column right
    // of it, never one scrolled away under it.
    auto& g = f.g;
    EXPECT_LE(g.ColPos(0), kPixel);
    EXPECT_GE(g.ColPos(1), g.ColPos(0) + 920 - kPixel);
    EXPECT_EQ(f.colonnaDa(float(g.ColPos(0) + 400)), 0);
    const int destra = f.colonnaDa(float(g.ColPos(0) + 920 + 300));
    EXPECT_GT(destra, 1) << "a column scrolled in from the right";
    EXPECT_EQ(f.colonnaDa(float(g.ColPos(destra) + 100)), destra);
    // Back to the left: all as at the start.
    f.orizzontale()->setValue(0);
    EXPECT_EQ(f.sinistra(fissa), prima);
    EXPECT_NEAR(g.ColPos(1), g.ColPos(0) + 920, kPixel);
}

TEST(FlexGridFixedColumns, RowsScrollTogetherAndACellIsNeverLeftUnderTheFixedColumn)
{
    Elenco f(1);
    f.Show();
    auto& g = f.g;
    auto* fisse = g.table()->findChild<QTableView*>(QStringLiteral("fixedColumns"));
    ASSERT_NE(fisse, nullptr);
    g.setTopRow(20);
    DoEvents();
    EXPECT_GE(g.TopRow(), 15);
    EXPECT_EQ(fisse->verticalScrollBar()->value(), g.table()->verticalScrollBar()->value());
    EXPECT_EQ(fisse->rowAt(0), g.table()->rowAt(0)) << "the fixed cells are those of the rows shown";

    // The current cell moved far right, then back to column 1: column 1 comes out from under the
    // fixed column.
    QTableView* t = g.table();
    t->setCurrentIndex(t->model()->index(5, 7));
    DoEvents();
    ASSERT_GT(f.orizzontale()->value(), 0);
    t->setCurrentIndex(t->model()->index(5, 1));
    DoEvents();
    EXPECT_GE(t->columnViewportPosition(1), fisse->width() - 1);
    EXPECT_EQ(g.Col(), 1);
}

TEST(FlexGridFixedColumns, TheOtherColumnsScrollByWholeColumnsFromTheFixedEdge)
{
    Elenco f(1);
    f.Show();
    auto& g = f.g;
    QTableView* t = g.table();
    const int bordo = t->columnWidth(0);
    const int larghezza = t->viewport()->width();
    // The first column shown right of the fixed part: it starts at its edge, every column between
    // is wholly under it, and a click just right of the edge finds it.
    const auto primaMostrata = [&] {
        int prima = -1;
        for (int c = 1; c < g.Cols(); ++c) {
            if (prima < 0 && t->columnViewportPosition(c) == bordo) {
                prima = c;
            } else if (prima < 0) {
                EXPECT_LE(t->columnViewportPosition(c) + t->columnWidth(c), bordo) << "column " << c;
            }
        }
        EXPECT_GT(prima, 0) << "a column starts at the fixed part's edge";
        if (prima > 0) {
            EXPECT_EQ(f.colonnaDa(float(g.ColPos(0) + g.ColWidth(0) + 100)), prima);
        }
        return prima;
    };
    ASSERT_GT(f.orizzontale()->maximum(), 0);
    for (int passo = 0; passo <= f.orizzontale()->maximum(); ++passo) {
        SCOPED_TRACE(passo);
        f.orizzontale()->setValue(passo);
        DoEvents();
        EXPECT_EQ(primaMostrata(), 1 + passo) << "one step, one column";
    }
    EXPECT_LE(t->columnViewportPosition(7) + t->columnWidth(7), larghezza) << "the last column shows whole at the end";

    // The current cell moved right and back, column by column: each comes into view whole.
    f.orizzontale()->setValue(0);
    std::vector<int> strada{1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1};
    for (int c : strada) {
        SCOPED_TRACE(c);
        t->setCurrentIndex(t->model()->index(3, c));
        DoEvents();
        primaMostrata();
        EXPECT_GE(t->columnViewportPosition(c), bordo);
        EXPECT_LE(t->columnViewportPosition(c) + t->columnWidth(c), larghezza);
        EXPECT_EQ(g.Col(), c);
    }

    // LeftCol: read and set by the program.
    g.setLeftCol(4);
    DoEvents();
    EXPECT_EQ(g.LeftCol(), 4);
    EXPECT_EQ(primaMostrata(), 4);
    g.setTopRow(20);
    DoEvents();
    EXPECT_EQ(g.LeftCol(), 4) << "the rows scroll alone";
    g.setLeftCol(1);
    DoEvents();
    EXPECT_EQ(primaMostrata(), 1);
}

TEST(FlexGridFixedColumns, AGridWithoutFixedColumnsScrollsWhole)
{
    Elenco f(0);
    f.Show();
    auto* fisse = f.g.table()->findChild<QTableView*>(QStringLiteral("fixedColumns"));
    ASSERT_NE(fisse, nullptr);
    EXPECT_TRUE(fisse->isHidden());
    f.orizzontale()->setValue(f.orizzontale()->maximum());
    DoEvents();
    EXPECT_LT(f.g.ColPos(0), 0) << "column 0 scrolled away with the others";
}

TEST(FlexGridCells, ACellNarrowerThanItsTextDrawsItWhole)
{
    // Account codes of seven characters in a column of 740 twips, a fiscal code in a column fitted
    // to its length: texts that differ in their last character are drawn differently.
    struct Caso {
        const char* nome;
        int larghezza;
        QString a, b;
    } casi[] = {
        {"account code", 740, "0007912", "0007913"},
        {"fiscal code", 10 * 110 + 20, "BACK\\SLASH", "BACK\\SLASI"},
    };
    for (const Caso& c : casi) {
        Elenco f(1);
        // The desktop's font runs wider than the one the columns were measured in.
        f.g.setFont(QStringLiteral("MS Sans Serif"), 10);
        f.g.setColWidth(1, c.larghezza);
        f.Show();
        const auto cella = [&](const QString& testo) {
            f.g.setTextMatrix(1, 1, testo);
            DoEvents();
            QTableView* t = f.g.table();
            const QRect r = t->visualRect(t->model()->index(1, 1));
            EXPECT_GT(t->fontMetrics().horizontalAdvance(testo), r.width()) << c.nome;
            return t->viewport()->grab(r).toImage();
        };
        EXPECT_NE(cella(c.a), cella(c.b)) << c.nome;
    }
}

namespace {
// Counts the paints of each cell a view asks it to paint.
class CelleDipinte : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        ++volte[{i.row(), i.column()}];
        QStyledItemDelegate::paint(p, o, i);
    }
    mutable std::map<std::pair<int, int>, int> volte;
};
} // namespace

TEST(FlexGridFixedColumns, RefreshPaintsEachCellOnce)
{
    // Column 0 by the fixed view alone (not under it by the main view), every cell once.
    Elenco f(1);
    f.Show();
    DoEvents();
    QTableView* tabella = f.g.table();
    QTableView* fissa = tabella->findChild<QTableView*>(QStringLiteral("fixedColumns"));
    ASSERT_NE(fissa, nullptr);
    auto* sotto = new CelleDipinte(tabella);
    auto* sopra = new CelleDipinte(fissa);
    tabella->setItemDelegate(sotto);
    fissa->setItemDelegate(sopra);
    for (const int scorsa : {0, 2}) {
        f.orizzontale()->setValue(scorsa);
        DoEvents();
        sotto->volte.clear();
        sopra->volte.clear();
        f.g.Refresh();
        ASSERT_FALSE(sopra->volte.empty()) << scorsa;
        ASSERT_FALSE(sotto->volte.empty()) << scorsa;
        for (const auto& [cella, n] : sopra->volte) {
            EXPECT_EQ(cella.second, 0) << scorsa;
            EXPECT_EQ(n, 1) << "row " << cella.first << ", scrolled " << scorsa;
        }
        for (const auto& [cella, n] : sotto->volte) {
            // Column 0 and the columns scrolled away under it.
            EXPECT_GE(cella.second, scorsa + 1) << scorsa;
            EXPECT_EQ(n, 1) << "row " << cella.first << ", column " << cella.second << ", scrolled " << scorsa;
        }
    }
}

TEST(FlexGridFixedColumns, ATextThatFitsIsDrawnAsTheStyleDrawsIt)
{
    // Left, right-aligned, coloured and selected cells, each text narrower than its cell: the grid's
    // cells show them pixel for pixel as the style's own delegate does.
    Elenco f(1);
    f.g.setColAlignment(2, flexAlignRightCenter);
    f.g.setTextMatrix(3, 2, QStringLiteral("12,50"));
    f.g.setCellForeColor(4, 3, 0x0000FF);
    // Every script a broker's parties bring: accents, Turkish letters, Greek, an emoji (texts as
    // stored, composed: the style's delegate is no judge of a text the grid composes itself).
    f.g.setTextMatrix(2, 1, QStringLiteral("CAFF\u00c8 \u0130ZM\u0130R"));
    f.g.setTextMatrix(3, 1, QStringLiteral("\u0130\u011e\u015e\u0131\u011f\u015f"));
    f.g.setTextMatrix(4, 1, QStringLiteral("\u0391\u0398\u0397\u039d\u0391 \U0001F69A"));
    f.Show();
    f.g.setRow(5);
    f.g.setCol(1);
    const int larghezza = f.g.widget()->width() - 30;
    const QImage celle = f.sinistra(larghezza);
    QTableView* tabella = f.g.table();
    tabella->setItemDelegate(new QStyledItemDelegate(tabella));
    QTableView* fissa = tabella->findChild<QTableView*>(QStringLiteral("fixedColumns"));
    fissa->setItemDelegate(new QStyledItemDelegate(fissa));
    EXPECT_EQ(f.sinistra(larghezza), celle);
}
