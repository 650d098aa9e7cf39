// The display cases need a real X server with a window manager (tests/scripts/display.sh starts
// them): on any other Qt platform every case is skipped, and one line says why. A case that fails
// leaves the screen as it stood in SARVEL_DISPLAY_LOGS (display.sh keeps that folder's files
// with the X server's and the window manager's logs); so does a case the guard stops, one that
// crashes, and a pass display.sh stops for its time.
#include "Schermo.h"

#include "support/ciclo.h"
#include "support/figli.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

class ServerX : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            schermo::SorvegliaCrolli();
            return;
        }
        std::cout << "test_display: no X server (Qt platform \"" << QGuiApplication::platformName().toStdString()
                  << "\"): every case skipped; bash tests/scripts/display.sh runs them on one of its own" << std::endl;
        GTEST_SKIP();
    }
};

// The helper that saves the screen, made ready beforehand so that it can be started from a signal
// handler or from the guard's thread: its arguments, and the environment with SARVEL_SCHERMO naming
// the file of the case that runs (<logs>/Suite.Case.png; "no-case.png" outside the cases). Nothing
// is ready without SARVEL_DISPLAY_LOGS.
class SchermoPronto {
public:
    void Prepara(const std::string& caso)
    {
        const char* cartella = std::getenv("SARVEL_DISPLAY_LOGS");
        pronto_ = false;
        if (!cartella || !*cartella)
            return;
        variabile_ = std::string("SARVEL_SCHERMO=") + cartella + '/' + caso + ".png";
        ambiente_.clear();
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("SARVEL_SCHERMO=", 0) != 0)
                ambiente_.push_back(*e);
        ambiente_.push_back(variabile_.data());
        ambiente_.push_back(nullptr);
        argomenti_[0] = programma_.data();
        argomenti_[1] = opzione_.data();
        argomenti_[2] = nullptr;
        pronto_ = true;
    }
    // Starts the helper and waits for it, at most 15 s; only calls safe in a signal handler.
    void Scatta()
    {
        if (!pronto_)
            return;
        const pid_t pid = vfork();
        if (pid == 0) {
            execve(programma_.c_str(), argomenti_, ambiente_.data());
            _exit(127);
        }
        if (pid < 0)
            return;
        for (int i = 0; i < 300; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            const timespec pausa{0, 50'000'000};
            nanosleep(&pausa, nullptr);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

private:
    std::string programma_ = "/proc/self/exe";
    std::string opzione_ = "--figlio=schermo";
    std::string variabile_;
    std::vector<char*> ambiente_;
    char* argomenti_[3] = {};
    bool pronto_ = false;
};

SchermoPronto& Pronto()
{
    static SchermoPronto pronto;
    return pronto;
}

// At a case's first failure, the screen as it stands then.
class SchermoDelGuasto : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& t) override
    {
        caso_ = QString::fromUtf8(t.test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(t.name());
        preso_ = false;
        Pronto().Prepara(caso_.toStdString());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { Pronto().Prepara("no-case"); }
    void OnTestPartResult(const ::testing::TestPartResult& r) override
    {
        const QString cartella = qEnvironmentVariable("SARVEL_DISPLAY_LOGS");
        QScreen* schermo = QGuiApplication::primaryScreen();
        if (!r.failed() || preso_ || cartella.isEmpty() || !schermo ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        preso_ = true;
        QDir().mkpath(cartella);
        const QString file = cartella + QLatin1Char('/') + caso_ + QStringLiteral(".png");
        if (schermo->grabWindow(0).save(file))
            std::cout << "the screen at the failure: " << file.toStdString() << std::endl;
    }
    QString caso_;
    bool preso_ = false;
};

// The screen as it stands, saved to the file SARVEL_SCHERMO names: this executable started so
// while the windows of a stuck, stopped or crashed pass still stand.
[[maybe_unused]] const bool schermo = testsupport::RegistraFiglio("schermo", [] {
    const QString file = qEnvironmentVariable("SARVEL_SCHERMO");
    QScreen* s = QGuiApplication::primaryScreen();
    if (file.isEmpty() || !s || !s->grabWindow(0).save(file)) {
        std::cerr << "the screen could not be saved to \"" << file.toStdString() << "\"" << std::endl;
        return 1;
    }
    std::cout << "the screen as it stood: " << file.toStdString() << std::endl;
    return 0;
});

// Before the guard ends a stuck case: its screen, by a helper process (this one no longer returns
// to its event loop).
void SchermoDelBlocco() { Pronto().Scatta(); }

// A crash (a signal that ends the process): its screen first, while the windows still stand, then
// the signal's own end.
void AlCrollo(int segnale)
{
    const char testo[] = "test_display: ended by a signal: the screen is kept first\n";
    [[maybe_unused]] const ssize_t scritti = write(STDERR_FILENO, testo, sizeof testo - 1);
    Pronto().Scatta();
    signal(segnale, SIG_DFL);
    raise(segnale);
}

[[maybe_unused]] const ::testing::Environment* const serverX = ::testing::AddGlobalTestEnvironment(new ServerX);
[[maybe_unused]] const bool schermoDelGuasto = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SchermoDelGuasto);
    Pronto().Prepara("no-case");
    testsupport::AllArresto(SchermoDelBlocco);
    return true;
}();

} // namespace

namespace schermo {

void SorvegliaCrolli()
{
    struct sigaction azione = {};
    azione.sa_handler = AlCrollo;
    azione.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&azione.sa_mask);
    for (const int segnale : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(segnale, &azione, nullptr);
}

} // namespace schermo
