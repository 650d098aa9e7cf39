#pragma once
// The message box the services ask through. The services hold no window: the windows library
// puts the form kit's message box in place (shared::CollegaAvvisi, shared/finestre/Dialoghi.h),
// which the program and the test main do first. A services message asked before that is a fault
// of the program, not a box skipped: it throws.
#include <QString>
#include <functional>

namespace shared {

// The Windows codes of the boxes the services show and of their answers.
enum CodiceAvviso : int {
    AvvisoSoloOK = 0,
    AvvisoSiNo = 4,
    AvvisoRiprovaAnnulla = 5,
    AvvisoCritico = 16,
    AvvisoEsclamativo = 48,
    RispostaRiprova = 4,
    RispostaNo = 7,
};

using Avviso = std::function<int(const QString& testo, int bottoni, const QString& titolo)>;

// Shows a message box (`bottoni` as MsgBox takes them) and returns the answer code.
int MostraAvviso(const QString& testo, int bottoni, const QString& titolo = QString());
// Puts the box in place; returns the one it replaces.
Avviso ImpostaAvviso(Avviso avviso);

} // namespace shared
