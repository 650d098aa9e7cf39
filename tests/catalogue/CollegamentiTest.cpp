// The connections of the window families up to higher libraries: every one is made at start-up.
#include "catalogue/Collegamenti.h"
#include "details/CollegamentiDettagli.h"

#include <gtest/gtest.h>

TEST(Collegamenti, OgniCollegamentoEFattoAllAvvio)
{
    catalogue::CollegaFinestre();
    for (const shared::CollegamentoBase* c : details::collegamenti().tutti())
        EXPECT_TRUE(c->pieno()) << c->nome();
}
