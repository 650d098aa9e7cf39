#pragma once
// Tariff, country, currency and register-series lookups.
#include <QString>

#include <memory>

namespace shared {

// The current tariff code, TaricCorrente of shared::ricerche (members named after the TARIC
// fields; Text n are blank-padded).
struct RecordTaric {
    QString Codice = QString(10, QLatin1Char(' '));       // Text 10
    QString Descrizione = QString(43, QLatin1Char(' '));  // Text 43
    QString Descrizione2 = QString(43, QLatin1Char(' ')); // Text 43
    QString Descrizione3 = QString(43, QLatin1Char(' ')); // Text 43
    QString Menzioni;                    // coded mention (export; import in the tariff window when importing)
    QString UniSuppl;                    // supplementary unit
    qint32 Inizio = 0;                   // first day of validity, day number
    qint32 Scadenza = 0;                 // last day of validity, day number
    QString Usata = QStringLiteral(" "); // Text 1
    double IVA = 0;
    double Dazio = 0;
    QString Docum1S;
    QString Docum1N;
    QString Docum2S;
    QString Docum2N;
};

// The country found by the last CercaNazione, NazioneTrovata of shared::ricerche; a blank
// CodiceISO means none was found.
struct RecordNazione {
    QString CODICE; // numeric code, three digits
    QString CodiceISO;
    QString Descrizione;
    QString ValutaCod;   // currency code
    QString MonetaSigla; // currency abbreviation
};

// Loads the TARIC row of the code (trimmed, right-padded with zeros to 10, cut at 10); a code not
// found leaves the record cleared. False when TARIC cannot be read: after its message ("ERRORE IN
// APERTURA TARIFFA DOGANALE") TaricCorrente stays as it was.
bool LeggiTaric(QString codice);
// True when the code is blank or not in TARIC; loads TaricCorrente otherwise. A TARIC that cannot
// be read answers true too, after its message, with `illeggibile` (when given) set: the code is not
// known to be missing.
bool TaricErrato(QString codice, bool* illeggibile = nullptr);

// Mode 1 by code (numeric: zero-padded to 3 on primaria; otherwise the ISO code), mode 2 by the
// beginning of the description. The caller's text loses its trailing blanks (and is padded).
void CercaNazione(QString& testo, int modo);
// ISO code of a stored country code: the code itself when not numeric, "" when a numeric code is
// not in NAZIONI. A numeric code is zero-padded to 3 in the caller's variable.
QString CodiceIsoNazione(QString& codice);

// True when the currency code is blank, not in MONETE, or MONETE cannot be read (after the
// table's message "ERRORE IN APERTURA TABELLA MONETE").
bool MonetaInesistente(const QString& codice);

// Six-digit mechanographic number and check letter of a register series ("000123K"); "" when the
// code is empty or not found. "ERRORE IN APERTURA TABELLA SERIE PS" on a database error.
QString NumeroSeriePS(const QString& codice);
// The same, showing nothing: dao::Error when the series table cannot be read.
QString LeggiNumeroSeriePS(const QString& codice);
// True when the series is not in TabellaSerieSemplificata; otherwise RsSerieSemplificata (opened
// by the caller with ApriTabSerie) stays on the series row.
bool SeriePSInesistente(const QString& bolSeriePS);
// The discharge group of the series SeriePSInesistente found ("" for Null); dao::Error when the
// row cannot be read.
QString GruppoScaricoSerie();

} // namespace shared
