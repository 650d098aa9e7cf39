// Loadable SQLite extension: the JETTEXT collation and the LIKE of the program's database files,
// for the sqlite3 shell and other SQLite tools (".load jettext"). The rules are the program's own.
#include <QByteArray>
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace dao::detail {
int compareJetText(const char* a, int na, const char* b, int nb);
bool likeJetText(const char* pattern, int np, const char* text, int nt, int escape);
QByteArray foldJetText(const char* text, int n, bool trimTrailing);
} // namespace dao::detail

namespace {

int collate(void*, int na, const void* a, int nb, const void* b)
{
    return dao::detail::compareJetText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    int escape = -1;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        if (!e || sqlite3_value_bytes(argv[2]) != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int nt = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, dao::detail::likeJetText(pattern, np, text, nt, escape) ? 1 : 0);
}

// The text of a contains index: a program writing a table that has one keeps it in step.
void fold(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded = dao::detail::foldJetText(text, sqlite3_value_bytes(argv[0]), true);
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int sqlite3_jettext_init(sqlite3* db, char**,
                                                                           const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    int rc = sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, collate, nullptr);
    for (int args = 2; args <= 3 && rc == SQLITE_OK; ++args)
        rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, like, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "jetfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, fold, nullptr, nullptr, nullptr);
    return rc;
}
