// The display cases need a real X server with a window manager (tests/scripts/display.sh starts
// them): on any other Qt platform every case is skipped, and one line says why.
#include <QGuiApplication>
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

[[maybe_unused]] const ::testing::Environment* const serverX = ::testing::AddGlobalTestEnvironment(new ServerX);

} // namespace
