#pragma once
// Qt's own texts (the boxes' context menu, the font, colour and file dialogs) in the program's
// language, Italian.

namespace forms {

// Installs Qt's Italian translation in the application; false when it is not installed (Qt's
// texts then stay English).
bool installQtTranslation();

} // namespace forms
