/*
 * Swallows input through an application-wide event filter, in force from install() until
 * drainAndRemove() has flushed the waiting events.
 */
#include "platform/forms/inputdrop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace forms {

bool InputDrop::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    // True ends delivery here, so the receiver never sees the event.
    case QEvent::Close: return all_ || e->spontaneous();
    default: return QObject::eventFilter(o, e);
    }
}

void InputDrop::install() { QCoreApplication::instance()->installEventFilter(this); }

void InputDrop::drainAndRemove(int ms)
{
    // Runs while the filter is still installed; socket notifications are left pending, not lost.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers, ms);
    QCoreApplication::instance()->removeEventFilter(this);
}

} // namespace forms
