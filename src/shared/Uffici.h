#pragma once
// Unique-prefix lookups of the places of inspection (box 30) and of the offices of exit (box 29),
// and the copy of an office of exit into the header and the footer of the model.
#include <QString>

namespace shared {

// The office of exit read last (members named after the UFFICIUSCITA fields).
struct RecordUfficioUscita {
    QString PASSAGGIO1;   // offices of passage
    QString PASSAGGIO2;
    QString PASSAGGIO3;
    QString DESTINAZIONE; // office of destination
    QString MEZZI = QString(8, QLatin1Char(' ')); // Text 8: accepted transport modes, blank = any
};
// Cleared together with the header record (`shared::UfficioUscita = {}`).
inline RecordUfficioUscita UfficioUscita;

// Fields of the model in hand that an office of exit is copied into. The model store points them
// at its header and footer records; while a pointer is null that field is not written.
struct CampiUfficioUscita {
    QString* BolRiq29C = nullptr;                // header: office code (variable text)
    QString* Bol29UfficioUscita = nullptr;       // header: Text 17
    QString* Bol51Ufficio[3] = {nullptr, nullptr, nullptr}; // footer: offices of transit 1..3, Text 12
    QString* Bol53UfficioDestinazione = nullptr; // footer: Text 23
};
inline CampiUfficioUscita campiUfficioUscita;

// Unique-prefix search of LUOGOVISITA: NumeroTrovati (0, 1, 2 = two or more); on a unique match
// CodiceTrovato and DescrizioneTrovata hold the place. Closes the shared recordset.
void CercaLuogoVisita(const QString& testo);
// Unique-prefix search of UFFICIUSCITA; on a unique match fills UfficioUscita and copies the office
// into the model. Leaves the shared recordset open: the caller closes it with ChiudiTabDog.
void CercaUfficioUscita(const QString& testo);
// Exact read of one office of exit by code (untrimmed), with the copy. Closes the shared recordset.
void LeggiUfficioUscita(const QString& codice);

} // namespace shared
