#pragma once
// Table access of the articles window: the rows of one article in the article, duty-line and
// documents tables moved to another number or deleted, and the stored rows the totals read.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace model {
struct TabelleModello;
}

namespace editor {

// The record wrappers' report of a refused step: operation line, title and context word.
struct PassoRighe {
    QString riga;
    QString titolo;
    QString contesto;
};

// Gives the duty-line, documents and article rows of article `da` of model `chiave` the number
// `a` (a row that does not exist is not moved). The number `a` must be free. On a refusal
// (dao::Error, 3260 for a row held by another program) `passo` names the step.
void SpostaRigheArticolo(qint32 chiave, int da, int a, PassoRighe& passo);

// Deletes the article, duty-line and documents rows of article `n` of model `chiave` (those
// that exist). On a refusal `passo` names the step.
void CancellaRigheArticolo(qint32 chiave, int n, PassoRighe& passo);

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
