#pragma once
// Texts another program of the suite stores longer than their columns: every text column of a
// table, read from the database's own schema, planted in one shape with the row's other columns
// as they are.

#include "platform/dao/dao.h"
#include "support/RigaTenuta.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace testsupport {

// Where the column's last place falls in the planted text.
enum class FormaLunga {
    Spazio,  // the column's last place the blank before " TAIL" and the column's number
    Lettera, // a letter, the text going on past it
    Dentro,  // the text ends before the column does
};

struct TestoPiantato {
    QString colonna;
    int larghezza = 0;
    QString testo;
    bool piuLungo() const { return testo.size() > larghezza; }
};

// The text of shape `forma` for a column of `larghezza` places, told apart by `numero`.
inline QString TestoLungo(FormaLunga forma, int larghezza, int numero)
{
    switch (forma) {
    case FormaLunga::Spazio:
        return QString(larghezza - 1, QLatin1Char('X')) + QStringLiteral(" TAIL%1").arg(numero, 2, 10, QLatin1Char('0'));
    case FormaLunga::Lettera: return QString(larghezza, QLatin1Char('Y')) + QStringLiteral("Z%1").arg(numero);
    case FormaLunga::Dentro: break;
    }
    return QString(qMax(1, larghezza - 3), QLatin1Char('W'));
}

// Every text column of `tabella` in `db` (the row `dove` must exist) but those `salta` leaves out,
// in shape `forma`.
inline std::vector<TestoPiantato> TestiDelloSchema(dao::Database& db, const QString& tabella, const QString& dove,
                                                   FormaLunga forma, const std::function<bool(const QString&)>& salta)
{
    std::vector<TestoPiantato> testi;
    auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabella, dove));
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const dao::Field f = rs->field(i);
        if (f.type() == dao::FieldType::Text && f.size() > 0 && !salta(f.name()))
            testi.push_back({f.name(), f.size(), TestoLungo(forma, f.size(), int(testi.size()))});
    }
    return testi;
}

// Another program that checks no width writes the texts into the row `dove`: empty when done.
inline QString PiantaTesti(dao::Database& db, const QString& tabella, const QString& dove,
                           const std::vector<TestoPiantato>& testi)
{
    QStringList assegnati;
    for (const TestoPiantato& t : testi)
        assegnati << t.colonna + QStringLiteral(" = '") + t.testo + QLatin1Char('\'');
    return ScriveSenzaLarghezze(db.path(),
                                QStringLiteral("UPDATE %1 SET %2 WHERE %3;").arg(tabella, assegnati.join(", "), dove));
}

} // namespace testsupport
