#include "support/ciclo.h"

#include "platform/forms/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

struct RisposteReali::Stato {
    Scelta scelta;
    QTimer timer;
    QStringList titoli;
};

namespace {
int g_risposteReali = 0; // the RisposteReali alive
} // namespace

RisposteReali::RisposteReali(Scelta scelta) : d_(std::make_unique<Stato>())
{
    ++g_risposteReali;
    d_->scelta = std::move(scelta);
    d_->timer.setInterval(15);
    QObject::connect(&d_->timer, &QTimer::timeout, [s = d_.get()] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // On the screen once the window system says it is exposed: the program paints a window
        // as the exposure reaches it, whether the box came before this object or after.
        const QWindow* finestra = box->windowHandle();
        if (!finestra || !finestra->isExposed())
            return;
        const QString voluto = s->scelta(box->windowTitle(), box->text());
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(QLatin1Char('&')) == voluto) {
                s->titoli << box->windowTitle();
                b->click();
                return;
            }
    });
    d_->timer.start();
}

RisposteReali::~RisposteReali() { --g_risposteReali; }

void BoxSenzaRisposta(const QString& cosa)
{
    if (!cosa.startsWith(QLatin1String("message box ")) && !cosa.startsWith(QLatin1String("input box ")))
        return;
    if (QGuiApplication::platformName() != QLatin1String("offscreen") || g_risposteReali > 0)
        return;
    forms::MsgBoxResponder* risponde = forms::setMsgBoxResponder(nullptr);
    forms::setMsgBoxResponder(risponde);
    if (risponde)
        return;
    ADD_FAILURE() << "a " << cosa.toStdString()
                  << " shown with nobody to answer it (no scripted answer, no testsupport::RisposteReali): closed";
    // Closed once it is the modal window (its own loop runs this timer).
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogo->reject();
            timer->deleteLater();
        }
    });
    timer->start();
}

QStringList RisposteReali::titoli() const { return d_->titoli; }

bool AttendiCiclo(const std::function<bool()>& fatto, int ms)
{
    if (fatto())
        return true;
    QEventLoop ciclo;
    QTimer controllo;
    controllo.setInterval(10);
    // The look that ended the wait is the answer: a condition counted over looks (a window settled
    // on two looks in a row) is not asked again after it held.
    bool visto = false;
    QObject::connect(&controllo, &QTimer::timeout, &ciclo, [&] {
        if (!visto && fatto()) {
            visto = true;
            ciclo.quit();
        }
    });
    controllo.start();
    QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    return visto || fatto();
}

namespace {
std::atomic<void (*)()> allArresto{nullptr};
} // namespace

void AllArresto(void (*azione)()) { allArresto = azione; }

struct Sorveglianza::Stato {
    std::mutex m;
    std::condition_variable cv;
    bool finito = false;
    std::thread t;
};

Sorveglianza::Sorveglianza(int ms, const char* cosa) : d_(std::make_unique<Stato>())
{
    d_->t = std::thread([s = d_.get(), ms, testo = std::string(cosa)] {
        std::unique_lock<std::mutex> l(s->m);
        if (!s->cv.wait_for(l, std::chrono::milliseconds(ms), [s] { return s->finito; })) {
            std::fprintf(stderr, "BLOCCATO: %s non torna al ciclo degli eventi dopo %d ms\n", testo.c_str(), ms);
            std::fflush(stderr);
            if (void (*azione)() = allArresto.load())
                azione();
            std::_Exit(3);
        }
    });
}

Sorveglianza::~Sorveglianza()
{
    {
        std::lock_guard<std::mutex> l(d_->m);
        d_->finito = true;
    }
    d_->cv.notify_all();
    d_->t.join();
}

} // namespace testsupport
