#pragma once
// Operators window: the firm's operators in TabellaOperatore, with their department, prevalent
// traffic, customs office and declaration model (a model of the catalogue in the current
// direction, picked from the model panel), invoice series, branch and twelve document codes.
#include "parties/ManutenzioneRecord.h"

#include <functional>

namespace parties {

// The boxes of the window, by their number in Btxt.
enum CasellaOperatore : int {
    cDescrizioneOperatore = 1,
    cReparto,
    cTraffico,
    cDogana,
    cModello,
    cSerieFattura,
    cFilialeOperatore,
    cDocumento1,
    cDocumento12 = cDocumento1 + 11,
};
using CaselleOperatore = shared::Caselle<CasellaOperatore, ValoriRiga>;
using TestiOperatore = CaselleOperatore::Testi;

const CaselleOperatore& CaselleAggOperatori();

// The check of a box: the traffic "E" or "I" (error 3); the customs office, when typed, in the
// code table DOGANE (error 4); the model, when typed, needs the traffic (error 3) and a model of
// the catalogue in the current direction (error 5), which `modelloEsiste` tells.
shared::EsitoCasella ControllaCasellaOperatore(CasellaOperatore casella, const TestiOperatore& testi,
                                               const std::function<bool(const QString&)>& modelloEsiste);

class AggOperatori : public ManutenzioneRecord {
public:
    AggOperatori();
    ~AggOperatori() override;

    // Opens the catalogue of models (Retry/Cancel on failure).
    void ApriModello();
    // Seeks the model under test in the current direction; empties it when there is none.
    void LeggiModello();
    // Fills `Oggetto` with the models of the current direction whose code begins with `Hcd`,
    // and sets the preselected row (the current model's, else the first; -1 for none).
    void PopolaModel(forms::ListBox& Oggetto, const QString& Hcd);

    forms::PictureBox Picture2{*this, "Picture2", {2760, 600, 5400, 2880}};
    forms::Label Label1{Picture2, "Label1", {60, 60, 5280, 255}, "RICERCA MODELLI DI BOLLA"};
    forms::ListBox DicCod{Picture2, "DicCod", {60, 360, 5280, 2460}};

    bool ModelliAperti() const { return modelliAperti_; }
    int RigaPreselezionata() const { return rigaModello_; }
    const QString& ModelloInProva() const { return modelloInProva_; }

protected:
    int TipoTasti(int i) const override;
    shared::EsitoCasella ControllaCampo(int i) override;
    QString TestoErrore(int numero) const override;
    void MostraCampi(const ValoriRiga& riga) override;
    QString RigaElenco(const ValoriRiga& riga) override;
    ValoriRiga ValoriDaScrivere(bool nuovo) override;
    void RicercaCasella(int i) override;
    bool RicercaPermessa() const override;
    bool ListaPropria(int KeyCode) override;
    bool AllaCarica() override;
    bool TabellaPronta() const override;
    bool PrimaDiConfermare() override;
    void Form_Unload(int& Cancel) override;

private:
    bool EsisteModello(const QString& codice);
    void SceltaModello();

    const CaselleOperatore& caselle_ = CaselleAggOperatori();
    shared::TabellaDati rsModelli_;
    bool modelliAperti_ = false;
    QString modelloInProva_;
    int rigaModello_ = -1;
};

// The operators window shown modally.
void MostraAggOperatori();

} // namespace parties
