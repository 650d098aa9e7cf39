#pragma once
// Test support of the detail windows: the demo company with the article and detail state cleared,
// scripted message boxes, a fixed decimal separator and screenshots.

#include "details/Dettagli.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "shared/Posizione.h"
#include "shared/Ricerca.h"
#include "shared/Scelte.h"
#include "shared/Separatore.h"
#include "shared/Tasti.h"
#include "support/Ditta.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace aiuto {

inline void AzzeraDettagli()
{
    model::modello = {};
    details::dettagli = {};
    shared::ricerche = {};
    shared::scelte = {};
    shared::tastiera = {};
    shared::finestre = {};
}

// Demo company (or an empty one), state cleared, "." as decimal separator.
template <bool Demo>
class Ditta : public ::testing::Test {
protected:
    Ditta() { AzzeraDettagli(); }
    void SetUp() override { shared::ImpostaSeparatoreDecimale("."); }
    void TearDown() override
    {
        shared::ImpostaSeparatoreDecimale("");
        AzzeraDettagli();
    }
    testsupport::Ditta ditta{Demo};
    forms::ScriptedResponder risposte;
};
using ConDitta = Ditta<true>;
using ConDittaVuota = Ditta<false>;

// Saves the picture of the window under <build>/screenshots/NOME.png.
inline void Fotografa(forms::Form& f)
{
    const QString cartella = testsupport::buildDir() + "/screenshots";
    QDir().mkpath(cartella);
    const QImage img = f.widget()->grab().toImage();
    EXPECT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(cartella + "/" + f.Name() + ".png")) << f.Name().toStdString();
}

// A day as the date columns hold it.
inline double Giorno(const QDate& d)
{
    return double(dao::zeroDate().daysTo(d));
}

} // namespace aiuto
