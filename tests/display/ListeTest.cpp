// On a real X server: a list or panel that a window shows after it was loaded (F4 lookups) is
// drawn over the controls it covers, so what the user sees is what takes the keys.
#include "Schermo.h"

#include "platform/printer/printers.h"
#include "printing/Stampanti.h"
#include "search/CercaboM.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "tables/AggColli.h"
#include "tables/AggNazioni.h"

namespace {

// No other control of its container is drawn over `c`: at its centre and inside its corners,
// the widget found there is `c` or one of its parts.
void InPrimoPiano(const forms::Control& c)
{
    SCOPED_TRACE(c.Name().toStdString());
    QWidget* w = c.widget();
    ASSERT_TRUE(w && w->isVisible());
    QWidget* contenitore = w->parentWidget();
    const QRect r = w->geometry();
    for (const QPoint& p : {r.center(), r.topLeft() + QPoint(3, 3), r.topRight() + QPoint(-3, 3),
                            r.bottomLeft() + QPoint(3, -3), r.bottomRight() + QPoint(-3, -3)}) {
        QWidget* trovato = contenitore->childAt(p);
        EXPECT_TRUE(trovato == w || w->isAncestorOf(trovato))
            << "at " << p.x() << "," << p.y() << ": " << (trovato ? trovato->objectName().toStdString() : "nothing");
    }
}

class Liste : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
};

TEST_F(Liste, LaListaDeiTipiColli)
{
    tables::AggColli f;
    f.Show();
    schermo::Cornice(f);
    testsupport::Guida g(f, &risposte);
    g.casella(f.Cod1, QStringLiteral("ZZ"));
    g.tasto(forms::vbKeyF4);
    ASSERT_TRUE(f.List1.Visible());
    InPrimoPiano(f.List1);
    f.Unload();
}

TEST_F(Liste, LaListaDelleValute)
{
    tables::AggNazioni f;
    f.Show();
    schermo::Cornice(f);
    testsupport::Guida g(f, &risposte);
    g.casella(f.Cod1, QStringLiteral("001"));
    g.tasto(forms::vbKeyReturn);
    g.fuoco(f.Btxt[tables::AggNazioni::cValuta]);
    g.tasto(forms::vbKeyF4);
    ASSERT_TRUE(f.List1.Visible());
    InPrimoPiano(f.List1);
    f.Unload();
}

TEST_F(Liste, LElencoDeiRegistri)
{
    search::CercaboM f;
    f.Show();
    schermo::Cornice(f);
    testsupport::Guida g(f, &risposte);
    g.fuoco(f.Btxt[30]);
    g.tasto(forms::vbKeyF4);
    ASSERT_TRUE(f.Picture1.Visible());
    InPrimoPiano(f.Picture1);
    f.Unload();
}

// The printer pairing: the font panel, shown on a double click of a line's font, over the line
// controls it lies on.
TEST_F(Liste, IlPannelloDeiFont)
{
    printer::FixedPrinters stampanti{{{"STAMPANTE AD AGHI", "aghi"}, {"Laser Ufficio", "laser_ufficio"}},
                                     QStringLiteral("Laser Ufficio")};
    int mostrata = 0;
    forms::test::ModalWindow<printing::Stampanti> finestra("Stampanti", [&](printing::Stampanti& f) {
        ++mostrata;
        schermo::SulloSchermo(f);
        forms::test::dblClick(f.lbFont[2]);
        forms::DoEvents();
        ASSERT_TRUE(f.Picture1.Visible());
        InPrimoPiano(f.Picture1);
        schermo::Foto(f, QStringLiteral("StampantiFont"));
        f.Unload();
    });
    printing::MostraStampanti();
    EXPECT_EQ(mostrata, 1);
}

} // namespace
