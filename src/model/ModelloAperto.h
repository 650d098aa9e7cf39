#pragma once
// The model being edited: its records and open table recordsets, and the state the header
// window, the articles, footer and duty windows, their detail windows and the print of the model
// share. Whoever opens a model makes one (the catalogue's BOLLA and DISTINTA, the declaration
// search, the field selection) and hands it by reference to the windows and calls that work on
// that model.

#include "model/Modello.h"
#include "shared/servizi/Stato.h"

#include <QString>

namespace model {

struct ModelloAperto {
    Modello modello;        // key and records of the model
    TabelleModello tabelle; // its table recordsets, each opened once while the model is open

    int StatoModello = 0;              // 0 created on opening (abandoning deletes it), 2 existing
    int ArticoloCorrente = 0;          // 1..40
    int NumeroArticoli = 0;            // at most 40
    QString ModelloCumulativo;         // "S" cumulative declaration, "N" single, "" from the search
    bool ArticoliAperti = false;       // the articles window is loaded (also while hidden)
    bool PiedeAperto = false;          // the footer window is loaded (also while hidden)
    bool PiedeConfermato = false;      // the footer was confirmed: the header window saves
    bool StampaDopoConferma = false;   // print after saving
    bool VaiAlPiede = false;           // the articles window asked for the footer
    bool RitornoDaRicerca = false;     // a child window was up: the next focus only clears it
    bool ModelloSalvato = false;       // the header window saved a model
    bool RigheArticoliScritte = false; // the articles window stored, moved or deleted article rows
    int CampoTestata = 0;              // header box to come back to
    int CampoArticolo = 0;             // box at which the articles window resumes
    int CampoPiede = 0;                // box at which the footer window resumes
    int CampoTributi = 0;              // box at which the duty window resumes

    // The party kind and the account chosen that the header window hands to the party search,
    // party entry and account windows.
    struct Soggetti {
        int TipoSoggetto = 0;     // 1 exporter (box 2), 7 consignee (box 8), 9 co-holder
        QString CodiceFidoScelto; // the deferred-payment account chosen
    };
    Soggetti soggetti;
};

// The state the last model editor left when its header window closed: whether the model existed
// and the article last in hand. The articles' field selection reads them as they are found.
struct UltimoModello {
    int StatoModello = 0;
    int ArticoloCorrente = 0;
};
inline UltimoModello ultimoModello;
SARVEL_STATO(ultimoModello);

} // namespace model
