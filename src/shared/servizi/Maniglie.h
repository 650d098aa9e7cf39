#pragma once
// What a window holds of a database or a table: a handle it keeps, moves, asks whether it is open,
// lets go and hands on to its table access. The database or recordset inside is reached (`->`,
// `*`, a handle made of one) only where shared/dati/Maniglie.h says what a handle holds, which
// this header includes wherever the include path has it (the table access, the tests): the
// windows' include path has neither it nor the data layer, so a window that reaches inside a
// handle does not compile.

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

namespace shared {

namespace dati {
// What a handle holds (`tipo`): given by shared/dati/Maniglie.h. The second argument only defers
// the question to the use.
template <class Maniglia, class Uso = void>
struct Dentro;

// The way inside a handle (`->`, `*`, `get`), for both kinds: known only where Dentro is.
template <class Maniglia>
class Interno {
public:
    template <class U = void>
    typename Dentro<Maniglia, U>::tipo* operator->() const noexcept
    {
        return static_cast<typename Dentro<Maniglia, U>::tipo*>(static_cast<const Maniglia&>(*this).p_.get());
    }
    template <class U = void>
    typename Dentro<Maniglia, U>::tipo& operator*() const noexcept
    {
        return *operator-><U>();
    }
    template <class U = void>
    typename Dentro<Maniglia, U>::tipo* get() const noexcept
    {
        return operator-><U>();
    }
};
} // namespace dati

// An open database file, shared: the last holder closes it.
class ArchivioDati : public dati::Interno<ArchivioDati> {
public:
    ArchivioDati() noexcept = default;
    ArchivioDati(std::nullptr_t) noexcept {}
    template <class D>
    requires std::same_as<D, typename dati::Dentro<ArchivioDati, D>::tipo> ArchivioDati(std::shared_ptr<D> db)
    noexcept : p_(std::move(db)) {}
    template <class D>
    requires std::same_as<D, typename dati::Dentro<ArchivioDati, D>::tipo>
    operator std::shared_ptr<D>() const noexcept { return std::static_pointer_cast<D>(p_); }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Lets the database go; closed with its last holder.
    void reset() noexcept { p_.reset(); }
    friend bool operator==(const ArchivioDati& a, const ArchivioDati& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const ArchivioDati& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    friend class dati::Interno<ArchivioDati>;
    friend class ArchivioDebole;
    std::shared_ptr<void> p_;
};

// A database kept in view without keeping it open: Blocca gives it while another holder keeps it
// open, an empty handle once it is closed.
class ArchivioDebole {
public:
    ArchivioDebole() noexcept = default;
    ArchivioDebole(const ArchivioDati& a) noexcept : p_(a.p_) {}
    ArchivioDati Blocca() const noexcept
    {
        ArchivioDati a;
        a.p_ = p_.lock();
        return a;
    }

private:
    std::weak_ptr<void> p_;
};

// A table recordset of one holder, closed when let go (an edit under way dropped).
class TabellaDati : public dati::Interno<TabellaDati> {
public:
    TabellaDati() noexcept = default;
    TabellaDati(std::nullptr_t) noexcept {}
    template <class R>
    requires std::same_as<R, typename dati::Dentro<TabellaDati, R>::tipo> TabellaDati(std::unique_ptr<R>&& rs)
    noexcept : p_(rs.release(), [](void* p) { delete static_cast<R*>(p); }) {}
    TabellaDati(TabellaDati&&) noexcept = default;
    TabellaDati& operator=(TabellaDati&&) noexcept = default;
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Closes the recordset (its destructor closes it).
    void reset() noexcept { p_.reset(); }
    friend bool operator==(const TabellaDati& t, std::nullptr_t) noexcept { return t.p_ == nullptr; }

private:
    friend class dati::Interno<TabellaDati>;
    std::unique_ptr<void, void (*)(void*)> p_{nullptr, nullptr};
};

} // namespace shared

// Where the table access is in reach, what a handle holds is known in every use of one.
#if __has_include("shared/dati/Maniglie.h")
#include "shared/dati/Maniglie.h"
#endif
