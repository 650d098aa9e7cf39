#pragma once
// The program's own logging category ("sarvelex"), written to standard error so the journal
// keeps it: the text of every message box and every error a catch passes over.

#include <QLoggingCategory>
#include <QString>
#include <exception>

namespace os {

Q_DECLARE_LOGGING_CATEGORY(traccia)

// Any error with number() and description() (dao::Error), or a standard exception, or none.
template <class E>
void tracciaErrore(QtMsgType livello, const char* dove, const E& e)
{
    if constexpr (requires {
                      e.number();
                      e.description();
                  }) {
        if (livello == QtDebugMsg)
            qCDebug(traccia).noquote() << dove << "error" << e.number() << e.description();
        else
            qCWarning(traccia).noquote() << dove << "error" << e.number() << e.description();
    } else {
        const QString testo = QString::fromLocal8Bit(e.what());
        if (livello == QtDebugMsg)
            qCDebug(traccia).noquote() << dove << testo;
        else
            qCWarning(traccia).noquote() << dove << testo;
    }
}

inline void tracciaErroreIgnoto(const char* dove) { qCWarning(traccia) << dove << "unknown error"; }

} // namespace os

// An error passed over by design (the comment by the catch says why): debug level.
#define SARVEL_ERRORE_ATTESO(e) ::os::tracciaErrore(QtDebugMsg, Q_FUNC_INFO, e)
// An error passed over that should not happen: warning, with its number and description.
#define SARVEL_ERRORE_IGNORATO(e) ::os::tracciaErrore(QtWarningMsg, Q_FUNC_INFO, e)
// catch (...): nothing to name.
#define SARVEL_ERRORE_IGNOTO() ::os::tracciaErroreIgnoto(Q_FUNC_INFO)
