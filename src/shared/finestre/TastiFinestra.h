#pragma once
// The keys and the box ring of a window, held once for every window. The shared key handler
// (F2, Ctrl+F8, Ctrl+Alt+F9, Ctrl+Shift+S), the box moves (Enter as Down, Down, Up, wrapping),
// Esc and the jump dialog, F4, Ctrl+R, Ctrl+Shift+B and F12 are here; a window declares only
// what is its own: which of them it has, and a small table of its own keys. A window that shows
// the box in front (colour, bold, status text) switches that on with its boxes.
#include "shared/finestre/Palette.h"
#include "shared/servizi/Tasti.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace forms {
class Form;
class Control;
class TextBox;
class MSFlexGrid;
class StatusBar;
} // namespace forms

namespace shared {

// The shared key handler, first step of a window's Form_KeyDown: F2 presses "&USCITA" (queued
// Alt+U); Ctrl+F8 shows the window's name in its caption and puts the caption back; Ctrl+Alt+F9
// asks "ESCO ?" and ends the program on Yes (this program's record locks released first,
// everything unsaved dropped); Ctrl+Shift+S starts the alarm program. Returns 0 when the key was
// handled here, otherwise the key code.
int TastiFunzione(int KeyCode, int Shift, forms::Form& finestra);

// A question the box being left asks while the focus is on its way to `uscita` by its access key
// (Alt+U, which F2 sends), answered to stay or to insert: `resta` is set, for the press of the
// button that follows in the same key event, and cleared once that event is over.
void RestaSeInUscita(forms::Form& finestra, const forms::Control& uscita, bool& resta);

// Starts a sibling program by name (the launcher); Ctrl+Shift+S uses it with "Raroziv". The
// start-up sets it; a test puts its own. Returns the previous one.
using AvvioProgramma = std::function<void(const QString& programma)>;
AvvioProgramma impostaAvvioProgramma(AvvioProgramma nuovo);

// Enter becomes a Tab keystroke (queued), for controls that the box moves do not cover.
void InvioTab(int KeyCode);

// The moving keys of a model window's boxes: Enter moves as Down; Down, Up and Escape are taken
// from the event (KeyCode cleared) and returned; any other key is left alone and 0 returned.
int TastoSpostamento(int& KeyCode);
// After the filter in a box's KeyPress: a box that the key fills to its maximum length queues a
// Down keystroke, so the character lands first and the window then moves on. Places are counted
// as the reader sees characters (an accent or a modifier typed after its letter takes none), and
// an accent typed first in the box the focus has just moved to joins the letter that filled the
// box before it (the key is then taken: KeyAscii 0).
void AvanzaCampo(forms::TextBox& box, int& KeyAscii);
// The filter of kind `tipo` on a key typed into `box`, over the text its selection leaves (a
// decimal box takes one separator); a decimal separator typed with no digit before it puts a "0"
// in first, so the box shows the number it reads as.
int FiltraTasto(int tipo, int& KeyAscii, forms::TextBox& box);
// In a box's GotFocus: selects the text (up to 100 characters) and keeps it in TestoIniziale.
void SelezionaTesto(forms::TextBox& box);
// Clears the box to one blank (two for a box of maximum length 2).
void PulisciCampo(forms::TextBox& box);
// Shows the current row of the grid as selected across every column.
void SelezionaGriglia(forms::MSFlexGrid& grid);
// Ctrl+R: the text the box had when it took the focus, selected and kept again.
void RipristinaTesto(forms::TextBox& box);

// The status text of the model windows, and the prefix of a lookup box.
inline const QString StatoModello = QStringLiteral("F2=Uscita,  Esc=Salta al riquadro");
inline const QString PrefissoRicerca = QStringLiteral("F4=Ricerca,  ");
// Focus colour of a lookup box.
inline constexpr unsigned ColoreRicercaFuoco = palette::RicercaFuoco;

// A box that shows the focus: whether it has a lookup (its colour ColoreRicerca, red while it has
// the focus), its key filter and its status text ("": the window's).
struct CasellaEvidenziata {
    forms::TextBox* box = nullptr;
    bool ricerca = false;
    int tasti = TastiMaiuscole;
    QString stato;
};

// One key a window handles its own way, looked at after the shared handler and before the
// shared keys: the key code (or QualsiasiTasto) and the modifier mask held exactly (or
// QualsiasiShift). The action, given the key code, says what becomes of the key.
inline constexpr int QualsiasiTasto = -1;
inline constexpr int QualsiasiShift = -1;
enum class EsitoTasto {
    Preso,       // handled: the key goes no further
    AlControllo, // left to the control in front: no shared key acts on it
    Prosegui,    // the shared keys go on with it
};
struct TastoProprio {
    int KeyCode = QualsiasiTasto;
    int Shift = QualsiasiShift;
    std::function<EsitoTasto(int KeyCode)> azione;
};

// How a button that leaves a box unchecked (USCITA, and any other that leaves without storing)
// marks it: a mouse press on it comes before the box loses the focus; the focus reaching it (Tab
// from the last box) does too with MouseOFuoco.
enum class SegnoUscita {
    Mouse,
    MouseOFuoco,
};

// When a button takes the mark away: losing the focus, or a mouse press on it (a button that is
// not an exit, pressed after one).
enum class Commiato {
    Fuoco,
    Mouse,
};

// What Enter does in the boxes.
enum class Invio {
    ComeGiu,   // moves as Down, from the last box round to the first
    UltimaTab, // moves as Down; on the last box it is Tab, on to the window's buttons
    Libero,    // left to the control
};

class TastiFinestra {
public:
    // The ring of boxes primo..ultimo; `casella(i)` is the control of box i.
    TastiFinestra(forms::Form& finestra, int primo, int ultimo, std::function<forms::Control&(int)> casella);
    // A window without a ring of boxes (a list, a lookup): the moves leave its keys to its controls.
    explicit TastiFinestra(forms::Form& finestra) : TastiFinestra(finestra, 1, 0, nullptr) {}

    // ---- what the window declares (each returns the helper, to be chained once at build time)
    TastiFinestra& invio(Invio modo);
    TastiFinestra& proprie(std::vector<TastoProprio> tasti);
    TastiFinestra& ricerca(std::function<void()> azione);  // F4: the lookup of the box in front
    TastiFinestra& salto(std::function<void()> azione);    // Esc: the jump dialog
    TastiFinestra& comprimi(std::function<void()> azione); // F12: the row compressed or not
    TastiFinestra& ripristino();                           // Ctrl+R: the box's text as it took the focus
    TastiFinestra& colori();                               // Ctrl+Shift+B: the colour window
    TastiFinestra& casa();                                 // Home: the first box
    TastiFinestra& soloNelleCaselle(); // the window's own keys and the moves act only in a box of the ring
    TastiFinestra& sospeso(std::function<bool()> condizione);    // while true the window takes no key
    TastiFinestra& fermata(std::function<bool(int)> condizione); // a box the moves may stop at
    TastiFinestra& dopoPasso(std::function<void()> azione);      // after a move, before the focus
    TastiFinestra& filtro(std::function<int(int)> tipo);         // TipoTasti of box i, for KeyPress
    TastiFinestra& fuoco(std::function<void(int)> azione);       // gives box i the focus (SetFocus)
    // Of the shared handler F2 alone, pressing "&USCITA", and only while `quando` holds (none:
    // always): a list window that has no other shared key.
    TastiFinestra& soloUscita(std::function<bool()> quando = nullptr);
    // None of the shared handler's keys: a small modal choice that has only its own.
    TastiFinestra& senzaTastiComuni();
    // Typing (KeyPress) acts on the box that has the focus, among the boxes that show it (not
    // the box in front of the ring), and moves on only after a printable character.
    TastiFinestra& battituraInFuoco();
    // Names a button that lets the box being left skip its check (USCITA; ANNULLA, ELIMINA).
    TastiFinestra& uscita(forms::Control& pulsante, SegnoUscita segno = SegnoUscita::Mouse);
    // The mark goes when this button loses the focus, or with Commiato::Mouse when the mouse is
    // pressed on it (without it the window clears it itself).
    TastiFinestra& finoAlCommiato(forms::Control& pulsante, Commiato quando = Commiato::Fuoco);

    // ---- the box check
    // True when the box losing the focus is to skip its check: an exit button was pressed or
    // reached (or is being reached: the focus on its way to it, F2 among the ways), or the window
    // marked it itself (segnaSalto) around a step of its own.
    bool saltaControllo() const;
    void segnaSalto(bool salta) { *salta_ = salta; }
    // Runs a step of the window's own (its error box) with the box check skipped meanwhile.
    template <class Passo>
    void senzaControllo(Passo&& passo)
    {
        segnaSalto(true);
        std::forward<Passo>(passo)();
        segnaSalto(false);
    }

    // ---- the focus colours, switched on once the boxes are made
    // The boxes that show the focus: a lookup box takes ColoreRicerca as its own colour; every box
    // keeps its colour of that moment as its own. `barra` (may be null) shows the status text in
    // panel 1: the box's own, else `statoBase` with "F4=Ricerca,  " in front on a lookup box.
    TastiFinestra& caselleEvidenziate(std::vector<CasellaEvidenziata> caselle, forms::StatusBar* barra = nullptr,
                                      const QString& statoBase = StatoModello);
    // The same from a window's box rows (their lookup and key kind), over its array of boxes.
    template <class Boxes, class Righe>
    TastiFinestra& caselleEvidenziate(Boxes& Txt, const Righe& righe, forms::StatusBar* barra = nullptr,
                                      const QString& statoBase = StatoModello)
    {
        std::vector<CasellaEvidenziata> caselle;
        for (const auto& r : righe)
            caselle.push_back({&Txt[int(r.casella)], r.ricerca, r.tasti, QString()});
        return caselleEvidenziate(std::move(caselle), barra, statoBase);
    }
    // The box takes the focus: text selected and kept in TestoIniziale, red (lookup) or the focus
    // colour ColoreEvidenzia, bold, status text shown.
    void evidenzia(forms::TextBox& box) const;
    // The box loses the focus: its own colour back, not bold.
    void ripristina(forms::TextBox& box) const;
    // `box` takes the focus: any other box still showing the focus (its LostFocus skipped on a
    // road through a message or another window) takes back its own colour, not bold.
    void soloInFuoco(const forms::TextBox& box) const;
    bool haRicerca(const forms::TextBox& box) const;
    int tipoTasti(const forms::TextBox& box) const; // key filter of a box (not shown: TastiMaiuscole)
    unsigned coloreProprio(const forms::TextBox& box) const;
    QString testoStato(const forms::TextBox& box) const;

    // ---- the ring
    int corrente() const { return corrente_; }
    int primo() const { return primo_; }
    int ultimo() const { return ultimo_; }
    // The modifiers of the key being handled (for a window's own key).
    int Shift() const { return shift_; }
    // The box in front, as the window's GotFocus tells it.
    void imposta(int i) { corrente_ = i; }
    // One step forward or back, wrapping round; the way taken is kept in DirezioneIndietro.
    void CampoSuccessivo();
    void CampoPrecedente();
    // Steps (at most once round) to a box the moves stop at and gives it the focus.
    void passo(bool avanti);
    // The way of the last step: forward (Enter, Down) or back (Up).
    bool avanti() const { return avanti_; }

    // ---- the window's handlers call these
    void KeyDown(int& KeyCode, int Shift);
    // Enter types nothing; in the box in front the box's filter, then AvanzaCampo.
    void KeyPress(int& KeyAscii);

private:
    forms::Form& finestra_;
    int primo_;
    int ultimo_;
    int corrente_;
    std::function<forms::Control&(int)> casella_;
    Invio invio_ = Invio::ComeGiu;
    std::vector<TastoProprio> proprie_;
    std::function<void()> ricerca_, salto_, comprimi_, dopoPasso_;
    std::function<bool()> sospeso_;
    std::function<bool(int)> fermata_;
    std::function<int(int)> filtro_;
    std::function<void(int)> fuoco_;
    bool ripristino_ = false;
    bool colori_ = false;
    bool casa_ = false;
    int shift_ = 0;
    bool soloCaselle_ = false;
    bool soloUscita_ = false;
    std::function<bool()> uscita_;
    bool avanti_ = true;
    bool battituraInFuoco_ = false;
    bool senzaComuni_ = false;
    // Shared with the handlers of the exit buttons, which may outlive a moved helper.
    std::shared_ptr<bool> salta_ = std::make_shared<bool>(false);
    std::vector<const forms::Control*> usciteAlFuoco_; // the exit buttons of MouseOFuoco
    // The one of them that has taken the focus (its GotFocus ran), until it loses it.
    std::shared_ptr<const forms::Control*> giunta_ = std::make_shared<const forms::Control*>(nullptr);
    bool inCasella() const;

    struct Evidenziata {
        CasellaEvidenziata c;
        unsigned colore = 0;
    };
    const Evidenziata* evidenziata(const forms::TextBox* box) const;
    std::vector<Evidenziata> evidenziate_;
    forms::StatusBar* barra_ = nullptr;
    QString statoBase_;
};

} // namespace shared
