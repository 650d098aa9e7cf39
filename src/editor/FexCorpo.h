#pragma once
// The articles window of a model: boxes 31 to 46 of one article at a time, up to 40 articles.
// It loads an article into the record and the boxes, moves through the articles, inserts, adds
// and deletes them, saves the article left in its own transaction and keeps the declaration's
// totals in the header record.

#include "editor/CaselleArticolo.h"
#include "editor/CollegamentiEditor.h"
#include "model/ModelloAperto.h"
#include "platform/forms/form.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/Stato.h"
#include "tariff/dati/TabelleTaric.h" // TaricVariata

#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace editor {

// Boxes of the window: Txt(0) to Txt(30).
inline constexpr int CaselleArticolo = NumeroCaselleArticolo;
// Rows of boxes 31 and 44 that can be compressed: box 31 line 1 to box 44 line 5, markers Lcpx(0)
// to Lcpx(12).
inline constexpr int PrimaRiga = CasDescrizione1;
inline constexpr int UltimaRiga = CasMenzioni5;
// Most articles of a model.
inline constexpr int MassimoArticoli = 40;

// The declaration's totals in the header record from the stored articles of the model (number of
// articles and forms, packages, masses, invoice total with its currency and rate, duty total), as
// CONFERMA, PIEDE and TESTATA of the articles window compute them. A table that cannot be read is
// shown and adds nothing.
void TotaliDalleRighe(model::Modello& m);
// The country of a currency code of the articles: its ISO code and its currency (both empty when
// none is found).
struct PaeseValuta {
    QString iso, valuta;
};
using CercaPaeseValuta = std::function<PaeseValuta(const QString& codice)>;
// The countries table's answer; dao::Error when the table cannot be read.
PaeseValuta PaeseDellaValuta(const QString& codice);
// The same sums, showing nothing, the country of a foreign invoice currency found by `paese`: the
// number of stored article rows; dao::Error when a table cannot be read.
int SommaDelleRighe(model::Modello& m, const CercaPaeseValuta& paese = PaeseDellaValuta);

class FexCorpo : public forms::Form {
    // The windows of other libraries this window opens (the tariff windows).
    const CollegamentiEditor& collegamenti_;

    // The model being edited, the header window's.
    model::ModelloAperto& aperto_;

public:
    explicit FexCorpo(model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti = editor::collegamenti());
    const CollegamentiEditor& collegamenti() const { return collegamenti_; }
    model::ModelloAperto& aperto() const { return aperto_; }
    ~FexCorpo() override;

    // ---- controls
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
    forms::ControlArray<forms::Label> Lbl{*this, "Lbl"};
    forms::ControlArray<forms::Label> Lcpx{*this, "Lcpx"};
    forms::ControlArray<forms::CommandButton> CmdA{*this, "CmdA"};
    forms::TextBox Txt_31f{*this, "Txt_31f", {30, 270, 5880, 1830}};
    forms::TextBox Txt_44f{*this, "Txt_44f", {30, 2550, 7620, 1155}};
    forms::TextBox Txt_f2{*this, "Txt_f2", {8700, 600, 1320, 570}};
    forms::TextBox Txt_f4{*this, "Txt_f4", {7680, 3450, 2340, 255}};
    forms::TextBox Txt_f7{*this, "Txt_f7", {5940, 1410, 720, 300}};
    forms::CommandButton CmdTC{*this, "CmdTC", {5280, 510, 630, 225}, "C&OLLI"};
    forms::CommandButton cmdTarCli{*this, "cmdTarCli", {9450, 270, 570, 300}, "&X CLI."};
    forms::Label XYsalta{*this, "XYsalta", {4200, 2190, 100, 100}};
    forms::TextBox txtErr{*this, "txtErr", {10140, 3780, 60, 60}};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};

    // ---- window state
    int CampoCorrente() const { return tasti_.corrente(); } // box that has, or last had, the focus
    int CampoSeguente = 0;                                  // box the focus is going to
    int CampoRitorno = 0;                                   // box to focus after a command refused by the checks
    std::array<unsigned, CaselleArticolo> ColoriCampi{};
    std::array<int, CaselleArticolo> TipoTasti{};
    std::array<int, 17> RiquadroCampo{}; // entry n (1 to 16): index of customs box 30 + n
    QString LettereCampi;                // letter of box i at position i
    int PosizioneControllo = 0;
    bool RicercaInCorso = false;
    bool ColliInCorso = false;
    bool ColliAperti = false;
    bool FatturaAperta = false;
    int LarghezzaIniziale = 0;
    int AltezzaIniziale = 0;
    int AltezzaTestata = 8900; // height of the header window, for the placement

    // ---- load and show
    void CaricaSingolo();
    void ImpostaTitolo();
    void PulisciVideo();
    void ImpostaPulsanti();
    void NascondiPulsanti();
    void AttivaCampo();
    void EvidenziaCampo(int Index);
    void ImpostaCampi();
    void ImpostaRiquadri();
    // The jump-to-box dialog; true when a box was chosen.
    bool SaltaRiquadro();
    void ApriColli();
    void MostraSingolo();
    void LeggiVideo();
    void MostraDocPrecedente();
    // The activation steps: buttons, resume box, focus.
    void Attiva();

    // ---- commands
    void CmdA_Click(int Index);
    void NuovoSingolo();
    void SpostaSingolo(int origine, int destinazione);
    // The duty lines of articles never stored go (none is in hand when this is called).
    void TogliTributiSenzaArticolo();

    // ---- totals
    void TotaliBolla();
    void TotaliBollaVideo();
    void ControllaTotali();

    // ---- checks (article checks)
    // Checks one box (Posizione below 100) or every box from index Posizione - 100.
    void ControllaCampo(int Posizione);
    // One pass of the validate-all from PosizioneControllo.
    void ControllaPasso();
    // Shows the error in hand; the answer goes to RispostaMsgBox.
    void MostraErrore();
    // Step A of the commands that leave an article: the validate-all with forcing and the refund
    // code rule. False when the user refused an error: the focus is on the box in error.
    bool ControllaArticolo();

    // ---- keys and lookups
    bool CampoAttivo(int i) const; // the Up and Down keys may stop on box i
    void RicercaCampo();
    void ApriFattura();

    // ---- coded mentions and client tariff codes
    void ApplicaMenzione();
    void LeggiMenzioneTaric();
    void MemorizzaTaricCliente();

    // ---- boxes
    // Puts a text into a box whole (the maximum length limits typing only); false, said, when a
    // line of box 31 or 44 cannot store it, the box left as it was.
    bool MettiTesto(int Index, const QString& testo, bool comeLetto = false);
    // Sets a row of box 31 or 44 (index 5 to 17) normal or compressed: marker, maximum length,
    // font. The text is left as it is.
    void FormatoRiga(int Index, bool compressa);
    // A row is compressed when its maximum length is above its normal width.
    bool RigaCompressa(int Index) const;
    // The status text of box Index as its focus step shows it.
    QString TestoStato(int Index) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void CreaControlli();
    void Posiziona();
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    void Txt_Change(int Index);
    void Txt_DblClick(int Index);
    void Txt_MouseDown(int Index);
    void CmdA_MouseDown(int Index);
    void CmdA_LostFocus(int Index);
    void CmdTC_Click();
    void cmdTarCli_Click();
    // Steps B to E of the commands that leave an article. False when the article row or its
    // documents row was refused: the command stops with the article on screen.
    bool LasciaArticolo(int Index);
    bool ScriviRigaArticolo(bool documenti);
    // After a refused save: the article stays on screen and its box takes the focus back.
    bool RiprendiArticolo();
    // The texts of the boxes as their columns keep them: a text longer than its column, other than
    // another program's shown unchanged, is said and its box takes the focus (false).
    bool TestiConservabili();
    // NuovoSingolo without the activation steps.
    void PreparaSingolo();
    void MessaggioQuaranta(const QString& riga);
    void Inserisci();
    void Aggiungi();
    void Elimina();
    // Windows of other issues opened from here; nothing until they exist.
    void ApriTributi();
    void ApriMenzioni();
    void ApriTaricCliente();

    // Boxes 1 to 30 (box 32, the article number, is never reached by the moves).
    shared::TastiFinestra tasti_;
    // After a move or a jump: the box reached is used and takes the focus.
    void DopoSpostamento();
    // Enter, Down, Up with no box to stop on: the box in hand takes the focus again.
    shared::EsitoTasto NessunaFermata();
    // Ctrl+R: the box's text as it took the focus; the tariff box counts as unchanged.
    shared::EsitoTasto Ripristina();
    // F12: the row of box 31 or 44 in hand compressed or normal.
    void ComprimiCorrente();

    // ---- article checks: box 32
    // Moves to another article through box 32, saving the article shown as "&+  >" does.
    void VaiArticolo(int numero);
};

// ARTICOLI of the header window: shows the articles window `finestra`, the header window's,
// modally (made and loaded at the first call).
void MostraArticoli(std::unique_ptr<FexCorpo>& finestra, model::ModelloAperto& aperto,
                    const CollegamentiEditor& collegamenti = editor::collegamenti());
// Unloads the articles window, when loaded, and releases it.
void ChiudiArticoli(std::unique_ptr<FexCorpo>& finestra);

} // namespace editor
