#pragma once
// The party list of the party search: its query from the filter boxes, the class and the sort,
// and its rows; the party table as the party entry opens it and adds to it.
#include "platform/dao_values/dao_values.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/ElenchiRicerca.h"

#include <QString>

#include <vector>

namespace parties {

// Class filter of the options "Operativi", "Contabili", "Tutti".
enum ClasseFiltro : int { ClasseOperativi = 0, ClasseContabili = 1, ClasseTutti = 2 };

// What the search asks for: the filter texts as typed (trimmed here), the class, the sort column
// (0 to 8 of the list) and the mouse button (1 ascending, any other descending).
struct FiltriAnagrafiche {
    QString codice;  // VAT number or fiscal code
    QString ragione; // company name
    QString cap;
    QString provincia;
    QString nazione;
    int classe = ClasseTutti;
    int colonna = 0;
    int tasto = 1;
};

// Columns of the list and the fields they sort on (column 0: the code).
constexpr int ColonneAnagrafiche = 9;
QString CampoOrdine(int colonna);

// The query: every filter a prefix match with its values bound (a range of the column, which its
// index serves, and `LIKE ? ESCAPE '\'`, so "%", "_" and "\" typed in a box match themselves);
// the code matched against the VAT number when the nation is foreign or the code numeric, else
// against the fiscal code, and against the fiscal code too in the first case, where a foreign
// party's code is kept; operative parties are those with a blank or missing class. The columns read: CliCodice,
// CliRagSoc, CliIndirizzo, CliLocalita, Clicap, CliProvincia, CliPartitaIva, CliCodiceFiscale, CliNazione, CliTelefono,
// CliContabile.
shared::QueryElenco QueryAnagrafiche(const FiltriAnagrafiche& filtri, const QString& nazioneNazionale);
// The same rows in the same order, read as the filters' selectivity asks when the list is in the
// code's order: a page of a filter that `soglia` rows or more pass walks the code's index and
// stops at its last row; below that the rows are found through the filters' indexes and sorted
// (few). The matches are counted up to `soglia` first, through the filters' indexes.
constexpr int SogliaPercorsoCodice = 5000;
// That count: no SQL when the list is in another order or no filter is a prefix.
shared::QueryElenco ConteggioAnagrafiche(const FiltriAnagrafiche& filtri, const QString& nazioneNazionale,
                                         int soglia = SogliaPercorsoCodice);
// Where a walk starts when the code or VAT number is given: the least code (the greatest, from the
// top) in each range of the identifier, read from the identifier's indexes alone.
std::vector<shared::QueryElenco> EstremiAnagrafiche(const FiltriAnagrafiche& filtri, const QString& nazioneNazionale);
// That query on the parties database `db`, where the count and the walk's start are read.
shared::QueryElenco QueryAnagrafiche(const shared::ArchivioDati& db, const FiltriAnagrafiche& filtri,
                                     const QString& nazioneNazionale, int soglia = SogliaPercorsoCodice);

// The nine cells of a row of the query above, joined by `separatore`: code right-aligned in 6,
// VAT number (fiscal code when blank), name, address, postcode, locality, province, nation,
// telephone.
QString RigaAnagrafica(const dao::TextRow& r, const QString& separatore);

// The list's row maker: RigaAnagrafica with `separatore`.
shared::CreaRiga CreaRigaAnagrafica(const QString& separatore);

// The party table Clienti of the parties database on its primary index. Throws dao::Error
// "Database delle anagrafiche non aperto." when that database was never opened.
shared::TabellaDati ApriTabellaClienti();
// Closes the party table when open (a failure is traced and passed over) and lets it go.
void ChiudiTabellaClienti(shared::TabellaDati& clienti);

// Codes from this one up are kept apart and never counted for the next code.
constexpr qint32 CodiceRiservato = 1999999999;

// Adds the party `c` to Clienti with the next free code (into c.CliCodice), its acronym the first
// 20 characters of its name, in one transaction begun before the highest code is read: no other
// program adds a party in between. A refusal at any step is shown in the record wrappers' form
// with `contesto` and rolled back, c.CliCodice 0. True when stored.
bool AggiungiCliente(const shared::TabellaDati& clienti, shared::RecordCliente& c, const QString& contesto);

} // namespace parties
