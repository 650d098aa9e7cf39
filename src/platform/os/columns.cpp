#include "platform/os/columns.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace os {

namespace {

// Below U+0300 (where the combining marks begin) every UTF-16 unit is a character of its own: a
// text made only of them needs no look at character boundaries. Most texts are such.
constexpr char16_t kPrimoCombinante = 0x0300;

qsizetype semplici(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() < kPrimoCombinante)
        ++i;
    return i;
}

// Calls `f(start, end)` for each column of `text` from its start, until it returns false.
template <class F>
void perColonna(QStringView text, F f)
{
    const qsizetype semplice = semplici(text);
    // The last simple unit may start a column that goes on with a combining mark.
    const qsizetype diretti = semplice == text.size() ? semplice : (semplice > 0 ? semplice - 1 : 0);
    for (qsizetype i = 0; i < diretti; ++i)
        if (!f(i, i + 1))
            return;
    if (diretti == text.size())
        return;
    unsigned char memoria[256];
    QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, text.data(), text.size(), memoria, sizeof memoria);
    confini.setPosition(diretti);
    for (qsizetype inizio = diretti; inizio < text.size();) {
        qsizetype fine = confini.toNextBoundary();
        if (fine <= inizio)
            fine = text.size();
        if (!f(inizio, fine))
            return;
        inizio = fine;
    }
}

} // namespace

qsizetype columnCount(QStringView text)
{
    const qsizetype semplice = semplici(text);
    if (semplice == text.size())
        return semplice;
    qsizetype n = 0;
    perColonna(text, [&n](qsizetype, qsizetype) {
        ++n;
        return true;
    });
    return n;
}

qsizetype storedLength(QStringView text)
{
    qsizetype n = text.size();
    for (QChar c : text)
        if (c.isLowSurrogate())
            --n;
    return n;
}

qsizetype positionOfStored(QStringView text, qsizetype n)
{
    if (n <= 0)
        return 0;
    const qsizetype semplice = std::min(semplici(text), n + 1);
    if (semplice > n)
        return n; // one unit a character and a column up to past the cut
    qsizetype fine = 0;
    qsizetype contati = 0;
    perColonna(text, [&](qsizetype inizio, qsizetype f) {
        const qsizetype k = storedLength(text.sliced(inizio, f - inizio));
        if (contati + k > n)
            return false;
        contati += k;
        fine = f;
        return true;
    });
    return fine;
}

qsizetype positionOfColumn(QStringView text, qsizetype n, qsizetype* before)
{
    if (n <= 0) {
        if (before)
            *before = 0;
        return 0;
    }
    // Simple units up to the one after the cut: columns and units are one (the text is not read
    // past there).
    const qsizetype limite = std::min(text.size(), n + 1);
    qsizetype i = 0;
    while (i < limite && text[i].unicode() < kPrimoCombinante)
        ++i;
    if (i == limite) {
        const qsizetype posizione = std::min(text.size(), n);
        if (before)
            *before = posizione;
        return posizione;
    }
    qsizetype contate = 0;
    qsizetype posizione = text.size();
    perColonna(text, [&](qsizetype inizio, qsizetype) {
        if (contate == n) {
            posizione = inizio;
            return false;
        }
        ++contate;
        return true;
    });
    if (before)
        *before = contate;
    return posizione;
}

qsizetype endOfColumn(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    if (text[position].unicode() < kPrimoCombinante &&
        (position + 1 == text.size() || text[position + 1].unicode() < kPrimoCombinante))
        return position + 1;
    unsigned char memoria[256];
    QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, text.data(), text.size(), memoria, sizeof memoria);
    confini.setPosition(position);
    const qsizetype fine = confini.toNextBoundary();
    return fine > position ? fine : text.size();
}

QStringView leftColumns(QStringView text, qsizetype n) { return text.first(positionOfColumn(text, n)); }

QString fitColumns(QStringView text, qsizetype n)
{
    qsizetype colonne = 0;
    const qsizetype fine = positionOfColumn(text, n, &colonne);
    QString r;
    r.reserve(fine + n - colonne);
    r.append(text.first(fine));
    r.append(QString(n - colonne, QLatin1Char(' ')));
    return r;
}

QString padColumns(QStringView text, qsizetype n)
{
    const qsizetype colonne = columnCount(text);
    if (colonne >= n)
        return text.toString();
    return text.toString() + QString(n - colonne, QLatin1Char(' '));
}

QString rightAlignColumns(QStringView text, qsizetype n)
{
    const qsizetype colonne = columnCount(text);
    if (colonne >= n)
        return text.toString();
    return QString(n - colonne, QLatin1Char(' ')) + text.toString();
}

} // namespace os
