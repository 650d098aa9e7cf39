#pragma once
// The header's totals (forms of box 3, boxes 5, 6, 22 and 23, the masses of boxes 35 and 38, the
// duty total of box 47) as the stored rows give them: whatever writes the header writes these, and
// the header window shows them once the articles window has closed.

#include "editor/CaselleTestata.h"
#include "editor/FexCorpo.h"

#include <map>
#include <optional>

namespace editor {

// The boxes that show the totals.
inline constexpr CasellaTestata CaselleTotali[] = {ctFoglio, ctFogli,   ctArticoli, ctColli,
                                                   ctMoneta, ctImporto, ctCambio};

// The texts of the total boxes for the totals held in `t`; a cumulative declaration shows its own
// number of articles (`cumulativa`) and no forms. A blank currency becomes the national one, and a
// rate box 23 cannot hold whole is kept beside its field.
TestiTestata TestiTotali(model::RecordTestata& t, std::optional<int> cumulativa);

// The sums of the stored rows into the header record of `m` (the duty total always; the others
// when the model has a stored article, a model without one keeps what its header holds), the
// country of a foreign currency found by `paese`. False when it has none. dao::Error when a table
// cannot be read.
bool TotaliMemorizzati(model::Modello& m, const CercaPaeseValuta& paese = PaeseDellaValuta);

// TotaliMemorizzati, then the total boxes' texts written into the header's fields as the boxes
// store them. A total its field would not hold whole changes nothing and comes back. `articoli`,
// when given, tells whether the model has a stored article. dao::Error when a table cannot be read.
std::optional<TotaleNonTenuto> TotaliNelRecord(model::Modello& m, std::optional<int> cumulativa,
                                               bool* articoli = nullptr,
                                               const CercaPaeseValuta& paese = PaeseDellaValuta);
// The same inside a saving transaction: a total its field would not hold is the save's refusal.
shared::Errore TotaliNelRecordInSalvataggio(model::Modello& m, std::optional<int> cumulativa,
                                            const CercaPaeseValuta& paese);

// The totals a write of the articles or the duty window puts into the header as stored, in that
// write's transaction (model::SalvaTotaliDalleRighe): a cumulative declaration keeps the number of
// articles its box 5 holds; a total its field cannot hold refuses the write, its message closed by
// the line `esito`. Made before the write's transaction: the countries of the currencies of the
// stored rows of `modello` and of its current article are looked up here (PaesiNoti::Conosci).
model::TotaliInTransazione TotaliDelleRighe(const QString& esito, const model::Modello& modello);

// The countries of the currencies met, each looked up once: a save looks them up before its
// transaction, so that no code table is read inside it (another program writing the code tables
// never holds a save).
class PaesiNoti {
public:
    // Each code looked up once, its trailing blanks aside (the lookup ignores them).
    PaeseValuta operator()(const QString& codice);
    // The countries of the currencies of the stored articles of model `chiave` and of `altra` (when
    // not null),
    // looked up now, before a transaction: whatever the write inside it does to those rows, the
    // totals' currency is one of them (a currency stored by another copy meanwhile is looked up
    // when met). dao::Error when the articles cannot be read.
    void Conosci(qint32 chiave, const QString& altra = {});
    // This memory as a lookup (it must outlive the lookup).
    CercaPaeseValuta cerca()
    {
        return [this](const QString& codice) { return (*this)(codice); };
    }

private:
    std::map<QString, PaeseValuta> paesi_;
};

} // namespace editor
