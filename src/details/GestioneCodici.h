#pragma once
// What the two code-table windows of the safety data share (the security code tables and the
// UN/LOCODE places): one row of a code and a description at a time, looked up by code, browsed,
// inserted, changed and deleted. Each window gives its texts, its table and its description box.

#include "platform/forms/forms.h"
#include "shared/finestre/FinestraCodice.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>

namespace details {

class GestioneCodici : public shared::FinestraCodice {
public:
    // Design places of the controls (twips).
    struct Disegno {
        forms::Twips lcod, cod1, ldesc, indietro, annulla, avanti, conferma, elimina, uscita;
    };
    // Write-only placement: left and top edges (twips); both 0 means the default placement.
    void setPlPosX(qint32 v) { plPosX_ = v; }
    void setPlPosY(qint32 v) { plPosY_ = v; }

    const QString& DescrizioneTabella() const { return descrizioneTabella_; }
    int CampoCorrente() const { return tasti_.corrente(); }

protected:
    // The texts that differ between the two windows.
    struct Testi {
        QString indicare;              // blank code
        QString inesistente;           // code not in the table
        QString cancellazione;         // ELIMINA
        QString titoloApertura;        // title of the failed opening
        QString prefissoVariazione;    // caption of a row shown, before the table's description
        QString prefissoInserimento;   // caption of a new code
        bool captionSulCodice = false; // the code box taking the focus shows the description
    };

    GestioneCodici(const QString& nome, const Disegno& d);
    ~GestioneCodici() override;

    // The derived window's description box (text, selection, clearing).
    virtual QString TestoDescrizione() const = 0;
    virtual void ImpostaDescrizione(const QString& testo) = 0;
    virtual void SelezionaDescrizione() = 0;
    virtual void PulisciDescrizione() = 0;
    virtual forms::Control& CasellaDescrizione() = 0;
    virtual const Testi& testi() const = 0;

    // To be called by the derived constructor once its description box exists.
    void Collega();

    // Steps of the load.
    void ApriTabella(const QString& nome);
    void Posiziona();
    void Azzera();
    void PulisciCampi() override { PulisciDescrizione(); }

    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

    // The descrizione box's events.
    void Descrizione_GotFocus();
    void Descrizione_LostFocus();

    QString descrizioneTabella_;
    QString nomeTabella_;

private:
    TestiCodice TestiDelCodice() const override;
    void Cod1_GotFocus() override;
    void NuovoCodice() override;
    void MostraRecord() override;
    void Conferma() override;
    void Ricerca();
    void ControllaCampo();

    qint32 plPosX_ = 0;
    qint32 plPosY_ = 0;
    shared::TastiFinestra tasti_; // the code box (0) and the description box (1)
};

// A code-table window whose description is box Btxt(1) of kind `Casella` (one line or several).
template <class Casella>
class GestioneCodiciSu : public GestioneCodici {
public:
    using GestioneCodici::GestioneCodici;
    forms::ControlArray<Casella> Btxt{*this, "Btxt"};

protected:
    QString TestoDescrizione() const override { return Btxt[1].Text(); }
    void ImpostaDescrizione(const QString& testo) override { Btxt[1].setText(testo); }
    forms::Control& CasellaDescrizione() override { return Btxt[1]; }
    const Testi& testi() const override { return testi_; }

    Testi testi_;
};

} // namespace details
