// The kit's style: the focus seen on the buttons, menu separators drawn as lines alone.
#include "platform/forms/forms.h"
#include "platform/forms/kit_p.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class Pulsanti : public Form {
public:
    Pulsanti() : Form(QStringLiteral("Pulsanti"))
    {
        setCaption(QStringLiteral("PULSANTI"));
        Move(0, 0, 6000, 3000);
        TabOrder({&Testo, &Conferma, &Scelta, &Opzione});
    }
    TextBox Testo{*this, "Testo", {100, 100, 1500, 300}};
    CommandButton Conferma{*this, "Conferma", {100, 600, 1500, 375}, "&RIQUADRI"};
    CheckBox Scelta{*this, "Scelta", {100, 1100, 2500, 300}, "&Stampa su modulo"};
    OptionButton Opzione{*this, "Opzione", {100, 1500, 2500, 300}, "&Windows NT"};
    Menu Archivi{*this, "mnuArchivi", "&Archivi"};
    Menu Voce1{Archivi, "mnuVoce1", "P) Provincie"};
    Menu Linea{Archivi, "mnuLinea", "-"};
    Menu Voce2{Archivi, "mnuVoce2", "S) Operatori"};
};

QImage immagine(QWidget* w) { return w->grab().toImage(); }

} // namespace

TEST(Stile, IlPulsanteConIlFuocoSiVedeDiversoDaQuelloSenza)
{
    Pulsanti f;
    f.Show();
    DoEvents();
    for (Control* c : std::initializer_list<Control*>{&f.Conferma, &f.Scelta, &f.Opzione}) {
        SCOPED_TRACE(c->Name().toStdString());
        f.Testo.SetFocus();
        DoEvents();
        ASSERT_FALSE(c->widget()->hasFocus());
        const QImage senza = immagine(c->widget());
        // The focus moved by the program (as Alt+R and a window closing move it), no Tab pressed.
        c->SetFocus();
        DoEvents();
        ASSERT_TRUE(c->widget()->hasFocus());
        const QImage con = immagine(c->widget());
        EXPECT_NE(con, senza);
        testsupport::screenshot(f.widget(), QStringLiteral("StileFuoco") + c->Name());
    }
    f.Unload();
}

TEST(Stile, UnSeparatoreDiMenuEUnaLineaSola)
{
    Pulsanti f;
    f.Show();
    DoEvents();
    EXPECT_EQ(f.Linea.Caption(), QStringLiteral("-"));
    QMenu* kit = menuOf(f.Archivi);
    ASSERT_NE(kit, nullptr);
    // The same menu with a separator of no text: drawn alike, pixel for pixel.
    QMenu atteso;
    atteso.setFont(kit->font());
    atteso.addAction(QStringLiteral("P) Provincie"));
    atteso.addSeparator();
    atteso.addAction(QStringLiteral("S) Operatori"));
    atteso.ensurePolished();
    kit->ensurePolished();
    EXPECT_EQ(kit->sizeHint(), atteso.sizeHint());
    kit->resize(kit->sizeHint());
    atteso.resize(atteso.sizeHint());
    EXPECT_EQ(immagine(kit), immagine(&atteso));
    f.Unload();
}
