#pragma once
// Editable grid over the rows of a table: a heading per column, one line per row, each row with a
// key the caller gives (the row's identity in its table; invalid for a row not stored yet), and a
// blank line at the end where typing starts a new row. The grid keeps the texts; the caller stores
// them: a changed row is handed to WriteRow when the current row moves to another line and when
// Update() is called (the window calls it when the grid loses the focus).
//
// Typing goes through the kit's key path (KeyDown, KeyPress, then the grid): the first character
// typed in a cell replaces its text, the next ones are added, Backspace takes the last one off,
// Enter completes the cell's edit (as leaving the grid does), Esc puts the row back as it was
// stored. The arrows, Home, End and the mouse move the current
// cell.
//
// Fed from an array (setAllowAddNew(false)): no blank line, the grid neither adds nor deletes rows;
// the window keeps its array, hands the texts over again after a change (setRows, or Rebind to
// keep the first visible row) and hears of each cell edited through AfterColUpdate. Columns may be
// locked and given a maximum length; FetchCellStyle colours single cells. The pointer: RowAt and
// ColAt tell the row and column under a point; a row is dragged with Drag() (from MouseDown),
// DragOver follows the pointer and DragDrop comes where the button is released over the grid.

#include "platform/forms/controls.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QTableWidget;

namespace forms {

class DataGrid : public Control {
public:
    struct Record {
        QVariant key;      // identity of the stored row; invalid until it is stored
        QStringList cells; // one text per column
    };

    DataGrid(Container& parent, const QString& name, const Twips& place);

    // Columns with their headings; the rows are emptied.
    void setColumns(const QStringList& headings);
    int Cols() const { return int(headings_.size()); }
    QString Heading(int col) const { return headings_.value(col); }
    void setColWidth(int col, int twips);
    void setColAlignment(int col, int alignment); // vbLeftJustify, vbRightJustify, vbCenter

    // Replaces the rows (nothing is written); the current cell goes to the first column of the
    // first line.
    void setRows(std::vector<Record> rows);
    const std::vector<Record>& rows() const { return rows_; }
    int RowCount() const { return int(rows_.size()); } // without the blank line

    // The current cell. Row() == RowCount() is the blank line.
    int Row() const { return row_; }
    int Col() const { return col_; }
    // Moves the current line: a changed row is written first; when WriteRow refuses it the
    // current line stays where it is and false comes back.
    bool setRow(int row);
    void setCol(int col);

    QString Text(int row, int col) const; // "" on the blank line
    QString Text() const { return Text(row_, col_); }
    // Replaces the text of the current cell as typing does: on the blank line a new row starts.
    void setText(const QString& text);

    // The current row has changes that are not stored.
    bool DataChanged() const { return changed_; }
    // Writes the current row when it changed. False when WriteRow refused it (it stays changed).
    bool Update();
    // Puts the current row back as it was stored; a row never stored goes away.
    void CancelUpdate();

    // A new row starts (typing on the blank line): the caller may give default texts.
    std::function<void(Record& row)> OnAddNew;
    // Stores a changed row; gives a new row its key. False: refused (reported by the caller).
    std::function<bool(Record& row)> WriteRow;
    // The current cell moved.
    std::function<void()> RowColChange;

    // ---- array feed, columns, colours
    void setAllowAddNew(bool on);
    bool AllowAddNew() const { return allowAddNew_; }
    // The same rows again (texts changed by the caller), keeping the current cell and the first
    // visible row when they are still there.
    void Rebind(std::vector<Record> rows);
    // Sets one cell's text as the caller keeps it (nothing to write, no edit).
    void setCell(int row, int col, const QString& text);
    void setColLocked(int col, bool locked);
    bool ColLocked(int col) const;
    void setColMaxLength(int col, int length); // characters typed (os::storedLength); 0 no limit
    int ColMaxLength(int col) const;
    // The colours of a cell as it is shown: the caller may change them (window text on window
    // background by default).
    std::function<void(int row, int col, unsigned& foreColor, unsigned& backColor)> FetchCellStyle;
    // The colours a cell is shown with now.
    unsigned CellForeColor(int row, int col) const;
    unsigned CellBackColor(int row, int col) const;
    // A cell's edit is over (the current cell moved, Update, the grid lost the focus): the text
    // typed is in the cell.
    std::function<void(int col)> AfterColUpdate;
    // True while characters typed into the current cell have not been handed to AfterColUpdate.
    bool Editing() const { return editing_; }
    // Ends the edit of the current cell (AfterColUpdate when it was being edited).
    void EndEdit();

    // ---- the pointer
    // The row under a vertical position (twips from the grid's top), -1 over the headings or
    // below the last row; the column under a horizontal position, -1 outside the columns.
    int RowAt(float y) const;
    int ColAt(float x) const;
    int RowHeight() const;     // twips
    int HeadingHeight() const; // twips, from the grid's top to the first row
    int FirstRow() const;      // the first row in view
    void setFirstRow(int row);

    // ---- row drag and drop
    enum DragPointer : int { dragDefault = 0, dragSizeNS = 7, dragNoDrop = 12 };
    // Starts dragging while the mouse button is held (call it from MouseDown).
    void Drag();
    bool Dragging() const { return dragging_; }
    // The pointer while dragging; back to the default when the drag ends.
    void setDragPointer(int pointer);
    int DragPointer() const { return dragPointer_; }
    // The pointer moved while dragging: the row under it (-1 none) and whether it is over the grid.
    std::function<void(int row, bool overGrid)> DragOver;
    // The button was released over the grid: the row under the pointer (-1 none).
    std::function<void(int row)> DragDrop;
    // The drag's moves and release at a point of the grid (twips; outside the grid too).
    void dragMove(float x, float y);
    void dragRelease(float x, float y);

    QTableWidget* table() const;

protected:
    bool typeCharacter(int keyAscii) override;
    void keyDown(int keyCode) override;
    void focusLeft() override;

private:
    void rebuild();
    void showRow(int row);
    void showCurrent();
    bool leaveRow(int to);
    void startNewRow();

    QStringList headings_;
    std::vector<int> alignment_;
    std::vector<Record> rows_;
    int row_ = 0;
    int col_ = 0;
    bool changed_ = false; // the current row differs from what is stored
    QStringList stored_;   // texts of the current row as stored (or as started)
    bool typing_ = false;  // characters are being added to the current cell
    bool quiet_ = false;
    bool allowAddNew_ = true;
    std::vector<bool> locked_;
    std::vector<int> maxLength_;
    bool editing_ = false; // the current cell was typed into and its edit is not over
    bool dragging_ = false;
    int dragPointer_ = dragDefault;
    class DragFilter;
    DragFilter* dragFilter_ = nullptr;
};

} // namespace forms
