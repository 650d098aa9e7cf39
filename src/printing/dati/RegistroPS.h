#pragma once
// What a print adds to a declaration: the print date, the simplified-procedure register number
// with its stamp, and the box-47 duty summary of the printed articles.
#include "model/Modello.h"
#include "model/ModelloAperto.h"

#include <QDate>
#include <QString>

#include <array>

namespace printing {

// One slot of the duty summary: the amounts of one duty code and payment method.
struct SlotTributo {
    QString CodiceTributo = QStringLiteral("   "); // blank: free slot
    QString ModoPagamento = QStringLiteral(" ");
    double Importo = 0;

    bool operator==(const SlotTributo&) const = default;
};

struct DatiStampa {
    QString DataStampa;                              // print date of the sheets, dd/mm/yyyy
    QString TestoPS = QString(23, QLatin1Char(' ')); // register stamp of the declaration
    std::array<SlotTributo, 8> RiepilogoTributi;     // in the order the pairs first occur
    double TotaleTributi = 0;                        // every duty line, also one no slot took
};

// The print date of a sheet: DataRiferimento, today when it is 0, never before the declaration
// date `t`.BolDataDichiarazione (DataRiferimento keeps the result); DataStampa is it as dd/mm/yyyy.
void FissaDataStampa(DatiStampa& dati, const model::RecordTestata& t);

// Numbers the declaration `aperto` under the simplified procedure when it is printed in mode
// `modoStampa`: only with BolDFS "S" and while number or date is still 0. A zero date becomes
// `dataStampa`; a number already there is stored with it (SalvaNumeroPS), otherwise
// AssegnaNumeroPS gives one. Called outside any transaction (it may ask the user), RsTestata of
// the declaration printed on its row. False when the number could not be stored (the refusal
// shown): the print goes no further.
bool NumeraBollaPS(model::ModelloAperto& aperto, const QString& modoStampa, const QDate& dataStampa);
// In print modes "S" and "I", for a declaration that is not cumulative ("*", "A"): the last
// number of its register series (or of the series' group) plus 1, chosen and stored in a write
// transaction of its own; the question of a missing series or group is asked outside it, and a
// refusal is shown once it has ended. The series is never written.
bool AssegnaNumeroPS(model::ModelloAperto& aperto, const QString& modoStampa);
// In print modes "S" and "I": BolNumeroPS and BolDataPS of Testata into the header row.
bool SalvaNumeroPS(model::ModelloAperto& aperto, const QString& modoStampa);
// The register stamp of the declaration: the series' template (SspRiqA), "#" marking the number
// and six "?" the date, or "number series dd/mm/yy" when it has none.
QString TestoRiquadroPS(const model::RecordTestata& t);
// Adds duty line `linea` (1 to 8) of `r` (the article's duty lines) into the summary and the total.
void SommaTributoArticolo(DatiStampa& dati, const model::RecordTributi& r, int linea);
// Empties the summary and its total.
void PulisciRiepilogoTributi(DatiStampa& dati);

} // namespace printing
