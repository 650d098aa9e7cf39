#pragma once
// One way for a test to drive a window as its user does: a box (focus, text typed over or
// typed), a key, the focus, a box left, a message box answered. Every step lets the queued
// keystrokes and focus changes run before it returns, so the window's handlers have run.
// Given the window's array of boxes (`caselle`), a test names a box by its index as well.
#include "platform/forms/forms.h"

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>

namespace testsupport {

class Guida {
public:
    // `risposte` answers the message boxes (may be null when the test shows none).
    explicit Guida(forms::Form& finestra, forms::ScriptedResponder* risposte = nullptr)
        : finestra_(finestra), risposte_(risposte)
    {}

    // The boxes named by index in the steps that take one.
    Guida& caselle(const forms::ControlArray<forms::TextBox>& caselle)
    {
        caselle_ = &caselle;
        return *this;
    }

    forms::Form& finestra() const { return finestra_; }
    // The control in front.
    forms::Control* inFronte() const { return finestra_.ActiveControl(); }
    // The index of the box in front, -1 when the control in front is none of the boxes.
    int casellaInFronte() const
    {
        const forms::Control* c = inFronte();
        if (!c || !caselle_ || c->Name() != caselle_->Name() || !caselle_->exists(c->Index()))
            return -1;
        return &(*caselle_)[c->Index()] == c ? c->Index() : -1;
    }
    // Box `i` of the boxes.
    forms::TextBox& casella(int i) const
    {
        if (!caselle_)
            throw std::logic_error("Guida: a box by index without the window's boxes");
        return (*caselle_)[i];
    }

    // The focus to a control.
    void fuoco(forms::Control& c)
    {
        c.SetFocus();
        forms::DoEvents();
    }
    void fuoco(int i) { fuoco(casella(i)); }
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
    void casella(int i, const QString& testo) { casella(casella(i), testo); }
    // The focus to a box, its text erased and `testo` typed, through the window's key handlers.
    void riscrivi(forms::TextBox& box, const QString& testo)
    {
        fuoco(box);
        box.setText(QString());
        digita(testo);
    }
    void riscrivi(int i, const QString& testo) { riscrivi(casella(i), testo); }
    // The focus to a box (of one line or several) and `testo` pasted over its whole text with Ctrl+V.
    template <class Casella>
    void incolla(Casella& box, const QString& testo)
    {
        incolla(box, testo, 0, -1);
    }
    // The focus to a box and `testo` pasted with Ctrl+V over `lunghezza` characters from `inizio`
    // (none: at the caret there; -1: to the end of the text the box has once in focus).
    template <class Casella>
    void incolla(Casella& box, const QString& testo, int inizio, int lunghezza)
    {
        fuoco(box);
        box.setSelStart(inizio);
        box.setSelLength(lunghezza < 0 ? int(box.Text().size()) - inizio : lunghezza);
        QApplication::clipboard()->setText(testo);
        tasto('V', forms::vbCtrlMask);
    }
    void incolla(int i, const QString& testo) { incolla(casella(i), testo); }
    // A box filled and left with a key (Enter by default), so its check and fills run.
    void lascia(forms::TextBox& box, const QString& testo, int tasto_ = forms::vbKeyReturn)
    {
        casella(box, testo);
        tasto(tasto_);
    }
    void lascia(int i, const QString& testo, int tasto_ = forms::vbKeyReturn) { lascia(casella(i), testo, tasto_); }
    // A click on a control (a button).
    void clic(forms::Control& c)
    {
        forms::test::click(c);
        forms::DoEvents();
    }
    // A mouse press in the middle of a cell of a grid, with its release.
    void premi(forms::MSFlexGrid& griglia, int riga, int colonna, int pulsante = forms::vbLeftButton)
    {
        const float x = float(griglia.ColPos(colonna) + griglia.ColWidth(colonna) / 2);
        const float y = float(griglia.RowPos(riga) + griglia.RowHeight(riga) / 2);
        forms::test::mouseDownAt(griglia, x, y, pulsante);
        forms::test::mouseUp(griglia, pulsante);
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
    const forms::ControlArray<forms::TextBox>* caselle_ = nullptr;
};

} // namespace testsupport
