#pragma once
// Keys of a container-mark box: the owner-code lookup and the check of the mark.
#include <QString>
#include <functional>

namespace shared {

// Keys of a container-mark box: Ctrl+S looks the owner code up, Ctrl+K checks the mark and
// offers the correction. The text to put in place of the selection, or "" for no change.
QString TastiContainer(const QString& testo, int keyCode, int shift);
// What Ctrl+S opens on NomeTabella, following the lookup protocol: by default the code-table
// lookup window (RicercaTabella); a test puts its own here (the reset gives the default back).
void FissaRicercaCodici(std::function<void()> mostra);

} // namespace shared
