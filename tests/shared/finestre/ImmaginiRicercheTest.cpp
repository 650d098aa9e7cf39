// The lookup windows on the demo company, rendered offscreen to PNG under <build>/screenshots for
// people to look at, with their captions and a few pixels checked.
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/finestre/EleCli.h"
#include "shared/finestre/GesLocalita.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/VediCIN.h"
#include "support/Ditta.h"
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace shared;
using forms::test::ModalDriver;
using forms::test::ModalWindow;

namespace {

// Pending events are handled first, so that the picture shows the window after its last repaint
// and not halfway through a change.
QImage salva(forms::Form& f, const QString& nome)
{
    forms::DoEvents();
    return testsupport::screenshot(f.canvas(), nome);
}

// The picture is the window's client area.
void dimensioni(const QImage& img, const forms::Form& f)
{
    // Form sizes are in twips and the picture in pixels, so both sides are compared after
    // conversion, each axis with its own factor. The form's name is printed on failure because
    // several tests share this check.
    EXPECT_EQ(img.width(), forms::twipsToPixelsX(f.ScaleWidth())) << f.Name().toStdString();
    EXPECT_EQ(img.height(), forms::twipsToPixelsY(f.ScaleHeight())) << f.Name().toStdString();
}

// Empties the shared search fields before and after each test. They are global, so a table name or
// a list of clients left behind would change what the next window shows.
class ImmaginiRicerche : public testsupport::ConDitta {
protected:
    void SetUp() override { ricerche = {}; }
    void TearDown() override { ricerche = {}; }
};

} // namespace

TEST_F(ImmaginiRicerche, GesTabOnTheCountries)
{
    ricerche.NomeTabella = QStringLiteral("NAZIONI");
    ricerche.RicercaDaMenu = true;
    QImage img;
    int righe = 0;
    // Row count and picture are taken while the window is up, then Unload ends the modal call. The
    // checks on them wait until RicercaTabella has returned.
    ModalWindow<GesTab> driver("GesTab", [&](GesTab& w) {
        righe = w.Lista.ListCount();
        img = salva(w, QStringLiteral("GesTab"));
        dimensioni(img, w);
        w.Unload();
    });
    RicercaTabella();
    // Stops here if the window never appeared, since the count and the picture would then still be
    // at their initial values.
    ASSERT_EQ(driver.runs(), 1);
    EXPECT_GT(righe, 5);
    EXPECT_FALSE(img.isNull());
}

TEST_F(ImmaginiRicerche, GesLocalitaOnTheLocalities)
{
    QImage img;
    int righe = 0;
    ModalWindow<GesLocalita> driver("GesLocalita", [&](GesLocalita& w) {
        righe = w.Lista.ListCount();
        img = salva(w, QStringLiteral("GesLocalita"));
        dimensioni(img, w);
        w.Unload();
    });
    // Searching by the letter M fills the list without typing, so the picture has rows in it.
    RicercaLocalita(QStringLiteral("M"));
    ASSERT_EQ(driver.runs(), 1);
    EXPECT_GT(righe, 0);
    EXPECT_FALSE(img.isNull());
}

TEST_F(ImmaginiRicerche, EleCliWithTwoParties)
{
    // The clients to show are passed through a shared array whose first used position is 1. Two
    // entries must give two rows.
    ricerche.ClientiTrovati[1] = 1;
    ricerche.ClientiTrovati[2] = 2;
    QImage img;
    int righe = 0;
    ModalWindow<EleCli> driver("EleCli", [&](EleCli& w) {
        righe = w.Lista1.ListCount();
        img = salva(w, QStringLiteral("EleCli"));
        dimensioni(img, w);
        w.Unload();
    });
    MostraEleCli();
    ASSERT_EQ(driver.runs(), 1);
    EXPECT_EQ(righe, 2);
    EXPECT_FALSE(img.isNull());
}

TEST_F(ImmaginiRicerche, VediCIN)
{
    VediCIN f;
    // Shown without a modal loop, so no driver is needed and the test keeps control between the
    // steps.
    f.Show();
    f.Numero.setText(QStringLiteral("123"));
    const QImage img = salva(f, QStringLiteral("VediCIN"));
    dimensioni(img, f);
    // What the picture shows: the number typed, no letter yet, the captions and the exit.
    EXPECT_EQ(f.Caption(), "CIN DI UN NUMERO DI 6 CIFRE");
    EXPECT_EQ(f.Numero.Text(), "123");
    // Three digits are not yet the six the caption asks for, so the letter stays a blank.
    EXPECT_EQ(f.FCin.Caption(), " ");
    EXPECT_EQ(f.Label1.Caption(), "Numero");
    EXPECT_EQ(f.Label2.Caption(), "CIN");
    EXPECT_EQ(f.Ccin.Caption(), "USCITA");
    for (const forms::Control* c :
         std::initializer_list<const forms::Control*>{&f.Label1, &f.Numero, &f.Label2, &f.FCin, &f.Ccin})
        EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    f.Unload();
}
