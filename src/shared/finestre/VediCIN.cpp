/*
 * Shows the CIN of the number typed in Numero. Entering the box resets it and FCin; leaving it
 * hands the trimmed text and Tabelle to CalcolaCin, keeps the result in Calcolato and shows its
 * CinRidazudeo in FCin. tastiera.ClicPulsante, cleared on load and set by the exit button,
 * suppresses that computation.
 */
#include "shared/finestre/VediCIN.h"

#include "shared/servizi/Formato.h"
#include "shared/accesso/Posizione.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/Tasti.h"

namespace shared {

VediCIN::VediCIN() : Form(QStringLiteral("VediCIN"))
{
    setCaption(QStringLiteral("CIN DI UN NUMERO DI 6 CIFRE"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 3255, 1005);
    Numero.setMaxLength(6);
    Numero.setFont(QStringLiteral("Courier New"), 9);
    FCin.setBackColor(0xFFFFFF);
    FCin.setBackStyle(1);
    FCin.setBorderStyle(1);
    FCin.setAlignment(forms::vbCenter);
    FCin.setFont(QStringLiteral("Courier New"), 9);
    FCin.setFontBold(true);
    TabOrder({&Numero, &Ccin});
    Numero.GotFocus = [this] { Numero_GotFocus(); };
    Numero.LostFocus = [this] { Numero_LostFocus(); };
    Ccin.Click = [this] { Ccin_Click(); };
}

void VediCIN::Form_Load()
{
    setKeyPreview(true);
    PosizionaMaschera(*this);
    tastiera.ClicPulsante = false;
}

void VediCIN::Form_KeyDown(int& KeyCode, int) { InvioTab(KeyCode); }

void VediCIN::Numero_GotFocus()
{
    Numero.setText(avvio.Spazio);
    FCin.setCaption(avvio.Spazio);
    SelezionaTesto(Numero);
}

void VediCIN::Numero_LostFocus()
{
    const QString testo = shared::TrimSpazi(Numero.Text());
    double valore = 0;
    // Text that LeggiNumero refuses, a zero or a pressed exit button leave Calcolato and FCin as
    // they were.
    if (!LeggiNumero(testo, valore) || valore == 0 || tastiera.ClicPulsante)
        return;
    Calcolato = CalcolaCin(testo, Tabelle);
    FCin.setCaption(Calcolato.CinRidazudeo);
}

void VediCIN::Ccin_Click()
{
    // Set before Unload, so that a LostFocus raised while the form closes returns without
    // computing.
    tastiera.ClicPulsante = true;
    Unload();
}

} // namespace shared
