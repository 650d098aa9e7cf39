// Lines of a printed sheet: to the printer at their row, to the print file with the margin and the
// condensed codes; the end of the page and the hand-off of the print file to the print script.
#include "printing/LavoroStampa.h"

#include "model/Dichiarante.h"
#include "printing/Documenti.h"
#include "printing/Tracciato.h"
#include "model/Modello.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/os/newfile.h"
#include "shared/accesso/StampanteCorrente.h"
#include "platform/printer/printfile.h"
#include "platform/printer/queues.h"
#include "shared/servizi/File.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/StatoStampa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace printing {

namespace {

// The print script, in the data folder.
const QString kScript = QStringLiteral("ZAPLIN.BAT");
// File error "access to the path".
constexpr int kErroreAccesso = 75;
// How long the sheet waits for its print script to end, to know whether it went out (ms); a
// script still running then has the sheet.
constexpr int kAttesaScript = 5000;
// Its pauses: the windows are drawn again between two (ms).
constexpr int kPausaScript = 50;
// How often a queue holding a print's job is asked whether the job has left it (ms).
constexpr int kAttesaCoda = 2000;

// Print scripts still running: they outlive the print that started them.
Invii invii;
SARVEL_STATO(invii);

bool Vuota(const QString& testo) { return shared::TrimSpazi(testo).isEmpty(); }

// Lines go to the printer page: print mode "S" on the printer or the PDF.
bool SuStampante(const LavoroStampa& lavoro)
{
    return lavoro.ModoStampa == QLatin1String("S") && lavoro.motore.ModoUscita != QLatin1String("D") &&
           lavoro.motore.Stampante;
}

// The print file's text in its code page; where the file is what the broker reads (the viewer,
// the file to send, the print script) a character without a near letter there is kept to be told.
QByteArray TestoFile(LavoroStampa& lavoro, QStringView testo)
{
    const bool letto = lavoro.ModoStampa != QLatin1String("S") || lavoro.motore.ModoUscita == QLatin1String("D");
    return printer::toWindows1252(testo, letto ? &lavoro.SenzaLettera : nullptr);
}

QFile* FileAperto(const MotoreStampa& m)
{
    return m.NumeroFileStampa ? shared::FileAperto(m.NumeroFileStampa) : nullptr;
}

// Lines held before a write: a page, or this much of a document that closes no page.
constexpr qsizetype kRigheInAttesa = 64 * 1024;

// Writes the lines held, in one write.
void ScriviRigheInAttesa(MotoreStampa& m, QFile& file)
{
    const QByteArray righe = std::exchange(m.RigheInAttesa, QByteArray());
    // After a failed write the file is not whole: nothing more goes into it.
    if (righe.isEmpty() || m.ErroreFileStampa || file.write(righe) == righe.size())
        return;
    const int errore = shared::ErroreScrittura(m.NumeroFileStampa);
    m.ErroreFileStampa = errore ? errore : kErroreAccesso;
}

void ScriviFile(MotoreStampa& m, QFile& file, const QByteArray& riga)
{
    ++m.RigheFile;
    if (m.ErroreFileStampa)
        return;
    printer::appendLine(m.RigheInAttesa, riga);
    if (m.RigheInAttesa.size() >= kRigheInAttesa)
        ScriviRigheInAttesa(m, file);
}

QByteArray Margine(const MotoreStampa& m) { return QByteArray(m.MargineSinistro, ' '); }

// The line at the current row of the printer page, after the margin.
void RigaStampante(const MotoreStampa& m, const QString& testo)
{
    if (Vuota(testo))
        return;
    const double cella = 1440.0 / m.CaratteriPollice;
    m.Stampante->text(m.MargineSinistro * cella, double(m.AltezzaRiga) * m.RigaCorrente, shared::RTrimSpazi(testo));
}

// The mark of a print file whose deletion waits for the print script or a queue's job: the file as
// written, and the script (its computer, process and start) or the queue's job.
QString SegnoAttesa(const QString& file)
{
    const QFileInfo f(file);
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".attesa");
}

// The mark of a print file whose deletion waits for a queue's job to leave it: "coda" and the job.
const QByteArray kSegnoCoda = QByteArrayLiteral("coda ");

// The print file `file` as this print wrote it (unknown when the print did not name it).
os::FileIdentity Scritto(const LavoroStampa& lavoro, const QString& file)
{
    const auto it = lavoro.FileScritti.find(file);
    return it == lavoro.FileScritti.end() ? os::FileIdentity() : it->second;
}

// Marks `file`, written as `scritto`, as waiting for the process `pid` (a script; 0: this program,
// for a queue's job `job`), to be deleted once that has ended well and only while it is still that
// file. The mark as written (unknown when it could not be): only that mark is removed once the
// wait ends (RimuoviSegnoAttesa), never one another print has put under its name since.
os::FileIdentity SegnaAttesa(const QString& file, const os::FileIdentity& scritto, qint64 pid, int job = 0)
{
    os::MarkRecord segno{os::markOwner(pid), scritto, {}};
    if (job)
        segno.extra = kSegnoCoda + QByteArray::number(job);
    os::FileIdentity scrittoSegno;
    os::replaceFile(SegnoAttesa(file), os::markText(segno), &scrittoSegno);
    return scrittoSegno;
}

// The tests' look at a wait mark just before it is removed (PrimaDiRimuovereSegnoAttesaPerTest).
std::function<void(const QString&)> primaDiRimuovereSegno;

// Removes the wait mark `segno` only while it is the mark `letto` names, unchanged (as this print
// wrote it, or as it was read and judged).
void RimuoviSegnoAttesa(const QString& segno, const os::FileIdentity& letto)
{
    if (primaDiRimuovereSegno)
        primaDiRimuovereSegno(segno);
    os::removeIfUnchanged(segno, letto);
}

void DimenticaLavoroTenuto(const QString& file);

// Print files of the name `file` (and its "_1" to "_99") whose deletion waited for a script that
// has ended since, or for a queue's job that has left it printed (the program was closed first):
// deleted with their mark, each only while it is the file its mark names. A job that left
// unprinted leaves its file, as the program does while it runs. A mark of another computer (its
// script, its queue) is never judged here, nor one that names no computer.
void RimuoviFileInAttesa(const QString& file)
{
    for (int altro = 0; altro <= 99; ++altro) {
        const QString nome = altro ? file + QLatin1Char('_') + QString::number(altro) : file;
        const QString segno = SegnoAttesa(nome);
        if (!QFileInfo::exists(segno))
            continue;
        os::FileIdentity segnoLetto;
        const os::MarkRecord letto = os::readMark(segno, &segnoLetto);
        if (!letto.valid() || letto.owner.computer != os::computerName())
            continue;
        if (letto.extra.startsWith(kSegnoCoda)) {
            bool numero = false;
            const int job = letto.extra.mid(kSegnoCoda.size()).toInt(&numero);
            const printer::JobFate esito = numero ? printer::jobFate(job) : printer::JobFate::Dropped;
            if (esito == printer::JobFate::Queued)
                continue;
            DimenticaLavoroTenuto(nome);
            if (esito == printer::JobFate::Printed)
                os::removeIfUnchanged(nome, letto.file);
            RimuoviSegnoAttesa(segno, segnoLetto);
            continue;
        }
        if (!os::ownerGone(letto.owner))
            continue;
        // Never a "~" file: that may be the user's (the viewer removes the copy it wrote).
        os::removeIfUnchanged(nome, letto.file);
        RimuoviSegnoAttesa(segno, segnoLetto);
    }
}

// Print files whose job a stopped queue holds: they stay until the job has left the queue, and go
// then only when it printed and the print wanted them gone.
struct LavoroTenuto {
    QString file;
    int job = 0;
    bool daCancellare = false; // the print deleted it: done once the job has printed
    model::Modello salvati;    // the files the user saved, never deleted
    os::FileIdentity scritto;  // the file as the print wrote it: only that file is deleted
    os::FileIdentity segno;    // its wait mark as written (unknown: none written)
};
struct InCoda {
    std::vector<LavoroTenuto> tenuti;
    std::shared_ptr<QTimer> controllo; // asks the queue every few seconds while a file waits
};
InCoda inCoda;
SARVEL_STATO(inCoda);

// The jobs that have left their queue: their files deleted where the print wanted it.
void ControllaLavoriTenuti()
{
    std::erase_if(inCoda.tenuti, [](const LavoroTenuto& t) {
        if (!t.daCancellare)
            return false;
        const printer::JobFate esito = printer::jobFate(t.job);
        if (esito == printer::JobFate::Queued)
            return false;
        if (esito == printer::JobFate::Printed && !model::FileSalvato(t.salvati, t.file))
            os::removeIfUnchanged(t.file, t.scritto);
        RimuoviSegnoAttesa(SegnoAttesa(t.file), t.segno);
        return true; // not printed (cancelled): the file stays for another try
    });
    if (inCoda.tenuti.empty() && inCoda.controllo)
        inCoda.controllo->stop();
}

// The held job of `file` is no longer watched: a later start has cleared its file.
void DimenticaLavoroTenuto(const QString& file)
{
    std::erase_if(inCoda.tenuti, [&file](const LavoroTenuto& t) { return t.file == file; });
}

// The held job of the print file `file`, if any: its deletion waits for the job to leave the queue.
bool AttendiLavoroInCoda(const LavoroStampa& lavoro, const QString& file)
{
    for (LavoroTenuto& t : inCoda.tenuti) {
        if (t.file != file || t.daCancellare)
            continue;
        t.daCancellare = true;
        t.salvati.FileSalvati = lavoro.aperto.modello.FileSalvati;
        // Should the program close first, the mark lets a later print clear the file once the job
        // has left the queue printed. Written once: the mark made before the notice already says
        // so, and what stands there now when it is gone is another print's.
        if (!t.segno.known())
            t.segno = SegnaAttesa(file, t.scritto, 0, t.job);
        if (!inCoda.controllo) {
            inCoda.controllo = std::make_shared<QTimer>();
            inCoda.controllo->setInterval(kAttesaCoda);
            QObject::connect(inCoda.controllo.get(), &QTimer::timeout, [] { ControllaLavoriTenuti(); });
        }
        inCoda.controllo->start();
        return true;
    }
    return false;
}

// Millimetres of a length in twips, as the notices give them.
QString Millimetri(double twips) { return QString::number(std::lround(twips / 1440.0 * 25.4)); }

// What the user learns of a sheet whose page does not fit where its printer prints (a paper smaller
// than the sheet, the printer's margins, the sheet's offsets on a paper as large as the sheet): the
// paper and its printable area, the sheet placed from that area's top left corner, the columns and
// rows that fall outside it and the rows whose text is cut there, sheet by sheet (the form's own
// columns and rows, as the broker reads them on the form: from 1 after the margin and the offsets).
QString TestoCarta(const MotoreStampa& m, const printer::PageOutput& p)
{
    const printer::PageSetup& pagina = p.pageSetup();
    const double cella = 1440.0 / m.CaratteriPollice;
    const double riga = m.AltezzaRiga > 0 ? m.AltezzaRiga : 240;
    const QMarginsF& margini = p.margins();
    const bool conMargini = !margini.isNull();
    const bool piccola = p.areaSmaller();
    // The first of the form's columns and rows outside the area, when the form has it.
    const int colonna = int(p.printableWidth() / cella) - m.MargineSinistro + 1;
    const int rigaFuori = int(p.printableHeight() / riga) - int(std::lround(m.RigaPrimaModulo)) + 1;
    QStringList fuori;
    if (colonna <= int(pagina.widthTwips / cella) - 7)
        fuori << QStringLiteral("LE COLONNE DALLA ") + QString::number(std::max(colonna, 1));
    if (rigaFuori <= m.RighePagina)
        fuori << QStringLiteral("LE RIGHE DALLA ") + QString::number(std::max(rigaFuori, 1));
    const QString modulo = QStringLiteral("DEL MODULO (") + Millimetri(pagina.widthTwips) + QStringLiteral(" x ") +
                           Millimetri(pagina.heightTwips) + QStringLiteral(" mm).");
    const bool pdf = m.ModoUscita == QLatin1String("P");
    QString testo = (pdf ? QStringLiteral("LA PAGINA DEL PDF")
                         : QStringLiteral("LA CARTA DI ") + printer::printerLabel(printer::currentPrinter())) +
                    QStringLiteral(" E' ") + CartaMostrata(p);
    if (conMargini)
        testo += QStringLiteral(" E LA STAMPANTE VI STAMPA SOLO SU ") + Millimetri(p.printableWidth()) +
                 QStringLiteral(" x ") + Millimetri(p.printableHeight()) + QStringLiteral(" mm (MARGINI DI ") +
                 Millimetri(margini.top()) + QStringLiteral(" mm IN ALTO, ") + Millimetri(margini.left()) +
                 QStringLiteral(" mm A SINISTRA, ") + Millimetri(margini.right()) + QStringLiteral(" mm A DESTRA, ") +
                 Millimetri(margini.bottom()) + QStringLiteral(" mm IN BASSO)") +
                 (piccola ? QStringLiteral(", MENO ") + modulo : QStringLiteral("."));
    else if (piccola)
        testo += QStringLiteral(", PIU' PICCOLA ") + modulo;
    else
        testo += QStringLiteral(", QUANTO IL MODULO, STAMPATA FINO AI BORDI.");
    // A sheet's own offsets (the viewer's print has none), said wherever the sheet is placed.
    const bool proprio = m.MargineSinistro >= 7;
    const long colonneSpostate = proprio ? m.MargineSinistro - 7 : 0;
    const long righeSpostate = proprio ? std::lround(m.RigaPrimaModulo) : 0;
    const QString spostato = QStringLiteral("SPOSTATO DI ") + QString::number(colonneSpostate) +
                             QStringLiteral(" COLONNE E ") + QString::number(righeSpostate) +
                             QStringLiteral(" RIGHE (-X, -Y), ");
    if (!piccola && proprio)
        testo += QStringLiteral("\nIL MODULO E' STAMPATO ") + spostato + QStringLiteral("SENZA RIDUZIONI");
    else
        testo += (conMargini ? QStringLiteral("\nIL MODULO E' STAMPATO DALL'ANGOLO IN ALTO A SINISTRA DELL'AREA "
                                              "STAMPABILE, ")
                             : QStringLiteral("\nIL MODULO E' STAMPATO DALL'ANGOLO IN ALTO A SINISTRA, ")) +
                 (colonneSpostate || righeSpostate ? spostato : QString()) + QStringLiteral("SENZA RIDUZIONI");
    if (!fuori.isEmpty())
        testo += (conMargini ? QStringLiteral(": RESTANO FUORI ") : QStringLiteral(": RESTANO FUORI DALLA CARTA ")) +
                 fuori.join(QStringLiteral(" E "));
    testo += QLatin1Char('.');
    // The rows cut, page by page (a sheet each).
    std::map<int, QList<int>> tagliate;
    for (const printer::OffPaper& o : p.offPaper()) {
        QList<int>& righe = tagliate[o.page];
        const int r = int(std::lround(o.y / riga - m.RigaPrimaModulo)) + 1;
        if (!righe.contains(r))
            righe << r;
    }
    if (tagliate.empty())
        return testo + QStringLiteral("\nNESSUN TESTO STAMPATO VI CADE.");
    QStringList fogli;
    for (auto& [foglio, righe] : tagliate) {
        std::sort(righe.begin(), righe.end());
        QStringList elenco;
        for (int r : righe)
            elenco << QString::number(r);
        fogli << elenco.join(QStringLiteral(", ")) +
                     (p.pages() > 1 ? QStringLiteral(" (FOGLIO ") + QString::number(foglio) + QLatin1Char(')')
                                    : QString());
    }
    return testo + QStringLiteral("\nTESTO TAGLIATO ALLE RIGHE ") + fogli.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// Why a printer document or a PDF did not go out: a file's system error as the file-error box, any
// other (a name taken, a queue's refusal) in a box of its own.
void DiciErroreUscita(const printer::PageOutput& p)
{
    if (p.systemError() && p.systemError() != EEXIST)
        shared::MostraErroreFile(shared::NumeroErroreFile(p.systemError(), p.errorFile()), p.errorFile());
    else
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(p.error(), forms::vbOKOnly + forms::vbExclamation, QStringLiteral("STAMPA"));
}

// The queue the printer in use stands for; the one chosen when the print server no longer lists it.
QString CodaInUso()
{
    const printer::Printer corrente = printer::currentPrinter();
    return corrente.port.isEmpty() ? shared::stampa.NomeStampante : corrente.port;
}

// The sheets a notice names.
QString NomeFoglio(int documento)
{
    switch (documento) {
    case DocBollaBase: return QStringLiteral("MODELLO BASE");
    case DocComplementari: return QStringLiteral("COMPLEMENTARI");
    default: return QString();
    }
}

} // namespace

const Invii& InviiInCorso() { return invii; }

void StampaRiga(LavoroStampa& lavoro, const QString& testo)
{
    MotoreStampa& m = lavoro.motore;
    m.RigaCorrente += 1;
    if (SuStampante(lavoro))
        RigaStampante(m, testo);
    if (QFile* file = FileAperto(m)) {
        QByteArray riga = m.SequenzaIniziale;
        if (!Vuota(testo))
            riga += Margine(m) + TestoFile(lavoro, shared::RTrimSpazi(testo));
        ScriviFile(m, *file, riga);
    }
    m.SequenzaIniziale.clear();
}

void StampaRigaWin(LavoroStampa& lavoro, const QString& testo)
{
    lavoro.motore.RigaCorrente += 1;
    if (SuStampante(lavoro))
        RigaStampante(lavoro.motore, testo);
}

void StampaRigaFile(LavoroStampa& lavoro, const QString& testo)
{
    MotoreStampa& m = lavoro.motore;
    QFile* file = FileAperto(m);
    if (!file)
        return;
    const SequenzeStampante& sequenze = stampanteInUso.Sequenze;
    const QString t = shared::RTrimSpazi(testo);
    QByteArray riga;
    if (lavoro.ModoStampa == QLatin1String("V")) {
        riga = TestoFile(lavoro, t); // the viewer shows the marks
    } else {
        // The pieces between a "~" and the next are condensed runs.
        const QStringList pezzi = t.split(QLatin1Char('~'));
        for (qsizetype i = 0; i < pezzi.size(); ++i) {
            if (i % 2)
                riga += sequenze.EscComprS + TestoFile(lavoro, pezzi.at(i)) + sequenze.EscComprN;
            else
                riga += TestoFile(lavoro, pezzi.at(i));
        }
    }
    const bool vuota = riga.count(' ') == riga.size();
    ScriviFile(m, *file, vuota ? QByteArray() : Margine(m) + riga);
}

void StampaRigaCompressa(LavoroStampa& lavoro, const QString& testo, int spazi)
{
    MotoreStampa& m = lavoro.motore;
    if (!SuStampante(lavoro) || shared::TrimSpazi(testo) == QLatin1String("~"))
        return;
    // Normal-pitch columns turned into condensed ones.
    const int colonne = int(std::lround(double(spazi ? spazi : m.MargineCompresso) * 17 / m.CaratteriPollice));
    SequenzaCpi(lavoro, 17);
    m.Stampante->text(colonne * 1440.0 / 17, double(m.AltezzaRiga) * m.RigaCorrente, shared::RTrimSpazi(testo.mid(1)));
    SequenzaCpi(lavoro, m.CaratteriPollice);
}

void ChiudiPagina(LavoroStampa& lavoro, int chiudi)
{
    MotoreStampa& m = lavoro.motore;
    QFile* file = FileAperto(m);
    if (!file)
        return;
    // The file counts its own lines: every page has exactly RighePagina of them.
    while (m.RigheFile < m.RighePagina) {
        ScriviFile(m, *file, QByteArray());
        m.RigaCorrente += 1;
    }
    ScriviRigheInAttesa(m, *file);
    m.RigheFile = 0;
    if (chiudi == 1)
        ChiudiFileStampa(lavoro);
}

bool ChiudiFileStampa(LavoroStampa& lavoro)
{
    MotoreStampa& m = lavoro.motore;
    if (!m.NumeroFileStampa)
        return !m.ErroreFileStampa;
    if (QFile* file = FileAperto(m))
        ScriviRigheInAttesa(m, *file);
    // The file takes its name only now, whole: the first of its names free at this moment.
    QString nome;
    os::FileMark segno;
    os::FileIdentity scritto;
    if (m.ErroreFileStampa)
        shared::ScartaFile(m.NumeroFileStampa);
    else
        m.ErroreFileStampa = shared::ChiudiFile(m.NumeroFileStampa, &nome, &segno, &scritto);
    m.NumeroFileStampa = 0;
    if (!m.ErroreFileStampa) {
        lavoro.FileStampa = nome;
        lavoro.FileScritti[nome] = scritto;
        if (segno.held())
            lavoro.FileSegnati[nome] = std::move(segno);
        if (!lavoro.FileCreati.contains(nome))
            lavoro.FileCreati << nome;
        // To view or to send, the file is what the sheet makes.
        if (lavoro.ModoStampa != QLatin1String("S"))
            lavoro.FoglioUscito = true;
        return true;
    }
    // Nothing stands under its name: there is nothing to delete.
    shared::MostraErroreFile(m.ErroreFileStampa, lavoro.FileStampa);
    return false;
}

void ScartaFileStampa(LavoroStampa& lavoro)
{
    MotoreStampa& m = lavoro.motore;
    if (!m.NumeroFileStampa)
        return;
    m.RigheInAttesa.clear();
    shared::ScartaFile(m.NumeroFileStampa); // never named: nothing to delete
    m.NumeroFileStampa = 0;
}

void AbbandonaStampa(LavoroStampa& lavoro)
{
    MotoreStampa& m = lavoro.motore;
    ScartaFileStampa(lavoro);
    if (m.Stampante) {
        m.Stampante->abort();
        m.Stampante.reset();
    }
    const QStringList creati = lavoro.FileCreati;
    for (const QString& file : creati)
        CancellaFileStampa(lavoro, file);
    lavoro.FileCreati.clear();
    // Nothing of the sheet went out: the register number it took goes back.
    if (!lavoro.FoglioUscito)
        RestituisciNumeroPS(lavoro);
}

void NuovaPagina(LavoroStampa& lavoro)
{
    if (lavoro.motore.Stampante)
        lavoro.motore.Stampante->newPage();
}

void FineDocumento(LavoroStampa& lavoro)
{
    MotoreStampa& m = lavoro.motore;
    auto& stampante = m.Stampante;
    if (!stampante)
        return;
    // A queue's job decides the print file's fate from now on (held, refused): no longer the
    // print's alone to delete.
    if (m.ModoUscita == QLatin1String("W"))
        lavoro.FileSegnati.erase(lavoro.FileStampa);
    if (m.ErroreFileStampa) {
        stampante->abort(); // the print file is not whole: nothing of it is printed
    } else {
        stampante->end();
        for (const QString& c : stampante->undrawn())
            if (!lavoro.SenzaFont.contains(c))
                lavoro.SenzaFont << c;
        if (!stampante->undrawn().isEmpty()) {
            const QString dove =
                m.ModoUscita == QLatin1String("P")
                    ? QStringLiteral("NEL PDF")
                    : QStringLiteral("NELLA STAMPA SU ") + printer::printerLabel(printer::currentPrinter());
            if (!lavoro.SenzaFontDove.contains(dove))
                lavoro.SenzaFontDove << dove;
        }
        // Each sheet's paper is said with the others' once the print has ended (DiciCarte): also a
        // paper as large as the sheet, where the offsets push text off it.
        if (!stampante->systemError() && stampante->error().isEmpty() &&
            (stampante->areaSmaller() || !stampante->offPaper().empty())) {
            const QString foglio = NomeFoglio(m.DocumentoFoglio);
            lavoro.Carte << (foglio.isEmpty() ? QString() : foglio + QStringLiteral(": ")) + TestoCarta(m, *stampante);
        }
        // Every name taken has a text of its own; another file error is the file-error box.
        const bool fallita = stampante->systemError() || !stampante->error().isEmpty();
        // Not printed: the print file stays until it has reached a printer.
        if (fallita && !stampante->systemError() && m.ModoUscita != QLatin1String("P"))
            lavoro.FileCreati.removeAll(lavoro.FileStampa);
        if (!fallita && (stampante->jobId() > 0 || !stampante->writtenFile().isEmpty()))
            lavoro.FoglioUscito = true;
        if (fallita) {
            DiciErroreUscita(*stampante);
        } else if (!stampante->notice().isEmpty()) {
            const QString testo = stampante->notice();
            // Held by a stopped queue: the print file stays until the job has left it. A file the
            // print deletes is marked before the box: a program ended while it shows leaves the file
            // to a later start, which clears it once the job has printed.
            if (!testo.isEmpty() && stampante->jobId() > 0) {
                const os::FileIdentity scritto = Scritto(lavoro, lavoro.FileStampa);
                inCoda.tenuti.push_back({lavoro.FileStampa, stampante->jobId(), false, {}, scritto, {}});
                if (StampaCancellaIFile(lavoro))
                    inCoda.tenuti.back().segno = SegnaAttesa(lavoro.FileStampa, scritto, 0, stampante->jobId());
            }
            if (!testo.isEmpty())
                shared::messaggi.RispostaMsgBox =
                    forms::MsgBox(testo, forms::vbOKOnly + forms::vbExclamation, QStringLiteral("STAMPA"));
        } else if (!stampante->writtenFile().isEmpty()) {
            const QFileInfo pdf(stampante->writtenFile());
            shared::messaggi.RispostaMsgBox =
                forms::MsgBox(QStringLiteral("PDF CREATO: ") + pdf.fileName() + QStringLiteral("\nNELLA CARTELLA ") +
                                  QDir::toNativeSeparators(pdf.absolutePath()),
                              forms::vbOKOnly + forms::vbInformation, QStringLiteral("STAMPA"));
        }
    }
    stampante.reset();
}

void DiciCarte(LavoroStampa& lavoro)
{
    QStringList parti = lavoro.Carte;
    if (!lavoro.NumeriNonInteri.isEmpty()) {
        // Each entry says what the print put on paper; a view speaks of what will print, a file to
        // send of what it holds.
        QString numeri = lavoro.NumeriNonInteri.join(QLatin1Char('\n'));
        if (lavoro.ModoStampa == QLatin1String("V"))
            numeri.replace(kStampato, QStringLiteral(" SARA' STAMPATO "));
        else if (lavoro.ModoStampa == QLatin1String("I"))
            numeri.replace(kStampato, QStringLiteral(" NEL FILE "));
        parti << QStringLiteral("NUMERI CHE IL LORO RIQUADRO NON CONTIENE INTERI:\n") + numeri;
    }
    lavoro.Carte.clear();
    lavoro.NumeriNonInteri.clear();
    if (parti.isEmpty())
        return;
    const QString testo = parti.join(QStringLiteral("\n\n"));
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(testo, forms::vbOKOnly + forms::vbExclamation, QStringLiteral("STAMPA"));
}

std::function<QString()> NomeLavoro(const LavoroStampa& lavoro)
{
    return [&lavoro] {
        const QString nome = QFileInfo(lavoro.FileStampa).fileName();
        return nome.isEmpty() ? QStringLiteral("STAMPA") : nome;
    };
}

std::function<QString()> NomePdf(const LavoroStampa& lavoro)
{
    return [&lavoro] {
        const QString chiesto = QFileInfo(lavoro.FileChiesto).fileName();
        return chiesto.isEmpty() ? NomeLavoro(lavoro)() : chiesto;
    };
}

namespace {

// Waits up to kAttesaScript for the print script to end, with the hourglass, the windows drawn
// as they stand at every pause (a box just answered gone, a part uncovered drawn again); the keys
// and clicks given meanwhile go nowhere. True once it has ended.
bool AttendiScript(printer::SpoolJob& job)
{
    forms::Screen::BusyUntilIdle();
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        const qint64 resta = kAttesaScript - attesa.elapsed();
        if (resta <= 0)
            return !job.running();
        if (job.waitFinished(int(std::min<qint64>(resta, kPausaScript))))
            return true;
        forms::paintAsTheyStand();
    }
}

} // namespace

void InviaStampa(LavoroStampa& lavoro)
{
    const MotoreStampa& m = lavoro.motore;
    // The printer and the PDF have their sheet already; view and send modes keep the file.
    if (m.ModoUscita != QLatin1String("D") || lavoro.ModoStampa != QLatin1String("S"))
        return;
    // Only a file this print wrote: one it could not create may be another declaration's.
    if (!lavoro.FileCreati.contains(lavoro.FileStampa))
        return;
    const QString coda = CodaInUso();
    const QString cartella = shared::avvio.CartellaDati;
    QString script = cartella + kScript;
    if (!shared::EsisteArchivio(script, 0)) {
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral(" Manca il file ZAPLIN.BAT - Contattare TULVO"), forms::vbOKOnly);
        return;
    }
    // The queue is asked before the script runs, as for a printer page: one that cannot take the
    // job stops the hand-off and the print file stays; one that holds it (stopped) is said.
    const printer::QueueState stato = printer::printerQueueState(coda);
    if (!stato.problem.isEmpty()) {
        lavoro.FileCreati.removeAll(lavoro.FileStampa);
        lavoro.FileSegnati.erase(lavoro.FileStampa);
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(printer::refusedText(stato.shown, stato.problem), forms::vbOKOnly + forms::vbExclamation,
                          QStringLiteral("STAMPA"));
        return;
    }
    shared::messaggi.TestoMessaggio = QStringLiteral("Errore nella stampa: ");
    // Only a regular executable file of the data folder itself is run.
    const QString vero = QFileInfo(script).canonicalFilePath();
    const QString radice = QFileInfo(cartella).canonicalFilePath();
    QString errore;
    std::shared_ptr<printer::SpoolJob> job;
    // The file is the script's from its start: it loses the print's mark first, so that a program
    // ended as the script starts never leaves a mark that a later start takes for its own.
    lavoro.FileSegnati.erase(lavoro.FileStampa);
    if (vero.isEmpty() || radice.isEmpty() || !vero.startsWith(radice + QLatin1Char('/')))
        errore = QStringLiteral("Errore di accesso al percorso/file");
    else
        job = printer::SpoolJob::start(vero, {lavoro.FileStampa, coda}, errore);
    if (!job) {
        shared::messaggi.RispostaMsgBox = forms::MsgBox(
            shared::messaggi.TestoMessaggio + QString::number(kErroreAccesso) + QStringLiteral(" - ") + errore,
            forms::vbOKOnly);
        return;
    }
    // The script has the file now: it is deleted only once the script has ended well.
    auto& inCorso = invii.inCorso;
    std::erase_if(inCorso, [](const Invii::Invio& i) { return !i.job->running(); });
    inCorso.push_back({job, lavoro.FileStampa});
    // A script that fails says so with its status; its file is kept (CancellaFileStampa).
    const auto diciFallito = [](const printer::SpoolJob& j, const QString& file) {
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("STAMPA NON ESEGUITA: ") + kScript + QStringLiteral(" TERMINATO CON ") +
                              j.failure().toUpper() + QStringLiteral("\nIL FILE ") + QDir::toNativeSeparators(file) +
                              QStringLiteral(" RESTA NELLA CARTELLA"),
                          forms::vbOKOnly + forms::vbExclamation, QStringLiteral("STAMPA"));
    };
    // One that fails at once (a port or queue it cannot reach) is known before the sheet ends:
    // nothing of the sheet went out, and its register number goes back.
    if (AttendiScript(*job) && !job->succeeded()) {
        diciFallito(*job, lavoro.FileStampa);
        return;
    }
    lavoro.FoglioUscito = true;
    if (stato.stopped)
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(printer::heldText(stato.shown, QFileInfo(lavoro.FileStampa).fileName()),
                          forms::vbOKOnly + forms::vbExclamation, QStringLiteral("STAMPA"));
    const std::weak_ptr<printer::SpoolJob> debole = job;
    job->whenFinished([debole, diciFallito, file = lavoro.FileStampa] {
        const auto j = debole.lock();
        if (j && !j->succeeded())
            diciFallito(*j, file);
    });
}

bool PreparaUscita(LavoroStampa& lavoro)
{
    const MotoreStampa& m = lavoro.motore;
    if (lavoro.ModoStampa != QLatin1String("S"))
        return true;
    if (m.ModoUscita == QLatin1String("D")) {
        // The script's queue, asked at the page set-up, asked again after the print's questions.
        const printer::QueueState stato = printer::printerQueueState(CodaInUso());
        if (stato.problem.isEmpty())
            return true;
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(printer::refusedText(stato.shown, stato.problem), forms::vbOKOnly + forms::vbExclamation,
                          QStringLiteral("STAMPA"));
        return false;
    }
    if (!m.Stampante || m.Stampante->prepare())
        return true;
    DiciErroreUscita(*m.Stampante);
    return false;
}

QString NomeFileStampa(const model::Modello& m, const QString& prefisso)
{
    const QString chiave = shared::ZeriSinistra(QString::number(m.ChiaveModello), 6);
    return m.CartellaDocumenti + prefisso + chiave.right(4) +
           shared::ZeriSinistra(QString::number(m.Testata.BolSpKmitt), 6);
}

bool ApriFileStampa(LavoroStampa& lavoro, const QString& prefisso)
{
    MotoreStampa& m = lavoro.motore;
    QString& file = lavoro.FileStampa;
    file = NomeFileStampa(lavoro.aperto.modello, prefisso);
    lavoro.FileChiesto = file;
    // The claims of a print cut off (a program ended under its questions) free their names when
    // the program's mark proves them its own, as do the files whose deletion waited for a script
    // that has ended since the program closed.
    shared::RimuoviFileAbbandonati(file);
    RimuoviFileInAttesa(file);
    // Never over a file already there (a document the user saved, a file kept for sending, a
    // link): the print takes the next free name, and only once it is whole (ChiudiFileStampa).
    // A file the print deletes itself is marked while it stands: a print cut off (the program
    // killed while it draws the PDF) leaves it to the next start, as the print would have.
    m.NumeroFileStampa = shared::CreaFileLibero(file, 1, StampaCancellaIFile(lavoro));
    m.RigheFile = 0;
    m.RigheInAttesa.clear();
    m.ErroreFileStampa = 0;
    if (!m.NumeroFileStampa) {
        // The sheet stops: its printer page never goes out.
        if (m.Stampante) {
            m.Stampante->abort();
            m.Stampante.reset();
        }
        return false;
    }
    return true;
}

namespace {

// Deletes the print file `file`, or leaves its deletion to the script or the queue that has it.
void CancellaOAttendi(const LavoroStampa& lavoro, const QString& file)
{
    for (auto it = invii.inCorso.rbegin(); it != invii.inCorso.rend(); ++it) {
        const Invii::Invio& i = *it;
        if (i.file != file || file.isEmpty())
            continue;
        if (!i.job->running()) {
            if (!i.job->succeeded())
                return; // the script failed: the file is kept for another try
            break;
        }
        // Deleted once the script has read it and ended well; the decision is the one taken now.
        const model::Modello& m = lavoro.aperto.modello;
        const bool tieni = !m.UtenteEdi.isEmpty() && lavoro.ModoStampa == QLatin1String("I");
        if (tieni)
            return;
        // The model may be closed by then: the files saved so far are kept with the wait.
        model::Modello salvati;
        salvati.FileSalvati = m.FileSalvati;
        // Should the program close first, the mark lets a later print clear the file.
        const QString segno = SegnoAttesa(file);
        const os::FileIdentity scritto = Scritto(lavoro, file);
        const os::FileIdentity scrittoSegno = SegnaAttesa(file, scritto, i.job->pid());
        std::weak_ptr<printer::SpoolJob> debole = i.job;
        i.job->whenFinished([file, salvati, segno, scritto, scrittoSegno, debole] {
            const auto job = debole.lock();
            if (job && job->succeeded() && !model::FileSalvato(salvati, file))
                os::removeIfUnchanged(file, scritto);
            RimuoviSegnoAttesa(segno, scrittoSegno);
        });
        return;
    }
    if (AttendiLavoroInCoda(lavoro, file))
        return;
    model::CancellaFileGenerato(lavoro.aperto.modello, file, lavoro.ModoStampa, Scritto(lavoro, file));
}

} // namespace

bool StampaCancellaIFile(const LavoroStampa& lavoro)
{
    const QString& modo = lavoro.ModoStampa;
    if (modo == QLatin1String("S"))
        return SistemaOperativo() != QLatin1String("WNT");
    return modo != QLatin1String("I") || lavoro.aperto.modello.UtenteEdi.isEmpty();
}

void CancellaFileStampa(LavoroStampa& lavoro) { CancellaFileStampa(lavoro, lavoro.FileStampa); }

void CancellaFileStampa(LavoroStampa& lavoro, const QString& file)
{
    CancellaOAttendi(lavoro, file);
    // Deleted, waiting for another process, or kept: the print's mark goes after the file, and the
    // print deletes nothing more under that name (a viewer's exit after its load: the name is free
    // from then on, another's file may stand there).
    lavoro.FileSegnati.erase(file);
    lavoro.FileScritti.erase(file);
}

void PrimaDiRimuovereSegnoAttesaPerTest(std::function<void(const QString&)> aggancio)
{
    primaDiRimuovereSegno = std::move(aggancio);
}

void ChiudiControlloCodePerTest() { inCoda = {}; }

} // namespace printing
