// Reads bounded by their caller: a progress handler that ends the statement when asked.
#include "platform/dao/dao.h"
#include "platform/dao/dao_internal.h"

#include <sqlite3.h>

namespace dao {

namespace {

struct Limite {
    const std::function<bool()>* goOn = nullptr;
    WorkspaceState* ws = nullptr;
    bool cut = false;
};

int passo(void* ctx)
{
    auto* l = static_cast<Limite*>(ctx);
    try {
        if (l->ws->progressNotice)
            l->ws->progressNotice();
        if (!(*l->goOn)())
            l->cut = true;
    } catch (...) {
        detail::traceSwallowed(Q_FUNC_INFO);
    }
    return l->cut ? 1 : 0;
}

// The workspace's own notice, as it stands outside a bounded read.
int avviso(void* ctx)
{
    try {
        static_cast<WorkspaceState*>(ctx)->progressNotice();
    } catch (...) {
        detail::traceSwallowed(Q_FUNC_INFO);
    }
    return 0;
}

} // namespace

int Database::readRowsWhile(const QString& sql, const QVariantList& params,
                            const std::function<bool(const TextRow&)>& row, const std::function<bool()>& goOn,
                            bool* cut, int steps)
{
    if (cut)
        *cut = false;
    if (!s_ || !s_->open || !s_->ws)
        return readRows(sql, params, row); // raises that the database is closed
    WorkspaceState& ws = *s_->ws;
    Limite l{&goOn, &ws, false};
    // The workspace's notice put back afterwards, whatever happens.
    struct Ripristina {
        WorkspaceState& ws;
        ~Ripristina()
        {
            if (ws.progressNotice)
                sqlite3_progress_handler(ws.db, ws.progressSteps, avviso, &ws);
            else
                sqlite3_progress_handler(ws.db, 0, nullptr, nullptr);
        }
    };
    int n = 0;
    {
        sqlite3_progress_handler(ws.db, std::max(1, steps), passo, &l);
        Ripristina r{ws};
        try {
            readRows(sql, params, [&](const TextRow& t) {
                ++n;
                return row(t);
            });
        } catch (const Error&) {
            if (!l.cut)
                throw;
        }
    }
    if (cut)
        *cut = l.cut;
    return n;
}

} // namespace dao
