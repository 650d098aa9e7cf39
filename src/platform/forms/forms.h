#pragma once
// The form kit: windows of the program on Qt Widgets, with the Windows behaviour the windows
// rely on.
//
// Usage:
//
//   class Fsalta : public forms::Form {
//   public:
//       Fsalta() : Form("Fsalta")
//       {
//           setCaption("POSIZIONAMENTO");
//           setBorderStyle(forms::vbFixedDialog);
//           Move(0, 0, 1665, 525);                      // twips
//           TabOrder({&Text1, &Text2});                 // tab order as data
//           Text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
//           Text1.LostFocus = [this] { Text1_LostFocus(); };
//       }
//       forms::Label Testo{*this, "Testo", {60, 60, 900, 240}, "Riquadro n."};
//       forms::TextBox Text1{*this, "Text1", {960, 30, 400, 300}};
//       forms::TextBox Text2{*this, "Text2", {1400, 30, 100, 300}};
//   protected:
//       void Form_Load() override { setKeyPreview(true); }
//       void Form_KeyDown(int& KeyCode, int Shift) override;
//   private:
//       void Text1_KeyPress(int& KeyAscii);
//       void Text1_LostFocus();
//   };
//
//   Fsalta f;  f.Show(forms::vbModal);       // Load, show, first focus, Activate, wait
//
// - Controls are members (or ControlArray<T> elements, whose events carry the index); their
//   events are std::function members (Click, GotFocus, LostFocus, Change, KeyDown, KeyPress,
//   KeyUp, MouseDown, MouseUp, DblClick); the form's are the virtual Form_ members.
// - Keys: with KeyPreview the form's Form_KeyDown sees the key first (Windows key codes,
//   Shift 1 / Ctrl 2 / Alt 4), then the control's KeyDown; KeyCode 0 stops the control's
//   KeyDown and the key's own effect. Then Form_KeyPress and the control's KeyPress with the
//   character code (replace it, or 0 to swallow); then the key's effect; KeyUp likewise.
//   Tab and Shift+Tab move along the tab order and raise no key events. Alt+X presses the
//   control whose caption has "&X" (the focus moves there first). Esc and Enter close nothing.
// - A mouse press on a control runs its MouseDown before the focus moves to it.
// - SendKeys queues keystrokes after the current event; SetFocus inside a GotFocus/LostFocus
//   handler is queued. Opening and closing windows does not raise GotFocus/LostFocus.
// - Form_Activate runs on first show, when a modal window over it closes, and when the user
//   switches to it from another window of the program; never after a message box.
// - An exception escaping a handler is shown in a message box; the program goes on.
// - Tests: forms::ScriptedResponder (msgbox.h) answers message boxes; forms::test::ModalDriver
//   (testdriver.h) scripts a modal window; pressKey/typeText/click drive the controls.

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/richtext.h"
#include "platform/forms/testdriver.h"
