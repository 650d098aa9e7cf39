#pragma once
// What a print adds to a declaration: the print date, the simplified-procedure register number
// with its stamp, and the box-47 duty summary of the printed articles.
#include "model/Modello.h"
#include "model/ModelloAperto.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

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

// What a print stored in the header row: the register number and date as the row and the model held
// them before, and as the print wrote them.
struct NumeroPSDato {
    QVariant numeroPrima, dataPrima; // the row's own values
    qint32 numeroModello = 0;        // the model's
    QDate dataModello;
    qint32 numero = 0; // written
    QDate data;
};

// The print date of a sheet: DataRiferimento, today when it is 0, never before the declaration
// date `t`.BolDataDichiarazione (DataRiferimento keeps the result); DataStampa is it as dd/mm/yyyy.
void FissaDataStampa(DatiStampa& dati, const model::RecordTestata& t);

// Numbers the declaration `aperto` under the simplified procedure when it is printed in mode
// `modoStampa`: only with BolDFS "S" and while number or date is still 0. A zero date becomes
// `dataStampa`; a number already there is stored with it (SalvaNumeroPS), otherwise
// AssegnaNumeroPS gives one. Called outside any transaction (it may ask the user), RsTestata of
// the declaration printed on its row. Nothing is stored before `pronto` (when given) has answered
// true, after every question: false there stops it with nothing stored, the model as it was. False
// when the number could not be stored (the refusal shown) or `pronto` refused: the print goes no
// further. What it stored goes into `dato` (RestituisciNumeroPS gives it back).
bool NumeraBollaPS(model::ModelloAperto& aperto, const QString& modoStampa, const QDate& dataStampa,
                   const std::function<bool()>& pronto = {}, std::optional<NumeroPSDato>* dato = nullptr);
// In print modes "S" and "I", for a declaration that is not cumulative ("*", "A"): the last
// number of its register series (or of the series' group) plus 1, chosen and stored in a write
// transaction of its own; the question of a missing series or group is asked outside it, and a
// refusal is shown once it has ended. The series is never written. `pronto` and `dato` as above.
bool AssegnaNumeroPS(model::ModelloAperto& aperto, const QString& modoStampa, const std::function<bool()>& pronto = {},
                     std::optional<NumeroPSDato>* dato = nullptr);
// In print modes "S" and "I": BolNumeroPS and BolDataPS of Testata into the header row.
bool SalvaNumeroPS(model::ModelloAperto& aperto, const QString& modoStampa,
                   std::optional<NumeroPSDato>* dato = nullptr);
// Gives back what a print stored (`dato`): the header row takes its number and date as they were,
// in one write, only while it still holds what the print wrote (another program's since stays);
// the model takes its own back. A refusal is shown.
void RestituisciNumeroPS(model::ModelloAperto& aperto, const NumeroPSDato& dato);
// The register stamp of the declaration: the series' template (SspRiqA), "#" marking the number
// and six "?" the date, or "number series dd/mm/yy" when it has none.
QString TestoRiquadroPS(const model::RecordTestata& t);
// Adds duty line `linea` (1 to 8) of `r` (the article's duty lines) into the summary and the total.
void SommaTributoArticolo(DatiStampa& dati, const model::RecordTributi& r, int linea);
// Empties the summary and its total.
void PulisciRiepilogoTributi(DatiStampa& dati);

} // namespace printing
