#pragma once
// Freight weight brackets (ScaglioniNolo of the models database): per transport kind, up to a
// weight a freight amount. Kind 0 is the template copied into an empty kind.

#include "platform/forms/datagrid.h"
#include "shared/accesso/TabellaRecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace details {

// The transport kinds, NlTipo 0 to 4.
const QStringList& TipiTrasporto();

// Box 25 (mode of transport at the border) as the kind the brackets window opens on: a blank or
// non-digit box gives 0, a code above 4 gives 4.
int TipoFinestraNolo(const QString& casella25);
// Box 25 as the kind of the freight lookup: its digit, 0 for a blank or non-digit box.
int TipoNolo(const QString& casella25);

// The freight of `peso` kilograms for the kind of box 25: the amount of the first bracket, by
// weight, whose upper weight is at least `peso`, else of the last bracket; 0 for kind 0 and for a
// kind without brackets. dao::Error when the table cannot be read.
double CalcolaNolo(const QString& casella25, double peso);

// Fills kind `tipo` (1 to 4) from kind 0 when it has no brackets, in one statement. True when
// rows were copied. dao::Error when the table cannot be read or written.
bool CopiaScaglioniGenerici(int tipo);

// The brackets of kind `tipo` in the order of the table as the brackets window shows them, each
// known by its place in the table and its values as read: kind, weight and amount (the locale's
// separator, "" for a null). dao::Error when the table cannot be read.
std::vector<forms::DataGrid::Record> LeggiScaglioni(int tipo);
// Stores a row of the brackets window: over the row it is known by, or as a new row; afterwards
// the row holds what is stored. A cell still as it was shown keeps the value read; a changed number
// cell is stored as the locale reads it, a blank cell as null, any other text as typed (the table
// refuses it). A row another user changed since it was read is not written: the row becomes the
// one stored now and Modificata comes back; Cancellata for a row deleted meanwhile. dao::Error on
// a refusal, nothing written.
shared::Variazione ScriviScaglione(forms::DataGrid::Record& riga);

} // namespace details
