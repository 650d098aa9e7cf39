#pragma once
// Internals of the form kit shared by its sources (not for the windows).

#include "platform/forms/form.h"

#include <optional>
#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <deque>
#include <functional>

class QComboBox;
class QEventLoop;
class QLineEdit;
class QKeyEvent;
class QMenuBar;
class QMenu;
class QVBoxLayout;

namespace forms {

// One keystroke of SendKeys or of the test driver.
struct KeyStroke {
    int keyCode = 0; // Windows key code
    int shift = 0;   // modifier mask
    QString text;    // the character typed, when any
    bool press = true;
};

class Application : public QObject {
public:
    static Application& instance();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Forms.
    std::vector<Form*> forms; // every form object alive
    Form* active = nullptr;   // the form in front for the kit
    std::vector<Form*> modalStack;
    void activate(Form* f); // Form_Activate when it becomes the kit's active form

    // Focus handlers in progress: a focus change asked for now is queued.
    int focusHandlerDepth = 0;
    // Posted work (queued keystrokes, queued focus changes), run after the current event. A focus
    // change queued for a form waits, in its turn among that form's changes, while a focus handler
    // of that form is still running: an event loop that runs inside the handler (a message box, a
    // modal window) never starts that change, nor queues it again, before the handler is over.
    struct Posted {
        std::function<void()> work;
        Form* focusOf = nullptr; // the form whose focus this changes, or nullptr
    };
    void post(std::function<void()> work, Form* focusOf = nullptr);
    // Runs the posted work that may run now; false when none could.
    bool flush();
    // Schedules a flush after the current event (when work is waiting).
    void scheduleFlush();
    std::deque<Posted> posted;
    bool flushScheduled = false;

    // Key delivery: one keystroke to a widget through the same path as the keyboard's.
    void deliver(const KeyStroke& k, QWidget* target);
    // Delivery that bypasses the kit (the key's own effect in the widget).
    void deliverRaw(QWidget* target, QEvent* event);
    int rawDepth = 0;

    // The box that a mouse press has just entered with its text selected: the press and the moves
    // of that button are not the box's (the caret stays), until the button is released.
    QPointer<QWidget> mouseEntry;

    // Presses a control as Alt+letter or Enter does: focus, then Click.
    void press(Control* c);

    std::function<void()> endHandler;

    // The start-up form and the program's closing step.
    Form* startup = nullptr;
    std::function<void()> closing;

    static Control* controlOf(QObject* o);
    static Form* formOf(QObject* o);

private:
    Application();
    bool keyPress(QWidget* w, QKeyEvent* e);
    bool keyRelease(QWidget* w, QKeyEvent* e);
};

// Calls the protected Form_ handlers for the kit.
struct FormAccess {
    static void keyDown(Form& f, int& k, int s) { f.Form_KeyDown(k, s); }
    static void keyPress(Form& f, int& k) { f.Form_KeyPress(k); }
    static void keyUp(Form& f, int& k, int s) { f.Form_KeyUp(k, s); }
    static void activate(Form& f) { f.Form_Activate(); }
    static void deactivate(Form& f) { f.Form_Deactivate(); }
    static void resize(Form& f) { f.Form_Resize(); }
    static void fitToFrame(Form& f) { f.fitToFrame(); }
    static bool leavingMaximised(const Form& f) { return f.leavingMaximised(); }
    static void restoredNow(Form& f) { f.restoredNow(); }
    static void resizeWhenFramed(Form& f) { f.resizeWhenFramed(); }
    static void showTitle(Form& f) { f.showTitle(); }
};

struct Form::Impl {
    QWidget* window = nullptr;
    QVBoxLayout* layout = nullptr;
    QWidget* canvas = nullptr;
    QMenuBar* menuBar = nullptr;
    QEventLoop* loop = nullptr;
    Control* pendingFocus = nullptr; // SetFocus before the first show
    Form* owner = nullptr;
    // The frame the client area was sized for by the last Move with a size (none before).
    bool sized = false;
    QMargins frameUsed;
    // The last size was set once the window was loaded: the outer size is the one to keep when
    // the frame drawn differs from the one expected (else the design's client area is).
    bool outerSet = false;
    // The outer height (pixels) the last Move set once the window was loaded (-1: none set).
    int outerHeight = -1;
    // A design size refitted to the frame drawn: the outer size it had in the frame expected, and
    // that frame. The window's code may have read that size before the window was framed; set
    // again, it stands for the same client area.
    QSize outerExpected;
    QMargins frameExpected;
    // The client width the last Move with a width asked for, before a fixed dialog was widened
    // for its caption (-1: none asked).
    int widthAsked = -1;
    // The caption as the window's code set it; the title bar shows it fitted (showTitle).
    QString caption;
    // The part of the caption cut in its middle when the whole does not fit the title bar.
    QString titleCut;
    // Shown and not yet seen in the frame the window manager draws: once framed, the window is
    // placed wholly on the screen again, where the frame really stands.
    bool framePending = false;
    // The frame and size the window manager last gave the window maximised (none while it has
    // not been maximised). Back in the normal state it may tell the state before the frame and
    // the size: while either is still the maximised one (two seconds at most from the state) the
    // window is still leaving the maximised state.
    std::optional<QMargins> maximisedFrame;
    QSize maximisedSize;
    QElapsedTimer restored;
    // A Resize handler waits for the normal frame (resizeWhenFramed).
    bool resizeWaiting = false;
};

// Windows key code of a Qt key (0 when unknown), and back.
int keyCodeOf(int qtKey, Qt::KeyboardModifiers mods);
int qtKeyOf(int keyCode);
int shiftOf(Qt::KeyboardModifiers mods);
Qt::KeyboardModifiers modifiersOf(int shift);
// The character of an Alt+key access key (null when the key has none).
QChar accessCharOf(int qtKey, Qt::KeyboardModifiers mods, const QString& text);
// Character code of a key event (0 when it types nothing).
int charCodeOf(int qtKey, Qt::KeyboardModifiers mods, const QString& text);

// Text without control characters (C0, DEL, C1): what typing or pasting may put into a box.
QString withoutControls(const QString& text);
// The text of a character code (a character outside the basic plane as its pair of units).
QString characterText(int code);
// What a box takes of a text put in by the user, the same whichever way it arrives (typed, Ctrl+V,
// the box's menu, Shift+Insert, the middle button, a drop): a box of one line takes the first
// line, a box of several lines the lines joined by blanks; a tab is a blank (so the box's filter
// refuses it where it refuses a blank); the other control characters go. The text comes out in
// its composed form (NFC): a letter and its accent, however typed or pasted, one way only.
QString textPutIn(const QString& text, bool severalLines);
// True when a line after the first of `text` holds something: a box of one line would lose it (a
// trailing line break, or blank lines, lose nothing).
bool linesLost(QStringView text);
// The message that refuses such a paste, shown once the change in hand is over.
inline const QString kLinesRefused = QStringLiteral("IL TESTO HA PIU' RIGHE: LA CASELLA NE CONTIENE UNA SOLA");
void refuseLines();
// Where the character that ends at `at` in `text` starts when `put`, put in at `at`, goes on with
// it (an accent, a modifier, a joiner); `at` when it begins a character of its own.
int startOfJoinedCharacter(QStringView text, int at, QStringView put);
// What fits of `put` between `head` and `tail` in a box of `maxLength` places, counted as the
// box's column stores them (os::storedLength): cut at whole characters, empty when none fits.
QString fittingPiece(QStringView head, const QString& put, QStringView tail, int maxLength);
// True when what is put in does not fit between `head` and `tail` and those two are blanks alone:
// a box the program cleared to blanks shows nothing, and what the user puts in takes their place
// wherever the caret stands (a click placed it, an arrow moved it).
bool blanksGiveWay(QStringView head, const QString& put, QStringView tail, int maxLength);
// True when a character of `text` as the reader sees it is made of several code points: an
// accent that does not compose with its letter, an emoji with its skin tone, a flag's two
// letters, emoji joined into one.
bool joinsCodePoints(QStringView text);
// `font` shaping each such character as one glyph run (a font drawing glyph by glyph draws its
// code points apart), unkerned as before.
QFont shapingWhole(QFont font);
// A text as a cell or a row draws it: in its composed form, `font` shaping the characters of
// several code points still there.
QString shownWhole(const QString& text, QFont& font);
// The box `w` draws with shapingWhole(its font) while `text()` joins code points, with its own
// font otherwise; a font set later keeps to it. joinedShapedAgain after a change of the text
// that no signal tells.
void keepJoinedShaped(QWidget* w, std::function<QString()> text);
void joinedShapedAgain(QWidget* w);
// The rows of `cb`'s list holding a character of several code points are drawn shaping it whole.
void keepItemsShaped(QComboBox* cb);
// Each character of `text` through a box's character filter (a character code in, the one kept
// out, 0 refusing it): false, the text untouched, when one is refused; a null filter keeps all.
bool filterCharacters(const std::function<int(int)>& character, QString& text);
// Filters what the user puts into a line edit (typed, pasted, dropped) through textPutIn.
void filterInput(QLineEdit* edit);
// Text set by the program in a filtered line edit passes as it is while the object lives.
class ProgramText {
public:
    explicit ProgramText(QLineEdit* edit);
    ~ProgramText();
    ProgramText(const ProgramText&) = delete;
    ProgramText& operator=(const ProgramText&) = delete;

private:
    QLineEdit* edit_;
    bool previous_ = false;
};

// The pop-up of a menu (nullptr when it has no items).
QMenu* menuOf(Menu& menu);

// Backspace in a text edit: the selection, or the character before the caret.
template <class Edit>
void eraseBack(Edit* edit)
{
    QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    edit->setTextCursor(c);
}

// The font drawing `text` within `width` pixels: `font` itself when the text fits, else narrowed
// just enough to show it whole, at most to kNarrowestStretch of its width.
QFont condensedToFit(const QFont& font, const QString& text, int width);

// The title the window manager gets for a title bar of `outerWidth` pixels (with this frame): the
// caption itself when it fits, else its words whole, each run of blanks as one blank: the window
// manager cuts what its bar cannot show, and its window lists show the whole.
QString fittedTitle(const QString& caption, int outerWidth, const QMargins& frame);
// `before` + `part` + `after` as a title bar of `outerWidth` pixels shows it whole (with this
// frame): `part` (a path) cut in its middle with "…" as far as it must, its start and end kept.
QString titleWithPartCut(const QString& before, const QString& part, const QString& after, int outerWidth,
                         const QMargins& frame);

// The cells of a grid (condensed) or the rows of a list (not: they keep their columns): a text
// wider than its cell is drawn condensed at most to kNarrowestStretch, beyond that cut at a word
// with "…" (fitText), and its whole text is the cell's tooltip.
class FittingCells : public QStyledItemDelegate {
public:
    explicit FittingCells(QObject* parent, bool condense = true);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // A list's row is no wider than the list: a longer one is cut, not scrolled to.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    FittedText fit(const QStyleOptionViewItem& opt) const;
    // The width the style leaves the cell's text.
    int room(const QStyleOptionViewItem& opt) const;
    bool condense_;
};

// The width (pixels) a title bar needs to show `caption` whole in the window manager's font, with
// this frame around the window: the caption in the application's font in bold (or the desktop's
// usual title font, sans serif 8 points bold, where that runs wider), beside it the
// window's icon and three buttons, each as wide as the bar is high and a little space (some window
// managers draw them whatever the window asks for), and a margin at each end.
int titleBarWidth(const QString& caption, const QMargins& frame);

// True while paintAsTheyStand paints (inside a wait for another program, a write perhaps half
// done): a list reads no more rows then.
bool paintingAsTheyStand();

// Windows font name to the installed family.
QString familyOf(const QString& windowsName);

} // namespace forms
