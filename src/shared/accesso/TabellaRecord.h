#pragma once
// The table of a record editor: one table recordset on one index, positioned by Seek; its rows
// read as field values; a row written (changed, or added when its key is missing) in one
// transaction and deleted, every refusal reported in the record wrappers' form.
#include "platform/dao/dao.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace shared {

// The fields of one row by name, in the order they were set (a field not there reads as null).
class RigaTabella {
public:
    QVariant operator[](const QString& campo) const;
    void imposta(const QString& campo, const QVariant& valore);
    const std::vector<std::pair<QString, QVariant>>& campi() const { return campi_; }

private:
    std::vector<std::pair<QString, QVariant>> campi_;
};

class TabellaRecord {
public:
    TabellaRecord();
    ~TabellaRecord();
    TabellaRecord(const TabellaRecord&) = delete;
    TabellaRecord& operator=(const TabellaRecord&) = delete;

    // Opens `tabella` of `db` on the index `indice`. A failure asks Retry/Cancel under `titolo`
    // (error number, ": ", description); Retry opens again. False once cancelled.
    bool Apri(const std::shared_ptr<dao::Database>& db, const QString& tabella, const QString& indice,
              const QString& titolo);
    // Closes the table when it was opened.
    void Chiudi();
    bool Aperta() const { return bool(rs_); }
    // The recordset, for a window that reads or walks it itself; null while closed.
    dao::Recordset* Tabella() const { return rs_.get(); }

    // The rows of the table, counted now.
    int Totale() const;
    // Seek on the index ("=", ">=", ">", "<=", "<") with the key's leading parts; true when a row was
    // found, which is then the current row.
    bool Cerca(const QString& operatore, const QVariantList& chiave);
    // The current row, every field.
    RigaTabella Riga() const;
    // Every field of the row `rs` stands on.
    static RigaTabella RigaDi(dao::Recordset& rs);
    // The row found by a seek and every row after it in the order of the index.
    std::vector<RigaTabella> Elenco(const QString& operatore, const QVariantList& chiave);

    // Writes the row of `chiave` in one transaction: the row found is changed; when there is none
    // a row is added with chiave[0] in the field `campoChiave`. `campi(nuova)` gives the fields to
    // set. A refusal at any step (Edit, AddNew, a field, the Update, the commit) is reported in the
    // wrappers' form with `contesto` and rolled back. 0, or the error number.
    int Scrivi(const QVariantList& chiave, const QString& campoChiave,
               const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto);
    // Deletes the row of `chiave` when it is there (EseguiDelete with `contesto`): inside a
    // transaction rolled back on a refusal, or outside any. 0 when deleted or missing.
    int Cancella(const QVariantList& chiave, const QString& contesto, bool inTransazione);

private:
    std::unique_ptr<dao::Recordset> rs_;
};

} // namespace shared
