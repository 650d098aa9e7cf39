/*
 * Loading the form runs the colour chooser, paints the window set beforehand and stores the choice
 * under its name, where ColoreBkSalvato finds it again; activation then unloads the form.
 */
#include "shared/finestre/ColorBk.h"

#include "shared/accesso/Colori.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"

namespace shared {

namespace {
const QString SezioneColoreBk = QStringLiteral("ColoreBk");
}

ColorBk::ColorBk() : Form("ColorBk")
{
    setCaption("Sfondo");
    setBorderStyle(forms::vbBSNone);
    setControlBox(false);
    setShowInTaskbar(false);
    Move(0, 0, 2070, 555);
}

void ColorBk::Form_Load()
{
    const QString risultato = ScegliColore(widget());
    // A blank answer or no window to paint leaves both the colour and the settings file untouched.
    if (risultato.trimmed().isEmpty() || !maschera_)
        return;
    maschera_->setBackColor(static_cast<unsigned>(risultato.trimmed().toLongLong()));
    ScriviIni(avvio.PercorsoIni, SezioneColoreBk, maschera_->Name(), risultato);
}

void ColorBk::Form_Activate() { Unload(); }

unsigned ColoreBkSalvato(const QString& nomeFinestra)
{
    const QString valore = NullNum(LeggiIni(avvio.PercorsoIni, SezioneColoreBk, nomeFinestra));
    // Goes through qint64 because casting a negative double straight to unsigned is undefined.
    return static_cast<unsigned>(static_cast<qint64>(valore.trimmed().toDouble()));
}

} // namespace shared
