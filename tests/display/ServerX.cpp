// The display cases need a real X server with a window manager (tests/scripts/display.sh starts
// them): on any other Qt platform every case is skipped, and one line says why. A case that fails
// leaves the screen as it stood in SARVEL_DISPLAY_LOGS (display.sh keeps that folder's files
// with the X server's and the window manager's logs).
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>
#include <iostream>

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

[[maybe_unused]] const ::testing::Environment* const serverX = ::testing::AddGlobalTestEnvironment(new ServerX);
[[maybe_unused]] const bool schermoDelGuasto = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SchermoDelGuasto);
    return true;
}();

} // namespace
