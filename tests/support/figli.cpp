#include "support/figli.h"

#include <cstring>
#include <map>
#include <string>

namespace testsupport {

namespace {

const char kOpzione[] = "--figlio=";

std::map<std::string, Figlio>& Figli()
{
    static std::map<std::string, Figlio> figli;
    return figli;
}

} // namespace

bool RegistraFiglio(const char* nome, Figlio figlio)
{
    Figli()[nome] = std::move(figlio);
    return true;
}

Figlio FiglioRichiesto(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOpzione, sizeof kOpzione - 1) != 0)
            continue;
        const auto it = Figli().find(argv[i] + sizeof kOpzione - 1);
        if (it == Figli().end())
            return [] { return 2; };
        return it->second;
    }
    return {};
}

QStringList ArgomentiFiglio(const char* nome) { return {QString::fromLatin1(kOpzione) + QString::fromLatin1(nome)}; }

} // namespace testsupport
