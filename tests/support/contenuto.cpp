#include "support/contenuto.h"

#include "platform/os/newfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <QRegularExpression>

#include <ctime>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>

namespace testsupport {

QByteArray LeggiTutto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ScriviTutto(const QString& percorso, const QByteArray& dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

bool InvecchiaCartella(const QString& cartella, int secondi)
{
    const struct timespec volte[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - secondi, 0}};
    const auto invecchia = [&](const QString& file) {
        return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), volte, AT_SYMLINK_NOFOLLOW) == 0;
    };
    // A mark that names its file as it stands names it as it is left: time passed, nothing changed.
    static const QRegularExpression segni(QStringLiteral("^\\.(.+)\\.(copia|presa|attesa)$"));
    const QStringList nomi = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
    std::vector<std::pair<QString, QString>> marcati; // the mark, its file
    for (const QString& n : nomi) {
        const QRegularExpressionMatch m = segni.match(n);
        if (!m.hasMatch())
            continue;
        const QString file = cartella + QLatin1Char('/') + m.captured(1);
        const os::FileIdentity scritto = os::readMark(cartella + QLatin1Char('/') + n).file;
        if (scritto.known() && scritto == os::fileIdentity(file))
            marcati.emplace_back(cartella + QLatin1Char('/') + n, file);
    }
    bool riuscito = true;
    for (const QString& n : nomi)
        riuscito &= invecchia(cartella + QLatin1Char('/') + n);
    for (const auto& [segno, file] : marcati) {
        os::MarkRecord r = os::readMark(segno);
        r.file = os::fileIdentity(file);
        // Made again rather than emptied and written (FAT through FUSE hangs on that).
        riuscito &= QFile::remove(segno) && ScriviTutto(segno, os::markText(r)) && invecchia(segno);
    }
    return riuscito;
}

qint64 ProcessoFinito()
{
    QProcess finito;
    finito.start(QStringLiteral("true"));
    const qint64 numero = finito.waitForStarted() ? finito.processId() : 0;
    finito.waitForFinished();
    return numero > 0 ? numero : 999999999;
}

bool ScriviSegnoLasciato(const QString& segno, const QString& file, const QByteArray& altro)
{
    const os::MarkRecord r{
        {os::computerName(), ProcessoFinito(), QByteArrayLiteral("finito:1")}, os::fileIdentity(file), altro};
    return ScriviTutto(segno, os::markText(r));
}

} // namespace testsupport
