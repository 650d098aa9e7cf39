#pragma once
// What the two code-table windows of the safety data share (the security code tables and the
// UN/LOCODE places): one row of a code and a description at a time, looked up by code, browsed,
// inserted, changed and deleted. Each window gives its texts, its table and its description box.

#include "platform/forms/forms.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>

namespace details {

class GestioneCodici : public forms::Form {
public:
    // Design places of the controls (twips).
    struct Disegno {
        forms::Twips lcod, cod1, ldesc, indietro, annulla, avanti, conferma, elimina, uscita;
    };
    // Write-only placement: left and top edges (twips); both 0 means the default placement.
    void setPlPosX(qint32 v) { plPosX_ = v; }
    void setPlPosY(qint32 v) { plPosY_ = v; }

    forms::Label Lcod;
    forms::TextBox Cod1;
    forms::ControlArray<forms::Label> Ldesc{*this, "Ldesc"};
    forms::ControlArray<forms::CommandButton> Muoviti{*this, "Muoviti"};
    forms::ControlArray<forms::CommandButton> Cmdv{*this, "Cmdv"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};

    bool TabellaAperta() const { return tabellaAperta_; }
    const QString& DescrizioneTabella() const { return descrizioneTabella_; }
    int CampoCorrente() const { return tasti_.corrente(); }
    int TotaleRecord() const { return totaleRecord_; }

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
    void PulisciCampi() { PulisciDescrizione(); }

    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

    // The descrizione box's events.
    void Descrizione_GotFocus();
    void Descrizione_LostFocus();

    dao::Recordset* tabella() const { return tabella_.Tabella(); }
    QString descrizioneTabella_;
    QString nomeTabella_;
    bool tabellaAperta_ = false;

private:
    void Cod1_GotFocus();
    void Cod1_LostFocus();
    void MostraRecord();
    void Ricerca();
    void ControllaCampo();
    void Muoviti_Click(int i);
    void Cmdv_Click(int i);
    void Conferma();
    void Elimina();
    void FineComando();

    shared::TabellaRecord tabella_;
    qint32 plPosX_ = 0;
    qint32 plPosY_ = 0;
    shared::TastiFinestra tasti_; // the code box (0) and the description box (1)
    bool comandoPremuto_ = false;
    bool ricercaInCorso_ = false;
    qint32 totaleRecord_ = 0;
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
