#pragma once
// Controls of the form kit. Every control is a member of its form (or lives in a ControlArray),
// is placed in twips inside its container (the form's client area, a frame or a picture box),
// and raises its events through the std::function members below. Handlers run through
// runHandler: an escaping exception becomes a message box.

#include "platform/forms/application.h"

#include <QDate>
#include <QPointer>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QListView;
class QFrame;
class QDateEdit;
class QMenu;
class QFontMetrics;
class QRect;

namespace forms {

class Form;
class Control;
class Menu;
QMenu* menuOf(Menu& menu);

// Place and size in twips, relative to the container.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Something that holds controls: a form's client area, a frame, a picture box.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* canvas() const = 0; // the widget the children are placed on
    virtual Form* containerForm() = 0;   // the form it belongs to
};

// Alignment of text in labels, text boxes, check boxes and grid columns.
enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Check box values.
enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // Events. Handlers of arrays get the index through ControlArray instead.
    std::function<void()> Click, DblClick, GotFocus, LostFocus, Change;
    std::function<void(int&KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int& KeyAscii)> KeyPress; // set KeyAscii to another code or to 0 (swallow)
    std::function<void(int Button, int Shift, float X, float Y)> MouseDown, MouseUp; // X, Y twips

    const QString& Name() const { return name_; }
    int Index() const { return index_; } // -1 when not in a control array
    Form& form() const { return *form_; }
    Container& container() const { return *container_; }
    QWidget* widget() const;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1); // -1 keeps the value

    bool Enabled() const;
    void setEnabled(bool on);
    bool Visible() const; // the control's own Visible (not its container's)
    void setVisible(bool on);
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int index);
    bool TabStop() const { return tabStop_; }
    void setTabStop(bool on) { tabStop_ = on; }
    QVariant Tag() const { return tag_; }
    void setTag(const QVariant& tag) { tag_ = tag; }
    QString ToolTipText() const;
    void setToolTipText(const QString& text);

    unsigned BackColor() const { return backColor_; }
    void setBackColor(unsigned colour);
    unsigned ForeColor() const { return foreColor_; }
    void setForeColor(unsigned colour);
    QString FontName() const;
    double FontSize() const;
    bool FontBold() const;
    void setFont(const QString& name, double points);
    void setFontBold(bool bold);

    // Moves the focus here (LostFocus of the control that had it, then GotFocus). Asked for
    // inside a GotFocus/LostFocus handler, the move is queued after the current event.
    void SetFocus();
    bool hasFocus() const; // the control is the form's active control
    // True when the control can take the focus now (a focusable kind, enabled and visible).
    bool canFocus() const;
    virtual bool focusable() const { return true; } // labels, frames, lines: false

    void Refresh();

protected:
    Control(Container& parent, const QString& name, QWidget* widget, const Twips& place);
    // The colours a control of this kind has until its own are set (text boxes and lists the
    // window background, buttons, labels and containers the button face).
    void setDefaultColours(unsigned back, unsigned fore);
    void applyColours();
    // Hooks of the key delivery: the control's own handling of a typed character (after the
    // KeyPress handlers) and of a key the handlers left alone. Return true when handled.
    virtual bool typeCharacter(int keyAscii) { return false; }
    // A key the KeyDown handlers left alone, before the character it types (the control's own
    // handling of Enter, say).
    virtual void keyDown(int keyCode) {}
    // Whether Enter is typed into the control (typeCharacter with 13): a box of several lines.
    virtual bool takesEnter() const { return false; }
    // Whether a mouse release over the control raises Click (buttons and lists raise their own).
    virtual bool clickOnRelease() const { return true; }
    // The control has lost the focus (after its LostFocus handler).
    virtual void focusLeft() {}
    void raise(const std::function<void()>& event); // runs an event handler through runHandler

private:
    friend class Form;
    friend class Application;
    template <class T>
    friend class ControlArray;
    QString name_;
    int index_ = -1;
    Form* form_ = nullptr;
    Container* container_ = nullptr;
    QPointer<QWidget> widget_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool visible_ = true;
    QVariant tag_;
    unsigned backColor_ = vbWindowBackground;
    unsigned foreColor_ = vbWindowText;
};

// ---- Simple controls -----------------------------------------------------------------------

// The narrowest a text is drawn, in percent of its font's width. The windows' 8-point sans serif
// keeps a clear pixel between the strokes of "M", "W" and "m" down to four fifths of its width;
// narrower, strokes merge and letters run into each other (below three quarters a caption in
// capitals cannot be read at all).
constexpr int kNarrowestStretch = 80;

// A text as it is drawn in `width` pixels: whole in `font` when it fits; else condensed, just
// enough to fit and at most to kNarrowestStretch; beyond that, in the narrowest font, cut after
// the last whole word that fits with "…" (within the first word when none does). Labels, status
// panels and grid cells draw their texts this way, and show the whole text of one cut as its
// tooltip.
struct FittedText {
    QFont font;
    QString text;
    bool cut = false;
};
FittedText fitText(const QFont& font, const QString& text, int width);
// `text` cut after the last whole word that fits `width` with "…" (as it is when it fits; without
// its trailing blanks, and no "…", when that fits).
QString cutAtWord(const QFontMetrics& metrics, const QString& text, int width);
// `text` with words of its middle left out for "…" so that it fits `width`: its last words kept,
// then as many of its first as fit (as cutAtWord when its last word alone does not fit).
QString cutInTheMiddle(const QFontMetrics& metrics, const QString& text, int width);
// Whether `shown` is `text` cut short: trailing blanks left out are no cut.
bool cutShort(const QString& shown, const QString& text);
QString withoutTrailingBlanks(const QString& text);

// The lines of a wrapped caption as the desktop wraps it: a word that does not fit starts a new
// line, a word wider than a line is cut where the line ends, and blanks are kept: a run of blanks
// fills the line and goes on at the start of the next one (captions lay words out that way).
// advance measures a piece of text in the same unit as width.
QStringList wrapKeepingBlanks(const QString& text, int width, const std::function<int(const QString&)>& advance);

class Label : public Control {
public:
    Label(Container& parent, const QString& name, const Twips& place, const QString& caption = {});
    QString Caption() const;
    void setCaption(const QString& caption); // "&&" shows one "&"
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    void setBackStyle(int style);   // 0 transparent, 1 opaque
    void setBorderStyle(int style); // 0 none, 1 fixed single
    void setWordWrap(bool on);
    bool focusable() const override { return false; }
    QLabel* label() const;
    // The caption does not show whole in the label as it stands: it is cut at a word with "…",
    // and the whole caption is shown as the label's tooltip (when it has none of its own).
    bool Cut() const;
    // The caption as it is drawn, its lines joined by "\n".
    QString Shown() const;
    // Where the first `word` of a caption drawn word by word (wrapped) lies, in the label's
    // pixels (null when not drawn so).
    QRect WordRect(const QString& word) const;
    // A caption cut keeps its last words too, the words in its middle giving way ("BOLLA DI…
    // FOGLIO BASE"): for labels in a column whose captions differ only at their ends.
    void setCutInTheMiddle(bool on);
    // A caption cut in its own font at the last character that fits, with "…" (a short column
    // of long names: no half-empty label, no row condensed apart); the middle cut comes first.
    void setCutAtCharacter(bool on);

private:
    QString caption_;
    int alignment_ = vbLeftJustify;
};

// Single-line text box. MaxLength limits typing and pasting only: text set by code and a
// lowered limit never cut the text. It counts characters as a text column stores them
// (os::storedLength), so what the box takes its column takes.
class TextBox : public Control {
public:
    TextBox(Container& parent, const QString& name, const Twips& place, const QString& text = {});
    QString Text() const;
    void setText(const QString& text); // raises Change when the text differs
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length); // 0 = no limit
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length); // cut at the end of the text
    QString SelText() const;
    void setSelText(const QString& text);
    bool Locked() const;
    void setLocked(bool on);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    void setPasswordChar(const QString& ch);
    // A change the user makes (typed, pasted, dropped) is not made, the box keeping its text, when
    // `accepts(before, after)` refuses it; text set by the program passes as it is.
    void setInputCheck(std::function<bool(const QString& before, const QString& after)> accepts);
    // Each character the user puts in (typed, pasted, dropped) passes `filter` (a character code;
    // it gives the character kept, 0 refusing it): a change with a refused character is not made.
    // A change past MaxLength keeps what fits, cut at whole characters.
    void setCharacterFilter(std::function<int(int keyAscii)> filter);
    QLineEdit* lineEdit() const;
    // Without the focus, the text is wider than the box: seen from its first character, it ends at
    // the box's right edge with the cut mark "…" (drawn over the characters there). A box that
    // holds its MaxLength places but not the mark after them shows the places, the mark condensed
    // into the room they leave.
    bool Cut() const;
    // The text as drawn: the characters before the mark and the mark when cut, else the text.
    QString Shown() const;
    // A box of a fixed-pitch font shows its MaxLength characters whole with the caret, and a longer
    // text set by the program its MaxLength characters and the cut mark: its font (as set, its
    // size and bold kept) condensed just enough, at most to kNarrowestStretch; a box too narrow
    // even then keeps that face and is made wider by its window. Called once the box's font, size,
    // border and length are set.
    void showWholeLength();

protected:
    bool typeCharacter(int keyAscii) override;
    // A box without the focus shows its text from the first character, with no selection.
    void focusLeft() override;

private:
    int maxLength_ = 0;
    int alignment_ = vbLeftJustify;
};

// Command button: never a default button; Esc never presses it. "&X" in the caption answers
// Alt+X. Enter or Space on the focused button presses it.
class CommandButton : public Control {
public:
    CommandButton(Container& parent, const QString& name, const Twips& place, const QString& caption = {});
    QString Caption() const;
    void setCaption(const QString& caption);
    void setValue(bool pressed); // true: runs Click, as a press does
    QPushButton* button() const;

protected:
    bool clickOnRelease() const override { return false; }
};

class CheckBox : public Control {
public:
    CheckBox(Container& parent, const QString& name, const Twips& place, const QString& caption = {});
    QString Caption() const;
    void setCaption(const QString& caption);
    int Value() const;
    void setValue(int value); // raises Click when the value changes, as the user's click does
    QCheckBox* checkBox() const;

protected:
    bool clickOnRelease() const override { return false; }

private:
    int value_ = vbUnchecked;
    bool settingValue_ = false;
};

// Option buttons of one container exclude each other.
class OptionButton : public Control {
public:
    OptionButton(Container& parent, const QString& name, const Twips& place, const QString& caption = {});
    QString Caption() const;
    void setCaption(const QString& caption);
    bool Value() const;
    void setValue(bool on); // true raises Click (and clears the others of the container)
    QRadioButton* radioButton() const;

protected:
    bool clickOnRelease() const override { return false; }

private:
    bool settingValue_ = false;
};

// Items of the list controls: sorted insertion and a long of item data per item, as Windows.
enum ComboStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

class ComboBox : public Control {
public:
    ComboBox(Container& parent, const QString& name, const Twips& place, int style = vbComboDropdown);
    int Style() const { return style_; }
    void AddItem(const QString& item, int index = -1); // sorted lists ignore the index
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    int ListIndex() const;
    void setListIndex(int index); // -1 none; raises Click when it changes
    QString List(int index) const;
    void setList(int index, const QString& item);
    long ItemData(int index) const;
    void setItemData(int index, long data);
    int NewIndex() const { return newIndex_; } // index of the last item added
    bool Sorted() const { return sorted_; }
    void setSorted(bool on) { sorted_ = on; }
    QString Text() const;
    void setText(const QString& text); // dropdown list: selects the item with that text
    bool Locked() const;
    void setLocked(bool on);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QComboBox* comboBox() const;
    // The current text as the closed box draws it (a drop-down list's condensed or cut to fit, as
    // a label's), and whether it is cut there.
    QString Shown() const;
    bool Cut() const;

protected:
    bool clickOnRelease() const override { return false; }

private:
    int style_;
    bool sorted_ = false;
    int newIndex_ = -1;
    bool quiet_ = false;
};

class ListBox : public Control {
public:
    ListBox(Container& parent, const QString& name, const Twips& place);
    void AddItem(const QString& item, int index = -1); // sorted lists ignore the index
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    int ListIndex() const;
    void setListIndex(int index); // -1 none; raises Click when it changes
    QString List(int index) const;
    void setList(int index, const QString& item);
    long ItemData(int index) const;
    void setItemData(int index, long data);
    int NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void setSorted(bool on) { sorted_ = on; } // before the first AddItem
    bool Selected(int index) const;
    void setSelected(int index, bool on);
    int SelCount() const;
    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode); // 0 none, 1 simple, 2 extended
    int TopIndex() const;
    void setTopIndex(int index);
    QString Text() const; // text of the selected item, "" for none
    // Replaces every item with `items` at once: item data 0, none selected, the first shown; no
    // Click. A sorted list puts them in its order (`inOrder`: they are in it already). With
    // `replaced`, the texts of the rows replaced are added to it instead of freed, for their
    // storage to hold the next rows.
    void setItems(QStringList items, bool inOrder = false, QStringList* replaced = nullptr);
    // A long list read a page at a time as it is shown, from either end. `pages(from, backward,
    // count)` gives at most `count` rows after the row whose key is `from` (null: from the first
    // row) or, with `backward`, before it (null: from the last row), nearest first; fewer at the
    // list's end. `first` are its first rows. The list reads on when its first or last row comes
    // into view (scrolling, keys) or `fetchMore` is called; End and Home read the last or first
    // rows from that end; the rows held stay bounded (those far from the rows shown are let go
    // and read again when they come back). Rows out of the list's order make it read every row
    // at once and put them in order. Any other change of the items ends the reading.
    struct Row {
        QString text;
        QVariant key;
    };
    using Pages = std::function<QList<Row>(const QVariant& from, bool backward, int count)>;
    void setItems(QList<Row> first, Pages pages);
    bool canFetchMore() const { return pages_ && !endHeld_; }
    // Reads up to `count` more rows after the last one held (every row left with a negative
    // count, all of them then held); the rows added.
    int fetchMore(int count);
    // The rows held are the list's first and last ones (false while rows before or after them
    // are still to read).
    bool startHeld() const { return startHeld_; }
    bool endHeld() const { return endHeld_; }
    // At most this many rows are held while the list is read a page at a time.
    static constexpr int MaxHeldRows = 2000;
    // Reading a page at a time: the rows before the first held; the last or first rows read again
    // from their end (End, Home).
    int fetchBefore(int count);
    void readFromEnd(bool last);
    // Rows the list shows at a time, at its present height.
    int visibleRows() const;
    QListView* listView() const;

protected:
    bool clickOnRelease() const override { return false; }

private:
    class Model;
    // Rows of a page in the list's order (after `before` and before `after` when given).
    bool inOrder(const QList<Row>& rows) const;
    void readAll();         // rows out of order: every row at once, sorted; the reading ends
    void letGo(bool above); // the rows held beyond the bound, far from those shown
    void endReading();
    Model* model_;
    Pages pages_;
    bool startHeld_ = true, endHeld_ = true;
    bool moving_ = false; // the rows held change: the view's moves read nothing
    quint64 reading_ = 0; // changes with every change of the items
    bool sorted_ = false;
    int newIndex_ = -1;
    int multiSelect_ = 0;
    bool quiet_ = false;
};

// The order of sorted lists and combos: case-insensitive, then as written.
bool sortsBefore(const QString& a, const QString& b);

class Frame : public Control, public Container {
public:
    Frame(Container& parent, const QString& name, const Twips& place, const QString& caption = {});
    QString Caption() const;
    void setCaption(const QString& caption);
    void setBorderStyle(int style); // 0 none, 1 fixed single
    bool focusable() const override { return false; }
    QWidget* canvas() const override;
    Form* containerForm() override { return &Control::form(); }

private:
    QString caption_;
};

class PictureBox : public Control, public Container {
public:
    PictureBox(Container& parent, const QString& name, const Twips& place);
    void setBorderStyle(int style); // 0 none, 1 fixed single
    bool focusable() const override { return false; }
    QWidget* canvas() const override;
    Form* containerForm() override { return &Control::form(); }
};

// A line from (X1,Y1) to (X2,Y2) in twips of its container.
class Line : public Control {
public:
    Line(Container& parent, const QString& name, int x1, int y1, int x2, int y2);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void setCoordinates(int x1, int y1, int x2, int y2);
    unsigned BorderColor() const { return borderColor_; }
    void setBorderColor(unsigned colour);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    bool focusable() const override { return false; }
    void paint(QWidget* w); // used by the line's widget

private:
    int x1_, y1_, x2_, y2_;
    unsigned borderColor_ = vbBlack;
    int borderWidth_ = 1;
};

// Status bar docked at the bottom of the form's client area, with panels (1-based).
class StatusBar : public Control {
public:
    StatusBar(Container& parent, const QString& name);
    // Adds a panel of this width in twips (0: takes the room that is left).
    int addPanel(int widthTwips = 0, const QString& text = {});
    int PanelCount() const;
    QString PanelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    void setPanelAlignment(int panel, int alignment);
    QString SimpleText() const { return simpleText_; }
    void setSimpleText(const QString& text); // shown across the bar when panels are off
    void setShowPanels(bool on);
    bool focusable() const override { return false; }
    void relayout();

private:
    struct Panel {
        QLabel* label;
        int width;
    };
    std::vector<Panel> panels_;
    QLabel* simple_ = nullptr;
    QString simpleText_;
    bool showPanels_ = true;
};

// Date picker (dd/mm/yyyy). Value() is null when the check box is cleared (CheckBox on).
class DTPicker : public Control {
public:
    DTPicker(Container& parent, const QString& name, const Twips& place);
    QDate Value() const;
    void setValue(const QDate& date); // raises Change when it differs
    void setMinDate(const QDate& date);
    void setMaxDate(const QDate& date);
    QDateEdit* dateEdit() const;

protected:
    bool clickOnRelease() const override { return false; }
};

// ---- Menus -------------------------------------------------------------------------------
// A menu title on the form's menu bar (or, invisible, a pop-up menu for Form::PopupMenu), or an
// item of another menu. Caption "-" is a separator; "&X" answers Alt+X on the bar.
class Menu {
public:
    Menu(Form& form, const QString& name, const QString& caption);
    Menu(Menu& parent, const QString& name, const QString& caption);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    ~Menu();

    std::function<void()> Click;

    const QString& Name() const { return name_; }
    QString Caption() const;
    void setCaption(const QString& caption);
    bool Enabled() const;
    void setEnabled(bool on);
    bool Visible() const;
    void setVisible(bool on);
    bool Checked() const;
    void setChecked(bool on);
    void setShortcut(const QString& keys); // "Ctrl+P" ...
    void trigger();                        // runs Click as the user's choice does
    Menu* parentMenu() const { return parent_; }
    Form& form() const { return *form_; }

private:
    friend class Form;
    friend QMenu* menuOf(Menu& menu);
    void build();
    QString name_;
    Form* form_ = nullptr;
    Menu* parent_ = nullptr;
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// ---- Control arrays ---------------------------------------------------------------------
// Indexed controls sharing one name; their events carry the index.
//   ControlArray<CommandButton> cmdRt{*this, "cmdRt"};
//   cmdRt.add(0, {4050, 585, 1275, 375}, "&CONFERMA");
//   cmdRt.Click = [this](int i) { cmdRt_Click(i); };
template <class T>
class ControlArray {
public:
    ControlArray(Container& parent, const QString& name) : parent_(parent), name_(name) {}

    std::function<void(int Index)> Click, DblClick, GotFocus, LostFocus, Change;
    std::function<void(int Index, int&KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> MouseDown, MouseUp;

    // Creates element `index` (design time, or Load at run time).
    template <class... Args>
    T& add(int index, const Twips& place, Args&&... args)
    {
        auto e = std::make_unique<T>(parent_, name_, place, std::forward<Args>(args)...);
        e->index_ = index;
        T& r = *e;
        r.Click = [this, index] {
            if (Click)
                Click(index);
        };
        r.DblClick = [this, index] {
            if (DblClick)
                DblClick(index);
        };
        r.GotFocus = [this, index] {
            if (GotFocus)
                GotFocus(index);
        };
        r.LostFocus = [this, index] {
            if (LostFocus)
                LostFocus(index);
        };
        r.Change = [this, index] {
            if (Change)
                Change(index);
        };
        r.KeyDown = [this, index](int& k, int s) {
            if (KeyDown)
                KeyDown(index, k, s);
        };
        r.KeyUp = [this, index](int& k, int s) {
            if (KeyUp)
                KeyUp(index, k, s);
        };
        r.KeyPress = [this, index](int& k) {
            if (KeyPress)
                KeyPress(index, k);
        };
        r.MouseDown = [this, index](int b, int s, float x, float y) {
            if (MouseDown)
                MouseDown(index, b, s, x, y);
        };
        r.MouseUp = [this, index](int b, int s, float x, float y) {
            if (MouseUp)
                MouseUp(index, b, s, x, y);
        };
        items_[index] = std::move(e);
        return r;
    }
    // Unload of a run-time element.
    void remove(int index) { items_.erase(index); }
    bool exists(int index) const { return items_.count(index) != 0; }
    T& operator[](int index) const { return *items_.at(index); }
    int Count() const { return int(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    const QString& Name() const { return name_; }
    template <class F>
    void forEach(F&& f) const
    {
        for (auto& [i, e] : items_)
            f(*e);
    }

private:
    Container& parent_;
    QString name_;
    std::map<int, std::unique_ptr<T>> items_;
};

} // namespace forms
