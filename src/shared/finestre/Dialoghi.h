#pragma once
// The form kit behind the services: the message box the services ask through (shared/servizi/
// Avvisi.h) and the folder browser.
#include <QString>

class QWidget;

namespace shared {

// Puts the form kit's message box behind the services' messages. The program and the test main
// call it once, before anything else.
void CollegaAvvisi();

// The folder browser (forms::ShowFolder): the chosen folder, or "" when cancelled.
QString SfogliaCartella(QWidget* proprietario, const QString& iniziale, const QString& titolo);

} // namespace shared
