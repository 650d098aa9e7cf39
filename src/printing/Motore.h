#pragma once
// The output engine of the printed sheets: printer set-up and page geometry, the lines of a sheet
// to the printer (a CUPS queue or a PDF file) and to the print file, the end of the page and the
// hand-off of the print file to the site's print script.
//
// A sheet calls, in order: ImpostaStampante; unless ModoStampa is now blank, ImpostaPagina and the
// creation of the print file (its number in NumeroFileStampa); MargineSinistro = 7 +
// ScostamentoColonne, RigaIniziale, the lines, ChiudiPagina, InviaStampa, LeggiSistemaOperativo.
// One print runs at a time: the state is program-wide.

#include "platform/printer/pages.h"
#include "platform/printer/spool.h"
#include "shared/servizi/Stato.h"

namespace model {
struct Modello;
}

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace printing {

// The printer's control codes, one per column of MODELLIESC; Epson ESC/P by default.
struct SequenzeStampante {
    QByteArray EscReset = QByteArrayLiteral("\x1b@");
    QByteArray Esc10cpi = QByteArrayLiteral("\x1bP\x12");
    QByteArray Esc12cpi = QByteArrayLiteral("\x1bM\x12");
    QByteArray Esc15cpi = QByteArrayLiteral("\x1bg\x12");
    QByteArray Esc17cpi = QByteArrayLiteral("\x1bP\x0f");
    QByteArray Esc20cpi = QByteArrayLiteral("\x1bM\x0f");
    QByteArray EscBoldS = QByteArrayLiteral("\x1b" "E");
    QByteArray EscBoldN = QByteArrayLiteral("\x1b" "F");
    QByteArray EscDraft = QByteArrayLiteral("\x1bx\x00");
    QByteArray EscQuality = QByteArrayLiteral("\x1bx\x01");
    QByteArray EscUnderS = QByteArrayLiteral("\x1b-\x01");
    QByteArray EscUnderN = QByteArrayLiteral("\x1b-\x00");
    QByteArray EscComprS = QByteArrayLiteral("\x0f");
    QByteArray EscComprN = QByteArrayLiteral("\x12");

    bool operator==(const SequenzeStampante&) const = default;
};

struct MotoreStampa {
    // Output of the sheet being printed: "D" print file to the print script, "W" printer, "P" PDF;
    // after each sheet the system setting "W95" or "WNT".
    QString ModoUscita;
    QString QualitaStampa = QStringLiteral(" "); // "S" letter quality, "N" draft, blank the printer's own
    QString FontStampante;                       // printer font of the pairing ("Roman 10cpi")
    QString ModelloStampante;                    // printer model of the printer in use
    int RighePagina = 72;
    int CaratteriPollice = 10;
    int AltezzaRiga = 240;        // twips between printer rows
    double RigaCorrente = 0;      // row of the line last printed
    QByteArray SequenzaIniziale;  // still to be written ahead of the first line of the print file
    int NumeroFileStampa = 0;     // open print file, 0 = none
    int MargineSinistro = 0;      // columns ahead of every line
    int MargineCompresso = 0;     // default indent (normal-pitch columns) of a condensed overlay
    SequenzeStampante Sequenze;

    int RigheFile = 0;            // lines of the print file on the current page
    QString ErroreImpostazione;   // why the last printer page set-up failed
    std::shared_ptr<printer::PageOutput> Stampante; // document on the printer or PDF; null: none
};
inline MotoreStampa motore;
SARVEL_STATO(motore);

// Print scripts still running, with the files they were handed.
struct Invii {
    struct Invio {
        std::shared_ptr<printer::SpoolJob> job;
        QString file;
    };
    std::vector<Invio> inCorso;
};
inline Invii invii;
SARVEL_STATO(invii);

// The print files the sheets of a print have created, in order; the print dialog deletes these
// and no other file.
struct FileCreati {
    QStringList percorsi;
};
inline FileCreati fileCreati;
SARVEL_STATO(fileCreati);

// ---- Printer set-up and page geometry

// Output mode of document `documento` (STAMPE code + "DW"); in print mode "S" the paired printer
// (or the one the user picks) becomes current and its control codes are loaded, or ModoStampa is
// blanked when nothing can be printed.
void ImpostaStampante(int documento);
// The control codes of the printer model of NomeStampante, over the defaults.
void CaricaSequenzeEsc();
// The codes of a stored list of three-digit groups; nothing when a group is above 255.
std::optional<QByteArray> ConvertiSequenzaEsc(const QString& testo);
// Rows per page and, in print mode "S", the initialisation codes of the print file or the printer
// page (rows `righePollice` to the inch, 6 when 0); a PDF goes, when no folder is set, into the
// documents folder of `m`. A failed printer set-up blanks ModoStampa.
void ImpostaPagina(const model::Modello& m, int documento, int righePollice = 0);
// Column offset of the document (STAMPE code + "-X") in print mode "S", otherwise 0.
int ScostamentoColonne(int documento);
// Places the first line at the document's start row (STAMPE code + "-Y").
void RigaIniziale(int documento);
// The printer font at `cpi` characters to the inch.
void SequenzaCpi(int cpi);
// ModoUscita = the system setting (BASE SISTEMA), "W95" when blank.
void LeggiSistemaOperativo();

// ---- Lines, page end and hand-off

// One line to the printer and to the print file.
void StampaRiga(const QString& testo);
// One line to the printer only; counts the row in every mode.
void StampaRigaWin(const QString& testo);
// One line to the print file only, "~" marking condensed runs; counts no row.
void StampaRigaFile(const QString& testo);
// A condensed overlay on the printer, on the row last counted, after `spazi` normal-pitch columns
// (0: MargineCompresso). The text's first character is the "~" of a condensed row.
void StampaRigaCompressa(const QString& testo, int spazi = 0);
// Fills the page of the print file to RighePagina lines; closes the file when `chiudi` is 1.
void ChiudiPagina(int chiudi);
// Hands the print file to the print script (output "D", print mode "S").
void InviaStampa();
// The printer's next line goes on a new page; the end of the printer document. Both do nothing
// when no printer document is open.
void NuovaPagina();
void FineDocumento();

// The print file of the sheet: prefix ("EXB", "EXC"), the last four digits of the six-digit model
// key and the six-digit BolSpKmitt of `m`, in its CartellaDocumenti.
QString NomeFileStampa(const model::Modello& m, const QString& prefisso);
// FileStampa = NomeFileStampa(prefisso), opened for output (replaced without asking) as
// NumeroFileStampa, 0 when it could not be opened; a file opened is recorded in fileCreati.
void ApriFileStampa(const model::Modello& m, const QString& prefisso);
// Deletes the print file and its "~" companion (model::CancellaFileGenerato); while the print
// script handed that file still runs, the deletion waits for its exit.
void CancellaFileStampa(const model::Modello& m);
// The same for the print file `file`.
void CancellaFileStampa(const model::Modello& m, const QString& file);

} // namespace printing
