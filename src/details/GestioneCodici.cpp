/*
 * Runs a window that edits one table of codes with descriptions, on top of FinestraCodice. The
 * code box finds or starts a record, the description box edits it, and Conferma writes the row.
 * The description control is reached through CasellaDescrizione, so the same logic serves a
 * single-line or a multi-line box; Collega has to wire it once it exists. The index in tasti_ says
 * which box is current, 0 for the code and 1 for the description, and two flags keep a search or a
 * command from triggering the check made on leaving the description.
 */
#include "details/GestioneCodici.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/Palette.h"

#include "shared/accesso/DbAccess.h"
#include "shared/finestre/ComandiRecord.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

namespace details {

namespace {
// Eleven characters, as many as the " F4=Ricerca" text given for the code box;
// Descrizione_GotFocus writes it in the status bar.
const QString kUndiciSpazi = QString(11, QLatin1Char(' '));
using shared::ComandoAnnulla, shared::ComandoConferma, shared::ComandoElimina, shared::ComandoUscita;
using shared::MuoviAvanti, shared::MuoviIndietro;
} // namespace

// The key table covers a single box, so its lookup ignores the index. The description control is
// touched only inside the lambdas, never while the constructor runs, which is why its own wiring
// is left to Collega.
GestioneCodici::GestioneCodici(const QString& nome, const Disegno& d)
    : FinestraCodice(nome, d.lcod, d.cod1, {d.indietro, d.annulla, d.avanti, d.conferma, d.elimina, d.uscita}),
      tasti_(shared::TastiFinestra(*this, 1, 1, [this](int) -> forms::Control& { return CasellaDescrizione(); })
                 .proprie({// Enter in the description box goes on to the commands.
                           {forms::vbKeyReturn, shared::QualsiasiShift,
                            [this](int) {
                                // With the focus anywhere else, Enter is not consumed here and
                                // goes on to the normal handling.
                                if (ActiveControl() != &CasellaDescrizione())
                                    return shared::EsitoTasto::Prosegui;
                                shared::InvioTab(forms::vbKeyReturn);
                                return shared::EsitoTasto::Preso;
                            }},
                           // One description box: Up stays where it is.
                           {forms::vbKeyUp, shared::QualsiasiShift,
                            [this](int) {
                                shared::messaggi.NumeroErrore = 0;
                                // In the code box, index 0, the key is consumed without moving the
                                // focus.
                                if (tasti_.corrente() > 0)
                                    CasellaDescrizione().SetFocus();
                                return shared::EsitoTasto::Preso;
                            }}})
                 .ricerca([this] {
                     ricercaInCorso_ = true;
                     Ricerca();
                 })
                 .dopoPasso([] { shared::messaggi.NumeroErrore = 0; }))
{
    tasti_.imposta(0);
    StileCodice();
    auto& ld = Ldesc.add(0, d.ldesc, QStringLiteral("Descrizione"));
    ld.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    ld.setFontBold(true);
    ld.setBackStyle(0);
    Cod1.DblClick = [this] { Ricerca(); };
}

GestioneCodici::~GestioneCodici() = default;

void GestioneCodici::Collega()
{
    forms::Control& desc = CasellaDescrizione();
    // Every key typed here becomes a capital: so does what is pasted.
    shared::FiltroCasella(Cod1, shared::TastiMaiuscole);
    // The filter is attached by concrete type; a control of neither type would still get its tab
    // position and focus handlers, but no capitals filter.
    if (auto* box = dynamic_cast<forms::TextBox*>(&desc))
        shared::FiltroCasella(*box, shared::TastiMaiuscole);
    else if (auto* righe = dynamic_cast<forms::MultiLineTextBox*>(&desc))
        shared::FiltroCasella(*righe, shared::TastiMaiuscole);
    TabOrder({&Cod1, &desc, &Cmdv[ComandoConferma], &Cmdv[ComandoElimina], &Cmdv[ComandoUscita], &Cmdv[ComandoAnnulla],
              &Muoviti[MuoviIndietro], &Muoviti[MuoviAvanti]});
    desc.GotFocus = [this] { Descrizione_GotFocus(); };
    desc.LostFocus = [this] { Descrizione_LostFocus(); };
}

// ---- load --------------------------------------------------------------------------------------

void GestioneCodici::ApriTabella(const QString& nome)
{
    // Kept because Ricerca has to name the table it searches.
    nomeTabella_ = nome;
    ApriTabellaCodici(shared::avvio.DbTabdog, nome, QStringLiteral("primaria"), testi().titoloApertura);
}

void GestioneCodici::Posiziona()
{
    // Both coordinates at 0 mean that no position was asked for. Otherwise an origin beyond the
    // screen is pulled back: with a screen height of 11520, a window of 3000 asked for at 12000
    // goes to 11520 - 3000 - 40 = 8480.
    if (plPosX_ == 0 && plPosY_ == 0) {
        shared::PosizionaMaschera(*this);
        return;
    }
    const int schermoA = forms::Screen::Height();
    const int schermoL = forms::Screen::Width();
    setTop(plPosY_ > schermoA ? schermoA - Height() - 40 : plPosY_);
    setLeft(plPosX_ > schermoL ? schermoL - Width() - 40 : plPosX_);
}

void GestioneCodici::Azzera()
{
    comandoPremuto_ = false;
    ricercaInCorso_ = false;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(0);
}

void GestioneCodici::Form_Unload(int& Cancel)
{
    // A requested position serves for one showing: back at 0, Posiziona returns to the standard
    // placement unless new coordinates are set.
    plPosX_ = 0;
    plPosY_ = 0;
    FinestraCodice::Form_Unload(Cancel);
    ricercaInCorso_ = false;
}

// ---- code box ------------------------------------------------------------------------------------

void GestioneCodici::Cod1_GotFocus()
{
    // Takes away the insertion or variation prefix that the caption may still carry from the last
    // record.
    if (testi().captionSulCodice)
        setCaption(descrizioneTabella_);
    // Index 0 is also what lets Ricerca search for a code.
    tasti_.imposta(0);
    CodiceInFuoco(tabella_.Totale(), QStringLiteral(" F4=Ricerca"));
}

GestioneCodici::TestiCodice GestioneCodici::TestiDelCodice() const
{
    TestiCodice t;
    t.statoDopoCodice = kUndiciSpazi;
    t.codiceVuoto = testi().indicare;
    t.codiceNuovo = testi().inesistente;
    t.inserimento = testi().prefissoInserimento + descrizioneTabella_;
    t.cancellazione = testi().cancellazione;
    return t;
}

void GestioneCodici::NuovoCodice()
{
    // The code stays fixed while its description is typed, and the description of an earlier
    // record is cleared.
    Cod1.setEnabled(false);
    ImpostaDescrizione(QString());
}

void GestioneCodici::MostraRecord()
{
    // Reads the row tabella_ stands on, so the table must already be positioned on the record to
    // show.
    const shared::RigaTabella riga = tabella_.Riga();
    Cod1.setText(shared::NullStr(riga[QStringLiteral("CODICE")]).trimmed());
    ImpostaDescrizione(shared::NullStr(riga[QStringLiteral("Descrizione")]).trimmed());
    Comandi(true, true, true);
    setCaption(testi().prefissoVariazione + descrizioneTabella_);
    // The code identifies the row that Conferma will write, so it cannot be edited while the
    // record is shown.
    Cod1.setEnabled(false);
}

// ---- description box -------------------------------------------------------------------------

void GestioneCodici::Descrizione_GotFocus()
{
    // The flag is left set here; Descrizione_LostFocus is what consumes it.
    if (comandoPremuto_)
        return;
    ricercaInCorso_ = false;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(1);
    Scorrimento(false);
    StatusBar1.setPanelText(1, kUndiciSpazi);
    SelezionaDescrizione();
}

void GestioneCodici::Descrizione_LostFocus()
{
    // The flag excuses one loss of focus only: it is cleared here, so the next one is checked
    // again.
    if (comandoPremuto_) {
        comandoPremuto_ = false;
        return;
    }
    if (ricercaInCorso_)
        return;
    ControllaCampo();
}

void GestioneCodici::ControllaCampo()
{
    // No description is ever wrong: nothing to report.
    shared::messaggi.NumeroErrore = 0;
}

// ---- keys ------------------------------------------------------------------------------------

void GestioneCodici::Form_KeyPress(int& KeyAscii)
{
    // Form_KeyDown has already dealt with Enter; the character is dropped so that the box does not
    // receive it.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        return;
    }
    shared::Maiuscolo(KeyAscii);
    // Only a single-line box goes through AvanzaCampo: for a multi-line one the cast gives null.
    // The key is already a capital at this point.
    if (ActiveControl() == &CasellaDescrizione())
        if (auto* box = dynamic_cast<forms::TextBox*>(&CasellaDescrizione()))
            shared::AvanzaCampo(*box, KeyAscii);
}

void GestioneCodici::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GestioneCodici::Ricerca()
{
    auto& r = shared::ricerche;
    // Set here as well as in the key handler because a double click on the code box comes straight
    // to this method. It keeps Descrizione_LostFocus quiet while the search has the focus.
    ricercaInCorso_ = true;
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    // From the description box nothing is searched; the shared search fields are just emptied.
    if (tasti_.corrente() == 0) {
        r.CodiceRicerca = shared::TrimSpazi(Cod1.Text());
        r.NomeTabella = nomeTabella_;
        shared::RicercaTabella();
        // CodiceRicerca carries the typed code in and the code found out; when it comes back
        // blank, the code box is left as it was.
        if (!r.CodiceRicerca.trimmed().isEmpty()) {
            Cod1.setText(r.CodiceRicerca);
            Cod1.setLocked(true);
            // Cod1 may be disabled, as NuovoCodice and MostraRecord leave it, so the focus is
            // asked for only when it can be taken.
            if (Cod1.canFocus())
                Cod1.SetFocus();
        }
    }
    ricercaInCorso_ = false;
}

// ---- browsing and commands ------------------------------------------------------------------------

void GestioneCodici::Conferma()
{
    // One transaction: a refusal anywhere is shown, rolled back, and the row stays on screen; a row
    // another user changed since it was shown is not written over, and shown as stored now.
    const int esito = ScriviRigaMostrata(
        QStringLiteral("CODICE"),
        [this](bool) {
            // The row holds just the description, whatever the flag passed to the lambda; the key
            // column is named separately above. A description of blanks alone is stored as Spazio,
            // not as an empty text.
            QString descrizione = TestoDescrizione().trimmed();
            if (descrizione.isEmpty())
                descrizione = shared::avvio.Spazio;
            shared::RigaTabella riga;
            riga.imposta(QStringLiteral("Descrizione"), descrizione);
            return riga;
        },
        descrizioneTabella_);
    // Any result other than 0 skips FineComando, so the user can go on from what is on screen.
    if (esito == 0)
        FineComando();
}

} // namespace details
