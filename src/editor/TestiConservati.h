#pragma once
// The boxes of a model window that write a text column each, by runs, and the walk that finds the
// first whose text its field would cut: a text longer than the field, other than another
// program's longer text shown unchanged, is said and the record left as it was.

#include "model/Colonne.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <span>

namespace editor {

// Boxes `primo` to `ultimo` of a window, each writing one text column: `nome` names the box (%1 its
// line, counted from `prima`, where the run has more than one box); `colonna` is its column, the
// line's number after it where the run has more than one box.
struct CaselleDiTesto {
    int primo;
    int ultimo;
    const char* nome;
    const char* colonna;
    int prima = 1;
};

// A box whose text its field would cut, and the message that says so.
struct TestoNonTenuto {
    int casella = 0;
    QString messaggio;
};

// The first box of `caselle`, in their order, whose text (`testo`: as the box writes it back) the
// field of its column in record `r` (the record's column table `tabella`) would cut; `esito` ends
// the message. A column whose member has no fixed width holds as many characters as its box takes
// (`limite`, the box's limit: the column's size in the schema).
template <class R>
std::optional<TestoNonTenuto> TestoNonTenutoDi(std::span<const CaselleDiTesto> caselle, const R& r,
                                               std::span<const model::campi::Colonna<R>> tabella,
                                               const std::function<QString(int)>& testo, const QString& esito,
                                               const std::function<int(int)>& limite = {})
{
    for (const CaselleDiTesto& c : caselle)
        for (int i = c.primo; i <= c.ultimo; ++i) {
            const bool righe = c.primo != c.ultimo;
            const int riga = c.prima + i - c.primo;
            const QByteArray colonna = righe ? QByteArray(c.colonna) + QByteArray::number(riga) : QByteArray(c.colonna);
            int larghezza = model::campi::LarghezzaTesto(tabella, colonna.constData());
            if (larghezza == 0 && limite)
                larghezza = limite(i);
            const QString scritto = testo(i);
            if (larghezza == 0 || model::TestoConservabile(r, colonna.constData(), larghezza, scritto))
                continue;
            const QString nome = righe ? QString::fromUtf8(c.nome).arg(riga) : QString::fromUtf8(c.nome);
            return TestoNonTenuto{i, model::TestoNonConservabile(nome, larghezza, model::RTrim(scritto), esito)};
        }
    return std::nullopt;
}

} // namespace editor
