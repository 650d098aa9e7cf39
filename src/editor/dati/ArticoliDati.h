#pragma once
// Table access of the articles window: the rows of one article in the article, duty-line and
// documents tables written, inserted, moved to another number or deleted, and the stored rows the
// totals read.

#include "model/Modello.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace model {
struct ModelloAperto;
} // namespace model

namespace editor {

// The record wrappers' report of a refused step: operation line, title and context word.
struct PassoRighe {
    QString riga;
    QString titolo;
    QString contesto;
    shared::Errore rifiuto; // a refusal worded already (the header's totals): shown as it stands
};

// The header's totals put into the header as stored, inside the write that changed the rows
// (model::SalvaTotaliDalleRighe): a refusal rolls the whole write back.
using TotaliRighe = model::TotaliInTransazione;

// Gives the duty-line, documents and article rows of article `da` of model `chiave` the number
// `a` (a row that does not exist is not moved). The number `a` must be free. On a refusal
// (dao::Error, 3260 for a row held by another program) `passo` names the step.
void SpostaRigheArticolo(qint32 chiave, int da, int a, PassoRighe& passo);
// Moves the rows of articles `primo` to `ultimo` of model `chiave` up one (`verso` above 0, the
// last first) or down one (the first first); the number each takes must be free as it moves. On
// a refusal `passo` names the step.
void SpostaArticoli(qint32 chiave, int primo, int ultimo, int verso, PassoRighe& passo);

// Deletes the article, duty-line and documents rows of article `n` of model `chiave` (those
// that exist). On a refusal `passo` names the step.
void CancellaRigheArticolo(qint32 chiave, int n, PassoRighe& passo);

// Deletes article `n` of model `chiave` and moves each following one, up to `ultimo`, down one,
// and writes the header's totals: in one transaction, all or nothing. On a refusal (dao::Error)
// `passo` names the step.
void EliminaArticolo(qint32 chiave, int n, int ultimo, const TotaliRighe& totali, PassoRighe& passo);

// Deletes the duty-line rows of model `chiave` whose article has no row: the lines of an article
// never stored. Throws dao::Error on a refusal.
void CancellaTributiSenzaArticolo(qint32 chiave);

// Inserts an article at the current one: the duty lines of articles never stored go, articles
// `ultimo` down to it move up one, `prepara` readies the new article in the model, its row is
// added from the model and the header's totals are written; in one transaction, all or nothing. A refused field is
// shown, and throws as the whole write's refusal. On a refusal no row stays in edit, dao::Error is thrown and `passo`
// names the step.
void InserisciArticolo(model::ModelloAperto& aperto, int ultimo, const std::function<void()>& prepara,
                       const TotaliRighe& totali, PassoRighe& passo);

// Writes the current article's row from the model (changed, or added when missing), with
// `documenti` its documents row first (added with the model key and the article number when
// missing; the update's result goes to RispostaMsgBox), and the header's totals, in one
// transaction: all or nothing.
// A refused field is shown and the write goes on. Every other refusal is shown in the record
// wrappers' form under "DOCUMENTI ALLEGATI" or "DATI DELL'ARTICOLO", once the transaction has
// been rolled back. True when stored; false too when a table is not open.
bool ScriviArticoloCorrente(model::ModelloAperto& aperto, bool documenti, const TotaliRighe& totali);

// The fields of a stored article that the totals add; a field that cannot be read is empty.
struct RigaTotali {
    int articolo = 0;
    std::optional<double> colli1, colli2, lordo, netto, secondaUnita;
    std::optional<QString> moneta;
    std::optional<double> cambio, importoLit, importoVal, statistico;
};

// The stored articles of model `chiave` in article order. Throws dao::Error when the table
// cannot be read.
void LeggiRigheTotali(qint32 chiave, const std::function<void(const RigaTotali&)>& riga);

// Positions the model's article recordset on article `articolo` of model `chiave`: true when the
// row exists. Throws dao::Error when the table cannot be read.
bool TrovaArticolo(model::TabelleModello& tabelle, qint32 chiave, int articolo);

} // namespace editor
