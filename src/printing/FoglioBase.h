#pragma once
// The base sheet of a declaration: header boxes A and 1 to 30, the block of article 1, box 47 with
// boxes 48, 49 and B, and the footer boxes 50 to 54, C and D, on the pre-printed form.
#include "model/Modello.h"
#include "model/ModelloAperto.h"
#include "printing/LavoroStampa.h"
#include "printing/Tracciato.h"

#include <QDate>
#include <QString>

#include <span>

namespace printing {

// What the lines of the base sheet read: the records as prepared and the values prepared apart.
struct ValoriBase {
    const model::RecordTestata& t;
    const model::RecordPiede& p;
    const model::RecordTributi& tr;
    QString PivaEsportatore; // 16
    QString PivaDichiarante; // 16
    QString Moneta;          // currency symbol of box 22, 3
    QString Conto;           // account of box 48, 6
    QString Controllo;       // its check character, 1
    QString DataLimite;      // 8
    QString DataStampa;      // 10
    qint32 chiave = 0;
};

// The header lines (1 to 26) and the lines below the article block (1 to 28) as tables.
std::span<const CampoRiga<ValoriBase>> CampiTestataBase();
std::span<const CampoRiga<ValoriBase>> CampiPiedeBase();
inline constexpr int RigheTestataBase = 26;
inline constexpr int RighePiedeBase = 28;

// ---- Rules that prepare the printed values

// A text with a date mask filled from `data` (dd/mm/yyyy) with "?" placeholders; blank stays.
template <class T>
void CompilaMaschera(T& campo, const QString& data)
{
    QString testo = campo.str();
    if (shared::TrimSpazi(testo).isEmpty())
        return;
    shared::CompilaData(testo, data, QStringLiteral("?"));
    campo = testo;
}
// The date masks of boxes A, 9 and 50 (place and date).
void CompilaDateBase(model::RecordTestata& t, model::RecordPiede& p, const QString& data);
// A VAT number as printed: trimmed, "0" when empty (`zero`), the national prefix in front of one
// shorter than 12 characters that lacks it; 16 characters.
QString PivaStampata(const QString& piva, bool zero);
// Box 2 or 8 of a party without client code: street, postcode and town of the print addresses;
// lines 3 and 4 move up when line 2 is blank.
void IndirizzoParte(model::Testo<35>& riga2, model::Testo<35>& riga3, model::Testo<35>& riga4, model::Testo<35>& riga5,
                    const QString& via, const QString& cap, const QString& localita);
void IndirizziBase(model::RecordTestata& t, const model::RecordIndirizziStampa& ind);
// The numbers of boxes 3, 4, 5, 6, 12, 22 and 23, from the values as read (whole where their
// fields could not hold them); box 23, the rate, rounded to its box. A number its box does not hold
// whole is added to `nonInteri`, as the print says it.
void NumeriTestata(model::RecordTestata& t, QStringList* nonInteri = nullptr);
// The register stamp in box A, box C or both, and the advance-notice number of box 28.
void TimbroPS(model::RecordTestata& t, model::RecordPiede& p, const QString& testoPS);
// Box 30: blank under the simplified procedure, else a blank and the procedure letter.
void Localizzazione(model::RecordTestata& t);
// Box 48: the account number right-aligned in 6 (blank when not a number) and its check character.
QString NumeroConto(const QString& conto);
QString ControlloConto(const QString& conto);
// Box 50 blank but for place and date when the declaration is not a transit.
void Riquadro50(const model::RecordTestata& t, model::RecordPiede& p);
// Box D line 2: the document released, or blank when a former one is named there.
void FirmaD2(const model::RecordTestata& t, model::RecordPiede& p);
// Box 52's second line: "/" when blank. Box D seals: blank when a number that is 0 as a whole.
void Garanzia2(model::RecordPiede& p);
void Piombi(model::RecordPiede& p);
// The limit date dd/mm/yy; eight blanks when there is none.
QString DataLimite(const QDate& data);
// The currency symbol of box 22; blank when the code is not found.
QString SimboloMoneta(const QString& codice);

// Prints the base sheet of ChiaveModello, RsTestata on its row: in-use check, printer and page,
// header and footer read again, print file, register number in its own transaction, the lines,
// the end of the page and the hand-off.
void StampaModelloBase(LavoroStampa& lavoro);

} // namespace printing
