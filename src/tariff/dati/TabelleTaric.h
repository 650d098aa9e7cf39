#pragma once
// Table access of the customs tariff (code-table database): the code completed before a lookup,
// the hierarchical description of a code (TARICDES), the two searches of the tariff search
// window, the fiscal data of a code, the supplementary units, and the row of the tariff record
// window read and written. Every value is bound; the windows run no SQL of their own.
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/TabellaRecord.h"
#include "tariff/dati/RecordMenzione.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tariff {

// Rates stored as markers, never shown as a rate.
inline constexpr double MarcaIva8888 = 8888;
inline constexpr double MarcaIva9999 = 9999;
bool TassoMarcato(double tasso);

// Default validity of a code whose dates are not set: 01/01/2007 and 31/12/2099.
inline constexpr qint32 InizioPredefinito = 39083;
inline constexpr qint32 ScadenzaPredefinita = 73050;

// Opens the code-table database (shared::avvio.PercorsoTabdog) in the default workspace. Throws
// dao::Error when it cannot be opened.
shared::ArchivioDati ApriArchivioTaric();

// The code as every lookup takes it: trimmed, completed with "0" to 10 characters, cut at 10.
QString CompletaCodice(const QString& codice);

// The reads of the tariff search and of the record window, on the tariff database a window holds
// (ApriArchivioTaric); the same on the data layer's own database are in AccessoDiretto.h.

// DescrizioneTaric of each code (the text the search list shows: each line of each prefix of 2
// characters up to the code, shortest prefix first, followed by one blank) in parts, read at once
// (the rows of the code search): a part is the text of one prefix's lines, shared by every code of
// the prefix; a description is its parts one after the other. On a failure the message "ERRORE IN
// APERTURA DESCRIZIONI TARIC" once for each code and no parts.
std::vector<QStringList> PartiDescrizioniTaric(const shared::ArchivioDati& db, const QStringList& codici);
// The lines joined as the record window shows them: each followed by a line feed, then one pass
// turning every pair of blanks into one. On a failure the message above and an empty text.
QString DescrizioneGerarchica(const shared::ArchivioDati& db, const QString& codice);

// A code found by the code search.
struct CodiceTrovatoTaric {
    QString codice; // CODICE, 10 characters
    QString ivax;   // IVAX, DAZIOX as stored (one blank when empty)
    QString daziox;
    QString unita; // the description of the supplementary unit (empty when null)
};
// The code search: codes beginning with `codice` (shorter than `massimo`: LIKE), or equal to it
// (not shorter), with the subdivision "00" added for export; only codes in use unless `tutti`;
// only codes whose unit is a row of UNISUPPL; in code order; at most `limite` rows (-1: all).
// dao::Error when the query fails.
std::vector<CodiceTrovatoTaric> CercaCodiciTaric(const shared::ArchivioDati& db, const QString& codice, int massimo,
                                                 bool export_, bool tutti, int limite = -1);

// A line found by the description search.
struct RigaDescrizioneTaric {
    QString codice;      // CODICE of the TARICDES line
    QString descrizione; // its Descrizione through NullStr
};
// The word searched from the text typed: the whole text, untrimmed, cut just after its first
// blank at the second character or later.
QString ParolaDescrizione(const QString& testo);
// The description search: every TARICDES line holding `parola` as typed (case ignored), in the
// order of code and line; at most `limite` rows (-1: all). dao::Error when the query fails.
std::vector<RigaDescrizioneTaric> CercaDescrizioniTaric(const shared::ArchivioDati& db, const QString& parola,
                                                        int limite = -1);

// The fiscal data of a code: its unit's name and the VAT and duty texts; all empty when the code
// has no row, its unit is not in UNISUPPL or the query fails.
struct DatiFiscaliTaric {
    QString unita, ivax, daziox;
};
DatiFiscaliTaric LeggiDatiFiscali(const shared::ArchivioDati& db, const QString& codice);

// The items of the unit list: CODICE, one blank, Descrizione, in code order; none when the table
// cannot be read. A unit whose code is blank is not offered.
QStringList UnitaSupplementari(const shared::ArchivioDati& db);

// The TARIC row as the record window reads it: every field of TaricCorrente, the mention of the
// direction in hand, a marker rate as 0 with the marker kept aside, the default validity for
// dates not set.
struct LetturaTariffa {
    shared::RecordTaric record;
    double ivaSalvata = 0;
    double dazioSalvato = 0;
};
LetturaTariffa LeggiRigaTariffa(const shared::RigaTabella& riga, bool export_);
// The record of a code TARIC does not hold: fixed texts blank, the rest empty or 0.
shared::RecordTaric TariffaVuota();

// The lines of the mention list: each mention's code padded to 10, " - ", its 13 texts trimmed
// and joined, in code order. Nothing when TabellaMenzioni cannot be read.
std::optional<QStringList> ElencoMenzioniTaric();

} // namespace tariff
