#include "support/screenshot.h"
#include "support/tempdir.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

QImage screenshot(QWidget* w, const QString& name)
{
    const QString folder = buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QImage img = w->grab().toImage();
    EXPECT_TRUE(img.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    return img;
}

} // namespace testsupport
