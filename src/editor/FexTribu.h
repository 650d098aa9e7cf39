#pragma once
// The duty settlement of the article in hand (box 47): eight duty lines of code, taxable base,
// rate, computed amount and payment method, their total with its method, and the model's
// deferred-payment account (box 48) for reference. Default bases for duties 205, 405 and 990,
// amounts and total computed as the boxes are left, the payment method proposed from the
// account. The article's row of ModelloTributi is held in edit from the opening; CONFERMA
// stores it, USCITA writes nothing.

#include "model/ModelloAperto.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace editor {

// Opens the duty window modally on article ArticoloCorrente of model ChiaveModello, as the
// articles window's LIQUIDAZIONE does; `articoli` (may be null) is the articles window, beside
// which the window places itself on a narrow screen.
void MostraLiquidazione(model::ModelloAperto& aperto, forms::Form* articoli);

class FexTribu : public forms::Form {
    // The model being edited, the header window's.
    model::ModelloAperto& aperto_;

public:
    static constexpr int NumeroCaselle = 43; // Txt(0) to Txt(42)
    static constexpr int CasellaTotale = 41;
    static constexpr int CasellaPagamentoTotale = 42;

    explicit FexTribu(model::ModelloAperto& aperto);
    model::ModelloAperto& aperto() const { return aperto_; }
    ~FexTribu() override;

    // The articles window (placement only).
    forms::Form* Chiamante = nullptr;

    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::CommandButton CmdT_SI{*this, "CmdT_SI", {6360, 600, 1185, 375}, "&CONFERMA"};
    forms::CommandButton CmdT_no{*this, "CmdT_no", {6360, 1050, 1185, 375}, "&USCITA"};
    forms::Label XYsalta{*this, "XYsalta", {4200, 600, 100, 100}};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};

    // Line (1 to 8; 9 for boxes 41 and 42) and column (1 code, 2 base, 3 rate, 4 amount,
    // 5 method) of a box.
    static int RigaDi(int casella) { return (casella - 1) / 5 + 1; }
    static int ColonnaDi(int casella) { return casella % 5 == 0 ? 5 : casella % 5; }

    // ---- procedures (public for the tests)
    void ElaboraCampo(int i);
    double ImportoRiga(int riga) const;
    double AliquotaRiga(int riga) const;
    double BaseTributo405() const;
    void ImpostaImporto(int riga);
    void SvuotaRiga(int riga);
    void TotaleTributi();
    void LeggiVideo();
    void Conferma();

    int CampoCorrente() const { return tasti_.corrente(); }
    int CampoSeguente = 0;
    QString PagamentoPredefinito = QStringLiteral("A");
    double UnitaArrotondamento = 50;
    double TotaleRighe = 0;
    // The row of ModelloTributi is held: CONFERMA may store it.
    bool RigaPresa() const { return rigaPresa_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void CreaControlli();
    void Posiziona();
    void ImpostaTitolo();
    void PulisciVideo();
    void ImpostaCampi();
    // The article's row held (read, or a new one started) and shown; false when it cannot be.
    bool ApriTributi();
    void MostraTributi();
    void CalcolaImporti();
    void AttivaCampo(int i);
    void RicercaCampo();
    void SaltaRiquadro();
    void MostraErrore();
    void RigaPrecedente();
    // PageDown and PageUp: the same column of the next or previous line, wrapping round.
    shared::EsitoTasto Riga(bool avanti);
    void RigaSuccessiva();
    bool ValoreTroppoElevato();
    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);
    void Fuoco(int i);

    QString T(int i) const;
    void setT(int i, const QString& testo);
    // The base of a line filled for its code when it is blank (205, 405, 990; 990 also sets the
    // rate to "1").
    void BasePredefinita(int riga);

    std::array<unsigned, NumeroCaselle> ColoriCampi{};
    std::array<bool, NumeroCaselle> CampoAttivo{};
    std::array<int, NumeroCaselle> TipoTasti{};
    bool rigaPresa_ = false;
    // Boxes 1 to 40 (the amounts passed); the box keys act only in a box.
    shared::TastiFinestra tasti_;
};

} // namespace editor
