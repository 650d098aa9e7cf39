#pragma once
// The behaviour the code-table and locality lookup windows share: the fixed-pitch look, the list
// filled from the rows of their queries, and the Retry/Cancel report of a failed opening.
#include "platform/dao_values/dao_values.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "shared/accesso/ElenchiRicerca.h"

#include <QString>
#include <QStringList>

namespace shared {

// Look of the lookup windows: the search boxes and the list in a fixed-pitch font, the band.
inline const QString FontElenco = QStringLiteral("Courier New");
constexpr double PuntiElenco = 9.75;
constexpr unsigned ColoreBanda = palette::SfondoBanda;

// Replaces the rows of the list with `righe`, in the list's order, with no row selected. With
// `libere`, the texts of the rows replaced go to it (with the rows shown, at most twice
// MaxRigheElenco), for RigheElenco to write the next rows in: a keystroke that empties a long
// list frees nothing, the next fill allocates nothing.
void RiempiLista(forms::ListBox& lista, QStringList righe, QStringList* libere = nullptr);

// Retry/Cancel report of a failed opening, titled `titolo` (TestoMessaggio, RispostaMsgBox); true
// when the user asks to retry. With `ripetibile` false there is nothing to retry: OK only.
bool ChiediRiprova(const QString& titolo, const dao::Error& e, bool ripetibile = true);

// A lookup window: search box above a sorted list in a fixed-pitch font, the list filled again at
// each change of the box, Enter moving on outside the list and confirming inside it, the buttons
// cmdRt(1) "&X SELEZIONA", (0) "&CONFERMA" and (2) "&USCITA". The window names its own controls
// and hands them over with Collega() in its constructor.
class FinestraElenco : public forms::Form {
public:
    using forms::Form::Form;

protected:
    struct PostiPulsanti {
        forms::Twips seleziona, conferma, uscita;
    };
    // Look and events of the band, the buttons and the list. A mouse press on &USCITA marks in
    // `tasti` (the window's key helper) that the box being left is not checked; a press on another
    // button takes the mark away.
    void Collega(forms::Frame& banda, forms::ControlArray<forms::CommandButton>& comandi, forms::ListBox& lista,
                 const PostiPulsanti& posti, TastiFinestra& tasti);
    // Start of the set-up: no mark set, the long-list question not answered yet.
    void Azzera();

    // The search box with the focus: fills the list (its text selected first).
    void Casella_GotFocus(forms::TextBox& box);
    // A change of a search box (ignored under the change lock): fills the list again.
    void Casella_Change(forms::TextBox& box);
    // Enter (the key code is consumed): &CONFERMA in the list, the next control elsewhere.
    void Invio(int& KeyCode);
    // The same as a window's own key of its TastiFinestra.
    TastoProprio TastoInvio();
    void cmdRt_Click(int Index);

    void Form_KeyPress(int& KeyAscii) override;

    // Fills the list from the search box `box`.
    virtual void Popola(forms::TextBox& box) = 0;
    // The visible search box.
    virtual forms::TextBox& CasellaVisibile() = 0;
    // &CONFERMA with a row selected: reads it and leaves the choice in CodiceRicerca (and
    // DescrizioneRicerca).
    virtual void Conferma() = 0;
    // cmdRt(1): by default only the press taking the focus.
    virtual void Seleziona() {}
    // The selected row of the list; empty when no row is selected or the row is blank.
    QString RigaScelta() const;

    forms::ListBox* lista_ = nullptr;
    forms::ControlArray<forms::CommandButton>* pulsanti_ = nullptr;
    bool primaRiga_ = false; // the list selects its first row when it gets the focus
    bool inLista_ = false;   // the list has (or is about to get) the focus
    bool blocco_ = false;    // a change of a search box does not refill the list
    QStringList libere_;     // texts of rows the list let go, for the next rows (RiempiLista)

private:
    TastiFinestra* tastiElenco_ = nullptr;
    void MostraSeleziona();
    void Lista_GotFocus();
};

} // namespace shared
