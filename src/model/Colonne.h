#pragma once
// A model record described once: a table of its columns, each with the record member it fills and
// the conversion between the two. The reader, the writer and the clearing routine of the record
// walk the table; what a table cannot say (derived values, counted arrays, numeric twins, values
// taken from elsewhere) is code beside it. The walks over a recordset are the table access' own
// (model/dati/Colonne.h).

#include "model/Campi.h"
#include "model/Testo.h"
#include "platform/os/columns.h"
#include "shared/accesso/DbAccess.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace model {

// A column's stored value that its fixed-width field could not hold whole, as read (or as the
// program put it there): a number with more digits, or a text longer than the field.
struct NumeroLetto {
    const char* colonna = nullptr;
    QString campo;    // the field as the reader filled it
    QVariant valore;  // the stored value
    int elemento = 0; // of a repeated column, the element (column stem + number); else 0
    bool operator==(const NumeroLetto&) const = default;
};

} // namespace model

namespace model::campi {

// A fixed-width text member seen without its width in the type; assignments fit the width.
class VistaTesto {
public:
    template <int N>
    VistaTesto(Testo<N>& t) : s_(t.dati()), larghezza_(N)
    {}
    const QString& str() const { return *s_; }
    int larghezza() const { return larghezza_; }
    void assegna(const QString& v) { AdattaIn(*s_, v, larghezza_); }
    void assegnaUtf8(std::string_view v) { AdattaInUtf8(*s_, v, larghezza_); }

private:
    QString* s_;
    int larghezza_;
};

// The record member behind a column.
using CampoRecord = std::variant<VistaTesto, QString*, double*, qint32*, qint16*, quint8*, QDate*>;

// How a column and its member convert into each other.
enum class Conversione {
    Testo,          // text both ways as held (a fixed-width text with its blanks)
    TestoRidotto,   // text, written without trailing blanks
    TestoPulito,    // text, written without blanks on either side
    Numero,         // a number column held as text in the record form ("." decimal separator, no
                    // grouping); a blank or non-numeric text is written as 0
    NumeroIniziale, // as Numero, but written as the number the text begins with
    Diretta,        // a number or date member, both ways as it is
};

// Options of a column.
enum Opzione : unsigned {
    Pulita = 1,     // blanked (or zeroed) by the record's clearing routine
    NullStr = 2,    // read through NullStr (one blank for Null), not as the value's text
    NonLetta = 4,   // not read by the table walk (read by the code beside it, or never)
    NonScritta = 8, // not written by the table walk (written by the code beside it, or never)
};

template <class R>
struct Colonna {
    const char* nome;              // column name; the stem of the names when repeated
    CampoRecord (*campo)(R&, int); // the member (element i of a repeated one)
    Conversione conversione = Conversione::Testo;
    unsigned opzioni = 0;
    int ripetizioni = 0; // > 0: columns nome1 .. nomeN into elements 1 .. N
    int passo = 1;       // fields counted by the writer's failure report

    constexpr Colonna con(unsigned o) const
    {
        Colonna c = *this;
        c.opzioni |= o;
        return c;
    }
    constexpr Colonna ripetuta(int n) const
    {
        Colonna c = *this;
        c.ripetizioni = n;
        return c;
    }
    constexpr Colonna contata(int n) const
    {
        Colonna c = *this;
        c.passo = n;
        return c;
    }
    bool ha(unsigned o) const { return (opzioni & o) != 0; }

    // Columns of the entry: 1, or one per element when repeated.
    int colonne() const { return ripetizioni == 0 ? 1 : ripetizioni; }

    // f(column name, element index) for each column of the entry (index 0 when not repeated).
    // A repeated entry's name lives in a buffer of the call: valid during f only.
    template <typename F>
    void perOgniColonna(F&& f) const
    {
        char n[64];
        perOgniElemento([&](int i) { f(nomeElemento(i, n), i); });
    }
    // The name of element i's column (the entry's name when not repeated), in `n` when built.
    const char* nomeElemento(int i, char (&n)[64]) const
    {
        if (ripetizioni == 0)
            return nome;
        const size_t l = std::min(std::strlen(nome), sizeof n - 12);
        std::memcpy(n, nome, l);
        *std::to_chars(n + l, n + sizeof n - 1, i).ptr = '\0';
        return n;
    }
    // f(element index) for each column of the entry, as perOgniColonna without the names.
    template <typename F>
    void perOgniElemento(F&& f) const
    {
        if (ripetizioni == 0)
            f(0);
        for (int i = 1; i <= ripetizioni; ++i)
            f(i);
    }
};

namespace dettaglio {
template <typename T>
struct ClasseDi;
template <typename C, typename M>
struct ClasseDi<M C::*> {
    using tipo = C;
};
template <auto M>
using Classe = typename ClasseDi<decltype(M)>::tipo;

template <typename T>
CampoRecord CampoDi(T& m)
{
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, double> || std::is_same_v<T, qint32> ||
                  std::is_same_v<T, qint16> || std::is_same_v<T, quint8> || std::is_same_v<T, QDate>)
        return CampoRecord(&m);
    else
        return CampoRecord(VistaTesto(m));
}

template <auto M>
CampoRecord Membro(Classe<M>& r, int)
{
    return CampoDi(r.*M);
}
template <auto M, int I>
CampoRecord ElementoFisso(Classe<M>& r, int)
{
    return CampoDi((r.*M)[I]);
}
template <auto M>
CampoRecord Elemento(Classe<M>& r, int i)
{
    return CampoDi((r.*M)[i]);
}
} // namespace dettaglio

// Column `nome` into member M.
template <auto M>
constexpr Colonna<dettaglio::Classe<M>> C(const char* nome, Conversione c = Conversione::Testo)
{
    return {nome, &dettaglio::Membro<M>, c};
}
// Column `nome` into element I of the array member M.
template <auto M, int I>
constexpr Colonna<dettaglio::Classe<M>> CE(const char* nome, Conversione c = Conversione::Testo)
{
    return {nome, &dettaglio::ElementoFisso<M, I>, c};
}
// Columns nome1 .. nomeN into elements 1 .. N of the array member M.
template <auto M>
constexpr Colonna<dettaglio::Classe<M>> CR(const char* nome, int n, Conversione c = Conversione::Testo)
{
    return Colonna<dettaglio::Classe<M>>{nome, &dettaglio::Elemento<M>, c}.ripetuta(n);
}

// The places of the fixed-width text field of column `colonna` (the elements of a repeated one
// alike); 0 where the table has no such column.
template <class R>
int LarghezzaTesto(std::span<const Colonna<R>> tabella, const char* colonna)
{
    R vuoto{};
    for (const Colonna<R>& c : tabella) {
        if (std::strcmp(c.nome, colonna) != 0)
            continue;
        const CampoRecord campo = c.campo(vuoto, c.ripetizioni == 0 ? 0 : 1);
        if (const auto* vista = std::get_if<VistaTesto>(&campo))
            return vista->larghezza();
    }
    return 0;
}

// The value the writer assigns to the column for the member.
QVariant ValoreDa(const CampoRecord& campo, Conversione conversione);
// The member blanked: blanks, 0, the date value 0.
void PulisciCampo(const CampoRecord& campo);

// Blanks the members of the columns marked Pulita.
template <class R>
void PulisciColonne(std::span<const Colonna<R>> tabella, R& r)
{
    for (const Colonna<R>& c : tabella)
        if (c.ha(Pulita))
            c.perOgniElemento([&](int i) { PulisciCampo(c.campo(r, i)); });
}

// The number as its box shows it whole: every digit the value has, no exponent.
QString TestoIntero(const QVariant& valore);

// A column holding a number that the record holds as text.
inline bool NumeroComeTesto(Conversione c) { return c == Conversione::Numero || c == Conversione::NumeroIniziale; }

// The fixed-width field of the number column `colonna` held as text.
template <class R>
std::optional<VistaTesto> CampoNumero(std::span<const Colonna<R>> tabella, R& r, const char* colonna)
{
    for (const Colonna<R>& c : tabella) {
        if (!NumeroComeTesto(c.conversione) || c.ripetizioni != 0 || std::strcmp(c.nome, colonna) != 0)
            continue;
        const CampoRecord campo = c.campo(r, 0);
        if (const auto* vista = std::get_if<VistaTesto>(&campo))
            return *vista;
    }
    return std::nullopt;
}

} // namespace model::campi

namespace model {

// The text of a number column held as text, as its box shows it before the decimal separator is
// the locale's: the stored value whole when the field could not hold it and is unchanged since,
// otherwise the field.
template <class R>
QString NumeroComeLetto(const R& r, const char* colonna, const QString& campo)
{
    for (const NumeroLetto& n : r.NumeriLetti)
        if (std::strcmp(n.colonna, colonna) == 0 && n.campo == campo)
            return campi::TestoIntero(n.valore);
    return campo;
}

// The text `testo` (with "." as decimal separator) given back to a number column's field: a text
// other than the one the column was shown with drops the value as read. What the field takes:
// `testo`.
template <class R>
QString NumeroRiscritto(R& r, const char* colonna, const QString& testo)
{
    std::erase_if(r.NumeriLetti, [&](const NumeroLetto& n) {
        return std::strcmp(n.colonna, colonna) == 0 && Trim(testo) != campi::TestoIntero(n.valore);
    });
    return testo;
}

// The text of a text column as its box shows it: the stored text whole when it is longer than the
// field and the field is unchanged since it was read, otherwise the field.
// (`elemento`: of a repeated column, the element; `colonna` its stem.)
template <class R>
QString TestoComeLetto(const R& r, const char* colonna, const QString& campo, int elemento = 0)
{
    for (const NumeroLetto& n : r.NumeriLetti)
        if (std::strcmp(n.colonna, colonna) == 0 && n.elemento == elemento && n.campo == campo)
            return n.valore.toString();
    return campo;
}

// `testo` is the stored text of the text column `colonna`, longer than its field, as read (blanks
// on either side aside).
template <class R>
bool TestoLettoIntero(const R& r, const char* colonna, const QString& testo, int elemento = 0)
{
    return std::any_of(r.NumeriLetti.begin(), r.NumeriLetti.end(), [&](const NumeroLetto& n) {
        return std::strcmp(n.colonna, colonna) == 0 && n.elemento == elemento &&
               Trim(testo) == Trim(n.valore.toString());
    });
}

// The text `testo` given back to a text column's field from its box: a text other than the stored
// one drops the text as read, so that the field is written. What the field takes: `testo`, or the
// field as read where the box shows the stored text unchanged (blanks on either side aside), so
// that the writer leaves the column as stored.
template <class R>
QString TestoRiscritto(R& r, const char* colonna, const QString& testo, int elemento = 0)
{
    for (const NumeroLetto& n : r.NumeriLetti)
        if (std::strcmp(n.colonna, colonna) == 0 && n.elemento == elemento && Trim(testo) == Trim(n.valore.toString()))
            return n.campo;
    std::erase_if(r.NumeriLetti,
                  [&](const NumeroLetto& n) { return std::strcmp(n.colonna, colonna) == 0 && n.elemento == elemento; });
    return testo;
}

// `testo`, given back from its box to the text column `colonna` (element `elemento` of a repeated
// one) whose field holds `larghezza` characters, is stored whole: it fits the field (trailing
// blanks aside), or it is the column's longer stored text as read, while it stays in the element
// it was read from (`fermo`). Otherwise the window says so: the field would cut it.
template <class R>
bool TestoConservabile(const R& r, const char* colonna, int larghezza, const QString& testo, int elemento = 0,
                       bool fermo = true)
{
    return os::storedLength(RTrim(testo)) <= larghezza || (fermo && TestoLettoIntero(r, colonna, testo, elemento));
}

// What a window says of a text TestoConservabile refuses: the box (`nome`), its field's places,
// the text, and what was not done (`esito`).
inline QString TestoNonConservabile(const QString& nome, int larghezza, const QString& testo, const QString& esito)
{
    return QStringLiteral("%1 CONTIENE AL MASSIMO %2 CARATTERI:\n%3\n%4").arg(nome).arg(larghezza).arg(testo, esito);
}

// Takes out of `letti` the texts as read of the repeated column `colonna`, for TestoInElemento.
inline std::vector<NumeroLetto> TogliTestiLetti(std::vector<NumeroLetto>& letti, const char* colonna)
{
    std::vector<NumeroLetto> tolti;
    std::erase_if(letti, [&](const NumeroLetto& n) {
        if (std::strcmp(n.colonna, colonna) != 0)
            return false;
        tolti.push_back(n);
        return true;
    });
    return tolti;
}

// Element `a` of the repeated text column `colonna` takes `testo` from the box that showed element
// `da` as read (`letti`: the record's texts as read, before its elements were made anew; the new
// ones go to `nuovi`): a longer stored text the box shows unchanged is kept while the element stays
// where it was (a column cannot take another's longer text).
template <int N>
void TestoInElemento(std::vector<NumeroLetto>& nuovi, const std::vector<NumeroLetto>& letti, const char* colonna,
                     int da, int a, Testo<N>& campo, const QString& testo)
{
    campo = testo;
    if (da != a)
        return;
    for (const NumeroLetto& n : letti)
        if (std::strcmp(n.colonna, colonna) == 0 && n.elemento == da && Trim(testo) == Trim(n.valore.toString())) {
            nuovi.push_back({n.colonna, campo.str(), n.valore, a});
            return;
        }
}

// A number the program puts into the field of the number column `colonna`: the field holds it as
// far as it can, and a value it cannot hold whole is kept as `valore` while the field is not
// changed (shown whole, written back whole).
template <class R, int N>
void NumeroDato(R& r, const char* colonna, Testo<N>& campo, double valore)
{
    const QString intero = campi::TestoIntero(valore);
    campo = intero;
    std::erase_if(r.NumeriLetti, [&](const NumeroLetto& n) { return std::strcmp(n.colonna, colonna) == 0; });
    if (Trim(campo) != intero)
        r.NumeriLetti.push_back({colonna, campo.str(), QVariant(valore)});
}

} // namespace model
