// Loadable SQLite extension: the JETTEXT collation of the program's database files, for the
// sqlite3 shell and other SQLite tools (".load jettext"). The comparison is the program's own.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace dao::detail {
int compareJetText(const char* a, int na, const char* b, int nb);
}

namespace {

int collate(void*, int na, const void* a, int nb, const void* b)
{
    return dao::detail::compareJetText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int sqlite3_jettext_init(sqlite3* db, char**,
                                                                           const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, collate, nullptr);
}
