// Background colours of the model windows, chosen with ColorBk and kept in the settings file.
#include "platform/forms/forms.h"
#include "platform/forms/testdriver.h"
#include "shared/finestre/ColorBk.h"
#include "shared/accesso/Colori.h"
#include "shared/servizi/Ini.h"
#include "support/Ditta.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// Runs the real ColorBk window, but answers its colour dialog from risposta_ and counts the
// openings. Results are checked in three places: the colour of the window, the raw text in the
// settings file and the value ColoreBkSalvato reads back.
class ColorBkTest : public testsupport::ConDitta {
protected:
    void SetUp() override
    {
        // The answer is read when the dialog opens, so a test can change risposta_ between two
        // choices. An empty one stands for Cancel.
        dialoghi_ = std::make_unique<forms::test::ScriptedDialogs>(forms::FileDialogResponder{},
                                                                   [this](forms::ColorDialogRequest&) {
                                                                       ++aperture_;
                                                                       return risposta_;
                                                                   });
    }
    // The scripted answers refer to this fixture, so they are withdrawn while its fields still
    // exist.
    void TearDown() override { dialoghi_.reset(); }

    // Ctrl+Shift+B on a model window: ColorBk on it, shown modally.
    void scegliSfondo(forms::Form& finestra)
    {
        ColorBk c;
        // The target window must be set before Show, because the modal Show returns only when the
        // choice is over. By then ColorBk must have unloaded itself, after a choice as well as
        // after Cancel.
        c.setNomeMaschera(&finestra);
        c.Show(forms::vbModal);
        EXPECT_FALSE(c.Loaded());
    }

    QString chiave(const QString& nome) { return LeggiIni(avvio.PercorsoIni, "ColoreBk", nome); }

    std::optional<QColor> risposta_;
    int aperture_ = 0;
    std::unique_ptr<forms::test::ScriptedDialogs> dialoghi_;
};

} // namespace

TEST_F(ColorBkTest, ChosenColourIsAppliedAndKeptUnderTheWindowName)
{
    forms::Form testa("FexTesta");
    ASSERT_TRUE(testa.Load());
    risposta_ = QColor(255, 0, 0);
    scegliSfondo(testa);
    EXPECT_EQ(aperture_, 1);
    // Red is the lowest byte of the colour number, then green, then blue, so pure red is 255. The
    // file holds this number as decimal text.
    EXPECT_EQ(testa.BackColor(), 255u);
    EXPECT_EQ(chiave("FexTesta").trimmed(), "255");
    EXPECT_EQ(ColoreBkSalvato("FexTesta"), 255u);
    testa.Unload();
}

TEST_F(ColorBkTest, WhiteAndTwoWindowsKeepTheirOwn)
{
    forms::Form corpo("FexCorpo");
    forms::Form piede("FexPiede");
    ASSERT_TRUE(corpo.Load());
    ASSERT_TRUE(piede.Load());
    risposta_ = QColor(Qt::white);
    scegliSfondo(corpo);
    risposta_ = QColor(0, 128, 255);
    scegliSfondo(piede);
    // White is 255 + 255 * 256 + 255 * 65536 = 16777215. It is read after the second window was
    // saved, which shows that one entry does not overwrite the other.
    EXPECT_EQ(ColoreBkSalvato("FexCorpo"), 16777215u);
    EXPECT_EQ(ColoreBkSalvato("FexPiede"), forms::RGB(0, 128, 255));
    EXPECT_EQ(corpo.BackColor(), 16777215u);
    EXPECT_EQ(piede.BackColor(), forms::RGB(0, 128, 255));
    corpo.Unload();
    piede.Unload();
}

TEST_F(ColorBkTest, CancelChangesNothing)
{
    forms::Form tribu("FexTribu");
    ASSERT_TRUE(tribu.Load());
    // A colour unlikely to be a default, so that an unwanted reset would show.
    tribu.setBackColor(forms::RGB(1, 2, 3));
    risposta_ = std::nullopt;
    scegliSfondo(tribu);
    // Proves that the dialog did open, so the unchanged colour comes from Cancel.
    EXPECT_EQ(aperture_, 1);
    EXPECT_EQ(tribu.BackColor(), forms::RGB(1, 2, 3));
    // The raw text shows that nothing was saved; the number alone could not, since a saved black
    // is 0 too.
    EXPECT_EQ(chiave("FexTribu"), "");
    // A missing key reads as colour 0.
    EXPECT_EQ(ColoreBkSalvato("FexTribu"), 0u);
    tribu.Unload();
}
