#pragma once
// The entries the catalogue's tests add beside the demo company's own.
#include "shared/dati/Maniglie.h"
#include "shared/servizi/StatoAvvio.h"

#include <QString>

namespace testsupport {

// Two more export entries: MARITTIMO and STRADALE.
inline void AggiungiVociProva()
{
    shared::avvio.DbDogana->execute(QStringLiteral(
        "INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome, DicBolla, DicDistinta, DicAutorizzazione, "
        "DicSerieSemplificata, DicGgLimite, DicUtenteCod, DicUtenteDes, DicAWB, DicDay, DicDocDest, DicDocFirma, "
        "DicDocR11, DicDocR12, CmpTesta, CmpCorpo, CmpPiede) VALUES "
        "('E', 'MARITTIMO', 'ESPORTAZIONE VIA MARE', 0, 0, 'B02', '', 0, 0, '', 'N', '', 'N', 'T', 'GENOVA', 'GENOVA', "
        "'', '', ''), "
        "('E', 'STRADALE', 'ESPORTAZIONE SU STRADA', 0, 0, '', '', 15, 0, '', 'N', '', 'S', 'D', '', '', '', '', '')"));
}

} // namespace testsupport
