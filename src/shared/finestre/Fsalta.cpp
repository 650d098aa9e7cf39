/*
 * Prompts for a box number in a small modal window and hands the answer back in
 * scelte.RiquadroSalto. ChiediSalto stores the position and sets the range and kind before showing
 * the window, because Form_Load reads them to place and label the prompt. The entry ends when the
 * focus leaves Text1: Enter and other non-digits send a Tab, which moves to Text2 and so runs
 * Text1_LostFocus. That method either stores the number and unloads, or empties the box and takes
 * the focus back.
 */
#include "shared/finestre/Fsalta.h"

#include "shared/servizi/Salto.h"
#include "shared/servizi/Scelte.h"
#include "shared/finestre/TastiFinestra.h"

#include <QLineEdit>

namespace shared {

namespace {
constexpr unsigned SfondoSalto = forms::RGB(128, 0, 0);
}

Fsalta::Fsalta()
    : Form("Fsalta"),
      tasti_(TastiFinestra(*this).senzaTastiComuni().proprie({{forms::vbKeyEscape, QualsiasiShift, [this](int) {
                                                                   scelte.RiquadroSalto = 0;
                                                                   Unload();
                                                                   return EsitoTasto::Preso;
                                                               }}}))
{
    setCaption("POSIZIONAMENTO");
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(SfondoSalto);
    Move(0, 0, 1665, 525);

    Testo.setFont("MS Sans Serif", 8);
    Testo.setFontBold(true);
    Testo.setBackStyle(0);
    Testo.setBackColor(SfondoSalto);
    Testo.setForeColor(forms::RGB(255, 255, 0));
    Testo.setAlignment(forms::vbRightJustify);
    Text1.setFont("MS Sans Serif", 8);
    Text1.setFontBold(true);
    // A box without a frame, coloured like the window: it is only there to take the focus that
    // leaves Text1.
    Text2.setBackColor(SfondoSalto);
    Text2.setForeColor(SfondoSalto);
    Text2.lineEdit()->setFrame(false);
    TabOrder({&Text1, &Text2});

    Text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text1.LostFocus = [this] { Text1_LostFocus(); };
}

void Fsalta::Form_Load()
{
    setKeyPreview(true);
    Move(scelte.SaltaSinistra, scelte.SaltaAlto);
    // Clearing the previous answer here means a window closed without an accepted number gives 0.
    scelte.RiquadroSalto = 0;
    Testo.setCaption(EtichettaSalto(tFStip));
    Text1.setMaxLength(LunghezzaSalto(tFStip));
    Text1.setText("");
}

void Fsalta::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void Fsalta::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 27) { // Esc, handled by the key-down
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == ChrInvio) {
        KeyAscii = 0;
        forms::SendKeys("{TAB}");
        return;
    }
    if (KeyAscii < '0' || KeyAscii > '9') {
        // The key takes its effect, then the entry ends.
        forms::SendKeys("{TAB}");
        return;
    }
    AvanzaCampo(Text1, KeyAscii);
}

void Fsalta::Text1_LostFocus()
{
    // The focus can also go because the window is closing, for instance after Esc. Checking the
    // text then could replace the 0 that Esc stored.
    if (!Loaded())
        return;
    const std::optional<int> numero = NumeroRiquadro(Text1.Text(), tFStip, tFSmin, tFSmax);
    if (!numero) {
        Text1.setText("");
        Text1.SetFocus();
        return;
    }
    scelte.RiquadroSalto = *numero;
    Unload();
}

int ChiediSalto(const forms::Form& finestra, const forms::Control& segno, int primo, int ultimo, const QString& tipo)
{
    // The marker's place is counted from its window, so the window's own place is added: a marker
    // at 1200 in a window at 300 puts the prompt at 1500.
    scelte.SaltaSinistra = segno.Left() + finestra.Left();
    scelte.SaltaAlto = segno.Top() + finestra.Top();
    Fsalta salto;
    salto.tFSmin = primo;
    salto.tFSmax = ultimo;
    salto.tFStip = tipo;
    salto.Show(forms::vbModal);
    return scelte.RiquadroSalto;
}

} // namespace shared
