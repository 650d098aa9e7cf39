#pragma once
// Cases that need a program of the machine (cupsd, fusefat, xdotool, pdftotext...). Where it is
// missing the case skips and says which; in CI (the variable CI set) it fails instead: there a
// missing program is a missing install step, never a case passed without looking.
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The program's full path: from PATH, or from the system folders a user's PATH lacks (/usr/sbin,
// /sbin); "" when it is not installed.
QString Programma(const QString& nome);
// The run is CI's (CI set and not empty).
bool InCI();

} // namespace testsupport

// Ends the case for want of a program: a skip, a failure in CI.
#define SARVEL_MANCA_PROGRAMMA(motivo)                                                                                 \
    do {                                                                                                               \
        const std::string sarvelMotivo_ = (motivo);                                                                    \
        if (::testsupport::InCI()) {                                                                                   \
            GTEST_FAIL() << sarvelMotivo_ << " (CI installs every program the tests use: scripts/setup.sh)";           \
        } else {                                                                                                       \
            GTEST_SKIP() << sarvelMotivo_;                                                                             \
        }                                                                                                              \
    } while (false)

// Ends the case when `nome` is not installed.
#define SARVEL_SERVE_PROGRAMMA(nome, pacchetto)                                                                        \
    do {                                                                                                               \
        if (::testsupport::Programma(QStringLiteral(nome)).isEmpty())                                                  \
            SARVEL_MANCA_PROGRAMMA(std::string(nome) + " (" + (pacchetto) + ") missing: run scripts/setup.sh");        \
    } while (false)
