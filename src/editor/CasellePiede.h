#pragma once
// The boxes of the footer window by name, and their rows: place, typing limit, key kind, lookup,
// the field of the model each box shows and the text it writes back.

#include "model/Modello.h"
#include "shared/finestre/RigheCaselle.h"

namespace editor {

// The footer window's boxes, Txt(0) to Txt(58): the value is the box's index.
enum CasellaPiede : int {
    cpB1 = 0, // box B, accounting data, lines 1 to 7
    cpB2,
    cpB3,
    cpB4,
    cpB5,
    cpB6,
    cpB7,
    cpObbligatoN, // box 50, principal: VAT number
    cpObbligato1, // box 50, lines 1 to 3
    cpObbligato2,
    cpObbligato3,
    cpFirma1, // box 50, signature
    cpFirma2,
    cpRappresentante, // box 50, represented by
    cpLuogo50,        // box 50, place and date
    cpPartenza1,      // box C, office of departure, lines 1 to 5
    cpPartenza2,
    cpPartenza3,
    cpPartenza4,
    cpPartenza5,
    cpTransito1, // box 51, offices of transit 1 to 6
    cpTransito2,
    cpTransito3,
    cpTransito4,
    cpTransito5,
    cpTransito6,
    cpGaranzia1, // box 52, guarantee not valid for
    cpGaranzia2,
    cpGaranziaCodice, // box 52, code (copied from the guarantee's type)
    cpDestinazione,   // box 53, office of destination
    cpLuogo54,        // box 54, place
    cpData54,         // box 54, date (the working date)
    cpDichiarante1,   // box 54, signature and name of the declarant, lines 1 to 5
    cpDichiarante2,
    cpDichiarante3,
    cpDichiarante4,
    cpDichiarante5,
    cpRisultato,  // box D, result
    cpPiombi,     // box D, seals
    cpMarche,     // box D, marks
    cpDataLimite, // box D, time limit
    cpFirmaD1,    // box D, signature, lines 1 to 4
    cpFirmaD2,
    cpFirmaD3,
    cpFirmaD4,
    cpTimbro1, // box D, stamp, lines 1 to 8
    cpTimbro2,
    cpTimbro3,
    cpTimbro4,
    cpTimbro5,
    cpTimbro6,
    cpTimbro7,
    cpTimbro8,
    cpGarTipo,    // guarantee: type
    cpGarNumero,  // identifier
    cpGarAltre,   // others
    cpGarAccesso, // access code
    cpGarUfficio, // office where it was given
    cpGarImporto, // amount
};

// Number of boxes of the window (Txt(0) to Txt(58)).
inline constexpr int NumeroCasellePiede = cpGarImporto + 1;

using CaselleFinestraPiede = shared::Caselle<CasellaPiede, model::Modello>;
using RigaPiede = CaselleFinestraPiede::Riga;

// The rows of the 59 boxes, in box order. The lines of box B (compressed or not) and the offices
// of transit (written back without gaps) are written back beside the rows.
const CaselleFinestraPiede& CasellePiede();

// A row of box B: its normal and compressed lengths.
inline constexpr int LunghezzaRiga = 35;
inline constexpr int LunghezzaRigaCompressa = 59;

} // namespace editor
