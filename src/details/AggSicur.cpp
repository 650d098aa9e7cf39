/*
 * Builds the window that maintains the codes of one security table, on top of the code-maintenance
 * base it shares with other windows. The constructor sets the fixed part: layout, description box
 * and message texts. Form_Load then takes the table name left in shared::ricerche.NomeTabella,
 * refuses one it has no description for, opens the table and fits boxes and window to its column
 * widths. The later steps run only once the table is open.
 */
#include "details/AggSicur.h"

#include "details/RegoleSicurezza.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

namespace details {

namespace {
// Left, top, width and height of each control. The lower buttons stand in the order 1, 2, 0, and
// start 1440 apart with a width of 1455, so neighbours share a 15-unit edge (675 + 1455 = 2130,
// the next at 2115).
const GestioneCodici::Disegno kDisegno = {
    {585, 180, 700, 195},    // Lcod
    {1350, 90, 555, 360},    // Cod1
    {180, 720, 1100, 195},   // Ldesc(0)
    {2700, 90, 420, 330},    // Muoviti(1)
    {3150, 90, 1230, 330},   // Cmdv(3)
    {4410, 90, 420, 330},    // Muoviti(0)
    {675, 1215, 1455, 375},  // Cmdv(1)
    {2115, 1215, 1455, 375}, // Cmdv(2)
    {3555, 1215, 1455, 375}, // Cmdv(0)
};
} // namespace

AggSicur::AggSicur() : GestioneCodiciSu(QStringLiteral("AggSicur"), kDisegno)
{
    setCaption(QStringLiteral("VARIAZIONE DATI SICUREZZA"));
    Move(0, 0, 5610, 1995);
    auto& d = Btxt.add(1, {1350, 675, 3975, 360});
    d.setFont(QStringLiteral("Courier New"), 9.75);
    testi_.indicare = QStringLiteral("INDICARE UN CODICE");
    testi_.inesistente = QStringLiteral("CODICE INESISTENTE: INSERISCI");
    testi_.cancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CODICE ");
    testi_.prefissoVariazione = QStringLiteral(" VARIAZIONE ");
    testi_.prefissoInserimento = QStringLiteral(" INSERIMENTO NUOVO CODICE ");
    Collega();
}

void AggSicur::SelezionaDescrizione() { shared::SelezionaTesto(Btxt[1]); }
void AggSicur::PulisciDescrizione() { shared::PulisciCampo(Btxt[1]); }

void AggSicur::Form_Load()
{
    setKeyPreview(true);
    const QString nome = shared::ricerche.NomeTabella;
    const auto descrizione = DescrizioneTabellaSicurezza(nome);
    if (!descrizione) {
        // Only the three security tables are maintained here.
        tabellaAperta_ = false;
        shared::messaggi.TestoMessaggio = QStringLiteral("TABELLA NON GESTITA: ") + nome.trimmed();
        shared::messaggi.RispostaMsgBox = forms::MsgBox(
            shared::messaggi.TestoMessaggio, forms::vbOKOnly + forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
        return;
    }
    descrizioneTabella_ = *descrizione;
    // Set before ApriTabella, since it is the title for an error raised while opening.
    testi_.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA ") + descrizioneTabella_;
    // The table's own name as the program spells it, never the text handed over.
    for (const QString& tabella : TabelleSicurezza())
        if (tabella.compare(nome, Qt::CaseInsensitive) == 0)
            ApriTabella(tabella);
    if (!tabellaAperta_)
        return;

    int larghezzaCodice = 0;
    int larghezzaDescrizione = 0;
    try {
        larghezzaCodice = shared::LunghezzaCampoTabelle(nomeTabella_, QStringLiteral("CODICE"));
        larghezzaDescrizione = shared::LunghezzaCampoTabelle(nomeTabella_, QStringLiteral("Descrizione"));
    } catch (const dao::Error& scartato) {
        // A failed read leaves its width at 0, and loading goes on. If CODICE fails, Descrizione
        // is not read either, so both stay 0.
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    const MisureCodici m = CalcolaMisure(larghezzaCodice, larghezzaDescrizione);
    Cod1.setMaxLength(larghezzaCodice);
    Cod1.setWidth(m.codice);
    Btxt[1].setMaxLength(larghezzaDescrizione);
    Btxt[1].setWidth(m.descrizione);
    // Replaces the constructor's width of 5610 with one computed from the two columns.
    setWidth(m.finestra);
    Posiziona();

    shared::ricerche.FlagAggiornamento = true;
    Azzera();
    setCaption(QStringLiteral(" GESTIONE ") + descrizioneTabella_);
    PulisciCampi();
}

} // namespace details
