#pragma once
// Table access of the detail windows that is not a whole lookup: the rows a window lists and the
// query a lookup list runs.

#include "shared/accesso/DbAccess.h"

#include <QString>

#include <functional>
#include <optional>

namespace model {
struct Modello;
}

namespace details {

// Rows of a code table of the customs tables in the order of its code: the code (or, with
// `codiceIso`, the country's ISO code) and the description of each. `nome` is one of the program's
// own table names. A row that cannot be read ends the rows.
void LeggiCodiciTabella(const QString& nome, bool codiceIso,
                        const std::function<void(const QString& codice, const QString& descrizione)>& riga);

// Prepares the package-type list of the lookup protocol on the descriptions that begin with
// `descrizione` (bound bounds: an apostrophe is looked up as typed).
void ImpostaRicercaTipiColli(const QString& descrizione);

// A package type (TabellaTipoColli of the clients database).
struct RecordTipoColli {
    QString codice;
    QString descrizione;      // TclDescrizioneLingua1
    bool zeroAmmesso = false; // a quantity of 0 allowed
    QString codiceDoganale;   // TclDescrizioneLingua6
};
// The package-type table on its key. dao::Error when it does not open (or the clients database
// was never opened).
shared::TabellaDati ApriTabellaTipiColli();
// The package type of code `codice` in that table; nothing when there is none. dao::Error when it
// cannot be read.
std::optional<RecordTipoColli> TrovaTipoColli(const shared::TabellaDati& tabella, const QString& codice);
// The rows of the package-type list prepared by ImpostaRicercaTipiColli, handed on in its order
// (code, description and zero allowed; a null flag is not allowed). dao::Error when the list
// cannot be read: the rows handed on so far stay.
void LeggiElencoTipiColli(const std::function<void(const RecordTipoColli&)>& riga);

// The safety and security row of the model in hand (RsSicur, by the model's key) read into its
// record; the record is left as it is when the model has none.
void CercaSicurezza(model::Modello& m);
// Starts the store of the model's safety and security row: its row in edit, or a new row with the
// model's key when it has none. 0, or the error number after the record wrappers' box.
int ApriScritturaSicurezza(qint32 chiave);
// Stores the row started by ApriScritturaSicurezza: 0, or the error number after the box.
int SalvaSicurezza();
// The description of the place of code `codice` (UNLOCODE, null-safe); "" when there is none.
QString DescrizioneLuogo(const QString& codice);

// Column flags of a certificate: 0 the column is not used, any other value used.
struct FlagCertificato {
    int Nazione = 0;
    int Anno = 0;
    int Identificativo = 0;
    int Quantita = 0;
    int Unimisura = 0;
    int Deroga = 0;
    int Postuma = 0;
    bool operator==(const FlagCertificato&) const = default;
};

// Reads the certificate `codice` (trimmed) of CERTIFICATI into `flag` (all 0 first). True when
// it is there, and for a blank code. The code is a bound value: an apostrophe is simply a
// character that no certificate has. A table that cannot be read finds nothing.
bool LeggiCertificato(const QString& codice, FlagCertificato& flag);

} // namespace details
