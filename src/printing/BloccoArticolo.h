#pragma once
// The block of one article on a printed sheet: boxes 31 to 41, 44 and 46, an empty row and
// thirteen lines. A description line beginning with "~" is a condensed row.
#include "model/Modello.h"
#include "printing/LavoroStampa.h"
#include "printing/Tracciato.h"

#include <QString>

#include <span>
#include <vector>

namespace printing {

// What the block's lines read: the article as prepared and its number as printed.
struct ValoriArticolo {
    const model::RecordArticolo& a;
    QString numero; // the article number right-aligned in 3
};

// The description part of each line: the stored field, the columns it takes at normal pitch and
// the blanks after the closing "~" in the print-file form of a condensed row (0 when the line has
// no other field).
struct DescrizioneArticolo {
    int riga;
    const QString& (*testo)(const model::RecordArticolo&);
    int larghezza;
    int spaziFile;
};
std::span<const DescrizioneArticolo> DescrizioniArticolo();
// The other fields of the lines (line, column, width).
std::span<const CampoRiga<ValoriArticolo>> CampiArticolo();

// The forms of one line of the block.
struct RigaArticolo {
    bool compressa = false; // the description begins with "~"
    QString normale;        // to StampaRiga
    QString file;           // condensed: to StampaRigaFile
    QString stampante;      // condensed: to StampaRigaWin
    QString testoCompresso; // condensed: the stored description, to StampaRigaCompressa
};
// Line `riga` (1 to 13) of the prepared article `v`.
RigaArticolo ComponiRigaArticolo(int riga, const ValoriArticolo& v);

// The co-holders' text of box 44: "CF=" with the first code, "-" and the second, "-" and the
// invoice amount above 0 as plain number text; empty without a first code.
QString TestoCointestatari(const model::RecordTestata& t);

// Steps that prepare the printed values of the article in place: masses, units, statistical
// value, duty total, the header's document line (article 1) and the co-holders' line. The numbers
// come from the values as read (whole where their fields could not hold them); one its box does
// not hold whole is added to `nonInteri`, as the print says it.
void PreparaArticolo(model::RecordArticolo& a, model::RecordTributi& tributi, int articolo,
                     const model::RecordTestata& t, QStringList* nonInteri = nullptr);

// Prints the block of article `articolo` of the model of `aperto`: reads it and its duty lines
// (cleared when missing), adds the duty lines to the summary, prepares and prints fourteen rows.
void StampaArticolo(LavoroStampa& lavoro, int articolo);

} // namespace printing
