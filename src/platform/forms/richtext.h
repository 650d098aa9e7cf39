#pragma once
// Rich text box: a document of lines in fonts of their own, loaded from and saved to rich-text
// files (rtf.h). Positions (SelStart, SelLength) count a line break as two characters, CR LF, as
// the text does.
#include "platform/forms/controls.h"

#include <QVariant>

class QTextEdit;
class QTextCharFormat;

namespace forms {

class RichTextBox : public Control {
public:
    RichTextBox(Container& parent, const QString& name, const Twips& place);

    // Loads a rich-text file (one that begins "{\rtf"): true when done. A file of another kind or
    // one that cannot be read leaves the box as it was and gives false.
    bool LoadFile(const QString& path);
    // Writes the content as rich text, whole or not at all (os::replaceFile): each write, the sync
    // and the close checked before the file takes its name; on a failure the old file stays as it
    // was. A link at the path is replaced itself, never written through. False when the file could
    // not be written, the system's error number in `systemError`.
    bool SaveFile(const QString& path, int* systemError = nullptr) const;
    // The file last loaded or saved; "" to forget it.
    QString FileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    // The text, lines ended by CR LF; setting it gives the whole text the base font.
    QString Text() const;
    void setText(const QString& text);
    int SelStart() const;
    void setSelStart(int start); // the caret there, nothing selected
    int SelLength() const;
    void setSelLength(int length); // from SelStart, cut at the end of the text
    QString SelText() const;       // line breaks as CR LF

    // The selection's font (at the caret when nothing is selected). A property that differs
    // within the selection reads as the null QVariant (a mixed selection).
    QVariant SelFontName() const;
    QVariant SelFontSize() const;
    QVariant SelBold() const;
    QVariant SelItalic() const;
    QVariant SelStrikeThru() const;
    QVariant SelUnderline() const;
    void setSelFontName(const QString& name);
    void setSelFontSize(double points);
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelStrikeThru(bool on);
    void setSelUnderline(bool on);

    // The base font: text without a font or size of its own shows in it.
    QString BaseFontName() const;
    double BaseFontSize() const;
    void setBaseFont(const QString& name, double points);

    bool Locked() const;
    void setLocked(bool on);
    // Lines are laid out this wide (twips) and never wrap before; 0: at the box's width.
    int RightMargin() const { return rightMargin_; }
    void setRightMargin(int twips);

    QTextEdit* textEdit() const;

protected:
    bool typeCharacter(int keyAscii) override;
    bool takesEnter() const override { return true; }

private:
    // Document position of a text offset (a line break counts two) and back.
    int documentPosition(int offset) const;
    int textOffset(int position) const;
    QVariant selectionProperty(const std::function<QVariant(const QTextCharFormat&)>& property) const;
    void mergeSelection(const QTextCharFormat& format);
    QString fileName_;
    int rightMargin_ = 0;
};

} // namespace forms
