#pragma once
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

class QWidget;

namespace forms {
class Control;
}

namespace testsupport {

// The picture of `w` saved as <build>/screenshots/NAME.png for people to look at (a failed save
// fails the test); the picture is returned for checks of its own.
QImage screenshot(QWidget* w, const QString& name);

// The picture `img` of `w` shows `c`: the control is shown in `w` and its whole rectangle lies
// inside the picture.
::testing::AssertionResult NelQuadro(const QImage& img, const QWidget* w, const forms::Control& c);

} // namespace testsupport
