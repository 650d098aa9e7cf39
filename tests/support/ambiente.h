#pragma once
// A variable of the environment set for a test, put back as it was (set or not) when the test
// leaves it, whichever way it leaves.
#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace testsupport {

class VariabileTenuta {
public:
    VariabileTenuta(const char* nome, const QByteArray& valore)
        : nome_(nome), prima_(qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt)
    {
        qputenv(nome, valore);
    }
    ~VariabileTenuta()
    {
        if (prima_)
            qputenv(nome_, *prima_);
        else
            qunsetenv(nome_);
    }
    VariabileTenuta(const VariabileTenuta&) = delete;
    VariabileTenuta& operator=(const VariabileTenuta&) = delete;

private:
    const char* nome_;
    std::optional<QByteArray> prima_;
};

} // namespace testsupport
