#pragma once
// The real event loop in a test: message boxes answered as a user answers them, once on the screen; a
// wait on the loop; and a guard that ends the run when the program stops returning to the loop (a
// freeze fails the test instead of hanging it).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport {

// While it lives, answers every real message box shown modally (no scripted responder): once the
// box is visible and exposed on the screen, the button whose caption (without "&") `scelta` gives for the box's title
// and text is clicked.
class RisposteReali {
public:
    using Scelta = std::function<QString(const QString& titolo, const QString& testo)>;
    explicit RisposteReali(Scelta scelta);
    ~RisposteReali();
    RisposteReali(const RisposteReali&) = delete;
    RisposteReali& operator=(const RisposteReali&) = delete;
    // Titles of the boxes answered, in order.
    QStringList titoli() const;

private:
    struct Stato;
    std::unique_ptr<Stato> d_;
};

// Called before every wait for the user (forms::setUserWaitHook, by the test main): a message or
// input box that nobody can answer (no scripted responder, no RisposteReali alive, and no screen a
// user could click: offscreen) fails the case at once, naming it, and is closed as soon as it shows,
// instead of holding the run until CTest's timeout.
void BoxSenzaRisposta(const QString& cosa);

// Runs the event loop until `fatto` holds, at most `ms` milliseconds. True when it held.
bool AttendiCiclo(const std::function<bool()>& fatto, int ms);

// Ends the process with a message on stderr when the object lives longer than `ms` milliseconds;
// `AllArresto` names what it does first (called from the guard's own thread).
void AllArresto(void (*azione)());
// Ends the process with a message on stderr when the object lives longer than `ms` milliseconds.
class Sorveglianza {
public:
    Sorveglianza(int ms, const char* cosa);
    ~Sorveglianza();
    Sorveglianza(const Sorveglianza&) = delete;
    Sorveglianza& operator=(const Sorveglianza&) = delete;

private:
    struct Stato;
    std::unique_ptr<Stato> d_;
};

} // namespace testsupport
