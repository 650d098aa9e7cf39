#pragma once
// Table access of the coded mentions and of the tariff codes kept per client (models database).

#include "tariff/dati/RecordMenzione.h"

#include <QString>

namespace tariff {

// The mention stored under `codice` (trimmed); an empty record (no code) when the code is blank,
// has no row or the table cannot be read. A null field gives a blank text.
RecordMenzione LeggiMenzione(const QString& codice);

// Records that `cliente` uses the commodity code `taric8` (its 8 characters, blank-padded): adds
// the pair to TARICCLI unless it is there. Nothing for a blank code or a client 0. Outside any
// transaction; a table that cannot be opened or a refused write is passed over, the table then
// left as it was.
void AggiungiTaricCliente(qint32 cliente, const QString& taric8);

} // namespace tariff
