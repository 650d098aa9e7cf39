#include "platform/forms/datagrid.h"

#include "platform/forms/kit_p.h"

#include <QHeaderView>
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

} // namespace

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
    QObject::connect(t, &QTableWidget::currentCellChanged, widget(), [this](int r, int c, int, int) {
        if (quiet_ || r < 0 || c < 0)
            return;
        const int from = row_;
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

void DataGrid::setColumns(const QStringList& headings)
{
    headings_ = headings;
    alignment_.assign(size_t(headings.size()), vbLeftJustify);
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
    t->setRowCount(RowCount() + 1);
    for (int r = 0; r <= RowCount(); ++r)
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
        it->setText(Text(row, c));
        it->setTextAlignment(alignmentOf(alignment_[size_t(c)]));
    }
}

void DataGrid::showCurrent()
{
    quiet_ = true;
    if (Cols() > 0)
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

bool DataGrid::leaveRow(int to)
{
    if (!Update())
        return false;
    row_ = to;
    stored_ = row_ < RowCount() ? rows_[size_t(row_)].cells : QStringList();
    return true;
}

bool DataGrid::setRow(int row)
{
    if (row < 0 || row > RowCount())
        throw std::out_of_range("valore della proprietà non valido");
    if (row != row_ && !leaveRow(row))
        return false;
    row_ = row;
    typing_ = false;
    showCurrent();
    if (RowColChange)
        runHandler(RowColChange);
    return true;
}

void DataGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("valore della proprietà non valido");
    col_ = col;
    typing_ = false;
    showCurrent();
    if (RowColChange)
        runHandler(RowColChange);
}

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
    Record& r = rows_[size_t(row_)];
    if (r.cells[col_] != text) {
        r.cells[col_] = text;
        changed_ = true;
    }
    showRow(row_);
}

bool DataGrid::Update()
{
    if (!changed_ || row_ >= RowCount())
        return true;
    Record& r = rows_[size_t(row_)];
    bool written = true;
    if (WriteRow) {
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

void DataGrid::CancelUpdate()
{
    typing_ = false;
    if (!changed_ || row_ >= RowCount())
        return;
    changed_ = false;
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

bool DataGrid::typeCharacter(int keyAscii)
{
    if (Cols() == 0)
        return true;
    if (keyAscii == 27) {
        CancelUpdate();
        return true;
    }
    if (keyAscii == 8) {
        QString t = Text();
        t.chop(1);
        setText(t);
        typing_ = true;
        return true;
    }
    if (keyAscii < 32)
        return true;
    const QString ch = QString(QChar(keyAscii));
    setText(typing_ ? Text() + ch : ch);
    typing_ = true;
    return true;
}

} // namespace forms
