#pragma once
// The kit's style: the desktop's own style with the marks the windows rely on drawn as the
// program's desktop drew them.

class QStyle;

namespace forms {

// The application's style wrapped once (the first control made installs it): a command button,
// check box or option button with the focus shows a dotted focus frame however the focus came
// there (a key of the window, a window closing, the mouse); a menu separator is a line alone,
// whatever its caption ("-").
void installKitStyle();
// The style installed, or nullptr before.
QStyle* kitStyle();

} // namespace forms
