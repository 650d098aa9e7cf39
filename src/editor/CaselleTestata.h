#pragma once
// The boxes of the header window by name, and their rows: place, typing limit, key kind, lookup,
// the field of the header or footer record each box shows and the text it writes back.

#include "model/Modello.h"
#include "shared/finestre/RigheCaselle.h"

#include <QString>

#include <optional>

namespace editor {

// The header window's boxes, Txt(0) to Txt(68): the value is the box's index.
enum CasellaTestata : int {
    ctNostre = 0, // top line, our reference
    ctSpeditoreN, // box 2, N.: VAT number, fiscal code or special code
    ctSpeditore1, // box 2, lines 1 to 5
    ctSpeditore2,
    ctSpeditore3,
    ctSpeditore4,
    ctSpeditore5,
    ctDestinatarioN, // box 8, N.
    ctDestinatario1, // box 8, lines 1 to 5
    ctDestinatario2,
    ctDestinatario3,
    ctDestinatario4,
    ctDestinatario5,
    ctDichiaranteN, // box 14, N.
    ctDichiarante1, // box 14, lines 1 to 3
    ctDichiarante2,
    ctDichiarante3,
    ctMezzoPartenza,      // box 18, identity of the means of transport
    ctNazionePartenza,    // box 18, nationality
    ctContenitori,        // box 19
    ctMezzoFrontiera,     // box 21, identity
    ctNazioneFrontiera,   // box 21, nationality
    ctTrasportoFrontiera, // box 25
    ctTrasportoInterno,   // box 26
    ctLuogoCarico,        // box 27
    ctLuogoCaricoB,       // box 27, small box at the right end: no field
    ctUfficioUscita,      // box 29, office of exit
    ctLocalizzazione,     // box 30, location of goods
    ctUfficioA,           // box A, office of dispatch, code
    ctUfficioA1,          // box A, lines 1 to 4
    ctUfficioA2,
    ctUfficioA3,
    ctUfficioA4,
    ctFormulario, // box 1, the three parts
    ctDichiarazione,
    ctTransito,
    ctFoglio, // box 3, sheet number and number of sheets
    ctFogli,
    ctDistinta,    // box 4
    ctArticoli,    // box 5
    ctColli,       // box 6
    ctRiferimento, // box 7
    ctMerci2,      // box 9, lines 2 to 4
    ctMerci3,
    ctMerci4,
    ctPrimaDestinazione, // box 10
    ctPaeseTransazione,  // box 11
    ctElementiValore,    // box 12
    ctPAC,               // box 13
    ctPaeseSpedizione,   // box 15, name
    ctSpedizioneA,       // box 15 a, country code
    ctSpedizioneB,       // box 15 b, province
    ctDestinazioneA,     // box 17 a, country code
    ctDestinazioneB,     // box 17 b
    ctPaeseOrigine,      // box 16
    ctPaeseDestinazione, // box 17, name
    ctResa,              // box 20, delivery terms: code, place, last part
    ctResaLuogo,
    ctResaStato,
    ctMoneta, // box 22, currency and total invoiced
    ctImporto,
    ctCambio,      // box 23
    ctTransazione, // box 24
    ctFinanziari1, // box 28, lines 1 to 3
    ctFinanziari2,
    ctFinanziari3,
    ctConto,      // box 48, deferred-payment account (footer)
    ctOperazione, // box 49, first character
    ctMagazzino,  // box 49, warehouse (footer)
};

// Number of boxes of the window (Txt(0) to Txt(68)).
inline constexpr int NumeroCaselle = ctMagazzino + 1;

using CaselleTestata = shared::Caselle<CasellaTestata, model::Modello>;
using RigaTestata = CaselleTestata::Riga;
using TestiTestata = CaselleTestata::Testi;

// The rows of the 69 boxes, in box order.
const CaselleTestata& Caselle();
// The row of box i.
const RigaTestata& CasellaDi(int i);

// A total the window computed (boxes 6 and 22, box 23's rate) whose text, as its box shows it,
// the header record would not store whole: the box and the message that refuses the save.
struct TotaleNonTenuto {
    CasellaTestata casella = ctNostre;
    QString messaggio;
};
std::optional<TotaleNonTenuto> TotaleNonTenutoDi(const model::RecordTestata& t, const TestiTestata& testi);

// A box of the window that writes a text column of the header or footer record (the exporter's
// and consignee's lines filled from the party registry, another program's longer text typed over)
// whose text is longer than its field: the box and the message that says what does not fit, so
// that the header is not copied with the text cut. A stored text longer than its field that its
// box shows unchanged is no such text: it is kept as stored.
std::optional<TotaleNonTenuto> SoggettoNonTenutoDi(const model::Modello& m, const TestiTestata& testi);

// Texts of a box and of a field: R trailing blanks removed, T both sides, anything else unchanged.
QString Rifila(const QString& testo, char modo);

} // namespace editor
