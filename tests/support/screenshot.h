#pragma once
#include <QImage>
#include <QString>

class QWidget;

namespace testsupport {

// The picture of `w` saved as <build>/screenshots/NAME.png for people to look at (a failed save
// fails the test); the picture is returned for checks of its own.
QImage screenshot(QWidget* w, const QString& name);

} // namespace testsupport
