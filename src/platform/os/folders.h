#pragma once
// Folders of the program and of the user.

#include <QString>

namespace os {

// The folder of the running executable, ending with "/".
QString programFolder();

// The user's configuration folder ($XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config), ending with "/"; "" when neither can be found.
QString userConfigFolder();

// `folder` with a trailing "/" added when it has none ("" stays "").
QString withTrailingSlash(const QString& folder);

} // namespace os
