#pragma once
// The parties' table access on the data layer's own databases and recordsets, for code that
// reaches the data layer (the start-up, the table access itself); the windows hand the handles
// they hold to the forms of TabellaFidi.h and Anagrafiche.h.
#include "parties/dati/Anagrafiche.h"
#include "parties/dati/TabellaFidi.h"
#include "platform/dao/dao.h"
#include "shared/dati/Indici.h"

#include <QString>
#include <optional>

namespace parties {

// The account on which the table recordset stands (Null texts one blank, Null numbers 0).
RecordFido LeggiRecordFido(dao::Recordset& rs);
// The fields of the account into the row in edit or being added (CODICE only when `conCodice`).
void ScriviRecordFido(dao::Recordset& rs, const RecordFido& fido, bool conCodice);
// Seeks the account of `codice` (the table then stands on it): false when missing.
bool TrovaFido(dao::Recordset& rs, const QString& codice);
// EliminaFido, CercaRecordFido and ScriviFido on a table recordset.
shared::Errore EliminaFido(dao::Recordset& rs, const QString& codice, const QString& contesto);
std::optional<RecordFido> CercaRecordFido(dao::Recordset& rs, const QString& codice,
                                          shared::RigaTabella* riga = nullptr);
shared::Variazione ScriviFido(dao::Recordset& rs, const RecordFido& fido, const shared::RigaMostrata& mostrata);

// QueryAnagrafiche on a database.
shared::QueryElenco QueryAnagrafiche(dao::Database& db, const FiltriAnagrafiche& filtri,
                                     const QString& nazioneNazionale, int soglia = SogliaPercorsoCodice);

// The identifier's indexes that hold the code too (the walk's start is read from them alone),
// created in a company file made before them; a file that cannot take them is left as it is.
// Then the party names stored decomposed are brought to the composed form (shared::ComponiTesti).
// `avanzamento` is told how far the making is (shared::CreaIndici).
void IndiciAnagrafiche(dao::Database& db, const shared::AvanzamentoIndici& avanzamento = {});

// The next free party code of a table recordset on Clienti: the highest code below the reserved
// ones plus 1, or 1. Moves the recordset's index to the primary one.
qint32 NuovoCodiceCliente(dao::Recordset& clienti);
// AggiungiCliente on a table recordset.
bool AggiungiCliente(dao::Recordset& clienti, shared::RecordCliente& c, const QString& contesto);

} // namespace parties
