#pragma once
// The bare side's view: the rows a bare read found, shown in a widget of the kind the window shows
// them in (a list or a grid) and painted, so that both sides of a keystroke or a refill stop
// their clock on the painted screen.

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <vector>

namespace banco {

class VistaNuda {
public:
    // `griglia`: a grid of cells, else a list of rows; the size of the window's own view.
    VistaNuda(bool griglia, QSize dimensione)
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
    // The rows put in the view (a list shows each row's cells joined by blanks) and painted.
    void Dipingi(const std::vector<QStringList>& righe)
    {
        const bool griglia = dynamic_cast<QTableView*>(vista_.get()) != nullptr;
        modello_.clear();
        for (const QStringList& r : righe) {
            QList<QStandardItem*> celle;
            if (griglia)
                for (const QString& c : r)
                    celle << new QStandardItem(c);
            else
                celle << new QStandardItem(r.join(QLatin1Char(' ')));
            modello_.appendRow(celle);
        }
        vista_->viewport()->repaint();
    }

private:
    QStandardItemModel modello_;
    std::unique_ptr<QAbstractItemView> vista_;
};

// A window's own view painted now (its rows filled by the keystroke or the refill timed).
inline void DipingiOra(QAbstractItemView* v) { v->viewport()->repaint(); }

} // namespace banco
