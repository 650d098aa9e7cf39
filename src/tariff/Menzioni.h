#pragma once
// Coded mentions (TabellaMenzioni of the models database) on the code tables' record editor: the
// key box, thirteen text rows (box 31 lines 1 to 8, box 44 lines 1 to 5), each normal or
// condensed with F12, and a list of every mention of its own on F4.
#include "shared/finestre/EditorRecord.h"
#include "tariff/dati/RecordMenzione.h"

#include <array>

namespace tariff {

// Maximum lengths of the rows 1 to 13 (index 0 = row 1): normal and condensed. A condensed row of
// box 44 lines 4 and 5 takes at most 72 characters, what their 73-wide texts keep.
inline constexpr std::array<int, NumeroTestiMenzione> LunghezzeNormali = {39, 43, 43, 43, 43, 43, 43,
                                                                          43, 43, 55, 55, 55, 55};
inline constexpr std::array<int, NumeroTestiMenzione> LunghezzeCompresse = {65, 72, 72, 72, 72, 72, 72,
                                                                            72, 72, 92, 92, 72, 72};

class Menzioni : public shared::EditorRecord {
public:
    Menzioni();

    forms::ControlArray<forms::Label> Lbl{*this, "Lbl"};
    forms::TextBox Txt_31f, Txt_44f, Text3, Text2;
    forms::ControlArray<forms::Label> Lcpx{*this, "Lcpx"};
    forms::ListBox List1;

    // Row k (1 to 13) is condensed: its maximum length is above the normal one.
    bool Compressa(int k) const;
    // Enter, Down and Up stop only at the rows 4 to 13.
    static bool RigaRaggiungibile(int k) { return k >= 4 && k <= NumeroTestiMenzione; }

protected:
    void PulisciCampi() override;
    void MostraAltro(const shared::RigaTabella& riga) override;
    void RicercaChiave() override;
    bool ConfermaPossibile() override;
    void ScriviAltro(shared::RigaTabella& riga, bool nuova) override;
    void Uscita() override;
    std::optional<shared::EsitoTasto> TastoProprio(int KeyCode) override;

private:
    // The rows into MenzioneScelta's texts, "~" in front of a condensed row that holds text.
    void MemorizzaRighe();
    // Row k (1 to 13) as it is stored, "~" in front when condensed and not blank.
    QString TestoDaMemorizzare(int k) const;
    // The texts of the row in hand into MenzioneScelta, each at its width.
    void Memo_recMenz(const shared::RigaTabella& riga);
    // The code and the texts of MenzioneScelta into the row being written.
    void Salva_recmenz(shared::RigaTabella& riga);
    void FormatoRiga(int k, bool compressa);
    void StatoRiga(int k, const QString& separatore);
    void Scegli();
    // Enter, Down or Up from the box in front: to the next or previous row of 4 to 13.
    void Sposta(bool giu);
};

// As the header window's menu and the tariff record window open it: shown modally when its table
// opened. CodiceMenzione is empty afterwards.
void MostraMenzioni();

} // namespace tariff
