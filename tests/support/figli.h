#pragma once
// Helper programs of the tests that need a second process: the test executable started again with
// `--figlio=NAME` runs the helper registered under NAME instead of the tests and exits with what
// it returns (0 for success; a failure says why on stderr).

#include <QStringList>
#include <functional>

namespace testsupport {

using Figlio = std::function<int()>;

// Registers a helper under `nome`. Returns true.
bool RegistraFiglio(const char* nome, Figlio figlio);
// The helper named by a `--figlio=NAME` argument, or an empty function when there is none.
Figlio FiglioRichiesto(int argc, char** argv);
// The arguments that start this executable as the helper `nome`.
QStringList ArgomentiFiglio(const char* nome);

} // namespace testsupport

// Defines a helper program: SARVEL_FIGLIO(nome) { ...; return 0; }
#define SARVEL_FIGLIO(nome)                                                                                            \
    static int figlio_##nome();                                                                                        \
    static const bool figlioRegistrato_##nome = ::testsupport::RegistraFiglio(#nome, figlio_##nome);                   \
    static int figlio_##nome()
