#pragma once
// Rules of the documents, containers and sensitive-goods window, apart from its widgets: the box
// numbering, the certificate flags, when sensitive goods are asked for, the check of the boxes
// with its messages, and the search of the next filled document row.

#include "details/dati/LettureDettagli.h"
#include "model/Testata.h"

#include <QString>
#include <array>
#include <functional>

namespace details {

// Boxes: row r (1 to 15) of the documents holds boxes 6r-5 (type) to 6r (unit of measure); then
// the fifteen container marks, the sensitive-goods code and quantity.
inline constexpr int RigheDocumenti = 15;
inline constexpr int UltimaCasellaDocumenti = 90;
inline constexpr int PrimoContenitore = 91;
inline constexpr int UltimoContenitore = 105;
inline constexpr int CasellaSensibileCod = 106;
inline constexpr int CasellaSensibileQta = 107;
inline constexpr int UltimaCasella = 107;
// Error of a containers frame without any mark; shown and titled as the first mark's box.
inline constexpr int ErroreNessunContenitore = 120;

// Columns of a document row, as n mod 6 of its boxes.
enum Colonna : int { ColTipo = 1, ColNazione = 2, ColAnno = 3, ColIdentificativo = 4, ColQuantita = 5, ColUnita = 0 };

inline int CasellaTipo(int riga) { return 6 * riga - 5; }
inline int RigaDi(int casella) { return (casella - 1) / 6 + 1; }
inline int ColonnaDi(int casella) { return casella % 6; }
inline bool CasellaDocumento(int casella) { return casella >= 1 && casella <= UltimaCasellaDocumenti; }
inline bool CasellaContenitore(int casella) { return casella >= PrimoContenitore && casella <= UltimoContenitore; }

// Sensitive goods are asked for on export, for a transit declaration, or for the simplified
// procedure with a register series that is blank, "EDI" or begins with ".".
bool MerceSensibileRichiesta(const model::RecordTestata& testata, const QString& tipoImEx);

// The boxes of the window as the checks see them.
struct CaselleDocumenti {
    std::array<QString, UltimaCasella + 1> testo; // boxes 1 to 107; element 0 unused
    bool contenitori = false;                     // the containers frame is shown
};

struct EsitoControllo {
    int CampoErrato = 0;           // box in error, ErroreNessunContenitore, or 0
    int EsitoContainer = 0;        // what ControllaContainer said of the mark in error
    bool righeControllate = false; // the document rows were walked (rows without a type emptied)
};

// Whether a (non-blank, trimmed) type is a certificate.
using CertificatoNoto = std::function<bool(const QString& tipo)>;

// Checks box `posizione` alone (1 to 107), or every box after box b for 200 + b. Rows without a
// type lose the text of their five other boxes whenever the document rows are walked.
EsitoControllo ControllaCampo(int posizione, CaselleDocumenti& caselle, const CertificatoNoto& noto);

// The column box (1 country .. 5 unit) of a row whose type was `trovato` or not. A known type
// takes any value, but a country still given as a number: a number that names a country becomes
// its ISO code when the box is left, so one still there is no country.
bool ControllaCampoDocumento(int colonna, bool trovato, const QString& testo);

// The message of an error (row or mark prefix included).
QString TestoErroreDocumenti(int numeroErrore, int esitoContainer);

// A document keeps two characters of country: the country box takes three for the numeric codes,
// which become their ISO code when the box is left. What is longer once turned is refused at
// CONFERMA with this message, never stored cut.
inline constexpr int LunghezzaNazione = 2;
QString TestoNazioneLunga(int riga, const QString& nazione);
// A text of row `riga` (0: a container mark) longer than its column's `lunghezza` places.
QString TestoLungoDocumenti(int riga, const QString& testo, int lunghezza);

// The box that Enter on the blank type box `casella` leads to: the next filled row's type box
// going down (then the first mark when the header declares containers, else box 106 when
// sensitive goods are shown), the previous filled row's going up; 0 for CONFERMA.
int CercaRigaCompilata(int casella, int campoLasciato, const CaselleDocumenti& caselle, bool contenitori19,
                       bool merceSensibile);

// Box 107 after it is left: rounded to three decimals, without trailing zeros, with the locale's
// separator; what is not a number shows as 0.
QString QuantitaArrotondata(const QString& testo);
// A stored number as the boxes show it: every digit it holds, never rounded (a box confirmed
// unchanged gives back the value stored), the locale's separator, "0" for zero.
QString NumeroInCasella(double numero);

} // namespace details
