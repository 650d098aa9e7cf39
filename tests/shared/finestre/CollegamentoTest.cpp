// A connection up to a window of a higher library: a call through an empty one is a fault that
// shows, never a command that does nothing.
#include "shared/finestre/Collegamento.h"

#include <gtest/gtest.h>

TEST(Collegamento, VuotoSiVedeEPienoChiama)
{
    shared::Collegamento<int(int)> doppio{"prova: doppio"};
    EXPECT_FALSE(doppio.pieno());
    try {
        doppio(2);
        ADD_FAILURE() << "an empty connection was called";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("prova: doppio"), std::string::npos);
    }
    doppio = [](int n) { return n * 2; };
    EXPECT_TRUE(doppio.pieno());
    EXPECT_EQ(doppio(21), 42);
}
