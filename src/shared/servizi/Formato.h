#pragma once
// Numbers, texts and dates between the typed form (the locale's decimal separator), the form of
// records and printouts ("." as decimal separator, fixed widths) and the database values.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace shared {

// The value as a number: numbers as they are; texts trimmed, with "." or "," as the decimal
// separator whatever the locale (never as a thousands separator: "1.234" is 1.234 and
// "1.234,5" no number). False for a null, a blank text or a text that is no number.
bool LeggiNumero(const QVariant& valore, double& numero);
// The same for a text in UTF-8 (a column's text as a read hands it over), without making a QString
// of it when it is ASCII.
bool LeggiNumero(QByteArrayView utf8, double& numero);
// The value as a date: a date, a day serial (0 = 30/12/1899) or a text dd/mm/yyyy (also with
// "-" or "." and two-digit years); nothing when it is not a date.
std::optional<QDate> LeggiData(const QVariant& valore);

// `valore` rounded to `decimali` decimals (0 or more), halves away from zero, from its shortest
// decimal form (the text that reads back as the same number), never from its binary value:
// 123456789012.95 to one decimal is 123456789013.0. "." as separator, no thousands separator, no
// "-" before a result that is zero.
QString ArrotondaDecimali(double valore, int decimali);
// Two decimals in modes 0 and 1, up to five in mode 2, "." as separator; "" for a blank value
// and for zero in mode 0.
QString FormattaNumero(const QVariant& valore, int modo);
// Up to six decimals with "."; for zero "0" when `zero` is not 0, otherwise "".
QString FormattaDecimali(const QVariant& valore, int zero);
// Up to six decimals with the locale's separator, never beginning or ending with it.
QString FormattaImporto(const QVariant& valore);
// A stored amount as a box shows it: at least `decimali` decimals, and every further decimal it
// holds (never rounded: a box confirmed unchanged gives back the value stored), the locale's
// separator, no "-0".
QString TestoValoreIntero(double valore, int decimali);
// The first "," turned into ".".
QString VirgolaPunto(const QString& testo);
// The first foreign decimal separator turned into the locale's; "0" for a blank text.
QString SeparatoreLocale(const QString& testo);
// Blanks (only blanks, as the platform's Trim: other white space is kept) removed at both ends,
// or at the end only. Never a null text.
QString TrimSpazi(const QString& testo);
QString RTrimSpazi(const QString& testo);
// The same part of the text as TrimSpazi, without a copy.
QStringView SenzaSpazi(QStringView testo);
// The trimmed text right-aligned in `larghezza` columns (os::columnCount) with blanks; a longer text
// is left as it is.
QString AllineaDestra(const QString& testo, int larghezza);
// The trimmed number with zeros in front up to `larghezza`; a zero, blank or non-number is left
// as it is.
QString ZeriSinistra(const QString& testo, int larghezza);
// Day, month ("00") and year ("0000") of a date value; one blank when it is not a date.
QString EstraiGiorno(const QVariant& valore);
QString EstraiMese(const QVariant& valore);
QString EstraiAnno(const QVariant& valore);
// A stored date as it is shown, in `formato` (a Qt date pattern, month and day names in Italian);
// the empty text for a date never set: null, not a date, or the date value 0 (30/12/1899).
QString TestoData(const QVariant& valore, const QString& formato = QStringLiteral("dd/MM/yyyy"));
// A date in the long form, in Italian whatever the system's locale: "martedì 15 dicembre 2026".
QString DataEstesa(const QDate& data);
// Writes the date dd/mm/yyyy into the placeholder pairs of a print mask (changed in place and
// returned); one blank, mask untouched, when mask, date or placeholder is blank.
QString CompilaData(QString& maschera, const QString& data, const QString& segnaposto);
// The three characters after the last folder separator of a path (the document prefix).
QString NomeBreve(const QString& percorso);
// The largest and the smallest of two or three values (an invalid `c` counts as not given);
// numbers compare as numbers, texts as texts.
QVariant Massimo(const QVariant& a, const QVariant& b, const QVariant& c = QVariant());
QVariant Minimo(const QVariant& a, const QVariant& b, const QVariant& c = QVariant());

} // namespace shared
