// Text comparison of the engine: case and trailing blanks do not count.
#include "platform/dao/dao_internal.h"
#include "platform/dao/prefix.h"

#include <algorithm>
#include <cstring>
#include <cstring>

namespace dao::detail {

const char* const kCollation = "JETTEXT";

static inline int trimmedLength(const char* s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

static inline unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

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

namespace {

inline int code(char c) { return static_cast<unsigned char>(c); }
inline int code(QChar c) { return c.unicode(); }

// LIKE over one kind of character: "%" any run, "_" one character, `esc` makes the next one
// literal; `same` compares two characters as the collation does.
template <class C, class Same>
bool likeMatch(const C* p, int np, const C* s, int ns, int esc, Same same)
{
    int pi = 0, si = 0, starP = -1, starS = 0;
    while (si < ns) {
        if (pi < np) {
            C c = p[pi];
            int advance = 1;
            bool literal = false;
            if (esc >= 0 && code(c) == esc && pi + 1 < np) {
                c = p[pi + 1];
                advance = 2;
                literal = true;
            }
            if (!literal && c == C('%')) {
                starP = ++pi;
                starS = si;
                continue;
            }
            if ((!literal && c == C('_')) || same(c, s[si])) {
                pi += advance;
                ++si;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        si = ++starS;
    }
    while (pi < np && p[pi] == C('%') && code(p[pi]) != esc)
        ++pi;
    return pi == np;
}

} // namespace

// True when no byte of the text is past ASCII (eight bytes at a time).
static inline bool asciiOnly(const char* s, int n)
{
    quint64 any = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, s + i, 8);
        any |= w;
    }
    for (; i < n; ++i)
        any |= static_cast<unsigned char>(s[i]);
    return !(any & 0x8080808080808080ull);
}

namespace {

// A pattern as LIKE reads it, kept while a statement compares it with many texts: the searches
// of the lists, "text%" and "%text%" of plain ASCII with no other wildcard, are compared at once.
struct LikePattern {
    int escape = -1;
    bool ascii = false; // no byte of the pattern past ASCII
    bool plain = false; // "text%" or "%text%", the text below
    bool anywhere = false;
    int n = 0;
    unsigned char lit[64]; // the text, lowered
};

// `pattern` without its trailing blanks.
LikePattern readPattern(const char* pattern, int np, int escape)
{
    LikePattern p;
    p.escape = escape;
    p.ascii = escape < 0x80 && asciiOnly(pattern, np);
    if (!p.ascii)
        return p;
    const bool tail = np >= 2 && pattern[np - 1] == '%' && escape != '%' && escape != '_';
    const int from = tail && pattern[0] == '%' ? 1 : 0;
    const int n = np - 1 - from;
    p.plain = tail && n >= 1 && n <= 64;
    for (int i = 0; p.plain && i < n; ++i) {
        const char c = pattern[from + i];
        p.plain = c != '%' && c != '_' && code(c) != escape;
        p.lit[i] = lowerAscii(static_cast<unsigned char>(c));
    }
    p.anywhere = from == 1;
    p.n = n;
    return p;
}

// A plain pattern against ASCII text without its trailing blanks.
bool matchPlain(const LikePattern& p, const unsigned char* t, int nt)
{
    const int n = p.n;
    const unsigned char first = p.lit[0];
    const unsigned char upper = first >= 'a' && first <= 'z' ? first - 32 : first;
    const int last = p.anywhere ? nt - n : std::min(0, nt - n);
    for (int i = 0; i <= last; ++i) {
        if (t[i] != first && t[i] != upper)
            continue;
        int k = 1;
        while (k < n && lowerAscii(t[i + k]) == p.lit[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// `text` LIKE the pattern `pattern`, read as `p`; both without their trailing blanks.
bool likeRead(const LikePattern& p, const char* pattern, int np, const char* text, int nt)
{
    if (p.ascii && asciiOnly(text, nt)) {
        if (p.plain)
            return matchPlain(p, reinterpret_cast<const unsigned char*>(text), nt);
        return likeMatch(pattern, np, text, nt, p.escape, [](char a, char b) {
            return lowerAscii(static_cast<unsigned char>(a)) == lowerAscii(static_cast<unsigned char>(b));
        });
    }
    // Accented letters: folded as the collation folds them.
    const QString pf = QString::fromUtf8(pattern, np).toCaseFolded();
    const QString tf = QString::fromUtf8(text, nt).toCaseFolded();
    return likeMatch(pf.constData(), int(pf.size()), tf.constData(), int(tf.size()), p.escape,
                     [](QChar a, QChar b) { return a == b; });
}

} // namespace

bool likeJetText(const char* pattern, int np, const char* text, int nt, int escape)
{
    np = trimmedLength(pattern, np);
    return likeRead(readPattern(pattern, np, escape), pattern, np, text, trimmedLength(text, nt));
}

QByteArray foldJetText(const char* text, int n, bool trimTrailing)
{
    if (trimTrailing)
        n = trimmedLength(text, n);
    bool ascii = true;
    for (int i = 0; ascii && i < n; ++i)
        ascii = !(static_cast<unsigned char>(text[i]) & 0x80);
    if (!ascii)
        return QString::fromUtf8(text, n).toCaseFolded().toUtf8();
    QByteArray out(text, n);
    for (char& c : out)
        c = char(lowerAscii(static_cast<unsigned char>(c)));
    return out;
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded = foldJetText(text, sqlite3_value_bytes(argv[0]), true);
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

namespace {

// The pattern of a LIKE as read once for its statement (the same pattern for every row).
struct KeptPattern {
    LikePattern read;
    QByteArray text; // without its trailing blanks
};

void dropKeptPattern(void* p) { delete static_cast<KeptPattern*>(p); }

} // namespace

static void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    int escape = -1;
    if (argc == 3) {
        const char* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        if (!e || sqlite3_value_bytes(argv[2]) != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = static_cast<unsigned char>(e[0]);
    }
    // Kept by the engine while the pattern stays the same (a constant or a bound value).
    const auto* kept = static_cast<const KeptPattern*>(sqlite3_get_auxdata(ctx, 0));
    if (kept && kept->read.escape != escape)
        kept = nullptr;
    KeptPattern here;
    if (!kept) {
        const char* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        if (!pattern)
            return; // Null
        const int np = trimmedLength(pattern, sqlite3_value_bytes(argv[0]));
        here.text = QByteArray(pattern, np);
        here.read = readPattern(here.text.constData(), np, escape);
        sqlite3_set_auxdata(ctx, 0, new KeptPattern(here), dropKeptPattern);
        kept = &here;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!text)
        return; // Null
    const int nt = trimmedLength(text, sqlite3_value_bytes(argv[1]));
    const bool m = likeRead(kept->read, kept->text.constData(), int(kept->text.size()), text, nt);
    sqlite3_result_int(ctx, m ? 1 : 0);
}

// trimbytes(text) of SQL: the bytes of the text without the blanks, tabs and line ends around
// it (as QByteArray::trimmed leaves them); Null for Null. A column's longest value is read
// without a copy of each.
static void trimBytesFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return; // Null
    const auto* s = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const auto bianco = [](unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); };
    int i = 0;
    while (n > 0 && bianco(s[n - 1]))
        --n;
    while (i < n && bianco(s[i]))
        ++i;
    sqlite3_result_int(ctx, n - i);
}

// A text of letters below U+0300 only (no byte from 0xCC on) is its own composed form.
static bool composedAsItIs(const unsigned char* s, int n)
{
    return std::none_of(s, s + n, [](unsigned char c) { return c >= 0xCC; });
}

static QByteArray composedUtf8(const unsigned char* s, int n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s), n).normalized(QString::NormalizationForm_C).toUtf8();
}

// composto(text) of SQL: the text in its composed form (NFC), Null for Null. A text that is its
// own composed form is given back as it is.
static void composedFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return; // Null
    const auto* s = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (composedAsItIs(s, n)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QByteArray c = composedUtf8(s, n);
    sqlite3_result_text(ctx, c.constData(), int(c.size()), SQLITE_TRANSIENT);
}

// scomposto(text) of SQL: 1 when composto(text) is another value (`text <> composto(text)
// COLLATE BINARY`), 0 when it is the same, Null for Null: a table's rows tested without a copy
// of each text.
static void decomposedFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return; // Null
    if (type == SQLITE_BLOB) {
        sqlite3_result_int(ctx, 1); // composto gives back a text, or the blob read as one: never equal
        return;
    }
    const auto* s = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (type != SQLITE_TEXT || composedAsItIs(s, n)) {
        sqlite3_result_int(ctx, 0); // a number's text is ASCII
        return;
    }
    const QByteArray c = composedUtf8(s, n);
    sqlite3_result_int(ctx, c.size() != n || std::memcmp(c.constData(), s, size_t(n)) != 0 ? 1 : 0);
}

static int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareJetText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

namespace {

// A character as the collation compares it.
char32_t folded(char32_t c)
{
    if (c < 0x80)
        return lowerAscii(static_cast<unsigned char>(c));
    return QChar::toCaseFolded(c);
}

} // namespace

int registerCollation(sqlite3* db)
{
    int rc = sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    // LIKE compares as the collation: case folded (an accented letter matches its other case, never
    // the letter without the accent), trailing blanks ignored.
    for (int args : {2, 3})
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction,
                                            nullptr, nullptr, nullptr);
    // The text of a contains index, folded as LIKE folds it.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "jetfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, foldFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "trimbytes", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, trimBytesFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "composto", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, composedFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "scomposto", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, decomposedFunction, nullptr, nullptr, nullptr);
    return rc;
}

} // namespace dao::detail

namespace dao {

PrefixRange prefixRange(const QString& prefix)
{
    PrefixRange r;
    r.lower = prefix;
    if (prefix.isEmpty())
        return r;
    const char32_t last = prefix.back().unicode();
    if (QChar::isSurrogate(last))
        return r;
    // The last character replaced by the first one above it, folded, that folds to itself: every
    // text that begins with the prefix sorts before that, every text whose character there folds
    // above it after (a folded character folds to itself), so the range is the prefix's exactly.
    const char32_t f = detail::folded(last);
    for (char32_t c = f + 1; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        if (detail::folded(c) == c) {
            r.upper = prefix.left(prefix.size() - 1) + QChar(c);
            break;
        }
    }
    return r;
}

} // namespace dao
