#pragma once
// The form kit behind the services: the message box the services ask through (shared/servizi/
// Avvisi.h), the box of a refusal reported by code that shows nothing, and the folder browser.
#include "shared/servizi/Errore.h"

#include <QString>
#include <functional>

class QWidget;

namespace shared {

// Puts the form kit's message box behind the services' messages, and its hourglass behind the
// data layer's waits for a file another program is writing (shown until the program next waits
// for the user or for events). The program and the test main call it once, before anything else.
void CollegaAvvisi();

// Shows a refusal of code that shows nothing (the model store) as that code's own box: its text,
// buttons and title. Nothing is shown for an empty Errore. Returns the refusal's error number.
int MostraErrore(const Errore& errore);
// Runs `apri`, one attempt to open a table, until it opens or the user answers Cancel to the
// Retry/Cancel box of its failure.
void ApriConRiprova(const std::function<Errore()>& apri);

// The folder browser (forms::ShowFolder): the chosen folder, or "" when cancelled.
QString SfogliaCartella(QWidget* proprietario, const QString& iniziale, const QString& titolo);

} // namespace shared
