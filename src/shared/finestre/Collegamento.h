#pragma once
// A call from a window up to a window of a higher library (the party search, the tariff windows
// ...), which the lower library may not include. A window family lists its calls in one
// connection object, handed to each window when it is made; catalogue::CollegaFinestre fills the
// program's at start-up. A connection left empty is a fault of the program: a test lists the
// empty ones, and a call through one throws instead of doing nothing. A window not built yet is
// said so at start-up with senzaFinestra(): the call does nothing, returns the empty value, and
// the test keeps the list of those.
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
    // No window behind the call (not built yet; a test that opens none): it does nothing.
    virtual void senzaFinestra() = 0;
    bool assente() const { return assente_; }

protected:
    ~CollegamentoBase() = default;
    [[noreturn]] void vuoto() const { throw std::logic_error(std::string("window connection not made: ") + nome_); }
    bool assente_ = false;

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
        assente_ = false;
        return *this;
    }
    bool pieno() const override { return bool(chiamata_); }
    void senzaFinestra() override
    {
        chiamata_ = [](A...) { return R(); };
        assente_ = true;
    }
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
