/*
 * Tells the tests where the build output and the sources lie: environment variable, program folder
 * or a path compiled in.
 */
#include "support/tempdir.h"

#include <QCoreApplication>

namespace testsupport {

QString buildDir()
{
    const QByteArray env = qgetenv("SARVEL_TEST_BIN");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath();
}

QString sourceDir()
{
#ifdef SARVEL_SOURCE_DIR
    return QStringLiteral(SARVEL_SOURCE_DIR);
#else
    return QString();
#endif
}

} // namespace testsupport
