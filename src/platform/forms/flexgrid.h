#pragma once
// Flex grid: a grid of text cells with fixed (heading) rows and columns, a current cell
// (Row, Col) and a selection reaching to (RowSel, ColSel). Rows and columns count from 0,
// fixed ones included. The first fixed row stays at the top while the rows scroll.

#include "platform/forms/controls.h"

class QTableView;

namespace forms {

enum FlexSelectionMode : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
enum FlexAlignment : int {
    flexAlignLeftCenter = 1,
    flexAlignCenterCenter = 4,
    flexAlignRightCenter = 7,
    flexAlignGeneral = 9,
};

class MSFlexGrid : public Control {
public:
    MSFlexGrid(Container& parent, const QString& name, const Twips& place);

    int Rows() const;
    void setRows(int rows); // keeps the cells of the rows that remain
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const; // the current cell
    // A cell's text colour (&HBBGGRR), kept with its row; the grid's text colour until one is set.
    unsigned CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, unsigned colour);
    void setText(const QString& text);

    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);
    int TopRow() const;
    void setTopRow(int row);
    // The first column shown right of the fixed ones: the columns scroll by whole columns, those
    // between the fixed ones and LeftCol are out of sight.
    int LeftCol() const;
    void setLeftCol(int col);
    int SelectionMode() const { return selectionMode_; }
    void setSelectionMode(int mode);

    int ColWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // Top of a row and left of a column, in twips from the grid's top-left corner, where they are
    // shown now (a row scrolled out above the visible rows has a place above the cells). The
    // MouseDown position compares with these.
    int RowPos(int row) const;
    int ColPos(int col) const;

    // Adds a row at the end (or before `index`): cells separated by tabs.
    void AddItem(const QString& cells, int index = -1);
    // Adds rows at the end, each as AddItem takes it, in one step (long result lists).
    void AddItems(const QStringList& rows);
    // Removes a row (not the last non-fixed one when only fixed rows would be left).
    void RemoveItem(int index);
    // Empties every cell, fixed ones included; rows and columns stay.
    void Clear();
    // Paints the cells now, when the grid is shown (before a long work that holds the events).
    void Refresh();

    // RowColChange is raised when Row or Col changes; SelChange when the selection changes.
    std::function<void()> RowColChange, SelChange;

    QTableView* table() const;

private:
    class Model;
    // The selected block: rows r1..r2, columns c1..c2.
    struct Area {
        int r1, r2, c1, c2;
    };
    Area area() const;
    bool isFixed(int row, int col) const;
    bool isHighlighted(int row, int col) const;
    Qt::Alignment alignmentOf(int row, int col, const QString& text) const;
    // Repaints what the selection covered before and covers now.
    void refreshSelection(const Area& before);
    Model* model_ = nullptr;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int selectionMode_ = flexSelectionFree;
    std::vector<int> colAlignment_;
    bool quiet_ = false;
};

} // namespace forms
