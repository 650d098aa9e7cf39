#pragma once
// Prefix and contains searches served by an index.

#include <QString>

namespace dao {

// Bounds of the texts that begin with `prefix` as the text collation compares them (case and
// trailing blanks not counting), so that an index serves a prefix search:
// `F >= lower AND F < upper AND F LIKE 'prefix%'`. The LIKE keeps the result exact; the range
// only narrows the rows it is tried on. `upper` is null when no bound can be built (the search
// is then the LIKE alone); otherwise it is the lowest bound above them all: a text that begins
// with the prefix's characters but the last, and has there one that folds above the last, sorts
// from `upper` on.
struct PrefixRange {
    QString lower, upper;
};
PrefixRange prefixRange(const QString& prefix);

// The text of a MATCH on a contains index (Database::containsIndex) that finds the texts holding
// `text`, as `LIKE '%text%'` with the text's wildcards escaped finds them under the collation.
// Null when the text, folded, is shorter than three characters: a trigram index cannot serve it.
QString containsMatch(const QString& text);

} // namespace dao
