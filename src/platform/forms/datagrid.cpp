/*
 * Shows a list of records in a QTableWidget and lets the user edit them one row at a time. The
 * texts live in rows_ and the table is a drawn copy of them. Typed characters pass from
 * typeCharacter through setText into the current record and mark it changed; leaving the row goes
 * through leaveRow to Update, which hands the record to WriteRow, and a refusal keeps the current
 * cell where it was. stored_ holds the cells CancelUpdate goes back to, and quiet_ mutes the
 * table's cell-change signal while the code itself moves or rebuilds. Columns come before rows,
 * since setColumns empties the rows.
 */
#include "platform/forms/datagrid.h"

#include "platform/forms/kit_p.h"
#include "platform/os/columns.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace forms {

namespace {

Qt::Alignment alignmentOf(int a)
{
    if (a == vbRightJustify)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (a == vbCenter)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

Qt::CursorShape cursorOf(int pointer)
{
    if (pointer == DataGrid::dragSizeNS)
        return Qt::SizeVerCursor;
    if (pointer == DataGrid::dragNoDrop)
        return Qt::ForbiddenCursor;
    return Qt::ArrowCursor;
}

} // namespace

// The moves and the release of the button that drags a row, wherever the pointer is: the press
// on the grid's cells keeps them for the grid's viewport.
class DataGrid::DragFilter : public QObject {
public:
    // Parented to the table widget, so Qt deletes the filter together with it.
    explicit DragFilter(DataGrid& grid) : QObject(grid.widget()), grid_(grid) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!grid_.dragging_ || (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease))
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // The event may come from the viewport or from the table itself, so its position is mapped
        // to the table widget, the origin RowAt counts from.
        const QPoint p = w->mapTo(grid_.widget(), static_cast<QMouseEvent*>(event)->position().toPoint());
        const float x = float(pixelsToTwipsX(p.x()));
        const float y = float(pixelsToTwipsY(p.y()));
        if (event->type() == QEvent::MouseMove)
            grid_.dragMove(x, y);
        else
            grid_.dragRelease(x, y);
        // The table still gets the event; a release that arrives again through the other filtered
        // widget finds dragging_ already off.
        return false;
    }

private:
    DataGrid& grid_;
};

DataGrid::DataGrid(Container& parent, const QString& name, const Twips& place)
    : Control(parent, name, new QTableWidget(1, 0, parent.canvas()), place)
{
    QTableWidget* t = table();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setTabKeyNavigation(false);
    t->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(255));
    // Qt has already moved its current cell when this runs, while row_ and col_ still name the old
    // one. EndEdit comes before they change so that AfterColUpdate gets the old column, and
    // leaveRow can still write the old row.
    QObject::connect(t, &QTableWidget::currentCellChanged, widget(), [this](int r, int c, int, int) {
        if (quiet_ || r < 0 || c < 0)
            return;
        const int from = row_;
        if (r != from || c != col_)
            EndEdit();
        if (r != from && !leaveRow(r)) {
            showCurrent(); // refused: back on the changed row
            return;
        }
        row_ = r;
        col_ = c;
        typing_ = false;
        if (RowColChange)
            runHandler(RowColChange);
    });
}

QTableWidget* DataGrid::table() const { return static_cast<QTableWidget*>(widget()); }

void DataGrid::setAllowAddNew(bool on)
{
    if (allowAddNew_ == on)
        return;
    allowAddNew_ = on;
    rebuild();
}

// Reloads the rows and keeps the user's place. setRows resets the current cell to 0,0, so the old
// one is put back if that record number still exists: with 5 records cut to 3, row 4 falls back to
// row 0. The scroll position comes last because showing the current cell can scroll the table.
void DataGrid::Rebind(std::vector<Record> rows)
{
    const int first = FirstRow();
    const int row = row_;
    const int col = col_;
    setRows(std::move(rows));
    if (row < RowCount()) {
        row_ = row;
        col_ = col;
        stored_ = rows_[size_t(row_)].cells;
        showCurrent();
    }
    setFirstRow(first);
}

// Text put in here counts as already stored: on the current row it also goes into stored_, so
// CancelUpdate keeps it, and changed_ is left alone, so it causes no WriteRow by itself.
void DataGrid::setCell(int row, int col, const QString& text)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= Cols())
        throw std::out_of_range("indice di riga o di colonna non valido");
    rows_[size_t(row)].cells[col] = text;
    if (row == row_ && col < stored_.size())
        stored_[col] = text;
    showRow(row);
}

// A lock stops typing and Backspace in typeCharacter; setText and setCell do not look at it.
void DataGrid::setColLocked(int col, bool locked)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("indice di colonna non valido");
    locked_[size_t(col)] = locked;
}

bool DataGrid::ColLocked(int col) const { return col >= 0 && col < Cols() && locked_[size_t(col)]; }

// A length of 0 means no limit. The limit is applied to typing, not to text set by the program.
void DataGrid::setColMaxLength(int col, int length)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("indice di colonna non valido");
    maxLength_[size_t(col)] = length;
}

int DataGrid::ColMaxLength(int col) const
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("indice di colonna non valido");
    return maxLength_[size_t(col)];
}

// FetchCellStyle fills both colours in one call, so here and in CellBackColor the other one is
// dropped. The blank line keeps the window colours.
unsigned DataGrid::CellForeColor(int row, int col) const
{
    unsigned fore = vbWindowText, back = vbWindowBackground;
    if (FetchCellStyle && row >= 0 && row < RowCount())
        FetchCellStyle(row, col, fore, back);
    return fore;
}

unsigned DataGrid::CellBackColor(int row, int col) const
{
    unsigned fore = vbWindowText, back = vbWindowBackground;
    if (FetchCellStyle && row >= 0 && row < RowCount())
        FetchCellStyle(row, col, fore, back);
    return back;
}

// Closes the user's edit and raises AfterColUpdate once for it. editing_ is cleared first so that
// a handler that moves the cell or calls Update does not raise the event again.
void DataGrid::EndEdit()
{
    if (!editing_)
        return;
    editing_ = false;
    typing_ = false;
    if (AfterColUpdate) {
        const int col = col_;
        runHandler([&] { AfterColUpdate(col); });
    }
}

void DataGrid::focusLeft() { EndEdit(); }

void DataGrid::keyDown(int keyCode)
{
    if (keyCode == vbKeyReturn)
        EndEdit(); // the cell's edit is complete; the current cell stays
}

// y is in twips from the top of the table widget, headings included. If the viewport starts 20
// pixels down, a y of 15 pixels gives -5 and so -1; the blank line and the empty area below the
// rows give -1 too.
int DataGrid::RowAt(float y) const
{
    QTableWidget* t = table();
    const int vy = twipsToPixelsY(y) - t->viewport()->geometry().top();
    if (vy < 0 || vy >= t->viewport()->height())
        return -1;
    const int r = t->rowAt(vy);
    return r >= 0 && r < RowCount() ? r : -1;
}

int DataGrid::ColAt(float x) const
{
    QTableWidget* t = table();
    const int vx = twipsToPixelsX(x) - t->viewport()->geometry().left();
    if (vx < 0 || vx >= t->viewport()->width())
        return -1;
    return t->columnAt(vx);
}

int DataGrid::RowHeight() const { return int(pixelsToTwipsY(table()->verticalHeader()->defaultSectionSize())); }

int DataGrid::HeadingHeight() const { return int(pixelsToTwipsY(table()->viewport()->geometry().top())); }

int DataGrid::FirstRow() const
{
    const int r = table()->rowAt(0);
    return r < 0 ? 0 : r;
}

void DataGrid::setFirstRow(int row)
{
    QTableWidget* t = table();
    if (row < 0 || row >= t->rowCount())
        return;
    t->verticalScrollBar()->setValue(row);
}

// The filter is installed once, on first use, and stays idle while dragging_ is off.
void DataGrid::Drag()
{
    if (!dragFilter_) {
        dragFilter_ = new DragFilter(*this);
        table()->viewport()->installEventFilter(dragFilter_);
        table()->installEventFilter(dragFilter_);
    }
    dragging_ = true;
}

void DataGrid::setDragPointer(int pointer)
{
    if (pointer == dragPointer_)
        return;
    // Qt keeps override cursors on a stack: the grid's previous one is popped before another is
    // pushed, so the grid has at most one there.
    if (dragPointer_ != dragDefault)
        QApplication::restoreOverrideCursor();
    dragPointer_ = pointer;
    if (pointer != dragDefault)
        QApplication::setOverrideCursor(QCursor(cursorOf(pointer)));
}

void DataGrid::dragMove(float x, float y)
{
    if (!dragging_)
        return;
    // Row -1 with over true means the headings, the blank line or the empty area; outside the
    // table it comes with over false.
    const bool over = table()->rect().contains(twipsToPixelsX(x), twipsToPixelsY(y));
    const int row = over ? RowAt(y) : -1;
    if (DragOver)
        runHandler([&] { DragOver(row, over); });
}

void DataGrid::dragRelease(float x, float y)
{
    if (!dragging_)
        return;
    // The drag and its pointer end before DragDrop runs, so the handler gets no more drag events.
    // A release outside the table ends the drag without DragDrop.
    dragging_ = false;
    setDragPointer(dragDefault);
    if (!table()->rect().contains(twipsToPixelsX(x), twipsToPixelsY(y)))
        return;
    const int row = RowAt(y);
    if (DragDrop)
        runHandler([&] { DragDrop(row); });
}

// Sizes the per-column lists that the column checks and showRow rely on. Alignments, locks and
// lengths return to their defaults, so they have to be set afterwards.
void DataGrid::setColumns(const QStringList& headings)
{
    headings_ = headings;
    alignment_.assign(size_t(headings.size()), vbLeftJustify);
    locked_.assign(size_t(headings.size()), false);
    maxLength_.assign(size_t(headings.size()), 0);
    rows_.clear();
    rebuild();
}

void DataGrid::setColWidth(int col, int twips)
{
    table()->setColumnWidth(col, twipsToPixelsX(twips));
    table()->setColumnHidden(col, twips == 0);
}

void DataGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("indice di colonna non valido");
    alignment_[size_t(col)] = alignment;
    for (int r = 0; r < table()->rowCount(); ++r)
        showRow(r);
}

// Drops a pending change without calling WriteRow. Short records are padded because setText and
// setCell index the cells directly by column.
void DataGrid::setRows(std::vector<Record> rows)
{
    rows_ = std::move(rows);
    for (Record& r : rows_)
        while (r.cells.size() < Cols())
            r.cells.append(QString());
    row_ = 0;
    col_ = 0;
    changed_ = false;
    typing_ = false;
    editing_ = false;
    stored_ = rows_.empty() ? QStringList() : rows_.front().cells;
    rebuild();
}

void DataGrid::rebuild()
{
    QTableWidget* t = table();
    quiet_ = true;
    t->clear();
    t->setColumnCount(Cols());
    t->setHorizontalHeaderLabels(headings_);
    const int lines = RowCount() + (allowAddNew_ ? 1 : 0);
    t->setRowCount(lines);
    for (int r = 0; r < lines; ++r)
        showRow(r);
    quiet_ = false;
    showCurrent();
}

void DataGrid::showRow(int row)
{
    QTableWidget* t = table();
    for (int c = 0; c < Cols(); ++c) {
        auto* it = t->item(row, c);
        if (!it) {
            it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            t->setItem(row, c, it);
        }
        const QString text = Text(row, c);
        it->setText(text);
        // A character of several code points shaped as one: the grid's font draws glyph by glyph.
        it->setData(Qt::FontRole, joinsCodePoints(text) ? QVariant(shapingWhole(t->font())) : QVariant());
        it->setTextAlignment(alignmentOf(alignment_[size_t(c)]));
        if (FetchCellStyle && row < RowCount()) {
            unsigned fore = vbWindowText, back = vbWindowBackground;
            FetchCellStyle(row, c, fore, back);
            it->setForeground(toQColor(fore));
            it->setBackground(toQColor(back));
        }
    }
}

// Leaves quiet_ off whatever it was before, so call it after a muted stretch, not inside one.
void DataGrid::showCurrent()
{
    quiet_ = true;
    if (Cols() > 0 && row_ < table()->rowCount())
        table()->setCurrentCell(row_, col_);
    quiet_ = false;
}

QString DataGrid::Text(int row, int col) const
{
    if (row < 0 || row > RowCount() || col < 0 || col >= Cols())
        throw std::out_of_range("indice di riga o di colonna non valido");
    if (row == RowCount())
        return QString();
    return rows_[size_t(row)].cells.value(col);
}

// row_ stays put until Update agrees, because Update writes the record row_ points to.
bool DataGrid::leaveRow(int to)
{
    if (!Update())
        return false;
    row_ = to;
    stored_ = row_ < RowCount() ? rows_[size_t(row_)].cells : QStringList();
    return true;
}

// False means the changed row was refused and the current cell has not moved. On success
// RowColChange is raised even if row was already the current one.
bool DataGrid::setRow(int row)
{
    // With 3 records the last row is 3 when adding is allowed, else 2; max keeps row 0 valid in an
    // empty grid.
    const int last = allowAddNew_ ? RowCount() : std::max(RowCount() - 1, 0);
    if (row < 0 || row > last)
        throw std::out_of_range("valore della proprietà non valido");
    if (row != row_)
        EndEdit();
    if (row != row_ && !leaveRow(row))
        return false;
    row_ = row;
    typing_ = false;
    showCurrent();
    if (RowColChange)
        runHandler(RowColChange);
    return true;
}

// Moving within the row ends the cell's edit but does not write the record.
void DataGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("valore della proprietà non valido");
    if (col != col_)
        EndEdit();
    col_ = col;
    typing_ = false;
    showCurrent();
    if (RowColChange)
        runHandler(RowColChange);
}

// Turns the blank line into a record; row_ must equal RowCount() on entry. With 3 records and row_
// 3, the push makes RowCount() 4, row_ now names the new record and a fresh blank line goes in at
// 4. changed_ is set at once, so leaving the row calls WriteRow even if nothing more is entered.
void DataGrid::startNewRow()
{
    Record r;
    for (int c = 0; c < Cols(); ++c)
        r.cells.append(QString());
    if (OnAddNew)
        runHandler([&] { OnAddNew(r); });
    while (r.cells.size() < Cols())
        r.cells.append(QString());
    rows_.push_back(r);
    stored_.clear();
    changed_ = true;
    quiet_ = true;
    table()->insertRow(RowCount()); // the new blank line below
    quiet_ = false;
    showRow(row_);
    showRow(RowCount());
}

void DataGrid::setText(const QString& text)
{
    if (Cols() == 0)
        return;
    if (row_ == RowCount())
        startNewRow();
    // Taken after startNewRow, whose push_back can move the records in memory.
    Record& r = rows_[size_t(row_)];
    if (r.cells[col_] != text) {
        r.cells[col_] = text;
        changed_ = true;
    }
    showRow(row_);
}

// EndEdit comes first so that text set by AfterColUpdate still goes into this write. On refusal
// changed_ stays set, and the next attempt to leave the row asks WriteRow again.
bool DataGrid::Update()
{
    EndEdit();
    if (!changed_ || row_ >= RowCount())
        return true;
    Record& r = rows_[size_t(row_)];
    bool written = true;
    if (WriteRow) {
        // Preset to refusal: if WriteRow throws, runHandler catches it, the assignment never
        // happens and the row counts as not written.
        written = false;
        runHandler([&] { written = WriteRow(r); });
    }
    if (!written)
        return false;
    changed_ = false;
    typing_ = false;
    stored_ = r.cells;
    showRow(row_);
    return true;
}

// Abandons the open edit without raising AfterColUpdate.
void DataGrid::CancelUpdate()
{
    typing_ = false;
    editing_ = false;
    if (!changed_ || row_ >= RowCount())
        return;
    changed_ = false;
    // A record without a valid key is taken as never written and is removed, not restored. For a
    // new record at row 3 of 4, 3 remain and row_ 3 is the blank line again.
    if (!rows_[size_t(row_)].key.isValid()) {
        rows_.erase(rows_.begin() + row_);
        quiet_ = true;
        table()->removeRow(row_);
        quiet_ = false;
        showCurrent();
        return;
    }
    rows_[size_t(row_)].cells = stored_;
    showRow(row_);
}

// Refused keys return true as well, so they count as handled. Esc is let through a column lock
// because it undoes the whole row.
bool DataGrid::typeCharacter(int keyAscii)
{
    if (Cols() == 0 || (!allowAddNew_ && row_ >= RowCount()))
        return true;
    if (keyAscii != 27 && ColLocked(col_))
        return true;
    if (keyAscii == 27) {
        CancelUpdate();
        return true;
    }
    // Backspace shortens the existing text even as the first key: "12" becomes "1", and as typing_
    // is then on, a following 5 gives "15".
    if (keyAscii == 8) {
        QString t = Text();
        t.chop(1);
        setText(t);
        typing_ = true;
        editing_ = true;
        return true;
    }
    if (keyAscii < 32)
        return true;
    // The first character typed in a cell replaces its text and later ones are added. With a limit
    // of 2, typing 5 over "12" gives "5", then 7 gives "57", and 8 is refused at 3 places; the
    // first character is not measured.
    const QString ch = characterText(keyAscii);
    const int limit = maxLength_[size_t(col_)];
    // The cell's places counted as its column stores them (an accent joins its letter, composed).
    const QString typed = (typing_ ? Text() + ch : ch).normalized(QString::NormalizationForm_C);
    if (typing_ && limit > 0 && os::storedLength(typed) > limit)
        return true;
    setText(typed);
    typing_ = true;
    editing_ = true;
    return true;
}

} // namespace forms
