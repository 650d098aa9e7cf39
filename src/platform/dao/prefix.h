#pragma once
// Prefix searches served by an index.

#include <QString>

namespace dao {

// Bounds of the texts that begin with `prefix` as the text collation compares them (case and
// trailing blanks not counting), so that an index serves a prefix search:
// `F >= lower AND F < upper AND F LIKE 'prefix%'`. The LIKE keeps the result exact; the range
// only narrows the rows it is tried on. `upper` is null when no bound can be built (the search
// is then the LIKE alone).
struct PrefixRange {
    QString lower, upper;
};
PrefixRange prefixRange(const QString& prefix);

} // namespace dao
