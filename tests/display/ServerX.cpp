// The display cases need a real X server with a window manager (tests/scripts/display.sh starts
// them): on any other Qt platform every case is skipped, and one line says why. A case that fails
// leaves the screen as it stood in SARVEL_DISPLAY_LOGS (display.sh keeps that folder's files
// with the X server's and the window manager's logs); so does a case the guard stops, and a pass
// display.sh stops for its time.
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
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

class ServerX : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            return;
        std::cout << "test_display: no X server (Qt platform \"" << QGuiApplication::platformName().toStdString()
                  << "\"): every case skipped; bash tests/scripts/display.sh runs them on one of its own" << std::endl;
        GTEST_SKIP();
    }
};

// At a case's first failure, the screen as it stands then.
class SchermoDelGuasto : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& t) override
    {
        caso_ = QString::fromUtf8(t.test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(t.name());
        preso_ = false;
    }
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
// while the windows of a stuck or stopped pass still stand.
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
// to its event loop), waited for at most 5 s.
void SchermoDelBlocco()
{
    const char* cartella = std::getenv("SARVEL_DISPLAY_LOGS");
    if (!cartella || !*cartella)
        return;
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string variabile = std::string("SARVEL_SCHERMO=") + cartella + '/' +
                            (t ? std::string(t->test_suite_name()) + '.' + t->name() : std::string("blocked")) + ".png";
    std::vector<char*> ambiente;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SARVEL_SCHERMO=", 0) != 0)
            ambiente.push_back(*e);
    ambiente.push_back(variabile.data());
    ambiente.push_back(nullptr);
    std::string programma = "/proc/self/exe";
    std::string opzione = "--figlio=schermo";
    char* argomenti[] = {programma.data(), opzione.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, programma.c_str(), nullptr, nullptr, argomenti, ambiente.data()) != 0)
        return;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(50000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

[[maybe_unused]] const ::testing::Environment* const serverX = ::testing::AddGlobalTestEnvironment(new ServerX);
[[maybe_unused]] const bool schermoDelGuasto = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SchermoDelGuasto);
    testsupport::AllArresto(SchermoDelBlocco);
    return true;
}();

} // namespace
