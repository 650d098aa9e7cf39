#include "platform/forms/form.h"

#include "platform/forms/kit_p.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/testdriver.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QShowEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace forms {

namespace {
// A window minimised or under others comes back in front, active.
void bringBack(QWidget* w)
{
    if (w->windowState() & Qt::WindowMinimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

bool managedFrames();

// A window under a modal one that the user clicks, or that the window manager makes the active
// one, takes nothing: the modal window comes back in front instead, restored when minimised (a
// window manager may leave the click's window unfocused, as openbox does while its modal child is
// minimised: the press itself tells).
void modalBackInFront(QWindow* touched)
{
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* top = modal ? modal->windowHandle() : nullptr;
    if (!touched || !top || !modal->isVisible() || !managedFrames())
        return;
    if (touched->type() == Qt::Popup || touched->type() == Qt::ToolTip)
        return;
    for (const QWindow* w = touched; w; w = w->transientParent())
        if (w == top)
            return; // the modal window itself, or a window it owns
    QTimer::singleShot(0, modal, [modal] {
        if (modal->isVisible() && QApplication::activeModalWidget() == modal &&
            (QGuiApplication::focusWindow() != modal->windowHandle() || (modal->windowState() & Qt::WindowMinimized)))
            bringBack(modal);
    });
}

class ClickUnderModal : public QAbstractNativeEventFilter {
    // The major opcode of the X input extension (0 without it).
    static uint8_t inputOpcode()
    {
        static const uint8_t opcode = [] {
            auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* c = x11 ? x11->connection() : nullptr;
            const xcb_query_extension_reply_t* r = c ? xcb_get_extension_data(c, &xcb_input_id) : nullptr;
            return r && r->present ? r->major_opcode : uint8_t(0);
        }();
        return opcode;
    }

public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !QApplication::activeModalWidget())
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t clicked = XCB_WINDOW_NONE;
        if ((e->response_type & 0x7f) == XCB_BUTTON_PRESS) {
            clicked = reinterpret_cast<const xcb_button_press_event_t*>(e)->event;
        } else if ((e->response_type & 0x7f) == XCB_GE_GENERIC) {
            // Qt takes the mouse through the X input extension.
            const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            if (g->extension == inputOpcode() && g->event_type == XCB_INPUT_BUTTON_PRESS)
                clicked = reinterpret_cast<const xcb_input_button_press_event_t*>(e)->event;
        }
        if (clicked == XCB_WINDOW_NONE)
            return false;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && xcb_window_t(w->winId()) == clicked)
                modalBackInFront(w);
        return false;
    }
};

// The top-level widget of a form: the control box asks the form to unload.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form* f) : form_(f) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        form_->closeRequest();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        FormAccess::fitToFrame(*form_);
        FormAccess::showTitle(*form_);
        if (!form_->Loaded())
            return;
        // Restored by the window manager: the window's code places and sizes it again once the
        // normal frame is drawn, where outer measures read are the ones it stores.
        if (FormAccess::leavingMaximised(*form_))
            FormAccess::resizeWhenFramed(*form_);
        else
            runHandler([this] { FormAccess::resize(*form_); });
    }
    // The window manager frames a window after it is shown: the move that follows tells.
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        FormAccess::fitToFrame(*form_);
    }
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        FormAccess::fitToFrame(*form_);
    }
    // A window without a minimise button that the window manager minimised anyway (openbox draws
    // the button whatever the window asks for) is shown again at once: a modal window minimised
    // would leave the program taking no click and no key.
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange &&
            (static_cast<QWindowStateChangeEvent*>(e)->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
            !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            FormAccess::restoredNow(*form_);
        if (e->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized) || form_->minimisable())
            return;
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && (windowState() & Qt::WindowMinimized))
                bringBack(this);
        });
    }

private:
    Form* form_;
};

// Client area: keeps docked status bars at the bottom.
class Canvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o))
                if (Control* c = Application::controlOf(w))
                    if (auto* sb = dynamic_cast<StatusBar*>(c))
                        sb->relayout();
    }
};
} // namespace

Form::Form(const QString& name) : name_(name), d_(std::make_unique<Impl>())
{
    auto& app = Application::instance();
    d_->window = new FormWindow(this);
    d_->window->setProperty("forms.form", QVariant::fromValue(quintptr(this)));
    d_->window->setAttribute(Qt::WA_DeleteOnClose, false);
    d_->window->setObjectName(name);
    d_->layout = new QVBoxLayout(d_->window);
    d_->layout->setContentsMargins(0, 0, 0, 0);
    d_->layout->setSpacing(0);
    d_->canvas = new Canvas(d_->window);
    d_->canvas->setAutoFillBackground(true);
    d_->layout->addWidget(d_->canvas);
    d_->window->setFont(makeFont(QStringLiteral("MS Sans Serif"), 8.25));
    d_->caption = name;
    d_->window->setWindowTitle(name);
    setBackColor(backColor_);
    applyFlags();
    app.forms.push_back(this);
    static const bool modalWatched = [] {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, &modalBackInFront);
        qGuiApp->installNativeEventFilter(new ClickUnderModal);
        return true;
    }();
    Q_UNUSED(modalWatched);
}

Form::~Form()
{
    auto& app = Application::instance();
    if (d_->loop)
        d_->loop->quit();
    app.forms.erase(std::remove(app.forms.begin(), app.forms.end(), this), app.forms.end());
    app.modalStack.erase(std::remove(app.modalStack.begin(), app.modalStack.end(), this), app.modalStack.end());
    if (app.active == this)
        app.active = nullptr;
    if (app.startup == this) {
        app.startup = nullptr;
        app.closing = nullptr;
    }
    // The controls (members of the derived class) are gone by now; their widgets too.
    delete d_->window;
}

QWidget* Form::widget() const { return d_->window; }
QWidget* Form::canvas() const { return d_->canvas; }

QString Form::Caption() const { return d_->caption; }
void Form::setCaption(const QString& caption)
{
    d_->caption = caption;
    // A fixed dialog makes room for its caption at once; another window when it is sized next (a
    // title set meanwhile shows fitted to the window as it stands).
    if (d_->sized && borderStyle_ == vbFixedDialog)
        sizeClient(QSize(d_->widthAsked, d_->window->height()));
    showTitle();
}

void Form::setTitleCutInTheMiddle(const QString& part)
{
    d_->titleCut = part;
    showTitle();
}

void Form::showTitle()
{
    QString shown = d_->caption;
    const QMargins frame = frameMargins();
    if (borderStyle_ != vbBSNone && frame.top() > frame.bottom()) {
        const int outer = d_->window->width() + frame.left() + frame.right();
        const qsizetype at = d_->titleCut.isEmpty() ? -1 : shown.indexOf(d_->titleCut);
        if (at >= 0 && titleBarWidth(shown, frame) > outer)
            shown = titleWithPartCut(shown.left(at), d_->titleCut, shown.mid(at + d_->titleCut.size()), outer, frame);
        else
            shown = fittedTitle(shown, outer, frame);
    }
    if (d_->window->windowTitle() != shown)
        d_->window->setWindowTitle(shown);
}

void Form::setBorderStyle(int style)
{
    borderStyle_ = style;
    applyFlags();
    if (d_->sized && borderStyle_ == vbFixedDialog)
        sizeClient(QSize(d_->widthAsked, d_->window->height())); // the room for the caption
}
void Form::setControlBox(bool on)
{
    controlBox_ = on;
    applyFlags();
}
void Form::setMinButton(bool on)
{
    minButton_ = on;
    applyFlags();
}
void Form::setMaxButton(bool on)
{
    maxButton_ = on;
    applyFlags();
}
void Form::setShowInTaskbar(bool on)
{
    Q_UNUSED(on); // a desktop detail the kit leaves to the window manager
}

namespace {
// Only a desktop's window manager draws frames (X11, Wayland); offscreen and the like draw none
// that the windows could see.
bool managedFrames()
{
    const QString piattaforma = QGuiApplication::platformName();
    return piattaforma == QLatin1String("xcb") || piattaforma.startsWith(QLatin1String("wayland"));
}

// The frames last measured (or estimated), by kind of window: with a title bar and a fixed border,
// with a title bar and a sizable border (a window manager may draw a grip along it), tool windows.
enum TipoCornice { Fissa, Ridimensionabile, Strumento };
struct Cornici {
    bool fatte = false;
    std::array<QMargins, 3> stima;
    std::array<bool, 3> misurata{};
};
Cornici& cornici()
{
    static Cornici c;
    if (!c.fatte) {
        c.fatte = true;
        // A window manager frames a window once it is shown: until one is measured, a common frame.
        if (managedFrames())
            c.stima = {QMargins(4, 24, 4, 4), QMargins(4, 24, 4, 4), QMargins(4, 20, 4, 4)};
    }
    return c;
}

TipoCornice tipoCornice(int borderStyle)
{
    if (borderStyle == vbFixedToolWindow || borderStyle == vbSizableToolWindow)
        return Strumento;
    return borderStyle == vbSizable ? Ridimensionabile : Fissa;
}

// A frame measured: the next windows of its kind start from it, and so do those of the other kind
// with a title bar until one of theirs is measured.
void ricordaCornice(TipoCornice tipo, const QMargins& m)
{
    Cornici& c = cornici();
    c.stima[tipo] = m;
    c.misurata[tipo] = true;
    const TipoCornice altra = tipo == Fissa ? Ridimensionabile : tipo == Ridimensionabile ? Fissa : Strumento;
    if (!c.misurata[altra])
        c.stima[altra] = m;
}
} // namespace

QMargins frameEstimate(bool toolWindow) { return cornici().stima[toolWindow ? Strumento : Fissa]; }

void setFrameEstimate(const QMargins& frame, bool toolWindow)
{
    Cornici& c = cornici();
    const auto stima = [&](TipoCornice tipo) {
        c.stima[tipo] = frame;
        c.misurata[tipo] = false;
    };
    if (toolWindow) {
        stima(Strumento);
    } else {
        stima(Fissa);
        stima(Ridimensionabile);
    }
}

bool Form::framed() const
{
    const QWindow* h = d_->window->windowHandle();
    if (borderStyle_ == vbBSNone || !managedFrames() || !h || !d_->window->isVisible())
        return false;
    // While the window manager builds the frame the window may be seen in a frame of no title bar
    // (the client area at the frame's corner), or in measures that are no frame (negative, taken
    // while the window is reparented): not yet the frame drawn.
    const QMargins m = h->frameMargins();
    return m.left() >= 0 && m.right() >= 0 && m.bottom() >= 0 && m.top() > m.bottom();
}

QMargins Form::frameMargins() const
{
    if (borderStyle_ == vbBSNone)
        return {};
    const TipoCornice tipo = tipoCornice(borderStyle_);
    if (framed()) {
        const QMargins m = d_->window->windowHandle()->frameMargins();
        // A maximised window's frame is not the one the next window is framed in (openbox drops
        // the side and bottom borders): only a frame of the normal state is remembered.
        if (d_->window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            return m;
        // Just restored, still in the maximised frame: the frame it had, that comes back.
        if (stillMaximisedFrame(m))
            return d_->frameUsed;
        ricordaCornice(tipo, m);
        return m;
    }
    return cornici().stima[tipo];
}

namespace {
// The font a title bar is measured in: the wider for `caption` of the application's font in bold
// and the desktop's usual title font (sans serif, 8 points, bold).
QFont titleFont(const QString& caption)
{
    QFont application = QApplication::font();
    application.setBold(true);
    QFont desktop(QStringLiteral("Sans"), 8, QFont::Bold);
    return QFontMetrics(desktop).horizontalAdvance(caption) > QFontMetrics(application).horizontalAdvance(caption)
               ? desktop
               : application;
}
} // namespace

int titleBarWidth(const QString& caption, const QMargins& frame)
{
    // The bar's height: the frame's top less its border (some window managers draw a handle at the
    // bottom, thicker than the border).
    const int bar = frame.top() > frame.bottom() ? frame.top() - frame.left() : 20;
    return QFontMetrics(titleFont(caption)).horizontalAdvance(caption) + 4 * (bar + bar / 4) +
           2 * (2 * frame.left() + bar / 2);
}

QString fittedTitle(const QString& caption, int outerWidth, const QMargins& frame)
{
    if (titleBarWidth(caption, frame) <= outerWidth)
        return caption;
    return caption.simplified();
}

QString titleWithPartCut(const QString& before, const QString& part, const QString& after, int outerWidth,
                         const QMargins& frame)
{
    if (titleBarWidth(before + part + after, frame) <= outerWidth)
        return before + part + after;
    // Characters left out of the middle, the start and the end kept: the file's name whole while
    // it fits.
    const QString mark = QStringLiteral("\u2026");
    const qsizetype nome =
        part.size() - 1 - std::max(part.lastIndexOf(QLatin1Char('/')), part.lastIndexOf(QLatin1Char('\\')));
    for (qsizetype tenuti = part.size() - 1; tenuti > 0; --tenuti) {
        const qsizetype fine = std::min(tenuti, std::max(nome + 1, (tenuti + 1) / 2));
        const QString corto = before + part.left(tenuti - fine) + mark + part.right(fine) + after;
        if (titleBarWidth(corto, frame) <= outerWidth)
            return corto;
    }
    return before + mark + after;
}

namespace {
// The outer width (pixels) a window needs to show its caption's words whole in its title bar (a
// fixed dialog: the whole caption), at most the screen's available width; 0 where no title bar is
// drawn.
int captionRoom(const Form& f)
{
    const QMargins frame = f.frameMargins();
    if (f.BorderStyle() == vbBSNone || frame.top() <= frame.bottom() || f.Caption().isEmpty())
        return 0;
    if (f.BorderStyle() == vbFixedDialog)
        return titleBarWidth(f.Caption(), frame);
    const QScreen* screen = f.widget()->screen() ? f.widget()->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : INT_MAX;
    return std::min(titleBarWidth(f.Caption().simplified(), frame), available);
}
} // namespace

// Once framed by the window manager: a design size keeps its client area, the outer size follows
// the frame; a size set once loaded keeps its outer size, the client area sized again. Either way
// the window is moved wholly onto the screen again. So it is the first time the window is seen
// framed after it was shown, also in the frame expected (a window created before it was shown is
// put with its frame or its client area at the place asked for, from one showing to the next), and
// whenever its title bar stands above the screen, where it could not be taken to move the window.
void Form::fitToFrame()
{
    // A window maximised or minimised has the place and size the window manager gives it: sized
    // or moved now, it would leave that state. Its frame is taken again back in the normal state.
    if (d_->window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        // Framed maximised: the window manager has placed it; the frame and size are remembered.
        if (framed() && !(d_->window->windowState() & Qt::WindowMinimized)) {
            d_->maximisedFrame = d_->window->windowHandle()->frameMargins();
            d_->maximisedSize = d_->window->size();
            d_->framePending = false;
        }
        return;
    }
    if (leavingMaximised())
        return;
    const bool framedNow = framed();
    bool place = framedNow && (d_->framePending || titleAboveScreen());
    if (framedNow)
        d_->framePending = false;
    const QMargins frame = frameMargins();
    if (d_->sized && frame != d_->frameUsed) {
        const QSize outer = d_->window->size().grownBy(d_->frameUsed);
        const QMargins expected = d_->frameUsed;
        d_->frameUsed = frame;
        if (d_->outerSet) {
            sizeClient(outer.shrunkBy(frame));
        } else {
            // First framed in the normal state after being shown maximised, the window has been
            // seen in no frame its code measured it in: a size set now is outer.
            if (!d_->maximisedFrame) {
                d_->outerExpected = outer;
                d_->frameExpected = expected;
            }
            if (borderStyle_ == vbFixedDialog)
                sizeClient(QSize(d_->widthAsked, d_->window->height())); // the room for the caption, in this frame
            else if (captionRoom(*this) > d_->window->width() + frame.left() + frame.right())
                sizeClient(QSize(d_->window->width(), d_->window->height()));
        }
        showTitle();
        place = true; // a window grown by its frame still lies wholly on the screen
    }
    if (place && d_->window->isVisible())
        placeOnOwnerScreen(nullptr);
}

// A window is seen framed by the move or resize that follows the framing, but not always: the
// window manager may give the frame's measures after the last of them, or keep the size the window
// had while it framed it after the one asked for then. So a window shown is looked at every 20 ms
// for two seconds from the first look that sees it framed (a window manager slowed by a loaded
// machine may frame it late), and for twenty seconds at most while it is not framed.
void Form::watchFrame(int looks, int unframed)
{
    if (looks >= 100 || unframed >= 1000 || borderStyle_ == vbBSNone || !managedFrames() || d_->maximisedFrame)
        return;
    QTimer::singleShot(20, d_->window, [this, looks, unframed] {
        if (!d_->window->isVisible())
            return;
        fitToFrame();
        // The window manager may keep the size the window had while it framed it, after the size
        // asked for then: asked for again.
        QWindow* h = d_->window->windowHandle();
        const bool seen = h && framed();
        if (seen && d_->window->windowState() == Qt::WindowNoState) {
            // A height set once loaded is the outer one, whatever frame was drawn meanwhile.
            const QMargins frame = frameMargins();
            if (d_->outerHeight > 0 && d_->outerHeight - frame.top() - frame.bottom() != d_->window->height())
                sizeClient(QSize(d_->window->width(), d_->outerHeight - frame.top() - frame.bottom()));
            if (h->geometry().size() != d_->window->size())
                h->resize(d_->window->size());
        }
        watchFrame(seen ? looks + 1 : looks, seen ? unframed : unframed + 1);
    });
}

bool Form::leavingMaximised() const
{
    if (!d_->maximisedFrame || !d_->restored.isValid() || d_->restored.elapsed() >= 2000 || !framed() ||
        (d_->window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return false;
    return stillMaximisedFrame(d_->window->windowHandle()->frameMargins()) || d_->window->size() == d_->maximisedSize;
}

bool Form::stillMaximisedFrame(const QMargins& m) const
{
    return d_->maximisedFrame && m == *d_->maximisedFrame && m != d_->frameUsed;
}

void Form::restoredNow() { d_->restored.start(); }

void Form::resizeWhenFramed(int looks)
{
    if (d_->resizeWaiting && looks == 0)
        return;
    d_->resizeWaiting = true;
    QTimer::singleShot(20, d_->window, [this, looks] {
        if (leavingMaximised() && looks < 100 && d_->window->isVisible()) {
            resizeWhenFramed(looks + 1);
            return;
        }
        d_->resizeWaiting = false;
        if (!loaded_ || !d_->window->isVisible() || (d_->window->windowState() & Qt::WindowMaximized))
            return;
        fitToFrame();
        runHandler([this] { Form_Resize(); });
    });
}

bool Form::titleAboveScreen() const
{
    const QWindow* h = d_->window->windowHandle();
    const QScreen* screen = d_->window->screen();
    return h && screen && h->frameGeometry().top() < screen->availableGeometry().top();
}

void Form::sizeClient(QSize client)
{
    auto* w = d_->window;
    if (client.width() < 0)
        client.setWidth(w->width());
    // A window is widened just enough to show its caption.
    const QMargins frame = frameMargins();
    client.setWidth(std::max(client.width(), captionRoom(*this) - frame.left() - frame.right()));
    client = client.expandedTo(QSize(1, 1));
    const bool fixed = borderStyle_ != vbSizable && borderStyle_ != vbSizableToolWindow;
    if (fixed)
        w->setFixedSize(client);
    else
        w->resize(client);
    // The layout places the client area at once, so that ScaleWidth/ScaleHeight are right.
    d_->layout->activate();
    // The window's size as it stands now: a Resize handler may have changed it meanwhile.
    d_->canvas->resize(w->width(),
                       w->height() - (d_->menuBar && d_->menuBar->isVisible() ? d_->menuBar->sizeHint().height() : 0));
}

void Form::applyFlags()
{
    const bool visible = d_->window->isVisible();
    Qt::WindowFlags fl = Qt::Window;
    if (borderStyle_ == vbBSNone) {
        fl |= Qt::FramelessWindowHint;
    } else {
        fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow)
            fl = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (controlBox_) {
            fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (minButton_ && borderStyle_ != vbFixedDialog)
                fl |= Qt::WindowMinimizeButtonHint;
            if (maxButton_ && borderStyle_ != vbFixedDialog)
                fl |= Qt::WindowMaximizeButtonHint;
        }
    }
    d_->window->setWindowFlags(fl);
    const bool fixed = borderStyle_ != vbSizable && borderStyle_ != vbSizableToolWindow;
    if (fixed && d_->window->width() > 0)
        d_->window->setFixedSize(d_->window->size());
    else {
        d_->window->setMinimumSize(0, 0);
        d_->window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (visible)
        d_->window->show();
    writeDecorations();
    fitToFrame(); // a border style set after the size: the frame of the new style
}

bool Form::minimisable() const
{
    return borderStyle_ != vbBSNone && controlBox_ && minButton_ && borderStyle_ != vbFixedDialog;
}

void Form::writeDecorations()
{
    if (borderStyle_ == vbBSNone || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !d_->window->testAttribute(Qt::WA_WState_Created))
        return;
    // Qt writes the functions alone for a title bar without buttons, and the window manager then
    // draws every button: the decorations are always given here.
    enum : uint32_t { Functions = 1, Decorations = 2 };
    enum : uint32_t { FuncResize = 2, FuncMove = 4, FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32 };
    enum : uint32_t {
        DecBorder = 2,
        DecResizeHandle = 4,
        DecTitle = 8,
        DecMenu = 16,
        DecMinimise = 32,
        DecMaximise = 64
    };
    const bool sizable = borderStyle_ == vbSizable || borderStyle_ == vbSizableToolWindow;
    uint32_t functions = FuncMove;
    uint32_t decorations = DecBorder | DecTitle;
    if (sizable) {
        functions |= FuncResize;
        decorations |= DecResizeHandle;
    }
    if (controlBox_) {
        functions |= FuncClose;
        decorations |= DecMenu;
        if (minimisable()) {
            functions |= FuncMinimise;
            decorations |= DecMinimise;
        }
        if (maxButton_ && borderStyle_ != vbFixedDialog) {
            functions |= FuncMaximise;
            decorations |= DecMaximise;
        }
    }
    static const xcb_atom_t atom = [c] {
        static const char nome[] = "_MOTIF_WM_HINTS";
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nome - 1, nome), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }();
    if (atom == XCB_ATOM_NONE)
        return;
    const uint32_t hints[5] = {Functions | Decorations, functions, decorations, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(d_->window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(c);
}

void Form::setBackColor(unsigned colour)
{
    backColor_ = colour;
    QPalette p = d_->canvas->palette();
    p.setColor(QPalette::Window, toQColor(colour));
    d_->canvas->setPalette(p);
}

// Outer measures, frame included, are what Move set once the window is loaded, shown or not: the
// client area is sized for the frame expected, and sized again once the window manager has drawn
// the real one, so a remembered size comes back the same and a window does not grow by its frame
// at each open.
int Form::Left() const { return int(pixelsToTwipsX(d_->window->pos().x())); }
int Form::Top() const { return int(pixelsToTwipsY(d_->window->pos().y())); }
int Form::Width() const
{
    const QMargins m = frameMargins();
    return int(pixelsToTwipsX(d_->window->width() + m.left() + m.right()));
}
int Form::Height() const
{
    const QMargins m = frameMargins();
    return int(pixelsToTwipsY(d_->window->height() + m.top() + m.bottom()));
}
int Form::ScaleWidth() const { return int(pixelsToTwipsX(d_->canvas->width())); }
int Form::ScaleHeight() const { return int(pixelsToTwipsY(d_->canvas->height())); }

void Form::Move(int left, int top, int width, int height)
{
    auto* w = d_->window;
    // A window's position is its frame's (Qt places the frame there).
    w->move(twipsToPixelsX(left), twipsToPixelsY(top));
    if (width >= 0 || height >= 0) {
        const QMargins frame = frameMargins();
        // A size set before the window is loaded is its design: the client area, the frame comes
        // around it; once loaded, a size is the outer one and the frame takes its room from it.
        const QMargins around = loaded_ || loading_ ? frame : QMargins();
        QSize client = w->size();
        // The outer size of the design in the frame expected, read before the window was framed:
        // the design's client area again.
        const bool expectedWidth = width >= 0 && !around.isNull() && twipsToPixelsX(width) == d_->outerExpected.width();
        const bool expectedHeight =
            height >= 0 && !around.isNull() && twipsToPixelsY(height) == d_->outerExpected.height();
        if (width >= 0) {
            const QMargins m = expectedWidth ? d_->frameExpected : around;
            client.setWidth(std::max(1, twipsToPixelsX(width)) - m.left() - m.right());
            d_->widthAsked = client.width();
        }
        if (height >= 0) {
            const QMargins m = expectedHeight ? d_->frameExpected : around;
            client.setHeight(std::max(1, twipsToPixelsY(height)) - m.top() - m.bottom());
        }
        d_->sized = true;
        d_->frameUsed = frame;
        d_->outerSet = (loaded_ || loading_) && !((width < 0 || expectedWidth) && (height < 0 || expectedHeight));
        d_->outerHeight = d_->outerSet && height >= 0 && !expectedHeight ? twipsToPixelsY(height) : -1;
        sizeClient(client);
    }
}

void Form::setLeft(int twips) { Move(twips, Top()); }
void Form::setTop(int twips) { Move(Left(), twips); }
void Form::setWidth(int twips) { Move(Left(), Top(), twips, -1); }
void Form::setHeight(int twips) { Move(Left(), Top(), -1, twips); }

int Form::WindowState() const
{
    const auto s = d_->window->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state)
{
    d_->window->setWindowState(state == vbMinimized   ? Qt::WindowMinimized
                               : state == vbMaximized ? Qt::WindowMaximized
                                                      : Qt::WindowNoState);
}

bool Form::Load()
{
    if (loaded_)
        return true;
    loaded_ = true;
    loading_ = true;
    unloadAsked_ = false;
    shownOnce_ = false;
    active_ = nullptr;
    bool failed = false;
    try {
        Form_Load();
    } catch (const std::exception& e) {
        failed = true;
        MsgBox(errorText(e), vbCritical);
    }
    loading_ = false;
    if (failed || unloadAsked_) {
        loaded_ = false;
        d_->window->hide();
        return false;
    }
    return true;
}

bool Form::Visible() const { return d_->window->isVisible(); }

void Form::closeRequest()
{
    if (loaded_ && !loading_)
        Unload(vbFormControlMenu);
}

QRect placeOnScreen(const QRect& window, const QRect& available)
{
    if (!available.isValid())
        return window;
    const auto inside = [](int pos, int size, int first, int span) {
        return std::max(first, std::min(pos, first + span - size));
    };
    return QRect(QPoint(inside(window.x(), window.width(), available.x(), available.width()),
                        inside(window.y(), window.height(), available.y(), available.height())),
                 window.size());
}

// Moves the window wholly onto the screen of its owner (the window active below it), or of the
// screen it is on when it has none, its frame (drawn or expected) included.
void Form::placeOnOwnerScreen(const Form* owner)
{
    QWidget* w = d_->window;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = owner ? owner->widget()->screen() : w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Framed by the window manager: the frame as it stands, moved by its own corner.
    if (framed()) {
        QWindow* h = w->windowHandle();
        const QRect outer = h->frameGeometry();
        const QRect placed = placeOnScreen(outer, screen->availableGeometry());
        if (placed.topLeft() != outer.topLeft())
            h->setFramePosition(placed.topLeft());
        return;
    }
    // Any frame the platform draws of its own (offscreen's) stays on the screen too.
    const QSize outer = w->size().grownBy(frameMargins()).expandedTo(w->frameGeometry().size());
    const QRect placed = placeOnScreen(QRect(w->pos(), outer), screen->availableGeometry());
    if (placed.topLeft() != w->pos())
        w->move(placed.topLeft());
}

void Form::Show(int mode)
{
    auto& app = Application::instance();
    if (!loaded_ && !Load())
        return;
    if (loading_) {
        // Show inside Form_Load: the window appears once the load is over.
        app.post([this, mode] { Show(mode); });
        return;
    }
    // Shown in front with its decorations, taking the keys; the first showing puts the focus on
    // the first control.
    const auto showInFront = [this] {
        if (managedFrames())
            d_->window->winId();
        writeDecorations();
        d_->window->show();
        if (!test::headless()) {
            d_->window->raise();
            d_->window->activateWindow();
            awaitFront();
        }
        if (!shownOnce_) {
            shownOnce_ = true;
            firstFocus();
        }
    };
    if (mode != vbModal) {
        if (!d_->window->isVisible()) {
            Form* owner = app.active && app.active != this && app.active->Visible() ? app.active : nullptr;
            placeOnOwnerScreen(owner);
            d_->framePending = managedFrames();
            watchFrame(0);
        }
        showInFront();
        if (loaded_)
            app.activate(this);
        return;
    }
    if (modal_ || d_->window->isVisible())
        return; // already shown
    beforeUserWait(QStringLiteral("modal window ") + name_);
    Form* below = app.active;
    // A modal window shown from a focus handler of the window below has focus events of its own:
    // its focus moves are not queued behind that handler.
    const int depthBelow = app.focusHandlerDepth;
    app.focusHandlerDepth = 0;
    modal_ = true;
    // Owned by the window that shows it: kept above it, not a separate program on the taskbar.
    Form* owner = below && below != this && below->Visible() ? below : nullptr;
    if (owner) {
        d_->window->winId();
        owner->widget()->winId();
        d_->window->windowHandle()->setTransientParent(owner->widget()->windowHandle());
    }
    placeOnOwnerScreen(owner);
    d_->framePending = managedFrames();
    watchFrame(0);
    d_->window->setWindowModality(Qt::ApplicationModal);
    app.modalStack.push_back(this);
    showInFront();
    if (loaded_ && d_->window->isVisible())
        app.activate(this);
    if (test::headless()) {
        DoEvents();
        if (loaded_ && d_->window->isVisible()) {
            test::runDriverFor(*this);
            DoEvents();
        }
        if (loaded_ && d_->window->isVisible()) {
            std::fprintf(stderr, "forms: modal window %s left open, hidden\n", qPrintable(name_));
            Hide();
        }
    } else if (loaded_ && d_->window->isVisible()) {
        QEventLoop loop;
        d_->loop = &loop;
        loop.exec();
        d_->loop = nullptr;
    }
    modal_ = false;
    app.focusHandlerDepth = depthBelow;
    d_->window->hide();
    d_->window->setWindowModality(Qt::NonModal);
    if (QWindow* w = d_->window->windowHandle())
        w->setTransientParent(nullptr);
    app.modalStack.erase(std::remove(app.modalStack.begin(), app.modalStack.end(), this), app.modalStack.end());
    if (app.active == this)
        app.active = nullptr;
    // The window below comes to the front again: Activate, without focus events; on the desktop it
    // is the active window again, whatever the window manager's choice after this one went.
    Form* back = below && below != this && below->Loaded() && below->Visible() ? below
                 : !app.modalStack.empty()                                     ? app.modalStack.back()
                                                                               : nullptr;
    if (!back)
        return;
    app.activate(back);
    if (!test::headless() && back->Visible()) {
        back->widget()->raise();
        back->widget()->activateWindow();
    }
}

// A window shown on a desktop is mapped and activated by the window manager a moment later. Its
// first focus and its activation wait for that (half a second at most), taking no input and
// running no timer meanwhile (keys typed ahead come after, and nothing of the program's runs in a
// window not yet focused), so that a message they show stands over the window in front, never the
// window half hidden behind its opener until the message is answered.
void Form::awaitFront()
{
    QWindow* h = d_->window->windowHandle();
    if (!h || !managedFrames())
        return;
    const auto inFront = [this, h] {
        return !d_->window->isVisible() || (h->isExposed() && QGuiApplication::focusWindow() == h);
    };
    QElapsedTimer waited;
    waited.start();
    while (!inFront() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        if (!inFront())
            QThread::msleep(2);
    }
}

void Form::Hide()
{
    auto& app = Application::instance();
    d_->window->hide();
    if (d_->loop)
        d_->loop->quit();
    if (!modal_ && app.active == this)
        app.active = nullptr;
}

bool Form::Unload(int mode)
{
    if (loading_) {
        unloadAsked_ = true;
        return true;
    }
    if (!loaded_)
        return true;
    int cancel = 0;
    runHandler([&] { Form_QueryUnload(cancel, mode); });
    if (!loaded_)
        return true; // the handler unloaded the form itself (a close request that ran the window's exit)
    if (cancel)
        return false;
    cancel = 0;
    runHandler([&] { Form_Unload(cancel); });
    if (cancel)
        return false;
    loaded_ = false;
    shownOnce_ = false;
    active_ = nullptr;
    d_->pendingFocus = nullptr;
    Hide();
    auto& app = Application::instance();
    if (app.active == this)
        app.active = nullptr;
    // The start-up form closes the run: the program's closing step, then the loop ends. With no
    // loop running there is none to end, and Qt would keep the request for the next loop (a
    // message box's would end at once).
    if (app.startup == this) {
        if (app.closing)
            runHandler(app.closing);
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    }
    return true;
}

void Form::TabOrder(std::initializer_list<Control*> order)
{
    int i = 0;
    for (Control* c : order)
        c->tabIndex_ = i++;
    // The others keep their relative order after these.
    std::vector<Control*> rest;
    for (Control* c : controls_)
        if (std::find(order.begin(), order.end(), c) == order.end())
            rest.push_back(c);
    std::stable_sort(rest.begin(), rest.end(), [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
    for (Control* c : rest)
        c->tabIndex_ = i++;
    nextTabIndex_ = i;
}

std::vector<Control*> Form::controlsInTabOrder() const
{
    std::vector<Control*> r = controls_;
    std::stable_sort(r.begin(), r.end(), [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
    return r;
}

Control* Form::nextInTabOrder(Control* from, bool backwards) const
{
    std::vector<Control*> order;
    for (Control* c : controlsInTabOrder())
        if (c->TabStop() && c->canFocus())
            order.push_back(c);
    if (order.empty())
        return nullptr;
    auto all = controlsInTabOrder();
    // Position of `from` among every control (it may itself be unable to take the focus now).
    int pos = -1;
    if (from) {
        const int fromIndex = from->tabIndex_;
        if (!backwards) {
            for (size_t i = 0; i < order.size(); ++i)
                if (order[i]->tabIndex_ > fromIndex) {
                    pos = int(i);
                    break;
                }
            return order[pos >= 0 ? pos : 0];
        }
        for (int i = int(order.size()) - 1; i >= 0; --i)
            if (order[i]->tabIndex_ < fromIndex) {
                pos = i;
                break;
            }
        return order[pos >= 0 ? pos : int(order.size()) - 1];
    }
    return backwards ? order.back() : order.front();
}

Control* Form::control(const QString& name, int index) const
{
    for (Control* c : controls_)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0 && c->Index() == index)
            return c;
    return nullptr;
}

namespace {
QChar accessKeyOf(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            return caption[i + 1].toUpper();
        }
    }
    return {};
}

QString captionOf(const Control* c)
{
    if (auto* b = dynamic_cast<const CommandButton*>(c))
        return b->Caption();
    if (auto* b = dynamic_cast<const CheckBox*>(c))
        return b->Caption();
    if (auto* b = dynamic_cast<const OptionButton*>(c))
        return b->Caption();
    if (auto* l = dynamic_cast<const Label*>(c))
        return l->Caption();
    return {};
}
} // namespace

Form::AccessKey Form::accessKeyTarget(QChar letter) const
{
    const QChar key = letter.toUpper();
    const auto order = controlsInTabOrder();
    // Each control having the key, with its place in tab order (a label's is its own, its target
    // the control after it).
    std::vector<std::pair<size_t, Control*>> having;
    for (size_t i = 0; i < order.size(); ++i) {
        Control* c = order[i];
        if (accessKeyOf(captionOf(c)) != key)
            continue;
        Control* target = nullptr;
        if (dynamic_cast<Label*>(c)) {
            // A label gives the focus to the next control in tab order.
            if (!c->widget() || !c->widget()->isVisibleTo(d_->window))
                continue;
            for (size_t j = i + 1; j < order.size() && !target; ++j)
                if (order[j]->canFocus())
                    target = order[j];
        } else if (c->canFocus()) {
            target = c;
        }
        if (target &&
            std::none_of(having.begin(), having.end(), [target](const auto& h) { return h.second == target; }))
            having.emplace_back(i, target);
    }
    if (having.empty())
        return {};
    if (having.size() == 1)
        return {having.front().second, false};
    // A key that several controls have moves the focus to the next of them after the active
    // control, wrapping, and presses nothing.
    const auto at = std::find(order.begin(), order.end(), active_);
    const size_t current = at == order.end() ? order.size() : size_t(at - order.begin());
    for (const auto& [place, target] : having)
        if (at != order.end() && place > current && target != active_)
            return {target, true};
    for (const auto& [place, target] : having)
        if (target != active_)
            return {target, true};
    return {having.front().second, true};
}

QAction* Form::menuTitleFor(QChar letter) const
{
    const QChar key = letter.toUpper();
    auto* bar = d_->window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->isEnabled() && accessKeyOf(a->text()) == key)
            return a;
    return nullptr;
}

void Form::PopupMenu(Menu& menu)
{
    beforeUserWait(QStringLiteral("popup menu ") + menu.Name());
    if (test::headless()) {
        test::runDriverNamed(menu.Name(), *this); // a test scripts a pop-up menu by its name
        DoEvents();
        return;
    }
    if (QMenu* m = menuOf(menu))
        m->exec(QCursor::pos());
}

void Form::PopupMenu(Menu& menu, int flags, int x, int y)
{
    if (test::headless()) {
        PopupMenu(menu);
        return;
    }
    beforeUserWait(QStringLiteral("popup menu ") + menu.Name());
    QMenu* m = menuOf(menu);
    if (!m)
        return;
    QPoint punto = canvas()->mapToGlobal(QPoint(twipsToPixelsX(x), twipsToPixelsY(y)));
    if (flags & vbPopupMenuRightAlign)
        punto.rx() -= m->sizeHint().width();
    m->exec(punto);
}

void Form::Refresh() { d_->window->update(); }

void Form::addControl(Control* c)
{
    c->tabIndex_ = nextTabIndex_++;
    controls_.push_back(c);
}

void Form::removeControl(Control* c)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    if (active_ == c)
        active_ = nullptr;
    if (d_->pendingFocus == c)
        d_->pendingFocus = nullptr;
    auto& app = Application::instance();
    Q_UNUSED(app);
}

void Form::moveFocus(Control* to, bool fromKit)
{
    Q_UNUSED(fromKit);
    auto& app = Application::instance();
    if (!to)
        return;
    if (!shownOnce_ || !d_->window->isVisible()) {
        d_->pendingFocus = to; // takes the focus at the first show
        return;
    }
    if (app.focusHandlerDepth > 0) {
        // Asked for inside a focus handler: after the current event, once this form's focus
        // handlers are over, and then as it was asked (never queued a second time).
        Form* self = this;
        app.post(
            [self, to, &app] {
                if (std::find(app.forms.begin(), app.forms.end(), self) == app.forms.end())
                    return;
                if (std::find(self->controls_.begin(), self->controls_.end(), to) == self->controls_.end())
                    return;
                if (!self->shownOnce_ || !self->d_->window->isVisible()) {
                    self->d_->pendingFocus = to;
                    return;
                }
                self->moveFocusNow(to);
            },
            self);
        return;
    }
    moveFocusNow(to);
}

void Form::moveFocusNow(Control* to)
{
    auto& app = Application::instance();
    if (!to->canFocus())
        return;
    if (to->widget())
        to->widget()->setFocus(Qt::OtherFocusReason);
    if (to == active_)
        return;
    Control* from = active_;
    active_ = to;
    ++app.focusHandlerDepth;
    ++focusHandlers_;
    if (from && from->LostFocus)
        runHandler(from->LostFocus);
    if (from && from->widget() && active_ != from)
        from->focusLeft();
    if (active_ == to && to->GotFocus)
        runHandler(to->GotFocus);
    --focusHandlers_;
    --app.focusHandlerDepth;
    // The focus changes asked for by these handlers may run now.
    if (focusHandlers_ == 0)
        app.scheduleFlush();
}

void Form::firstFocus()
{
    Control* to = d_->pendingFocus;
    d_->pendingFocus = nullptr;
    if (!to || !to->canFocus())
        to = nextInTabOrder(nullptr);
    if (to)
        moveFocus(to, true);
}

} // namespace forms
