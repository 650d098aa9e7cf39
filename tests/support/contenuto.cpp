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
    // A mark that names its file as it stands names it as it is left: time passed, nothing changed
    // (a mark that names its file a little apart from it, as on a share, as far apart).
    static const QRegularExpression segni(QStringLiteral("^\\.(.+)\\.(copia|presa|attesa)$"));
    const QStringList nomi = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
    struct Marcato {
        QString segno, file;
        qint64 scarto; // nanoseconds from the file's last change to the one its mark records
    };
    std::vector<Marcato> marcati;
    const auto nano = [](const os::FileIdentity& f) { return f.seconds * 1'000'000'000 + f.nanoseconds; };
    for (const QString& n : nomi) {
        const QRegularExpressionMatch m = segni.match(n);
        if (!m.hasMatch())
            continue;
        const QString file = cartella + QLatin1Char('/') + m.captured(1);
        const os::FileIdentity scritto = os::readMark(cartella + QLatin1Char('/') + n).file;
        if (scritto.known() && os::isFile(file, scritto))
            marcati.push_back({cartella + QLatin1Char('/') + n, file, nano(scritto) - nano(os::fileIdentity(file))});
    }
    bool riuscito = true;
    for (const QString& n : nomi)
        riuscito &= invecchia(cartella + QLatin1Char('/') + n);
    for (const Marcato& m : marcati) {
        os::MarkRecord r = os::readMark(m.segno);
        const os::FileIdentity ora = os::fileIdentity(m.file);
        const qint64 quando = nano(ora) + m.scarto;
        r.file.seconds = quando / 1'000'000'000;
        r.file.nanoseconds = quando % 1'000'000'000;
        // Made again rather than emptied and written (FAT through FUSE hangs on that).
        riuscito &= QFile::remove(m.segno) && ScriviTutto(m.segno, os::markText(r)) && invecchia(m.segno);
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
