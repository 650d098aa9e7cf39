#pragma once
// PROCEDURA  SEMPLIFICATA: the simplified-procedure data of the model in hand (boxes concerned,
// register series, register number and date, real consignee), edited in the header record. Each
// box is checked as soon as it is left; F4 on the series lists the load registers of its group.
// The window writes no table: the header window saves the record.

#include "model/ModelloAperto.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QDate>
#include <QString>
#include <array>

namespace editor {

// Loads the window over the header window `testata` and shows it modally when the series table
// could be opened.
void MostraProceduraSemplificata(const forms::Form& testata, model::ModelloAperto& aperto);

// The register date of the three date boxes (trimmed), or an invalid date when they do not form
// one. A year of one or two digits falls in 1930-2029.
QDate DataRegistroPS(const QString& giorno, const QString& mese, const QString& anno);

// The main window's caption after CONFERMA.
QString TitoloPrincipalePS(const QString& ditta, qint32 chiave, bool cumulativa, const QDate& oggi);

class GesPS : public forms::Form {
    // The model being edited, the header window's.
    model::ModelloAperto& aperto_;

public:
    explicit GesPS(model::ModelloAperto& aperto);
    ~GesPS() override;

    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ListBox List1{*this, "List1", {930, 930, 4890, 1215}};
    forms::ControlArray<forms::CommandButton> CmdS{*this, "CmdS"};

    // Height and width of the header window, for the window's place.
    int AltezzaTestata = 0;
    int LarghezzaTestata = 0;

    int CampoCorrente() const { return tasti_.corrente(); }
    int ContatoreRegistri() const { return contatoreRegistri_; }
    int LunghezzaCodice() const { return lunghezzaCodice_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void PopolaCampi();
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    void ControllaCampo(int Index);
    void MostraErrore();
    void RicercaCampo();
    void PopolaRegistri();
    void List1_GotFocus();
    void List1_Scegli();
    void List1_LostFocus();
    void Conferma();
    void Uscita();
    bool CasellaAttiva() const;

    bool chiusuraInCorso_ = false;
    QString serieIniziale_;
    int lunghezzaCodice_ = 0;
    int lunghezzaDescrizione_ = 0;
    int contatoreRegistri_ = 0;
    std::array<unsigned, 11> coloriCampo_{}; // design colour of boxes 1..10
    std::array<int, 11> tipoTasti_{};        // key filter of boxes 1..10
    // The control the focus is being sent back to after an error: the focus changes on the way
    // there run no check.
    forms::Control* atteso_ = nullptr;
    // Boxes 2 to 10, hidden ones passed; Enter on box 10 is Tab; Home box 2; F4 the lookup.
    shared::TastiFinestra tasti_;
};

} // namespace editor
