/*
 * Reads and writes single keys of a settings file through the platform's profile functions and
 * turns their failures into Italian texts for a message box. In the functions that report a
 * problem, an empty text means success: ScriviIni gets its result by testing the text of
 * ScriviIniSenzaAvviso, and hands it to AvvisoIni only when asked to warn. Nothing is kept between
 * calls, so each access names its file again.
 */
#include "shared/servizi/Ini.h"

#include "platform/os/folders.h"
#include "platform/os/newfile.h"
#include "platform/os/profile.h"
#include "shared/servizi/Avvisi.h"
#include "shared/servizi/Formato.h"

#include <QDir>
#include <QFileInfo>

namespace shared {

namespace {

// None gives an empty reason. There is no default branch, so a compiler that warns about unhandled
// values can point out a new error kind left without a text.
QString Motivo(os::ProfileError errore)
{
    switch (errore) {
    case os::ProfileError::NotRegular:
        return QStringLiteral("non è un file regolare (è una cartella, una FIFO o un dispositivo).");
    case os::ProfileError::TooLarge:
        return QStringLiteral("supera la dimensione massima di %1 KB.").arg(os::maxProfileSize / 1024);
    case os::ProfileError::Unreadable: return QStringLiteral("lettura non consentita o errore del disco.");
    case os::ProfileError::Unwritable:
        return QStringLiteral("scrittura non consentita nel file o nella sua cartella, o disco pieno.");
    case os::ProfileError::Missing: return QStringLiteral("il file non esiste.");
    case os::ProfileError::NotText:
        return QStringLiteral("non è un file di testo (contiene caratteri nulli: forse è salvato in UTF-16).");
    case os::ProfileError::None: break;
    }
    return QString();
}

// A `sistema` other than 0 adds the system's own error text as a last line; with 0 that line is
// left out.
QString Testo(const QString& azione, const QString& file, os::ProfileError errore, int sistema = 0)
{
    return QStringLiteral("Il file di definizione Ambiente non si può ") + azione + QStringLiteral(":\n") + file +
           QLatin1Char('\n') + Motivo(errore) +
           (sistema ? QLatin1Char('\n') + os::systemErrorText(sistema) : QString());
}

} // namespace

QString LeggiIni(const QString& file, const QString& section, const QString& key)
{
    return os::readProfileString(file, section, key);
}

QString ScriviIniSenzaAvviso(const QString& file, const QString& section, const QString& key, const QString& value)
{
    os::ProfileError errore = os::ProfileError::None;
    int sistema = 0;
    if (os::writeProfileString(file, section, key, value, &errore, &sistema))
        return QString();
    return Testo(QStringLiteral("scrivere"), file, errore, sistema);
}

void AvvisoIni(const QString& testo)
{
    MostraAvviso(testo, AvvisoEsclamativo | AvvisoSoloOK, QStringLiteral("SARVEL - ERRORE"));
}

bool ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value, bool avvisa)
{
    const QString problema = ScriviIniSenzaAvviso(file, section, key, value);
    if (problema.isEmpty())
        return true;
    if (avvisa)
        AvvisoIni(problema);
    return false;
}

QString ProblemaLetturaIni(const QString& file)
{
    const os::ProfileError errore = os::checkProfile(file);
    // A missing file is no problem: LeggiIni then gives empty values, and a write creates the
    // file.
    if (errore == os::ProfileError::None || errore == os::ProfileError::Missing)
        return QString();
    return Testo(QStringLiteral("leggere"), file, errore);
}

QString CartellaDaImpostazione(const QString& valore, const QString& file)
{
    // A relative `file` is resolved against the program's current directory.
    const QString cartellaIni = QFileInfo(file).absolutePath();
    const QString cartella = TrimSpazi(valore);
    if (cartella.isEmpty())
        return os::withTrailingSlash(cartellaIni);
    // With the settings file /dati/x.ini, "prt" gives /dati/prt/, while the absolute "/prt" gives
    // /prt/.
    if (QDir::isRelativePath(cartella))
        return os::withTrailingSlash(cartellaIni) + os::withTrailingSlash(cartella);
    return os::withTrailingSlash(cartella);
}

QString CartellaWindows() { return os::userConfigFolder(); }

} // namespace shared
