#pragma once
// Field selection of the article boxes (31 to 46) of a catalogue entry: the 30 positions of
// CmpCorpo, shown over article 1 of the base declaration.

#include "catalogue/RexTesta.h"

namespace model {
struct RecordArticolo;
}

namespace catalogue {

// What the articles window shows in boxes 0 to 30, and which of the lines of boxes 31 and 44
// are condensed rows (shown without their leading "~" in the small font).
struct TestiArticolo {
    std::array<QString, 31> testi;
    std::array<bool, 31> condensato{};
};
TestiArticolo TestiCorpo(const model::RecordArticolo& a, const model::RecordTestata& t, int statoModello,
                         int articoloCorrente, const QString& nazioneNazionale);

class RexCorpo : public SelezioneCampi {
public:
    RexCorpo();

    // Disabled boxes behind the lines, and the grey places of boxes with no position.
    forms::TextBox Sfondo31{*this, "Sfondo31", {15, 255, 6135, 2355}};
    forms::TextBox Sfondo44{*this, "Sfondo44", {15, 2820, 7935, 1455}};
    forms::TextBox Sfondo37{*this, "Sfondo37", {6135, 1470, 825, 375}};
    forms::TextBox Grigio33{*this, "Grigio33", {9285, 255, 735, 375}};
    forms::TextBox Grigio36{*this, "Grigio36", {9285, 885, 735, 375}};
    forms::TextBox GrigioMS{*this, "GrigioMS", {8700, 3030, 1320, 660}};
    forms::TextBox Grigio45{*this, "Grigio45", {6300, 3675, 1650, 600}};
    forms::ControlArray<forms::Label> Etichetta{*this, "Etichetta"};

protected:
    void MostraDichiarazione() override;

private:
    void PopolaCampi();
};

} // namespace catalogue
