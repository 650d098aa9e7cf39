#pragma once
// Fixed-width texts of the model records: a value shorter than the width is filled with blanks
// on the right, a longer one is cut; widths count characters as the record's column counts them
// (one a code point: an accented letter is one, an emoji outside the first plane one, never split).

#include "shared/servizi/Formato.h"

#include <QString>

#include <algorithm>
#include <string_view>

namespace model {

namespace dettaglio {
// True when the first `n` units of `testo` hold no surrogate (one unit a character).
inline bool UnitaSemplici(const QString& testo, qsizetype n)
{
    const QChar* d = testo.constData();
    return std::none_of(d, d + std::min(n, testo.size()), [](QChar c) { return c.isSurrogate(); });
}
} // namespace dettaglio

// `testo` blank-filled or cut to `n` characters.
inline QString Adatta(const QString& testo, int n)
{
    if (dettaglio::UnitaSemplici(testo, qsizetype(n) + 1)) {
        if (testo.size() >= n)
            return testo.left(n);
        return testo + QString(n - testo.size(), QLatin1Char(' '));
    }
    qsizetype fine = 0;
    qsizetype contati = 0;
    while (fine < testo.size() && contati < n) {
        fine +=
            testo.at(fine).isHighSurrogate() && fine + 1 < testo.size() && testo.at(fine + 1).isLowSurrogate() ? 2 : 1;
        ++contati;
    }
    return testo.left(fine) + QString(n - contati, QLatin1Char(' '));
}

// `campo` = Adatta(testo, n), written into the text's own storage when it holds n characters
// and shares them with no other text (no allocation: a record read fills its fields in place).
inline void AdattaIn(QString& campo, const QString& testo, int n)
{
    if (campo.size() != n || !campo.isDetached() || !dettaglio::UnitaSemplici(testo, qsizetype(n) + 1)) {
        campo = Adatta(testo, n);
        return;
    }
    const qsizetype k = qMin<qsizetype>(testo.size(), n);
    QChar* d = campo.data();
    if (d != testo.constData())
        std::copy_n(testo.constData(), k, d);
    std::fill(d + k, d + n, QLatin1Char(' '));
}

// The same from a stored text in UTF-8: a text of plain ASCII is written into the field's own
// storage as it stands (no text made for it), any other through AdattaIn.
inline void AdattaInUtf8(QString& campo, std::string_view testo, int n)
{
    const bool ascii = std::all_of(testo.begin(), testo.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii || campo.size() != n || !campo.isDetached()) {
        AdattaIn(campo, QString::fromUtf8(testo.data(), qsizetype(testo.size())), n);
        return;
    }
    const size_t k = std::min(testo.size(), size_t(n));
    QChar* d = campo.data();
    for (size_t i = 0; i < k; ++i)
        d[i] = QLatin1Char(testo[i]);
    std::fill(d + k, d + n, QLatin1Char(' '));
}

// Without blanks on either side, and without trailing blanks (blanks only).
inline QString Trim(const QString& testo) { return shared::TrimSpazi(testo); }
inline QString RTrim(const QString& testo) { return shared::RTrimSpazi(testo); }

// A text of exactly N characters. A new or cleared field holds N blanks; assigning the one-blank
// `Spazio` blanks the whole field.
template <int N>
class Testo {
public:
    static constexpr int larghezza = N;

    Testo() : s_(N, QLatin1Char(' ')) {}
    Testo(const QString& s) : s_(Adatta(s, N)) {}
    Testo(const char* s) : s_(Adatta(QString::fromUtf8(s), N)) {}

    Testo& operator=(const QString& s)
    {
        AdattaIn(s_, s, N);
        return *this;
    }
    Testo& operator=(const char* s) { return *this = QString::fromUtf8(s); }

    // The whole text, trailing blanks included.
    const QString& str() const { return s_; }
    operator const QString&() const { return s_; }

    QString trimmed() const { return Trim(s_); }
    QString rtrimmed() const { return RTrim(s_); }
    // Only blanks.
    bool vuoto() const { return Trim(s_).isEmpty(); }
    void pulisci() { AdattaIn(s_, QString(), N); }
    QChar at(int i) const { return s_.at(i); }

    // The storage, for the shared lookups that write an already fitted text through a pointer
    // (the exit-office copy into boxes 29, 51 and 53).
    QString* dati() { return &s_; }

    bool operator==(const Testo& o) const { return s_ == o.s_; }
    bool operator==(const QString& o) const { return s_ == o; }
    bool operator==(const char* o) const { return s_ == QString::fromUtf8(o); }

private:
    QString s_;
};

} // namespace model
