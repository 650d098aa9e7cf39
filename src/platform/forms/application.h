#pragma once
// The application object of the form kit: key and mouse delivery in the Windows order, queued
// keystrokes, the screen, twips and colours, and the report of an error that escapes a handler.

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace forms {

class Form;
class Control;

// Windows virtual-key codes as the KeyDown/KeyUp handlers see them.
enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKey9 = 57,
    vbKeyA = 65,
    vbKeyB = 66,
    vbKeyC = 67,
    vbKeyD = 68,
    vbKeyR = 82,
    vbKeyS = 83,
    vbKeyU = 85,
    vbKeyV = 86,
    vbKeyX = 88,
    vbKeyZ = 90,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6 = 117,
    vbKeyF7 = 118,
    vbKeyF8 = 119,
    vbKeyF9 = 120,
    vbKeyF10 = 121,
    vbKeyF11 = 122,
    vbKeyF12 = 123,
};

// Modifier mask of the key and mouse handlers.
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Mouse buttons of MouseDown/MouseUp.
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// Show modes.
enum ShowMode : int { vbModeless = 0, vbModal = 1 };

// Flags of Form::PopupMenu.
enum PopupMenuFlags : int { vbPopupMenuLeftAlign = 0, vbPopupMenuCenterAlign = 4, vbPopupMenuRightAlign = 8 };

// Why a form is being unloaded (QueryUnload).
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

// Mouse pointers of Screen::setMousePointer.
enum MousePointer : int { vbDefault = 0, vbArrow = 1, vbHourglass = 11 };

// ---- Queued keystrokes -------------------------------------------------------------------
// Keystrokes in the SendKeys notation ("%U" Alt+U, "+{TAB}", "{DOWN}", "^R", "{F2}", "abc"),
// queued to the window in front and handled after the current event returns.
void SendKeys(const QString& keys);

// Handles everything that is pending: queued keystrokes, queued focus changes, closes.
void DoEvents();

// ---- Handlers --------------------------------------------------------------------------
// Runs one event handler. An exception that escapes it is shown in a message box (critical
// icon, the text of the error) and the program goes on.
void runHandler(const std::function<void()>& handler);

// Text shown for an exception that escaped a handler.
QString errorText(const std::exception& e);

// Ends the program at once (no form runs its closing steps). The default exits the process;
// a test puts a function of its own in place. Returns the previous handler.
void End();
std::function<void()> setEndHandler(std::function<void()> handler);

// ---- The start-up form ----------------------------------------------------------------------
// The form the run starts with. Unloading it ends the run's event loop (QApplication::exec
// returns): after its Form_QueryUnload and Form_Unload, and after `closing`, the program's last
// step (its databases closed, its record locks released). A cancelled unload ends nothing.
// nullptr: no form ends the loop.
void setStartupForm(Form* form, std::function<void()> closing = {});
Form* startupForm();

// ---- Forms by name -------------------------------------------------------------------------
// The loaded form with this Name (case-insensitive), or nullptr.
Form* findForm(const QString& name);
// Every loaded form, in loading order.
std::vector<Form*> loadedForms();
// The form in front: the active form of the kit (the last shown or activated), or nullptr.
Form* activeForm();

// ---- Screen, twips, fonts, colours --------------------------------------------------------
struct Screen {
    static int TwipsPerPixelX(); // 15 at 96 dpi
    static int TwipsPerPixelY();
    static int Width(); // twips
    static int Height();
    static int AvailableHeight(); // twips, without the desktop's panels
    static int MousePointer();
    static void setMousePointer(int pointer); // vbDefault or vbHourglass
    // The hourglass from now until the program next waits for the user (a box, a modal window,
    // a dialog) or for events (the pointer left as it is when it is the hourglass already); the
    // windows painted as they stand (paintAsTheyStand).
    static void BusyUntilIdle();
    // `text` shown over the window in front until the program next waits for the user or for
    // events, painted at once: what a long wait is about.
    static void NoticeUntilIdle(const QString& text);
};

// Runs `f` once, when the program next waits for the user or for events: the end of the action
// at hand.
void atIdle(std::function<void()> f);

// Shows every window as it stands now, without taking any event (no timer, key or click runs):
// the paints asked for are made, and each window is sent whole to the display again, so a wait
// shows the windows whole, the box just answered gone. Called at every pause of a wait.
void paintAsTheyStand();

// ---- Waits for the user ----------------------------------------------------------------------
// Every message box, input box, modal form, popup menu and common dialog calls beforeUserWait
// with what is about to wait for the user, before it is shown or answered by a test script: the
// hourglass of BusyUntilIdle ends, and the hook, when set, is called (the tests' check that the
// program holds no lock while the user is asked). Returns the hook it replaces.
using UserWaitHook = std::function<void(const QString& what)>;
UserWaitHook setUserWaitHook(UserWaitHook hook);
void beforeUserWait(const QString& what);

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

// &HBBGGRR colour values (RGB(r,g,b) = r + g*256 + b*65536). Values with the high bit set
// (&H8000000F ...) are the system colours.
constexpr unsigned RGB(int r, int g, int b) { return unsigned(r) | (unsigned(g) << 8) | (unsigned(b) << 16); }
QColor toQColor(unsigned value);
unsigned fromQColor(const QColor& colour);
constexpr unsigned vbButtonFace = 0x8000000F;
constexpr unsigned vbWindowBackground = 0x80000005;
constexpr unsigned vbWindowText = 0x80000008;
constexpr unsigned vbButtonText = 0x80000012;
constexpr unsigned vbBlack = 0x0;
constexpr unsigned vbWhite = 0xFFFFFF;
constexpr unsigned vbRed = 0x0000FF;
constexpr unsigned vbYellow = 0x00FFFF;

// A font by its Windows name ("Courier New" is Liberation Mono, "MS Sans Serif" a sans font).
QFont makeFont(const QString& name, double points, bool bold = false);

} // namespace forms
