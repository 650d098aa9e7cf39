#pragma once
// One way for a test to drive a window as its user does: a box (focus, text typed over or
// typed), a key, the focus, a box left, a message box answered. Every step lets the queued
// keystrokes and focus changes run before it returns, so the window's handlers have run.
#include "platform/forms/forms.h"

#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

class Guida {
public:
    // `risposte` answers the message boxes (may be null when the test shows none).
    explicit Guida(forms::Form& finestra, forms::ScriptedResponder* risposte = nullptr)
        : finestra_(finestra), risposte_(risposte)
    {}

    forms::Form& finestra() const { return finestra_; }
    // The control in front.
    forms::Control* inFronte() const { return finestra_.ActiveControl(); }

    // The focus to a control.
    void fuoco(forms::Control& c)
    {
        c.SetFocus();
        forms::DoEvents();
    }
    // A key pressed (KeyDown, KeyPress, KeyUp) on the control in front.
    void tasto(int codice, int shift = 0)
    {
        forms::test::pressKey(codice, shift);
        forms::DoEvents();
    }
    // Characters typed one by one, each through the window's key handlers.
    void digita(const QString& testo)
    {
        forms::test::typeText(testo);
        forms::DoEvents();
    }
    // The focus to a box and its text replaced (as typed over, without the key handlers).
    void casella(forms::TextBox& box, const QString& testo)
    {
        fuoco(box);
        box.setText(testo);
    }
    // A box filled and left with a key (Enter by default), so its check and fills run.
    void lascia(forms::TextBox& box, const QString& testo, int tasto_ = forms::vbKeyReturn)
    {
        casella(box, testo);
        tasto(tasto_);
    }
    // A click on a control (a button).
    void clic(forms::Control& c)
    {
        forms::test::click(c);
        forms::DoEvents();
    }
    // The answer to the next message box.
    void rispondi(int risposta)
    {
        if (!risposte_) {
            ADD_FAILURE() << "an answer without a responder: the box would not be answered";
            return;
        }
        risposte_->push(risposta);
    }

private:
    forms::Form& finestra_;
    forms::ScriptedResponder* risposte_;
};

} // namespace testsupport
