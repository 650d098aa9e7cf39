#pragma once
// How GoogleTest prints the Qt values of a failed comparison: as text, not as a dump of their
// bytes. Every test file is compiled with it (CMake includes it ahead of each, through the test
// support library).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <ostream>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}
