#pragma once
// The controls every record window shares: the browse buttons Muoviti ("&+  >" 0, "&-  <" 1),
// the commands Cmdv ("&USCITA" 0, "&CONFERMA" 1, "&ELIMINA" 2, "&ANNULLA" 3), the status bar with
// its two panels, and the message boxes of the code box.
#include "platform/forms/forms.h"

#include <QString>
#include <optional>

namespace shared {

enum ComandoRecord : int { ComandoUscita = 0, ComandoConferma = 1, ComandoElimina = 2, ComandoAnnulla = 3 };
enum MuoviRecord : int { MuoviAvanti = 0, MuoviIndietro = 1 };

// Places of the buttons (twips).
struct PostiComandi {
    forms::Twips indietro, annulla, avanti, conferma, elimina, uscita;
};

// The buttons made with their captions, and the status bar's two panels.
void CreaComandiRecord(forms::ControlArray<forms::CommandButton>& Muoviti,
                       forms::ControlArray<forms::CommandButton>& Cmdv, forms::StatusBar& barra,
                       const PostiComandi& posti);
// CONFERMA, ELIMINA and ANNULLA shown or hidden.
void MostraComandi(forms::ControlArray<forms::CommandButton>& Cmdv, bool conferma, bool elimina, bool annulla);
// The two browse buttons shown or hidden.
void MostraScorrimento(forms::ControlArray<forms::CommandButton>& Muoviti, bool visibili);
// Status panel 2: " Record totali=N", or that the table could not be counted.
void MostraTotale(forms::StatusBar& barra, std::optional<int> totale);
// A message box of the code box: `testo` kept as TestoMessaggio, `titolo` followed by
// `numero` when one is given; the answer kept as RispostaMsgBox and returned.
int MessaggioRecord(const QString& testo, int bottoni, const QString& titolo, const QString& numero);

} // namespace shared
