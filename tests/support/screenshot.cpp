/*
 * Renders a widget to an image, saves it as a PNG under the build folder, and checks that a
 * control lies wholly inside such an image. NelQuadro expects the image to come from the same
 * widget it is given, since it compares positions in that widget's coordinates.
 */
#include "support/screenshot.h"
#include "support/tempdir.h"

#include "platform/forms/controls.h"

#include <QDir>
#include <QWidget>

namespace testsupport {

QImage screenshot(QWidget* w, const QString& name)
{
    const QString folder = buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QImage img = w->grab().toImage();
    EXPECT_TRUE(img.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    return img;
}

::testing::AssertionResult NelQuadro(const QImage& img, const QWidget* w, const forms::Control& c)
{
    const QWidget* cw = c.widget();
    const QString nome = c.Index() >= 0 ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
    if (!cw->isVisibleTo(w))
        return ::testing::AssertionFailure() << nome.toStdString() << " is not shown";
    const QRect posto(cw->mapTo(w, QPoint(0, 0)), cw->size());
    // Logical size, to match widget coordinates: at a pixel ratio of 2, a 1600x1200 image counts
    // as 800x600.
    const QRect quadro(QPoint(0, 0), img.deviceIndependentSize().toSize());
    if (!quadro.contains(posto))
        return ::testing::AssertionFailure()
               << nome.toStdString() << " at " << posto.x() << "," << posto.y() << " " << posto.width() << "x"
               << posto.height() << " is outside the picture of " << quadro.width() << "x" << quadro.height();
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
