#pragma once
// The checks of the boxes of an article (boxes 31 to 46), without widgets: a window gives the
// texts of its 31 boxes and the steps that need it, and gets back the first error found. The
// error texts of the articles window and the rule of the refund code are here too.

#include <QString>

namespace editor {

// The articles window's boxes, Txt(0) to Txt(30): the value is the box's index.
enum CasellaArticolo : int {
    CasArticolo = 0, // box 32, article number
    CasTaric,        // box 33, first eight digits of the commodity code
    CasTaric2,       // box 33, digits 9 and 10 (hidden)
    CasAddizionale1, // box 33, first TARIC additional code
    CasAddizionale2, // box 33, second TARIC additional code
    CasDescrizione1, // box 31, lines 1 to 8 (lines 3 to 5 take the tariff descriptions)
    CasDescrizione2,
    CasDescrizione3,
    CasDescrizione4,
    CasDescrizione5,
    CasDescrizione6,
    CasDescrizione7,
    CasDescrizione8,
    CasMenzioni1, // box 44, lines 1 to 5
    CasMenzioni2,
    CasMenzioni3,
    CasMenzioni4,
    CasMenzioni5,
    CasOrigine,       // box 34 a, country of origin
    CasProvincia,     // box 34 b, province of origin
    CasLordo,         // box 35, gross mass
    CasRegime,        // box 37, requested procedure
    CasRegimePrec,    // box 37, previous procedure
    CasSpeciale,      // box 37, special procedure code
    CasNetto,         // box 38, net mass
    CasContingenti,   // box 39, quota
    CasDocPrecedente, // box 40, summary declaration or previous document
    CasUnita,         // box 41, supplementary units
    CasPrezzo,        // box 42, item price
    CasCodiceMS,      // box 45, MS code
    CasStatistico,    // box 46, statistical value
};

// Boxes of the articles window, Txt(0) to Txt(30).
inline constexpr int NumeroCaselleArticolo = CasStatistico + 1;

// Error codes of the articles window that are not a box index.
enum CodiceErroreArticolo : int {
    ErrArticoloInesistente = 70,
    ErrProvinciaNonAmmessa = 71,
    ErrMasse = 72,
    ErrUnitaNonRichiesta = 76,
    ErrCodiceRestituzione = 77,
};

// What the check needs of the window: its boxes, and the steps that open windows.
class CaselleControllate {
public:
    virtual ~CaselleControllate() = default;
    virtual QString testo(CasellaArticolo c) const = 0;
    virtual void imposta(CasellaArticolo c, const QString& testo) = 0;
    // Navigation letter of box c ("T" reachable, " " skipped by Up and Down).
    virtual void impostaLettera(CasellaArticolo c, QChar lettera) = 0;
    // Box 32 holds another existing article: the window moves to article n.
    virtual void vaiArticolo(int n) = 0;
    // The tariff record in hand has no description and no mention: the tariff entry window is
    // shown on it. False when there is no such window (nothing was shown).
    virtual bool completaTaric() = 0;
    // The tariff code changed since box 33 took the focus: its mention is applied.
    virtual void applicaMenzioneTaric() = 0;
};

struct EsitoControllo {
    int NumeroErrore = 0; // box in error, 0 for none
    int CodiceErrore = 0; // 70, 71, 72 or 76, 0 for none
    bool operator==(const EsitoControllo&) const = default;
};

// Checks box `posizione` alone (below 100) or every box from index posizione - 100 on (box 32
// only alone). Fills and converts boxes as it goes (country code to ISO code, special procedure
// code completed, tariff descriptions); `aggiornamento` says the box was just left (the tariff
// descriptions and mention are then applied when `taricVariata`). A blank box 33, a blank special
// procedure code of a partial model and box 32 equal to `articoloCorrente` end the check without
// error and without checking later boxes. Loads shared::ricerche.TaricCorrente and NazioneTrovata.
EsitoControllo ControllaCaselleArticolo(CaselleControllate& c, int posizione, int articoloCorrente, int numeroArticoli,
                                        bool modelloParziale, bool aggiornamento, bool taricVariata);

// The special procedure code passes as it stands (for codes of three characters).
bool CodiceSpecialeAmmesso(const QString& codice);

// The refund code (TARIC additional code 1) is required: the trimmed special procedure code lies
// between "E51" and "E71" (text order) or the code is "F62", and the additional code is blank.
bool RichiedeCodiceRestituzione(const QString& speciale, const QString& addizionale1);

// The message of error n of the articles window ("" for a number without a text).
QString TestoErroreArticolo(int n);

// The tariff record in hand has no supplementary unit: its code is "00" or less, blank included.
bool SenzaUnitaSupplementare();

} // namespace editor
