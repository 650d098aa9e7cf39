// Declared column types, conversion of assigned values, rows read from statements.
#include "platform/dao/dao_internal.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringEncoder>

#include <cfenv>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <limits>

namespace dao {

namespace {

// Day zero of the serials: 31 December 1899 is 1 and 1 January 1900 is 2. Writing and reading both
// count from it, so changing it would shift the dates already stored.
const QDate kBase(1899, 12, 30);

// The whole part counts days from kBase and the fraction is the time of day. 1 January 1900 at
// 18:00 gives 2.75. serialToValue undoes this.
double dateTimeToSerial(const QDateTime& dt)
{
    const double days = double(kBase.daysTo(dt.date()));
    // A missing time counts as midnight, so the serial stays whole.
    const double frac = dt.time().isValid() ? dt.time().msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before kBase the fraction is taken away, so its size is still the time of day: 29 December
    // 1899 at 06:00 is -1.25, not -0.75.
    return days >= 0 ? days + frac : days - frac;
}

// Reads the sign convention of dateTimeToSerial backwards: truncating -1.25 leaves day -1, and the
// absolute remainder 0.25 is 06:00. Flooring instead would land on the wrong day.
QVariant serialToValue(double serial)
{
    const double whole = std::trunc(serial);
    const double frac = std::fabs(serial - whole);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    QDate d = kBase.addDays(qint64(whole));
    // Rounding to milliseconds can fill up a whole day, which QTime cannot hold. 2.999999999 gives
    // 86400000 ms and is carried to day 3; below zero the carry goes backwards, from -2.999999999
    // to day -3.
    if (ms >= 86400000) {
        ms -= 86400000;
        d = d.addDays(whole >= 0 ? 1 : -1);
    }
    // A serial with no time part comes back as a QDate, so the same column can yield QDate for one
    // row and QDateTime for another.
    if (ms == 0)
        return QVariant(d);
    return QVariant(QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms))));
}

} // namespace

// Bool is left out on purpose of the callers below: toNumber and bindValue test this first and
// then turn true into -1, where Qt's own conversion would give 1.
bool isIntegerValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

// Goes by the type held, not the content: a text such as "12", a bool or a date is not numeric
// here.
bool isNumericValue(const QVariant& v)
{
    return isIntegerValue(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

namespace detail {

// Bytes for the fixed-width types, but characters for Text. The 0 of Memo stands for no limit, as
// the conversions below do not compare a Memo's length with it.
int defaultSize(FieldType t)
{
    switch (t) {
    case FieldType::Boolean:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Counter:
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    case FieldType::Text: return 255;
    case FieldType::Memo: return 0;
    }
    return 0;
}

// Splits the declaration at the parenthesis: "varchar(50)" becomes the name VARCHAR and the size
// 50. It sets type and size on each call but touches `computed` only to turn it on, so the caller
// must pass a ColumnInfo where that flag already has its starting value.
void parseDeclaredType(const QString& declared, ColumnInfo& c)
{
    QString decl = declared.trimmed().toUpper();
    int size = -1;
    const int paren = decl.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        const int close = decl.indexOf(QLatin1Char(')'), paren);
        bool ok = false;
        // Content that is not one whole number, such as the "10,2" of "DECIMAL(10,2)", leaves size
        // at -1 and so the default applies.
        const int n = decl.mid(paren + 1, close - paren - 1).trimmed().toInt(&ok);
        if (ok)
            size = n;
        decl = decl.left(paren).trimmed();
    }
    // A name not in the list below stays Text. An empty declaration does too, but is also marked
    // computed, and present() then goes by the stored value instead of this type.
    FieldType t = FieldType::Text;
    if (decl == QLatin1String("TEXT") || decl == QLatin1String("VARCHAR") || decl == QLatin1String("CHAR"))
        t = FieldType::Text;
    else if (decl == QLatin1String("LONGTEXT") || decl == QLatin1String("MEMO"))
        t = FieldType::Memo;
    else if (decl == QLatin1String("BYTE"))
        t = FieldType::Byte;
    else if (decl == QLatin1String("SHORT") || decl == QLatin1String("SMALLINT"))
        t = FieldType::Integer;
    else if (decl == QLatin1String("LONG") || decl == QLatin1String("INTEGER") || decl == QLatin1String("INT"))
        t = FieldType::Long;
    else if (decl == QLatin1String("SINGLE"))
        t = FieldType::Single;
    else if (decl == QLatin1String("DOUBLE") || decl == QLatin1String("REAL") || decl == QLatin1String("FLOAT"))
        t = FieldType::Double;
    else if (decl == QLatin1String("CURRENCY"))
        t = FieldType::Currency;
    else if (decl == QLatin1String("DATETIME") || decl == QLatin1String("DATE"))
        t = FieldType::Date;
    else if (decl == QLatin1String("BIT") || decl == QLatin1String("BOOLEAN"))
        t = FieldType::Boolean;
    else if (decl == QLatin1String("COUNTER") || decl == QLatin1String("AUTOINCREMENT"))
        t = FieldType::Counter;
    else if (decl.isEmpty())
        c.computed = true;
    c.type = t;
    // A declared size counts for Text alone: "TEXT(50)" gives 50, "TEXT" and "TEXT(0)" give 255,
    // and "LONG(10)" stays 4.
    c.size = (t == FieldType::Text && size > 0) ? size : defaultSize(t);
}

namespace {

// Callers count on these two not returning; the Date case of toStorage would otherwise run on from
// its text branch into the default one.
[[noreturn]] void conversionError() { raise(errConversion); }
[[noreturn]] void overflowError() { raise(errNumericOverflow); }

// A number from a text: C form first, then the Italian decimal comma.
bool textToNumber(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // `out` is written even when the parse fails, so callers must go by the returned flag. The
    // finite check turns away words like "inf" and "nan", which Qt accepts as numbers.
    out = t.toDouble(&ok);
    if (ok && std::isfinite(out))
        return true;
    // One comma and no point is read as a decimal comma, so "1,5" is 1.5 and "1,234" is 1.234, not
    // a thousand. "1.234,5" and "1,2,3" are refused rather than guessed at.
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.'))) {
        QString u = t;
        u.replace(QLatin1Char(','), QLatin1Char('.'));
        out = u.toDouble(&ok);
        return ok && std::isfinite(out);
    }
    return false;
}

// Any assigned value as a number (bool true is -1, a date is its day serial).
double toNumber(const QVariant& v)
{
    // Must come before the switch, which has no cases for the whole-number types.
    if (isIntegerValue(v))
        return double(v.toLongLong());
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinity and NaN stop here, so the range checks of the callers work on finite numbers.
        if (!std::isfinite(d))
            overflowError();
        return d;
    }
    case QMetaType::QDate: return dateToSerial(v.toDate());
    case QMetaType::QDateTime: return dateTimeToSerial(v.toDateTime());
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        double d = 0;
        if (!textToNumber(v.toString(), d))
            conversionError();
        return d;
    }
    // Other types are left to Qt's conversion, and its refusal becomes the conversion error.
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            conversionError();
        return d;
    }
    }
}

// Whole numbers round half to even, as the engine's conversions do.
qint64 toWhole(double d, double lo, double hi)
{
    // nearbyint follows the current floating-point rounding mode; under the default one 2.5 gives
    // 2 and 3.5 gives 4, where std::round would give 3 for the first.
    const double r = std::nearbyint(d);
    // The range is checked after rounding: for a Byte 255.4 passes as 255, while 255.5 becomes 256
    // and overflows. Written as a negation, the test also fails for NaN. It must precede the cast,
    // which is undefined for a double outside qint64.
    if (!(r >= lo && r <= hi))
        overflowError();
    return qint64(r);
}

// QString counts UTF-16 units, and a character outside the basic plane takes two. Skipping the low
// half counts such a pair once, so a letter plus one pair has size 3 but 2 characters.
int characters(const QString& s)
{
    int n = int(s.size());
    for (QChar ch : s)
        if (ch.isLowSurrogate())
            --n;
    return n;
}

// A QDateTime keeps its time even at midnight, as in "01/02/2024 00:00:00", while a QDate gives
// the day alone. An invalid date gives an empty text, not Null.
QString dateText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// False for the types that are not whole numbers, which sends an int assigned to a Double,
// Currency, Boolean or Text column through the full conversion in toStorage.
bool wholeFits(FieldType t, qint64 n)
{
    switch (t) {
    case FieldType::Byte: return n >= 0 && n <= 255;
    case FieldType::Integer: return n >= -32768 && n <= 32767;
    case FieldType::Long:
    case FieldType::Counter: return n >= -2147483648LL && n <= 2147483647LL;
    default: return false;
    }
}

// Sorts out the common assignments that need no conversion, reading the variant's data in place
// once typeId has proved its type. `whole` is set for Int and LongLong alone, and the caller
// should use it only when the answer is Whole.
StoredForm storedForm(const ColumnInfo& c, const QVariant& v, qint64& whole)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        // The size here is in UTF-16 units, a quick test that can be too strict. A text that fails
        // it may still fit once toStorage counts characters.
        return c.type == FieldType::Memo ||
                       (c.type == FieldType::Text && static_cast<const QString*>(v.constData())->size() <= c.size)
                   ? StoredForm::AsIs
                   : StoredForm::Converted;
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 n = v.typeId() == QMetaType::Int ? *static_cast<const int*>(v.constData())
                                                      : *static_cast<const qint64*>(v.constData());
        whole = n;
        return wholeFits(c.type, n) ? StoredForm::Whole : StoredForm::Converted;
    }
    case QMetaType::Double:
        return c.type == FieldType::Double && std::isfinite(*static_cast<const double*>(v.constData()))
                   ? StoredForm::AsIs
                   : StoredForm::Converted;
    default: return StoredForm::Converted;
    }
}

// Gives the form a column keeps: QString for texts, qint64 for whole numbers and booleans, double
// for the rest, with dates as serials. Null passes for any type. A value that does not fit raises
// an error instead of being cut.
QVariant toStorage(const ColumnInfo& c, const QVariant& v)
{
    if (!v.isValid())
        return QVariant();
    qint64 whole = 0;
    switch (storedForm(c, v, whole)) {
    case StoredForm::AsIs: return v;
    case StoredForm::Whole: return QVariant(whole); // whole numbers are stored as qint64
    case StoredForm::Converted: break;
    }
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString s;
        switch (v.typeId()) {
        case QMetaType::QString: s = v.toString(); break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: s = dateText(v); break;
        case QMetaType::Bool: s = v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso"); break;
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as "0.3". present()
        // uses the same format for numbers found in a text column.
        case QMetaType::Double:
        case QMetaType::Float: s = QString::number(v.toDouble(), 'g', 15); break;
        default:
            if (!v.canConvert<QString>())
                conversionError();
            s = v.toString();
        }
        // The cheap length test comes first, so characters are counted only for a text with too
        // many units. With size 5, six units holding one surrogate pair are five characters and
        // pass.
        if (c.type == FieldType::Text && s.size() > c.size && characters(s) > c.size)
            raise(errFieldTooSmall);
        return QVariant(s);
    }
    case FieldType::Boolean: {
        // Words are tried before numbers, since toNumber would raise on them. Other texts go on to
        // it: "2" is stored as -1, "0,0" as 0, and "abc" raises the conversion error.
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("sì"), Qt::CaseInsensitive) == 0)
                return QVariant(qint64(-1));
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
                return QVariant(qint64(0));
        }
        return QVariant(qint64(toNumber(v) != 0.0 ? -1 : 0));
    }
    case FieldType::Byte: return QVariant(toWhole(toNumber(v), 0, 255));
    case FieldType::Integer: return QVariant(toWhole(toNumber(v), -32768, 32767));
    case FieldType::Long:
    case FieldType::Counter: return QVariant(toWhole(toNumber(v), -2147483648.0, 2147483647.0));
    case FieldType::Currency: {
        const double d = toNumber(v);
        // The limit is the largest qint64 divided by ten thousand, the range of an amount kept as
        // a 64-bit count of ten-thousandths.
        if (std::fabs(d) > 922337203685477.5807)
            overflowError();
        // Rounds to four decimals, halves away from zero, unlike toWhole: 1.23456 is scaled to
        // 12345.6, rounded to 12346 and stored as 1.2346.
        return QVariant(std::round(d * 10000.0) / 10000.0);
    }
    case FieldType::Single: {
        const double d = toNumber(v);
        // Checked before the narrowing below, because casting a double beyond float's range is
        // undefined.
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            overflowError();
        // The trip through float drops the digits a Single cannot hold, so 0.1 is stored as
        // roughly 0.100000001. A later comparison with the double 0.1 will not match.
        return QVariant(double(float(d)));
    }
    case FieldType::Double: return QVariant(toNumber(v));
    case FieldType::Date: {
        switch (v.typeId()) {
        case QMetaType::QDate:
            // An invalid date is stored as Null and raises no error; bindValue does the same.
            if (!v.toDate().isValid())
                return QVariant();
            return QVariant(dateToSerial(v.toDate()));
        case QMetaType::QDateTime:
            if (!v.toDateTime().isValid())
                return QVariant();
            return QVariant(dateTimeToSerial(v.toDateTime()));
        case QMetaType::QString: {
            const QString t = v.toString().trimmed();
            // The first pattern that fits wins. Day comes before month, so "05/03/2024" is 5
            // March; the second pattern takes single digits such as "5/3/2024".
            for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
                QDate d = QDate::fromString(t, QString::fromLatin1(f));
                if (d.isValid()) {
                    // Qt reads a two-digit year as 19xx. Years below 30 move to the next century:
                    // "05/03/24" parses as 1924 and becomes 2024, while "05/03/45" stays 1945. The
                    // check on the pattern keeps a fully written 1920 as it is.
                    if (d.year() < 1930 && QString::fromLatin1(f).endsWith(QLatin1String("/yy")))
                        d = d.addYears(100);
                    return QVariant(dateToSerial(d));
                }
            }
            for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-ddThh:mm:ss"}) {
                const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
                if (dt.isValid())
                    return QVariant(dateTimeToSerial(dt));
            }
            // Text that fits no pattern may still be a serial: "45000,5" is stored as 45000.5,
            // noon of day 45000.
            double d = 0;
            if (textToNumber(t, d))
                return QVariant(d);
            conversionError();
        }
        default: {
            const double d = toNumber(v);
            // Counted from kBase, the bounds run from 1 January 100 to the end of 31 December
            // 9999; the fraction lets times on that last day through.
            if (d < -657434.0 || d > 2958465.999999)
                overflowError();
            return QVariant(d);
        }
        }
    }
    }
    return v;
}

// Prepares a value to search by. Texts do not go through toStorage, so a key longer than the
// column is sought in full instead of raising the size error. For other types the conversion makes
// the key comparable with what is stored, such as a date with its serial.
QVariant keyToStorage(const ColumnInfo& c, const QVariant& v)
{
    try {
        if (c.type == FieldType::Text || c.type == FieldType::Memo) {
            if (!v.isValid())
                return QVariant();
            return QVariant(v.toString());
        }
        return toStorage(c, v);
    } catch (const Error&) {
        // A key that does not convert is sought as given.
        detail::traceExpected(Q_FUNC_INFO);
        return v;
    }
}

// The way back from toStorage: -1 becomes true, a qint64 an int, a serial a date. It also copes
// with stored values of another type than the column declares, since SQLite permits them.
QVariant present(const ColumnInfo& c, const QVariant& stored)
{
    if (!stored.isValid())
        return QVariant();
    // With no declared type to go by, the value keeps its own. Whole numbers shrink to int where
    // they fit, and 5000000000 stays a qint64.
    if (c.computed) {
        if (stored.typeId() == QMetaType::LongLong) {
            const qint64 n = stored.toLongLong();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return QVariant(int(n));
        }
        return stored;
    }
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (stored.typeId() == QMetaType::QString)
            return stored;
        if (stored.typeId() == QMetaType::Double)
            return QVariant(QString::number(stored.toDouble(), 'g', 15));
        return QVariant(stored.toString());
    case FieldType::Boolean: return QVariant(stored.toDouble() != 0.0);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Counter:
        if (stored.typeId() == QMetaType::LongLong)
            return QVariant(int(stored.toLongLong()));
        // A fraction found in a whole-number column is rounded as toWhole does it, 2.5 to 2.
        return QVariant(int(std::nearbyint(stored.toDouble())));
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return QVariant(stored.toDouble());
    case FieldType::Date: {
        bool ok = false;
        const double d = stored.toDouble(&ok);
        // Content that is not a number reads as Null, not as day zero.
        if (!ok)
            return QVariant();
        return serialToValue(d);
    }
    }
    return stored;
}

// Finds n bytes in the current block, then in later ones, and adds a block when none has room.
// Blocks are not resized, so growing the arena leaves pointers handed out earlier in place.
char* TextArena::takeNext(size_t n)
{
    // The rest of a block that is too short is passed over, so one request is always contiguous.
    while (block_ < blocks_.size() && used_ + n > sizes_[block_]) {
        ++block_;
        used_ = 0;
    }
    if (block_ == blocks_.size()) {
        // Blocks are at least 65536 bytes; a request of 100000 gets a block of just that size.
        const size_t size = std::max<size_t>(size_t(64) << 10, n);
        blocks_.emplace_back(new char[size]);
        // sizes_ runs parallel to blocks_, and both must grow together.
        sizes_.push_back(size);
        used_ = 0;
    }
    char* p = blocks_[block_].get() + used_;
    used_ += n;
    return p;
}

// Writes the text into the arena as UTF-8 and returns a view of it. The view has no terminating
// zero and is good only while the arena keeps those bytes.
std::string_view TextArena::utf8(QStringView s)
{
    const qsizetype n = s.size();
    // Three bytes per UTF-16 unit is the worst case; a surrogate pair needs four bytes for its two
    // units. The surplus is settled by keepUpTo once the real end is known.
    char* p = take(size_t(n) * 3);
    const char16_t* u = s.utf16();
    qsizetype i = 0;
    // Codes and descriptions are mostly ASCII: one byte each, sixteen at a time.
#ifdef __SSE2__
    const __m128i above = _mm_set1_epi16(short(0xFF80));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i + 8));
        // Any bit from 0x80 up marks a unit that is not ASCII. One among the sixteen ends the fast
        // loop, and the plain loop below finds its exact place.
        const __m128i high = _mm_and_si128(_mm_or_si128(a, b), above);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
            break;
        // Packing saturates, but the units are known to be below 0x80 here and come through
        // unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(a, b));
    }
#endif
    // Takes the tail shorter than sixteen and the ASCII before the first other character. Of
    // "caffè" it copies four bytes and leaves two for the encoder.
    for (; i < n && u[i] < 0x80; ++i)
        p[i] = char(u[i]);
    char* end = p + i;
    if (i < n) {
        // Starting a fresh encoder at i cannot split a surrogate pair, as what precedes it is
        // ASCII.
        QStringEncoder enc(QStringEncoder::Utf8);
        end = enc.appendToBuffer(end, s.mid(i));
    }
    keepUpTo(end);
    return std::string_view(p, size_t(end - p));
}

QVariant SetValue::value() const
{
    // `kind` holds SQLite's type codes and picks the member that counts. Text is copied into the
    // QString, which may therefore outlive the arena.
    switch (kind) {
    case SQLITE_INTEGER: return QVariant(i);
    case SQLITE_FLOAT: return QVariant(d);
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(text, len));
    default: return QVariant();
    }
}

int SetValue::bind(sqlite3_stmt* st, int at) const
{
    // Returns SQLite's result code for the caller to check. SQLITE_STATIC makes no copy, so the
    // statement must be done with the text before the arena is reused.
    switch (kind) {
    case SQLITE_INTEGER: return sqlite3_bind_int64(st, at, i);
    case SQLITE_FLOAT: return sqlite3_bind_double(st, at, d);
    // The arena's bytes stay until the next Edit or AddNew; a null pointer would bind Null.
    case SQLITE_TEXT:
        return sqlite3_bind_text64(st, at, text ? text : "", sqlite3_uint64(len), SQLITE_STATIC, SQLITE_UTF8);
    default: return sqlite3_bind_null(st, at);
    }
}

int bindValue(sqlite3_stmt* st, int i, const QVariant& v, TextArena* arena)
{
    // The parameter index i counts from 1, as SQLite numbers them. An invalid variant binds Null,
    // while an empty QString is still a text.
    if (!v.isValid())
        return sqlite3_bind_null(st, i);
    if (v.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(v.constData());
        // Into the arena (the statement points at it), or, for a short text, on the stack (the
        // statement keeps its own copy).
        if (arena) {
            const std::string_view t = arena->utf8(s);
            return sqlite3_bind_text64(st, i, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        char local[768];
        // The buffer takes 256 units at three bytes each, enough for a Text column of the default
        // size 255 without touching the heap.
        if (size_t(s.size()) * 3 <= sizeof(local)) {
            QStringEncoder utf8(QStringEncoder::Utf8);
            char* end = utf8.appendToBuffer(local, s);
            return sqlite3_bind_text64(st, i, local, sqlite3_uint64(end - local), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        const QByteArray u = s.toUtf8();
        return sqlite3_bind_text64(st, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (isIntegerValue(v))
        return sqlite3_bind_int64(st, i, v.toLongLong());
    switch (v.typeId()) {
    // The same -1 that toStorage writes for true, so a bound bool matches a stored one.
    case QMetaType::Bool: return sqlite3_bind_int64(st, i, v.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QDate:
        if (!v.toDate().isValid())
            return sqlite3_bind_null(st, i);
        // Dates are bound as serials, the form toStorage gives them, so comparisons in SQL work on
        // plain numbers.
        return sqlite3_bind_double(st, i, dateToSerial(v.toDate()));
    case QMetaType::QDateTime:
        if (!v.toDateTime().isValid())
            return sqlite3_bind_null(st, i);
        return sqlite3_bind_double(st, i, dateTimeToSerial(v.toDateTime()));
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLite must take its own copy, since `b` is gone when this function returns.
        return sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text64(st, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

QString quoteId(const QString& name)
{
    // Doubling inner quotes keeps the name a single SQL identifier: a"b becomes "a""b". Spaces and
    // keywords are fine inside the quotes.
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

int TableInfo::columnIndex(const QString& n) const
{
    // The exact name wins, so columns differing only in case can still be told apart; lowering the
    // case is the fallback. The keys of byLower must be in lower case. An unknown name gives -1.
    auto it = byName.constFind(n);
    if (it != byName.constEnd())
        return *it;
    auto jt = byLower.constFind(n.toLower());
    return jt != byLower.constEnd() ? *jt : -1;
}

// ---- rows ----------------------------------------------------------------------------------

void RowSet::append(sqlite3_stmt* st, bool withRowid)
{
    // With a rowid the statement's column 0 is that id and the data start at column 1.
    const int first = withRowid ? 1 : 0;
    // Without one the row's own position serves: 0 for the first row, 1 for the next.
    rowids.push_back(withRowid ? sqlite3_column_int64(st, 0) : qint64(rowids.size()));
    const size_t base = cells.size();
    Cell blank;
    // When mapped, the statement supplies only some columns. The others stay kNotRead, so that
    // they are not taken for Null.
    if (mapped)
        blank.kind = kNotRead;
    cells.insert(cells.end(), size_t(ncol), blank);
    const int nread = mapped ? int(map.size()) : ncol;
    for (int j = 0; j < nread; ++j) {
        // With map {0, 3} the statement's second data column fills cell 3 of the row, and cells 1
        // and 2 stay unread.
        Cell& cell = cells[base + size_t(mapped ? map[size_t(j)] : j)];
        // One call to the statement per column; the connection is used by one thread only.
        sqlite3_value* v = sqlite3_column_value(st, first + j);
        // The type is asked before the value, because SQLite's accessors may convert the value in
        // place.
        const int kind = sqlite3_value_type(v);
        cell.kind = kind;
        switch (kind) {
        case SQLITE_INTEGER: cell.i = sqlite3_value_int64(v); break;
        case SQLITE_FLOAT: cell.d = sqlite3_value_double(v); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p =
                kind == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
            // The length is asked after the text or blob was fetched, so that it is the length of
            // that very form.
            const int n = sqlite3_value_bytes(v);
            // An offset, not a pointer: `bytes` may move as it grows.
            cell.off = qint64(bytes.size());
            cell.len = n;
            // SQLite may return a null pointer for an empty blob. The cell keeps its kind with
            // length 0, so empty stays distinct from Null.
            if (n > 0)
                bytes.append(static_cast<const char*>(p), size_t(n));
            break;
        }
        default: break;
        }
    }
}

QVariant RowSet::value(const Cell& c) const
{
    // Texts and blobs are copied out, so the result does not depend on the RowSet. Null and unread
    // cells both give an invalid variant; telling them apart needs the cell's kind.
    switch (c.kind) {
    case SQLITE_INTEGER: return QVariant(qint64(c.i));
    case SQLITE_FLOAT: return QVariant(c.d);
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(bytes.data() + c.off, c.len));
    case SQLITE_BLOB: return QVariant(QByteArray(bytes.data() + c.off, c.len));
    default: return QVariant();
    }
}

void RowSet::replaceRow(int row, const RowSet& from, int fromRow)
{
    // Both sets must have the same number of columns, since the loop runs over this set's ncol and
    // reads `from` at the same positions.
    rowids[size_t(row)] = from.rowids[size_t(fromRow)];
    for (int c = 0; c < ncol; ++c) {
        Cell cell = from.cell(fromRow, c);
        if (cell.kind == SQLITE_TEXT || cell.kind == SQLITE_BLOB) {
            // Offsets in `from` mean nothing here, so the text is added at the end of this set's
            // bytes and the copied cell points there. The replaced row's old bytes remain unused,
            // which keeps the offsets of other rows valid, and repeated replacing makes the buffer
            // grow.
            const qint64 off = qint64(bytes.size());
            bytes.append(from.bytes.data() + cell.off, size_t(cell.len));
            cell.off = off;
        }
        cells[size_t(row) * ncol + c] = cell;
    }
}

} // namespace detail
} // namespace dao
