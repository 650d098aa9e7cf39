#pragma once
// Party lookups on Clienti (by code, acronym, VAT number or fiscal code) and branch descriptions.

#include <QString>
#include <array>

namespace shared {

// A party; members named after the Clienti fields, text members fixed-width and blank-padded.
struct RecordCliente {
    qint32 CliCodice = 0; // 0: no party loaded or none chosen
    QString CliRagsoc = QString(35, QLatin1Char(' '));
    QString CliRagsocEstesa = QString(35, QLatin1Char(' '));
    QString CliIndirizzo = QString(35, QLatin1Char(' '));
    QString CliLocalita = QString(35, QLatin1Char(' '));
    QString CliCap = QString(5, QLatin1Char(' '));
    QString CliProvincia = QString(3, QLatin1Char(' '));
    QString CliNazione = QString(3, QLatin1Char(' '));
    QString CliPartitaIva = QString(16, QLatin1Char(' '));
    QString CliCodiceFiscale = QString(16, QLatin1Char(' ')); // the VAT number when blank in the row
    QString CliCategoria = QString(4, QLatin1Char(' '));
    QString CliTelefono = QString(14, QLatin1Char(' '));
    QString CliContabile = QString(9, QLatin1Char(' '));
};
// Slots of ClientiTrovati (shared::ricerche), the codes of the parties a text search matched.
constexpr int MaxClientiTrovati = 30;

// CliCodice 0, every text member blank.
void PulisciCliente();
// ClienteTrovato holds the party, or is cleared when the code is 0 or not found.
void LeggiClientePerCodice(qint32 codice);
// Prefix search on the acronym, with the hourglass shown: the matches go to ClientiTrovati (the
// last one read into ClienteTrovato). Returns their number; -1 when Clienti cannot be read, after
// "ERRORE IN APERTURA ANAGRAFICA", with nothing found and ClienteTrovato cleared.
// CercaClientePerAcronimo (EleCli.h) shows the list of more than one.
int TrovaClientiPerAcronimo(const QString& testo);
// Search by VAT number or fiscal code, the same way (CercaClientePerPartitaIva).
int TrovaClientiPerPartitaIva(const QString& testo);
// Description of a branch of TabellaFiliale, trimmed; "" when blank, missing or on error.
QString DescrizioneFiliale(const QString& codice);

} // namespace shared
