#pragma once
// Catalogue entry of the model in hand, its field selection and the output folder of the print.

#include "model/Testo.h"
#include "platform/os/newfile.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/servizi/Errore.h"
#include "shared/servizi/Stato.h"

#include <QString>
#include <optional>

namespace model {

struct Modello;
struct TabelleModello;

struct RecordDichiarante {
    QString DicNome;
    QString DicAWB;         // "S": the entry's models handle air waybills
    Testo<100> CmpTesta;    // field-selection letters of the header boxes
    Testo<100> CmpCorpo;    // of the article boxes
    Testo<100> CmpPiede;    // of the footer boxes
    Testo<12> DicUtenteDes; // EDI user's description

    bool operator==(const RecordDichiarante&) const = default;
};

// Settings key of the output folder of the print files (section PATH). Blank: the folder
// "documenti" in the company's data folder. A "%" marks the place of the EDI user's folder.
inline constexpr const char* SezioneCartellaDocumenti = "PATH";
inline constexpr const char* ChiaveCartellaDocumenti = "DOCUMENTI";

// Loads the catalogue entry (TipoImEx, CodiceDichiarante) with its EDI user, the header's series
// and authorisation, and prepares the output folder. A catalogue table that cannot be opened
// leaves them cleared and comes back as its refusal ("ERRORE IN APERTURA TABELLA MODELLI"), as does
// a register-series table that cannot be read ("ERRORE IN APERTURA TABELLA SERIE PS": no series
// number); a failure of the data layer past the opening is thrown as dao::Error.
shared::Errore LeggiDichiarante(Modello& m);
// The register series left by the last catalogue entry or header read, whichever window read it:
// the declaration search opens its register list on that series' discharge group.
struct SerieLetta {
    QString BolSeriePS;
};
inline SerieLetta serieLetta;
SARVEL_STATO(serieLetta);
// Puts the register-series number of `serie` into MeccanograficoPS: cleared, and the refusal
// "ERRORE IN APERTURA TABELLA SERIE PS" returned, when the series table cannot be read.
shared::Errore LeggiSeriePS(Modello& m, const QString& serie);
// The three selection strings of a catalogue entry as last read from it or stored into it by this
// program: a store goes ahead only while the entry still holds them.
struct CampiModello {
    Testo<100> CmpTesta;
    Testo<100> CmpCorpo;
    Testo<100> CmpPiede;
    bool letti = false; // false: nothing read (a new entry not stored yet): a store writes no row

    bool operator==(const CampiModello&) const = default;
};
// The selection strings stored in the entry (TipoImEx, `codice`); nothing when no entry has the
// code. dao::Error when the table cannot be read.
std::optional<CampiModello> LeggiCampiModello(const QString& codice);
// Stores CmpTesta, CmpCorpo and CmpPiede in the entry (TipoImEx, `codice`), the entry the
// field-selection windows show, in one transaction under the row's lock, only while the entry
// still holds `letti`: otherwise nothing is written and what became of the entry comes back
// (Modificata, Cancellata; Inserita when nothing was read and another copy stored an entry under
// the code). Written, `letti` takes the strings stored. No entry with the code and nothing read:
// nothing written, Nessuna (the entry panel stores them with the new entry). A refusal of the
// database (the row held by another copy) goes to the caller as dao::Error.
shared::Variazione SalvaCampiModello(const Modello& m, const QString& codice, CampiModello& letti);
// Sets CartellaDocumenti (ending with "/") and creates its last level when missing; false when
// the folder does not exist and cannot be created.
bool CreaCartellaDichiarante(Modello& m);
// Every documents folder the setting can give (each user's folder where it holds "%"), as
// CreaCartellaDichiarante would set them, ending with "/"; none is created.
QStringList CartelleDocumenti();
// Deletes the print file `file`, unless it was produced for EDI sending (an EDI user and print mode
// `modoStampa` "I"), only while it is the file `scritto` names as the print wrote it, unchanged
// (never a file put under the name since: a document the user saved there, another computer's
// print kept in a shared folder; an unknown `scritto` deletes nothing); a file the user saved
// (FileSalvati) is never deleted, nor a file under the name `file` + "~" (the viewer removes the
// copy it wrote itself).
void CancellaFileGenerato(const Modello& m, const QString& file, const QString& modoStampa,
                          const os::FileIdentity& scritto);
// The user saved `file` (a rich-text document): from now on it is no print file to delete, as
// long as it still holds the saved document (a print written over it is a print file again).
void SegnaFileSalvato(Modello& m, const QString& file);
bool FileSalvato(const Modello& m, const QString& file);

} // namespace model
