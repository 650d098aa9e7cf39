#include "support/contenuto.h"

#include <QDir>
#include <QFile>

#include <ctime>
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
    bool riuscito = true;
    for (const QString& n : QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System))
        riuscito &= ::utimensat(AT_FDCWD, QFile::encodeName(cartella + QLatin1Char('/') + n).constData(), volte,
                                AT_SYMLINK_NOFOLLOW) == 0;
    return riuscito;
}

} // namespace testsupport
