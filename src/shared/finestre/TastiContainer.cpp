/*
 * Serves two Ctrl keys on a container number: S looks up its first four characters in the SIGLECNT
 * table, K checks the number and offers to correct its last digit. The result is the new text for
 * the box, or an empty string when there is nothing to replace.
 */
#include "shared/finestre/TastiContainer.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Stato.h"

namespace shared {

namespace {

struct TastiContainerStato {
    std::function<void()> MostraRicercaCodici;
};
TastiContainerStato tastiContainer;
SARVEL_STATO(tastiContainer);

// The code-table lookup on NomeTabella: load, then show modally when the table could be opened.
void ApriRicercaSigle()
{
    // A function set through FissaRicercaCodici replaces the window. It must leave its choice in
    // ricerche.CodiceRicerca, which is read afterwards.
    if (tastiContainer.MostraRicercaCodici) {
        tastiContainer.MostraRicercaCodici();
        return;
    }
    RicercaTabella();
}

} // namespace

void FissaRicercaCodici(std::function<void()> mostra) { tastiContainer.MostraRicercaCodici = std::move(mostra); }

QString TastiContainer(const QString& testo, int keyCode, int shift)
{
    // Bit 2 of shift is Ctrl; 83 is S and 75 is K.
    if (!(shift & 2) || (keyCode != 83 && keyCode != 75))
        return QString();
    if (keyCode == 83) {
        ricerche.CodiceRicerca = testo.left(4);
        ricerche.DescrizioneRicerca.clear();
        ricerche.NomeTabella = QStringLiteral("SIGLECNT");
        ApriRicercaSigle();
        if (ricerche.CodiceRicerca.trimmed().isEmpty())
            return QString();
        // The chosen code replaces the first four characters: EFGH chosen on ABCD1234567 gives
        // EFGH1234567.
        return ricerche.CodiceRicerca + testo.mid(4);
    }
    const int esito = ControllaContainer(testo);
    if (esito == 0) {
        messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("SIGLA CONTAINER CORRETTA"),
                                                forms::vbInformation | forms::vbOKOnly, QStringLiteral("SIGLA OK"));
        return QString();
    }
    // Results 1 to 4 pick the message at esito - 1, so the order of the texts matters.
    if (esito < 10) {
        static const char* const testi[] = {"SIGLA COMPAGNIA NON ALFABETICA", "NUMERO CONTAINER FORMALMENTE ERRATO",
                                            "CIN CONTAINER NON NUMERICO", "SIGLA CONTAINER FORMALMENTE ERRATA"};
        messaggi.RispostaMsgBox = forms::MsgBox(QString::fromLatin1(testi[esito - 1]),
                                                forms::vbCritical | forms::vbOKOnly, QStringLiteral("SIGLA ERRATA"));
        return QString();
    }
    // From 10 up, the result carries the right check digit: 17 means 7, and yes turns ABCU1234560
    // into ABCU1234567.
    const int giusto = esito - 10;
    messaggi.RispostaMsgBox =
        forms::MsgBox(QStringLiteral("CIN CONTAINER ERRATO (%1)\nVuoi correggere automaticamente").arg(giusto),
                      forms::vbYesNo | forms::vbExclamation, QStringLiteral("SIGLA ERRATA"));
    if (messaggi.RispostaMsgBox == forms::vbYes)
        return testo.trimmed().left(10) + QString::number(giusto);
    return QString();
}

} // namespace shared
