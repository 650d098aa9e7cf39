// The margins of a queue's printer on the sheet's own paper and on a landscape page: the page is
// placed within them whatever paper it goes on, turned with the page.
#include "platform/printer/pages.h"
#include "platform/printer/printers.h"
#include "support/cups.h"
#include "support/programmi.h"

#include <gtest/gtest.h>

using namespace printer;

namespace {

class MarginiCoda : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.ready())
            SARVEL_MANCA_PROGRAMMA(server.whyNot().toStdString());
        setPrinterList(nullptr);
    }
    testsupport::ServerCups server;
};

} // namespace

// The laser queue (18 points at the sides, 36 at the top and bottom) taking an A4 sheet, A4 its
// own paper: the margins hold as on any other paper; a landscape A4 has them turned a quarter
// (its top on the sheet's left edge: 36 points at its left and right, 18 at its top and bottom).
TEST_F(MarginiCoda, ALaserQueuesMarginsHoldOnTheSheetsOwnPaperAndTurnWithALandscapePage)
{
    ASSERT_TRUE(server.addDriverQueue("LJA4", "Laser A4", "drv:///sample.drv/laserjet.ppd", "A4"));
    const struct {
        const char* nome;
        PageSetup foglio;
        QMarginsF margini;
        double larghezza;
    } casi[] = {
        {"portrait", {11900, 16840, false}, QMarginsF(360, 720, 360, 720), 11900},
        {"landscape", {16840, 11900, true}, QMarginsF(720, 360, 720, 360), 16840},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto out = openQueueOutput("LJA4", [] { return QStringLiteral("EXB0004000001"); });
        out->setFont({"Roman 10cpi", "Courier New", 12, false, 144});
        ASSERT_TRUE(out->begin(c.foglio)) << out->error().toStdString();
        const QMarginsF m = out->margins();
        EXPECT_EQ(m, c.margini) << m.left() << " " << m.top() << " " << m.right() << " " << m.bottom();
        EXPECT_NEAR(out->paperWidth(), c.larghezza, 10);
        EXPECT_NEAR(out->printableWidth(), c.larghezza - c.margini.left() - c.margini.right(), 10);
    }
}
