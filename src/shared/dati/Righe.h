#pragma once
// A record editor's table (shared/accesso/TabellaRecord.h) on a recordset the table access holds.
#include "platform/dao/dao.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace shared {

class RigaTabella;
class RigaMostrata;
enum class Variazione;
enum class Scrittura;
struct Errore;

// Every field of the row `rs` stands on.
RigaTabella RigaDi(dao::Recordset& rs);
// TabellaRecord::ScriviRiga on a recordset a caller holds, positioned on the index of `chiave`.
Errore ScriviRigaSu(dao::Recordset& rs, const QVariantList& chiave, const QString& campoChiave,
                    const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto,
                    const RigaMostrata* mostrata, Variazione& variazione, Scrittura modo);

} // namespace shared
