/*
 * Reads the consultation address from the settings file and hands it to the desktop, falling back
 * on the parameters window.
 */
#include "tariff/ConsultaWeb.h"

#include "platform/forms/msgbox.h"
#include "platform/os/desktop.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/Formato.h"

namespace tariff {

QString IndirizzoConsultazione()
{
    return shared::TrimSpazi(
        shared::LeggiIni(shared::avvio.PercorsoIni, QStringLiteral("PAGINEWEB"), QStringLiteral("TARIC")));
}

bool ConsultaWeb(CollegamentiTariffa& collegamenti)
{
    if (os::apriIndirizzoWeb(IndirizzoConsultazione()))
        return true;
    forms::MsgBox(QStringLiteral("Indirizzo WEB per consultazione OnLine non indicato"), forms::vbOKOnly);
    // The address is not tried again after the parameters window closes: the caller gets false.
    collegamenti.GesParam();
    return false;
}

} // namespace tariff
