// Lines of a printed sheet: to the printer at their row, to the print file with the margin and the
// condensed codes; the end of the page and the hand-off of the print file to the print script.
#include "printing/Motore.h"

#include "model/Dichiarante.h"
#include "model/Modello.h"
#include "platform/forms/msgbox.h"
#include "platform/printer/printers.h"
#include "platform/printer/printfile.h"
#include "shared/servizi/File.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/programma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace printing {

namespace {

// The print script, in the data folder.
const QString kScript = QStringLiteral("ZAPLIN.BAT");
// File error "access to the path".
constexpr int kErroreAccesso = 75;

bool Vuota(const QString& testo) { return shared::TrimSpazi(testo).isEmpty(); }

// Lines go to the printer page: print mode "S" on the printer or the PDF.
bool SuStampante()
{
    return shared::stampa.ModoStampa == QLatin1String("S") && motore.ModoUscita != QLatin1String("D") &&
           motore.Stampante;
}

QFile* FileAperto() { return motore.NumeroFileStampa ? shared::FileAperto(motore.NumeroFileStampa) : nullptr; }

void ScriviFile(QFile& file, const QByteArray& riga)
{
    printer::writeLine(file, riga);
    ++motore.RigheFile;
}

QByteArray Margine() { return QByteArray(motore.MargineSinistro, ' '); }

// The line at the current row of the printer page, after the margin.
void RigaStampante(const QString& testo)
{
    const MotoreStampa& m = motore;
    if (Vuota(testo))
        return;
    const double cella = 1440.0 / m.CaratteriPollice;
    m.Stampante->text(m.MargineSinistro * cella, double(m.AltezzaRiga) * m.RigaCorrente, shared::RTrimSpazi(testo));
}

} // namespace

void StampaRiga(const QString& testo)
{
    MotoreStampa& m = motore;
    m.RigaCorrente += 1;
    if (SuStampante())
        RigaStampante(testo);
    if (QFile* file = FileAperto()) {
        QByteArray riga = m.SequenzaIniziale;
        if (!Vuota(testo))
            riga += Margine() + printer::toWindows1252(shared::RTrimSpazi(testo));
        ScriviFile(*file, riga);
    }
    m.SequenzaIniziale.clear();
}

void StampaRigaWin(const QString& testo)
{
    motore.RigaCorrente += 1;
    if (SuStampante())
        RigaStampante(testo);
}

void StampaRigaFile(const QString& testo)
{
    QFile* file = FileAperto();
    if (!file)
        return;
    const MotoreStampa& m = motore;
    const QString t = shared::RTrimSpazi(testo);
    QByteArray riga;
    if (shared::stampa.ModoStampa == QLatin1String("V")) {
        riga = printer::toWindows1252(t); // the viewer shows the marks
    } else {
        // The pieces between a "~" and the next are condensed runs.
        const QStringList pezzi = t.split(QLatin1Char('~'));
        for (qsizetype i = 0; i < pezzi.size(); ++i) {
            if (i % 2)
                riga += m.Sequenze.EscComprS + printer::toWindows1252(pezzi.at(i)) + m.Sequenze.EscComprN;
            else
                riga += printer::toWindows1252(pezzi.at(i));
        }
    }
    const bool vuota = riga.count(' ') == riga.size();
    ScriviFile(*file, vuota ? QByteArray() : Margine() + riga);
}

void StampaRigaCompressa(const QString& testo, int spazi)
{
    MotoreStampa& m = motore;
    if (!SuStampante() || shared::TrimSpazi(testo) == QLatin1String("~"))
        return;
    // Normal-pitch columns turned into condensed ones.
    const int colonne = int(std::lround(double(spazi ? spazi : m.MargineCompresso) * 17 / m.CaratteriPollice));
    SequenzaCpi(17);
    m.Stampante->text(colonne * 1440.0 / 17, double(m.AltezzaRiga) * m.RigaCorrente,
                      shared::RTrimSpazi(testo.mid(1)));
    SequenzaCpi(m.CaratteriPollice);
}

void ChiudiPagina(int chiudi)
{
    MotoreStampa& m = motore;
    QFile* file = FileAperto();
    if (!file)
        return;
    // The file counts its own lines: every page has exactly RighePagina of them.
    while (m.RigheFile < m.RighePagina) {
        ScriviFile(*file, QByteArray());
        m.RigaCorrente += 1;
    }
    m.RigheFile = 0;
    if (chiudi == 1) {
        shared::ChiudiFile(m.NumeroFileStampa);
        m.NumeroFileStampa = 0;
    }
}

void NuovaPagina()
{
    if (motore.Stampante)
        motore.Stampante->newPage();
}

void FineDocumento()
{
    if (motore.Stampante) {
        motore.Stampante->end();
        motore.Stampante.reset();
    }
}

void InviaStampa()
{
    const MotoreStampa& m = motore;
    // The printer and the PDF have their sheet already; view and send modes keep the file.
    if (m.ModoUscita != QLatin1String("D") || shared::stampa.ModoStampa != QLatin1String("S"))
        return;
    const QString coda = printer::currentPrinter().port;
    const QString cartella = shared::avvio.CartellaDati;
    QString script = cartella + kScript;
    if (!shared::EsisteArchivio(script, 0)) {
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral(" Manca il file ZAPLIN.BAT - Contattare TULVO"), forms::vbOKOnly);
        return;
    }
    shared::messaggi.TestoMessaggio = QStringLiteral("Errore nella stampa: ");
    // Only a regular executable file of the data folder itself is run.
    const QString vero = QFileInfo(script).canonicalFilePath();
    const QString radice = QFileInfo(cartella).canonicalFilePath();
    QString errore;
    std::shared_ptr<printer::SpoolJob> job;
    if (vero.isEmpty() || radice.isEmpty() || !vero.startsWith(radice + QLatin1Char('/')))
        errore = QStringLiteral("Errore di accesso al percorso/file");
    else
        job = printer::SpoolJob::start(vero, {shared::stampa.FileStampa, coda}, errore);
    if (!job) {
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(shared::messaggi.TestoMessaggio + QString::number(kErroreAccesso) + QStringLiteral(" - ") + errore,
                          forms::vbOKOnly);
        return;
    }
    auto& inCorso = invii.inCorso;
    std::erase_if(inCorso, [](const Invii::Invio& i) { return !i.job->running(); });
    inCorso.push_back({job, shared::stampa.FileStampa});
}

QString NomeFileStampa(const model::Modello& m, const QString& prefisso)
{
    const QString chiave = shared::ZeriSinistra(QString::number(m.ChiaveModello), 6);
    return m.CartellaDocumenti + prefisso + chiave.right(4) +
           shared::ZeriSinistra(QString::number(m.Testata.BolSpKmitt), 6);
}

void ApriFileStampa(const model::Modello& m, const QString& prefisso)
{
    QString& file = shared::stampa.FileStampa;
    file = NomeFileStampa(m, prefisso);
    motore.NumeroFileStampa = shared::ApriFile(file, 1, 1, 0, 0);
    motore.RigheFile = 0;
    if (motore.NumeroFileStampa && !fileCreati.percorsi.contains(file))
        fileCreati.percorsi << file;
}

void CancellaFileStampa(const model::Modello& m) { CancellaFileStampa(m, shared::stampa.FileStampa); }

void CancellaFileStampa(const model::Modello& m, const QString& file)
{
    for (const Invii::Invio& i : invii.inCorso) {
        if (i.file == file && !file.isEmpty() && i.job->running()) {
            // Deleted once the script has read it; the decision is the one taken now.
            const bool tieni = !m.UtenteEdi.isEmpty() && shared::stampa.ModoStampa == QLatin1String("I");
            // The model may be closed by then: the files saved so far are kept with the wait.
            model::Modello salvati;
            salvati.FileSalvati = m.FileSalvati;
            if (!tieni)
                i.job->whenFinished([file, salvati] {
                    for (const QString& f : {file, file + QLatin1Char('~')})
                        if (!model::FileSalvato(salvati, f))
                            QFile::remove(f);
                });
            return;
        }
    }
    const QString corrente = shared::stampa.FileStampa;
    shared::stampa.FileStampa = file;
    model::CancellaFileGenerato(m);
    shared::stampa.FileStampa = corrente;
}

} // namespace printing
