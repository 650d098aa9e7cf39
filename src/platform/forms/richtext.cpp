/*
 * Wraps a rich text edit as a form control that loads and saves RTF and lets the program read and
 * change the selection's formatting. Outside, a line break is CR LF and counts two characters; in
 * the Qt document it is one position. documentPosition and textOffset convert between the two, and
 * the selection members go through them so that their numbers match Text(). The formatting getters
 * share selectionProperty and the setters share mergeSelection. The base font is kept in the
 * document and is handed to the scratch document that LoadFile reads into.
 */
#include "platform/forms/richtext.h"

#include "platform/forms/kit_p.h"
#include "platform/forms/rtf.h"
#include "platform/os/newfile.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>

namespace forms {

namespace {
// The format that `riempi` fills in.
QTextCharFormat formatoCon(const std::function<void(QTextCharFormat&)>& riempi)
{
    // Starts empty, so a later merge changes just the properties set by riempi and leaves the
    // others as they are.
    QTextCharFormat f;
    riempi(f);
    return f;
}
} // namespace

RichTextBox::RichTextBox(Container& parent, const QString& name, const Twips& place)
    : Control(parent, name, new QTextEdit(parent.canvas()), place)
{
    QTextEdit* te = textEdit();
    // Pastes and drops handled by Qt itself come in as plain text, without their formatting.
    te->setAcceptRichText(false);
    te->setTabChangesFocus(true);
    te->setFocusPolicy(Qt::TabFocus);
    te->viewport()->setFocusPolicy(Qt::NoFocus);
    te->setUndoRedoEnabled(false);
    // Done before the signal is connected, so setting the font up raises no Change.
    setBaseFont(QStringLiteral("MS Sans Serif"), 8.25);
    QObject::connect(te, &QTextEdit::textChanged, widget(), [this] { raise(Change); });
}

QTextEdit* RichTextBox::textEdit() const { return static_cast<QTextEdit*>(widget()); }

bool RichTextBox::LoadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dati = f.readAll();
    // The file is read into a document apart: when it can't be parsed, the box keeps its content
    // and its file name.
    QTextDocument letto;
    rtf::setBaseFont(letto, BaseFontName(), BaseFontSize());
    if (!rtf::read(dati, letto))
        return false;
    QTextDocument* doc = textEdit()->document();
    doc->clear();
    QTextCursor c(doc);
    c.insertFragment(QTextDocumentFragment(&letto));
    fileName_ = path;
    setSelStart(0);
    return true;
}

bool RichTextBox::SaveFile(const QString& path, int* systemError) const
{
    // Whole or not at all: the old file stays as it was on any failure, and a link at the name is
    // replaced itself, never written through.
    const int errore = os::replaceFile(path, rtf::write(*textEdit()->document()));
    // The pointer may be null; on success it receives 0.
    if (systemError)
        *systemError = errore;
    return errore == 0;
}

QString RichTextBox::Text() const
{
    return textEdit()->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void RichTextBox::setText(const QString& text)
{
    QString t = text;
    // The pairs go first: were lone CRs replaced before them, a CR LF would become two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    textEdit()->setPlainText(t);
    setSelStart(0);
}

// Turns an offset in Text() into a document position. For "ab\r\ncd" the second block starts at
// position 3 but at offset 4, so offset 5 gives 3 + (5 - 4) = 4. Zero and negative offsets give
// the start, those past the end give the last caret position.
int RichTextBox::documentPosition(int offset) const
{
    const QTextDocument* doc = textEdit()->document();
    if (offset <= 0)
        return 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Each block before this one adds one character, since its break is two in the text and
        // one in the document.
        const int inizio = b.position() + b.blockNumber(); // the line's first character in the text
        const int lunghezza = b.length() - 1;
        if (offset <= inizio + lunghezza)
            return b.position() + (offset - inizio);
        // An offset between CR and LF goes to the start of the next line: offset 3 of "ab\r\ncd"
        // gives position 3. Past the last line, the minimum holds the result at the document's
        // end.
        if (offset < inizio + lunghezza + 2 || !b.next().isValid())
            return std::min(b.position() + lunghezza + 1, doc->characterCount() - 1);
    }
    return doc->characterCount() - 1;
}

// The inverse of documentPosition: position 3 of "ab\r\ncd", in block 1, gives offset 4.
int RichTextBox::textOffset(int position) const
{
    const QTextBlock b = textEdit()->document()->findBlock(position);
    return position + (b.isValid() ? b.blockNumber() : 0);
}

int RichTextBox::SelStart() const { return textOffset(textEdit()->textCursor().selectionStart()); }

void RichTextBox::setSelStart(int start)
{
    QTextCursor c = textEdit()->textCursor();
    c.setPosition(documentPosition(start));
    textEdit()->setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textEdit()->textCursor();
    // Both ends are converted before subtracting, so a line break inside the selection counts two,
    // as in SelText.
    return textOffset(c.selectionEnd()) - textOffset(c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textEdit()->textCursor();
    const int inizio = SelStart();
    c.setPosition(documentPosition(inizio));
    // The end is converted on its own, not added to the start's position: in "ab\r\ncd", start 1
    // with length 3 ends at offset 4, position 3, and selects "b" and the break. A negative length
    // selects nothing.
    c.setPosition(documentPosition(inizio + std::max(0, length)), QTextCursor::KeepAnchor);
    textEdit()->setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    QString t = textEdit()->textCursor().selectedText();
    // Qt marks a break between blocks in a selected text with U+2029, not with a newline.
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return t;
}

// Gives the property's value when the whole selection agrees on it, and an invalid QVariant when
// it is mixed. With no selection, the format at the caret answers.
QVariant RichTextBox::selectionProperty(const std::function<QVariant(const QTextCharFormat&)>& property) const
{
    const QTextCursor c = textEdit()->textCursor();
    if (!c.hasSelection())
        return property(c.charFormat());
    const QTextDocument* doc = textEdit()->document();
    QVariant valore;
    bool primo = true;
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid() && b.position() < c.selectionEnd();
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Fragments that only touch the selection are skipped: for a selection from 2 to 5, a
            // fragment covering 0 to 2 doesn't count, while one from 4 to 6 does.
            if (fr.position() + fr.length() <= c.selectionStart() || fr.position() >= c.selectionEnd())
                continue;
            const QVariant v = property(fr.charFormat());
            if (primo) {
                valore = v;
                primo = false;
            } else if (v != valore) {
                // The first difference settles it: the selection is mixed and the rest need not be
                // read.
                return {};
            }
        }
    }
    // A selection may hold no fragment at all, as when it covers just the break between two empty
    // lines; the caret's format then answers.
    return primo ? property(c.charFormat()) : valore;
}

QVariant RichTextBox::SelFontName() const
{
    const QString base = BaseFontName();
    return selectionProperty([base](const QTextCharFormat& f) { return QVariant(rtf::fontName(f, base)); });
}

QVariant RichTextBox::SelFontSize() const
{
    const double base = BaseFontSize();
    // A format with no size of its own reports 0, and its text is drawn in the base size.
    return selectionProperty(
        [base](const QTextCharFormat& f) { return QVariant(f.fontPointSize() > 0 ? f.fontPointSize() : base); });
}

QVariant RichTextBox::SelBold() const
{
    // Any weight above normal reads as bold, not just the one that setSelBold sets.
    return selectionProperty([](const QTextCharFormat& f) { return QVariant(f.fontWeight() > QFont::Normal); });
}
QVariant RichTextBox::SelItalic() const
{
    return selectionProperty([](const QTextCharFormat& f) { return QVariant(f.fontItalic()); });
}
QVariant RichTextBox::SelStrikeThru() const
{
    return selectionProperty([](const QTextCharFormat& f) { return QVariant(f.fontStrikeOut()); });
}
QVariant RichTextBox::SelUnderline() const
{
    return selectionProperty([](const QTextCharFormat& f) { return QVariant(f.fontUnderline()); });
}

void RichTextBox::mergeSelection(const QTextCharFormat& format)
{
    QTextCursor c = textEdit()->textCursor();
    if (c.hasSelection())
        c.mergeCharFormat(format);
    // With no selection this changes the format at the caret, which the next characters typed
    // there take.
    textEdit()->mergeCurrentCharFormat(format);
}

void RichTextBox::setSelFontName(const QString& name)
{
    mergeSelection(formatoCon([&](QTextCharFormat& f) { rtf::setFontName(f, name); }));
}
void RichTextBox::setSelFontSize(double points)
{
    mergeSelection(formatoCon([&](QTextCharFormat& f) { f.setFontPointSize(points); }));
}
void RichTextBox::setSelBold(bool on)
{
    mergeSelection(formatoCon([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }));
}
void RichTextBox::setSelItalic(bool on)
{
    mergeSelection(formatoCon([&](QTextCharFormat& f) { f.setFontItalic(on); }));
}
void RichTextBox::setSelStrikeThru(bool on)
{
    mergeSelection(formatoCon([&](QTextCharFormat& f) { f.setFontStrikeOut(on); }));
}
void RichTextBox::setSelUnderline(bool on)
{
    mergeSelection(formatoCon([&](QTextCharFormat& f) { f.setFontUnderline(on); }));
}

QString RichTextBox::BaseFontName() const { return rtf::baseFontName(*textEdit()->document()); }

double RichTextBox::BaseFontSize() const { return textEdit()->document()->defaultFont().pointSizeF(); }

void RichTextBox::setBaseFont(const QString& name, double points)
{
    // The widget's font is the document's default one (Qt passes it on at every change).
    textEdit()->setFont(makeFont(name, points));
    // Comes after the widget's font, whose change writes over the document's default font.
    rtf::setBaseFont(*textEdit()->document(), name, points);
}

bool RichTextBox::Locked() const { return textEdit()->isReadOnly(); }

void RichTextBox::setLocked(bool on)
{
    textEdit()->setReadOnly(on);
    // Must follow setReadOnly, which sets interaction flags of its own. Neither flag allows
    // editing, so Locked() stays true; unlocking brings the editing flags back through
    // setReadOnly(false).
    if (on) // the caret still moves and selects from the keyboard
        textEdit()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Sets the width, in twips, at which lines wrap whatever the width of the box; 0 or a negative
// value wraps them at the box's own width.
void RichTextBox::setRightMargin(int twips)
{
    rightMargin_ = std::max(0, twips);
    QTextEdit* te = textEdit();
    if (rightMargin_ == 0) {
        te->setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        te->setLineWrapMode(QTextEdit::FixedPixelWidth);
        te->setLineWrapColumnOrWidth(twipsToPixelsX(rightMargin_));
    }
}

bool RichTextBox::typeCharacter(int keyAscii)
{
    QTextEdit* te = textEdit();
    // A locked box consumes the keys that would change its text and does nothing with them;
    // others, such as Ctrl+C (3), return false as not handled here.
    if (te->isReadOnly())
        return keyAscii >= 32 || keyAscii == 13 || keyAscii == 8 || keyAscii == 9 || keyAscii == 22 || keyAscii == 24;
    switch (keyAscii) {
    case 13: {
        QTextCursor c = te->textCursor();
        // Replaces the selection, if there is one, with the line break.
        c.insertBlock();
        te->setTextCursor(c);
        return true;
    }
    case 8: eraseBack(te); return true;
    case 3: te->copy(); return true;
    case 24: te->cut(); return true;
    case 22: {
        // Pasted lines stay lines; other control characters are dropped.
        QString t = QApplication::clipboard()->text();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QTextCursor c = te->textCursor();
        const QStringList righe = t.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < righe.size(); ++i) {
            // Breaks go between the pieces only: "a\nb" puts in "a", a break and "b", while a text
            // ending in a newline leaves the caret on a new empty line.
            if (i)
                c.insertBlock();
            c.insertText(withoutControls(righe.at(i)).normalized(QString::NormalizationForm_C));
        }
        // textCursor() gave a copy; setting it back moves the visible caret past the pasted text.
        te->setTextCursor(c);
        return true;
    }
    default: break;
    }
    // The remaining control codes are consumed and type nothing, Ctrl+Z (26) among them, as the
    // box keeps no undo history.
    if (keyAscii < 32)
        return true;
    QTextCursor c = te->textCursor();
    c.insertText(characterText(keyAscii));
    te->setTextCursor(c);
    return true;
}

} // namespace forms
