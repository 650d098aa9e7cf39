#pragma once
// Field selection of a catalogue entry: one letter per box of the customs form tells whether the
// single declaration ("S"), the cumulative one ("C"), both ("T") or neither ("." or " ") carries
// the box. Three modeless windows set the letters, one per part of the form: RexTesta (header,
// CmpTesta, 68 positions), RexCorpo (articles, CmpCorpo, 30) and RexPiede (footer, CmpPiede, 51).
// This header holds what the three share and the header window itself.

#include "shared/servizi/Stato.h"
#include "model/Dichiarante.h"
#include "model/ModelloAperto.h"
#include "model/Testo.h"
#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/finestre/Palette.h"

#include <QString>
#include <array>
#include <vector>

namespace model {
struct RecordTestata;
struct RecordPiede;
} // namespace model

namespace catalogue {

// Program-wide values of the field-selection windows.
struct SceltaCampi {
    int RiquadriDistinta = 0; // 0 the windows serve the single declaration, 1 the cumulative one
    // The family in hand, as the main window opened it (to refuse another one while it is open).
    QString CodiceAperto;
    int DistintaAperta = 0;
    qint32 ChiaveAperta = 0;
    // Shown in place of the footer's second box-D signature line when that line holds the
    // header's document description; the header window clears it.
    QString RigaDocumentoPiede;
    // The editor's state of the declaration served (its number of articles, the article read).
    model::ModelloAperto Bolla;
    // The entry's selection strings as last read from it or stored: a store of the letters goes
    // ahead only while the entry still holds them (another copy may have stored its own).
    model::CampiModello CampiLetti;
};
inline SceltaCampi sceltaCampi;
SARVEL_STATO(sceltaCampi);

// Box colours (&HBBGGRR): the state of a position is held only in the colour of its box.
inline constexpr unsigned ColoreSelezionato = 0xFEFFF0;
inline constexpr unsigned ColoreEscluso = 0xC0C0FF;
inline constexpr unsigned ColoreSelezionatoFuoco = 0xFF0000;
inline constexpr unsigned ColoreEsclusoFuoco = 0x0040C0;

// Status-bar texts of a selected and of an excluded box.
inline const QString TestoSelezionato = QStringLiteral("<SELEZIONATO>      Doppio click oppure F12 = ESCLUDI il campo");
inline const QString TestoEscluso =
    QStringLiteral("<ESCLUSO>             Doppio click oppure F12 = SELEZIONA il campo");

// "S" for the single declaration, "C" for the cumulative one.
QChar LetteraPropria(int distinta);
// The letter selects the box for that declaration: its own letter or "T".
bool SelezionataPer(QChar lettera, int distinta);
// The letter after the confirm step, from the old letter and the box's state; letters other
// than " ", ".", "S", "C", "T" stay as they are.
QChar LetteraConfermata(QChar vecchia, bool selezionata, int distinta);
// A box colour that counts as selected.
inline bool ColoreDiSelezionato(unsigned colore)
{
    return colore == ColoreSelezionato || colore == ColoreSelezionatoFuoco;
}
// A box text that proposes the box as carried: empty or "0" after trimming.
bool TestoDaProporre(const QString& testo);

// What the header window shows: box 0 (our reference) and positions 1 to 68. Positions 66 and
// 68 come from the footer, empty when `piede` is null (no footer row).
std::array<QString, 69> TestiTesta(const model::RecordTestata& t, const model::RecordPiede* piede,
                                   const QString& nazioneNazionale);

// The selection string with the proposed letters of a blank string: for each position the own
// letter when its text is empty or "0", "." otherwise.
QString LetterePropostePerTesti(const QString* testi, int ultima, int distinta);

// The three parts of the form, one window each, in the order of their windows' buttons.
enum class Parte { Testa, Corpo, Piede };

// What the three windows share: the boxes Txt(0..last) with their colours and keys, the
// buttons, the status bar and the confirm step.
class SelezioneCampi : public forms::Form {
public:
    forms::CommandButton cmdOK{*this, "cmdOK", {0, 0, 1230, 375}, "&CONFERMA"};
    forms::ControlArray<forms::CommandButton> cmdAltri{*this, "cmdAltri"};
    forms::CommandButton cmdEND{*this, "cmdEND", {0, 0, 1230, 375}, "&USCITA"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};

    // The current box: set when a box gets the focus or is double-clicked, moved by Up and
    // Down; 0 before any box has been current.
    int CampoCorrente() const { return tasti_.corrente(); }
    shared::TastiFinestra& tasti() { return tasti_; }
    int UltimaPosizione() const { return ultima_; }

    // Turns the current box over (nothing while it is 0).
    void CambiaSelezione();
    // Position i is selected: its box has a selected colour.
    bool Selezionato(int i) const;
    // The confirm step: letters from the colours, stored into the catalogue entry in hand.
    // A refused store is shown, the letters in memory are kept as they were, and false comes
    // back (the window stays open).
    bool ConfermaLettere();
    // The selection string of this window (in the catalogue entry in memory).
    model::Testo<100>& Stringa();
    // Loaded again from the entry and the declaration served, as the stored record stands now
    // (the letters not confirmed are dropped): the boxes take the colours of the letters in memory
    // also where no declaration fills them, so that a CONFERMA changes only the boxes turned over.
    void MostraRecordAttuale();

protected:
    explicit SelezioneCampi(Parte parte);
    // Places the buttons at `top` with these lefts, sets the tab order (boxes, then buttons);
    // called by the window once its boxes exist.
    void CompletaFinestra(int top, std::array<int, 4> sinistra);
    // Colours positions 1 to the last from their letters and locks them.
    void ColoraCampi();
    // A single-line box of the form: Courier New, dark blue text; `riga` = a borderless line
    // of a box of several lines.
    forms::TextBox& AggiungiCampo(int indice, const forms::Twips& posto, bool riga);
    // A label of the form: light green, single border, bold.
    static void StileEtichetta(forms::Label& l);
    // A disabled box drawn behind the lines of a box of several lines.
    static void StileSfondo(forms::TextBox& b, unsigned colore = shared::palette::SfondoCasella);

    // Reads the rows of the declaration served that the window shows and shows them: texts in the
    // boxes, letters in their colours (proposed for a blank string). Called by Form_Load once the
    // boxes are emptied, unlocked and unpainted; without a row the boxes stay so.
    virtual void MostraDichiarazione() = 0;
    // Bottom-left corner of the screen, the caption with the entry in hand, the boxes emptied,
    // then the declaration shown.
    void Form_Load() final;
    // The footer row of the declaration served, read into its model (the table opened with retry
    // and closed again); false when the table stays shut or holds no row.
    static bool LeggiPiedeServito();
    // The selection strings of the entry in hand read afresh into memory, and kept as read, where
    // this copy read or stored the entry, or `mostrata`: the row another copy stored, shown next
    // after a refused store. An entry this copy never stored nor read (a new entry whose code
    // another copy stored meanwhile), an entry gone or a table that cannot be read (said) keeps
    // the strings in memory.
    static void RileggiCampi(bool mostrata);

    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void PosizionaInBasso();
    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);
    void Txt_DblClick(int i);
    void cmdOK_Click();
    void cmdAltri_Click(int i);
    void cmdEND_Click();
    // The window that cmdAltri(i) shows after the confirm step: the other parts in their order.
    void MostraAltra(int indice);
    bool CampoAttivo(int i) const;
    void MostraStato(bool selezionato);

    Parte parte_;
    int ultima_;
    // The last load coloured the boxes from the letters (the declaration served had a row).
    bool colorati_ = false;
    // Boxes 0 to the last, the moves stopping at enabled, visible boxes (wrapping through box
    // 0, which never takes the focus by a move); Enter as Down, also from a button; F12 turns
    // the current box over.
    shared::TastiFinestra tasti_;
};

class RexTesta : public SelezioneCampi {
public:
    RexTesta();

    forms::TextBox Txt_f1{*this, "Txt_f1", {30, 750, 4935, 1335}};
    forms::TextBox Txt_f2{*this, "Txt_f2", {30, 2430, 4935, 1335}};
    forms::TextBox Txt_f3{*this, "Txt_f3", {30, 4110, 4935, 975}};
    forms::TextBox Txt_f4{*this, "Txt_f4", {6540, 390, 3465, 1215}};
    forms::TextBox Txt_f5{*this, "Txt_f5", {4950, 2430, 5055, 855}};
    forms::TextBox Txt_f6{*this, "Txt_f6", {4950, 6510, 5055, 975}};
    forms::ControlArray<forms::Label> Etichetta{*this, "Etichetta"};

protected:
    void Form_Unload(int& Cancel) override;
    void MostraDichiarazione() override;

private:
    void PopolaCampi(bool piedeTrovato);
};

// ---- Entry points of the main window ---------------------------------------------------------

// Shows the field-selection windows of catalogue entry `codice` for its base declaration
// `chiave` (0 when the box is blank or no number): `distinta` 0 single, 1 cumulative. Sets
// CodiceDichiarante, RiquadriDistinta and ChiaveModello, then shows RexTesta without modality
// (brought to the front when already open). While a field-selection window is open for another
// entry, declaration or base key, the request is refused with a message and false comes back.
bool ApriSelezioneCampi(const QString& codice, int distinta, qint32 chiave);
// Closes every field-selection window and releases them; the main window calls it before it
// releases the databases, and when the user lets them go for another entry.
void ChiudiSelezioneCampi();
// Before the main window opens the entry `codice`: true when no field-selection window is open
// for another entry, or when the user, asked, lets them close with their letters not confirmed.
bool LasciaSelezioneCampi(const QString& codice);
// A field-selection window is open.
bool SelezioneCampiAperta();
// The field-selection window open, loaded again as the stored record stands now; none: nothing.
void MostraSelezioneAttuale();

class RexCorpo;
class RexPiede;
// The windows (created on first use, kept until ChiudiSelezioneCampi).
RexTesta& FinestraTesta();
RexCorpo& FinestraCorpo();
RexPiede& FinestraPiede();
SelezioneCampi& FinestraParte(Parte parte);

} // namespace catalogue
