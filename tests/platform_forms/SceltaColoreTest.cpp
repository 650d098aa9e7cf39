// The colour chooser opens with no colour taken: Enter at once chooses nothing, a colour clicked
// then confirmed comes back, and the custom colours go in and out.
#include "platform/forms/forms.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Visto {
    bool dialogo = false, okAttivo = true, apertoDopoInvio = false, okDopoScelta = false, fuocoSulTesto = false;
    QRgb iniziale = 0;
};

// The colour's text box of the chooser `d` when it holds the focus.
QLineEdit* TestoColoreColFuoco(QColorDialog* d)
{
    auto* testo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return d && testo && d->isAncestorOf(testo) && testo->text().startsWith('#') ? testo : nullptr;
}

// The real chooser, `scelta` picked in it after an Enter pressed at once (none: cancelled), once
// it stands with the focus in its colour's text box, where the chooser puts it as it opens (at
// most 10 s; then what it shows is looked at as it is). On a busy machine the chooser may stand a
// moment with the focus on another of its boxes first.
std::optional<QColor> Scegli(forms::ColorDialogRequest& richiesta, const std::optional<QColor>& scelta, Visto& v)
{
    QTimer attesa;
    QElapsedTimer tempo;
    tempo.start();
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        const bool pronto = d && d->isVisible() && TestoColoreColFuoco(d);
        if (!pronto && !tempo.hasExpired(10000))
            return;
        attesa.stop();
        v.dialogo = d != nullptr;
        if (!d) {
            if (QWidget* altro = QApplication::activeModalWidget())
                altro->close();
            return;
        }
        QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        v.okAttivo = ok->isEnabled();
        v.iniziale = d->currentColor().rgb();
        v.fuocoSulTesto = TestoColoreColFuoco(d) != nullptr;
        QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d, &invio);
        v.apertoDopoInvio = d->isVisible();
        if (!scelta) {
            d->reject();
            return;
        }
        d->setCurrentColor(*scelta);
        v.okDopoScelta = ok->isEnabled();
        ok->click();
    });
    attesa.start(10);
    return forms::ShowColor(richiesta);
}

TEST(SceltaColore, ApreSenzaColoreEInvioNonSceglieNulla)
{
    const struct {
        std::optional<QColor> scelta;
        QColor personale0;
    } casi[] = {
        {QColor(255, 255, 255), QColor(1, 1, 1)}, // white chosen; the first unmarked grey taken by a custom colour
        {QColor(255, 0, 0), QColor(0, 0, 0)},
        {std::nullopt, QColor(10, 20, 30)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.scelta ? caso.scelta->name().toStdString() : std::string("cancelled"));
        forms::ColorDialogRequest richiesta;
        richiesta.customColors[0] = caso.personale0;
        Visto v;
        const std::optional<QColor> risultato = Scegli(richiesta, caso.scelta, v);
        ASSERT_TRUE(v.dialogo);
        EXPECT_FALSE(v.okAttivo) << "no colour taken at opening";
        EXPECT_TRUE(v.apertoDopoInvio) << "Enter at once confirms nothing";
        EXPECT_TRUE(v.fuocoSulTesto) << "no focus frame on a basic colour";
        for (int i = 0; i < 48; ++i)
            EXPECT_NE(v.iniziale, QColorDialog::standardColor(i).rgb()) << "a basic colour marked: " << i;
        for (const QColor& c : richiesta.customColors)
            EXPECT_NE(v.iniziale, c.rgb()) << "a custom colour marked";
        EXPECT_EQ(richiesta.customColors[0], caso.personale0) << "the custom colours come back";
        if (caso.scelta) {
            EXPECT_TRUE(v.okDopoScelta);
            ASSERT_TRUE(risultato);
            EXPECT_EQ(risultato->rgb(), caso.scelta->rgb());
        } else {
            EXPECT_FALSE(risultato);
        }
    }
}

} // namespace
