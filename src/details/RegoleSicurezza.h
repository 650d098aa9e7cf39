#pragma once
// Rules of the safety and security data without widgets: the list items of the code and country
// lists, the EORI number built from a party, the form of an EORI box that is checked, the texts of
// the box errors and the security code tables with their descriptions and box sizes.

#include "shared/accesso/Clienti.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace details {

// Item of a code list: the code in 4, " - ", the description in 80.
QString VoceCodice(const QString& codice, const QString& descrizione);
// Item of a country list: the ISO code in 2, two blanks, the description in 80.
QString VoceNazione(const QString& iso, const QString& descrizione);

// The first item of `voci` whose first `n` characters equal `codice` (already fitted to `n`),
// or -1.
int CercaVoce(const QStringList& voci, const QString& codice, int n);

// The EORI number of a party: its fiscal code trimmed (its VAT number when that is blank); an
// Italian party's numeric code gets the national prefix ("IT" + 11 digits).
QString NumeroEORI(const shared::RecordCliente& cliente, const QString& nazioneNazionale);

// What an EORI box is checked and looked up as: the trimmed text, without the national prefix
// when it is the prefix followed by 11 digits (the form NumeroEORI writes).
QString PartitaIvaDaControllare(const QString& testo, const QString& nazioneNazionale);

// Text of the error of a party box (7, 8, 13, 14, 19, 20): `esito` is the result of the VAT
// check of an EORI box ("!", a check character, or "" when no party has the number).
QString TestoErroreSicurezza(int numero, const QString& esito);

// The security code tables and their descriptions; nullopt for any other name.
std::optional<QString> DescrizioneTabellaSicurezza(const QString& nome);
// The table names, in the order of the window's buttons.
const QStringList& TabelleSicurezza();

// Sizes of the code-table window from the widths of CODICE and Descrizione, twips.
struct MisureCodici {
    int codice = 0;      // code box width
    int descrizione = 0; // description box width
    int finestra = 0;    // window width
};
MisureCodici CalcolaMisure(int larghezzaCodice, int larghezzaDescrizione);

} // namespace details
