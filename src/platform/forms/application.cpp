/*
 * Turns Qt input into the key, mouse and focus calls of forms and controls, and keeps the pointer,
 * busy state and colour, twip and font conversions that go with it. One application-wide event
 * filter receives the input, finds the owning form or control through properties set on the
 * widgets, and runs the handlers through runHandler. Keys typed by the program wait in a queue,
 * then travel as real key events through that same filter. Busy time ends in endBusy, which runs
 * when the event loop is about to block or just before the program waits for the user, and lets
 * input through again.
 */
#include "platform/forms/application.h"

#include "platform/forms/form.h"
#include "platform/forms/inputdrop.h"
#include "platform/forms/kit_p.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/style.h"
#include "platform/forms/testdriver.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QBackingStore>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace forms {

// ---- keys -----------------------------------------------------------------------------------

namespace {
struct KeyPair {
    int qt;
    int vk;
};
// Both directions scan this table and stop at the first match, so the order of rows matters.
// Return stands before Enter, so vbKeyReturn goes back to Qt::Key_Return, and Tab stands before
// Backtab for the same reason. A shifted symbol shares the code of its key: semicolon and colon
// both give 186. Letters, digits and function keys are computed instead of listed.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// A menu title's access key: its menu opens on the bar, or a title without items runs its command.
void openMenuTitle(QAction* title)
{
    if (!title->menu()) {
        title->trigger();
        return;
    }
    // An action can be attached to several widgets; those that are not menu bars are passed over.
    for (QObject* o : title->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(o))
            bar->setActiveAction(title);
}
} // namespace

// Gives 0 for a key with no code here, which the callers take as "raise no key-down or key-up
// handler". The keypad is tested first because Qt gives its digits and signs the same key values
// as the main keys, with a modifier as the one difference. Keypad 5 gives vbKeyNumpad0 + 5, while
// the 5 of the main row gives '5'.
int keyCodeOf(int qtKey, Qt::KeyboardModifiers mods)
{
    if (mods & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return vbKeyNumpad0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        // Keypad arrows, Home, Enter and the like carry the keypad modifier too; they fall through
        // to the table and get their ordinary codes.
        default: break;
        }
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    for (const auto& p : kKeys)
        if (p.qt == qtKey)
            return p.vk;
    return 0;
}

// The inverse of keyCodeOf as far as one exists: the keypad flag is lost here and deliver has to
// add it again. Codes shared by two Qt keys return the first row of the table, so 187 gives
// Qt::Key_Equal and never Qt::Key_Plus. An unknown code gives 0.
int qtKeyOf(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk >= vbKeyF1 && vk <= vbKeyF1 + 23)
        return Qt::Key_F1 + (vk - vbKeyF1);
    if (vk >= vbKeyNumpad0 && vk <= vbKeyNumpad0 + 9)
        return Qt::Key_0 + (vk - vbKeyNumpad0);
    switch (vk) {
    case vbKeyMultiply: return Qt::Key_Asterisk;
    case vbKeyAdd: return Qt::Key_Plus;
    case vbKeySubtract: return Qt::Key_Minus;
    case vbKeyDecimal: return Qt::Key_Period;
    case vbKeyDivide: return Qt::Key_Slash;
    default: break;
    }
    for (const auto& p : kKeys)
        if (p.vk == vk)
            return p.qt;
    return 0;
}

// The character is returned in capitals, so Alt+f and Alt+F look for the same access key. A null
// QChar means that the key cannot be an access key. The key value is tried before the text, since
// with Alt held the text may be empty.
QChar accessCharOf(int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    // Alt with a keypad digit composes a character code: no access key.
    if ((mods & Qt::KeypadModifier) && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return {};
    // Keys of printable characters carry the character itself (letters in capitals).
    if (qtKey > Qt::Key_Space && qtKey < 0x01000000) {
        // Below 0x01000000 Qt key values are character codes; from there on they are keys such as
        // Escape, Tab and the arrows.
        const QChar c = QChar(char16_t(qtKey));
        if (c.isPrint())
            return c.toUpper();
    }
    if (!text.isEmpty() && text.at(0).isPrint() && text.at(0) != QLatin1Char(' '))
        return text.at(0).toUpper();
    return {};
}

int shiftOf(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (mods & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (mods & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

Qt::KeyboardModifiers modifiersOf(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask)
        m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask)
        m |= Qt::ControlModifier;
    if (shift & vbAltMask)
        m |= Qt::AltModifier;
    return m;
}

// Returns the code handed to KeyPress handlers, or 0 when the key types nothing. Ctrl with a
// letter gives its control code: Ctrl+A is 1 and Ctrl+Z is 26. Return, Backspace, Escape and Tab
// have fixed codes whatever text the event carries.
int charCodeOf(int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    if (mods & Qt::AltModifier)
        return 0; // Alt+key is an access key, not a character
    if (mods & Qt::ControlModifier) {
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            return qtKey - Qt::Key_A + 1;
        return 0;
    }
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    default: break;
    }
    if (text.isEmpty())
        return 0;
    // The whole character, a pair of UTF-16 units outside the basic plane included.
    const char32_t c = text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()
                           ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                           : char32_t(text.at(0).unicode());
    // Other control characters, and half of a surrogate pair left alone, count as typing nothing.
    if (c < 32 || c == 127 || QChar::isSurrogate(c))
        return 0;
    return int(c);
}

// ---- application object ----------------------------------------------------------------------

Application::Application()
{
    // The filter sits on the application object, so it sees events before the widgets do. The
    // QApplication must therefore exist before the first call of instance().
    qApp->installEventFilter(this);
    installKitStyle();
}

Application& Application::instance()
{
    static Application* app = new Application; // lives as long as the QApplication
    return *app;
}

// Climbs from any inner widget to the nearest one tagged with its control, so the viewport or edit
// line inside a control resolves to that control. The climb ends at the window, which is itself
// looked at first. The property holds a bare address, so it must not outlive the control it names.
Control* Application::controlOf(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
        const QVariant v = w->property("forms.control");
        if (v.isValid())
            return reinterpret_cast<Control*>(v.value<quintptr>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

Form* Application::formOf(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
        const QVariant v = w->property("forms.form");
        if (v.isValid())
            return reinterpret_cast<Form*>(v.value<quintptr>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The new form is recorded before either handler runs, so code in those handlers already sees it
// as active and a nested call for the same form returns at once. The old form is told first,
// provided it is still loaded. Passing null leaves no form active.
void Application::activate(Form* f)
{
    if (active == f)
        return;
    Form* old = active;
    active = f;
    if (old && old->Loaded())
        runHandler([old] { FormAccess::deactivate(*old); });
    if (f)
        runHandler([f] { FormAccess::activate(*f); });
}

// Queues work for the next turn of the event loop. A form given as focusOf marks the work as a
// focus change of that form, which flush holds back while one of its focus handlers runs.
void Application::post(std::function<void()> work, Form* focusOf)
{
    posted.push_back({std::move(work), focusOf});
    scheduleFlush();
}

void Application::scheduleFlush()
{
    // One timer serves the whole queue. The flag is lowered before flush starts, so a post made
    // during the flush can set a timer again, which covers a nested event loop opened by a
    // handler.
    if (flushScheduled || posted.empty())
        return;
    flushScheduled = true;
    QTimer::singleShot(0, qApp, [this] {
        flushScheduled = false;
        flush();
    });
}

// Returns true when at least one piece of work ran. DoEvents relies on this: a queue made up of
// held focus changes alone gives false and ends its loop.
bool Application::flush()
{
    // Focus changes of a form whose focus handler is running wait where they are (their order kept);
    // the rest runs. Work posted meanwhile runs in this same flush when it may.
    std::deque<Posted> waiting;
    bool ran = false;
    while (!posted.empty()) {
        // Each item leaves the queue before it runs, so a handler that calls flush again cannot
        // run the same item twice.
        Posted p = std::move(posted.front());
        posted.pop_front();
        Form* f = p.focusOf;
        // The pointer is looked up among the known forms before it is used, since the form may
        // have gone after the work was posted. In that case the work is not held back.
        if (f && std::find(forms.begin(), forms.end(), f) != forms.end() && f->focusHandlers_ > 0) {
            waiting.push_back(std::move(p));
            continue;
        }
        ran = true;
        runHandler(p.work);
    }
    // Putting them back from last to first keeps their order: with A and B waiting, B goes to the
    // front and then A before it. No timer is set here for what is put back.
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
        posted.push_front(std::move(*it));
    return ran;
}

// Hands an event to the widget for Qt's own handling. While rawDepth is above zero the filter lets
// everything pass; without it the event would come back to keyPress and call this method again
// without end.
void Application::deliverRaw(QWidget* target, QEvent* event)
{
    ++rawDepth;
    QApplication::sendEvent(target, event);
    --rawDepth;
}

// Builds a Qt key event from a stroke given in this layer's codes and sends it at once. It is not
// sent raw, so the filter treats it like a key from the keyboard and the handlers run.
void Application::deliver(const KeyStroke& k, QWidget* target)
{
    if (!target)
        return;
    const int qtKey = qtKeyOf(k.keyCode);
    Qt::KeyboardModifiers mods = modifiersOf(k.shift);
    // Relies on the keypad digits and operators lying together between these two codes. Without
    // the flag keyCodeOf would read keypad 5 as the 5 of the main row.
    if (k.keyCode >= vbKeyNumpad0 && k.keyCode <= vbKeyDivide)
        mods |= Qt::KeypadModifier;
    // Qt reports a modifier key's own flag flipped: flip it here so that the handlers see `shift`.
    if (qtKey == Qt::Key_Shift)
        mods ^= Qt::ShiftModifier;
    else if (qtKey == Qt::Key_Control)
        mods ^= Qt::ControlModifier;
    else if (qtKey == Qt::Key_Alt)
        mods ^= Qt::AltModifier;
    QString text = k.text;
    // A stroke without text gets the character its key would type: 'A' is 65, so without Shift the
    // text is character 97, "a". A shifted digit gets none, because its symbol depends on the
    // keyboard layout. Under Ctrl or Alt the text stays empty.
    if (text.isEmpty() && !(k.shift & (vbCtrlMask | vbAltMask))) {
        if (k.keyCode >= 'A' && k.keyCode <= 'Z')
            text = QChar((k.shift & vbShiftMask) ? k.keyCode : k.keyCode + 32);
        else if (k.keyCode >= '0' && k.keyCode <= '9' && !(k.shift & vbShiftMask))
            text = QChar(k.keyCode);
        else if (k.keyCode == vbKeySpace)
            text = QStringLiteral(" ");
        else if (k.keyCode == vbKeyReturn)
            text = QStringLiteral("\r");
    }
    QKeyEvent e(k.press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey ? qtKey : Qt::Key_unknown, mods, text);
    QApplication::sendEvent(target, &e);
}

// What an access key or Enter does to a control: it takes the focus, then a button is pushed, a
// check box flips and an option is chosen. A control that cannot take the focus is left alone. For
// other kinds the move of the focus is the whole effect.
void Application::press(Control* c)
{
    if (!c || !c->canFocus())
        return;
    c->form().moveFocus(c, true);
    if (auto* b = dynamic_cast<CommandButton*>(c))
        b->setValue(true);
    else if (auto* cb = dynamic_cast<CheckBox*>(c))
        cb->setValue(cb->Value() == vbChecked ? vbUnchecked : vbChecked);
    else if (auto* o = dynamic_cast<OptionButton*>(c))
        o->setValue(true);
}

// Returning true keeps the event from the widget. Keys are nearly always consumed here and passed
// on by deliverRaw when the widget should still act, while mouse and focus events usually run
// their handlers and then go on to Qt.
bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (rawDepth > 0)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        const bool handled = event->type() == QEvent::KeyPress ? keyPress(w, e) : keyRelease(w, e);
        if (handled)
            e->accept(); // handled here: not again in the parents
        return handled;
    }
    case QEvent::ShortcutOverride: {
        // Access keys of the kit's windows are the kit's: no Qt shortcut takes them first.
        auto* e = static_cast<QKeyEvent*>(event);
        if ((controlOf(watched) || formOf(watched)) && (e->modifiers() & Qt::AltModifier) &&
            !(e->modifiers() & Qt::ControlModifier)) {
            Form* f = controlOf(watched) ? &controlOf(watched)->form() : formOf(watched);
            const QChar key = accessCharOf(e->key(), e->modifiers(), e->text());
            // Accepting the override makes Qt send the key as an ordinary press, which keyPress
            // then turns into the access key. The override is claimed just when the form has a
            // menu title or a control for that character, so other Alt shortcuts still work.
            if (f && !key.isNull() && (f->menuTitleFor(key) || f->accessKeyTarget(key).target)) {
                e->accept();
                return true;
            }
        }
        return false;
    }
    case QEvent::Expose:
        // A window shown is exposed once the window manager has framed it.
        for (Form* f : forms)
            if (f->widget()->windowHandle() == watched) {
                FormAccess::fitToFrame(*f);
                break;
            }
        return false;
    case QEvent::MouseMove:
        // The moves of the button that entered a box with its text selected leave the selection.
        if (mouseEntry && watched == mouseEntry.data()) {
            if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
                return true;
            // A move with the left button up means the release was not seen here, so the entry is
            // over and moves select text again.
            mouseEntry = nullptr;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        Control* c = controlOf(watched);
        if (!c || !c->widget() || !c->widget()->isEnabled())
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        int button = 0;
        if (e->button() == Qt::LeftButton)
            button = vbLeftButton;
        else if (e->button() == Qt::RightButton)
            button = vbRightButton;
        else if (e->button() == Qt::MiddleButton)
            button = vbMiddleButton;
        const int shift = shiftOf(e->modifiers());
        // A control's scroll bars are its frame, not its area: a press, a click or a double click
        // there reaches none of its mouse handlers (the double click of a list's arrow opens
        // nothing).
        bool suBarra = false;
        // Climbs from the widget hit to the control's own widget, looking for a scroll bar on the
        // way.
        for (QObject* o = watched; o && o != c->widget(); o = o->parent())
            suBarra = suBarra || qobject_cast<QScrollBar*>(o);
        // The event's position is relative to the inner widget that was hit. It is mapped to the
        // control's widget and turned into twips, so handlers get the same origin whichever part
        // was pressed.
        const QPoint p = qobject_cast<QWidget*>(watched)->mapTo(c->widget(), e->position().toPoint());
        const float x = float(pixelsToTwipsX(p.x()));
        const float y = float(pixelsToTwipsY(p.y()));
        if (event->type() == QEvent::MouseButtonPress) {
            // Activation and MouseDown run program code that can destroy widgets. These pointers
            // turn null if that happens, and the steps below test them before going on.
            QPointer<QWidget> guard = c->widget();
            QPointer<QObject> pressed = watched;
            Form* f = &c->form();
            // Under a modal window a press activates no other form.
            if (active != f && (modalStack.empty() || modalStack.back() == f))
                activate(f);
            if (c->MouseDown && !suBarra)
                runHandler([&] { c->MouseDown(button, shift, x, y); });
            // Read before moveFocus, which would make it false. The control counts as entered when
            // it did not have the focus before this press.
            const bool entering = f->ActiveControl() != c;
            if (guard && c->canFocus() && button == vbLeftButton)
                f->moveFocus(c, true);
            // A click that enters a box keeps the selection its entry made, as a key does: the
            // press does not put the caret under the mouse.
            auto* edit = qobject_cast<QLineEdit*>(pressed.data());
            if (entering && button == vbLeftButton && edit && f->ActiveControl() == c && edit->hasSelectedText()) {
                mouseEntry = edit;
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (watched == mouseEntry.data())
                mouseEntry = nullptr;
            if (suBarra)
                return false;
            if (c->MouseUp)
                runHandler([&] { c->MouseUp(button, shift, x, y); });
            // A click needs the left button to come up inside the control: pressing, dragging out
            // and releasing gives MouseUp without Click. The widget is asked for again because
            // MouseUp may have removed it.
            if (c->clickOnRelease() && button == vbLeftButton && c->widget() && c->widget()->rect().contains(p) &&
                c->Click)
                runHandler(c->Click);
            return false;
        }
        if (c->DblClick && button == vbLeftButton && !suBarra)
            runHandler(c->DblClick);
        return false;
    }
    case QEvent::FocusIn: {
        Control* c = controlOf(watched);
        if (!c)
            return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Picks up focus that Qt moved by itself through mouse, Tab or shortcut, so that the
        // form's active control follows. Other reasons are ignored. The test against the active
        // control stops a second move when the form already made this one.
        if ((reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason) &&
            c->form().ActiveControl() != c)
            c->form().moveFocus(c, false);
        return false;
    }
    default: return false;
    }
}

// Runs one key through the whole chain: key-down handlers, access keys, then the character, and
// last the widget's own effect. Handlers get the code and the character by reference, and setting
// either to 0 stops the steps that depend on it. The result is false just when no loaded form owns
// the widget; otherwise the key is used up here.
bool Application::keyPress(QWidget* w, QKeyEvent* e)
{
    Control* c = controlOf(w);
    Form* f = c ? &c->form() : formOf(w);
    if (!f || !f->Loaded())
        return false;
    if (!modalStack.empty() && modalStack.back() != f)
        return true; // a modal window is in front
    if (active != f)
        activate(f);
    // Any handler below may close the form or destroy the widget, hence the test of guard before
    // each later use of the control.
    QPointer<QWidget> guard = w;
    const int vk = keyCodeOf(e->key(), e->modifiers());
    const int shift = shiftOf(e->modifiers());

    // Tab and Shift+Tab move along the tab order and raise no key events.
    if (vk == vbKeyTab) {
        if (!(shift & (vbCtrlMask | vbAltMask))) {
            const bool back = e->key() == Qt::Key_Backtab || (shift & vbShiftMask);
            if (Control* next = f->nextInTabOrder(f->ActiveControl(), back))
                f->moveFocus(next, true);
        }
        // Also reached when there is no next control, and with Ctrl or Alt held, so Tab never gets
        // to the widget.
        return true;
    }

    // Alt+F4 asks the window to close, as the desktop's close does.
    if (vk == vbKeyF4 && (shift & (vbShiftMask | vbCtrlMask | vbAltMask)) == vbAltMask) {
        f->closeRequest();
        return true;
    }

    int code = vk;
    // The form comes before the control when it previews keys, or when no control owns the widget.
    // A code it sets to 0 never reaches the control's KeyDown.
    if (code != 0 && (f->KeyPreview() || !c))
        runHandler([&] { FormAccess::keyDown(*f, code, shift); });
    if (code != 0 && c && guard && c->KeyDown)
        runHandler([&] { c->KeyDown(code, shift); });
    if (code != 0 && c && guard && !(shift & vbAltMask))
        runHandler([&] { c->keyDown(code); });
    if (!guard)
        return true;

    // Access keys: Alt with any printable character of a caption's "&X".
    if ((shift & vbAltMask) && !(shift & vbCtrlMask)) {
        if (code != 0) {
            const QChar key = accessCharOf(e->key(), e->modifiers(), e->text());
            if (!key.isNull()) {
                // A menu title wins over a control with the same letter. When the target is marked
                // as repeated the focus moves there without a push; a target that is not repeated
                // is pressed.
                if (QAction* titolo = f->menuTitleFor(key))
                    openMenuTitle(titolo);
                else if (const Form::AccessKey a = f->accessKeyTarget(key); a.repeated)
                    f->moveFocus(a.target, true);
                else if (a.target)
                    press(a.target);
            }
        }
        return true;
    }

    int ascii = charCodeOf(e->key(), e->modifiers(), e->text());
    if (ascii == 0) {
        // A key that types nothing: its own effect (arrows, Delete, Home ...) unless stopped.
        if (code != 0 && c && guard)
            deliverRaw(w, e);
        return true;
    }
    // Kept so that a character changed by a handler can be told from the one typed, since the
    // original event still carries the old one.
    const int typed = ascii;
    // The character goes to the control that has the focus now.
    Control* to = f->ActiveControl();
    if (f->KeyPreview() || !to)
        runHandler([&] { FormAccess::keyPress(*f, ascii); });
    if (ascii != 0 && to && to->KeyPress)
        runHandler([&] { to->KeyPress(ascii); });
    // A handler that moved the focus ends the key here: the character goes neither to the old
    // control nor to the new one.
    if (ascii == 0 || !to || f->ActiveControl() != to || !to->widget())
        return true;
    if (ascii == 13) {
        // Enter pushes a button unless a key-down handler set the code to 0. For other controls it
        // is typed if they accept it and dropped otherwise.
        if (code != 0 && dynamic_cast<CommandButton*>(to))
            press(to);
        else if (to->takesEnter())
            to->typeCharacter(13);
        return true;
    }
    if (to->typeCharacter(ascii))
        return true;
    // The original event is still right when neither the control nor the character changed.
    // Otherwise a new event carries the character: if a handler turns 97, "a", into 65, the box
    // receives "A". Codes below 32 are not sent this way.
    if (to == c && ascii == typed && guard) {
        deliverRaw(w, e);
    } else if (ascii >= 32) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, characterText(ascii));
        // The edit line inside a compound control takes the key, when the control's widget names
        // one as its focus proxy.
        QWidget* target = to->widget()->focusProxy() ? to->widget()->focusProxy() : to->widget();
        deliverRaw(target, &k);
    }
    return true;
}

bool Application::keyRelease(QWidget* w, QKeyEvent* e)
{
    Control* c = controlOf(w);
    Form* f = c ? &c->form() : formOf(w);
    if (!f || !f->Loaded())
        return false;
    if (!modalStack.empty() && modalStack.back() != f)
        return true;
    QPointer<QWidget> guard = w;
    int code = keyCodeOf(e->key(), e->modifiers());
    const int shift = shiftOf(e->modifiers());
    if (code == vbKeyTab)
        return true;
    if (code != 0 && (f->KeyPreview() || !c))
        runHandler([&] { FormAccess::keyUp(*f, code, shift); });
    if (code != 0 && c && guard && c->KeyUp)
        runHandler([&] { c->KeyUp(code, shift); });
    // The widget gets the release after the handlers, unless one of them set the code to 0.
    if (code != 0 && c && guard)
        deliverRaw(w, e);
    return true;
}

// ---- public functions ---------------------------------------------------------------------------

namespace {
struct ParsedKey {
    int vk;
    QString text;
};

// Translates the inside of a brace group. A name gives a key code, whereas a single character
// gives code 0 with its text, which SendKeys resolves later through keyOfChar. False means the
// name is unknown and the group is skipped.
bool namedKey(const QString& name, ParsedKey& out)
{
    static const std::pair<const char*, int> names[] = {
        {"TAB", vbKeyTab},       {"ENTER", vbKeyReturn},  {"DOWN", vbKeyDown},      {"UP", vbKeyUp},
        {"LEFT", vbKeyLeft},     {"RIGHT", vbKeyRight},   {"ESC", vbKeyEscape},     {"ESCAPE", vbKeyEscape},
        {"BS", vbKeyBack},       {"BKSP", vbKeyBack},     {"BACKSPACE", vbKeyBack}, {"DEL", vbKeyDelete},
        {"DELETE", vbKeyDelete}, {"HOME", vbKeyHome},     {"END", vbKeyEnd},        {"PGUP", vbKeyPageUp},
        {"PGDN", vbKeyPageDown}, {"INSERT", vbKeyInsert}, {"INS", vbKeyInsert},
    };
    const QString n = name.toUpper();
    for (const auto& [s, vk] : names)
        if (n == QLatin1String(s)) {
            out = {vk, vk == vbKeyReturn ? QStringLiteral("\r") : QString()};
            return true;
        }
    // F4 gives vbKeyF1 + 3. A lone "F" is too short for this test and ends up below as a plain
    // letter.
    if (n.size() >= 2 && n[0] == 'F') {
        bool ok = false;
        const int k = n.mid(1).toInt(&ok);
        if (ok && k >= 1 && k <= 16) {
            out = {vbKeyF1 + k - 1, {}};
            return true;
        }
    }
    if (name.size() == 1) {
        const QChar ch = name[0];
        out = {0, QString(ch)};
        return true;
    }
    return false;
}

// Finds the key that types a character and adds Shift for a capital: "a" is 97 and gives 65, the
// code of A, and "A" gives 65 with Shift. Other symbols go through Qt's key value and leave the
// shift alone; the character itself travels in the stroke's text.
int keyOfChar(QChar ch, int& shift)
{
    const ushort u = ch.unicode();
    if (u >= 'a' && u <= 'z')
        return u - 32;
    if (u >= 'A' && u <= 'Z') {
        shift |= vbShiftMask;
        return u;
    }
    if (u >= '0' && u <= '9')
        return u;
    if (u == ' ')
        return vbKeySpace;
    const int qk = QKeySequence(QString(ch))[0].key();
    const int vk = keyCodeOf(qk, Qt::NoModifier);
    return vk;
}

// Plays one stroke on the form active when its turn comes, not on the one active when SendKeys was
// called. For Ctrl+C the order is Ctrl down, C down, C up, Ctrl up.
void sendOne(int vk, int shift, const QString& text)
{
    auto& app = Application::instance();
    Form* f = app.active;
    if (!f || !f->Loaded())
        return;
    // Asked again for each event, because a key may move the focus: after a Tab press, its release
    // goes to the control that now has it.
    auto target = [f]() -> QWidget* {
        Control* c = f->ActiveControl();
        return c && c->widget() ? c->widget() : f->widget();
    };
    // Modifiers go down first, as the keyboard does.
    static const std::pair<int, int> mods[] = {
        {vbShiftMask, vbKeyShift}, {vbCtrlMask, vbKeyControl}, {vbAltMask, vbKeyMenu}};
    int held = 0;
    for (const auto& [mask, key] : mods)
        if (shift & mask) {
            // The mask of the modifier is added before its press and taken off before its release,
            // so each event shows the state after the key moved.
            held |= mask;
            app.deliver({key, held, {}, true}, target());
        }
    app.deliver({vk, shift, text, true}, target());
    app.deliver({vk, shift, text, false}, target());
    for (const auto& [mask, key] : mods)
        if (shift & mask) {
            held &= ~mask;
            app.deliver({key, held, {}, false}, target());
        }
}
} // namespace

// Reads the whole string first, then queues one piece of work per stroke, so nothing is typed
// before this returns. The signs +, ^ and % hold Shift, Ctrl and Alt for the next key or for a
// group in parentheses: "+(ab)c" types A, B and then c.
void SendKeys(const QString& keys)
{
    struct Item {
        int vk;
        int shift;
        QString text;
    };
    std::vector<Item> items;
    int shift = 0;
    int groupShift = -1;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar ch = keys[i];
        if (ch == '+' || ch == '^' || ch == '%') {
            shift |= ch == '+' ? vbShiftMask : ch == '^' ? vbCtrlMask : vbAltMask;
            continue;
        }
        if (ch == '(') {
            groupShift = shift;
            continue;
        }
        if (ch == ')') {
            groupShift = -1;
            shift = 0;
            continue;
        }
        ParsedKey pk{0, {}};
        int repeat = 1;
        if (ch == '{') {
            // The search skips one character after the brace, so that "{}}" means a literal
            // closing brace. A group that is never closed ends the parsing, and the strokes read
            // so far are still queued.
            int close = keys.indexOf('}', i + 2);
            if (close < 0)
                break;
            QString inner = keys.mid(i + 1, close - i - 1);
            i = close;
            const int sp = inner.lastIndexOf(' ');
            // A count follows the last space: "{TAB 3}" presses Tab three times. A count that is
            // no number, or is below 1, gives one press. The space in "{ }" is at position 0 and
            // is the key itself.
            if (sp > 0) {
                repeat = std::max(1, inner.mid(sp + 1).toInt());
                inner = inner.left(sp);
            }
            if (!namedKey(inner, pk))
                continue;
        } else if (ch == '~') {
            pk = {vbKeyReturn, QStringLiteral("\r")};
        } else {
            pk = {0, QString(ch)};
        }
        int s = groupShift >= 0 ? groupShift : shift;
        int vk = pk.vk;
        if (vk == 0 && !pk.text.isEmpty()) {
            int own = 0;
            vk = keyOfChar(pk.text[0], own);
            if (!(s & (vbCtrlMask | vbAltMask)))
                s |= own; // a capital is Shift+letter, except under Ctrl or Alt
        }
        QString text = pk.text;
        // Under Ctrl or Alt the stroke types no text. Otherwise a letter follows the Shift in
        // force, so "+a" gives the same stroke as "A".
        if (s & (vbCtrlMask | vbAltMask))
            text.clear();
        else if (vk >= 'A' && vk <= 'Z' && !text.isEmpty())
            text = (s & vbShiftMask) ? text.toUpper() : text;
        for (int r = 0; r < repeat; ++r)
            items.push_back({vk, s, text});
        if (groupShift < 0)
            shift = 0;
    }
    auto& app = Application::instance();
    for (const auto& it : items)
        app.post([it] { sendOne(it.vk, it.shift, it.text); });
}

// Lets pending events and queued work run from inside a handler. Each round handles events and
// then the queue, whose work may bring new events. The loop ends when nothing more could run, with
// 1000 rounds as the limit for work that keeps posting more.
void DoEvents()
{
    auto& app = Application::instance();
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Work that waits for a focus handler still running runs when that handler is over.
        if (app.posted.empty() || !app.flush())
            break;
    }
}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The boundary between program code and Qt: an exception is shown in a message box and goes no
// further, since it must not unwind through Qt's event delivery. The caller is not told that the
// handler failed. An empty function is accepted and does nothing.
void runHandler(const std::function<void()>& handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& e) {
        MsgBox(errorText(e), vbCritical);
    } catch (...) {
        MsgBox(QStringLiteral("ERRORE IMPREVISTO"), vbCritical);
    }
}

// Without a handler the process ends on the spot: no destructors or exit functions run and no
// buffers are flushed. With a handler set, End returns whenever the handler does.
void End()
{
    auto& app = Application::instance();
    if (app.endHandler)
        app.endHandler();
    else
        std::_Exit(0);
}

// Hands back the previous handler so that a caller can restore it afterwards.
std::function<void()> setEndHandler(std::function<void()> handler)
{
    auto& app = Application::instance();
    auto prev = std::move(app.endHandler);
    app.endHandler = std::move(handler);
    return prev;
}

void setStartupForm(Form* form, std::function<void()> closing)
{
    auto& app = Application::instance();
    app.startup = form;
    app.closing = std::move(closing);
}

Form* startupForm() { return Application::instance().startup; }

Form* findForm(const QString& name)
{
    for (Form* f : Application::instance().forms)
        if (f->Loaded() && f->Name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

std::vector<Form*> loadedForms()
{
    std::vector<Form*> r;
    for (Form* f : Application::instance().forms)
        if (f->Loaded())
            r.push_back(f);
    return r;
}

Form* activeForm() { return Application::instance().active; }

// ---- screen, twips, colours, fonts -------------------------------------------------------------

namespace {
// A twip is 1/1440 of an inch, so 96 dots per inch give 15 twips per pixel. That value also serves
// when there is no screen or it reports no resolution.
double twipsPerPixelX()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
double twipsPerPixelY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
int g_mousePointer = vbDefault;
// True while the hourglass was put up by BusyUntilIdle. It tells endBusy whether it may take the
// hourglass away or must leave one the program set.
bool g_busyUntilIdle = false; // the hourglass is BusyUntilIdle's
bool g_painting = false;      // paintAsTheyStand at work
UserWaitHook g_userWaitHook;
std::vector<std::function<void()>> g_atIdle;
QPointer<QLabel> g_notice; // NoticeUntilIdle's

QPointer<InputDrop> g_inputDrop; // BusyUntilIdle's

// The end of a busy time: the keys and clicks given meanwhile are dropped, then they reach the
// windows again.
void endInputDrop()
{
    static bool draining = false;
    if (!g_inputDrop)
        return;
    if (draining) {
        // What the drain delivered opened a window that now waits for the user: the drop ends
        // here, or its keys, clicks and closing would go nowhere.
        QCoreApplication::instance()->removeEventFilter(g_inputDrop);
        return;
    }
    draining = true;
    // Draining can deliver events that open a window, which comes back here through
    // beforeUserWait; the flag above marks that nested call. The pointer is tested again
    // afterwards because the object may have gone in the meantime.
    g_inputDrop->drainAndRemove();
    draining = false;
    if (g_inputDrop)
        g_inputDrop->deleteLater();
    g_inputDrop = nullptr;
}

// Order matters: input is let through first, then the notice goes, then the idle work runs, and
// the pointer is restored last. It is called each time the loop is about to wait, so with nothing
// pending it must cost little and change nothing.
void endBusy()
{
    endInputDrop();
    if (g_notice)
        delete g_notice.data();
    if (!g_atIdle.empty()) {
        // The list is taken away before it runs. Work that calls atIdle again therefore lands in a
        // fresh list for the next idle time, and does not disturb this loop.
        const auto due = std::move(g_atIdle);
        g_atIdle.clear();
        for (const auto& f : due)
            f();
    }
    if (!g_busyUntilIdle)
        return;
    g_busyUntilIdle = false;
    if (g_mousePointer == vbHourglass)
        Screen::setMousePointer(vbDefault);
}

// endBusy when the loop next waits for events.
void watchIdle()
{
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    // Connects once to each dispatcher, so repeated calls do not make endBusy run several times
    // per wait. The weak pointer lets a replaced dispatcher be noticed and connected in its turn.
    if (d && d != watched) {
        watched = d;
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] { endBusy(); });
    }
}
} // namespace

int Screen::TwipsPerPixelX() { return int(twipsPerPixelX() + 0.5); }
int Screen::TwipsPerPixelY() { return int(twipsPerPixelY() + 0.5); }

int Screen::Width()
{
    // Uses the unrounded factor and rounds once at the end: 1920 pixels at 96 dots per inch are
    // 28800 twips. Without a screen the size is 0.
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(s->geometry().width() * twipsPerPixelX() + 0.5) : 0;
}

int Screen::Height()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(s->geometry().height() * twipsPerPixelY() + 0.5) : 0;
}

int Screen::AvailableHeight()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(s->availableGeometry().height() * twipsPerPixelY() + 0.5) : 0;
}

int Screen::MousePointer() { return g_mousePointer; }

void Screen::setMousePointer(int pointer)
{
    g_busyUntilIdle = false; // a pointer the program sets is its own
    if (pointer == g_mousePointer)
        return;
    // Qt keeps override cursors on a stack. Only a change to or from the hourglass touches it, so
    // there is one push for each pop. Other pointer values are just remembered.
    if (g_mousePointer == vbHourglass)
        QApplication::restoreOverrideCursor();
    g_mousePointer = pointer;
    if (pointer == vbHourglass)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// The keys and clicks given meanwhile go nowhere: none is kept for a window that comes after.
void Screen::BusyUntilIdle()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    watchIdle();
    if (!g_inputDrop)
        g_inputDrop = new InputDrop;
    g_inputDrop->install(); // again, if a box opened at the end of the last drain took it off
    if (g_mousePointer != vbHourglass) {
        watchIdle();
        setMousePointer(vbHourglass);
        // Set after setMousePointer, which clears it. If the hourglass was already up the flag
        // stays as it was, so one set by the program outlasts the idle time.
        g_busyUntilIdle = true;
    }
    paintAsTheyStand();
}

void Screen::NoticeUntilIdle(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Over the active window, or else the last window shown that the screen shows.
    QWidget* front = QApplication::activeWindow();
    if (!front || !front->isVisible() || !front->windowHandle() || !front->windowHandle()->isExposed()) {
        front = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
                front = w;
    }
    if (!front)
        return;
    // The label is a child of its window and cannot serve another one; deleting it also empties
    // the weak pointer, so a new label is made below.
    if (g_notice && g_notice->window() != front)
        delete g_notice.data();
    if (!g_notice) {
        g_notice = new QLabel(front);
        g_notice->setObjectName(QStringLiteral("AvvisoAttesa"));
        g_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        g_notice->setFrameShape(QFrame::Box);
        g_notice->setMargin(8);
        g_notice->setAutoFillBackground(true);
        QPalette p = g_notice->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 200));
        p.setColor(QPalette::WindowText, Qt::black);
        g_notice->setPalette(p);
    }
    g_notice->setText(text);
    g_notice->adjustSize();
    // A long text is cut to the window, so the centring below never gives a negative position.
    const QSize size = g_notice->size().boundedTo(front->size());
    g_notice->setGeometry(
        QRect(QPoint((front->width() - size.width()) / 2, (front->height() - size.height()) / 2), size));
    g_notice->show();
    g_notice->raise();
    watchIdle();
    paintAsTheyStand();
}

// The function runs once, at the next endBusy: when the loop goes idle or just before a wait for
// the user, whichever comes first.
void atIdle(std::function<void()> f)
{
    watchIdle();
    g_atIdle.push_back(std::move(f));
}

void paintAsTheyStand()
{
    // No event is taken: a timer, a key or a click waits for the loop. Only the paints the program
    // has asked for and not yet had are made (a control just shown, a text just set), and each
    // window is sent whole to the display again from what the program holds: the part the window
    // manager uncovers once it takes away a box just answered (after the paint, maybe) would
    // otherwise keep the box's picture until the loop runs. Called at every pause of a wait; the
    // windows are sent again at most every few hundredths of a second.
    if (g_painting)
        return;
    // A wait met while a control paints (a list reading its rows) leaves the paint to end first.
    const QWidgetList all = QApplication::allWidgets();
    if (std::any_of(all.begin(), all.end(),
                    [](const QWidget* w) { return w->testAttribute(Qt::WA_WState_InPaintEvent); }))
        return;
    g_painting = true;
    // Deferred updates go first because handling them can ask for the repaints that the next line
    // carries out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    static QElapsedTimer sent;
    if (!sent.isValid() || sent.elapsed() >= 30) {
        sent.start();
        // Windows that are hidden, not yet exposed or without a backing store have nothing to send
        // and are skipped.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() && w->backingStore())
                w->backingStore()->flush(QRegion(w->rect()), w->windowHandle());
    }
    g_painting = false;
}

bool paintingAsTheyStand() { return g_painting; }

UserWaitHook setUserWaitHook(UserWaitHook hook)
{
    UserWaitHook previous = std::move(g_userWaitHook);
    g_userWaitHook = std::move(hook);
    return previous;
}

// To be called before a box or window waits for an answer. The busy state ends first, or the input
// drop would swallow the very keys and clicks the user answers with.
void beforeUserWait(const QString& what)
{
    endBusy();
    if (g_userWaitHook)
        g_userWaitHook(what);
}

// Rounds to the nearest pixel, so at 15 twips per pixel 100 twips become 7 pixels, and those turn
// back into 105 twips. A position converted there and back can thus change slightly.
int twipsToPixelsX(double twips) { return int(std::lround(twips / twipsPerPixelX())); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / twipsPerPixelY())); }
double pixelsToTwipsX(int pixels) { return std::round(pixels * twipsPerPixelX()); }
double pixelsToTwipsY(int pixels) { return std::round(pixels * twipsPerPixelY()); }

// With the top bit set the low byte picks a system colour from the current palette: 0x80000005
// gives the window background. Otherwise red is in the lowest byte, then green, then blue, so
// 0x0000FF is pure red, the reverse of the usual web order.
QColor toQColor(unsigned value)
{
    if (value & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (value & 0xFF) {
        case 0x05: return p.color(QPalette::Base); // window background
        case 0x08: return p.color(QPalette::Text); // window text
        case 0x0D: return p.color(QPalette::Highlight);
        case 0x0E: return p.color(QPalette::HighlightedText);
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x11: return p.color(QPalette::Disabled, QPalette::Text);
        default: return p.color(QPalette::Button); // button face and the rest
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

unsigned fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Maps common Windows font names, whatever their case or outer spaces, to the Liberation families.
// An empty name counts as sans serif, and a name not listed is returned just as given.
QString familyOf(const QString& windowsName)
{
    const QString n = windowsName.trimmed().toLower();
    if (n == QLatin1String("courier new") || n == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("ms sans serif") || n == QLatin1String("arial") || n == QLatin1String("tahoma") ||
        n == QLatin1String("microsoft sans serif") || n.isEmpty())
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    return windowsName;
}

QFont makeFont(const QString& name, double points, bool bold)
{
    QFont f(familyOf(name));
    // The style hint guides Qt's choice of a substitute if the family is not installed, so
    // fixed-width text stays fixed-width.
    if (f.family() == QLatin1String("Liberation Mono"))
        f.setStyleHint(QFont::Monospace);
    else
        f.setStyleHint(QFont::SansSerif);
    // A size of zero or less means the default of 8.25 points; Qt does not accept such sizes.
    f.setPointSizeF(points > 0 ? points : 8.25);
    f.setBold(bold);
    // Latin text drawn glyph by glyph, unkerned, as the form's own controls draw it; a script that
    // needs shaping is still shaped. Each change of a box's text lays it out again: this is most
    // of that work.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

} // namespace forms
