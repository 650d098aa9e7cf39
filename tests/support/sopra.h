#pragma once
// Lists and panels shown on top: a control made visible in a window on screen has no sibling drawn
// over it.
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// The names of the visible siblings stacked above `w` that overlap it (empty when none).
QStringList FratelliSopra(const QWidget* w);

// Installed by the test main: each control made visible while its window is on screen is checked
// as it appears, and a sibling drawn over it fails the running case.
void SorvegliaControlliMostrati();

} // namespace testsupport
