#pragma once
// Start of the suite's sibling programs: a copy already running for the same company is used
// instead of starting a second one. The settings file maps each program to its executable
// (section APPLICATIVI) and records the copy started from here (HANDLE, DITTA).
#include <QString>
#include <QStringList>
#include <QVariant>

namespace shared {

// One request for a sibling program.
class ModuliOpzionali {
public:
    void nomeProceduraChiamata(const QVariant& nome);
    void nomeProceduraChiamante(const QVariant& nome);
    // The arguments the program is started with (a value that may hold blanks stays one
    // argument); a copy already running receives nothing.
    void argomentiProgramma(const QStringList& argomenti);
    // Takes this program's company DittaCorrente; the value passed is not used.
    void codiceDitta(const QVariant& valore);
    QString codiceDitta() const;
    QString numeroHandleString() const;
    void leggiCodiceSocieta();
    void scriviCodiceSocieta();
    void pulisciHandle();
    void scriviHandle();
    void leggiHandle();
    // Starts the program, or uses its running copy for the same company.
    void attivaProcedura();
    // False when the last attivaProcedura did not find the program.
    bool trovata() const { return trovata_; }
    // Starts the executable with the arguments and records its process id.
    void lanciaProcedura(const QVariant& percorso);

private:
    QString chiamata_;
    QString chiamante_;
    QStringList argomenti_;
    QString ditta_;
    QString dittaAttiva_;
    QString handleTesto_;
    qint32 handle_ = 0;
    bool trovata_ = false;
};

// Starts the sibling program `nome` with `argomenti` (or uses its running copy) with the hourglass
// shown; a program that is not there writes nothing into the settings file.
void LanciaModulo(const QString& nome, const QStringList& argomenti = {});

} // namespace shared
