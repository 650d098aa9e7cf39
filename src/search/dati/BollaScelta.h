#pragma once
// Table access of the declaration search for the declaration chosen in the list: its header row
// sought in the model's header table, and what the print reads of it first.
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace model {
struct TabelleModello;
}

namespace search {

// Seeks the header row of declaration `chiave` on the primary index of the open header table,
// which then stands on it: false when missing. Throws dao::Error when the table cannot be read.
bool TrovaBolla(model::TabelleModello& tabelle, qint32 chiave);

// What the print of a declaration reads from its header row before the model: the dates (the
// zero date for a null one), the declarant's code and the cumulative mark (null-safe texts).
struct TestataStampa {
    QDate dataDichiarazione;
    QDate dataAccettazione;
    QString dichiarante;
    QString cumulativa;
};
// That row of the header the table stands on. Throws dao::Error.
TestataStampa LeggiTestataStampa(model::TabelleModello& tabelle);

} // namespace search
