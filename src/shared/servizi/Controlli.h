#pragma once
// Check characters of the identifiers typed into a declaration or a party: Italian VAT number,
// Italian fiscal code, ISO 6346 container mark, and the CIN of a six-digit number.
#include <QString>
#include "shared/servizi/Stato.h"

namespace shared {

// "" when the check character is right, "!" when the identifier is malformed, otherwise the
// expected check character. 11 characters: VAT number; 16: fiscal code; any other length: "!".
QString ControllaPivaCf(const QString& codice);
QString ControllaPiva(const QString& piva);
QString ControllaCodFiscale(const QString& codice);

// 0 valid; 1 owner code not alphabetic; 2 serial number not numeric; 3 check digit not a
// digit; 4 not 11 characters; 10 + d wrong check digit, d being the right one.
int ControllaContainer(const QString& sigla);

// CIN of a number: the tables, the number and the letter found.
struct Cin {
    QString NumeroCin;    // in: the number; out: padded to 8 characters
    QString CinRidazudeo; // the letter found
    QString PesiCin1;     // 3 rows of 10 one-digit scores
    QString PesiCin2;
    QString LettereCin; // 3 rows of 8 letters
};
inline Cin cin;
SARVEL_STATO(cin);

// Pads NumeroCin and puts its CIN letter in CinRidazudeo (empty while the tables are empty).
void CalcolaCin();

} // namespace shared
