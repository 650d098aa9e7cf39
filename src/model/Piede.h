#pragma once
// Footer of a model: boxes 48 to 54, B, C, D and the guarantee (one row of ModelloPiede).

#include "model/Colonne.h"
#include "model/Testo.h"
#include "shared/servizi/Errore.h"

#include <array>
#include <vector>

namespace model {

struct Modello;
struct TabelleModello;

struct RecordPiede {
    Testo<17> Bol48DilazioniPagamento;
    Testo<16> Bol49Magazzino;
    Testo<60> BolBDescrizione1, BolBDescrizione2, BolBDescrizione3, BolBDescrizione4, BolBDescrizione5,
        BolBDescrizione6, BolBDescrizione7;
    Testo<16> Bol50ObbligatoPiva;
    Testo<30> Bol50Descrizione1, Bol50Descrizione2;
    Testo<45> Bol50Descrizione3;
    Testo<15> Bol50Firma1, Bol50Firma2;
    Testo<37> Bol50Rappresentante;
    Testo<37> Bol50Luogo;
    Testo<23> BolCDescrizione1, BolCDescrizione2, BolCDescrizione3, BolCDescrizione4, BolCDescrizione5;
    std::array<Testo<12>, 7> Bol51Ufficio; // offices of transit 1 to 6 (element 0 not used)
    Testo<43> Bol52Garanzia;
    Testo<43> Bol52Garanzia2;
    Testo<2> Bol52GaranziaCoDice;
    Testo<23> Bol53UfficioDestinazione;
    Testo<25> Bol54Firma1, Bol54Firma2, Bol54Firma3, Bol54Firma4, Bol54Firma5;
    Testo<18> Bol54Luogo;
    Testo<28> BolDRisultato;
    Testo<24> BolDPiombi;
    Testo<30> BolDMarche;
    Testo<30> BolDFirma1, BolDFirma2, BolDFirma3, BolDFirma4;
    Testo<15> BolDTimbro1, BolDTimbro2, BolDTimbro3, BolDTimbro4, BolDTimbro5, BolDTimbro6, BolDTimbro7, BolDTimbro8;
    // Guarantee: entry 1 mirrors the column; entry 2 is not stored.
    std::array<Testo<1>, 3> BolGarTip;
    std::array<Testo<24>, 3> BolGarNum;
    std::array<Testo<35>, 3> BolGarAltr;
    std::array<Testo<4>, 3> BolGarAcc;
    std::array<Testo<8>, 3> BolGarUff;
    std::array<double, 3> BolGarImp{};
    // Not valid for "EC", "EF", "VS": positions 1 to 3 mirror the columns; 4 to 6 are not stored.
    std::array<quint8, 7> BolGarNvl{};
    // The text columns whose stored text is longer than their field, as read: written back as
    // they were while the field is not changed.
    std::vector<NumeroLetto> NumeriLetti;

    bool operator==(const RecordPiede&) const = default;
};

// The columns of ModelloPiede that the reader, the writer and the clearing routine walk.
std::span<const campi::Colonna<RecordPiede>> ColonnePiede();

// Blanks the boxes of the footer; the guarantee stays.
void PulisciPiede(Modello& m);
// Copies the current row of RsPiede into Piede.
void LeggiPiede(Modello& m, TabelleModello& tab);
// Seeks the footer row of model m.ChiaveModello in RsPiede and copies it into Piede; without the
// table or the row Piede stays as it was. Throws dao::Error.
void CercaELeggiPiede(Modello& m, TabelleModello& tab);
// Copies Piede into the current row of RsPiede (in insertion or edit) as the footer of model
// `chiave`. Stops at the first refused
// field and returns its refusal, "ERRORE NEL SALVATAGGIO DATI DEL PIEDE" (empty on success).
shared::Errore ScriviPiede(Modello& m, TabelleModello& tab, qint32 chiave);

} // namespace model
