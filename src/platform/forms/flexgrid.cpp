#include "platform/forms/flexgrid.h"

#include "platform/forms/kit_p.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace forms {

MSFlexGrid::MSFlexGrid(Container& parent, const QString& name, const Twips& place)
    : Control(parent, name, new QTableWidget(2, 2, parent.canvas()), place)
{
    QTableWidget* t = table();
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::TabFocus);
    t->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    t->horizontalHeader()->setDefaultSectionSize(twipsToPixelsX(960));
    colAlignment_.assign(2, flexAlignGeneral);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            styleCell(r, c);
    QObject::connect(t, &QTableWidget::currentCellChanged, widget(), [this](int r, int c, int, int) {
        if (quiet_ || r < fixedRows_ || c < 0)
            return;
        row_ = r;
        rowSel_ = r;
        if (selectionMode_ == flexSelectionByRow) {
            col_ = std::max(c, fixedCols_);
            colSel_ = Cols() - 1;
        } else {
            col_ = std::max(c, fixedCols_);
            colSel_ = col_;
        }
        refreshSelection();
        if (RowColChange)
            runHandler(RowColChange);
        if (SelChange)
            runHandler(SelChange);
    });
}

QTableWidget* MSFlexGrid::table() const { return static_cast<QTableWidget*>(widget()); }

int MSFlexGrid::Rows() const { return table()->rowCount(); }
int MSFlexGrid::Cols() const { return table()->columnCount(); }

void MSFlexGrid::setRows(int rows)
{
    if (rows < fixedRows_)
        throw std::out_of_range("valore della proprietà non valido");
    const int old = Rows();
    quiet_ = true;
    table()->setRowCount(rows);
    quiet_ = false;
    for (int r = old; r < rows; ++r)
        for (int c = 0; c < Cols(); ++c)
            styleCell(r, c);
    row_ = std::min(row_, rows - 1);
    rowSel_ = std::min(rowSel_, rows - 1);
    refreshSelection();
}

void MSFlexGrid::setCols(int cols)
{
    if (cols < fixedCols_)
        throw std::out_of_range("valore della proprietà non valido");
    const int old = Cols();
    quiet_ = true;
    table()->setColumnCount(cols);
    quiet_ = false;
    colAlignment_.resize(size_t(cols), flexAlignGeneral);
    for (int c = old; c < cols; ++c)
        for (int r = 0; r < Rows(); ++r)
            styleCell(r, c);
    col_ = std::min(col_, cols - 1);
    colSel_ = std::min(colSel_, cols - 1);
    refreshSelection();
}

void MSFlexGrid::setFixedRows(int rows)
{
    fixedRows_ = std::clamp(rows, 0, Rows());
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            styleCell(r, c);
}

void MSFlexGrid::setFixedCols(int cols)
{
    fixedCols_ = std::clamp(cols, 0, Cols());
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            styleCell(r, c);
}

void MSFlexGrid::styleCell(int row, int col)
{
    QTableWidget* t = table();
    auto* it = t->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        t->setItem(row, col, it);
    }
    it->setFlags(Qt::ItemIsEnabled);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    if (fixed) {
        it->setBackground(t->palette().button());
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    it->setBackground(QBrush());
    const int a = col < int(colAlignment_.size()) ? colAlignment_[size_t(col)] : flexAlignGeneral;
    Qt::Alignment al = Qt::AlignLeft | Qt::AlignVCenter;
    if (a == flexAlignCenterCenter)
        al = Qt::AlignHCenter | Qt::AlignVCenter;
    else if (a == flexAlignRightCenter)
        al = Qt::AlignRight | Qt::AlignVCenter;
    else if (a == flexAlignGeneral) {
        bool num = false;
        it->text().trimmed().toDouble(&num);
        if (num)
            al = Qt::AlignRight | Qt::AlignVCenter;
    }
    it->setTextAlignment(al);
}

QString MSFlexGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range("indice di riga o di colonna non valido");
    auto* it = table()->item(row, col);
    return it ? it->text() : QString();
}

void MSFlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range("indice di riga o di colonna non valido");
    styleCell(row, col);
    table()->item(row, col)->setText(text);
    styleCell(row, col);
}

QString MSFlexGrid::Text() const { return TextMatrix(row_, col_); }
void MSFlexGrid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

void MSFlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("valore della proprietà non valido");
    row_ = row;
    rowSel_ = row;
    refreshSelection();
}

void MSFlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("valore della proprietà non valido");
    col_ = col;
    colSel_ = col;
    refreshSelection();
}

void MSFlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("valore della proprietà non valido");
    rowSel_ = row;
    refreshSelection();
}

void MSFlexGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("valore della proprietà non valido");
    colSel_ = col;
    refreshSelection();
}

int MSFlexGrid::TopRow() const
{
    const int r = table()->rowAt(0);
    return std::max(r, fixedRows_);
}

void MSFlexGrid::setTopRow(int row)
{
    if (row >= 0 && row < Rows()) {
        table()->doItemsLayout(); // rows just added are laid out before the scroll
        table()->scrollToItem(table()->item(row, 0), QAbstractItemView::PositionAtTop);
    }
}

void MSFlexGrid::setSelectionMode(int mode)
{
    selectionMode_ = mode;
}

int MSFlexGrid::ColWidth(int col) const { return int(pixelsToTwipsX(table()->columnWidth(col))); }
void MSFlexGrid::setColWidth(int col, int twips)
{
    if (col < 0) {
        for (int c = 0; c < Cols(); ++c)
            table()->setColumnWidth(c, twipsToPixelsX(twips));
        return;
    }
    table()->setColumnWidth(col, twipsToPixelsX(twips));
    table()->setColumnHidden(col, twips == 0);
}
int MSFlexGrid::RowHeight(int row) const { return int(pixelsToTwipsY(table()->rowHeight(row))); }
void MSFlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0) {
        for (int r = 0; r < Rows(); ++r)
            table()->setRowHeight(r, twipsToPixelsY(twips));
        return;
    }
    table()->setRowHeight(row, twipsToPixelsY(twips));
}
int MSFlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < int(colAlignment_.size()) ? colAlignment_[size_t(col)] : flexAlignGeneral;
}
void MSFlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("indice di colonna non valido");
    colAlignment_[size_t(col)] = alignment;
    for (int r = 0; r < Rows(); ++r)
        styleCell(r, col);
}

int MSFlexGrid::RowPos(int row) const
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("indice di riga non valido");
    const QTableWidget* t = table();
    return int(pixelsToTwipsY(t->viewport()->mapTo(t, QPoint(0, t->rowViewportPosition(row))).y()));
}

int MSFlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("indice di colonna non valido");
    const QTableWidget* t = table();
    return int(pixelsToTwipsX(t->viewport()->mapTo(t, QPoint(t->columnViewportPosition(col), 0)).x()));
}

void MSFlexGrid::AddItems(const QStringList& rows)
{
    if (rows.isEmpty())
        return;
    QTableWidget* t = table();
    const int first = Rows();
    const int cols = Cols();
    // Each cell is made whole before it enters the table: one insertion, no change signals.
    std::vector<Qt::Alignment> align(size_t(cols), Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < cols; ++c) {
        const int a = ColAlignment(c);
        if (c < fixedCols_ || a == flexAlignLeftCenter)
            continue;
        if (a == flexAlignCenterCenter)
            align[size_t(c)] = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (a == flexAlignRightCenter)
            align[size_t(c)] = Qt::AlignRight | Qt::AlignVCenter;
    }
    const QBrush fixed = t->palette().button();
    t->setUpdatesEnabled(false);
    quiet_ = true;
    t->setRowCount(first + int(rows.size()));
    quiet_ = false;
    // The cells of the new rows are told to the view once, at the end.
    QAbstractItemModel* model = t->model();
    const bool bloccato = model->blockSignals(true);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList parts = rows[i].split(QLatin1Char('\t'));
        for (int c = 0; c < cols; ++c) {
            auto* it = new QTableWidgetItem(c < parts.size() ? parts[c] : QString());
            it->setFlags(Qt::ItemIsEnabled);
            Qt::Alignment al = align[size_t(c)];
            if (c < fixedCols_)
                it->setBackground(fixed);
            else if (ColAlignment(c) == flexAlignGeneral) {
                bool num = false;
                it->text().trimmed().toDouble(&num);
                if (num)
                    al = Qt::AlignRight | Qt::AlignVCenter;
            }
            it->setTextAlignment(al);
            t->setItem(first + i, c, it);
        }
    }
    model->blockSignals(bloccato);
    emit model->dataChanged(model->index(first, 0), model->index(Rows() - 1, cols - 1));
    t->setUpdatesEnabled(true);
}

void MSFlexGrid::AddItem(const QString& cells, int index)
{
    const int at = index < 0 || index > Rows() ? Rows() : index;
    quiet_ = true;
    table()->insertRow(at);
    quiet_ = false;
    const QStringList parts = cells.split('\t');
    for (int c = 0; c < Cols(); ++c) {
        styleCell(at, c);
        if (c < parts.size())
            setTextMatrix(at, c, parts[c]);
    }
    if (at <= row_ && Rows() > 1 && index >= 0) {
        row_ = std::min(row_ + 1, Rows() - 1);
        rowSel_ = row_;
    }
    refreshSelection();
}

void MSFlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        throw std::out_of_range("indice di riga non valido");
    if (Rows() - 1 < fixedRows_ + 1 && index >= fixedRows_)
        throw std::logic_error("impossibile rimuovere l'ultima riga non fissa");
    quiet_ = true;
    table()->removeRow(index);
    quiet_ = false;
    row_ = std::min(row_, Rows() - 1);
    rowSel_ = std::min(rowSel_, Rows() - 1);
    refreshSelection();
}

void MSFlexGrid::Clear()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            if (auto* it = table()->item(r, c))
                it->setText(QString());
}

void MSFlexGrid::refreshSelection()
{
    QTableWidget* t = table();
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    const QBrush sel = t->palette().highlight();
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c) {
            if (r < fixedRows_ || c < fixedCols_)
                continue;
            auto* it = t->item(r, c);
            if (!it)
                continue;
            const bool in = r >= r1 && r <= r2 && c >= c1 && c <= c2 && !(r == row_ && c == col_ && r1 == r2 && c1 == c2);
            it->setBackground(in ? sel : QBrush());
            it->setForeground(in ? t->palette().highlightedText() : QBrush());
        }
}

} // namespace forms
