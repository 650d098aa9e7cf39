// The CIN window driven from the keyboard, headless.
#include "shared/finestre/VediCIN.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Tasti.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace shared;
namespace ft = forms::test;

namespace {

// Drives the modal VediCIN window through simulated typing, Enter and clicks, and checks the
// letter shown and the number stored in Calcolato. Each test builds its ModalWindow driver before
// calling Show, because the modal call returns only once the driver's callback has closed the
// window by clicking Ccin. The check on runs() then proves that the callback, and so the
// expectations inside it, really ran.
class VediCINTest : public ::testing::Test {
protected:
    // Types the number, leaves the box with Enter and returns what FCin shows.
    static QString calcola(VediCIN& w, const QString& numero)
    {
        w.Numero.SetFocus();
        ft::typeText(numero);
        ft::pressKey(13);
        // Handles pending focus events first, so that the caption is read after the box has been
        // left.
        QApplication::processEvents();
        EXPECT_TRUE(w.Ccin.hasFocus()) << "Enter moves on to the next control";
        return w.FCin.Caption();
    }
};

TEST_F(VediCINTest, ShowsAnEmptyCinWhileTheTablesAreEmpty)
{
    ft::ModalWindow<VediCIN> driver("VediCIN", [&](VediCIN& w) {
        EXPECT_EQ(w.Caption(), "CIN DI UN NUMERO DI 6 CIFRE");
        EXPECT_FALSE(w.ControlBox());
        EXPECT_TRUE(w.KeyPreview());
        EXPECT_TRUE(w.Numero.hasFocus());
        EXPECT_EQ(w.Numero.Text(), " ");
        EXPECT_EQ(w.FCin.Caption(), " ");
        // An empty caption, unlike the initial single blank, shows that the calculation ran but
        // found no letter.
        EXPECT_EQ(calcola(w, "123456"), "");
        // The six digits are padded on the left with zeros to eight.
        EXPECT_EQ(w.Calcolato.NumeroCin, "00123456");
        ft::click(w.Ccin);
    });
    VediCIN w;
    w.Show(forms::vbModal);
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_TRUE(tastiera.ClicPulsante);
    EXPECT_FALSE(w.Loaded());
}

TEST_F(VediCINTest, ShowsTheLetterOfFilledTables)
{
    const QString riga = "9876543210";
    ft::ModalWindow<VediCIN> driver("VediCIN", [&](VediCIN& w) {
        EXPECT_EQ(calcola(w, "500000"), "V");
        // back in the box: cleared to one blank, and so is the letter
        w.Numero.SetFocus();
        QApplication::processEvents();
        EXPECT_EQ(w.Numero.Text(), " ");
        EXPECT_EQ(w.FCin.Caption(), " ");
        EXPECT_EQ(calcola(w, "1234567"), "F"); // a seventh digit is not taken
        EXPECT_EQ(w.Calcolato.NumeroCin, "00123456");
        ft::click(w.Ccin);
    });
    VediCIN w;
    // Each weight string holds thirty digits, the ten of riga three times over.
    w.Tabelle.PesiCin1 = riga + riga + riga;
    w.Tabelle.PesiCin2 = riga + riga + riga;
    w.Tabelle.LettereCin = "ABCDEFGHIJKLMNOPQRSTUVWX";
    w.Show(forms::vbModal);
    EXPECT_EQ(driver.runs(), 1);
}

TEST_F(VediCINTest, ZeroOrAnEmptyBoxComputesNothing)
{
    ft::ModalWindow<VediCIN> driver("VediCIN", [&](VediCIN& w) {
        EXPECT_EQ(calcola(w, "000"), " ");
        EXPECT_EQ(calcola(w, ""), " ");
        EXPECT_EQ(w.Calcolato.NumeroCin, "INTATTO");
        ft::click(w.Ccin);
    });
    VediCIN w;
    // A marker that survives only if no calculation overwrites NumeroCin.
    w.Calcolato.NumeroCin = "INTATTO";
    w.Tabelle.LettereCin = "ABCDEFGHIJKLMNOPQRSTUVWX";
    w.Show(forms::vbModal);
    EXPECT_EQ(driver.runs(), 1);
}

} // namespace
