#pragma once
// Text box of several lines: the text wraps at the box's width and scrolls down; it is one text,
// typed and stored without line breaks (Enter never breaks the line, a pasted line break becomes
// a blank). MaxLength limits typing and pasting only, as in the single-line box.

#include "platform/forms/controls.h"

class QPlainTextEdit;

namespace forms {

class MultiLineTextBox : public Control {
public:
    MultiLineTextBox(Container& parent, const QString& name, const Twips& place, const QString& text = {});
    QString Text() const;
    void setText(const QString& text); // raises Change when the text differs
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length); // 0 = no limit
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length); // cut at the end of the text
    QString SelText() const;
    bool Locked() const;
    void setLocked(bool on);
    // Lines the text takes at the box's width.
    int LineCount() const;
    QPlainTextEdit* textEdit() const;

protected:
    bool typeCharacter(int keyAscii) override;

private:
    void insert(const QString& text);
    int maxLength_ = 0;
};

} // namespace forms
