#pragma once
// The bare side's view: the rows a bare read found, shown in a widget of the kind the window shows
// them in (a list or a grid) and painted, so that both sides of a keystroke or a refill stop
// their clock on the painted screen. The rows are handed to the view as the fastest plain Qt code
// would: a model over the rows read, reset once, each cell's text given as the view asks for it.

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <vector>

namespace banco {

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
    // `griglia`: a grid of cells, else a list of rows; the size of the window's own view.
    VistaNuda(bool griglia, QSize dimensione) : modello_(griglia)
    {
        if (griglia) {
            auto* t = new QTableView;
            t->verticalHeader()->hide();
            vista_.reset(t);
        } else {
            vista_.reset(new QListView);
        }
        vista_->setModel(&modello_);
        vista_->resize(dimensione);
        vista_->show();
        QApplication::processEvents();
    }
    // The rows put in the view in one reset and painted.
    void Dipingi(const std::vector<QStringList>& righe)
    {
        modello_.Metti(righe);
        vista_->viewport()->repaint();
    }

private:
    ModelloNudo modello_;
    std::unique_ptr<QAbstractItemView> vista_;
};

// A window's own view painted now (its rows filled by the keystroke or the refill timed).
inline void DipingiOra(QAbstractItemView* v) { v->viewport()->repaint(); }

} // namespace banco
