#pragma once
// Editable grid over the rows of a table: a heading per column, one line per row, each row with a
// key the caller gives (the row's identity in its table; invalid for a row not stored yet), and a
// blank line at the end where typing starts a new row. The grid keeps the texts; the caller stores
// them: a changed row is handed to WriteRow when the current row moves to another line and when
// Update() is called (the window calls it when the grid loses the focus).
//
// Typing goes through the kit's key path (KeyDown, KeyPress, then the grid): the first character
// typed in a cell replaces its text, the next ones are added, Backspace takes the last one off,
// Esc puts the row back as it was stored. The arrows, Home, End and the mouse move the current
// cell.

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

    QTableWidget* table() const;

protected:
    bool typeCharacter(int keyAscii) override;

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
};

} // namespace forms
