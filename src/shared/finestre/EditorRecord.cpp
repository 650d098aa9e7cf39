/*
 * Drives a record window from focus events and keys, following the data in p_. Leaving the key box
 * hands its code to the base class, whose overrides here show a row (MostraRecord) or prepare a
 * new code (NuovoCodice); leaving a value box checks it, and Conferma and Elimina write and go
 * back to browse mode. The focus handlers share three members: comandoPremuto_ and ricercaInCorso_
 * hold back checks during a command or lookup, and fuocoAtteso_ silences the controls passed while
 * the focus returns to another. These must be set before the focus moves, since the handlers read
 * them.
 */
#include "shared/finestre/EditorRecord.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/ComandiRecord.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <algorithm>

namespace shared {

namespace {

const QString kUndiciSpazi = QString(11, QLatin1Char(' '));
const QString kRicerca = QStringLiteral(" F4=Ricerca");

// The highest box index, not the number of boxes: rows for boxes 1, 2 and 5 give 5. It is the
// upper bound handed to the key handler; with no rows it is 0.
int UltimaCasella(const std::vector<RigaRecord>& righe)
{
    int ultima = 0;
    for (const RigaRecord& r : righe)
        ultima = std::max(ultima, int(r.casella));
    return ultima;
}

ArchivioDati Archivio(ArchivioRecord archivio)
{
    switch (archivio) {
    case ArchivioRecord::Completo: return avvio.DbCompleto;
    case ArchivioRecord::Dogana: return avvio.DbDogana;
    case ArchivioRecord::Tabdog: break;
    }
    return avvio.DbTabdog;
}

} // namespace

std::function<QString(const RigaTabella&)> CampoLetto(const QString& campo)
{
    return [campo](const RigaTabella& r) { return TrimSpazi(NullStr(r[campo])); };
}

std::function<void(RigaTabella&, const QString&)> CampoScritto(const QString& campo, bool spazioSeVuoto)
{
    return [campo, spazioSeVuoto](RigaTabella& r, const QString& testo) {
        const QString t = TrimSpazi(testo);
        // The substitute is written only when the trimmed text is empty and spazioSeVuoto is set;
        // otherwise an empty box writes an empty string.
        r.imposta(campo, t.isEmpty() && spazioSeVuoto ? avvio.Spazio : t);
    };
}

// Members are initialised in the order of their declaration: p_ takes over the parameters first,
// then caselle_ and tasti_ are built from p_, because parametri has been moved from by then.
// Declaring them in another order would break this.
EditorRecord::EditorRecord(const QString& nome, ParametriRecord parametri, const DisegnoRecord& d)
    : FinestraCodice(nome, d.lcod, d.cod1, {d.indietro, d.annulla, d.avanti, d.conferma, d.elimina, d.uscita}),
      p_(std::move(parametri)), caselle_(p_.caselle),
      tasti_(TastiFinestra(*this, 1, UltimaCasella(p_.caselle), [this](int i) -> forms::Control& { return Btxt[i]; })
                 .proprie({{QualsiasiTasto, QualsiasiShift, [this](int k) { return Movimento(k); }}})
                 .filtro([this](int i) { return caselle_.tasti(i); }))
{
    tasti_.imposta(p_.campoChiaveCorrente);
    setCaption(p_.titolo);
    Move(0, 0, d.larghezza, d.altezza);

    Lcod.setBackStyle(0);
    Cod1.setMaxLength(p_.lunghezzaChiave);
    Cod1.setFont(d.carattere, d.punti);
    Cod1.setFontBold(true);
    Cod1.setBackColor(avvio.ColoreRicerca);
    caselle_.crea(Btxt, [&d](forms::TextBox& t, const RigaRecord& r) {
        t.setFont(d.carattere, d.punti);
        // This colour is more than decoration: Btxt_GotFocus compares it to decide whether the
        // status bar offers F4.
        if (r.ricerca)
            t.setBackColor(avvio.ColoreRicerca);
    });

    // Key box, value boxes by index, commands, browse buttons.
    int ordine = 0;
    Cod1.setTabIndex(ordine++);
    for (const RigaRecord& r : p_.caselle)
        Btxt[int(r.casella)].setTabIndex(ordine++);
    for (int c : {cmdConferma, cmdElimina, cmdUscita, cmdAnnulla})
        Cmdv[c].setTabIndex(ordine++);
    Muoviti[muoviIndietro].setTabIndex(ordine++);
    Muoviti[muoviAvanti].setTabIndex(ordine++);

    Cod1.DblClick = [this] { Ricerca(); };
    Btxt.GotFocus = [this](int i) { Btxt_GotFocus(i); };
    Btxt.LostFocus = [this](int i) { Btxt_LostFocus(i); };
}

EditorRecord::~EditorRecord() = default;

// ---- load and close ----------------------------------------------------------------------------

void EditorRecord::Form_Load()
{
    setKeyPreview(true);
    PosizionaMaschera(*this, nullptr, 0);
    ApriTabella();
    auto& m = messaggi;
    // A table that did not open ends the load here, so neither DopoApertura nor PulisciCampi runs
    // and the totals and fields are not prepared.
    if (!tabellaAperta_) {
        if (p_.erroreSeChiusa)
            m.NumeroErrore = 1;
        return;
    }
    if (p_.flagAggiornamento)
        shared::ricerche.FlagAggiornamento = true;
    comandoPremuto_ = false;
    ricercaInCorso_ = false;
    m.NumeroErrore = 0;
    tasti_.imposta(p_.campoChiaveCorrente);
    // Copied before PulisciCampi, which puts the code in the key box and then clears it.
    if (p_.preimpostato)
        CodicePreimpostato = ricerche.CodiceRicerca;
    DopoApertura();
    PulisciCampi();
}

void EditorRecord::ApriTabella() { ApriTabellaCodici(Archivio(p_.archivio), p_.tabella, p_.indice, p_.titoloApertura); }

void EditorRecord::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No control box: a close from the desktop is "&USCITA".
    if (UnloadMode == forms::vbFormControlMenu) {
        // The close is cancelled and left to Uscita, so both ways out go through the same steps.
        Cancel = 1;
        Uscita();
    }
}

void EditorRecord::Form_Unload(int& Cancel)
{
    FinestraCodice::Form_Unload(Cancel);
    ricercaInCorso_ = false;
}

// ---- the procedures -----------------------------------------------------------------------------

void EditorRecord::PulisciCampi()
{
    for (const RigaRecord& r : p_.caselle)
        PulisciCampo(Btxt[int(r.casella)]);
    if (p_.preimpostato && !TrimSpazi(CodicePreimpostato).isEmpty())
        Cod1.setText(CodicePreimpostato);
    // Cleared even when it was not shown, so a later PulisciCampi cannot bring an old code back.
    CodicePreimpostato.clear();
}

void EditorRecord::MostraRecord()
{
    const RigaTabella riga = tabella_.Riga();
    Comandi(true, true, true);
    Cod1.setText(riga[p_.campoChiave].toString());
    caselle_.mostra(riga, Btxt);
    MostraAltro(riga);
    setCaption(p_.variazione);
    // The disabled key box marks change mode: Ricerca tests Enabled() and starts no lookup while a
    // row is shown.
    Cod1.setEnabled(false);
}

// The checks receive the texts of the boxes together, not just that of box i, so the number they
// return may name a different box.
void EditorRecord::ControllaCampo(int i) { messaggi.NumeroErrore = caselle_.controlla(i, caselle_.testi(Btxt)).errore; }

void EditorRecord::MostraErrore()
{
    auto& m = messaggi;
    if (!p_.mostraErrori)
        return;
    // A number without an entry in p_.errori leaves TestoMessaggio as it was, so a check can put
    // its own text there beforehand.
    if (auto it = p_.errori.find(m.NumeroErrore); it != p_.errori.end())
        m.TestoMessaggio = it->second;
    m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, forms::vbOKOnly + forms::vbCritical,
                                     QStringLiteral("SARVEL - ERRORE N. ") + QString::number(m.NumeroErrore));
}

void EditorRecord::Ricerca()
{
    auto& r = ricerche;
    if (p_.comandoInCorso)
        shared::ricerche.ComandoInCorso = 9;
    // While this is set, Btxt_LostFocus checks nothing. Without comandoInCorso it can stay set on
    // return, for instance when F4 is pressed in a value box, until a value box next takes the
    // focus.
    ricercaInCorso_ = true;
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    // Browse mode only: the key box in front and enabled.
    if (tasti_.corrente() == p_.campoChiaveCorrente && Cod1.Enabled())
        RicercaChiave();
    if (p_.comandoInCorso) {
        shared::ricerche.ComandoInCorso = 0;
        ricercaInCorso_ = false;
    }
}

void EditorRecord::RicercaChiave()
{
    auto& r = ricerche;
    r.NomeTabella = p_.tabellaRicerca;
    // CodiceRicerca carries the typed code into the lookup and the chosen one out of it; blank
    // afterwards means nothing was chosen.
    r.CodiceRicerca = TrimSpazi(Cod1.Text());
    r.DescrizioneRicerca.clear();
    RicercaTabella();
    const QString scelto = TrimSpazi(r.CodiceRicerca);
    if (scelto.isEmpty()) {
        // Nothing chosen: the window as it was before the lookup.
        ricercaInCorso_ = false;
        return;
    }
    ScegliCodice(scelto);
}

void EditorRecord::ScegliCodice(const QString& codice, forms::Control* verso)
{
    Cod1.setText(codice);
    // Both flags go down before the focus moves; with comandoPremuto_ still set, Btxt_GotFocus
    // would return without making its box current.
    ricercaInCorso_ = false;
    comandoPremuto_ = false;
    // Leaving the key box runs its exit lookup on the code: the row shown in change mode.
    if (!verso)
        verso = nextInTabOrder(&Cod1);
    if (verso)
        verso->SetFocus();
}

void EditorRecord::CodiceDallElenco(const QString& codice)
{
    Cod1.setText(codice);
    ricercaInCorso_ = false;
    Cod1.SetFocus();
    forms::SendKeys(QStringLiteral("{TAB}"));
}

// ---- steps the windows share ------------------------------------------------------------------

void EditorRecord::TornaA(forms::Control& c)
{
    // If the wait were set for a control that cannot take the focus, it would never be met, and
    // the value boxes would go on ignoring their focus events.
    if (!c.canFocus())
        return;
    // Set before SetFocus, because the handlers that the move sets off already consult it.
    fuocoAtteso_ = &c;
    c.SetFocus();
}

bool EditorRecord::Passaggio(forms::Control& c)
{
    // With TornaA(Btxt[2]) called while box 3 is taking the focus, box 3 gets true and does
    // nothing, and its exit is ignored too. Box 2 then matches, ends the wait and gets false, so
    // it runs its normal entry steps.
    if (!fuocoAtteso_)
        return false;
    if (fuocoAtteso_ != &c)
        return true;
    fuocoAtteso_ = nullptr;
    return false;
}

int EditorRecord::MessaggioCodice(const QString& testo, int bottoni, const QString& titolo)
{
    return MessaggioRecord(testo, bottoni, titolo, QString::number(messaggi.NumeroErrore));
}

// ---- the key box ------------------------------------------------------------------------------

void EditorRecord::Cod1_GotFocus()
{
    if (Passaggio(Cod1))
        return;
    tasti_.imposta(p_.campoChiaveCorrente);
    setCaption(p_.scorrimento);
    CodiceInFuoco(tabella_.Totale(), kRicerca);
}

EditorRecord::TestiCodice EditorRecord::TestiDelCodice() const
{
    TestiCodice t;
    t.statoDopoCodice = kUndiciSpazi;
    t.codiceVuoto = p_.avvisoChiave;
    t.codiceNuovo = p_.domandaInserimento;
    t.inserimento = p_.inserimento;
    t.cancellazione = p_.domandaCancellazione;
    t.codiceInRicerca = false;
    return t;
}

void EditorRecord::CodiceLasciato() { ChiaveLasciata(TrimSpazi(Cod1.Text())); }

void EditorRecord::NuovoCodice()
{
    // A new code is kept without the blanks typed around it, so that it can be found again.
    Cod1.setText(TrimSpazi(Cod1.Text()));
    // Box 1 becomes current before it has the focus, so keys are already treated as those of a
    // value box.
    if (p_.correnteInInserimento)
        tasti_.imposta(1);
    Cod1.setEnabled(false);
    Btxt[1].setText(QString());
}

// ---- the value boxes -----------------------------------------------------------------------

void EditorRecord::Btxt_GotFocus(int i)
{
    if (Passaggio(Btxt[i]) || comandoPremuto_)
        return;
    ricercaInCorso_ = false;
    messaggi.NumeroErrore = 0;
    tasti_.imposta(i);
    Scorrimento(false);
    StatusBar1.setPanelText(1, Btxt[i].BackColor() == avvio.ColoreRicerca ? kRicerca : kUndiciSpazi);
    SelezionaTesto(Btxt[i]);
}

void EditorRecord::Btxt_LostFocus(int i)
{
    // This test comes before the one on comandoPremuto_, so a box merely passed on the way does
    // not use up that flag.
    if (fuocoAtteso_)
        return;
    // The flag excuses a single exit: the box left for a command is not checked, the next one is.
    if (comandoPremuto_) {
        comandoPremuto_ = false;
        return;
    }
    auto& m = messaggi;
    if (ricercaInCorso_ || m.NumeroErrore > 0)
        return;
    ControllaCampo(i);
    if (m.NumeroErrore <= 0)
        return;
    // The error is shown at once, never forced; the focus goes back to the box in error.
    comandoPremuto_ = true;
    // With comandoPremuto_ raised, a focus event caused by the message box neither checks a value
    // nor changes the current box.
    MostraErrore();
    comandoPremuto_ = false;
    // The error number doubles as a box index: 3 sends the focus to Btxt[3], whose entry resets
    // NumeroErrore to 0. A number that matches no box leaves the focus where it went.
    if (Btxt.exists(m.NumeroErrore))
        TornaA(Btxt[m.NumeroErrore]);
}

// ---- browsing and commands ---------------------------------------------------------------------

void EditorRecord::Conferma()
{
    if (!ConfermaPossibile())
        return;
    PreparaConferma();
    const int esito = ScriviRigaMostrata(
        p_.campoChiave,
        [this](bool nuova) {
            // The row starts empty and receives the value boxes first, so ScriviAltro can add
            // fields or replace what a box wrote.
            RigaTabella riga;
            caselle_.rileggi(Btxt, riga);
            ScriviAltro(riga, nuova);
            return riga;
        },
        p_.contestoAggiornamento + Cod1.Text());
    // Refused (or changed by another user, the stored row now shown): the window stays.
    if (esito != 0)
        return;
    DopoConferma();
}

void EditorRecord::Elimina()
{
    // The second button, No, is the default, so a stray Enter deletes nothing.
    if (MessaggioCodice(p_.domandaCancellazione, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                        QStringLiteral("SARVEL - ELIMINAZIONE")) != forms::vbYes)
        return;
    const int esito = tabella_.Cancella(Chiave(), p_.contestoCancellazione + Cod1.Text(), p_.cancellaInTransazione);
    messaggi.RispostaMsgBox = esito;
    // Inside a transaction a refusal keeps the row shown; outside any, browse mode all the same.
    if (esito != 0 && p_.cancellaInTransazione)
        return;
    Cod1.setText(avvio.Spazio);
    FineComando();
}

// ---- keys -----------------------------------------------------------------------------------

EsitoTasto EditorRecord::Movimento(int KeyCode)
{
    auto& m = messaggi;
    // The window's own keys come first, so a window can take over F4, Enter or the arrows.
    if (auto proprio = TastoProprio(KeyCode))
        return *proprio;
    if (KeyCode == forms::vbKeyF4) {
        Ricerca();
        m.NumeroErrore = 0;
        return EsitoTasto::Preso;
    }
    const int c = tasti_.corrente();
    if (p_.movimento == MovimentoRecord::InvioTab) {
        // A number left over from an earlier error would make Btxt_LostFocus skip the check of the
        // box being left.
        m.NumeroErrore = 0;
        if (KeyCode != forms::vbKeyReturn)
            return EsitoTasto::AlControllo;
        InvioTab(KeyCode);
        return EsitoTasto::Preso;
    }
    if (KeyCode == forms::vbKeyReturn) {
        if (std::find(p_.invioTab.begin(), p_.invioTab.end(), c) != p_.invioTab.end()) {
            InvioTab(KeyCode);
            return EsitoTasto::Preso;
        }
        // Outside the invioTab boxes Enter acts as Down. With invioTab {4}, Enter in box 2 goes on
        // to the next box, while in box 4 it is sent as a Tab.
        KeyCode = forms::vbKeyDown;
    }
    if (KeyCode != forms::vbKeyDown && KeyCode != forms::vbKeyUp)
        return EsitoTasto::AlControllo;
    const bool giu = KeyCode == forms::vbKeyDown;
    // Values from primo() up are value boxes. Below it only campoChiaveCorrente is the key box;
    // other values are left to their own control.
    if (c >= tasti_.primo()) {
        giu ? tasti_.CampoSuccessivo() : tasti_.CampoPrecedente();
    } else if (c != p_.campoChiaveCorrente) {
        return EsitoTasto::AlControllo; // a list of the window: its own entries
    } else if (giu && p_.giuDallaChiave) {
        tasti_.imposta(tasti_.primo());
    }
    // Reset before SetFocus, so that the box being left is checked.
    m.NumeroErrore = 0;
    // From the key box, Up, or Down without giuDallaChiave, leaves the current field below
    // primo(): the key is consumed and the focus stays.
    if (tasti_.corrente() >= tasti_.primo())
        Btxt[tasti_.corrente()].SetFocus();
    return EsitoTasto::Preso;
}

void EditorRecord::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void EditorRecord::Form_KeyPress(int& KeyAscii)
{
    // Enter has already been dealt with in Form_KeyDown; zeroing the character keeps it from
    // reaching the control as well.
    if (KeyAscii == ChrInvio) {
        KeyAscii = 0;
        return;
    }
    // The key box and the window's lists have no row in caselle_ to supply a filter, so they share
    // the upper-case one.
    if (tasti_.corrente() < tasti_.primo()) {
        FiltraTasto(TastiMaiuscole, KeyAscii);
        return;
    }
    tasti_.KeyPress(KeyAscii);
}

} // namespace shared
