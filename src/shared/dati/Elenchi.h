#pragma once
// The lookup lists' reads (shared/accesso/ElenchiRicerca.h) on a database the table access holds.
#include "platform/dao/dao.h"

#include <QString>
#include <functional>

namespace shared {

struct QueryElenco;

QueryElenco QueryGesTab(dao::Database& db, const QString& tabella, const QString& testo, int modo,
                        const QString& tipoImEx, int limite);
bool IndiceGesTab(dao::Database& db, const QString& tabella);
int LunghezzaCampo(dao::Database& db, const QString& tabella, const QString& campo);
void LeggiRigheElenco(dao::Database& db, const QueryElenco& q, const std::function<bool(const dao::TextRow&)>& riga);
// A text field as the null-safe reader gives it (one blank for a null or blank value), read
// without going through a variant.
QString TestoONullo(const dao::Field& campo);

} // namespace shared
