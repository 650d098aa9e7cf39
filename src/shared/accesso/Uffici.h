#pragma once
// Unique-prefix lookups of the places of inspection (box 30) and of the offices of exit (box 29),
// and the copy of an office of exit into the header and the footer of the model.
#include <QString>
#include <functional>

namespace shared {

// The office of exit read last, UfficioUscita of shared::ricerche, cleared together with the
// header record (members named after the UFFICIUSCITA fields).
struct RecordUfficioUscita {
    QString PASSAGGIO1; // offices of passage
    QString PASSAGGIO2;
    QString PASSAGGIO3;
    QString DESTINAZIONE;                         // office of destination
    QString MEZZI = QString(8, QLatin1Char(' ')); // Text 8: accepted transport modes, blank = any
};

// Where an office of exit found is copied: the model store passes the fields of the model in
// hand (model::CampiUfficioModello). The office code is a variable text; the other fields are
// fixed-width and written through their writers. A field left empty here is not written.
struct CampiUfficioUscita {
    QString* BolRiq29C = nullptr;                                 // header: office code
    std::function<void(const QString&)> Bol29UfficioUscita;       // header: Text 17
    std::function<void(const QString&)> Bol51Ufficio[3];          // footer: offices of transit 1..3, Text 12
    std::function<void(const QString&)> Bol53UfficioDestinazione; // footer: Text 23
};

// Unique-prefix search of LUOGOVISITA: NumeroTrovati (0, 1, 2 = two or more); on a unique match
// CodiceTrovato and DescrizioneTrovata hold the place. Closes the shared recordset.
void CercaLuogoVisita(const QString& testo);
// Unique-prefix search of UFFICIUSCITA; on a unique match fills UfficioUscita and copies the office
// into `campi`. Leaves the shared recordset open: the caller closes it with ChiudiTabDog.
void CercaUfficioUscita(const QString& testo, const CampiUfficioUscita& campi);
// Exact read of one office of exit by code (untrimmed), with the copy. Closes the shared recordset.
void LeggiUfficioUscita(const QString& codice, const CampiUfficioUscita& campi);

} // namespace shared
