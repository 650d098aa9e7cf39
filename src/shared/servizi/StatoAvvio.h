#pragma once
// What the start-up sets before any window opens and keeps for the run: the company's databases
// and folders, the customs direction and the fixed values. One instance, joined to the one reset
// (Stato.h).

#include "shared/servizi/Maniglie.h"
#include "shared/servizi/Stato.h"

#include <QDate>
#include <QString>

namespace shared {

struct Avvio {
    ArchivioDati DbDogana;                  // models database of the company
    ArchivioDati DbCompleto;                // clients database of the company
    ArchivioDati DbTabdog;                  // shared code tables
    QString PercorsoIni;                    // settings file
    QString PercorsoDogana;                 // dogana.mdb
    QString PercorsoTabdog;                 // tabdog.mdb
    QString CartellaDati;                   // data root folder, ends with "/"
    QString CartellaAbbPrt;                 // folder of AbbPrtEX.mdb, ends with "/"
    QString DittaCorrente;                  // company code
    QString TipoImEx = QStringLiteral("E"); // customs direction: "E" export, other values import
    QString ValutaNazionale = QStringLiteral("EU");
    QString NazioneNazionale = QStringLiteral("IT");
    QDate DataIniziale = QDate(1990, 1, 1);
    bool SicurezzaExport = false;
    bool SicurezzaTransito = false;
    bool SaltaControlliDocumenti = true; // never cleared: the documents window accepts the columns of a known type
    QString Spazio = QStringLiteral(" ");
    QString Tabulazione = QStringLiteral("\t"); // column separator of list rows
    QString CodiceDichiarante;                  // catalogue entry of the model in hand
    QString ModoControllo = QStringLiteral("B");
    unsigned ColoreRicerca = 0xC0FFFF;   // &HBBGGRR of RGB(255,255,192)
    unsigned ColoreEvidenzia = 0xC0C0FF; // &HBBGGRR of RGB(255,192,192)
};
inline Avvio avvio;
SARVEL_STATO(avvio);

} // namespace shared
