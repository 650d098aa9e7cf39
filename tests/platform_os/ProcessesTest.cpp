// Whether a process runs a given executable.
#include "platform/os/processes.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace os;

namespace {

TEST(ProcessRuns, SameExecutableAndAliveOnly)
{
    const qint64 io = QCoreApplication::applicationPid();
    EXPECT_TRUE(processRuns(io, QCoreApplication::applicationFilePath()));
    // This process is alive, so only the differing path can make the answer false.
    EXPECT_FALSE(processRuns(io, "/bin/sh"));
    // Neither 0 nor -1 is the id of a single process, so even the right path must give false.
    EXPECT_FALSE(processRuns(0, QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(processRuns(-1, QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(processRuns(io, "/manca/programma"));
}

} // namespace
