#pragma once
#include <QString>
#include <QDir>
#include <QTemporaryDir>

namespace testsupport {

// A folder removed at the end of the test.
class TempDir {
public:
    TempDir() : dir_(QDir::tempPath() + "/sarvel-XXXXXX") {}
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + "/" + name; }

private:
    QTemporaryDir dir_;
};

// The build folder (for helper programs the tests start) and the source folder.
QString buildDir();
QString sourceDir();

} // namespace testsupport
