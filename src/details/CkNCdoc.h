#pragma once
// DOCUMENTI/CERTIFICATI SULLA BOLLA: the choice between the two documents of each pair that the
// tariff code names (DOCUM1S/DOCUM1N, DOCUM2S/DOCUM2N of TaricCorrente). The documents window
// sets its place and the types of its fifteen rows, shows it modally and reads the outcome in
// the window's SceltaAlternative.

#include "platform/forms/form.h"

#include <QString>
#include <array>
#include <memory>

namespace details {

// The four members as TaricCorrente holds them, in that order.
std::array<QString, 4> MembriCoppie();
// A member counts when it is not blank once trimmed; its code is its first five characters.
bool MembroPresente(const QString& membro);
// Pair 0 or 1 names both of its documents.
bool CoppiaCompleta(int coppia);

class CkNCdoc : public forms::Form {
public:
    CkNCdoc();
    ~CkNCdoc() override;

    // Place (twips) and the types of the documents window's rows, set before the showing.
    qint32 MskLeft = 0;
    qint32 MskTop = 0;
    void setPlDocInd(int indice) { plDocInd_ = indice; }
    void setPlDocDes(const QString& tipo);
    const QString& DocumentoRiga(int riga) const { return DocumentiRighe_.at(riga); }

    // Outcome of the choice, one entry per member DOCUM1S, DOCUM1N, DOCUM2S, DOCUM2N: empty (no
    // outcome) or the member's code in 5 characters followed by "S" (chosen) or "N" (not chosen).
    // The caller sets the outcome of its last showing; closed from the title bar it stays.
    std::array<QString, 4> SceltaAlternative;

    forms::Label Label1{*this, "Label1", {45, 30, 9645, 285}};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};
    // Options 0 to 2 belong to the first pair's frame, 3 to 5 to the second's; 0 and 3 read
    // "Nessuno dei due", 1 and 4 stand for a pair's first member, 2 and 5 for its second.
    forms::OptionButton& Option1(int indice) const;
    forms::Label& lbCod(int indice) const; // 1, 2, 4, 5

protected:
    void Form_Load() override;

private:
    void Command1_Click(int indice);
    void ProponiScelta(int coppia);
    static QString DescrizioneCertificato(const QString& codice);

    std::array<std::unique_ptr<forms::ControlArray<forms::OptionButton>>, 2> opzioni_;
    std::array<std::unique_ptr<forms::ControlArray<forms::Label>>, 2> codici_;
    std::array<QString, 16> DocumentiRighe_; // 1 to 15
    int plDocInd_ = 0;
};

} // namespace details
