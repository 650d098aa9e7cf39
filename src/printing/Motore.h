#pragma once
// The output engine of the printed sheets: printer set-up and page geometry, the lines of a sheet
// to the printer (a CUPS queue or a PDF file) and to the print file, the end of the page and the
// hand-off of the print file to the site's print script.
//
// A sheet calls, in order: ImpostaStampante; unless ModoStampa is now blank, ImpostaPagina and the
// creation of the print file (its number in NumeroFileStampa); PreparaUscita before anything is
// stored (the base sheet's register number); MargineSinistro = 7 + ScostamentoColonne,
// RigaIniziale, the lines, ChiudiPagina, InviaStampa, LeggiSistemaOperativo.
// The state of one print is its LavoroStampa (LavoroStampa.h), handed to every step.

#include "platform/printer/pages.h"
#include "platform/printer/spool.h"
#include "shared/servizi/Stato.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace model {
struct Modello;
}

namespace printing {

// The printer's control codes, one per column of MODELLIESC; Epson ESC/P by default.
struct SequenzeStampante {
    QByteArray EscReset = QByteArrayLiteral("\x1b@");
    QByteArray Esc10cpi = QByteArrayLiteral("\x1bP\x12");
    QByteArray Esc12cpi = QByteArrayLiteral("\x1bM\x12");
    QByteArray Esc15cpi = QByteArrayLiteral("\x1bg\x12");
    QByteArray Esc17cpi = QByteArrayLiteral("\x1bP\x0f");
    QByteArray Esc20cpi = QByteArrayLiteral("\x1bM\x0f");
    QByteArray EscBoldS = QByteArrayLiteral("\x1b"
                                            "E");
    QByteArray EscBoldN = QByteArrayLiteral("\x1b"
                                            "F");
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
    int RighePagina = 72;
    int CaratteriPollice = 10;
    int AltezzaRiga = 240;       // twips between printer rows
    double RigaCorrente = 0;     // row of the line last printed
    double RigaPrimaModulo = 0;  // printer row of the form's first row (its start row)
    QByteArray SequenzaIniziale; // still to be written ahead of the first line of the print file
    int NumeroFileStampa = 0;    // open print file, 0 = none
    int MargineSinistro = 0;     // columns ahead of every line
    int MargineCompresso = 0;    // default indent (normal-pitch columns) of a condensed overlay
    int DocumentoFoglio = 0;     // document index of the sheet being printed (its offsets)

    int RigheFile = 0;                              // lines of the print file on the current page
    QByteArray RigheInAttesa;                       // lines of the print file not yet written: one
                                                    // write a page
    int ErroreFileStampa = 0;                       // file error of a write or the close of the
                                                    // print file: not whole, never used
    QString ErroreImpostazione;                     // why the last printer page set-up failed
    std::shared_ptr<printer::PageOutput> Stampante; // document on the printer or PDF; null: none
};

// The printer in use, kept for the run from one print to the next: a pairing without a printer
// leaves the font of the last one, and a print that loads no control codes (view, send, PDF)
// writes the condensed runs of its print file with the codes loaded last.
struct StampanteInUso {
    QString FontStampante;    // printer font of the pairing ("Roman 10cpi")
    QString ModelloStampante; // printer model of the printer in use
    SequenzeStampante Sequenze;
};
inline StampanteInUso stampanteInUso;
SARVEL_STATO(stampanteInUso);

// Print scripts still running, with the files they were handed: a print file is deleted only
// once the script handed it has ended, also by a later print.
struct Invii {
    struct Invio {
        std::shared_ptr<printer::SpoolJob> job;
        QString file;
    };
    std::vector<Invio> inCorso;
};
const Invii& InviiInCorso();

struct LavoroStampa;

// ---- Printer set-up and page geometry

// Output mode of document `documento` (STAMPE code + "DW"); in print mode "S" the paired printer
// (or the one the user picks) becomes current and its control codes are loaded, or ModoStampa is
// blanked when nothing can be printed.
void ImpostaStampante(LavoroStampa& lavoro, int documento);
// While it lives, the printer pairing table a sheet's set-up opens stays open for the next sheets
// of the print (the pairing file opened once a print, not once a sheet); closed when it goes.
class TieniAbbinamenti {
public:
    explicit TieniAbbinamenti(LavoroStampa& lavoro);
    ~TieniAbbinamenti();
    TieniAbbinamenti(const TieniAbbinamenti&) = delete;
    TieniAbbinamenti& operator=(const TieniAbbinamenti&) = delete;

private:
    LavoroStampa& lavoro_;
};
// What a queue without a driver (`coda` as the user knows it) does with document `codice` printed on
// the printer (output W): it receives the PDF as it is.
QString TestoCodaSenzaDriver(const QString& coda, const QString& codice);
// The control codes of the printer model of NomeStampante, over the defaults.
void CaricaSequenzeEsc();
// The codes of a stored list of three-digit groups; nothing when a group is above 255.
std::optional<QByteArray> ConvertiSequenzaEsc(const QString& testo);
// Rows per page and, in print mode "S", the initialisation codes of the print file or the printer
// page (rows `righePollice` to the inch, 6 when 0). A failed printer set-up blanks ModoStampa.
void ImpostaPagina(LavoroStampa& lavoro, int documento, int righePollice = 0);
// "Errore nel settaggio della stampante", with the reason the printer or the PDF file gave on a
// line of its own.
void MostraErroreImpostazione(const LavoroStampa& lavoro);
// The paper a printer page goes on as the broker knows it: its name ("A4 (210 x 297 mm)"), or the
// page's own size ("279 x 305 mm") where the queue takes it as it is.
QString CartaMostrata(const printer::PageOutput& p);
// Column offset of the document (STAMPE code + "-X") in print mode "S", otherwise 0.
int ScostamentoColonne(const LavoroStampa& lavoro, int documento);
// Places the first line at the document's start row (STAMPE code + "-Y").
void RigaIniziale(LavoroStampa& lavoro, int documento);
// The printer font at `cpi` characters to the inch.
void SequenzaCpi(LavoroStampa& lavoro, int cpi);
// The system setting (BASE SISTEMA) in capitals, "W95" when blank.
QString SistemaOperativo();
// ModoUscita = SistemaOperativo().
void LeggiSistemaOperativo(LavoroStampa& lavoro);

// ---- Lines, page end and hand-off

// One line to the printer and to the print file.
void StampaRiga(LavoroStampa& lavoro, const QString& testo);
// One line to the printer only; counts the row in every mode.
void StampaRigaWin(LavoroStampa& lavoro, const QString& testo);
// One line to the print file only, "~" marking condensed runs; counts no row.
void StampaRigaFile(LavoroStampa& lavoro, const QString& testo);
// A condensed overlay on the printer, on the row last counted, after `spazi` normal-pitch columns
// (0: MargineCompresso). The text's first character is the "~" of a condensed row.
void StampaRigaCompressa(LavoroStampa& lavoro, const QString& testo, int spazi = 0);
// Fills the page of the print file to RighePagina lines; closes the file when `chiudi` is 1
// (ChiudiFileStampa).
void ChiudiPagina(LavoroStampa& lavoro, int chiudi);
// Closes the open print file: synced and closed, each checked, it takes the first of its names free
// now (FileStampa) and is recorded in FileCreati; a file the print is to delete itself is marked
// until then (FileSegnati, StampaCancellaIFile). False when it is not whole (a write, the sync or
// the close failed): the file error is shown once and the file goes without a name, so it is never
// shown, sent or printed; the printer document is then dropped by FineDocumento.
bool ChiudiFileStampa(LavoroStampa& lavoro);
// Drops the open print file without naming it: a sheet that stops before its lines.
void ScartaFileStampa(LavoroStampa& lavoro);
// A print that stops on its way: the open print file is closed, every file this print made is
// deleted as the print dialog deletes them (CancellaFileStampa; FileCreati emptied), the printer
// document dropped (its job cancelled), and a register number the sheet took given back while
// nothing of it went out.
void AbbandonaStampa(LavoroStampa& lavoro);
// Hands the print file to the print script (output "D", print mode "S"), only when this print
// created it (FileCreati).
void InviaStampa(LavoroStampa& lavoro);
// Makes, in print mode "S", what the sheet needs to go out before its register number: its job on
// the printer's queue, its PDF file at its name; in output "D" the script's queue asked again. False
// when it cannot (said as the end of the document says it): the caller drops the print.
bool PreparaUscita(LavoroStampa& lavoro);
// The printer's next line goes on a new page; the end of the printer document (dropped when the
// print file is not whole; a PDF that could not be written whole is reported). Both do nothing
// when no printer document is open.
// A document the queue did not take is said ("STAMPA NON ESEGUITA SU ...") and its print file kept
// (out of FileCreati); a queue that holds it (stopped) is said; a PDF says where it was written.
void NuovaPagina(LavoroStampa& lavoro);
void FineDocumento(LavoroStampa& lavoro);
// Says, in one notice, every sheet of the print whose page did not fit where its printer prints
// (its paper, the printer's margins, its offsets), with the rows cut on it, and the numbers a box
// did not hold whole; nothing when there is none.
void DiciCarte(LavoroStampa& lavoro);
// The name of the print's job on a queue: the print file's own name, asked for when the document
// ends.
std::function<QString()> NomeLavoro(const LavoroStampa& lavoro);
// The name of the print's PDF, without ".pdf": the print file's name as the sheet asked for it (a
// free name's "_1" to "_99" left out: the PDF takes the first free of its own names), else the
// print file's own.
std::function<QString()> NomePdf(const LavoroStampa& lavoro);

// The print file of the sheet: prefix ("EXB", "EXC"), the last four digits of the six-digit model
// key and the six-digit BolSpKmitt of `m`, in its CartellaDocumenti.
QString NomeFileStampa(const model::Modello& m, const QString& prefisso);
// Opens the print file of NomeFileStampa(prefisso) as NumeroFileStampa (0 when it could not be
// made), written unnamed until ChiudiFileStampa names it; FileStampa is the name free now (a name
// already taken is never written over: the next free one, shared::CreaFileLibero). Empty files of
// that name no program holds any more, and the hidden part-files of a print cut off, are removed
// first. False when no file could be made: the sheet stops.
bool ApriFileStampa(LavoroStampa& lavoro, const QString& prefisso);
// Deletes the print file FileStampa (model::CancellaFileGenerato); while the print script handed
// that file still runs, the deletion waits for its exit. The file's mark (FileSegnati) goes.
void CancellaFileStampa(LavoroStampa& lavoro);
// The same for the print file `file` of the print.
void CancellaFileStampa(LavoroStampa& lavoro, const QString& file);
// True when the print deletes its print files itself once done with them (the dialog, the viewer):
// not a print on a "WNT" system, nor a file to send of an entry with an EDI user.
bool StampaCancellaIFile(const LavoroStampa& lavoro);
// For the tests: called with a wait mark (".NAME.attesa") just before the print removes it, once its
// wait has ended (what stands there then is what another print may have put there meanwhile). An
// empty function: none (the default).
void PrimaDiRimuovereSegnoAttesaPerTest(std::function<void(const QString&)> aggancio);
// For the tests: the watch on the jobs stopped queues hold ends, as when the program closes (their
// files and marks are left to a later print).
void ChiudiControlloCodePerTest();

} // namespace printing
