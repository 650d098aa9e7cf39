#pragma once
// What the code above the data layer sees of it without reaching a table: the error it raises and
// its numbers, a row a read hands over, the declared field types, the day serials and the kinds
// of a value. dao.h includes it; the windows include this header alone.

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>

#include <stdexcept>

struct sqlite3_stmt;

namespace dao {

// Jet error numbers used by the layer (descriptions are Italian, as the engine's).
enum ErrorNumber : int {
    errOverflow = 6, // value out of range of the field type
    errTypeMismatch = 13,
    errNoCurrentRecord = 3021,   // no current record (EOF/BOF, deleted row)
    errDuplicateKey = 3022,      // update would duplicate a unique index
    errFileNotFound = 3024,      // the database file does not exist
    errUpdateWithoutEdit = 3020, // Update or CancelUpdate without Edit/AddNew
    errReadOnly = 3027,          // snapshot or read-only object
    errNotRecognised = 3343,     // not a database file of this engine (Jet/Access file, garbage)
    errDamaged = 3049,           // a database file of this engine with pages that cannot be read
    errNotInIndex = 3015,        // index name unknown for the table
    errNoSuchTable = 3078,       // table or query not found
    errItemNotFound = 3265,      // field name not found
    errFieldTooSmall = 3163,     // text longer than the field size
    errNullNotAllowed = 3162,    // Null into a field that does not accept it
    errObjectClosed = 3420,      // object invalid or no longer set
    errConversion = 3421,        // data type conversion error
    errSyntax = 3075,            // SQL the engine cannot run
    errLocked = 3260,            // row locked by another user
    errNoTransaction = 3034,     // CommitTrans/Rollback without BeginTrans
    errNumericOverflow = 3349,   // numeric field overflow
    errDiskOrIo = 3043,          // disk or network error
    errInvalidArgument = 3001,
    errCurrentlyLocked = 3218,    // file busy: another program is writing it
    errCannotOpen = 3051,         // the file cannot be opened for writing as it stands (a second name)
    errNotSupported = 3251,       // operation not supported by this kind of recordset
    errDatabaseExists = 3204,     // createDatabase on an existing file
    errValidationRule = 3317,     // a CHECK rule of the schema refused the value
    errNoCurrentIndex = 3019,     // Seek on a table recordset with no index selected
    errTooFewParameters = 3061,   // fewer parameters than the SQL text expects
    errTextAfterStatement = 3142, // SQL text left over after the first statement
};

class Error : public std::runtime_error {
public:
    Error(int number, const QString& description);
    explicit Error(int number); // with the engine's own description of the number
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// Declared column types of the schema files.
enum class FieldType {
    Boolean,  // BIT: true is stored as -1, false as 0
    Byte,     // BYTE: 0..255
    Integer,  // SHORT: 16-bit
    Long,     // LONG: 32-bit
    Currency, // CURRENCY: 4 decimals
    Single,   // SINGLE
    Double,   // DOUBLE
    Date,     // DATETIME: day serial, 0 = 30/12/1899
    Text,     // TEXT(n)
    Memo,     // LONGTEXT
    Counter,  // COUNTER: Long filled by the engine on insert
};

// Day serials, as Jet stores dates (0 = 30/12/1899, fractions are the time of day).
double dateToSerial(const QDate& date);
// The date of day serial 0, the value of a date never set.
inline QDate zeroDate() { return QDate(1899, 12, 30); }
QDate serialToDate(double serial);

// Kinds of an assigned value: a whole number of any width; a whole or floating number.
bool isIntegerValue(const QVariant& v);
bool isNumericValue(const QVariant& v);

// A row of a forward-only read: each column as the engine's text of the stored value (UTF-8;
// numbers in the engine's own form), valid only during the call that hands the row over.
class TextRow {
public:
    int row() const { return row_; } // 0 for the first row of the read
    int count() const;
    bool isNull(int column) const;
    QByteArrayView bytes(int column) const; // empty for Null
    QString text(int column) const;         // "" for Null
    // The value as the engine holds it: qlonglong, double, QString, QByteArray or a null QVariant.
    QVariant value(int column) const;
    // True when the engine holds a whole number there, then given by integer().
    bool isInteger(int column) const;
    qint64 integer(int column) const;

private:
    friend class Database;
    TextRow(sqlite3_stmt* st, int row) : st_(st), row_(row) {}
    sqlite3_stmt* st_;
    int row_;
};

} // namespace dao
