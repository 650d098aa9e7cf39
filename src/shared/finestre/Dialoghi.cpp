#include "shared/finestre/Dialoghi.h"

#include "platform/forms/dialogs.h"
#include "platform/forms/msgbox.h"
#include "shared/servizi/Avvisi.h"

#include <QDir>

namespace shared {

void CollegaAvvisi()
{
    ImpostaAvviso([](const QString& testo, int bottoni, const QString& titolo) {
        return forms::MsgBox(testo, bottoni, titolo);
    });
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
    return QDir::cleanPath(scelta);
}

} // namespace shared
