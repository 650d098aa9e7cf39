#pragma once
// Branches window: the firm's branches in TabellaFiliale, each with a description and the code
// of its seat branch, which a save writes into the six seat fields too.
#include "parties/ManutenzioneRecord.h"

namespace parties {

// The boxes of the window, by their number in Btxt.
enum CasellaFiliale : int { cDescrizioneFiliale = 1, cSedeFiliale };
using CaselleFiliale = shared::Caselle<CasellaFiliale, ValoriRiga>;
using TestiFiliale = CaselleFiliale::Testi;

const CaselleFiliale& CaselleAggFiliali();

// The check of a box: the description must be there (error 1); the seat must be a branch with a
// description (error 2; detail: the seat's description).
shared::EsitoCasella ControllaCasellaFiliale(CasellaFiliale casella, const TestiFiliale& testi);

class AggFiliali : public ManutenzioneRecord {
public:
    AggFiliali();
    ~AggFiliali() override;

    forms::TextBox txtSede;

protected:
    int TipoTasti(int i) const override;
    bool Avanza(int i) const override { return i == cDescrizioneFiliale; }
    shared::EsitoCasella ControllaCampo(int i) override;
    QString TestoErrore(int numero) const override;
    void MostraCampi(const ValoriRiga& riga) override;
    QString RigaElenco(const ValoriRiga& riga) override;
    ValoriRiga ValoriDaScrivere(bool nuovo) override;
    void PulisciAltro() override { txtSede.setText(QString()); }

private:
    const CaselleFiliale& caselle_ = CaselleAggFiliali();
};

// The branches window shown modally.
void MostraAggFiliali();

} // namespace parties
