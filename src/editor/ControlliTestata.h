#pragma once
// The checks of the header window's boxes, without widgets: one box, or every box from a position
// on, over the texts of the boxes by name. The checks fill boxes as they go (country codes and
// names, the office of dispatch, the office of exit, the account): the fills are written into the
// texts and listed in the outcome, with the other values the window shows. The steps that need
// the window (the party search and entry, the co-holders, a lookup list, the account search, the
// simplified procedure) are asked of it through PassiTestata. The error texts are here too.

#include "editor/CaselleTestata.h"
#include "model/ModelloAperto.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace editor {

// Error codes of the header that are not a box index.
enum CodiceErroreTestata : int {
    ErrProvinciaSpedizione = 71, // box 15 b given for a country other than the national one
    ErrMezzoUfficio = 72,        // mode of transport not among the office of exit's
    ErrUfficioInesistente = 76,  // no office of exit matches box 29
};

// The outcome of the checks: `errore` is the box in error (0 none), `codice` the cross-box error.
struct EsitoTestata : shared::EsitoCasella {
    int codice = 0;
    // The identifier check of the exporter's number, when it ran: "" right, "!" malformed,
    // otherwise the expected check character (the message of error 1 names it).
    std::optional<QString> carattereControllo;
    std::vector<CasellaTestata> riempite; // boxes filled, in order; their texts are in the texts
    std::optional<QString> tipo18;        // caption of the label beside box 18 (kind of transport)
    std::optional<QString> riq29;         // description of the office of exit (box Riq29)
    std::optional<bool> pulsantePS;       // the PROC.SEMPL. button shown or hidden
};

// What the checks read of the window besides the texts.
struct StatoTestata {
    bool separatoEsportatore = false;         // box 2 in the separated address layout
    bool separatoDestinatario = false;        // box 8 in the separated address layout
    std::array<QString, 10> codiciOperazione; // the first ten codes of TIPIOPERAZIONI
};

// The steps of the checks that need the window. Before a step the window gets the fills so far
// (`allinea`), after it the checks read the boxes again (`rileggi`). Without a window each step
// does nothing: no party, office or place is picked, and the account is the code typed.
class PassiTestata {
public:
    virtual ~PassiTestata() = default;
    virtual void allinea(TestiTestata& /*testi*/, EsitoTestata& /*esito*/) {}
    virtual void rileggi(TestiTestata& /*testi*/) {}
    // Box 2's number holds a special code (7, 8, 9): the co-holders.
    virtual void cointestatari() {}
    // The party of a number or first-line box is searched in the registry; a party found fills
    // the block, a missing one is offered for insertion. True: the box stays in error.
    virtual bool soggetto(CasellaTestata /*casella*/, const QString& /*testo*/) { return false; }
    // Several offices of exit or places of inspection match the box: its lookup list, which
    // leaves the code picked in CodiceRicerca.
    virtual void ricerca(CasellaTestata /*casella*/) {}
    // The account search on CodiceRicerca, which leaves the account chosen in the model's
    // CodiceFidoScelto.
    virtual void cercaFido(model::ModelloAperto& aperto);
    // Box 49 asks for the simplified procedure: its window, or only the P.S. panel for an EDI series.
    virtual void proceduraSemplificata() {}
    virtual void datiPS() {}
};

// Checks box `posizione` alone (1 to 68) or, from 100 on, every box from index posizione - 100 in
// the order of the checks, stopping at the first failure; 0 checks nothing. The account chosen is
// the model's (`aperto.soggetti`).
EsitoTestata ControllaCaselleTestata(TestiTestata& testi, int posizione, const StatoTestata& stato, PassiTestata& passi,
                                     model::ModelloAperto& aperto);

// True when box 2's number, trimmed, is a special code: 7, 8 or 9.
bool CodiceSpeciale(const QString& numero);

// The message of error n of the header (box index or cross-box code), not yet with the forcing
// question; `focus` becomes the box the error gives the focus to (0: the box in error).
QString TestoErroreTestata(int n, const TestiTestata& testi, const QString& carattereControllo,
                           const std::array<QString, 10>& codiciOperazione, int& focus);

} // namespace editor
