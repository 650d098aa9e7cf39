// The program's one clock.
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Stato.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

TEST(Orologio, AFixedDayHoldsUntilTheReset)
{
    FissaOggi(QDate(2009, 7, 1));
    EXPECT_EQ(Oggi(), QDate(2009, 7, 1));
    // The fixed day is program-wide state: without this reset, later tests would still read 1 July
    // 2009.
    AzzeraStatoProgramma();
    EXPECT_EQ(Oggi(), QDate::currentDate());
}

} // namespace
