#pragma once
// The values of the model records' columns as the record fields take them: texts, numbers and
// dates read from a stored value or a typed text. The reads and writes of the columns themselves
// are the table access' own (model/dati/Campi.h).

#include "model/Testo.h"
#include "platform/dao_values/dao_values.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace model::campi {

// The date value 0 (30/12/1899).
inline QDate DataZero() { return dao::zeroDate(); }

inline bool ENull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Text form of a value: "" for Null; numbers with "." and no exponent for whole numbers.
QString TestoDi(const QVariant& v);
// The value as a number (numbers as they are, numeric texts with either separator); false for
// Null, blanks and non-numbers.
bool NumeroDi(const QVariant& v, double& numero);
// Whole number in [minimo, massimo], rounded to the nearest (halves to even); 0 when the value
// is not a number or out of range.
qint64 InteroDi(const QVariant& v, qint64 minimo, qint64 massimo);
QDate DataDi(const QVariant& v);

// The number of a typed text as the database takes it: 0 when blank or not a number.
QVariant NumeroDaTesto(const QString& testo);
// The number at the start of a text (leading blanks skipped, "." as decimal point), 0 when the
// text does not begin with one.
double ValIniziale(const QString& testo);

} // namespace model::campi
