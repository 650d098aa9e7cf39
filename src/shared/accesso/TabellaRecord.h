#pragma once
// The table of a record editor: one table recordset on one index, positioned by Seek; its rows
// read as field values; a row written (changed, or added when its key is missing) in one
// transaction and deleted, every refusal reported in the record wrappers' form.
#include "shared/servizi/Maniglie.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace shared {

struct Errore;

// The fields of one row by name, in the order they were set (a field not there reads as null).
class RigaTabella {
public:
    QVariant operator[](const QString& campo) const;
    void imposta(const QString& campo, const QVariant& valore);
    const std::vector<std::pair<QString, QVariant>>& campi() const { return campi_; }

private:
    std::vector<std::pair<QString, QVariant>> campi_;
};

// What became of a row between the moment a window showed it and its write.
enum class Variazione {
    Nessuna,    // still as shown
    Modificata, // changed by another user
    Inserita,   // found under a key whose row was never read here: added by another user
    Cancellata, // deleted meanwhile by another user
};

// The row a window shows, as it was read, so that a write goes ahead only while the stored row is
// still so: a change another user made in between is never written over.
class RigaMostrata {
public:
    // The row of `chiave` shown, its fields as read.
    void Letta(const QVariantList& chiave, const RigaTabella& riga);
    // `chiave` offered as a new key: no row had it.
    void Assente(const QVariantList& chiave);
    // Nothing shown: a write adds a row of its own only.
    void Dimentica();
    // What became of the row a write of `chiave` meets: `rs`, a recordset of the table access,
    // stands on it when `trovata` (put in edit first, so that its values are read again under the
    // record lock). Under a key other than the one read (a new key, nothing shown, a key box
    // changed in change mode) a row found is not one the window showed: Inserita; none, Nessuna.
    template <class Recordset>
    Variazione Confronta(const QVariantList& chiave, Recordset& rs, bool trovata) const
    {
        return Confronto(chiave, trovata, [&rs](const QString& campo) { return rs.field(campo).value(); });
    }

private:
    Variazione Confronto(const QVariantList& chiave, bool trovata,
                         const std::function<QVariant(const QString& campo)>& valore) const;
    enum class Stato { Nulla, Letta, Assente };
    Stato stato_ = Stato::Nulla;
    QVariantList chiave_;
    RigaTabella riga_;
};

// The box of a write refused because another user changed the record since it was shown:
// "RECORD MODIFICATO DA UN ALTRO UTENTE" (INSERITO, CANCELLATO), the context line, and that
// nothing was stored. Returns RigaVariata.
constexpr int RigaVariata = -2;
int AvvisoVariazione(Variazione v, const QString& contesto);

// The hourglass for the time of an object: a lookup that may take a while (a wait for a file
// another program is writing shows it by itself, through the data layer).
class Clessidra {
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    bool attiva_ = false;
};

// How a write takes a step refused.
enum class Scrittura {
    Rigorosa,   // the first refusal ends the write, rolled back
    Tollerante, // a transaction that does not begin, a seek or a field refused is passed over: the update decides
};

class TabellaRecord {
public:
    TabellaRecord();
    ~TabellaRecord();
    TabellaRecord(const TabellaRecord&) = delete;
    TabellaRecord& operator=(const TabellaRecord&) = delete;

    // Opens `tabella` of `db` on the index `indice`. A failure asks Retry/Cancel under `titolo`
    // (error number, ": ", description); Retry opens again. False once cancelled.
    bool Apri(const ArchivioDati& db, const QString& tabella, const QString& indice, const QString& titolo);
    // Closes the table when it was opened.
    void Chiudi();
    bool Aperta() const { return bool(rs_); }

    // The rows of the table, counted now; none when the table cannot be read (another program
    // holding the file).
    std::optional<int> Totale() const;
    // Seek on the index ("=", ">=", ">", "<=", "<") with the key's leading parts; true when a row was
    // found, which is then the current row. A table that cannot be read finds nothing.
    bool Cerca(const QString& operatore, const QVariantList& chiave);
    // The same, dao::Error when the table cannot be read (a row not known to be missing).
    bool CercaRiga(const QString& operatore, const QVariantList& chiave);
    // The current row, every field.
    RigaTabella Riga() const;
    // The rows from the one found by a seek to the end, in the order of the index, counted; none
    // when the table cannot be read.
    std::optional<int> Conta(const QString& operatore, const QVariantList& chiave);
    // The row found by a seek and every row after it in the order of the index.
    std::vector<RigaTabella> Elenco(const QString& operatore, const QVariantList& chiave);

    // Writes the row of `chiave` in one transaction: the row found is changed; when there is none
    // a row is added with chiave[0] in the field `campoChiave`. `campi(nuova)` gives the fields to
    // set. A refusal at any step (Edit, AddNew, a field, the Update, the commit) is reported in the
    // wrappers' form with `contesto` and rolled back. With `mostrata`, a row that is no longer as
    // shown is not written: AvvisoVariazione tells it, rolled back, RigaVariata. 0, or the error
    // number. The hourglass is shown for the time of the write.
    int Scrivi(const QVariantList& chiave, const QString& campoChiave,
               const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto,
               const RigaMostrata* mostrata = nullptr);
    // Scrivi's steps, showing nothing: the refusal, or the change met (nothing written). A
    // tolerant write reports a refused Edit or AddNew as the update's error.
    Errore ScriviRiga(const QVariantList& chiave, const QString& campoChiave,
                      const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto,
                      const RigaMostrata* mostrata, Variazione& variazione, Scrittura modo);
    // Deletes the row of `chiave` when it is there (EseguiDelete with `contesto`): inside a
    // transaction rolled back on a refusal, or outside any. 0 when deleted or missing.
    int Cancella(const QVariantList& chiave, const QString& contesto, bool inTransazione);

private:
    TabellaDati rs_;
};

} // namespace shared
