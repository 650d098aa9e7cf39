#pragma once
// Safety and security data of a model (at most one row of ModelloSicur).

#include "model/Colonne.h"
#include "model/Testo.h"
#include "shared/servizi/Errore.h"

#include <vector>

namespace model {

struct Modello;
struct TabelleModello;

struct RecordSicurezza {
    bool BolSicSiNo = false; // stored as "S" / "N"
    Testo<1> BolSicCircPart;
    Testo<5> BolSicLuoCariCod;
    Testo<17> BolSicLuoCariDes;
    Testo<1> BolSicPagam;
    Testo<5> BolSicLuoScarCod;
    Testo<35> BolSicLuoScarDes;
    Testo<4> BolSicCodUN;
    Testo<70> BolSicRifUnico;
    Testo<35> BolSicRifMezzo;
    Testo<2> BolSicNaz1, BolSicNaz2, BolSicNaz3, BolSicNaz4, BolSicNaz5, BolSicNaz6;
    Testo<18> BolSicSpeEORI;
    Testo<35> BolSicSpeNome, BolSicSpeIndi;
    Testo<9> BolSicSpeCAP;
    Testo<35> BolSicSpeLoca;
    Testo<2> BolSicSpeNazi;
    Testo<18> BolSicDesEORI;
    Testo<35> BolSicDesNome, BolSicDesIndi;
    Testo<9> BolSicDesCAP;
    Testo<35> BolSicDesLoca;
    Testo<2> BolSicDesNazi;
    Testo<18> BolSicTraEORI;
    Testo<35> BolSicTraNome, BolSicTraIndi;
    Testo<9> BolSicTraCAP;
    Testo<35> BolSicTraLoca;
    Testo<2> BolSicTraNazi;
    // The text columns whose stored text is longer than their field, as read: left as they were
    // while the field is not changed.
    std::vector<NumeroLetto> NumeriLetti;

    bool operator==(const RecordSicurezza&) const = default;
};

// The columns of ModelloSicur that the reader, the writer and the clearing routine walk.
std::span<const campi::Colonna<RecordSicurezza>> ColonneSicurezza();

void PulisciSicurezza(Modello& m);
// Copies the current row of RsSicur into Sicurezza.
void LeggiSicurezza(Modello& m);
// Copies Sicurezza into the current row of RsSicur (in insertion or edit; the key is the
// caller's). Stops at the first refused field and returns its refusal, "ERRORE NEL SALVATAGGIO DATI
// DELLA SICUREZZA" (empty on success).
shared::Errore ScriviSicurezza(Modello& m);

} // namespace model
