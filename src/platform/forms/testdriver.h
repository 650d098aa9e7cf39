#pragma once
// Test driver: scripts for modal windows and the user's keys and mouse, delivered through the
// same path as the real ones (key preview, filters, queued keystrokes). Headless: a modal Show
// never waits for a human; a modal window without a driver that is still open once pending
// events are handled is unloaded, with a warning on stderr.

#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"

#include <QString>
#include <functional>

namespace forms::test {

// Registers a driver for the window named `name`: it runs each time that window is shown
// modally, after the window's first focus and Form_Activate, with the form as argument.
// The registration lasts as long as the object.
class ModalDriver {
public:
    ModalDriver(const QString& name, std::function<void(Form&)> driver);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;
    int runs() const { return runs_; }

private:
    friend struct Registry;
    QString name_;
    std::function<void(Form&)> driver_;
    int runs_ = 0;
};

// A driver for a window of class W (a forms::Form) shown modally under `name`: the driver gets
// the window as a W.
template <class W>
class ModalWindow : public ModalDriver {
public:
    ModalWindow(const QString& name, std::function<void(W&)> driver)
        : ModalDriver(name, [d = std::move(driver)](Form& form) { d(dynamic_cast<W&>(form)); })
    {}
};

// Runs the driver registered for `form`, if any. Used by Form::Show.
bool runDriverFor(Form& form);
// Runs the driver registered under `name` (pop-up menus register under the menu's Name).
bool runDriverNamed(const QString& name, Form& form);
// True when windows must not wait for a human (offscreen platform, or a driver registered).
bool headless();

// Answers the common dialogs (file, folder, colour, font, print) while the object lives; a dialog
// without a responder here is answered "cancelled". The previous responders come back at the end.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(FileDialogResponder files = {}, ColorDialogResponder colors = {},
                             FontDialogResponder fonts = {}, PrintDialogResponder prints = {});
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

private:
    FileDialogResponder previousFiles_;
    ColorDialogResponder previousColors_;
    FontDialogResponder previousFonts_;
    PrintDialogResponder previousPrints_;
};

// A key as the keyboard gives it (KeyDown, KeyPress, KeyUp) to the focused control of the
// window in front, or to `target` (which first gets the focus when it can take it).
// `keyCode` is a Windows key code, `shift` the mask.
void pressKey(int keyCode, int shift = 0, Control* target = nullptr);
// Types text character by character (each character is pressKey of its key).
void typeText(const QString& text, Control* target = nullptr);
// A mouse click on a control: MouseDown, focus, MouseUp, Click.
void click(Control& control, int button = vbLeftButton, int shift = 0);
void dblClick(Control& control);
// Mouse press and release alone (to see the order of events).
void mouseDown(Control& control, int button = vbLeftButton, int shift = 0);
void mouseUp(Control& control, int button = vbLeftButton, int shift = 0);
// The same at a point of the control, in twips from its top-left corner: the event goes to the
// part of the control under the point (the cells of a grid).
void mouseDownAt(Control& control, float x, float y, int button = vbLeftButton, int shift = 0);
void clickAt(Control& control, float x, float y, int button = vbLeftButton, int shift = 0);
void dblClickAt(Control& control, float x, float y);
// The pointer moved with the left button held, and the button released, at a point of the control
// (twips; a point outside the control reaches the control itself, as a held button does).
void mouseMoveAt(Control& control, float x, float y);
void mouseUpAt(Control& control, float x, float y);
// The user closes the window with its control box (QueryUnload with vbFormControlMenu).
void closeByUser(Form& form);
// Clicks item `index` of a list box (selection, Click, focus as the mouse does).
void clickListItem(ListBox& list, int index);

} // namespace forms::test
