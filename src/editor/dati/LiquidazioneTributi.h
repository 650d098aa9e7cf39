#pragma once
// Box 47 of an article: the arithmetic of the duty lines and the access to the article's row of
// ModelloTributi, which the duty window holds in edit (the record lock keeps other programs out)
// from its opening to CONFERMA or USCITA.

#include "model/ModelloAperto.h"

#include <QString>

namespace editor {

// ---- arithmetic of a line -----------------------------------------------------------------------

// A box as a number: "." or "," as the decimal separator; blank or not a number gives 0.
double ValoreCasella(const QString& testo);
// Two decimals, halves away from zero (as the pattern "#0.00" rounds).
double ArrotondaCentesimi(double valore);
// "#0.00" with the locale's decimal separator (also "0.00"; never "-0.00").
QString FormatoCentesimi(double valore);
// The calculation kind of a rate: its last character without trailing blanks when it is not a
// digit ("%" divides by 100); a blank for a digit or an empty text.
QString TipoCalcolo(const QString& aliquota);
// The rate as a number: the trimmed text up to its first "%".
double ValoreAliquota(const QString& aliquota);
// Amount of a line: base times rate, divided by 100 when the rate ends in "%", to the cent.
double ImportoTributo(const QString& base, const QString& aliquota);
// Amount of duty 990: what completes `totale` to the next whole multiple of `unita` (a whole
// unit when the total is one already).
double ImportoArrotondamento(double totale, double unita);
// The rounding unit of duty 990: settings section TRIBUTI, key 990; missing, blank, not a number
// or 0 gives 50.
double UnitaArrotondamento990();

// ---- the article's duty row ---------------------------------------------------------------------

// Opens ModelloTributi (Retry/Cancel on failure). False when it stays closed.
bool ApriTabellaTributi(model::ModelloAperto& aperto);
// Seeks the row of article `articolo` of the model of `aperto`, clears TributiArticolo (and
// with it the header's duty totals), reads the row or starts a new one and holds it in
// edit. False, after the wrappers' report, when the row cannot be held.
bool PrendiRigaTributi(model::ModelloAperto& aperto, int articolo);
// Stores TributiArticolo in the held row, or deletes the row when no line has a duty code, and
// with `totali` the header's totals (model::SalvaTotaliDalleRighe), in one transaction. Returns 0,
// or the error number of a refusal, already shown (a refusal of the program's own as
// dao::errNoCurrentRecord): the row keeps what it had and is held again at the next call.
int SalvaRigaTributi(model::ModelloAperto& aperto, int articolo, const model::TotaliInTransazione& totali = {});
// Drops the pending edit of the held row: nothing is written and the record lock is released.
void RilasciaRigaTributi(model::ModelloAperto& aperto);
// Sum of the stored totals of the duty rows of every stored article of model `chiave` (a total is
// read with "." or "," as its decimal separator; one that is not a number counts 0): the lines of
// an article never stored count nothing.
double TotaleTributiModello(qint32 chiave);

} // namespace editor
