/*
 * Shows message boxes and the folder dialog on behalf of code that shows nothing itself. A refusal
 * arrives as an Errore; Risposta displays it, keeps the answer in messaggi and returns it, which
 * is how ApriConRiprova decides on another attempt.
 */
#include "shared/finestre/Dialoghi.h"
#include "shared/accesso/DbAccess.h"

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/msgbox.h"
#include "shared/servizi/Avvisi.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QDir>

namespace shared {

void CollegaAvvisi()
{
    ImpostaAvviso(
        [](const QString& testo, int bottoni, const QString& titolo) { return forms::MsgBox(testo, bottoni, titolo); });
    CollegaAttese();
}

namespace {
// The box of a refusal; its answer, kept as every box's.
int Risposta(const Errore& errore)
{
    messaggi.RispostaMsgBox = forms::MsgBox(errore.testo, errore.bottoni, errore.titolo);
    return messaggi.RispostaMsgBox;
}
} // namespace

int MostraErrore(const Errore& errore)
{
    if (errore)
        Risposta(errore);
    return errore.numero;
}

void ApriConRiprova(const std::function<Errore()>& apri)
{
    // An empty Errore ends the loop without a box. The caller is not told which way the loop
    // ended, so it must check for itself whether the table is open.
    for (Errore e = apri(); e; e = apri()) {
        messaggi.TestoMessaggio = e.titolo;
        if (!RiprovaDopoPausa(Risposta(e)))
            return;
    }
}

QString SfogliaCartella(QWidget* proprietario, const QString& iniziale, const QString& titolo)
{
    forms::FileDialogRequest richiesta;
    richiesta.title = titolo;
    richiesta.initialDir = iniziale;
    richiesta.owner = proprietario;
    const QString scelta = forms::ShowFolder(richiesta);
    if (scelta.isEmpty())
        return QString();
    // Redundant separators and dot segments are removed, so "C:/a/../b" is returned as "C:/b".
    return QDir::cleanPath(scelta);
}

} // namespace shared
