#pragma once
// Text box of several lines: the text wraps at the box's width and scrolls down; it is one text,
// typed and stored without line breaks (Enter never breaks the line, a pasted or dropped line break
// becomes a blank). MaxLength limits typing, pasting and dropping only, as in the single-line box.

#include "platform/forms/controls.h"

#include <functional>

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
    // Each character the user puts in (typed, pasted by Ctrl+V or the box's menu, dropped) passes
    // `filter`, as in the single-line box: a text with a character it refuses is not put in.
    void setCharacterFilter(std::function<int(int keyAscii)> filter);
    // Lines the text takes at the box's width.
    int LineCount() const;
    QPlainTextEdit* textEdit() const;

protected:
    bool typeCharacter(int keyAscii) override;

private:
    void putIn(const QString& text);
    int maxLength_ = 0;
    std::function<int(int)> character_;
};

} // namespace forms
