#include "platform/forms/msgbox.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/kit_p.h"
#include "platform/forms/testdriver.h"
#include "platform/os/traccia.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QInputDialog>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {
MsgBoxResponder* g_responder = nullptr;

struct ButtonDef {
    int answer;
    const char* caption;
};

std::vector<ButtonDef> buttonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {{vbOK, "OK"}, {vbCancel, "Annulla"}};
    case vbAbortRetryIgnore: return {{vbAbort, "Interrompi"}, {vbRetry, "Riprova"}, {vbIgnore, "Ignora"}};
    case vbYesNoCancel: return {{vbYes, "&Sì"}, {vbNo, "&No"}, {vbCancel, "Annulla"}};
    case vbYesNo: return {{vbYes, "&Sì"}, {vbNo, "&No"}};
    case vbRetryCancel: return {{vbRetry, "&Riprova"}, {vbCancel, "Annulla"}};
    default: return {{vbOK, "OK"}};
    }
}

int defaultIndex(int style)
{
    if (style & vbDefaultButton3)
        return 2;
    if (style & vbDefaultButton2)
        return 1;
    return 0;
}

// The window a box stands over: the kit's window in front (the modal one shown last, else the
// active one), which the desktop may not have made its active window yet (a box shown as a window
// opens); a dialog of the desktop's in front keeps its boxes.
QWidget* ownerOfBox()
{
    QWidget* desktop = QApplication::activeWindow();
    if (desktop && !desktop->property("forms.form").isValid())
        return desktop;
    auto& app = Application::instance();
    Form* front = !app.modalStack.empty() ? app.modalStack.back() : app.active;
    return front && front->Visible() ? front->widget() : desktop;
}

int showReal(const ShownBox& box)
{
    QMessageBox mb(ownerOfBox());
    mb.setWindowTitle(box.title);
    mb.setText(box.text);
    switch (box.buttons & 0x70) {
    case vbCritical: mb.setIcon(QMessageBox::Critical); break;
    case vbQuestion: mb.setIcon(QMessageBox::Question); break;
    case vbExclamation: mb.setIcon(QMessageBox::Warning); break;
    case vbInformation: mb.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const auto defs = buttonsOf(box.buttons);
    std::vector<QPushButton*> pushed;
    for (const auto& d : defs)
        pushed.push_back(mb.addButton(QString::fromUtf8(d.caption), QMessageBox::AcceptRole));
    const int di = std::min<int>(defaultIndex(box.buttons), int(pushed.size()) - 1);
    mb.setDefaultButton(pushed[di]);
    const auto escapeAnswer = [&]() -> QPushButton* {
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i].answer == vbCancel)
                return pushed[i];
        return defs.size() == 1 ? pushed[0] : nullptr;
    }();
    if (escapeAnswer)
        mb.setEscapeButton(escapeAnswer);
    // Wide enough for its whole title on the title bar (the desktop would cut it short).
    if (auto* grid = qobject_cast<QGridLayout*>(mb.layout())) {
        const int title = titleBarWidth(box.title, frameEstimate());
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    QPointer<QWidget> owner = mb.parentWidget();
    mb.exec();
    // The window below is the active one again, whatever the window manager's choice after the
    // box went (a box answered at once may be gone before it was ever focused), as after a form.
    if (owner && owner->property("forms.form").isValid() && owner->isVisible() && !test::headless()) {
        owner->raise();
        owner->activateWindow();
    }
    for (size_t i = 0; i < pushed.size(); ++i)
        if (mb.clickedButton() == pushed[i])
            return defs[i].answer;
    return box.defaultAnswer;
}
} // namespace

int defaultAnswerOf(int style)
{
    const auto defs = buttonsOf(style);
    const int di = std::min<int>(defaultIndex(style), int(defs.size()) - 1);
    return defs[di].answer;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    ShownBox box;
    box.title = title.isEmpty() ? QStringLiteral("SarvelEx") : title;
    box.text = prompt;
    box.buttons = style;
    box.defaultAnswer = defaultAnswerOf(style);
    // Every box, real or scripted, leaves its title and text in the program's trace.
    qCInfo(os::traccia).noquote() << "message box:" << box.title << "|" << box.text;
    beforeUserWait(QStringLiteral("message box \"") + box.text + QLatin1Char('"'));
    box.answer = g_responder ? g_responder->answer(box) : showReal(box);
    return box.answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& def)
{
    bool ok = false;
    const QString t = title.isEmpty() ? QStringLiteral("SarvelEx") : title;
    QString r;
    beforeUserWait(QStringLiteral("input box \"") + prompt + QLatin1Char('"'));
    if (g_responder)
        r = g_responder->inputAnswer(prompt, t, def, &ok);
    else
        r = QInputDialog::getText(ownerOfBox(), t, prompt, QLineEdit::Normal, def, &ok);
    return ok ? r : QString();
}

MsgBoxResponder* setMsgBoxResponder(MsgBoxResponder* r)
{
    MsgBoxResponder* prev = g_responder;
    g_responder = r;
    return prev;
}

int ScriptedResponder::answer(const ShownBox& box)
{
    ShownBox b = box;
    if (onShow)
        onShow(b);
    if (!answers_.empty()) {
        b.answer = answers_.front();
        answers_.pop_front();
    } else {
        b.answer = b.defaultAnswer;
    }
    shown_.push_back(b);
    return b.answer;
}

QString ScriptedResponder::inputAnswer(const QString& prompt, const QString& title, const QString& def, bool* ok)
{
    ShownBox b;
    b.title = title;
    b.text = prompt;
    shown_.push_back(b);
    if (inputs_.empty()) {
        if (ok)
            *ok = true;
        return def;
    }
    QString r = inputs_.front();
    inputs_.pop_front();
    if (ok)
        *ok = true;
    return r;
}

} // namespace forms
