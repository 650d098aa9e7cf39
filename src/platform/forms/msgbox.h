#pragma once
// Message and input boxes with the Windows answer codes and Italian button captions. Every box
// goes through the current responder: the real dialog, or a test script.

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace forms {

// Buttons, icons and default button of a box (added together, as on Windows).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// One box as it was shown.
struct ShownBox {
    QString title;
    QString text;
    int buttons = 0;       // the whole style value
    int defaultAnswer = 0; // answer of the default button
    int answer = 0;
};

class MsgBoxResponder {
public:
    virtual ~MsgBoxResponder() = default;
    virtual int answer(const ShownBox& box) = 0;
    virtual QString inputAnswer(const QString& prompt, const QString& title, const QString& def, bool* ok)
    {
        if (ok)
            *ok = true;
        return def;
    }
};

// The answer of the default button of a style (vbOK for vbOKOnly, ...).
int defaultAnswerOf(int style);

// Shows a box and returns the answer code. An empty title shows the program's name.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Returns the typed text, or "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& def = QString());

// Replaces the responder (nullptr: the real dialogs). Returns the previous one.
MsgBoxResponder* setMsgBoxResponder(MsgBoxResponder* r);

// Test responder: answers from a script (then the default button), records every box.
class ScriptedResponder : public MsgBoxResponder {
public:
    ScriptedResponder() { previous_ = setMsgBoxResponder(this); }
    ~ScriptedResponder() override { setMsgBoxResponder(previous_); }

    void push(int answer) { answers_.push_back(answer); }
    void pushInput(const QString& text) { inputs_.push_back(text); }
    // Called for each box before it is answered (may push answers or check state).
    std::function<void(const ShownBox&)> onShow;

    const std::vector<ShownBox>& shown() const { return shown_; }
    const ShownBox& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }

    int answer(const ShownBox& box) override;
    QString inputAnswer(const QString& prompt, const QString& title, const QString& def, bool* ok) override;

private:
    MsgBoxResponder* previous_ = nullptr;
    std::deque<int> answers_;
    std::deque<QString> inputs_;
    std::vector<ShownBox> shown_;
};

} // namespace forms
