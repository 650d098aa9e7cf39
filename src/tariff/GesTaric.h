#pragma once
// Tariff search: finds commodity codes by the beginning of the code or by a word of their
// description, lists them, and hands the code confirmed back in shared::ricerche.TaricCorrente; from the
// list the tariff record window opens on a code, and a whole code typed that is not found opens
// it to insert the code.
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/TastiFinestra.h"
#include "tariff/CollegamentiTariffa.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tariff {

// Buttons of cmd_r.
enum ComandoGesTaric : int { grConferma = 0, grUscita = 1, grGestisci = 2, grSeleziona = 3 };

// Rows read before the long-list question.
inline constexpr int RigheSenzaDomanda = 500;

class GesTaric : public forms::Form {
public:
    explicit GesTaric(CollegamentiTariffa& collegamenti = tariff::collegamenti());
    ~GesTaric() override;

    forms::Frame Frame1{*this, "Frame1", {0, 0, 8950, 1050}};
    forms::Label Lcod{Frame1, "Lcod", {120, 240, 700, 255}, QStringLiteral("Codice")};
    forms::TextBox CodTab{Frame1, "CodTab", {900, 180, 1100, 360}};
    forms::Label Ldesc{Frame1, "Ldesc", {120, 240, 1100, 255}, QStringLiteral("Descrizione")};
    forms::TextBox DescTab{Frame1, "DescTab", {1260, 180, 5300, 360}};
    forms::CheckBox chkAll{Frame1, "chkAll", {7600, 600, 1000, 255}, QStringLiteral("Tutte")};
    forms::ControlArray<forms::CommandButton> cmd_r{Frame1, "cmd_r"};
    forms::MSFlexGrid GridRic{*this, "GridRic", {0, 990, 8950, 5500}};

    // The code search and the description search of the visible box; the list layout.
    void CercaCodice();
    void CercaDescrizione();
    void ImpostaGriglia();

    int ModoRicerca = 0; // 0 code search, 1 description search
    int NumeroRighe = 0; // rows read by the last search
    int RigaScelta = 0;  // list row made current last by the user
    bool ListaAttiva = false;
    bool CaricamentoInCorso = false;
    QString CodiceIniziale; // the code handed in, 10 characters

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    int MassimoCodice() const;
    bool Esportazione() const;
    void MostraCasella(bool codice);
    void DopoRicerca();
    void Riempi(const QStringList& righe);
    bool DomandaElencoLungo();
    template <class Riga>
    std::vector<Riga> LeggiConDomanda(const std::function<std::vector<Riga>(int limite)>& leggi);
    void RipetiRicerca();
    void Tutte_Click();
    // The code of the chosen row (steps of CONFERMA and GESTISCI); empty when the row is not a
    // whole code.
    QString CodiceScelto();
    // The tariff of the row chosen read as the one in hand (false: none chosen, or not read).
    bool LeggiScelto();
    void Conferma();
    void Gestisci();
    void Uscita();
    void Seleziona();
    void Griglia_GotFocus();
    void CodTab_Change();
    void CodTab_LostFocus();
    void DescTab_GotFocus();
    void DescTab_LostFocus();

    CollegamentiTariffa& collegamenti_;
    shared::ArchivioDati db_;
    // "&GESTISCI" or an insertion ran in this showing: the record in hand is the user's.
    bool gestito_ = false;
    bool chiusa_ = false; // closed by CONFERMA or USCITA
    shared::TastiFinestra tasti_;
};

// Opens the tariff search on `codice` (possibly partial or empty) as its callers do: the code in
// CodiceRicerca, no description, the window modal. True when a code was chosen: it is then in
// shared::ricerche.TaricCorrente (TaricVariata tells whether it differs from the one handed in).
bool CercaTaric(const QString& codice);

} // namespace tariff
