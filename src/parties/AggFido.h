#pragma once
// Deferred-payment account window: an account code typed is read or offered for creation; its
// description, owner party, principal obligor of box 50, validity, ceiling and the VAT (G) and duty
// (F) payment schedules are edited, CONFERMA writes the account, ELIMINA deletes it. Each box is
// checked as it is left and its error shown at once, without forcing.
#include "parties/dati/TabellaFidi.h"
#include "platform/forms/forms.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"

#include <memory>

namespace parties {

// The boxes of the window, by their number in Txt. Period row j (1 to 6) of a schedule is three
// boxes from its first one: first day, last day, due day.
enum CasellaFido : int {
    fPassa = 0, // passes the focus on to the description
    fDescrizione = 1,
    fClienteCodice = 2,
    fClienteNome = 3,
    fObbligatoCodice = 4,
    fObbligato1 = 5,
    fObbligato2 = 6,
    fObbligato3 = 7,
    fRappresentante = 8,
    fInizioGiorno = 9,
    fInizioMese = 10,
    fInizioAnno = 11,
    fFineGiorno = 12,
    fFineMese = 13,
    fFineAnno = 14,
    fMassimale = 15,
    fGiorniG = 16,
    fCodiceG = 17,
    fLetteraG = 18,
    fPeriodiG = 19,
    fGiorniF = 37,
    fCodiceF = 38,
    fLetteraF = 39,
    fPeriodiF = 40,
    fUltima = 57,
};
// The box of period row `riga` (1 to 6), column `colonna` (0 first day, 1 last day, 2 due day).
constexpr CasellaFido CasellaPeriodo(bool dazio, int riga, int colonna)
{
    return CasellaFido((dazio ? fPeriodiF : fPeriodiG) + 3 * (riga - 1) + colonna);
}

using CaselleFido = shared::Caselle<CasellaFido, RecordFido>;
using TestiFido = CaselleFido::Testi;
const CaselleFido& CaselleAggFido();

// The check of a box as it is left (error: the box's number). The party boxes look the party up
// (ClienteTrovato holds it afterwards); the account-code boxes give the code padded with zeros in
// the detail. An empty date (three empty boxes) is no date and right.
shared::EsitoCasella ControllaCasellaFido(CasellaFido casella, const TestiFido& testi);
// The error text of a box (the message before centring).
QString TestoErroreFido(int numero);
// The message: the text centred in 40 columns, a line feed and 40 "_".
QString MessaggioErroreFido(int numero);
// The day serial of a date typed in three boxes (a two-digit year as the desktop reads it), 0
// when they form no date.
qint32 GiornoFido(const QString& giorno, const QString& mese, const QString& anno);
// A period day as stored: two digits, two blanks when the box holds no number.
QString GiornoPeriodo(const QString& testo);

class AggFido : public forms::Form {
public:
    AggFido();
    ~AggFido() override;

    forms::TextBox Cod1{*this, "Cod1", {840, 90, 2040, 330}};
    forms::Label Sfondo50{*this, "Sfondo50", {60, 900, 6780, 1680}};
    forms::Frame FrameG{*this, "FrameG", {60, 3060, 3360, 2220}};
    forms::Frame FrameF{*this, "FrameF", {3480, 3060, 3360, 2220}};
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ControlArray<forms::Label> Ltxt{*this, "Ltxt"};
    forms::Label TitoloG{FrameG, "TitoloG", {60, 0, 3240, 240}};
    forms::Label TitoloF{FrameF, "TitoloF", {60, 0, 3240, 240}};
    forms::ControlArray<forms::OptionButton> optTipoPagG{FrameG, "optTipoPagG"};
    forms::ControlArray<forms::OptionButton> optTipoPagF{FrameF, "optTipoPagF"};
    forms::ControlArray<forms::Label> IntestazioniG{FrameG, "IntestazioniG"};
    forms::ControlArray<forms::Label> IntestazioniF{FrameF, "IntestazioniF"};
    forms::CheckBox Check1{FrameG, "Check1", {60, 1950, 3240, 240}, QStringLiteral("Doppia scadenza (per G e per F)")};
    forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};

    bool ArchivioAperto() const { return archivioAperto_; }
    int CampoCorrente() const { return tasti_.corrente(); }
    qint32 ClienteFido() const { return clienteFido_; }
    // The payment kind selected in a frame.
    int TipoPagamento(bool dazio);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void ApriTabFido();
    void ChiudiTabFido();
    void PulisciCampi();
    void LeggiFido();
    void ControllaCampo(int i);
    void MostraErrore();
    void RiempiObbligato();
    void RicercaCampo();
    bool SalvaFido();   // false: nothing written, the window stays as it is
    bool EliminaFido(); // false: refused, the account stays on display
    void Comando(int i);
    void ScegliTipo(bool dazio, int tipo);
    void TipoScelto(bool dazio, int tipo);
    void DoppiaScadenza();
    void Cod1_GotFocus();
    void Cod1_LostFocus();
    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);

    shared::TabellaDati rsFidi_;
    // The account shown, or the new code offered: CONFERMA writes only while the stored row is so.
    shared::RigaMostrata mostrata_;
    bool archivioAperto_ = false;
    bool caricamento_ = false;
    bool sospendiOpzioni_ = false;
    bool ritornoCodice_ = false; // the focus goes back to the code box: box 0 does not pass it on
    int fuocoAtteso_ = 0;        // the box in error the focus is going back to, 0 for none
    qint32 clienteFido_ = 0;
    const CaselleFido& caselle_ = CaselleAggFido();
    shared::TastiFinestra tasti_;
};

// The account window as the header window's menu opens it, modal; nothing is handed back.
void GestioneFidi();

} // namespace parties
