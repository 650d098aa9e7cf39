/*
 * Fills the button arrays and the status bar of a record window, then shows, hides or rewrites
 * them on request. CreaComandiRecord has to run first, since the other functions index the
 * controls it adds. MessaggioRecord stands apart and works on the shared messaggi state alone.
 */
#include "shared/finestre/ComandiRecord.h"
#include "shared/servizi/StatoMessaggi.h"

namespace shared {

void CreaComandiRecord(forms::ControlArray<forms::CommandButton>& Muoviti,
                       forms::ControlArray<forms::CommandButton>& Cmdv, forms::StatusBar& barra,
                       const PostiComandi& posti)
{
    Muoviti.add(MuoviIndietro, posti.indietro, QStringLiteral("&-  <"));
    Cmdv.add(ComandoAnnulla, posti.annulla, QStringLiteral("&ANNULLA"));
    Muoviti.add(MuoviAvanti, posti.avanti, QStringLiteral("&+  >"));
    Cmdv.add(ComandoConferma, posti.conferma, QStringLiteral("&CONFERMA"));
    Cmdv.add(ComandoElimina, posti.elimina, QStringLiteral("&ELIMINA"));
    Cmdv.add(ComandoUscita, posti.uscita, QStringLiteral("&USCITA"));
    barra.addPanel(2400);
    barra.addPanel(0);
}

void MostraComandi(forms::ControlArray<forms::CommandButton>& Cmdv, bool conferma, bool elimina, bool annulla)
{
    // The exit button is not touched here, so it keeps whatever visibility it has.
    Cmdv[ComandoConferma].setVisible(conferma);
    Cmdv[ComandoElimina].setVisible(elimina);
    Cmdv[ComandoAnnulla].setVisible(annulla);
}

void MostraScorrimento(forms::ControlArray<forms::CommandButton>& Muoviti, bool visibili)
{
    Muoviti[MuoviAvanti].setVisible(visibili);
    Muoviti[MuoviIndietro].setVisible(visibili);
}

void MostraTotale(forms::StatusBar& barra, std::optional<int> totale)
{
    // A total of 0 still reads " Record totali=0"; only an empty optional gives NON LEGGIBILE.
    barra.setPanelText(2, QStringLiteral(" Record totali=") +
                              (totale ? QString::number(*totale) : QStringLiteral("NON LEGGIBILE")));
}

int MessaggioRecord(const QString& testo, int bottoni, const QString& titolo, const QString& numero)
{
    auto& m = messaggi;
    m.TestoMessaggio = testo;
    // The number follows the title with no separator, so any space between them must end titolo.
    m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, bottoni, titolo + numero);
    return m.RispostaMsgBox;
}

} // namespace shared
