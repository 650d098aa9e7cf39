/*
 * Turns numbers, amounts and dates held as variants or text into display strings, and reads such
 * strings back. Reading goes through LeggiNumero and LeggiData, which report whether a value could
 * be read; the formatting functions then pick their own fallback, such as an empty text, the text
 * unchanged or avvio.Spazio. Rounding happens on decimal digits in ArrotondaDecimali, formatta
 * shapes those digits, and its callers finish off what it leaves. Some results use a point
 * whatever the locale and others the separator from SeparatoreDecimale, so the two kinds must not
 * be mixed.
 */
#include "platform/os/columns.h"
#include "shared/servizi/Formato.h"

#include "platform/dao_values/dao_values.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace shared {

namespace {

// Day 0 of dates kept as numbers: LeggiData adds a number of days to it, confronta counts days
// from it, and TestoData shows this very date as an empty text.
const QDate kDataZero = dao::zeroDate();

bool tipoTesto(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray ||
           v.metaType().id() == QMetaType::QChar;
}

// Digits of |x| rounded to `decimali` places with `sep`; trailing zeros of the decimals dropped
// down to `minimi`; the integer part is empty for 0 unless `zeroIntero`. No thousands separator.
QString formatta(double x, int decimali, int minimi, bool zeroIntero, const QString& sep)
{
    // The sign is taken off here and put back at the end, so that a value rounded to zero can lose
    // it.
    QString testo = ArrotondaDecimali(std::fabs(x), decimali);
    QString intera = testo;
    QString decimale;
    const qsizetype punto = testo.indexOf(QLatin1Char('.'));
    if (punto >= 0) {
        intera = testo.left(punto);
        decimale = testo.mid(punto + 1);
    }
    // With minimi 0 all the decimals may go: 12 with five places becomes "12" and an empty decimal
    // part.
    while (decimale.size() > minimi && decimale.endsWith(QLatin1Char('0')))
        decimale.chop(1);
    // Zero once rounded: no digit but 0 on either side (the sign goes with it).
    const auto cifraSignificativa = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    const bool nullo = std::none_of(intera.cbegin(), intera.cend(), cifraSignificativa) &&
                       std::none_of(decimale.cbegin(), decimale.cend(), cifraSignificativa);
    if (intera == QLatin1String("0") && !zeroIntero)
        intera.clear();
    QString risultato = intera;
    // The separator is added even when no decimal is left, giving "12." for 12. FormattaNumero
    // cuts it off and FormattaImporto completes it with two zeros, so both rely on it being there.
    if (decimali > 0)
        risultato += sep + decimale;
    if (x < 0 && !nullo)
        risultato.prepend(QLatin1Char('-'));
    return risultato;
}

// Null, invalid or blank text counts as empty; a numeric 0 does not, so callers decide on zero
// themselves.
bool testoVuoto(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (tipoTesto(v) && v.toString().trimmed().isEmpty());
}

// Replaces characters of `testo` from `pos` with `nuovo`, never making it longer.
void scriviSopra(QString& testo, qsizetype pos, const QString& nuovo)
{
    for (qsizetype i = 0; i < nuovo.size() && pos + i < testo.size(); ++i)
        testo[pos + i] = nuovo[i];
}

// Comparison of two variant values: numbers (and dates) as numbers, texts as texts.
int confronta(const QVariant& a, const QVariant& b)
{
    // Two texts are compared as texts even when both hold numbers, so "10" comes before "9".
    if (tipoTesto(a) && tipoTesto(b))
        return QString::compare(a.toString(), b.toString());
    auto valore = [](const QVariant& v, double& n) {
        if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            // The time becomes a fraction of the day: noon adds 0.5. A date can then be compared
            // with a plain number on the same scale.
            n = kDataZero.daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
        // True counts as -1 and therefore sorts below False. The test stands before LeggiNumero so
        // that no other conversion of a Bool applies.
        if (v.metaType().id() == QMetaType::Bool) {
            n = v.toBool() ? -1 : 0;
            return true;
        }
        return LeggiNumero(v, n);
    };
    double x = 0, y = 0;
    if (valore(a, x) && valore(b, y))
        return x < y ? -1 : (x > y ? 1 : 0);
    // Reached when at least one side has no numeric reading. A null value compares here as an
    // empty text.
    return QString::compare(a.toString(), b.toString());
}

} // namespace

// Rounds halves away from zero on the shortest decimal text, not on the binary value: 1.005 with 2
// places gives "1.01", although the stored double lies slightly below 1.005. A negative number of
// places counts as 0, and infinities and NaN skip the digit work.
QString ArrotondaDecimali(double valore, int decimali)
{
    decimali = std::max(decimali, 0);
    if (!std::isfinite(valore))
        return QString::number(valore, 'f', decimali);
    // The digits as the value reads back; the first one dropped decides.
    const QString breve = QString::number(std::fabs(valore), 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = breve.indexOf(QLatin1Char('.'));
    const QString decimale = punto < 0 ? QString() : breve.mid(punto + 1);
    // Integer and decimal digits are joined without the point, so a carry can run across it.
    // Missing decimals are filled with zeros, which keeps exactly `decimali` digits after the
    // point.
    QString cifre =
        (punto < 0 ? breve : breve.left(punto)) + decimale.left(decimali).leftJustified(decimali, QLatin1Char('0'));
    if (decimale.size() > decimali && decimale.at(decimali) >= QLatin1Char('5')) {
        // Carry: trailing nines become 0 and the digit before them grows by one. For 9.995 with 2
        // places "999" becomes "000", no digit is left to raise, and a 1 in front gives "1000",
        // that is "10.00".
        qsizetype i = cifre.size() - 1;
        for (; i >= 0 && cifre.at(i) == QLatin1Char('9'); --i)
            cifre[i] = QLatin1Char('0');
        if (i < 0)
            cifre.prepend(QLatin1Char('1'));
        else
            cifre[i] = QChar(cifre.at(i).unicode() + 1);
    }
    QString testo = cifre.left(cifre.size() - decimali);
    if (decimali > 0)
        testo += QLatin1Char('.') + cifre.right(decimali);
    // A negative value rounded to nothing loses its sign: -0.001 with 2 places gives "0.00".
    const bool zero = std::all_of(cifre.cbegin(), cifre.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    if (valore < 0 && !zero)
        testo.prepend(QLatin1Char('-'));
    return testo;
}

namespace {

// A trimmed text of ASCII digits read as a number (`t` a QStringView or a QByteArrayView). One "."
// or "," is the decimal separator, whatever the locale: neither is ever a thousands separator, so
// a number keeps its value across locales. The text is
// [+-](digits[sep[digits]] | sep digits)[(e|E)[+-]digits].
template <typename Vista>
bool ScandisciNumero(Vista t, double& numero)
{
    if (t.isEmpty())
        return false;
    auto at = [&](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<Vista, QStringView>)
            return t[i].unicode();
        else
            return char16_t(uchar(t[i]));
    };
    // Each character read writes at most one character here, so the length of the text is always
    // enough room.
    QVarLengthArray<char, 64> c(t.size());
    qsizetype i = 0, k = 0;
    auto cifre = [&] {
        const qsizetype da = i;
        while (i < t.size() && at(i) >= u'0' && at(i) <= u'9')
            c[k++] = char(at(i++));
        return i - da;
    };
    if (at(i) == u'+' || at(i) == u'-')
        c[k++] = char(at(i++));
    const qsizetype intere = cifre();
    qsizetype decimali = 0;
    if (i < t.size() && (at(i) == u'.' || at(i) == u',')) {
        c[k++] = '.';
        ++i;
        decimali = cifre();
    }
    // At least one digit is needed on either side: "5," and ",5" pass, a lone sign or separator
    // does not.
    if (intere == 0 && decimali == 0)
        return false;
    if (i < t.size() && (at(i) == u'e' || at(i) == u'E')) {
        c[k++] = 'e';
        ++i;
        if (i < t.size() && (at(i) == u'+' || at(i) == u'-'))
            c[k++] = char(at(i++));
        if (cifre() == 0)
            return false;
    }
    // Anything left over makes the whole text unreadable; a number followed by other text is not
    // read in part.
    if (i != t.size())
        return false;
    bool ok = false;
    const double n = QByteArrayView(c.data(), k).toDouble(&ok);
    // An exponent too large for a double is refused too. `numero` is written only on success, so
    // the caller's value survives a failure.
    if (!ok || !std::isfinite(n))
        return false;
    numero = n;
    return true;
}

} // namespace

// Numeric variants are converted directly and texts go through the scanner. Null, invalid and
// other types give false and leave `numero` as it was.
bool LeggiNumero(const QVariant& valore, double& numero)
{
    if (!valore.isValid() || valore.isNull())
        return false;
    if (dao::isNumericValue(valore)) {
        numero = valore.toDouble();
        return true;
    }
    if (!tipoTesto(valore))
        return false;
    const QString testo = valore.toString();
    return ScandisciNumero(QStringView(testo).trimmed(), numero);
}

// Plain ASCII bytes are scanned where they lie, without building a QString. Other bytes take the
// slower way, so that the trimming also knows white space outside ASCII.
bool LeggiNumero(QByteArrayView utf8, double& numero)
{
    // Other than ASCII, white space included, is read as the text it encodes.
    if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) >= 0x80; }))
        return LeggiNumero(QVariant(QString::fromUtf8(utf8)), numero);
    return ScandisciNumero(utf8.trimmed(), numero);
}

// Accepts dates, date-times, day numbers and two text forms; the time of day is dropped. A text
// holding a plain number is not taken as a day number.
std::optional<QDate> LeggiData(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull())
        return std::nullopt;
    QDate data;
    const int tipo = valore.metaType().id();
    if (tipo == QMetaType::QDate) {
        data = valore.toDate();
    } else if (tipo == QMetaType::QDateTime) {
        data = valore.toDateTime().date();
    } else if (dao::isNumericValue(valore)) {
        const double n = valore.toDouble();
        // The limit keeps the conversion to qint64 within range, and NaN is stopped here as well.
        if (!std::isfinite(n) || std::fabs(n) > 3e6)
            return std::nullopt;
        data = kDataZero.addDays(static_cast<qint64>(std::trunc(n)));
    } else if (tipoTesto(valore)) {
        const QString testo = valore.toString().trimmed();
        // The \2 demands the same separator twice: "1/2/2024" matches, "1/2-2024" does not.
        static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
        static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
        QRegularExpressionMatch m = dmy.match(testo);
        if (m.hasMatch()) {
            int anno = m.captured(4).toInt();
            // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
            if (m.captured(4).size() == 2)
                anno += anno < 30 ? 2000 : 1900;
            data = QDate(anno, m.captured(3).toInt(), m.captured(1).toInt());
        } else if ((m = iso.match(testo)).hasMatch()) {
            data = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        }
    }
    // Impossible days such as 31/02/2024 give an invalid QDate and end here, as do years outside
    // 100 to 9999.
    if (!data.isValid() || data.year() < 100 || data.year() > 9999)
        return std::nullopt;
    return data;
}

// Text that is not a number comes back unchanged. Mode 2 shows up to five decimals without
// trailing zeros (1.5 gives "1.5", 3 gives "3"); the other modes show exactly two.
QString FormattaNumero(const QVariant& valore, int modo)
{
    if (testoVuoto(valore))
        return QString();
    double n = 0;
    if (!LeggiNumero(valore, n))
        return valore.toString();
    // Zero is tested before rounding: in mode 0 an exact 0 is left blank, but 0.001 is shown as
    // "0.00".
    if (modo == 0 && n == 0)
        return QString();
    if (modo == 2) {
        QString testo = formatta(n, 5, 0, true, QStringLiteral("."));
        if (testo.endsWith(QLatin1Char('.')))
            testo.chop(1);
        return testo;
    }
    return formatta(n, 2, 2, true, QStringLiteral("."));
}

// A value that cannot be read counts as 0. With a comma as separator, 0 goes from "," to "0," and
// then "0,00"; 12 gives "12,00", while 12.5 stays "12,5" because only a bare separator is
// completed.
QString FormattaImporto(const QVariant& valore)
{
    double n = 0;
    if (!LeggiNumero(valore, n))
        n = 0;
    const QString sep = SeparatoreDecimale();
    // "#.######": a sign stays in front, so -0.5 reads "-,5" (only a leading separator gets a 0).
    QString testo = formatta(n, 6, 0, false, sep);
    if (testo.startsWith(sep))
        testo.prepend(QLatin1Char('0'));
    if (testo.endsWith(sep))
        testo += QStringLiteral("00");
    return testo;
}

QString TestoValoreIntero(double valore, int decimali)
{
    if (valore == 0 || !std::isfinite(valore))
        valore = 0; // no "-0"
    // The shortest text that reads back as the same number, with the decimals asked for at least.
    QString t = QString::number(valore, 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    // The fixed form is used only when the shortest text has too few decimals: with 2 asked for,
    // 1.5 becomes "1.50" but 1.2345 keeps all four.
    if ((punto < 0 ? 0 : t.size() - punto - 1) < decimali)
        t = QString::number(valore, 'f', decimali);
    return t.replace(QLatin1Char('.'), SeparatoreDecimale());
}

// Zero is settled here, as "0" or as nothing according to `zero`; other values take the form of
// FormattaImporto with a point in place of a comma.
QString FormattaDecimali(const QVariant& valore, int zero)
{
    if (testoVuoto(valore))
        return QString();
    double n = 0;
    if (LeggiNumero(valore, n) && n == 0)
        return zero != 0 ? QStringLiteral("0") : QString();
    return VirgolaPunto(FormattaImporto(valore));
}

QString VirgolaPunto(const QString& testo)
{
    const qsizetype pos = testo.indexOf(QLatin1Char(','));
    if (pos < 0)
        return testo;
    QString risultato = testo;
    risultato[pos] = QLatin1Char('.');
    return risultato;
}

// Swaps only the first foreign separator and drops the spaces around it: with a comma as local
// separator "12 . 5" gives "12,5". Blank text becomes "0".
QString SeparatoreLocale(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    const QString locale = SeparatoreDecimale();
    const QString estraneo = locale == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
    const qsizetype pos = testo.indexOf(estraneo);
    if (pos < 0)
        return t;
    return testo.left(pos).trimmed() + locale + testo.mid(pos + 1).trimmed();
}

QString AllineaDestra(const QString& testo, int larghezza)
{
    const QString t = testo.trimmed();
    // The width is measured in columns, not characters. A text that is empty or already wide
    // enough returns untouched, with its own spaces.
    if (!t.isEmpty() && os::columnCount(t) < larghezza)
        return os::rightAlignColumns(t, larghezza);
    return testo;
}

QString ZeriSinistra(const QString& testo, int larghezza)
{
    const QString t = testo.trimmed();
    double n = 0;
    // Zero, non-numeric text and text already wide enough are returned as they came: "7" at width
    // 3 becomes "007", but "0" stays "0".
    if (t.size() >= larghezza || !LeggiNumero(testo, n) || n == 0)
        return testo;
    return QString(larghezza - t.size(), QLatin1Char('0')) + t;
}

// Day, month and year come out zero-filled to a fixed width (5 gives "05"); a value that is no
// date gives avvio.Spazio instead.
QString EstraiGiorno(const QVariant& valore)
{
    const auto data = LeggiData(valore);
    return data ? QStringLiteral("%1").arg(data->day(), 2, 10, QLatin1Char('0')) : avvio.Spazio;
}

QString EstraiMese(const QVariant& valore)
{
    const auto data = LeggiData(valore);
    return data ? QStringLiteral("%1").arg(data->month(), 2, 10, QLatin1Char('0')) : avvio.Spazio;
}

QString EstraiAnno(const QVariant& valore)
{
    const auto data = LeggiData(valore);
    return data ? QStringLiteral("%1").arg(data->year(), 4, 10, QLatin1Char('0')) : avvio.Spazio;
}

namespace {
// The program speaks Italian: month and day names, and the long form of a date.
const QLocale& Italiano()
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano;
}
} // namespace

// Both an unreadable value and the zero date print as an empty text, so an unset date does not
// show up as a real one.
QString TestoData(const QVariant& valore, const QString& formato)
{
    const auto data = LeggiData(valore);
    if (!data || *data == kDataZero)
        return QString();
    return Italiano().toString(*data, formato);
}

QString DataEstesa(const QDate& data) { return Italiano().toString(data, QLocale::LongFormat); }

// Expects `data` laid out as dd/mm/yyyy, since its parts are taken by position. Pairs of the
// placeholder's first character receive day, month and year in that order. When an argument is
// blank, the mask is left alone and avvio.Spazio returned.
QString CompilaData(QString& maschera, const QString& data, const QString& segnaposto)
{
    if (segnaposto.trimmed().isEmpty() || data.trimmed().isEmpty() || maschera.trimmed().isEmpty())
        return avvio.Spazio;
    const QString coppia = QString(2, segnaposto.at(0));
    QString m = maschera;
    qsizetype pos = m.indexOf(coppia);
    if (pos >= 0) {
        scriviSopra(m, pos, data.mid(0, 2));
        pos = m.indexOf(coppia, pos + 2);
        if (pos >= 0) {
            scriviSopra(m, pos, data.mid(3, 2));
            pos = m.indexOf(coppia, pos + 2);
            if (pos >= 0) {
                scriviSopra(m, pos, data.mid(8, 2));
                // A further pair right of the third means a four-character year, written again
                // from the third pair: "##/##/####" with 05/03/2024 first reads "05/03/24##", then
                // "05/03/2024".
                if (m.indexOf(coppia, pos + 2) >= 0)
                    scriviSopra(m, pos, data.mid(6, 4));
            }
        }
    }
    // An empty date such as "  /  /    " would leave its separators standing alone in the mask.
    // Four characters are replaced by four spaces, so the text after them keeps its place.
    qsizetype vuoto = m.indexOf(QStringLiteral(".  ."));
    if (vuoto >= 0)
        m.replace(vuoto, 4, QStringLiteral("    "));
    vuoto = m.indexOf(QStringLiteral("/  /"));
    if (vuoto >= 0)
        m.replace(vuoto, 4, QStringLiteral("    "));
    maschera = m;
    return m;
}

// The first three characters after the last slash of either kind: "dati/fattura.txt" gives "fat".
// Without a slash lastIndexOf gives -1 and the start of the text is used.
QString NomeBreve(const QString& percorso)
{
    const qsizetype pos = std::max(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\')));
    return percorso.mid(pos + 1, 3);
}

// On a tie the earlier argument wins, and an invalid `c` is ignored. The chosen value is returned
// in its own type, not as the number it was compared by.
QVariant Massimo(const QVariant& a, const QVariant& b, const QVariant& c)
{
    QVariant r = confronta(a, b) >= 0 ? a : b;
    if (c.isValid() && confronta(c, r) > 0)
        r = c;
    return r;
}

QVariant Minimo(const QVariant& a, const QVariant& b, const QVariant& c)
{
    QVariant r = confronta(a, b) <= 0 ? a : b;
    if (c.isValid() && confronta(c, r) < 0)
        r = c;
    return r;
}

// Strips only the plain space; tabs and line ends stay, unlike with trimmed(). The result is a
// view of the caller's text and must not outlive it.
QStringView SenzaSpazi(QStringView testo)
{
    qsizetype a = 0, b = testo.size();
    while (a < b && testo[a] == QLatin1Char(' '))
        ++a;
    while (b > a && testo[b - 1] == QLatin1Char(' '))
        --b;
    return testo.sliced(a, b - a);
}

QString TrimSpazi(const QString& testo)
{
    const QStringView v = SenzaSpazi(testo);
    const QString r = testo.mid(v.data() - testo.constData(), v.size());
    // A null text is turned into an empty one, so callers never receive a null QString; RTrimSpazi
    // does the same.
    return r.isNull() ? QString("") : r;
}

QString RTrimSpazi(const QString& testo)
{
    qsizetype b = testo.size();
    while (b > 0 && testo.at(b - 1) == QLatin1Char(' '))
        --b;
    const QString r = testo.left(b);
    return r.isNull() ? QString("") : r;
}

} // namespace shared
