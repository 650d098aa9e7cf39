#pragma once
// The bare side's view: the rows a bare read found, shown in a widget of the kind the window shows
// them in (a list or a grid) and painted, so that both sides of a keystroke or a refill stop
// their clock on the painted screen. The rows are handed to the view as the fastest plain Qt code
// would: a model over the rows read, reset once, each cell's text given as the view asks for it.

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListView>
#include <QStringList>
#include <QTableView>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace banco {

// The cells (a list's rows) a view's own delegate paints, counted as it paints them.
class ContaCelle : public QAbstractItemDelegate {
public:
    ContaCelle(QAbstractItemDelegate* propria, QObject* genitore) : QAbstractItemDelegate(genitore), propria_(propria)
    {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        ++dipinte;
        propria_->paint(p, o, i);
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        return propria_->sizeHint(o, i);
    }
    bool helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o, const QModelIndex& i) override
    {
        return propria_->helpEvent(e, v, o, i);
    }
    mutable long dipinte = 0;

private:
    QAbstractItemDelegate* propria_;
};

// On a real display a window paints nothing until the server shows it (the window manager maps
// it some time after show()); offscreen at once. Called before any clock: waits for the window of
// `w` to be shown, and stops the benchmark (exit status 2) when it is not within 5 s.
inline void Esposta(QWidget* w)
{
    QWidget* finestra = w->window();
    QElapsedTimer t;
    t.start();
    while (!finestra->windowHandle() || !finestra->windowHandle()->isExposed()) {
        if (t.elapsed() > 5000) {
            std::fprintf(stderr, "a window was not shown on the screen within 5 s\n");
            std::exit(2);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QApplication::processEvents();
}

// A view painted now with the rows it holds (filled by the keystroke or the refill timed). A
// model reset leaves the view's layout of its rows pending, run by the event loop before the
// next paint; a list view painted before that paints none of its rows: the layout is run here
// first, as the event loop would. A view that holds rows and painted none of them stops the
// benchmark (exit status 2): its clock would have stopped before the rows were on the screen.
inline void DipingiOra(QAbstractItemView* v)
{
    auto* conta = dynamic_cast<ContaCelle*>(v->itemDelegate());
    if (!conta) {
        conta = new ContaCelle(v->itemDelegate(), v);
        v->setItemDelegate(conta);
    }
    const long prima = conta->dipinte;
    v->doItemsLayout();
    v->viewport()->repaint();
    if (v->model() && v->model()->rowCount() > 0 && v->viewport()->isVisible() && conta->dipinte == prima) {
        std::fprintf(stderr, "a view holding %d rows painted none of them\n", v->model()->rowCount());
        std::exit(2);
    }
}

// The rows as they were read: a grid shows each cell, a list each row's cells joined by blanks.
class ModelloNudo : public QAbstractTableModel {
public:
    explicit ModelloNudo(bool griglia) : griglia_(griglia) {}
    void Metti(const std::vector<QStringList>& righe)
    {
        beginResetModel();
        righe_ = righe;
        colonne_ = 0;
        if (griglia_)
            for (const QStringList& r : righe_)
                colonne_ = std::max(colonne_, int(r.size()));
        else
            colonne_ = 1;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(righe_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : colonne_; }
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (ruolo != Qt::DisplayRole || !i.isValid())
            return {};
        const QStringList& r = righe_[size_t(i.row())];
        if (!griglia_)
            return r.join(QLatin1Char(' '));
        return i.column() < r.size() ? r[i.column()] : QString();
    }

private:
    bool griglia_;
    int colonne_ = 0;
    std::vector<QStringList> righe_;
};

class VistaNuda {
public:
    // `griglia`: a grid of cells, else a list of rows; of the size and font of the window's own
    // view `come` (the same rows in another font are other work).
    VistaNuda(bool griglia, const QAbstractItemView& come) : modello_(griglia)
    {
        if (griglia) {
            auto* t = new QTableView;
            t->verticalHeader()->hide();
            vista_.reset(t);
        } else {
            // Rows of one line in one font: one size for all, as the window's list takes it.
            auto* l = new QListView;
            l->setUniformItemSizes(true);
            vista_.reset(l);
        }
        vista_->setModel(&modello_);
        vista_->setFont(come.font());
        vista_->resize(come.size());
        vista_->show();
        Esposta(vista_.get());
    }
    // The rows put in the view in one reset and painted.
    void Dipingi(const std::vector<QStringList>& righe)
    {
        modello_.Metti(righe);
        DipingiOra(vista_.get());
    }

private:
    ModelloNudo modello_;
    std::unique_ptr<QAbstractItemView> vista_;
};

} // namespace banco
