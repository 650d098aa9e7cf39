#include "platform/forms/flexgrid.h"

#include "platform/forms/kit_p.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>

namespace forms {

// The cells of the grid, one row at a time. A row added as a line keeps the line as it came
// (cells separated by tabs) and is cut into cells only when one of them is written: a long list
// costs one string per row. A row may hold fewer cells than there are columns: the rest are
// empty. Colours and alignments come from the grid when the view asks.
class MSFlexGrid::Model : public QAbstractTableModel {
public:
    struct Row {
        QString line;      // the cells separated by tabs, until a cell is written
        QStringList cells; // the cells, once one was written
        bool split = false;
        std::vector<std::pair<int, unsigned>> foreColors; // cells with a text colour of their own

        QString text(int col) const
        {
            if (split)
                return cells.value(col);
            qsizetype from = 0;
            for (int c = 0; c < col; ++c) {
                from = line.indexOf(QLatin1Char('\t'), from);
                if (from < 0)
                    return QString();
                ++from;
            }
            const qsizetype to = line.indexOf(QLatin1Char('\t'), from);
            return line.mid(from, to < 0 ? -1 : to - from);
        }
        void setText(int col, const QString& t)
        {
            if (!split) {
                cells = line.isEmpty() ? QStringList() : line.split(QLatin1Char('\t'));
                line.clear();
                split = true;
            }
            if (cells.size() <= col)
                cells.resize(col + 1);
            cells[col] = t;
        }
        void truncate(int cols)
        {
            if (cols == 0) {
                *this = Row();
                return;
            }
            if (!split) {
                qsizetype at = -1;
                for (int c = 0; c < cols; ++c) {
                    at = line.indexOf(QLatin1Char('\t'), at + 1);
                    if (at < 0)
                        return;
                }
                line.truncate(at);
            } else if (cells.size() > cols) {
                cells.resize(cols);
            }
        }
    };

    Model(MSFlexGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    std::vector<Row> cells;
    int cols = 2;

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(cells.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols; }

    QString text(int row, int col) const { return cells[size_t(row)].text(col); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole: return text(r, c);
        case Qt::TextAlignmentRole: return grid_.alignmentOf(r, c, text(r, c)).toInt();
        case Qt::BackgroundRole:
            if (grid_.isFixed(r, c))
                return grid_.table()->palette().button();
            if (grid_.isHighlighted(r, c))
                return grid_.table()->palette().highlight();
            return {};
        case Qt::ForegroundRole:
            if (!grid_.isFixed(r, c) && grid_.isHighlighted(r, c))
                return grid_.table()->palette().highlightedText();
            for (const auto& [col, colour] : cells[size_t(r)].foreColors)
                if (col == c)
                    return toQColor(colour);
            return {};
        default: return {};
        }
    }

    // The first fixed row is shown in the view's heading, which stays at the top of the list.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || grid_.FixedRows() < 1 || cells.empty())
            return {};
        switch (role) {
        case Qt::DisplayRole: return text(0, section);
        case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    void insert(int at, std::vector<Row> rows)
    {
        if (rows.empty())
            return;
        beginInsertRows({}, at, at + int(rows.size()) - 1);
        cells.insert(cells.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        endInsertRows();
    }

    void remove(int first, int last)
    {
        if (last < first)
            return;
        beginRemoveRows({}, first, last);
        cells.erase(cells.begin() + first, cells.begin() + last + 1);
        endRemoveRows();
    }

    void setColumnCount(int n)
    {
        if (n > cols) {
            beginInsertColumns({}, cols, n - 1);
            cols = n;
            endInsertColumns();
        } else if (n < cols) {
            beginRemoveColumns({}, n, cols - 1);
            cols = n;
            for (Row& r : cells)
                r.truncate(n);
            endRemoveColumns();
        }
    }

    void setText(int row, int col, const QString& t)
    {
        cells[size_t(row)].setText(col, t);
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
    }

    // The view repaints rows first to last (every column).
    void changed(int first, int last)
    {
        if (cells.empty() || cols == 0)
            return;
        first = std::clamp(first, 0, int(cells.size()) - 1);
        last = std::clamp(last, 0, int(cells.size()) - 1);
        if (last >= first)
            emit dataChanged(index(first, 0), index(last, cols - 1));
    }
    void changedAll()
    {
        changed(0, int(cells.size()) - 1);
        if (cols > 0)
            emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    }

private:
    MSFlexGrid& grid_;
};

namespace {

// The grid's view. Its fixed columns are drawn a second time by a view of the same cells laid over
// its left edge, which stays while the other columns scroll right under it (as the heading stays
// while the rows scroll up). The other columns scroll by whole columns: the first one shown
// (LeftCol) starts at the fixed part's right edge, those between are out of sight under it. The
// horizontal scroll bar counts columns.
class FlexView : public QTableView {
public:
    explicit FlexView(QWidget* parent) : QTableView(parent), fixed_(new QTableView(this))
    {
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        setItemDelegate(new FittingCells(this));
        fixed_->setItemDelegate(new FittingCells(fixed_));
        fixed_->setObjectName(QStringLiteral("fixedColumns"));
        fixed_->setFocusPolicy(Qt::NoFocus);
        fixed_->setFrameShape(QFrame::NoFrame);
        fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixed_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        fixed_->setSelectionMode(QAbstractItemView::NoSelection);
        fixed_->verticalHeader()->hide();
        fixed_->hide();
    }

    // Shares the cells and the current cell of the grid.
    void setCells(QAbstractItemModel* cells)
    {
        setModel(cells);
        fixed_->setModel(cells);
        fixed_->setSelectionModel(selectionModel());
        QHeaderView* heading = fixed_->horizontalHeader();
        heading->setSectionsClickable(false);
        heading->setHighlightSections(false);
        heading->setSectionResizeMode(QHeaderView::Fixed);
        heading->setDefaultAlignment(horizontalHeader()->defaultAlignment());
        QObject::connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                         [this](int col, int, int) { followColumn(col); });
        QObject::connect(verticalHeader(), &QHeaderView::sectionResized, this,
                         [this](int row, int, int size) { fixed_->setRowHeight(row, size); });
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(),
                         &QScrollBar::setValue);
        QObject::connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                         &QScrollBar::setValue);
        QObject::connect(cells, &QAbstractItemModel::columnsInserted, this, [this] { follow(); });
        QObject::connect(cells, &QAbstractItemModel::rowsInserted, this, [this] { followRows(); });
        follow();
    }

    void setFixedColumns(int n)
    {
        fixedCols_ = n;
        follow();
        updateGeometries();
    }

    // The width the fixed columns take at the left of the cells (0 when they are not laid over).
    int fixedWidth() const { return fixed_->isHidden() ? 0 : fixed_->width(); }
    QTableView* fixedView() const { return fixed_; }

    // The first column shown right of the fixed ones, and the scroll that shows it there.
    int leftColumn() const
    {
        const std::vector<int> s = scrolling();
        return s.empty() ? fixedCols_ : s[size_t(std::clamp(horizontalScrollBar()->value(), 0, int(s.size()) - 1))];
    }
    // Paints the cells now, the fixed columns' too: laid out first (rows and widths changed, scroll
    // bars shown or hidden), so that the loop does not paint them all again at once after.
    void paintNow()
    {
        executeDelayedItemsLayout();
        QCoreApplication::sendPostedEvents(this);
        QCoreApplication::sendPostedEvents(fixed_);
        // What the views have due at once (a column resized lays the view out again and marks it
        // all to paint) done now, so the paint below is the only one.
        for (QTableView* v : {static_cast<QTableView*>(this), fixed_})
            if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(v->thread()))
                for (const QAbstractEventDispatcher::TimerInfo& t : d->registeredTimers(v))
                    if (t.interval == 0) {
                        QTimerEvent e(t.timerId);
                        QCoreApplication::sendEvent(v, &e);
                    }
        // One repaint paints whatever the window has due, the fixed view laid over the cells with
        // them: each view once.
        if (fixed_->isVisible())
            fixed_->viewport()->update();
        viewport()->repaint();
    }

    void setLeftColumn(int col)
    {
        const std::vector<int> s = scrolling();
        const auto at = std::lower_bound(s.begin(), s.end(), col);
        horizontalScrollBar()->setValue(int(std::min(at, s.end() - 1) - s.begin()));
    }

    // Rows hidden and heading shown as the grid's.
    void followRows()
    {
        fixed_->horizontalHeader()->setHidden(horizontalHeader()->isHidden());
        fixed_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
        fixed_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        for (int r = 0; r < std::min(2, model() ? model()->rowCount() : 0); ++r)
            fixed_->setRowHidden(r, isRowHidden(r));
        place();
    }

    // Columns as the grid's: the fixed ones as wide, the others hidden.
    void follow()
    {
        if (!model())
            return;
        for (int c = 0; c < model()->columnCount(); ++c)
            followColumn(c);
        followRows();
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint) override
    {
        // The rows as the view scrolls them; the columns by whole columns.
        QScrollBar* across = horizontalScrollBar();
        {
            const QSignalBlocker quiet(across);
            const int keep = across->value();
            QTableView::scrollTo(index, hint);
            across->setValue(keep);
        }
        if (index.isValid() && index.column() >= fixedCols_)
            bringIntoView(index.column());
        showLeftColumn();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QTableView::resizeEvent(e);
        place();
    }
    void updateGeometries() override
    {
        QScrollBar* across = horizontalScrollBar();
        {
            const QSignalBlocker quiet(across);
            const int keep = across->value();
            QTableView::updateGeometries();
            // One step a column, up to the first column that shows the last ones whole.
            const std::vector<int> s = scrolling();
            const int room = viewport()->width() - fixedPart();
            int fitting = 0;
            for (int width = 0, i = int(s.size()) - 1; i >= 0; --i, ++fitting) {
                width += columnWidth(s[size_t(i)]);
                if (width > room)
                    break;
            }
            across->setRange(0, std::max(0, int(s.size()) - std::max(1, fitting)));
            across->setPageStep(std::max(1, fitting));
            across->setSingleStep(1);
            across->setValue(keep);
        }
        showLeftColumn();
        place();
    }
    void scrollContentsBy(int dx, int dy) override
    {
        if (dy != 0)
            QTableView::scrollContentsBy(0, dy);
        Q_UNUSED(dx);
        showLeftColumn();
    }
    // The cells' area changes without the grid's size (a scroll bar comes or goes).
    bool viewportEvent(QEvent* e) override
    {
        const bool r = QTableView::viewportEvent(e);
        if (e->type() == QEvent::Resize)
            place();
        return r;
    }

private:
    // The columns that scroll, shown ones only, left to right.
    std::vector<int> scrolling() const
    {
        std::vector<int> s;
        for (int c = fixedCols_; model() && c < model()->columnCount(); ++c)
            if (!isColumnHidden(c) && columnWidth(c) > 0)
                s.push_back(c);
        return s;
    }
    // The width of the fixed columns, laid over or not.
    int fixedPart() const
    {
        int width = 0;
        for (int c = 0; model() && c < std::min(fixedCols_, model()->columnCount()); ++c)
            if (!isColumnHidden(c))
                width += columnWidth(c);
        return width;
    }
    // The column scrolled in whole: as the first shown when it is left of it, else as the last.
    void bringIntoView(int col)
    {
        const std::vector<int> s = scrolling();
        const auto at = std::find(s.begin(), s.end(), col);
        if (at == s.end())
            return;
        const int wanted = int(at - s.begin());
        int first = std::min(horizontalScrollBar()->value(), wanted);
        const int room = viewport()->width() - fixedPart();
        int width = 0;
        for (int i = first; i <= wanted; ++i)
            width += columnWidth(s[size_t(i)]);
        while (first < wanted && width > room)
            width -= columnWidth(s[size_t(first++)]);
        horizontalScrollBar()->setValue(first);
    }
    // The cells moved so that the first scrolled column shown starts at the fixed part's edge.
    void showLeftColumn()
    {
        const std::vector<int> s = scrolling();
        int offset = 0;
        if (!s.empty()) {
            const int first = s[size_t(std::clamp(horizontalScrollBar()->value(), 0, int(s.size()) - 1))];
            offset = horizontalHeader()->sectionPosition(first) - horizontalHeader()->sectionPosition(s.front());
        }
        if (horizontalHeader()->offset() != offset) {
            horizontalHeader()->setOffset(offset);
            viewport()->update();
        }
    }

    void followColumn(int col)
    {
        if (!model() || col < 0 || col >= model()->columnCount())
            return;
        const bool shown = col < fixedCols_ && !isColumnHidden(col);
        fixed_->setColumnHidden(col, !shown);
        if (shown)
            fixed_->setColumnWidth(col, columnWidth(col));
        place();
    }

    void place()
    {
        const int width = fixedPart();
        if (width <= 0 || !model()) {
            fixed_->hide();
            return;
        }
        const QRect cells = viewport()->geometry();
        const int top = horizontalHeader()->isHidden() ? cells.top() : horizontalHeader()->geometry().top();
        fixed_->setGeometry(cells.left(), top, std::min(width, cells.width()), cells.bottom() + 1 - top);
        fixed_->verticalScrollBar()->setValue(verticalScrollBar()->value());
        fixed_->show();
    }

    QTableView* fixed_;
    int fixedCols_ = 0;
};

// The first fixed row stands in the view's heading (kept at the top when the rows scroll, so its
// headings can be clicked on any scrolled list); among the rows it is not shown.
void keepHeading(QTableView* t, int fixedRows, int rows)
{
    t->horizontalHeader()->setVisible(fixedRows > 0);
    if (rows > 0)
        t->setRowHidden(0, fixedRows > 0);
    if (rows > 1 && t->isRowHidden(1))
        t->setRowHidden(1, false);
    static_cast<FlexView*>(t)->followRows();
    // With no current cell the view would make the first visible one current as it takes the
    // focus (a row change nobody asked for); the heading's cell stands current instead, as when
    // it was a row of the list.
    if (rows > 0 && fixedRows > 0 && t->model() && !t->selectionModel()->currentIndex().isValid())
        t->selectionModel()->setCurrentIndex(t->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}
} // namespace

MSFlexGrid::MSFlexGrid(Container& parent, const QString& name, const Twips& place)
    : Control(parent, name, new FlexView(parent.canvas()), place)
{
    QTableView* t = table();
    model_ = new Model(*this, t);
    model_->cells.resize(2);
    static_cast<FlexView*>(t)->setCells(model_);
    QHeaderView* heading = t->horizontalHeader();
    heading->setSectionsClickable(false);
    heading->setHighlightSections(false);
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setFixedHeight(twipsToPixelsY(240));
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::TabFocus);
    t->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    t->horizontalHeader()->setDefaultSectionSize(twipsToPixelsX(960));
    colAlignment_.assign(2, flexAlignGeneral);
    static_cast<FlexView*>(t)->setFixedColumns(fixedCols_);
    keepHeading(t, fixedRows_, Rows());
    QObject::connect(t->selectionModel(), &QItemSelectionModel::currentChanged, widget(),
                     [this](const QModelIndex& current, const QModelIndex&) {
                         const int r = current.row(), c = current.column();
                         if (quiet_ || !current.isValid() || r < fixedRows_ || c < 0)
                             return;
                         const Area before = area();
                         row_ = r;
                         rowSel_ = r;
                         col_ = std::max(c, fixedCols_);
                         colSel_ = selectionMode_ == flexSelectionByRow ? Cols() - 1 : col_;
                         refreshSelection(before);
                         if (RowColChange)
                             runHandler(RowColChange);
                         if (SelChange)
                             runHandler(SelChange);
                     });
}

QTableView* MSFlexGrid::table() const { return static_cast<QTableView*>(widget()); }

int MSFlexGrid::Rows() const { return int(model_->cells.size()); }
int MSFlexGrid::Cols() const { return model_->cols; }

void MSFlexGrid::setRows(int rows)
{
    if (rows < fixedRows_)
        throw std::out_of_range("valore della proprietà non valido");
    const Area before = area();
    const int old = Rows();
    quiet_ = true;
    if (rows > old)
        model_->insert(old, std::vector<Model::Row>(size_t(rows - old)));
    else
        model_->remove(rows, old - 1);
    quiet_ = false;
    keepHeading(table(), fixedRows_, Rows());
    row_ = std::min(row_, rows - 1);
    rowSel_ = std::min(rowSel_, rows - 1);
    refreshSelection(before);
}

void MSFlexGrid::setCols(int cols)
{
    if (cols < fixedCols_)
        throw std::out_of_range("valore della proprietà non valido");
    const Area before = area();
    quiet_ = true;
    model_->setColumnCount(cols);
    quiet_ = false;
    colAlignment_.resize(size_t(cols), flexAlignGeneral);
    col_ = std::min(col_, cols - 1);
    colSel_ = std::min(colSel_, cols - 1);
    refreshSelection(before);
}

void MSFlexGrid::setFixedRows(int rows)
{
    fixedRows_ = std::clamp(rows, 0, Rows());
    keepHeading(table(), fixedRows_, Rows());
    model_->changedAll();
}

void MSFlexGrid::setFixedCols(int cols)
{
    fixedCols_ = std::clamp(cols, 0, Cols());
    static_cast<FlexView*>(table())->setFixedColumns(fixedCols_);
    model_->changedAll();
}

bool MSFlexGrid::isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }

MSFlexGrid::Area MSFlexGrid::area() const
{
    return {std::min(row_, rowSel_), std::max(row_, rowSel_), std::min(col_, colSel_), std::max(col_, colSel_)};
}

bool MSFlexGrid::isHighlighted(int row, int col) const
{
    const Area a = area();
    if (a.r1 == a.r2 && a.c1 == a.c2)
        return false; // a single cell is the current one, not a selection
    return row >= a.r1 && row <= a.r2 && col >= a.c1 && col <= a.c2;
}

Qt::Alignment MSFlexGrid::alignmentOf(int row, int col, const QString& text) const
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    if (isFixed(row, col))
        return left;
    switch (ColAlignment(col)) {
    case flexAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignGeneral: {
        bool num = false;
        text.trimmed().toDouble(&num);
        return num ? Qt::AlignRight | Qt::AlignVCenter : left;
    }
    default: return left;
    }
}

QString MSFlexGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range("indice di riga o di colonna non valido");
    return model_->text(row, col);
}

void MSFlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range("indice di riga o di colonna non valido");
    model_->setText(row, col, text);
}

unsigned MSFlexGrid::CellForeColor(int row, int col) const
{
    TextMatrix(row, col); // the range check
    for (const auto& [c, colour] : model_->cells[size_t(row)].foreColors)
        if (c == col)
            return colour;
    return fromQColor(table()->palette().text().color());
}

void MSFlexGrid::setCellForeColor(int row, int col, unsigned colour)
{
    TextMatrix(row, col);
    auto& colours = model_->cells[size_t(row)].foreColors;
    auto it = std::find_if(colours.begin(), colours.end(), [col](const auto& c) { return c.first == col; });
    if (it == colours.end())
        colours.emplace_back(col, colour);
    else
        it->second = colour;
    model_->changed(row, row);
}

QString MSFlexGrid::Text() const { return TextMatrix(row_, col_); }
void MSFlexGrid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

void MSFlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("valore della proprietà non valido");
    const Area before = area();
    row_ = row;
    rowSel_ = row;
    refreshSelection(before);
}

void MSFlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("valore della proprietà non valido");
    const Area before = area();
    col_ = col;
    colSel_ = col;
    refreshSelection(before);
}

void MSFlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("valore della proprietà non valido");
    const Area before = area();
    rowSel_ = row;
    refreshSelection(before);
}

void MSFlexGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("valore della proprietà non valido");
    const Area before = area();
    colSel_ = col;
    refreshSelection(before);
}

int MSFlexGrid::TopRow() const
{
    const int r = table()->rowAt(0);
    return std::max(r, fixedRows_);
}

void MSFlexGrid::setTopRow(int row)
{
    if (row >= 0 && row < Rows()) {
        // Rows just added are laid out before the scroll, in the fixed columns' view too: the two
        // share one vertical scroll, and the one laid out late would hold the other to its range.
        auto* v = static_cast<FlexView*>(table());
        v->doItemsLayout();
        v->fixedView()->doItemsLayout();
        table()->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
    }
}

int MSFlexGrid::LeftCol() const { return static_cast<const FlexView*>(table())->leftColumn(); }

void MSFlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("valore della proprietà non valido");
    static_cast<FlexView*>(table())->setLeftColumn(col);
}

void MSFlexGrid::setSelectionMode(int mode) { selectionMode_ = mode; }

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
    static_cast<FlexView*>(table())->follow();
}
int MSFlexGrid::RowHeight(int row) const
{
    if (row == 0 && fixedRows_ > 0)
        return int(pixelsToTwipsY(table()->horizontalHeader()->height()));
    return int(pixelsToTwipsY(table()->rowHeight(row)));
}
void MSFlexGrid::setRowHeight(int row, int twips)
{
    if (row <= 0 && fixedRows_ > 0)
        table()->horizontalHeader()->setFixedHeight(twipsToPixelsY(twips));
    if (row < 0) {
        for (int r = 0; r < Rows(); ++r)
            table()->setRowHeight(r, twipsToPixelsY(twips));
    } else {
        table()->setRowHeight(row, twipsToPixelsY(twips));
    }
    static_cast<FlexView*>(table())->followRows();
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
    model_->changedAll();
}

int MSFlexGrid::RowPos(int row) const
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("indice di riga non valido");
    const QTableView* t = table();
    if (row == 0 && fixedRows_ > 0)
        return int(pixelsToTwipsY(t->horizontalHeader()->mapTo(t, QPoint(0, 0)).y()));
    return int(pixelsToTwipsY(t->viewport()->mapTo(t, QPoint(0, t->rowViewportPosition(row))).y()));
}

int MSFlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("indice di colonna non valido");
    const QTableView* t = table();
    const auto* v = static_cast<const FlexView*>(t);
    if (v->fixedWidth() > 0) {
        // The fixed columns stand where they are drawn; a column scrolled under them starts at their
        // right edge.
        const QTableView* fixed = v->fixedView();
        if (col < fixedCols_)
            return int(pixelsToTwipsX(fixed->viewport()->mapTo(t, QPoint(fixed->columnViewportPosition(col), 0)).x()));
        const int edge = fixed->geometry().right() + 1;
        const int x = t->viewport()->mapTo(t, QPoint(t->columnViewportPosition(col), 0)).x();
        return int(pixelsToTwipsX(std::max(x, edge)));
    }
    return int(pixelsToTwipsX(t->viewport()->mapTo(t, QPoint(t->columnViewportPosition(col), 0)).x()));
}

void MSFlexGrid::Refresh()
{
    if (table()->isVisible())
        static_cast<FlexView*>(table())->paintNow();
}

void MSFlexGrid::AddItems(const QStringList& rows)
{
    if (rows.isEmpty())
        return;
    std::vector<Model::Row> nuove(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        nuove[size_t(i)].line = rows[i];
        nuove[size_t(i)].truncate(Cols()); // cells beyond the last column are dropped
    }
    quiet_ = true;
    model_->insert(Rows(), std::move(nuove));
    quiet_ = false;
    keepHeading(table(), fixedRows_, Rows());
}

void MSFlexGrid::AddItem(const QString& cells, int index)
{
    const int at = index < 0 || index > Rows() ? Rows() : index;
    const Area before = area();
    std::vector<Model::Row> riga(1);
    riga[0].line = cells;
    riga[0].truncate(Cols());
    quiet_ = true;
    model_->insert(at, std::move(riga));
    quiet_ = false;
    keepHeading(table(), fixedRows_, Rows());
    if (at <= row_ && Rows() > 1 && index >= 0) {
        row_ = std::min(row_ + 1, Rows() - 1);
        rowSel_ = row_;
    }
    refreshSelection(before);
}

void MSFlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        throw std::out_of_range("indice di riga non valido");
    if (Rows() - 1 < fixedRows_ + 1 && index >= fixedRows_)
        throw std::logic_error("impossibile rimuovere l'ultima riga non fissa");
    const Area before = area();
    quiet_ = true;
    model_->remove(index, index);
    quiet_ = false;
    keepHeading(table(), fixedRows_, Rows());
    row_ = std::min(row_, Rows() - 1);
    rowSel_ = std::min(rowSel_, Rows() - 1);
    refreshSelection(before);
}

void MSFlexGrid::Clear()
{
    for (Model::Row& r : model_->cells)
        r = Model::Row();
    model_->changedAll();
}

void MSFlexGrid::refreshSelection(const Area& before)
{
    const Area now = area();
    model_->changed(std::min(before.r1, now.r1), std::max(before.r2, now.r2));
}

} // namespace forms
