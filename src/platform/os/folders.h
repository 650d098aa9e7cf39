#pragma once
// Folders of the program and of the user.

#include <QString>

namespace os {

// The folder of the running executable, ending with "/".
QString programFolder();

// The user's configuration folder ($XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config), ending with "/"; "" when neither can be found.
QString userConfigFolder();

// Makes the folder `folder` (the folders above it must exist) with the permissions and the group
// of the folder `like` (the owner too when run by root), whatever the umask. True when `folder`
// is a folder afterwards (also when it was one already, left as it was).
bool makeFolderLike(const QString& folder, const QString& like);

// `folder` with a trailing "/" added when it has none ("" stays "").
QString withTrailingSlash(const QString& folder);

} // namespace os
