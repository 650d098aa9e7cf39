// A field of the current row, or of the copy being edited.
#include "platform/dao/dao_internal.h"

#include <QDateTime>

#include <climits>
#include <cmath>

namespace dao {

using namespace detail;

// Reads and writes one column of a recordset, found by index_ in the RecordsetState that holds the
// rows and the edit buffers. Every access first checks that the recordset is open. Typed reads
// take the stored value and shape it with present or toStorage, while text and utf8 go straight to
// the row's bytes when no edit is under way. Writes need a Table recordset in an edit mode and
// land in one of two places, told apart by the dirty flag: 1 for a QVariant in buf, 2 for a typed
// value in setValues.
QString Field::name() const
{
    rs_->checkOpen();
    return rs_->cols[size_t(index_)].name;
}

FieldType Field::type() const
{
    rs_->checkOpen();
    return rs_->cols[size_t(index_)].type;
}

int Field::size() const
{
    rs_->checkOpen();
    return rs_->cols[size_t(index_)].size;
}

QVariant Field::value() const
{
    rs_->checkOpen();
    return present(rs_->cols[size_t(index_)], rs_->stored(index_));
}

bool Field::isNull() const
{
    rs_->checkOpen();
    // A null is an invalid QVariant, so an empty text does not count as null.
    return !rs_->stored(index_).isValid();
}

QString Field::text() const
{
    rs_->checkOpen();
    const ColumnInfo& c = rs_->cols[size_t(index_)];
    // Outside an edit the text is decoded from the row's bytes without building a QVariant. During
    // an edit the value may be in the copy, so stored has to be asked.
    if (rs_->mode == EditMode::None && (c.type == FieldType::Text || c.type == FieldType::Memo)) {
        const Cell& cell = rs_->cellOf(index_);
        if (cell.kind == SQLITE_TEXT)
            return QString::fromUtf8(rs_->rows.bytes.data() + cell.off, cell.len);
    }
    const QVariant v = present(c, rs_->stored(index_));
    if (!v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    // Fifteen significant digits hide binary noise: 0.30000000000000004 reads as 0.3.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

// On true, out points into the row buffer without a copy, so it must not be used once that buffer
// changes. A null gives true with an empty view; on false out is left untouched and the caller has
// to read the value another way.
bool Field::utf8(std::string_view& out) const
{
    rs_->checkOpen();
    const ColumnInfo& c = rs_->cols[size_t(index_)];
    if (rs_->mode != EditMode::None || (c.type != FieldType::Text && c.type != FieldType::Memo))
        return false;
    const Cell& cell = rs_->cellOf(index_);
    if (cell.kind == SQLITE_TEXT)
        out = std::string_view(rs_->rows.bytes.data() + cell.off, size_t(cell.len));
    else if (cell.kind == SQLITE_NULL)
        out = std::string_view();
    else
        return false;
    return true;
}

qint32 Field::toLong() const
{
    rs_->checkOpen();
    const ColumnInfo& c = rs_->cols[size_t(index_)];
    const QVariant v = present(c, rs_->stored(index_));
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) {
        ColumnInfo asLong;
        asLong.type = FieldType::Long;
        return qint32(toStorage(asLong, v).toLongLong());
    }
    ColumnInfo asLong;
    asLong.type = FieldType::Long;
    // A number takes the same conversion as one being stored in a Long column, so reading and
    // storing agree on fractions and range.
    return qint32(toStorage(asLong, QVariant(d)).toLongLong());
}

double Field::toDouble() const
{
    rs_->checkOpen();
    const ColumnInfo& c = rs_->cols[size_t(index_)];
    const QVariant s = rs_->stored(index_);
    if (!s.isValid())
        return 0.0;
    if (c.type == FieldType::Text || c.type == FieldType::Memo) {
        ColumnInfo asDouble;
        asDouble.type = FieldType::Double;
        return toStorage(asDouble, s).toDouble();
    }
    // Any nonzero stored number counts as true: both 1 and -1 give -1.0.
    if (c.type == FieldType::Boolean)
        return s.toDouble() != 0.0 ? -1.0 : 0.0;
    return s.toDouble();
}

QDate Field::toDate() const
{
    rs_->checkOpen();
    const ColumnInfo& c = rs_->cols[size_t(index_)];
    QVariant s = rs_->stored(index_);
    if (!s.isValid())
        return QDate();
    // A Date column already holds its serial number; other types are converted to one first.
    if (c.type != FieldType::Date) {
        ColumnInfo asDate;
        asDate.type = FieldType::Date;
        try {
            s = toStorage(asDate, s);
        } catch (const Error&) {
            // A text that is no date reads as no date.
            detail::traceExpected(Q_FUNC_INFO);
            return QDate();
        }
        if (!s.isValid())
            return QDate();
    }
    return serialToDate(s.toDouble());
}

bool Field::toBool() const
{
    rs_->checkOpen();
    const QVariant s = rs_->stored(index_);
    if (!s.isValid())
        return false;
    const ColumnInfo& c = rs_->cols[size_t(index_)];
    if (c.type == FieldType::Text || c.type == FieldType::Memo) {
        ColumnInfo asBool;
        asBool.type = FieldType::Boolean;
        try {
            return toStorage(asBool, s).toLongLong() != 0;
        } catch (const Error&) {
            // A text that is no number reads as false.
            detail::traceExpected(Q_FUNC_INFO);
            return false;
        }
    }
    return s.toDouble() != 0.0;
}

template <typename V>
void Field::assign(V&& v)
{
    rs_->checkOpen();
    if (rs_->type != RecordsetType::Table)
        raise(errReadOnly);
    if (rs_->mode == EditMode::None)
        raise(errUpdateWithoutEdit);
    const ColumnInfo& c = rs_->cols[size_t(index_)];
    QVariant& slot = rs_->buf[size_t(index_)];
    // Flag 1 means the index is already in bufSet, so assigning twice lists it once. After a typed
    // setter has left 2, the next assign lists it again.
    if (rs_->dirty[size_t(index_)] != 1)
        rs_->bufSet.push_back(index_);
    qint64 whole = 0;
    switch (storedForm(c, v, whole)) {
    // Only this case may move from v; the conversion below still reads it.
    case StoredForm::AsIs: slot = std::forward<V>(v); break;
    case StoredForm::Whole: slot = QVariant(whole); break;
    case StoredForm::Converted: slot = toStorage(c, v); break;
    }
    // Set last: if toStorage raises, the flag keeps its earlier state.
    rs_->dirty[size_t(index_)] = 1;
}

void Field::setValue(const QVariant& v) { assign(v); }
void Field::setValue(QVariant&& v) { assign(std::move(v)); }

namespace {

// The recordset in edit mode (the checks of every assignment).
RecordsetState& editing(RecordsetState* rs)
{
    rs->checkOpen();
    if (rs->type != RecordsetType::Table)
        raise(errReadOnly);
    if (rs->mode == EditMode::None)
        raise(errUpdateWithoutEdit);
    return *rs;
}

} // namespace

// Each of these keeps without a conversion exactly what assign keeps as it is (storedForm AsIs
// or Whole); any other value goes through setValue.
void Field::setText(QStringView v)
{
    RecordsetState& r = editing(rs_);
    const ColumnInfo& c = r.cols[size_t(index_)];
    // Memo takes any length; a Text longer than the column's size, counted in UTF-16 units, is
    // left to setValue.
    if (c.type != FieldType::Memo && (c.type != FieldType::Text || v.size() > c.size)) {
        setValue(QVariant(v.toString()));
        return;
    }
    SetValue& slot = r.setValues[size_t(index_)];
    slot.kind = SQLITE_TEXT;
    if (v.isEmpty()) {
        // The literal outlives the slot, and the kind stays SQLITE_TEXT, so an empty or null view
        // is stored as empty text, not as null.
        slot.text = "";
        slot.len = 0;
    } else {
        const std::string_view t = r.setTexts.utf8(v);
        // The slot only borrows these bytes from setTexts, which must keep them until the slot has
        // been used.
        slot.text = t.data();
        slot.len = int(t.size());
    }
    r.dirty[size_t(index_)] = 2;
}

void Field::setDouble(double v)
{
    RecordsetState& r = editing(rs_);
    // NaN and the infinities take the setValue path even for a Double column.
    if (r.cols[size_t(index_)].type != FieldType::Double || !std::isfinite(v)) {
        setValue(QVariant(v));
        return;
    }
    SetValue& slot = r.setValues[size_t(index_)];
    slot.kind = SQLITE_FLOAT;
    slot.d = v;
    r.dirty[size_t(index_)] = 2;
}

void Field::setWhole(qint64 v)
{
    RecordsetState& r = editing(rs_);
    const FieldType type = r.cols[size_t(index_)].type;
    if (type == FieldType::Double) {
        // As setValue converts it: the number as a double.
        SetValue& slot = r.setValues[size_t(index_)];
        slot.kind = SQLITE_FLOAT;
        slot.d = double(v);
        r.dirty[size_t(index_)] = 2;
        return;
    }
    // For example, 3000000000 is beyond INT_MAX, so if it does not fit the column it is passed on
    // as a qint64, while 70000 would go as an int.
    if (!wholeFits(type, v)) {
        // As an int where it fits, as the writers' members are.
        setValue(v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(v));
        return;
    }
    SetValue& slot = r.setValues[size_t(index_)];
    slot.kind = SQLITE_INTEGER;
    slot.i = v;
    r.dirty[size_t(index_)] = 2;
}

} // namespace dao
