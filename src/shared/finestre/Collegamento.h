#pragma once
// A call from a window up to a window of a higher library (the party search, the tariff windows
// ...), which the lower library may not include. A window family lists its calls in one
// connection object, handed to each window when it is made; catalogue::CollegaFinestre fills the
// program's at start-up. A connection left empty is a fault of the program: a test lists the
// empty ones, and a call through one throws instead of doing nothing.
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace shared {

class CollegamentoBase {
public:
    explicit CollegamentoBase(const char* nome) : nome_(nome) {}
    const char* nome() const { return nome_; }
    virtual bool pieno() const = 0;

protected:
    ~CollegamentoBase() = default;
    [[noreturn]] void vuoto() const { throw std::logic_error(std::string("window connection not made: ") + nome_); }

private:
    const char* nome_;
};

template <class Firma>
class Collegamento;

template <class R, class... A>
class Collegamento<R(A...)> final : public CollegamentoBase {
public:
    explicit Collegamento(const char* nome) : CollegamentoBase(nome) {}
    Collegamento& operator=(std::function<R(A...)> chiamata)
    {
        chiamata_ = std::move(chiamata);
        return *this;
    }
    bool pieno() const override { return bool(chiamata_); }
    R operator()(A... argomenti) const
    {
        if (!chiamata_)
            vuoto();
        return chiamata_(std::forward<A>(argomenti)...);
    }

private:
    std::function<R(A...)> chiamata_;
};

} // namespace shared
