// The windows of the pickers, the printer chooser and the background colour, rendered offscreen to
// PNG under <build>/screenshots for people to look at, with a few pixels checked.
#include "platform/forms/forms.h"
#include "platform/printer/printers.h"
#include "shared/finestre/ColorBk.h"
#include "shared/finestre/EleColli.h"
#include "shared/finestre/Fsalta.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/Tasti.h"
#include "shared/finestre/frmPRT.h"
#include "support/screenshot.h"
#include "support/tempdir.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace shared;

namespace {

// Saves the picture and gives it back as an image.
QImage salva(QWidget* w, const QString& nome) { return testsupport::screenshot(w, nome); }

// Converts along the horizontal axis; the size checks below convert heights with twipsToPixelsY.
int pixel(int twips) { return forms::twipsToPixelsX(twips); }

// Pixels of the image close to a colour.
int quanti(const QImage& img, const QRect& dove, const QColor& colore)
{
    // Counts within the rectangle, cut at the right and bottom edges of the picture. A pixel
    // counts if each channel is less than 40 away from the colour: for yellow (255, 255, 0), (216,
    // 216, 39) is taken and (215, 255, 0) is not. The margin allows for the blended edges of
    // rendered text.
    int n = 0;
    for (int y = dove.top(); y <= dove.bottom() && y < img.height(); ++y)
        for (int x = dove.left(); x <= dove.right() && x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colore.red()) < 40 && std::abs(c.green() - colore.green()) < 40 &&
                std::abs(c.blue() - colore.blue()) < 40)
                ++n;
        }
    return n;
}

} // namespace

TEST(Immagini, Fsalta)
{
    Fsalta f;
    // The limits and the type are plain fields of the form, set before Show so that they are in
    // place when the window loads.
    f.tFSmin = 1;
    f.tFSmax = 33;
    f.tFStip = "T";
    f.Show();
    f.Text1.setText("48");
    const QImage img = salva(f.canvas(), "Fsalta");
    EXPECT_EQ(f.Caption(), "POSIZIONAMENTO");
    EXPECT_EQ(img.size(), QSize(pixel(1665), forms::twipsToPixelsY(525)));
    // Two opposite corners, two pixels in, must both have the background colour, which shows that
    // it reaches across the whole window.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(128, 0, 0));
    EXPECT_EQ(img.pixelColor(img.width() - 2, img.height() - 2), QColor(128, 0, 0));
    // The label's yellow text.
    const QRect etichetta(pixel(f.Testo.Left()), pixel(f.Testo.Top()), pixel(f.Testo.Width()), pixel(f.Testo.Height()));
    // A low threshold on purpose: the number of yellow pixels depends on the font, and the check
    // only asks that some text was drawn.
    EXPECT_GT(quanti(img, etichetta, QColor(255, 255, 0)), 5);
    f.Unload();
}

TEST(Immagini, EleColli)
{
    EleColli f;
    // Negative widths align to the left, so each row has 6 characters of code, 31 of description
    // and a final letter: 38 in all, with the columns in line.
    f.ListaColli.AddItem(QStringLiteral("%1%2S").arg("CT", -6).arg("CASSA DI CARTONE", -31));
    f.ListaColli.AddItem(QStringLiteral("%1%2N").arg("VQ", -6).arg("SFUSO", -31));
    f.ListaColli.AddItem(QStringLiteral("%1%2S").arg("PX", -6).arg("PALLET", -31));
    f.Show();
    forms::DoEvents();
    const QImage img = salva(f.canvas(), "EleColli");
    EXPECT_EQ(f.Caption(), "ELENCO TIPO COLLI");
    EXPECT_EQ(f.BorderStyle(), forms::vbBSNone);
    EXPECT_EQ(img.width(), pixel(5700));
    // The test selects nothing, so the window itself must start on the first row.
    EXPECT_EQ(f.ListaColli.ListIndex(), 0);
    // The buttons across the bottom, the list above.
    EXPECT_EQ(f.Cmde[0].Caption(), "&CONFERMA");
    EXPECT_EQ(f.Cmde[1].Caption(), "&USCITA");
    // The buttons must begin below the list; 15 twips, one pixel at 96 dpi, are allowed for
    // rounding.
    EXPECT_GT(f.Cmde[0].Top(), f.ListaColli.Top() + f.ListaColli.Height() - 15);
    f.Unload();
}

TEST(Immagini, frmPRT)
{
    // Replaces the machine's printers with three known ones, so the picture is the same
    // everywhere. It must exist before the form is shown and stay alive while the form is in use.
    printer::FixedPrinters elenco({{"Laser Ufficio", "laser_ufficio"}, {"Ad Aghi", "aghi"}, {"PDF", "pdf"}}, "Ad Aghi");
    // The window takes its caption from this shared field, so it is set before the form is
    // created.
    tastiera.TitoloFinestra = "STAMPANTI";
    frmPRT f;
    f.Show();
    forms::DoEvents();
    const QImage img = salva(f.canvas(), "frmPRT");
    EXPECT_EQ(f.Caption(), "STAMPANTI");
    EXPECT_EQ(f.Frame1.Caption(), " SELEZIONA LA STAMPANTE DESIDERATA");
    EXPECT_EQ(img.size(), QSize(pixel(4990), forms::twipsToPixelsY(5730)));
    const QColor fondo = forms::toQColor(forms::vbButtonFace);
    EXPECT_EQ(img.pixelColor(1, img.height() / 2), fondo);
    EXPECT_EQ(img.pixelColor(img.width() - 2, 2), fondo);
    // "Ad Aghi" is the default printer and second in the list, so the option with index 1 must be
    // chosen.
    EXPECT_TRUE(f.Option1[1].Value());
    f.Unload();
}

TEST(Immagini, ColorBk)
{
    // The window only hosts the colour chooser: pictured without loading it.
    ColorBk f;
    const QImage img = salva(f.canvas(), "ColorBk");
    EXPECT_EQ(f.Caption(), "Sfondo");
    EXPECT_EQ(f.BorderStyle(), forms::vbBSNone);
    // The size comes from the design alone, which is why it can be checked on a form that was
    // never shown.
    EXPECT_EQ(img.size(), QSize(pixel(2070), forms::twipsToPixelsY(555)));
    EXPECT_EQ(img.pixelColor(3, 3), forms::toQColor(forms::vbButtonFace));
}
