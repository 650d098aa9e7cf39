/*
 * Sets up one code-table window on the shared GestioneCodiciSu base, which supplies the rest of
 * its behaviour. The constructor places the controls, adds description box 1 and fills in the
 * wording. Form_Load then names the UNLOCODE table, opens it and clears the fields, while the two
 * description overrides blank or select box 1.
 */
#include "details/AggUnLoCod.h"

#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"

namespace details {

namespace {
const GestioneCodici::Disegno kDisegno = {
    {630, 210, 700, 195},    // Lcod
    {1395, 120, 735, 360},   // Cod1
    {180, 750, 1100, 195},   // Ldesc(0)
    {2700, 150, 420, 330},   // Muoviti(1)
    {3150, 150, 1230, 330},  // Cmdv(3)
    {4410, 150, 420, 330},   // Muoviti(0)
    {1575, 1545, 1545, 375}, // Cmdv(1)
    {3105, 1545, 1545, 375}, // Cmdv(2)
    {4635, 1545, 1545, 375}, // Cmdv(0)
};
const QString kDescrizione = QStringLiteral("UNLOCODE - LUOGHI DI CARICO/SCARICO");
} // namespace

AggUnLoCod::AggUnLoCod() : GestioneCodiciSu(QStringLiteral("AggUnLoCod"), kDisegno)
{
    setCaption(QStringLiteral("VARIAZIONE LUOGHI CARICO/SCARICO"));
    Move(0, 0, 7965, 2370);
    Cod1.setMaxLength(5);
    auto& d = Btxt.add(1, {1350, 705, 6000, 600});
    d.setMaxLength(90);
    d.setFont(QStringLiteral("Courier New"), 9.75);
    testi_.indicare = QStringLiteral("INDICARE UN LUOGO");
    testi_.inesistente = QStringLiteral("LUOGO INESISTENTE: INSERISCI");
    testi_.cancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CODICE");
    testi_.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA LUOGO");
    testi_.prefissoVariazione = QStringLiteral("VARIAZIONE ");
    testi_.prefissoInserimento = QStringLiteral("INSERIMENTO ");
    testi_.captionSulCodice = true;
    // Called last, when box 1 and the texts are already in place.
    Collega();
}

void AggUnLoCod::PulisciDescrizione() { Btxt[1].setText(shared::avvio.Spazio); }

void AggUnLoCod::SelezionaDescrizione()
{
    Btxt[1].setSelStart(0);
    // 100 is more than the 90 characters the box lets the user type, so the selection covers the
    // whole description.
    Btxt[1].setSelLength(100);
    shared::tastiera.TestoIniziale = Btxt[1].Text();
}

void AggUnLoCod::Form_Load()
{
    setKeyPreview(true);
    Posiziona();
    descrizioneTabella_ = kDescrizione;
    shared::ricerche.NomeTabella = QStringLiteral("UNLOCODE");
    ApriTabella(QStringLiteral("UNLOCODE"));
    // With no open table the window is left as it stands, without clearing any fields.
    if (!tabellaAperta_)
        return;
    Azzera();
    PulisciCampi();
}

} // namespace details
