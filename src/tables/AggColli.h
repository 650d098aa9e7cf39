#pragma once
// Package types (TabellaTipoColli of the clients database): code, description, customs code and
// packing kind, on the code tables' record editor. The packing kind sets the row's flags; the key
// box's lookup is a list of every package type of the window's own.
#include "shared/finestre/EditorRecord.h"

namespace tables {

// The packing kinds, by their option button.
enum TipoImballo : int { Imballata = 0, NonImballata = 1, Rinfusa = 2 };
// The kind a row shows: TclPalette first, then TclContainer (a null flag is false).
TipoImballo ImballoDiRiga(const shared::RigaTabella& riga);
// The flags a kind writes: TclPalette, TclContainer, TclAmmessoZeroValore.
void ScriviImballo(shared::RigaTabella& riga, TipoImballo tipo);
// A line of the list: the code in 5 columns, "-", the description in 30, "-", the customs code.
QString RigaTipoColli(const shared::RigaTabella& riga);

class AggColli : public shared::EditorRecord {
public:
    AggColli();

    forms::Frame Frame1;
    forms::ControlArray<forms::OptionButton> Option1{Frame1, "Option1"};
    forms::ListBox List1;

    TipoImballo Imballo() const;

protected:
    void MostraAltro(const shared::RigaTabella& riga) override;
    void RicercaChiave() override;
    void ScriviAltro(shared::RigaTabella& riga, bool nuova) override;
    std::optional<shared::EsitoTasto> TastoProprio(int KeyCode) override;

private:
    void Scegli();
};

// As the header window's menu opens it: loaded, shown only when NumeroErrore is 0 after the load
// (the table opened). NumeroErrore is left for the caller.
void MostraAggColli();

} // namespace tables
