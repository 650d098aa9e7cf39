/*
 * Builds a bare, untitled form sized 3030 by 1080 at the origin.
 */
#include "editor/FimTesta.h"

namespace editor {

FimTesta::FimTesta() : Form(QStringLiteral("FimTesta")) { Move(0, 0, 3030, 1080); }

} // namespace editor
