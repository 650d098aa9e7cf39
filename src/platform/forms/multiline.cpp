/*
 * Wraps a plain text edit as a form control whose user input takes one road. Typed characters and
 * Ctrl+V arrive through typeCharacter, menu pastes and drops through PlainText, and both end in
 * putIn, which filters, joins and cuts the text before it reaches the document. Text set by the
 * program goes through setText and meets neither the filter nor the length limit. The text and the
 * selection live in the edit alone; a change of the text raises Change through the edit's own
 * signal.
 */
#include "platform/forms/multiline.h"

#include "platform/forms/kit_p.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace forms {

namespace {
// The edit whose own paste (its menu, Shift+Insert) and drops go the way Ctrl+V goes.
class PlainText : public QPlainTextEdit {
public:
    PlainText(QWidget* parent, std::function<void(const QString&)> putIn)
        : QPlainTextEdit(parent), putIn_(std::move(putIn))
    {}

protected:
    // Takes the place of Qt's own insertion, so nothing enters the document here except through
    // putIn_; data that carries no text is ignored.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && source->hasText())
            putIn_(source->text());
    }

private:
    std::function<void(const QString&)> putIn_;
};
} // namespace

MultiLineTextBox::MultiLineTextBox(Container& parent, const QString& name, const Twips& place, const QString& text)
    : Control(parent, name, new PlainText(parent.canvas(), [this](const QString& t) { putIn(t); }), place)
{
    QPlainTextEdit* te = textEdit();
    te->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    te->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    te->setTabChangesFocus(true);
    te->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    te->setFocusPolicy(Qt::TabFocus);
    te->viewport()->setFocusPolicy(Qt::NoFocus);
    // Set before textChanged is connected, so the initial text raises no Change.
    te->setPlainText(text);
    keepJoinedShaped(te, [te] { return te->toPlainText(); });
    QObject::connect(te, &QPlainTextEdit::textChanged, widget(), [this] {
        joinedShapedAgain(widget());
        raise(Change);
    });
}

QPlainTextEdit* MultiLineTextBox::textEdit() const { return static_cast<QPlainTextEdit*>(widget()); }

QString MultiLineTextBox::Text() const { return textEdit()->toPlainText(); }

// An equal text leaves the caret, the selection and the undo history alone; a different one resets
// them and puts the caret at the start.
void MultiLineTextBox::setText(const QString& text)
{
    if (text == Text())
        return;
    textEdit()->setPlainText(text);
    QTextCursor c = textEdit()->textCursor();
    c.setPosition(0);
    textEdit()->setTextCursor(c);
}

// A negative length counts as 0, no limit; text already in the box is not cut.
void MultiLineTextBox::setMaxLength(int length) { maxLength_ = std::max(0, length); }

int MultiLineTextBox::SelStart() const { return textEdit()->textCursor().selectionStart(); }

void MultiLineTextBox::setSelStart(int start)
{
    QTextCursor c = textEdit()->textCursor();
    // Moves the anchor along with the caret, so any selection is dropped.
    c.setPosition(std::clamp(start, 0, int(Text().size())));
    textEdit()->setTextCursor(c);
}

int MultiLineTextBox::SelLength() const
{
    const QTextCursor c = textEdit()->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void MultiLineTextBox::setSelLength(int length)
{
    QTextCursor c = textEdit()->textCursor();
    const int start = c.selectionStart();
    // With 10 characters and a selection starting at 7, a length of 5 is cut to 3.
    const int len = std::clamp(length, 0, int(Text().size()) - start);
    c.setPosition(start);
    c.setPosition(start + len, QTextCursor::KeepAnchor);
    textEdit()->setTextCursor(c);
}

QString MultiLineTextBox::SelText() const { return textEdit()->textCursor().selectedText(); }

bool MultiLineTextBox::Locked() const { return textEdit()->isReadOnly(); }
void MultiLineTextBox::setLocked(bool on) { textEdit()->setReadOnly(on); }

int MultiLineTextBox::LineCount() const
{
    int n = 0;
    // A block not laid out yet, or with no lines, counts as one line, so an empty box gives 1.
    for (QTextBlock b = textEdit()->document()->begin(); b.isValid(); b = b.next())
        n += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    return n;
}

void MultiLineTextBox::setCharacterFilter(std::function<int(int)> filter) { character_ = std::move(filter); }

// What the user puts in, typed, pasted or dropped: its lines joined by blanks, without control
// characters, in its composed form, each character through the box's filter, cut at the box's
// length at whole characters.
void MultiLineTextBox::putIn(const QString& text)
{
    if (textEdit()->isReadOnly())
        return;
    QString t = textPutIn(text, true);
    // One refused character drops the whole text, before the selection has been touched.
    if (!filterCharacters(character_, t))
        return;
    QTextCursor c = textEdit()->textCursor();
    const QString now = Text();
    int start = c.selectionStart();
    int end = c.selectionEnd();
    // A mark or modifier put in after a letter joins it: the two in their composed form.
    if (const int joined = startOfJoinedCharacter(now, start, t); joined < start) {
        // With "e" before the caret at 1, an acute accent put in gives joined = 0: t becomes "é"
        // and the range to replace grows back over the "e".
        t = (now.mid(joined, start - joined) + t).normalized(QString::NormalizationForm_C);
        start = joined;
    }
    // When nothing is left of t, the fitting is skipped and the insertion below only removes the
    // selection.
    if (!t.isEmpty()) {
        if (blanksGiveWay(QStringView(now).left(start), t, QStringView(now).sliced(end), maxLength_)) {
            // In a box of 5 places holding 5 blanks, an "A" typed at 2 would not fit; the range
            // becomes the whole text and the box ends up holding "A" alone.
            start = 0;
            end = int(now.size());
        }
        t = fittingPiece(QStringView(now).left(start), t, QStringView(now).sliced(end), maxLength_);
        // Leaves before the edit, so a full box keeps its selected text too.
        if (t.isEmpty())
            return;
    }
    // The first call sets the anchor, the second stretches the selection to end; insertText then
    // replaces that range in a single edit.
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.insertText(t);
    textEdit()->setTextCursor(c);
}

// The low codes are the Ctrl+letter ones: 3 copy, 22 paste, 24 cut, 26 undo, with 8 for Backspace.
// Every path returns true, also where a locked box does nothing.
bool MultiLineTextBox::typeCharacter(int keyAscii)
{
    QPlainTextEdit* te = textEdit();
    const bool ro = te->isReadOnly();
    switch (keyAscii) {
    case 8:
        // eraseBack edits through a cursor, which the read-only state does not stop, so the check
        // must stand here.
        if (!ro)
            eraseBack(te);
        return true;
    case 3: te->copy(); return true;
    case 24:
        if (ro)
            te->copy();
        else
            te->cut();
        return true;
    case 26:
        if (!ro)
            te->undo();
        return true;
    case 22: putIn(QApplication::clipboard()->text()); return true;
    default: break;
    }
    if (keyAscii < 32)
        return true; // Enter and the other control characters type nothing: no line break
    putIn(characterText(keyAscii));
    return true;
}

} // namespace forms
