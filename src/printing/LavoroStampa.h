#pragma once
// One print: what a print carries from its start (the print dialog, the viewer's print) to its
// end. The caller that starts the print makes one on the model printed and hands it by reference
// to the printer set-up, the sheets and the line output; nothing of it outlives the print.
#include "model/ModelloAperto.h"
#include "platform/os/newfile.h"
#include "printing/Motore.h"
#include "printing/dati/RegistroPS.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace printing {

struct LavoroStampa {
    explicit LavoroStampa(model::ModelloAperto& modelloStampato) : aperto(modelloStampato) {}

    model::ModelloAperto& aperto;             // the declaration printed
    QString ModoStampa = QStringLiteral(" "); // " " none, "S" print, "V" view, "I" file to send
    QString FileStampa;                       // the print file of the sheet printed last
    QString FileChiesto;                      // its name as the sheet asked for it (FileStampa
                                              // may be a free one after it: "_1" to "_99")
    QStringList FileCreati;                   // the print files this print made, in order: the
                                              // only ones the print dialog deletes
    bool Rifiutata = false;                   // refused on its way (its register number not
                                              // stored): nothing more of it is made
    bool FoglioUscito = false;                // the sheet printed last went out: its job taken by
                                              // the queue, its PDF written, its file handed to the
                                              // script, or written (view, send)
    std::optional<NumeroPSDato> NumeroPreso;  // the register number the sheet stored, given back
                                              // when nothing of it goes out
    QStringList Carte;                        // the sheets whose page does not fit where their
                                              // printer prints, each said with its cut rows once
                                              // the print has ended (DiciCarte)
    QStringList NumeriNonInteri;              // the numbers a box did not hold whole, each
                                              // with its box, said with the sheets' papers
    bool AbbinamentiTenuti = false;           // the pairing table stays open from one sheet's
                                              // set-up to the next (TieniAbbinamenti)
    QStringList SenzaLettera;                 // characters the print file read by the broker (view,
                                              // send, print script) shows as "?": no near letter
    QStringList SenzaFont;                    // characters no installed font draws into the PDF
                                              // (output P, and W, which sends it)
    QStringList SenzaFontDove;                // where they stay blank: "NEL PDF", "NELLA STAMPA
                                              // SU <printer>"
    MotoreStampa motore;                      // the output engine on the sheet being printed
    DatiStampa dati;                          // print date, register stamp, duty summary

    // The print files this print is to delete itself, each marked from its naming until it is
    // deleted, handed on (to the script, to a queue) or kept: a print cut off leaves them to the
    // next start.
    std::map<QString, os::FileMark> FileSegnati;
    // Each print file this print named, as written: the print deletes a file under its name only
    // while it is that file, unchanged, and only once (a name freed may be another's since).
    std::map<QString, os::FileIdentity> FileScritti;
};

// The register number of the declaration printed, in the print's mode (NumeraBollaPS of the model),
// stored once `pronto` has all the sheet needs in hand; what it stored kept in NumeroPreso.
inline bool NumeraBollaPS(LavoroStampa& lavoro, const QDate& dataStampa, const std::function<bool()>& pronto = {})
{
    lavoro.NumeroPreso.reset();
    return NumeraBollaPS(lavoro.aperto, lavoro.ModoStampa, dataStampa, pronto, &lavoro.NumeroPreso);
}

// The register number the sheet stored (NumeroPreso) given back: the header row and the model as
// they were, in one write, while the row still holds it.
inline void RestituisciNumeroPS(LavoroStampa& lavoro)
{
    if (lavoro.NumeroPreso)
        RestituisciNumeroPS(lavoro.aperto, *std::exchange(lavoro.NumeroPreso, std::nullopt));
}

} // namespace printing
