#pragma once
// Article of a model: boxes 31 to 46 of one goods item (one row of ModelloArticoli).

#include "model/Colonne.h"
#include "model/Testo.h"
#include "shared/servizi/Errore.h"

#include <QString>
#include <QVector>

#include <vector>

namespace model {

struct Modello;
struct TabelleModello;

inline constexpr int MaxContenitori = 15;

struct RecordArticolo {
    Testo<5> BolCodColli1;
    Testo<15> BolDesColli1;
    qint32 BolQtaColli1 = 0;
    Testo<5> BolCodColli2;
    Testo<15> BolDesColli2;
    qint32 BolQtaColli2 = 0;
    Testo<66> Bol31Descrizione1;
    Testo<73> Bol31Descrizione2, Bol31Descrizione3, Bol31Descrizione4, Bol31Descrizione5, Bol31Descrizione6,
        Bol31Descrizione7, Bol31Descrizione8;
    Testo<2> Bol32Articolo; // article number as shown
    Testo<8> Bol33Taric8;
    Testo<2> Bol33Taric2;
    Testo<4> Bol33Addizionale1, Bol33Addizionale2;
    Testo<3> Bol34POrigineA;
    Testo<2> Bol34POrigineB;
    Testo<11> Bol35Lordo;
    Testo<5> Bol36;
    Testo<4> Bol37Regime;
    Testo<3> Bol37RegimeSpeciale;
    Testo<11> Bol38Netto;
    Testo<5> Bol39Contingenti;
    Testo<35> Bol40PrecAllibramento;
    Testo<4> Bol40NaturaDocum;
    Testo<12> Bol41SecondaUnita;
    Testo<15> Bol42PrezzoArticolo;
    Testo<1> Bol43MV;
    Testo<73> Bol44Descrizione1;
    Testo<93> Bol44Descrizione2, Bol44Descrizione3;
    Testo<73> Bol44Descrizione4, Bol44Descrizione5;
    Testo<3> BolCoDiceMS;
    Testo<10> Bol45Aggiustamento;
    Testo<3> BolFatturaMoneta;
    double BolFatturaImportoVal = 0;
    double BolFatturaCambio = 0;
    double BolFatturaImportoLit = 0;
    double BolValoreFOB = 0;    // freight of the article
    double BolValoreFOBAdd = 0; // addition to the value
    double Bol46ValoreStatistico = 0;
    Testo<14> Bol46ValoreStatisticoTesto; // box 46 as shown (not written)
    Testo<2> BolSensibileCod;
    double BolSensibileQta = 0;
    quint8 BolCntNum = 0;
    // Container marks: element i (1 to BolCntNum) is mark i; element 0 is not used.
    QVector<Testo<11>> BolCntSigla = QVector<Testo<11>>(1);
    // The masses, quantity, price and adjustment whose stored value their field cannot hold whole,
    // as read: shown whole and written back as they were while the field is not changed.
    std::vector<NumeroLetto> NumeriLetti;

    bool operator==(const RecordArticolo&) const = default;
};

// Values of article 1 that fill the same boxes of later articles when those are blank.
struct RecordDefaultArticolo {
    Testo<4> Bol37Regime;
    Testo<3> Bol37RegimeSpeciale;
    Testo<3> Bol34POrigineA;
    Testo<35> Bol40PrecAllibramento;
    QString Bol40NaturaDocum;

    bool operator==(const RecordDefaultArticolo&) const = default;
};

// The columns of ModelloArticoli that the reader, the writer and the clearing routine walk.
std::span<const campi::Colonna<RecordArticolo>> ColonneArticolo();

// Blanks the article's boxes and clears its duty lines; keeps the package lines, the invoice
// currency and rate, the sensitive goods, the container marks and the defaults.
void PulisciArticolo(Modello& m);
// Copies the current row of RsArticoli into Articolo and stores or applies the defaults.
void LeggiArticolo(Modello& m, TabelleModello& tab);
// Turns the article in hand into the start of a new one.
void PreparaNuovoArticolo(Modello& m);
// Copies Articolo into the current row of RsArticoli (in insertion or edit) as article `articolo`
// of model `chiave`. Stops at the first refused field and returns its refusal, "ERRORE NEL
// SALVATAGGIO DATI DELL'ARTICOLO cmp>k<" (empty when every field was written).
shared::Errore ScriviArticolo(Modello& m, TabelleModello& tab, qint32 chiave, int articolo);

} // namespace model
