#pragma once
// The record wrappers of the table access: a row's edit, addition, store and deletion with the
// error box of the engine's refusal (or the refusal as a report), and the null-safe readers of a
// field.
#include "platform/dao/dao.h"
#include "shared/dati/Maniglie.h"
#include "shared/servizi/Errore.h"

#include <QString>
#include <QVariant>

namespace shared {

// Record wrappers: 0 or the engine's error number, after an error box with the context word.
int EseguiEdit(dao::Recordset& rs, const QString& contesto);
int EseguiAddNew(dao::Recordset& rs, const QString& contesto);
int EseguiUpdate(dao::Recordset& rs, const QString& contesto);
int EseguiDelete(dao::Recordset& rs, const QString& contesto);
// EseguiEdit, EseguiAddNew and EseguiUpdate showing nothing: the refusal comes back as the report
// they would show (an empty Errore when done).
Errore ProvaEdit(dao::Recordset& rs, const QString& contesto);
Errore ProvaAddNew(dao::Recordset& rs, const QString& contesto);
Errore ProvaUpdate(dao::Recordset& rs, const QString& contesto);
Errore ProvaDelete(dao::Recordset& rs, const QString& contesto);
// A record write given up: the edit or addition under way cancelled; a failure is traced and
// passed over.
void AnnullaModifica(dao::Recordset& rs);
// The edit or addition of a row under way: given up (AnnullaModifica) when the scope ends before
// its update, as a refused write leaves it. Declared after the transaction, so that the row is
// given up before the rollback.
class ModificaInCorso {
public:
    explicit ModificaInCorso(dao::Recordset& rs) : rs_(rs) {}
    ~ModificaInCorso() { AnnullaModifica(rs_); }
    ModificaInCorso(const ModificaInCorso&) = delete;
    ModificaInCorso& operator=(const ModificaInCorso&) = delete;

private:
    dao::Recordset& rs_;
};
// Null-safe readers of a field (shared/accesso/DbAccess.h: the same of a value).
QString NullStr(const dao::Field& field, const QVariant& def = QVariant());
QString NullNum(const dao::Field& field);

} // namespace shared
