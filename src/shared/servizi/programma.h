#pragma once
// Program-wide values that the shared services and the model store read, grouped by the part of
// the program that owns them; one instance each, joined to the one reset (Stato.h).

#include "platform/dao/dao.h"
#include "shared/servizi/Stato.h"

#include <QDate>
#include <QString>
#include <memory>

namespace shared {

// Set by the start-up before any window opens and kept for the run.
struct Avvio {
    std::shared_ptr<dao::Database> DbDogana;   // models database of the company
    std::shared_ptr<dao::Database> DbCompleto; // clients database of the company
    std::shared_ptr<dao::Database> DbTabdog;   // shared code tables
    QString PercorsoIni;                       // settings file
    QString PercorsoDogana;                    // dogana.mdb
    QString PercorsoTabdog;                    // tabdog.mdb
    QString CartellaDati;                      // data root folder, ends with "/"
    QString CartellaAbbPrt;                    // folder of AbbPrtEX.mdb, ends with "/"
    QString DittaCorrente;                     // company code
    QString TipoImEx = QStringLiteral("E");    // customs direction: "E" export, other values import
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

// Print, kept for the run; what belongs to one print is its job (printing::LavoroStampa).
struct Stampa {
    QString NomeStampante; // device name of the printer in use, or the one picked last
};
inline Stampa stampa;
SARVEL_STATO(stampa);

// Declaration search.
struct Ricerca {
    QDate DataLavoro = dao::zeroDate();       // date value 0 until a declaration is picked
    QDate DataRiferimento = dao::zeroDate();  // reference date of the rates; 0: today
    QDate DataLimiteLavoro = dao::zeroDate(); // never assigned
};
inline Ricerca ricerca;
SARVEL_STATO(ricerca);

// Message variables shared by every window.
struct Messaggi {
    QString TestoMessaggio; // text (or title) of the message about to be shown
    int RispostaMsgBox = 0; // answer to the last message box
    int NumeroErrore = 0;   // index of the box in error, 0 for none
    int CodiceErrore = 0;   // error not tied to one box
};
inline Messaggi messaggi;
SARVEL_STATO(messaggi);

} // namespace shared
