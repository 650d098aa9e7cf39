#pragma once
// Reads of the register series (TabellaSerieSemplificata) for the simplified-procedure window.
#include <QPair>
#include <QString>
#include <QVector>

namespace editor {

// A register series as a list row shows it: code and description.
using RegistroPS = QPair<QString, QString>;

// The load registers (SspCarScar "C"), only those of discharge group `gruppo` when `perGruppo`,
// in the order the table gives them, at most `massimo`. The group is a bound value. dao::Error
// when the table cannot be read.
QVector<RegistroPS> RegistriCarico(bool perGruppo, const QString& gruppo, int massimo);

// The sizes of the code and description fields of the register series (Field::size),
// read from the open series recordset of shared::tabelleComuni.
QPair<int, int> LunghezzeSerie();

} // namespace editor
