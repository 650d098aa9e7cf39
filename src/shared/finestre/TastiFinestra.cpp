/*
 * Turns a window's key events into shared commands, moves round a numbered ring of boxes, and
 * typing that goes on to the next box when one is full. KeyDown passes a key through the suspend
 * test, the shared handler, the window's own table and the built-in keys, and a KeyCode of 0 means
 * the key is used up. KeyPress filters the character and lets AvanzaCampo queue the move.
 * Modifiers, the saved caption and the text a box had on focus sit in the shared `tastiera`. The
 * focus colours and the mark that skips a box check are separate services that the window's focus
 * handlers use.
 */
#include "shared/finestre/TastiFinestra.h"

#include "shared/finestre/RigheCaselle.h"

#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/ColorBk.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/columns.h"
#include "platform/os/traccia.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace shared {

namespace {
// Held in a function static, built on first use, so it can be set whatever the order in which
// other static objects are initialised. It is empty until impostaAvvioProgramma fills it.
AvvioProgramma& avvioProgramma()
{
    static AvvioProgramma avvio;
    return avvio;
}

} // namespace

AvvioProgramma impostaAvvioProgramma(AvvioProgramma nuovo)
{
    auto prev = std::move(avvioProgramma());
    avvioProgramma() = std::move(nuovo);
    return prev;
}

int TastiFunzione(int KeyCode, int Shift, forms::Form& finestra)
{
    // The modifiers are stored before a key is tested, so they are current even for keys this
    // function doesn't handle; RestaSeInUscita later reads AltPremuto from here.
    tastiera.DirezioneIndietro = (Shift & forms::vbShiftMask) != 0;
    tastiera.AltPremuto = (Shift & forms::vbAltMask) != 0;
    tastiera.CtrlPremuto = (Shift & forms::vbCtrlMask) != 0;

    if (KeyCode == forms::vbKeyF2) {
        forms::SendKeys(QStringLiteral("%U"));
        return 0;
    }
    if (KeyCode == forms::vbKeyF8 && tastiera.CtrlPremuto) {
        if (finestra.BorderStyle() > 0) {
            // The final "!" is the toggle's state: without it the caption is saved and replaced by
            // the name, with it the saved caption goes back.
            if (!finestra.Caption().endsWith('!')) {
                tastiera.TitoloFinestra = finestra.Caption();
                finestra.setCaption(finestra.Name() + QStringLiteral(" !"));
            } else {
                finestra.setCaption(tastiera.TitoloFinestra);
            }
        }
        // The code is returned, not cleared, so KeyDown goes on to offer the key to the window's
        // own table.
        return KeyCode;
    }
    if (KeyCode == forms::vbKeyF9 && tastiera.CtrlPremuto && tastiera.AltPremuto) {
        // The second button, No, is the default, so a stray Enter doesn't end the program.
        messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("ESCO ?"), forms::vbYesNo | forms::vbDefaultButton2 | forms::vbExclamation,
                          QStringLiteral("USCITA FORZATA"));
        if (messaggi.RispostaMsgBox == forms::vbYes) {
            // Nothing pending is written: the open transaction dies with the process; the rows
            // this program holds in edit are unlocked for the others.
            RilasciaBlocchi();
            forms::End();
        }
        return KeyCode;
    }
    if (KeyCode == forms::vbKeyS && tastiera.CtrlPremuto && tastiera.DirezioneIndietro) {
        // With no launcher set nothing starts, but the key is still used up.
        if (avvioProgramma())
            avvioProgramma()(QStringLiteral("Raroziv"));
        return 0;
    }
    return KeyCode;
}

void RestaSeInUscita(forms::Form& finestra, const forms::Control& uscita, bool& resta)
{
    if (!tastiera.AltPremuto || finestra.ActiveControl() != &uscita)
        return;
    // `resta` is captured by reference and written after this function has returned, so it must
    // live as long as the window's widget. That widget is the context of the queued call: Qt drops
    // the call if the widget is destroyed first.
    resta = true;
    // Only the press of this key event: the focus that reaches the button another way (Tab)
    // leaves its next press alone.
    QMetaObject::invokeMethod(
        finestra.widget(), [&resta] { resta = false; }, Qt::QueuedConnection);
}

void InvioTab(int KeyCode)
{
    if (KeyCode == forms::vbKeyReturn)
        forms::SendKeys(QStringLiteral("{TAB}"));
}

int TastoSpostamento(int& KeyCode)
{
    // Converted before the test below, so the caller sees Enter as vbKeyDown and needs no case for
    // it.
    if (KeyCode == forms::vbKeyReturn)
        KeyCode = forms::vbKeyDown;
    if (KeyCode != forms::vbKeyDown && KeyCode != forms::vbKeyUp && KeyCode != forms::vbKeyEscape)
        return 0;
    const int tasto = KeyCode;
    KeyCode = 0;
    return tasto;
}

namespace {
// The box that the last key filled, until the next key.
struct BoxRiempito {
    // Becomes null when the widget is destroyed, so it must be tested before the plain pointer
    // `box` is followed.
    QPointer<QWidget> widget;
    forms::TextBox* box = nullptr;
};
BoxRiempito& boxRiempito()
{
    static BoxRiempito b;
    return b;
}

// True when the character `codice` goes on with the last character of `testo` (an accent after a
// letter, a skin tone or a joiner after an emoji) instead of taking a place of its own.
bool ProsegueCarattere(const QString& testo, int codice)
{
    // U+0300 is where the combining marks begin; plain Latin letters, digits and control keys
    // leave here without the text being measured.
    if (testo.isEmpty() || codice < 0x0300)
        return false;
    const char32_t c = char32_t(codice);
    // If the count is the same with the character added, it took no place: "e" followed by U+0301
    // is still one column.
    return os::columnCount(testo + QString::fromUcs4(&c, 1)) == os::columnCount(testo);
}
} // namespace

void AvanzaCampo(forms::TextBox& box, int& KeyAscii)
{
    // Taking the record also clears it, so it lasts for one key: whatever is typed next, even
    // Backspace, ends the chance to join an accent to the box before.
    const BoxRiempito prima = std::exchange(boxRiempito(), {});
    if (KeyAscii == ChrBackspace || KeyAscii == ChrCtrlC)
        return;
    // The first key in the box reached because the one before filled up: an accent or a modifier
    // belongs to that box's last letter or emoji, never alone at the start of this one.
    if (prima.widget && prima.box != &box && box.SelStart() == 0 && prima.box->Enabled()) {
        const QString testo = prima.box->Text();
        // The last column is cut as a whole, so an emoji made of several QChars isn't split. For
        // "cafe" there are 4 columns, column 3 starts at position 3, and right(4 - 3) gives "e".
        const QString ultimo = testo.right(testo.size() - os::positionOfColumn(testo, os::columnCount(testo) - 1));
        const char32_t c = ultimo.isEmpty() ? 0 : ultimo.toUcs4().front();
        // Digits and punctuation don't count as a base; after them the mark is treated as an
        // ordinary key of the present box.
        const bool base = QChar::isLetter(c) || c >= 0x10000 || QChar::category(c) == QChar::Symbol_Other;
        if (base && ProsegueCarattere(testo, KeyAscii)) {
            const char32_t k = char32_t(KeyAscii);
            // Composed before it is measured: "e" and U+0301 become the single character "é", and
            // the limit is tested on that form.
            const QString unito = (testo + QString::fromUcs4(&k, 1)).normalized(QString::NormalizationForm_C);
            KeyAscii = 0;
            // Only as far as that box's column stores it (a skin tone takes a character of its own):
            // a mark with no room there is refused, never left alone here.
            const int limite = prima.box->MaxLength();
            if (limite > 0 && os::storedLength(unito) > limite)
                return;
            prima.box->setText(unito);
            boxRiempito() = prima; // a second accent joins it too
            return;
        }
    }
    // A maximum of 0 means no limit, so the box can't fill up and there is no move to queue.
    const int massimo = box.MaxLength();
    if (massimo == 0)
        return;
    const QString testo = box.Text();
    if (box.SelLength() == 0 && ProsegueCarattere(testo.left(box.SelStart()), KeyAscii)) {
        // It takes no place of its own on screen; a mark with no composed form is still a character
        // of the column, and the box it fills moves on.
        const char32_t k = char32_t(KeyAscii);
        const QString dopo =
            QString(testo).insert(box.SelStart(), QString::fromUcs4(&k, 1)).normalized(QString::NormalizationForm_C);
        // The move is queued when this mark takes the stored length from below the maximum to
        // exactly the maximum. A mark that merges into its letter without filling the box leaves
        // the focus here.
        if (os::storedLength(testo) < massimo && os::storedLength(dopo) == massimo) {
            forms::SendKeys(QStringLiteral("{DOWN}"));
            boxRiempito() = {box.widget(), &box};
        }
        return;
    }
    // Counted as the box counts its limit (os::storedLength).
    if (os::storedLength(testo) == massimo - 1 && os::storedLength(box.SelText()) != massimo - 1) {
        forms::SendKeys(QStringLiteral("{DOWN}"));
        boxRiempito() = {box.widget(), &box};
    }
}

int FiltraTasto(int tipo, int& KeyAscii, forms::TextBox& box)
{
    // The key will replace the selection, so the filter must judge the text without it: in "12,5"
    // with ",5" selected it sees "12", and a new separator is not a second one.
    QString resto = box.Text();
    const int inizio = std::clamp(box.SelStart(), 0, int(resto.size()));
    resto.remove(inizio, box.SelLength());
    FiltraTasto(tipo, KeyAscii, resto);
    // Tested after the filter, which may have changed KeyAscii. In an empty box a separator gets
    // its "0" first, so the box reads "0,".
    if (SeparatoreSenzaCifra(tipo, KeyAscii, resto.left(inizio)))
        box.setSelText(QStringLiteral("0"));
    return KeyAscii;
}

void SelezionaTesto(forms::TextBox& box)
{
    box.setSelStart(0);
    box.setSelLength(100);
    // There is one slot for the whole program, so the next box selected overwrites it;
    // RipristinaTesto suits the box last passed here.
    tastiera.TestoIniziale = box.Text();
}

void PulisciCampo(forms::TextBox& box)
{
    box.setText(box.MaxLength() == 2 ? QStringLiteral("  ") : QStringLiteral(" "));
}

void SelezionaGriglia(forms::MSFlexGrid& grid)
{
    const int riga = grid.Row();
    // In MSFlexGrid setting Col collapses the selection to one cell, so it comes first and ColSel
    // and RowSel then stretch it: with 5 columns, from 0 to 4.
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
    grid.setRowSel(riga);
}

void RipristinaTesto(forms::TextBox& box)
{
    box.setText(tastiera.TestoIniziale);
    SelezionaTesto(box);
}

// ---- the key step of a window ------------------------------------------------------------------

TastiFinestra::TastiFinestra(forms::Form& finestra, int primo, int ultimo, std::function<forms::Control&(int)> casella)
    : finestra_(finestra), primo_(primo), ultimo_(ultimo), corrente_(primo), casella_(std::move(casella))
{}

TastiFinestra& TastiFinestra::invio(Invio modo)
{
    invio_ = modo;
    return *this;
}
// KeyDown tries the rows in the order given, so a catch-all row with QualsiasiTasto hides those
// after it unless its action answers Prosegui.
TastiFinestra& TastiFinestra::proprie(std::vector<TastoProprio> tasti)
{
    proprie_ = std::move(tasti);
    return *this;
}
TastiFinestra& TastiFinestra::ricerca(std::function<void()> azione)
{
    ricerca_ = std::move(azione);
    return *this;
}
TastiFinestra& TastiFinestra::salto(std::function<void()> azione)
{
    salto_ = std::move(azione);
    return *this;
}
TastiFinestra& TastiFinestra::comprimi(std::function<void()> azione)
{
    comprimi_ = std::move(azione);
    return *this;
}
TastiFinestra& TastiFinestra::ripristino()
{
    ripristino_ = true;
    return *this;
}
TastiFinestra& TastiFinestra::colori()
{
    colori_ = true;
    return *this;
}
TastiFinestra& TastiFinestra::casa()
{
    casa_ = true;
    return *this;
}
TastiFinestra& TastiFinestra::soloNelleCaselle()
{
    soloCaselle_ = true;
    return *this;
}
// Compares addresses of controls. With no active control or an empty ring (1..0) the loop body
// doesn't run, so the null `casella_` of a window without boxes isn't called.
bool TastiFinestra::inCasella() const
{
    const forms::Control* attivo = finestra_.ActiveControl();
    for (int i = primo_; attivo && i <= ultimo_; ++i)
        if (&casella_(i) == attivo)
            return true;
    return false;
}
TastiFinestra& TastiFinestra::sospeso(std::function<bool()> condizione)
{
    sospeso_ = std::move(condizione);
    return *this;
}
TastiFinestra& TastiFinestra::fermata(std::function<bool(int)> condizione)
{
    fermata_ = std::move(condizione);
    return *this;
}
TastiFinestra& TastiFinestra::dopoPasso(std::function<void()> azione)
{
    dopoPasso_ = std::move(azione);
    return *this;
}
TastiFinestra& TastiFinestra::filtro(std::function<int(int)> tipo)
{
    filtro_ = std::move(tipo);
    return *this;
}
// Replaces the plain SetFocus in passo, so the action must move the focus itself.
TastiFinestra& TastiFinestra::fuoco(std::function<void(int)> azione)
{
    fuoco_ = std::move(azione);
    return *this;
}
// Takes precedence over senzaTastiComuni, because KeyDown tests this flag first.
TastiFinestra& TastiFinestra::soloUscita(std::function<bool()> quando)
{
    soloUscita_ = true;
    uscita_ = std::move(quando);
    return *this;
}

TastiFinestra& TastiFinestra::senzaTastiComuni()
{
    senzaComuni_ = true;
    return *this;
}

TastiFinestra& TastiFinestra::battituraInFuoco()
{
    battituraInFuoco_ = true;
    return *this;
}

// ---- the focus colours --------------------------------------------------------------------------

TastiFinestra& TastiFinestra::caselleEvidenziate(std::vector<CasellaEvidenziata> caselle, forms::StatusBar* barra,
                                                 const QString& statoBase)
{
    // A second call replaces the earlier list. The box pointers are followed without a test and
    // kept, so they must be non-null and outlive their use here.
    evidenziate_.clear();
    evidenziate_.reserve(caselle.size());
    for (const CasellaEvidenziata& c : caselle) {
        // The lookup colour must be set before the colour is recorded below; otherwise ripristina
        // would bring back the colour from before it.
        if (c.ricerca)
            c.box->setBackColor(avvio.ColoreRicerca);
        FiltroCasella(*c.box, c.tasti);
        evidenziate_.push_back({c, c.box->BackColor()});
    }
    barra_ = barra;
    statoBase_ = statoBase;
    return *this;
}

// Null means the box was not declared, and callers then fall back on a default. The pointer goes
// into `evidenziate_`, so it is not to be kept across a new caselleEvidenziate.
const TastiFinestra::Evidenziata* TastiFinestra::evidenziata(const forms::TextBox* box) const
{
    for (const Evidenziata& e : evidenziate_)
        if (e.c.box == box)
            return &e;
    return nullptr;
}

bool TastiFinestra::haRicerca(const forms::TextBox& box) const
{
    const Evidenziata* e = evidenziata(&box);
    return e && e->c.ricerca;
}

int TastiFinestra::tipoTasti(const forms::TextBox& box) const
{
    const Evidenziata* e = evidenziata(&box);
    return e ? e->c.tasti : TastiMaiuscole;
}

unsigned TastiFinestra::coloreProprio(const forms::TextBox& box) const
{
    const Evidenziata* e = evidenziata(&box);
    // For an undeclared box this is the colour it shows now, so ripristina leaves its background
    // unchanged.
    return e ? e->colore : box.BackColor();
}

QString TastiFinestra::testoStato(const forms::TextBox& box) const
{
    const Evidenziata* e = evidenziata(&box);
    // A text of the box's own wins as it stands, without the F4 prefix even on a lookup box.
    if (e && !e->c.stato.isEmpty())
        return e->c.stato;
    return e && e->c.ricerca ? PrefissoRicerca + statoBase_ : statoBase_;
}

void TastiFinestra::soloInFuoco(const forms::TextBox& box) const
{
    // There is no flag for "shows the focus": it is read from the look, bold or one of the two
    // focus colours where that isn't the box's own. A background the window set for another reason
    // is kept.
    for (const Evidenziata& e : evidenziate_)
        if (e.c.box != &box && (e.c.box->FontBold() ||
                                (e.c.box->BackColor() != e.colore && (e.c.box->BackColor() == ColoreRicercaFuoco ||
                                                                      e.c.box->BackColor() == avvio.ColoreEvidenzia))))
            ripristina(*e.c.box);
}

void TastiFinestra::evidenzia(forms::TextBox& box) const
{
    // The others are put back first, so two boxes don't show the focus together when a LostFocus
    // was skipped.
    soloInFuoco(box);
    SelezionaTesto(box);
    box.setBackColor(haRicerca(box) ? ColoreRicercaFuoco : avvio.ColoreEvidenzia);
    box.setFontBold(true);
    if (barra_)
        barra_->setPanelText(1, testoStato(box));
}

void TastiFinestra::ripristina(forms::TextBox& box) const
{
    box.setBackColor(coloreProprio(box));
    box.setFontBold(false);
}

// ---- the ring -----------------------------------------------------------------------------------

void TastiFinestra::CampoSuccessivo() { corrente_ = PassoAnello(corrente_, primo_, ultimo_, true); }

// Changes the number alone; the stop condition and the focus are added by passo.
void TastiFinestra::CampoPrecedente() { corrente_ = PassoAnello(corrente_, primo_, ultimo_, false); }

void TastiFinestra::passo(bool avanti)
{
    if (ultimo_ < primo_)
        return;
    // Set before the stop condition and the window's actions run, so they can ask avanti() for the
    // present direction.
    avanti_ = avanti;
    const int partenza = corrente_;
    const int giro = ultimo_ - primo_ + 1;
    int passi = 0;
    // Without a stop condition this is one step. In a ring 1..5 from box 3 going forward it tries
    // 4, 5, 1, 2 and lastly 3 itself; `giro` ends the search when no box accepts.
    do {
        avanti ? CampoSuccessivo() : CampoPrecedente();
    } while (fermata_ && !fermata_(corrente_) && ++passi < giro);
    // The condition is asked again to tell a box found from a round used up, so it must give the
    // same answer twice running and have no side effects.
    if (fermata_ && !fermata_(corrente_)) {
        corrente_ = partenza; // no box to stop on: the focus stays where it is
        return;
    }
    // Runs with `corrente_` already on the new box while the focus is still on the old one.
    if (dopoPasso_)
        dopoPasso_();
    if (fuoco_)
        fuoco_(corrente_);
    else
        casella_(corrente_).SetFocus();
}

void TastiFinestra::KeyDown(int& KeyCode, int Shift)
{
    // Comes before the shared handler, so a suspended window doesn't react to F2 either.
    if (sospeso_ && sospeso_())
        return;
    shift_ = Shift;
    // In this mode, and with senzaComuni_, TastiFunzione isn't called, so the modifier flags in
    // `tastiera` are not refreshed here.
    if (soloUscita_) {
        if (KeyCode == forms::vbKeyF2 && (!uscita_ || uscita_())) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("%U"));
        }
    } else if (!senzaComuni_) {
        KeyCode = TastiFunzione(KeyCode, Shift, finestra_);
    }
    // The shared handler has already run, so F2 works with the focus on a button too; what follows
    // is limited to the ring when soloCaselle_ is set.
    if (KeyCode == 0 || (soloCaselle_ && !inCasella()))
        return;
    // Tested before the window's own table, so a row for Home there is not reached while casa_ is
    // on. It goes straight to SetFocus, without the stop condition, dopoPasso_ or fuoco_.
    if (casa_ && KeyCode == forms::vbKeyHome && ultimo_ >= primo_) {
        KeyCode = 0;
        corrente_ = primo_;
        casella_(primo_).SetFocus();
        return;
    }
    for (const TastoProprio& t : proprie_) {
        // The mask must match exactly: a row for Ctrl (2) doesn't answer to Ctrl+Shift (3).
        if ((t.KeyCode != QualsiasiTasto && t.KeyCode != KeyCode) || (t.Shift != QualsiasiShift && t.Shift != Shift))
            continue;
        // The action must be set, as calling an empty std::function throws. AlControllo ends the
        // search with KeyCode intact, for the control to receive; Prosegui lets later rows match
        // too.
        const EsitoTasto esito = t.azione(KeyCode);
        if (esito == EsitoTasto::Preso)
            KeyCode = 0;
        if (esito != EsitoTasto::Prosegui)
            return;
    }
    const bool ctrl = (Shift & forms::vbCtrlMask) != 0;
    const bool maiuscolo = (Shift & forms::vbShiftMask) != 0;
    if (colori_ && KeyCode == forms::vbKeyB && ctrl && maiuscolo) {
        KeyCode = 0;
        ColorBk colore;
        colore.setNomeMaschera(&finestra_);
        // A modal Show returns when the window closes, so the local object lives long enough.
        colore.Show(forms::vbModal);
        return;
    }
    if (ripristino_ && KeyCode == forms::vbKeyR && ctrl) {
        KeyCode = 0;
        // Works on the box in front of the ring, not on the active control; a control that isn't a
        // text box is left alone, though the key is used up.
        if (corrente_ >= primo_ && corrente_ <= ultimo_)
            if (auto* box = dynamic_cast<forms::TextBox*>(&casella_(corrente_)))
                RipristinaTesto(*box);
        return;
    }
    switch (KeyCode) {
    case forms::vbKeyF4:
        // As with F12 and Esc below, a key whose action was not declared keeps its code and stays
        // with the control.
        if (!ricerca_)
            return;
        KeyCode = 0;
        ricerca_();
        return;
    case forms::vbKeyF12:
        if (!comprimi_)
            return;
        KeyCode = 0;
        comprimi_();
        return;
    case forms::vbKeyEscape:
        if (!salto_)
            return;
        KeyCode = 0;
        salto_();
        return;
    case forms::vbKeyReturn:
        if (invio_ == Invio::Libero || ultimo_ < primo_)
            return;
        KeyCode = 0;
        // In a ring 1..5, Enter on 4 moves to 5 and Enter on 5 sends Tab instead of going round to
        // 1.
        if (invio_ == Invio::UltimaTab && corrente_ == ultimo_) {
            forms::SendKeys(QStringLiteral("{TAB}"));
            return;
        }
        passo(true);
        return;
    case forms::vbKeyDown:
        if (ultimo_ < primo_)
            return;
        KeyCode = 0;
        passo(true);
        return;
    case forms::vbKeyUp:
        if (ultimo_ < primo_)
            return;
        KeyCode = 0;
        passo(false);
        return;
    default: return;
    }
}

void TastiFinestra::KeyPress(int& KeyAscii)
{
    if (KeyAscii == ChrInvio) {
        KeyAscii = 0;
        return;
    }
    if (battituraInFuoco_) {
        auto* box = dynamic_cast<forms::TextBox*>(finestra_.ActiveControl());
        // Here the focused control decides, not `corrente_`; a control outside the declared boxes
        // gets its character unfiltered.
        const Evidenziata* e = box ? evidenziata(box) : nullptr;
        if (!e)
            return;
        FiltraTasto(e->c.tasti, KeyAscii, *box);
        // Tested after the filter: a refused key, set to 0, or a control key must not move the
        // focus on.
        if (KeyAscii >= 32)
            AvanzaCampo(*box, KeyAscii);
        return;
    }
    if (corrente_ < primo_ || corrente_ > ultimo_)
        return;
    auto* box = dynamic_cast<forms::TextBox*>(&casella_(corrente_));
    const int tipo = filtro_ ? filtro_(corrente_) : TastiMaiuscole;
    if (box)
        FiltraTasto(tipo, KeyAscii, *box);
    else
        FiltraTasto(tipo, KeyAscii);
    // The box in front may not hold the focus, for instance when a button has it; then no move is
    // queued.
    if (box && box->hasFocus())
        AvanzaCampo(*box, KeyAscii);
}

bool TastiFinestra::saltaControllo() const
{
    if (*salta_)
        return true;
    // A box loses the focus before the button takes it: the button the focus is going to, until
    // it has taken it (from then on its own mark says).
    const forms::Control* verso = finestra_.ActiveControl();
    // Once the button's GotFocus has run, `giunta_` equals `verso` and this part gives false. From
    // then on `salta_` alone decides, so clearing the mark takes effect even with the focus still
    // on the button.
    return verso && verso != *giunta_ &&
           std::find(usciteAlFuoco_.begin(), usciteAlFuoco_.end(), verso) != usciteAlFuoco_.end();
}

TastiFinestra& TastiFinestra::uscita(forms::Control& pulsante, SegnoUscita segno)
{
    // The earlier handler is moved into the new one and runs after the mark is set. Assign the
    // button's own handlers before this call, since a later assignment would discard the wrapper.
    // The lambda holds the shared flag and not `this`, so it stays valid if the helper is moved.
    pulsante.MouseDown = [salta = salta_, prima = std::move(pulsante.MouseDown)](int b, int s, float x, float y) {
        *salta = true;
        if (prima)
            prima(b, s, x, y);
    };
    if (segno != SegnoUscita::MouseOFuoco)
        return *this;
    usciteAlFuoco_.push_back(&pulsante);
    pulsante.GotFocus = [salta = salta_, giunta = giunta_, p = &pulsante, prima = std::move(pulsante.GotFocus)] {
        *salta = true;
        *giunta = p;
        if (prima)
            prima();
    };
    // Clears the record of the button reached, not the mark: that stays until finoAlCommiato or
    // segnaSalto removes it.
    pulsante.LostFocus = [giunta = giunta_, prima = std::move(pulsante.LostFocus)] {
        *giunta = nullptr;
        if (prima)
            prima();
    };
    return *this;
}

TastiFinestra& TastiFinestra::finoAlCommiato(forms::Control& pulsante, Commiato quando)
{
    if (quando == Commiato::Mouse) {
        // Wrappers run newest first, so on a button also given to uscita the one declared earlier
        // has the last word on the mark.
        pulsante.MouseDown = [salta = salta_, prima = std::move(pulsante.MouseDown)](int b, int s, float x, float y) {
            *salta = false;
            if (prima)
                prima(b, s, x, y);
        };
        return *this;
    }
    pulsante.LostFocus = [salta = salta_, prima = std::move(pulsante.LostFocus)] {
        *salta = false;
        if (prima)
            prima();
    };
    return *this;
}

} // namespace shared
