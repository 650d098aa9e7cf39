#pragma once
// Coded mentions: ready-made texts for the eight lines of box 31 and the five of box 44, and the
// mention in hand that the windows hand one another, with the tariff windows' other hand-off value.

#include "shared/servizi/Stato.h"

#include <QString>
#include <array>
#include <functional>

namespace tariff {

// Number of texts of a mention: box 31 lines 1 to 8, then box 44 lines 1 to 5.
inline constexpr int NumeroTestiMenzione = 13;
// Width of each text, the width of the same line of the article record: one more than the
// condensed length of the row (room for the "~"), except box 44 lines 4 and 5.
inline constexpr std::array<int, NumeroTestiMenzione> LarghezzeMenzione = {66, 73, 73, 73, 73, 73, 73,
                                                                           73, 73, 93, 93, 73, 73};
// The fields of TabellaMenzioni that hold the 13 texts, in the order of the record.
inline constexpr std::array<const char*, NumeroTestiMenzione> CampiMenzione = {
    "Menz31Descrizione1", "Menz31Descrizione2", "Menz31Descrizione3", "Menz31Descrizione4", "Menz31Descrizione5",
    "Menz31Descrizione6", "Menz31Descrizione7", "Menz31Descrizione8", "Menz44Descrizione1", "Menz44Descrizione2",
    "Menz44Descrizione3", "Menz44Descrizione4", "Menz44Descrizione5"};
// Marker of a condensed line, in front of its text.
inline constexpr char16_t MarcaCompressa = u'~';

// F12 back to the normal form is refused for text `k` (0 to 12) that holds more than `limite`, the
// normal form's length: the line would be stored normal and its end never printed. The message.
QString TestoRigaResta(int k, int limite);
// The same for line `riga` of box `riquadro` ("B" of the footer).
QString TestoRigaResta(int riga, const QString& riquadro, int limite);
// Text `k` (0 to 12) holds more than `limite` characters, what its field keeps (another program
// stored it so): the confirm refuses it, naming the line. The message.
QString TestoRigaTroppoLunga(int k, int limite);

// A coded mention in hand: its code (empty = none) and its 13 fixed-width texts.
struct RecordMenzione {
    RecordMenzione() { pulisci(); }

    QString CodiceMenzione;
    std::array<QString, NumeroTestiMenzione> TestiMenzione; // index 0 = box 31 line 1

    // Text i (0 to 12) takes `testo`, blank-padded to its width; a longer one (another program
    // wrote it) is kept whole, for whoever applies it to refuse it rather than cut it.
    void impostaTesto(int i, const QString& testo);
    // No code, every text blank.
    void pulisci();
};

// What the tariff windows hand one another and the articles window; one instance.
struct Tariffa {
    // A tariff window changed the current tariff record, or chose a code other than the one
    // handed in: the articles window reads the code again.
    bool TaricVariata = false;
    // The mention chosen or read last (the lookup and the articles window fill it).
    RecordMenzione MenzioneScelta;
};
inline Tariffa tariffa;
SARVEL_STATO(tariffa);

} // namespace tariff
