// Placement and remembered layouts applied to windows.
#include "platform/forms/forms.h"
#include "shared/accesso/Posizione.h"
#include "support/Ditta.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// Checks how windows are placed relative to the main window and how their layout is saved and read
// back. Each test starts with a "Startup" form loaded at 1000, 500, and the expected positions are
// built from those two numbers plus the band returned by banda(). PosizionaMaschera is tried with
// and without a reference window, while SalvaLayout and LeggiLayout are run as a pair, with the
// window destroyed in between so that values can come back only from the stored row.
class FinestreTest : public testsupport::ConDitta {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startup_.Load());
        startup_.Move(1000, 500, 12000, 8000);
    }
    void TearDown() override { startup_.Unload(); }
    // The main window's caption and menu band (0 before the window system draws a frame).
    int banda() const { return startup_.Height() - startup_.ScaleHeight(); }

    forms::Form startup_{"Startup"};
};

} // namespace

TEST_F(FinestreTest, PlacedJustInsideTheMainWindow)
{
    forms::Form f("GesTab");
    f.setBorderStyle(forms::vbFixedDialog);
    ASSERT_TRUE(f.Load());
    f.Move(0, 0, 6000, 4000);
    PosizionaMaschera(f);
    EXPECT_NEAR(f.Top(), banda() + 500 - 90, 15);
    EXPECT_NEAR(f.Left(), 1000, 15);
    // A null reference stands for the main window; the third argument is added to the top, here
    // 900 twips lower.
    PosizionaMaschera(f, nullptr, 900);
    EXPECT_NEAR(f.Top(), banda() + 500 - 90 + 900, 15);

    // A reference window of its own.
    forms::Form rif("FexCorpo");
    ASSERT_TRUE(rif.Load());
    rif.Move(3000, 2000, 6000, 4000);
    PosizionaMaschera(f, &rif);
    // The band is still the main window's, even though the corner is now taken from `rif`.
    EXPECT_NEAR(f.Top(), banda() + 2000 - 90, 15);
    EXPECT_NEAR(f.Left(), 3000, 15);

    // Pulled back onto the screen when it would pass the bottom or right edge.
    rif.Move(forms::Screen::Width() - 1000, forms::Screen::Height() - 1000, 6000, 4000);
    PosizionaMaschera(f, &rif);
    // The comparison is used as 0 or 1: the bar's height is subtracted only when PosizioneBarra is
    // 0, and below its width only when it is 1.
    EXPECT_NEAR(f.Top() + f.Height(), forms::Screen::Height() - finestre.AltezzaBarra * (finestre.PosizioneBarra == 0),
                30);
    EXPECT_NEAR(f.Left() + f.Width(), forms::Screen::Width() - finestre.LarghezzaBarra * (finestre.PosizioneBarra == 1),
                30);
    f.Unload();
    rif.Unload();
}

TEST_F(FinestreTest, NoRowGivesTheDefaultPlaceAtTheMinimumSize)
{
    forms::Form f("Cercacli");
    ASSERT_TRUE(f.Load());
    // Passed by reference as the minimum size; with no stored row they also become the window's
    // size.
    int w = 11900, h = 6000;
    LeggiLayout(f, w, h);
    // The default place is 80 right of the main window's left edge: 1000 + 80.
    EXPECT_NEAR(f.Left(), 1080, 15);
    EXPECT_NEAR(f.Top(), 500 + banda() - 110, 15);
    EXPECT_NEAR(f.Width(), 11900, 15);
    EXPECT_NEAR(f.Height(), 6000, 15);
    f.Unload();

    // A fixed border keeps its own size; small minimums are raised for the caller.
    forms::Form g("CercaFido");
    g.setBorderStyle(forms::vbFixedSingle);
    ASSERT_TRUE(g.Load());
    g.Move(0, 0, 7000, 3000);
    w = 3000;
    h = 3000;
    LeggiLayout(g, w, h);
    // Both 3000s are raised, to 5000 and 4000, in the caller's variables only; the window stays
    // 7000 by 3000.
    EXPECT_EQ(w, 5000);
    EXPECT_EQ(h, 4000);
    EXPECT_NEAR(g.Width(), 7000, 15);
    EXPECT_NEAR(g.Height(), 3000, 15);
    g.Unload();
}

TEST_F(FinestreTest, SavedLayoutComesBackWiderThan32767Twips)
{
    {
        forms::Form f("CercaboM");
        ASSERT_TRUE(f.Load());
        // 40000 doesn't fit a signed 16-bit number, and the negative left must survive storage
        // too.
        f.Move(-1500, 300, 40000, 9000);
        SalvaLayout(f);
        f.Unload();
    }
    forms::Form f("CercaboM");
    ASSERT_TRUE(f.Load());
    int w = 11970, h = 6000;
    LeggiLayout(f, w, h);
    EXPECT_NEAR(f.Left(), -1500, 15);
    EXPECT_NEAR(f.Top(), 300, 15);
    EXPECT_NEAR(f.Width(), 40000, 15);
    EXPECT_NEAR(f.Height(), 9000, 15);
    f.Unload();
}

TEST_F(FinestreTest, MaximisedCloseReopensMaximisedAndRestoresTheNormalPlace)
{
    {
        forms::Form f("GesTaric");
        ASSERT_TRUE(f.Load());
        f.Move(600, 700, 9500, 6500);
        SalvaLayout(f);
        f.setWindowState(forms::vbMaximized);
        // The second save must change the state alone: the row keeps the width of 9500 from the
        // first, not that of the maximised window.
        SalvaLayout(f);
        f.Unload();
    }
    const auto riga = LeggiRigaLayout("GesTaric");
    ASSERT_TRUE(riga.has_value());
    EXPECT_EQ(riga->stato, StatoMassimizzato);
    EXPECT_NEAR(*riga->width, 9500, 15);

    forms::Form f("GesTaric");
    ASSERT_TRUE(f.Load());
    int w = 9090, h = 6000;
    LeggiLayout(f, w, h);
    EXPECT_EQ(f.WindowState(), forms::vbMaximized);
    // Back to normal: the resize step reads the layout with the flag -1.
    f.setWindowState(forms::vbNormal);
    // The stored state is still maximised, and the same call without the flag maximised the window
    // above; with -1 only the normal place and size are applied.
    LeggiLayout(f, w, h, -1);
    EXPECT_EQ(f.WindowState(), forms::vbNormal);
    EXPECT_NEAR(f.Left(), 600, 15);
    EXPECT_NEAR(f.Width(), 9500, 15);
    f.Unload();
}
