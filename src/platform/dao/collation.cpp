// Text comparison of the engine: case and trailing blanks do not count.
#include "platform/dao/dao_internal.h"

namespace dao::detail {

const char* const kCollation = "JETTEXT";

static inline int trimmedLength(const char* s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

static inline unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

int compareJetText(const char* a, int na, const char* b, int nb)
{
    na = trimmedLength(a, na);
    nb = trimmedLength(b, nb);
    const int n = na < nb ? na : nb;
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = ua[i];
        const unsigned char cb = ub[i];
        if ((ca | cb) & 0x80) {
            // Accented letters: the full Unicode rule on what is left (the prefix is equal).
            const QString sa = QString::fromUtf8(a + i, na - i);
            const QString sb = QString::fromUtf8(b + i, nb - i);
            const int r = sa.compare(sb, Qt::CaseInsensitive);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        if (ca != cb) {
            const unsigned char la = lowerAscii(ca);
            const unsigned char lb = lowerAscii(cb);
            if (la != lb)
                return la < lb ? -1 : 1;
        }
    }
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

static int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareJetText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

int registerCollation(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace dao::detail
