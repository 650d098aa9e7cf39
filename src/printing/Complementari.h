#pragma once
// The complementary sheets of a declaration: the articles after the first, three to a sheet, with
// the duty lines of their articles, the duty summary of the declaration so far and box C.
#include "model/Modello.h"
#include "model/ModelloAperto.h"
#include "printing/LavoroStampa.h"
#include "printing/Tracciato.h"

#include <QString>

#include <span>

namespace printing {

// What the header lines of a sheet read.
struct ValoriComplementare {
    const model::RecordTestata& t;
    qint32 chiave = 0;
};
std::span<const CampoRiga<ValoriComplementare>> CampiTestataComplementare();
inline constexpr int RigheTestataComplementare = 6;

// Sheets for `articoli` articles: the whole part of (articoli + 1) / 3.
int NumeroFogli(int articoli);
// Article of place `posto` (1 to 3) of sheet `foglio` (from 1).
int ArticoloDelPosto(int foglio, int posto);
// Line `riga` (1 to 13) of the cross over a place without an article.
QString RigaCroce(int riga);
// Duty line `k` of an article: code, base, rate and amount, a blank and the payment (35 columns).
QString RigaTributoArticolo(const model::RecordTributi& tributi, int k);
// The article's total right-aligned in 11 from column 23, a blank and its payment (35 columns).
QString TotaleTributoArticolo(const model::RecordTributi& tributi);
// An amount of the summary: its plain number text ("0.00" for 0) right-aligned in 10.
QString ImportoRiepilogo(double importo);
// A summary slot at columns 37-52: 16 blanks when free.
QString SlotRiepilogo(const SlotTributo& slot);
// Lines 1 to 9 of duty block A (two articles) and of block B (the third article, the summary and
// box C).
QString RigaBloccoA(const model::RecordTributi& primo, const model::RecordTributi& secondo, int riga);
QString RigaBloccoB(const DatiStampa& dati, const model::RecordTributi& terzo, const model::RecordPiede& p, int riga);

// Prints the complementary sheets of ChiaveModello, RsTestata on its row, into one print file.
void StampaComplementari(LavoroStampa& lavoro);

} // namespace printing
