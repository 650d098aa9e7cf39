#pragma once
// Form: a top-level window of the kit. A window class derives from Form, declares its controls as
// members (place in twips, tab order as data) and overrides the Form_ handlers it needs.

#include "platform/forms/controls.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace forms {

// Border styles.
enum BorderStyle : int {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5,
};

// Window states.
enum WindowState : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

struct FormAccess;

// The frame (title bar and borders, in pixels) the window manager draws around a window with a
// title bar, or a tool window's: as measured on the last window framed, and before any, an
// estimate; none where no window manager draws frames (offscreen), unless a test sets one. A window
// with a sizable border starts from the last such window measured (a window manager may draw a grip
// along its bottom edge), before any from the others'. Setting the estimate sets it for both.
QMargins frameEstimate(bool toolWindow = false);
void setFrameEstimate(const QMargins& frame, bool toolWindow = false);

// Where a window goes when it is shown: its rectangle (outer, in pixels) moved wholly into the
// available area of the screen that shows its owner. A window larger than that area keeps its
// top-left corner on it. The size never changes.
QRect placeOnScreen(const QRect& window, const QRect& available);

class Form : public Container {
public:
    explicit Form(const QString& name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // ---- properties
    const QString& Name() const { return name_; }
    QString Caption() const;
    void setCaption(const QString& caption);
    // A part of the caption (a path) that the title bar shows cut in its middle with "…" when the
    // whole caption does not fit it, so that what follows stays in view; Caption() stays whole.
    void setTitleCutInTheMiddle(const QString& part);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    bool ControlBox() const { return controlBox_; }
    void setControlBox(bool on);
    // The window has a minimise button (a control box, a border that is no fixed dialog): the
    // user may minimise it. A window without one is shown again when minimised.
    bool minimisable() const;
    void setMinButton(bool on);
    void setMaxButton(bool on);
    void setShowInTaskbar(bool on);
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    unsigned BackColor() const { return backColor_; }
    void setBackColor(unsigned colour);

    // Place and size in twips of the outer window, title bar and borders included. A size set
    // before the window is loaded (its design) is the client area's, the frame around it; once
    // loaded, a size set is the outer one, shown or not, and the client area is what the frame
    // leaves of it (frameMargins). ScaleWidth, ScaleHeight: the client area's size, less a menu bar.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    int ScaleWidth() const;
    int ScaleHeight() const;
    int WindowState() const;
    void setWindowState(int state);

    // ---- life cycle
    // Runs Form_Load once per load. False when the load failed: the form unloaded itself in
    // Form_Load or an error escaped it (shown in a message box). Show loads a form not loaded.
    bool Load();
    bool Loaded() const { return loaded_; }
    // Shows the form. Modal: application-modal, returns when the form is hidden or unloaded; a
    // test driver registered for this form's Name runs in place of the user (testdriver.h).
    // The first show gives the focus to the first control in tab order (GotFocus), then runs
    // Form_Activate.
    void Show(int mode = vbModeless);
    // Hides the form; it stays loaded and keeps its state. Ends a modal Show.
    void Hide();
    // Form_QueryUnload (may cancel) then Form_Unload (may cancel); then hidden and unloaded
    // (the object and its controls stay, a later Load runs Form_Load again). False when
    // cancelled.
    bool Unload(int mode = vbFormCode);
    bool Visible() const;
    bool isShownModal() const { return modal_; }
    // A close asked for from outside the window (the desktop's close button, Alt+F4): Unload with
    // vbFormControlMenu. A window without a control box routes it to its own exit in
    // Form_QueryUnload.
    void closeRequest();

    // ---- focus and controls
    Control* ActiveControl() const { return active_; }
    // Sets TabIndex 0, 1, 2 ... in this order (controls not named keep theirs, after these).
    void TabOrder(std::initializer_list<Control*> order);
    // Controls in tab order.
    std::vector<Control*> controlsInTabOrder() const;
    // The focusable control after/before `from` in tab order (wrapping), or nullptr.
    Control* nextInTabOrder(Control* from, bool backwards = false) const;
    // A control by its Name (and index for arrays), or nullptr.
    Control* control(const QString& name, int index = -1) const;
    const std::vector<Control*>& controls() const { return controls_; }
    // What Alt+letter does: the one control whose caption has that access key is pressed (a label
    // gives the focus to the control after it); when several have it, the focus moves to the next
    // of them after the active control in tab order (wrapping) and nothing is pressed (`repeated`).
    // No target when no control that can take the focus has it.
    struct AccessKey {
        Control* target = nullptr;
        bool repeated = false;
    };
    AccessKey accessKeyTarget(QChar letter) const;
    // The title of the menu bar (visible and enabled) whose caption answers Alt+letter, or
    // nullptr. A menu title takes its key before any control: it opens its menu, or runs its
    // command when it has no items.
    QAction* menuTitleFor(QChar letter) const;

    void PopupMenu(Menu& menu);
    // The pop-up menu at (x, y), twips of the client area; with vbPopupMenuRightAlign its right
    // edge stands at x.
    void PopupMenu(Menu& menu, int flags, int x, int y);
    void Refresh();
    // The frame around this window: the window manager's once it has framed the window, else
    // the estimate for its kind; none without a border.
    QMargins frameMargins() const;
    // Shown and framed by the window manager, its title bar drawn.
    bool framed() const;
    QWidget* widget() const;          // the top-level widget
    QWidget* canvas() const override; // the client area
    Form* containerForm() override { return this; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}

private:
    friend class Control;
    friend class Menu;
    friend class Application;
    friend struct FormAccess;
    struct Impl;
    void addControl(Control* c);
    void removeControl(Control* c);
    // Moves the focus; asked for inside a focus handler, the move is queued after the event.
    void moveFocus(Control* to, bool fromKit);
    // The move itself (LostFocus, GotFocus), run at once or from the queue.
    void moveFocusNow(Control* to);
    void placeOnOwnerScreen(const Form* owner);
    // Once the window manager has framed the window with a frame other than the one its client
    // area was sized for: a size set once loaded keeps its outer size (the client area sized
    // again), a design size its client area; then the window is placed wholly on screen again.
    void fitToFrame();
    // Back in the normal state while the frame drawn is still the maximised one.
    bool leavingMaximised() const;
    // `m`, the frame drawn in the normal state, is still the maximised one, not the one it had.
    bool stillMaximisedFrame(const QMargins& m) const;
    // The window manager has just brought the window back from the maximised state.
    void restoredNow();
    // Runs the Resize handler once the window is seen in its normal frame (two seconds at most).
    void resizeWhenFramed(int looks = 0);
    // Gives the window manager the caption whole (fittedTitle).
    void showTitle();
    bool titleAboveScreen() const;
    // Looks again for the frame drawn until the window is seen framed (fitToFrame): `looks` taken
    // so far in a frame, `unframed` taken before the window manager framed it.
    void watchFrame(int looks, int unframed = 0);
    // Sizes the top-level widget to this client size (fixed or not, as the border style says).
    void sizeClient(QSize client);
    void firstFocus();
    // Waits until the window manager shows the window in front (a moment at most).
    void awaitFront();
    void applyFlags();
    // Asks the X window manager for the decorations and functions of the window's border, control
    // box and buttons (_MOTIF_WM_HINTS); nothing elsewhere.
    void writeDecorations();

    QString name_;
    std::unique_ptr<Impl> d_;
    int borderStyle_ = vbSizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool keyPreview_ = false;
    unsigned backColor_ = vbButtonFace;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloadAsked_ = false;
    bool shownOnce_ = false;
    bool modal_ = false;
    Control* active_ = nullptr;
    std::vector<Control*> controls_;
    int nextTabIndex_ = 0;
    int focusHandlers_ = 0; // this form's GotFocus/LostFocus handlers running now
};

} // namespace forms
