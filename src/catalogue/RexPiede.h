#pragma once
// Field selection of the footer boxes (50 to 54, B, C and D) of a catalogue entry: the 51
// positions of CmpPiede, shown over the base declaration's footer.

#include "catalogue/RexTesta.h"

#include <QDate>

namespace catalogue {

// What the footer window shows in boxes 0 to 51 (box 0: first line of box B, no position), and
// which lines of box B (boxes 0 to 6) are condensed rows.
struct TestiPiedeFinestra {
    std::array<QString, 52> testi;
    std::array<bool, 7> condensato{};
};
TestiPiedeFinestra TestiPiede(const model::RecordPiede& p, const model::RecordTestata& t, const QDate& dataLavoro,
                              const QString& rigaDocumentoPiede);

// The letters proposed for a blank CmpPiede: the first two offices of transit, the office of
// destination and the result, seals and marks of box D, when their boxes are empty.
QString LetterePropostePiede(const std::array<QString, 52>& testi, int distinta);

class RexPiede : public SelezioneCampi {
public:
    RexPiede();

    forms::TextBox Txt_fB{*this, "Txt_fB", {5490, 315, 5010, 1950}};
    forms::TextBox TxT_f50{*this, "TxT_f50", {810, 2610, 6450, 870}};
    forms::TextBox Txt_f50a{*this, "Txt_f50a", {1935, 3465, 5325, 600}};
    forms::TextBox Txt_fC{*this, "Txt_fC", {7245, 2610, 3255, 1455}};
    forms::TextBox Txt_fD{*this, "Txt_fD", {765, 5355, 6180, 1950}};
    forms::TextBox Txt_f54{*this, "Txt_f54", {6930, 6165, 3570, 1140}};
    forms::ControlArray<forms::Label> Etichetta{*this, "Etichetta"};

protected:
    void MostraDichiarazione() override;
};

} // namespace catalogue
