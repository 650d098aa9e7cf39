/*
 * Starts a sibling program or settles for the copy already running, with the settings file as the
 * memory between requests. LanciaModulo sets names and arguments, then attivaProcedura finds the
 * executable, compares company and process id with those recorded and calls lanciaProcedura when
 * they do not match. The called program's name is also the section where its HANDLE and DITTA are
 * kept, so nomeProceduraChiamata must come before the methods that read or write them.
 */
#include "shared/servizi/Applicativi.h"

#include "shared/servizi/File.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/Avvisi.h"
#include "platform/os/folders.h"
#include "platform/os/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

namespace shared {

namespace {

const QString kApplicativi = QStringLiteral("APPLICATIVI");
const QString kHandle = QStringLiteral("HANDLE");
const QString kDitta = QStringLiteral("DITTA");

// The hourglass for the time of a request.
class Clessidra {
public:
    // Override cursors need a QGuiApplication; under a plain QCoreApplication, or with none, the
    // cast gives null and the cursor is left alone.
    Clessidra() : attiva_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (attiva_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~Clessidra()
    {
        if (attiva_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    bool attiva_ = false;
};

// The process id in the form the settings keep it: decimal with a place for the sign.
QString testoHandle(qint64 pid) { return (pid < 0 ? QString() : QStringLiteral(" ")) + QString::number(pid); }

} // namespace

void ModuliOpzionali::nomeProceduraChiamata(const QVariant& nome) { chiamata_ = nome.toString(); }

void ModuliOpzionali::nomeProceduraChiamante(const QVariant& nome) { chiamante_ = nome.toString(); }

void ModuliOpzionali::argomentiProgramma(const QStringList& argomenti) { argomenti_ = argomenti; }

void ModuliOpzionali::codiceDitta(const QVariant&) { ditta_ = avvio.DittaCorrente; }

QString ModuliOpzionali::codiceDitta() const { return ditta_; }

QString ModuliOpzionali::numeroHandleString() const { return handleTesto_; }

void ModuliOpzionali::leggiCodiceSocieta() { ditta_ = LeggiIni(avvio.PercorsoIni, chiamata_, kDitta).toUpper(); }

void ModuliOpzionali::scriviCodiceSocieta() { ScriviIni(avvio.PercorsoIni, chiamata_, kDitta, ditta_); }

void ModuliOpzionali::pulisciHandle() { ScriviIni(avvio.PercorsoIni, chiamata_, kHandle, QString()); }

// Records this process's own id, where lanciaProcedura records that of the program it started.
void ModuliOpzionali::scriviHandle()
{
    handleTesto_ = testoHandle(QCoreApplication::applicationPid());
    ScriviIni(avvio.PercorsoIni, chiamata_, kHandle, handleTesto_);
}

void ModuliOpzionali::leggiHandle() { handleTesto_ = LeggiIni(avvio.PercorsoIni, chiamata_, kHandle); }

void ModuliOpzionali::attivaProcedura()
{
    QString percorso = LeggiIni(avvio.PercorsoIni, kApplicativi, chiamata_);
    if (percorso.isEmpty())
        percorso = os::programFolder() + chiamata_;
    // EsisteArchivio may strip quotes from percorso, so the path used below is the one it leaves;
    // with attributes 0 a folder does not count.
    trovata_ = EsisteArchivio(percorso, 0);
    if (!trovata_) {
        MostraAvviso(chiamata_ + QStringLiteral(" non trovato"), AvvisoSoloOK);
        return;
    }
    ditta_ = LeggiIni(avvio.PercorsoIni, chiamante_, kDitta).toUpper();
    leggiHandle();
    if (handleTesto_.trimmed().isEmpty()) {
        lanciaProcedura(percorso);
        return;
    }
    dittaAttiva_ = LeggiIni(avvio.PercorsoIni, chiamata_, kDitta).toUpper();
    bool ok = false;
    // The text " 1234" gives 1234; text that is no number gives 0.
    handle_ = handleTesto_.trimmed().toInt(&ok);
    if (!ok)
        handle_ = 0;
    // Both companies were upper-cased on reading, so case makes no difference.
    if (ditta_ == dittaAttiva_ && os::processRuns(handle_, percorso)) {
        // The running copy serves this company. Raising another program's window is not
        // possible in general on Linux: the live copy counts as brought to the front.
        return;
    }
    lanciaProcedura(percorso);
}

void ModuliOpzionali::lanciaProcedura(const QVariant& percorso)
{
    const QString eseguibile = percorso.toString();
    const qint64 pid = os::startProgram(eseguibile, argomenti_);
    if (pid > 0) {
        handle_ = static_cast<qint32>(pid);
        handleTesto_ = testoHandle(pid);
        ScriviIni(avvio.PercorsoIni, chiamata_, kHandle, handleTesto_);
    } else {
        MostraAvviso(eseguibile + QStringLiteral(" non trovato"), AvvisoSoloOK);
    }
}

void LanciaModulo(const QString& nome, const QStringList& argomenti)
{
    // Declared first and so destroyed last: the hourglass covers the whole request.
    Clessidra clessidra;
    ModuliOpzionali modulo;
    modulo.nomeProceduraChiamata(nome);
    modulo.nomeProceduraChiamante(QStringLiteral("BASE"));
    modulo.argomentiProgramma(argomenti);
    modulo.attivaProcedura();
    // attivaProcedura fills ditta_ from the BASE section and compares it with the DITTA recorded
    // earlier, so the record is updated only afterwards.
    if (modulo.trovata())
        modulo.scriviCodiceSocieta();
}

} // namespace shared
