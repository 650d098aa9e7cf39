/*
 * Drives the cycle of a window that edits one table row by its code: code entry, lookup, then a
 * row shown for change or a new one offered. Leaving Cod1 starts the lookup in Cod1_LostFocus(),
 * which ends in MostraTrovato(), in the insert steps or back at the code box. The flags
 * comandoPremuto_ and ricercaInCorso_ hold that lookup back while a command or a browse button
 * takes the focus. mostrata_ remembers what the user was shown, and ScriviRigaMostrata() passes it
 * to the write for comparison. A derived window opens the table with ApriTabellaCodici() and
 * supplies the texts, the fields and the confirm step.
 */
#include "shared/finestre/FinestraCodice.h"

#include "shared/accesso/Ricerca.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

namespace shared {

FinestraCodice::FinestraCodice(const QString& nome, const forms::Twips& lcod, const forms::Twips& cod1,
                               const PostiComandi& posti)
    : Form(nome), Lcod(*this, QStringLiteral("Lcod"), lcod, QStringLiteral("Codice")),
      Cod1(*this, QStringLiteral("Cod1"), cod1)
{
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(palette::SfondoDettaglio);
    CreaComandiRecord(Muoviti, Cmdv, StatusBar1, posti);

    Cod1.GotFocus = [this] { Cod1_GotFocus(); };
    Cod1.LostFocus = [this] { Cod1_LostFocus(); };
    // A press of a browse button comes before the box loses the focus: no lookup of the code.
    Muoviti.MouseDown = [this](int, int, int, float, float) { ricercaInCorso_ = true; };
    // Reaching a browse button by keyboard gives no MouseDown, so the focus sets the mark as well.
    Muoviti.GotFocus = [this](int) { ricercaInCorso_ = true; };
    Muoviti.LostFocus = [this](int) { ricercaInCorso_ = false; };
    Muoviti.Click = [this](int i) { Muoviti_Click(i); };
    // The press is noted before Cod1 loses the focus, so clicking &ANNULLA or &USCITA over a
    // half-typed code raises neither a lookup nor an insert question. CodiceInFuoco() takes the
    // mark away.
    Cmdv.MouseDown = [this](int, int, int, float, float) { comandoPremuto_ = true; };
    Cmdv.Click = [this](int i) { Cmdv_Click(i); };
}

FinestraCodice::~FinestraCodice() = default;

void FinestraCodice::StileCodice()
{
    Lcod.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    Lcod.setFontBold(true);
    Lcod.setBackStyle(0);
    Cod1.setBackColor(avvio.ColoreRicerca);
    Cod1.setFont(QStringLiteral("Courier New"), 9.75);
    Cod1.setFontBold(true);
}

bool FinestraCodice::CercaCodice(const QString& codice) { return tabella_.CercaRiga(QStringLiteral("="), {codice}); }

QVariantList FinestraCodice::Chiave() const { return {Cod1.Text()}; }

void FinestraCodice::Uscita()
{
    // Set before Unload(), so a focus loss during the closing does not look the code up.
    comandoPremuto_ = true;
    Unload();
}

bool FinestraCodice::ApriTabellaCodici(const ArchivioDati& db, const QString& nome, const QString& indice,
                                       const QString& titolo)
{
    // Kept even when the opening fails. ErroreTabella() titles its message with it, and falls back
    // to the code typed when it is empty.
    titoloTabella_ = titolo;
    tabellaAperta_ = tabella_.Apri(db, nome, indice, titolo);
    return tabellaAperta_;
}

void FinestraCodice::ErroreTabella(const dao::Error& e)
{
    if (titoloTabella_.isEmpty())
        MostraErroreLettura(TrimSpazi(Cod1.Text()), e);
    else
        MostraErroreTabella(titoloTabella_, e);
}

// A table that failed to open closes the window as soon as it is in front.
void FinestraCodice::Form_Activate()
{
    if (!TabellaPronta())
        Unload();
}

void FinestraCodice::Form_Unload(int&)
{
    tabella_.Chiudi();
    // With the flag down, a LostFocus that arrives after the closing returns at once instead of
    // searching a closed table.
    tabellaAperta_ = false;
}

void FinestraCodice::CodiceInFuoco(std::optional<qint32> totale, const QString& stato)
{
    comandoPremuto_ = false;
    ricercaInCorso_ = false;
    Comandi(false, false, false);
    Scorrimento(true);
    if (totale)
        totaleRecord_ = totale;
    StatusBar1.setPanelText(1, stato);
    MostraTotale(StatusBar1, totaleRecord_);
    SelezionaTesto(Cod1);
}

void FinestraCodice::Cod1_LostFocus()
{
    if (comandoPremuto_ || ricercaInCorso_ || !tabellaAperta_ || CodiceSospeso())
        return;
    auto& m = messaggi;
    auto& r = ricerche;
    const TestiCodice t = TestiDelCodice();
    // Reset before CodiceLasciato(), so an old error number does not reach the titles built below.
    m.NumeroErrore = 0;
    StatusBar1.setPanelText(1, t.statoDopoCodice);
    MostraTotale(StatusBar1, totaleRecord_);
    Scorrimento(false);
    CodiceLasciato();
    const QString codice = TrimSpazi(Cod1.Text());
    if (t.codiceInRicerca)
        r.CodiceRicerca = codice;
    // Taken after CodiceLasciato() and before the search: if that step leaves NumeroErrore alone
    // the titles carry "0", and an error raised by the search does not alter them.
    const QString numero = t.titoliConNumero ? QString::number(m.NumeroErrore) : QString();
    if (codice.isEmpty()) {
        MessaggioRecord(t.codiceVuoto, forms::vbOKOnly, QStringLiteral("SARVEL - CODICE"), numero);
        TornaAlCodice();
        return;
    }
    try {
        if (CercaCodice(codice)) {
            MostraTrovato();
            return;
        }
    } catch (const dao::Error& e) {
        // A table that cannot be read does not say the code is new: no insertion is offered.
        ErroreTabella(e);
        TornaAlCodice();
        return;
    }
    // The window's own refusal comes before the insert question, so the user is not asked to add a
    // code that would then be turned down.
    if (ChiaveRifiutata(codice)) {
        TornaAlCodice();
        return;
    }
    // The second button is the default, so a hasty Enter answers No and adds nothing.
    if (MessaggioRecord(t.codiceNuovo, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                        QStringLiteral("SARVEL - INSERIMENTO"), numero) == forms::vbNo) {
        TornaAlCodice();
        return;
    }
    // Confirm and cancel are offered but not delete, since a new code has no stored row yet.
    Comandi(true, false, true);
    setCaption(t.inserimento);
    NuovoCodice();
    // The key is read after NuovoCodice(), so a change that step makes to the code box is
    // included.
    mostrata_.Assente(Chiave());
    RestaSeInUscita(*this, Cmdv[ComandoUscita], restaAperta_);
}

void FinestraCodice::MostraTrovato()
{
    // The row is copied before MostraRecord(), so mostrata_ gets the row as it was found even if
    // the window's override moves the table.
    const RigaTabella letta = tabella_.Riga();
    MostraRecord();
    // The key as the row shown gives it (the code box then holds the stored code).
    mostrata_.Letta(Chiave(), letta);
}

void FinestraCodice::MostraRigaAttuale()
{
    if (tabella_.Cerca(QStringLiteral("="), Chiave())) {
        MostraTrovato();
        return;
    }
    FineComando();
}

int FinestraCodice::ScriviRigaMostrata(const QString& campoChiave, const std::function<RigaTabella(bool nuova)>& campi,
                                       const QString& contesto)
{
    const int esito = tabella_.Scrivi(Chiave(), campoChiave, campi, contesto, &mostrata_);
    if (esito == RigaVariata)
        MostraRigaAttuale();
    // The result goes back unchanged. On RigaVariata the window has already been refreshed, so the
    // caller must not go on as if its boxes still held the user's entries.
    return esito;
}

void FinestraCodice::Muoviti_Click(int i)
{
    // Stays set during the move, so a focus change while the row is being shown starts no lookup.
    // With keys A, B and C and B in the box, MuoviAvanti asks for a key above B and the other
    // button for one below it. When nothing is found the current row stays shown.
    ricercaInCorso_ = true;
    try {
        if (tabella_.CercaRiga(i == MuoviAvanti ? QStringLiteral(">") : QStringLiteral("<"), Chiave()))
            MostraTrovato();
    } catch (const dao::Error& e) {
        ErroreTabella(e);
    }
}

void FinestraCodice::Cmdv_Click(int i)
{
    switch (i) {
    case ComandoUscita:
        // The user chose to insert the code as the exit key left it: the window stays, on the
        // first box of the new row.
        if (restaAperta_) {
            restaAperta_ = false;
            if (forms::Control* primo = nextInTabOrder(&Cod1))
                primo->SetFocus();
            return;
        }
        Uscita();
        return;
    case ComandoConferma: Conferma(); return;
    case ComandoElimina: Elimina(); return;
    case ComandoAnnulla:
        // The text is replaced before FineComando() gives the focus back, so Cod1_GotFocus() does
        // not meet the abandoned code.
        Cod1.setText(avvio.Spazio);
        FineComando();
        return;
    default: return;
    }
}

void FinestraCodice::Elimina()
{
    auto& m = messaggi;
    if (MessaggioRecord(TestiDelCodice().cancellazione, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                        QStringLiteral("SARVEL - ELIMINAZIONE"), QString::number(m.NumeroErrore)) == forms::vbNo)
        return;
    // Deleted outside any transaction; the window goes back to code entry whatever happened.
    try {
        // The row is searched again after the answer, because the deletion needs the table
        // positioned on it. If it is gone by then, nothing is deleted.
        if (tabella_.CercaRiga(QStringLiteral("="), {Cod1.Text()}))
            m.RispostaMsgBox = tabella_.Cancella({Cod1.Text()}, QStringLiteral("NON CANCELLO ") + Cod1.Text(), false);
    } catch (const dao::Error& e) {
        // The error is reported and goes no further, so the return to code entry below still takes
        // place.
        ErroreTabella(e);
    }
    Cod1.setText(avvio.Spazio);
    FineComando();
}

void FinestraCodice::FineComando()
{
    // The order matters: the shown row is forgotten first, and the focus comes last because a
    // disabled box cannot take it and its arrival runs Cod1_GotFocus().
    mostrata_.Dimentica();
    Cod1.setEnabled(true);
    Cod1.setLocked(false);
    PulisciCampi();
    Cod1.SetFocus();
}

} // namespace shared
