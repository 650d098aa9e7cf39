#pragma once
// Check characters of the identifiers typed into a declaration or a party: Italian VAT number,
// Italian fiscal code, ISO 6346 container mark, and the CIN of a six-digit number.
#include <QString>

namespace shared {

// "" when the check character is right, "!" when the identifier is malformed, otherwise the
// expected check character. 11 characters: VAT number; 16: fiscal code; any other length: "!".
QString ControllaPivaCf(const QString& codice);
QString ControllaPiva(const QString& piva);
QString ControllaCodFiscale(const QString& codice);

// 0 valid; 1 owner code not alphabetic; 2 serial number not numeric; 3 check digit not a
// digit; 4 not 11 characters; 10 + d wrong check digit, d being the right one.
int ControllaContainer(const QString& sigla);

// The tables the CIN of a number is read from: 3 rows of 10 one-digit scores twice, and 3 rows
// of 8 letters. Nothing fills them: with them empty the CIN is empty for every number.
struct TabelleCin {
    QString PesiCin1;
    QString PesiCin2;
    QString LettereCin;
};
// The CIN of a number.
struct Cin {
    QString NumeroCin;    // the number padded to 8 characters
    QString CinRidazudeo; // the letter found
};
Cin CalcolaCin(const QString& numero, const TabelleCin& tabelle = {});

} // namespace shared
