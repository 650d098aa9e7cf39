/*
 * Plays the user's part from code: it sends keys and mouse events to the widgets behind controls,
 * runs registered functions on forms by name, and puts scripted answers in place of the common
 * dialogs. Keys find their widget through `keyTarget`; all mouse input ends in `mouse`, either at
 * a default point or at one worked out by `under`. Events are delivered synchronously, and most
 * actions then call `DoEvents` so that queued work is done before they return. `ModalDriver` and
 * `ScriptedDialogs` objects act for as long as they live, the first through the shared list in
 * `Registry`.
 */
#include "platform/forms/testdriver.h"

#include "platform/forms/kit_p.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QListView>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace forms::test {

struct Registry {
    static std::vector<ModalDriver*>& drivers()
    {
        // Built on first use, so a driver constructed during static initialisation finds it ready.
        // It holds plain addresses and owns nothing: each driver enters itself and takes itself
        // out.
        static std::vector<ModalDriver*> d;
        return d;
    }
    static bool run(const QString& name, Form& form)
    {
        auto& d = drivers();
        // The latest registration for a name wins.
        for (auto it = d.rbegin(); it != d.rend(); ++it) {
            ModalDriver* m = *it;
            if (m->name_.compare(name, Qt::CaseInsensitive) == 0) {
                // Counted before the call, so the number already includes a run still in progress.
                ++m->runs_;
                // Called through a copy, because the function may destroy its own ModalDriver or
                // register another, which can move the list's storage. For the same reason neither
                // `m` nor the iterator is used after the call.
                auto fn = m->driver_;
                runHandler([&] { fn(form); });
                return true;
            }
        }
        return false;
    }
};

ModalDriver::ModalDriver(const QString& name, std::function<void(Form&)> driver)
    : name_(name), driver_(std::move(driver))
{
    Registry::drivers().push_back(this);
}

ModalDriver::~ModalDriver()
{
    auto& d = Registry::drivers();
    // The others keep their order, so an older driver of the same name takes over again once the
    // newer one is gone.
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
}

bool runDriverFor(Form& form) { return Registry::run(form.Name(), form); }

bool runDriverNamed(const QString& name, Form& form) { return Registry::run(name, form); }

bool headless()
{
    // One living driver is enough, whatever the platform plugin.
    return !Registry::drivers().empty() || QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

namespace {
// Looked up anew for each event, since handling the last one may have moved the focus or closed
// the form. A given target gets the focus if it can take it, and its widget is returned either
// way. Without one, the active form's active control is used, or the form itself; null when no
// form is active.
QWidget* keyTarget(Control* target)
{
    if (target && target->widget()) {
        if (target->form().ActiveControl() != target && target->canFocus())
            target->SetFocus(); // the user puts the focus there first
        return target->widget();
    }
    Form* f = activeForm();
    if (!f)
        return nullptr;
    Control* c = f->ActiveControl();
    return c && c->widget() ? c->widget() : f->widget();
}

// Where the mouse presses a widget: its centre, except on an option button or a check box, which
// take the mouse only on their mark and caption (the centre of a wide one is outside them).
QPoint clickPoint(QWidget* w)
{
    // At least (1, 1), because `mouse` takes the point (0, 0) to mean that none was given.
    const QPoint centre(std::max(1, w->width() / 2), std::max(1, w->height() / 2));
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || (!radio && !qobject_cast<QCheckBox*>(w)))
        return centre;
    QStyleOptionButton opt;
    opt.initFrom(w);
    // The style works out the clickable area from caption and icon, which `initFrom` does not fill
    // in.
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    const QRect area =
        w->style()->subElementRect(radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &opt, w);
    return area.isValid() ? area.center() : centre;
}

// Without a widget the control's own is used, and without a point `clickPoint` chooses one. A
// button value other than right or middle counts as left.
void mouse(Control& c, QEvent::Type type, int button, int shift, QWidget* w = nullptr, QPoint pos = {})
{
    if (!w)
        w = c.widget();
    if (!w)
        return;
    if (pos.isNull())
        pos = clickPoint(w);
    const Qt::MouseButton b = button == vbRightButton    ? Qt::RightButton
                              : button == vbMiddleButton ? Qt::MiddleButton
                                                         : Qt::LeftButton;
    // A release reports no button as held, since the one that changed is already up; the other
    // event types report theirs as down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), b, held, modifiersOf(shift));
    QApplication::sendEvent(w, &e);
}
} // namespace

void pressKey(int keyCode, int shift, Control* target)
{
    auto& app = Application::instance();
    static const std::pair<int, int> mods[] = {
        {vbShiftMask, vbKeyShift}, {vbCtrlMask, vbKeyControl}, {vbAltMask, vbKeyMenu}};
    int held = 0;
    // Each modifier's own event shows the state after it: for Shift+Ctrl the first press carries
    // Shift, the second both; after the key itself, the first release leaves Ctrl and the second
    // nothing. If the key pressed is itself a modifier it is left out here, or it would go down
    // twice.
    for (const auto& [mask, key] : mods)
        if ((shift & mask) && keyCode != key) {
            held |= mask;
            app.deliver({key, held, {}, true}, keyTarget(target));
        }
    app.deliver({keyCode, shift, {}, true}, keyTarget(target));
    app.deliver({keyCode, shift, {}, false}, keyTarget(target));
    for (const auto& [mask, key] : mods)
        if ((shift & mask) && keyCode != key) {
            held &= ~mask;
            app.deliver({key, held, {}, false}, keyTarget(target));
        }
    DoEvents();
}

void typeText(const QString& text, Control* target)
{
    auto& app = Application::instance();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One key per character: a character outside the basic plane arrives whole, as the
        // keyboard gives it.
        const QChar ch = text.at(i);
        const qsizetype units = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString typed = text.mid(i, units);
        i += units - 1;
        int shift = 0;
        int vk = 0;
        // A surrogate pair gives 0, which matches no range below, so it is sent as Key_unknown
        // with both units as its text.
        const ushort u = units == 2 ? 0 : ch.unicode();
        if (u >= 'a' && u <= 'z')
            vk = u - 32;
        else if (u >= 'A' && u <= 'Z') {
            vk = u;
            shift = vbShiftMask;
        } else if (u >= '0' && u <= '9')
            vk = u;
        else if (u == ' ')
            vk = vbKeySpace;
        else if (units == 1)
            vk = keyCodeOf(QKeySequence(QString(ch))[0].key(), Qt::NoModifier);
        QWidget* w = keyTarget(target);
        // With nowhere to type, the rest of the text is dropped.
        if (!w)
            return;
        const int qtKey = vk ? qtKeyOf(vk) : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, qtKey ? qtKey : Qt::Key_unknown, modifiersOf(shift), typed);
        QApplication::sendEvent(w, &press);
        // The press may have closed the form or moved the focus, so the earlier pointer must not
        // be used again; the release goes where the keys go now.
        w = keyTarget(target);
        if (w) {
            QKeyEvent release(QEvent::KeyRelease, qtKey ? qtKey : Qt::Key_unknown, modifiersOf(shift), typed);
            QApplication::sendEvent(w, &release);
        }
        (void)app;
        DoEvents();
    }
}

// Unlike `click`, this and `mouseUp` leave queued events waiting; the caller decides when they
// run.
void mouseDown(Control& control, int button, int shift) { mouse(control, QEvent::MouseButtonPress, button, shift); }

void mouseUp(Control& control, int button, int shift) { mouse(control, QEvent::MouseButtonRelease, button, shift); }

void click(Control& control, int button, int shift)
{
    mouse(control, QEvent::MouseButtonPress, button, shift);
    mouse(control, QEvent::MouseButtonRelease, button, shift);
    DoEvents();
}

void dblClick(Control& control)
{
    // Qt's own sequence for a double click: the double-click event stands in place of the second
    // press, and each has its release.
    mouse(control, QEvent::MouseButtonPress, vbLeftButton, 0);
    mouse(control, QEvent::MouseButtonRelease, vbLeftButton, 0);
    mouse(control, QEvent::MouseButtonDblClick, vbLeftButton, 0);
    mouse(control, QEvent::MouseButtonRelease, vbLeftButton, 0);
    DoEvents();
}

namespace {
// The widget under a point of the control (twips) and the point in its own pixels.
std::pair<QWidget*, QPoint> under(Control& c, float x, float y)
{
    QWidget* w = c.widget();
    if (!w)
        return {nullptr, {}};
    const QPoint p(twipsToPixelsX(x), twipsToPixelsY(y));
    QWidget* child = w->childAt(p);
    if (!child)
        return {w, p};
    // A child takes the event in its own coordinates, so the point is mapped from the control's
    // widget to it.
    return {child, child->mapFrom(w, p)};
}

void mouseAt(Control& c, QEvent::Type type, int button, int shift, float x, float y)
{
    const auto [w, p] = under(c, x, y);
    // The control's corner would be taken for a missing point and land in the middle, so it is
    // moved down one pixel.
    if (w)
        mouse(c, type, button, shift, w, p.isNull() ? QPoint(0, 1) : p);
}
} // namespace

void mouseDownAt(Control& control, float x, float y, int button, int shift)
{
    mouseAt(control, QEvent::MouseButtonPress, button, shift, x, y);
    DoEvents();
}

void clickAt(Control& control, float x, float y, int button, int shift)
{
    mouseAt(control, QEvent::MouseButtonPress, button, shift, x, y);
    mouseAt(control, QEvent::MouseButtonRelease, button, shift, x, y);
    DoEvents();
}

void dblClickAt(Control& control, float x, float y)
{
    mouseAt(control, QEvent::MouseButtonPress, vbLeftButton, 0, x, y);
    mouseAt(control, QEvent::MouseButtonRelease, vbLeftButton, 0, x, y);
    mouseAt(control, QEvent::MouseButtonDblClick, vbLeftButton, 0, x, y);
    mouseAt(control, QEvent::MouseButtonRelease, vbLeftButton, 0, x, y);
    DoEvents();
}

void mouseMoveAt(Control& control, float x, float y)
{
    // The left button is reported as held, so this is a move during a drag, between `mouseDownAt`
    // and `mouseUpAt`.
    mouseAt(control, QEvent::MouseMove, vbLeftButton, 0, x, y);
    DoEvents();
}

void mouseUpAt(Control& control, float x, float y)
{
    mouseAt(control, QEvent::MouseButtonRelease, vbLeftButton, 0, x, y);
    DoEvents();
}

void closeByUser(Form& form)
{
    form.closeRequest();
    DoEvents();
}

void clickListItem(ListBox& list, int index)
{
    QListView* lv = list.listView();
    const QModelIndex it = lv->model()->index(index, 0);
    if (!it.isValid())
        return;
    // Scrolled into view first, so that the item's rectangle lies in the visible part.
    // `visualRect` is in viewport coordinates, which is why the events go to the viewport and not
    // to the list view.
    lv->scrollTo(it);
    const QPoint pos = lv->visualRect(it).center();
    mouse(list, QEvent::MouseButtonPress, vbLeftButton, 0, lv->viewport(), pos);
    mouse(list, QEvent::MouseButtonRelease, vbLeftButton, 0, lv->viewport(), pos);
    DoEvents();
}

ScriptedDialogs::ScriptedDialogs(FileDialogResponder files, ColorDialogResponder colors, FontDialogResponder fonts,
                                 PrintDialogResponder prints)
{
    // A responder left empty is replaced by one that answers with nothing: an empty optional, or
    // an empty path for files.
    if (!fonts)
        fonts = [](const FontDialogRequest&) { return std::optional<FontChoice>(); };
    if (!prints)
        prints = [](const PrintDialogRequest&) { return std::optional<PrintChoice>(); };
    // Each setter hands back the responder it replaces, kept for the destructor.
    previousFonts_ = setFontDialogResponder(std::move(fonts));
    previousPrints_ = setPrintDialogResponder(std::move(prints));
    if (!files)
        files = [](const FileDialogRequest&) { return QString(); };
    if (!colors)
        colors = [](ColorDialogRequest&) { return std::optional<QColor>(); };
    previousFiles_ = setFileDialogResponder(std::move(files));
    previousColors_ = setColorDialogResponder(std::move(colors));
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Puts back what was in force at construction, so nested objects must end in reverse order;
    // otherwise an ended one's responders would return.
    setFileDialogResponder(std::move(previousFiles_));
    setColorDialogResponder(std::move(previousColors_));
    setFontDialogResponder(std::move(previousFonts_));
    setPrintDialogResponder(std::move(previousPrints_));
}

} // namespace forms::test
