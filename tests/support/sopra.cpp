/*
 * Finds the siblings stacked over a widget and fails the running test when a control appears
 * beneath one. An event filter on the application reacts to ShowToParent, asks FratelliSopra for
 * the covering names and reports them. Events are passed on in every case, so the windows behave
 * as without it.
 */
#include "support/sopra.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

QStringList FratelliSopra(const QWidget* w)
{
    QStringList sopra;
    const QWidget* genitore = w ? w->parentWidget() : nullptr;
    if (!genitore)
        return sopra;
    // children() runs from the bottom of the stack to the top, so a sibling met after `w` is drawn
    // over it.
    bool dopo = false;
    for (const QObject* o : genitore->children()) {
        if (o == w) {
            dopo = true;
            continue;
        }
        const auto* f = qobject_cast<const QWidget*>(o);
        if (!dopo || !f || f->isWindow() || f->isHidden())
            continue;
        if (f->geometry().intersects(w->geometry()))
            sopra << (f->objectName().isEmpty() ? QString::fromUtf8(f->metaObject()->className()) : f->objectName());
    }
    return sopra;
}

namespace {

class ControlliMostrati : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // ShowToParent: the widget itself was made visible, not its window.
        if (e->type() != QEvent::ShowToParent)
            return false;
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->property("forms.control").isValid() || !w->window()->isVisible())
            return false;
        const QStringList sopra = FratelliSopra(w);
        if (!sopra.isEmpty())
            ADD_FAILURE() << qPrintable(w->window()->objectName()) << ": " << qPrintable(w->objectName())
                          << " mostrato sotto " << qPrintable(sopra.join(QStringLiteral(", ")));
        return false;
    }
};

} // namespace

void SorvegliaControlliMostrati()
{
    // One filter for the whole run: installing the same object again does not report twice.
    static ControlliMostrati* s = new ControlliMostrati;
    qApp->installEventFilter(s);
}

} // namespace testsupport
