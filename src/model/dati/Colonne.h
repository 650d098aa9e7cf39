#pragma once
// The walks of a model record's column table over a recordset: the reader, the writer and the
// numbers kept as read (model/Colonne.h describes the tables).

#include "model/Colonne.h"
#include "model/dati/Campi.h"
#include "platform/dao/dao.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <span>
#include <vector>

namespace model::campi {

// The positions in the recordset of the columns of a table, one per column in the order of
// perOgniColonna over its entries; -1 for a column the recordset lacks. Worked out once per
// recordset and table.
template <class R>
Elenco PosizioniColonne(dao::Recordset& rs, std::span<const Colonna<R>> tabella)
{
    return PosizioniElenco(rs, tabella.data(), tabella.size(), [&] {
        std::vector<int> p;
        for (const Colonna<R>& c : tabella)
            c.perOgniColonna([&](const char* nome, int) { p.push_back(IndiceCampo(rs, nome)); });
        return p;
    });
}

// The column at position `indice` of the current row into the member (-1: a column the
// recordset lacks, read as Null).
void LeggiCampo(dao::Recordset& rs, int indice, const CampoRecord& campo, Conversione conversione, bool nullStr);
// f.setValue(ValoreDa(campo, conversione)), texts and numbers set without a QVariant.
void ScriviCampo(dao::Field f, const CampoRecord& campo, Conversione conversione);

// Reads the columns of the table that the walk reads from the current row into the record.
template <class R>
void LeggiColonne(dao::Recordset& rs, std::span<const Colonna<R>> tabella, R& r)
{
    const Elenco posizioni = PosizioniColonne(rs, tabella);
    const int* p = posizioni->data();
    for (const Colonna<R>& c : tabella) {
        if (!c.ha(NonLetta))
            c.perOgniElemento(
                [&](int i) { LeggiCampo(rs, p[i == 0 ? 0 : i - 1], c.campo(r, i), c.conversione, c.ha(NullStr)); });
        p += c.colonne();
    }
}

// The text field `campo` of column `colonna` (element `elemento` of a repeated one, else 0) of the
// row in edit, whose stored text, longer than the field, was read (`letti`) and the field not
// changed since: the column is left as it is.
bool TestoTenuto(dao::Recordset& rs, const std::vector<NumeroLetto>& letti, const char* colonna, int elemento,
                 const QString& campo);
template <class R>
bool TestoTenuto(dao::Recordset& rs, const Colonna<R>& c, R& r, int i = 0)
{
    if constexpr (requires { r.NumeriLetti; }) {
        if (NumeroComeTesto(c.conversione) || c.conversione == Conversione::Diretta || r.NumeriLetti.empty())
            return false;
        const CampoRecord campo = c.campo(r, i);
        if (const auto* vista = std::get_if<VistaTesto>(&campo))
            return TestoTenuto(rs, r.NumeriLetti, c.nome, i, vista->str());
        if (const auto* testo = std::get_if<QString*>(&campo))
            return TestoTenuto(rs, r.NumeriLetti, c.nome, i, **testo);
    }
    return false;
}

// Assigns the columns in the order of the table; `dalCodice(colonna, indice)` gives the value of
// the columns written by the code beside the table, `contati(n)` hears of each assignment.
template <class R, typename F, typename G>
void ScriviColonne(dao::Recordset& rs, std::span<const Colonna<R>> tabella, R& r, F&& dalCodice, G&& contati)
{
    const Elenco posizioni = PosizioniColonne(rs, tabella);
    const int* p = posizioni->data();
    char nome[64];
    for (const Colonna<R>& c : tabella) {
        c.perOgniElemento([&](int i) {
            const int indice = p[i == 0 ? 0 : i - 1];
            // A column the recordset lacks is named, for the engine's own error.
            if (c.ha(NonScritta)) {
                const QVariant v = dalCodice(c, i);
                if (!v.isValid())
                    return;
                if (indice >= 0)
                    AssegnaValore(rs.field(indice), v);
                else
                    Scrivi(rs, c.nomeElemento(i, nome), v);
            } else if (TestoTenuto(rs, c, r, i)) {
                // Another program's longer text, not changed: the row in edit keeps it whole.
            } else if (indice >= 0) {
                ScriviCampo(rs.field(indice), c.campo(r, i), c.conversione);
            } else {
                Scrivi(rs, c.nomeElemento(i, nome), ValoreDa(c.campo(r, i), c.conversione));
            }
            contati(c.passo);
        });
        p += c.colonne();
    }
}
template <class R>
void ScriviColonne(dao::Recordset& rs, std::span<const Colonna<R>> tabella, R& r)
{
    ScriviColonne(
        rs, tabella, r, [](const Colonna<R>&, int) { return QVariant(); }, [](int) {});
}

// The stored text of column `nome` of the current row may hold more than `larghezza` characters:
// false only where it surely holds no more (its UTF-8 bytes, read without a text, no more).
bool TestoPiuLungo(dao::Recordset& rs, const char* nome, int larghezza);

// The text field `campo` just read from column `nome` (element `elemento` of the column `stem`,
// or 0) into `letti` when the stored text is longer than the field, whatever the field ends with
// (a word may end at its last place); a text member of no fixed width, when the stored text is
// longer than the column (the program cannot write it back).
void RicordaTesto(dao::Recordset& rs, const CampoRecord& campo, const char* nome, const char* stem, int elemento,
                  std::vector<NumeroLetto>& letti);

// r.NumeriLetti: the number columns held as text whose stored value the field just read does not
// hold whole (more digits or wider than the field), and the text columns (each element of a
// repeated one, the first `elementi` of them) whose stored text is longer than the field.
template <class R>
void RicordaNumeri(dao::Recordset& rs, std::span<const Colonna<R>> tabella, R& r, int elementi = 255)
{
    r.NumeriLetti.clear();
    char nome[64];
    for (const Colonna<R>& c : tabella) {
        if (c.conversione == Conversione::Diretta || c.ha(NonLetta) || c.ha(NonScritta))
            continue;
        if (c.ripetizioni != 0) {
            if (!NumeroComeTesto(c.conversione))
                for (int i = 1; i <= std::min(c.ripetizioni, elementi); ++i)
                    RicordaTesto(rs, c.campo(r, i), c.nomeElemento(i, nome), c.nome, i, r.NumeriLetti);
            continue;
        }
        const CampoRecord campo = c.campo(r, 0);
        if (!NumeroComeTesto(c.conversione)) {
            RicordaTesto(rs, campo, c.nome, c.nome, 0, r.NumeriLetti);
            continue;
        }
        const auto* vista = std::get_if<VistaTesto>(&campo);
        if (!vista)
            continue;
        double letto = 0;
        if (!NumeroDi(ValoreONull(rs, c.nome), letto))
            continue;
        // The value the writer would give the column from the field.
        double tenuto = 0;
        if (NumeroDi(ValoreDa(campo, c.conversione), tenuto) && tenuto == letto)
            continue;
        r.NumeriLetti.push_back({c.nome, vista->str(), QVariant(letto)});
    }
}

// After the table walk: a number whose field was not changed since it was read is written back as
// it was read (a text so is never assigned: ScriviColonne leaves it).
template <class R>
void RiscriviNumeri(dao::Recordset& rs, std::span<const Colonna<R>> tabella, R& r)
{
    for (const NumeroLetto& n : r.NumeriLetti)
        if (const auto campo = CampoNumero(tabella, r, n.colonna); campo && campo->str() == n.campo)
            Scrivi(rs, n.colonna, n.valore);
}

} // namespace model::campi
