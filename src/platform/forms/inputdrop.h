#pragma once
// Keys and clicks the window system gives while the program is busy go nowhere: none is kept for
// a window that comes after. The program's own keystrokes (SendKeys, the test driver) are not the
// window system's and pass.

#include <QObject>

class QEvent;

namespace forms {

// An application event filter that drops the user's keys, clicks, wheel turns and close requests
// while it is installed.
class InputDrop : public QObject {
public:
    // `all`: the program's own keystrokes and clicks go nowhere too (a window that takes none).
    explicit InputDrop(bool all = false) : all_(all) {}
    bool eventFilter(QObject* o, QEvent* e) override;
    // Installed on the application now.
    void install();
    // What was typed or clicked meanwhile waits in the window system's queue: it is taken now,
    // through the filter, events processed without timers for at most `ms` milliseconds; then the
    // filter comes off.
    void drainAndRemove(int ms = 50);

private:
    bool all_;
};

} // namespace forms
