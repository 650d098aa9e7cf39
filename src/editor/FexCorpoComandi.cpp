// The command buttons of the articles window: moving through the articles, inserting, adding
// and deleting them, and the sequence that saves the article left.
#include "editor/dati/ArticoliDati.h"
#include "editor/FexCorpo.h"
#include "editor/TestiConservati.h"

#include "editor/TestiConservati.h"
#include "editor/FexTribu.h"
#include "editor/TotaliTestata.h"

#include "details/GesNctsA.h"
#include "details/frmSicur.h"
#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tariff/GesMenz.h"
#include "tariff/dati/RecordMenzione.h"
#include "platform/os/traccia.h"

#include <algorithm>

namespace editor {

using shared::messaggi;

namespace {

// Commands that validate the article and save it with its documents.
bool LasciaConControlli(int Index)
{
    // The other commands skip the full checks: 6 deletes the article, 8 saves its row without
    // them, and 3, 9 and 10 write no article row on the way out.
    return Index == 0 || Index == 1 || Index == 2 || Index == 4 || Index == 5 || Index == 7;
}

const QString TitoloErrore = QStringLiteral("SARVEL - ERRORE");

// A refused write of the rows: the header's own refusal as it stands, any other as the step's.
void MostraPasso(const PassoRighe& passo, const dao::Error& e)
{
    if (passo.rifiuto)
        shared::MostraErrore(passo.rifiuto);
    else
        shared::MostraErroreRecord(passo.riga, passo.titolo, passo.contesto, e);
}

} // namespace

void FexCorpo::CmdA_Click(int Index)
{
    RicercaInCorso = true;
    if (Index == 4 || Index == 5 || Index == 6)
        aperto_.CampoArticolo = 0;
    // The current index may lie outside the text boxes, so both ends are tested before it is used
    // on Txt.
    if (tasti_.corrente() >= 0 && tasti_.corrente() < CaselleArticolo)
        tasti_.ripristina(Txt[tasti_.corrente()]);

    // A refusal drops the whole command here. The cases below may therefore change
    // ArticoloCorrente freely, because the article it named has already been saved where the
    // command calls for saving.
    if (!LasciaArticolo(Index))
        return;

    switch (Index) {
    case 0: // CONFERMA
        // Needs the record as LasciaArticolo left it: the code kept for the client comes from
        // Articolo.Bol33Taric8, not from the box on screen.
        MemorizzaTaricCliente();
        Unload();
        break;
    case 1: // previous
        --aperto_.ArticoloCorrente;
        CaricaSingolo();
        Attiva();
        break;
    case 2: // next
        ++aperto_.ArticoloCorrente;
        CaricaSingolo();
        Attiva();
        break;
    case 3: // LIQUIDAZIONE
        aperto_.CampoArticolo = tasti_.corrente();
        NascondiPulsanti();
        ApriTributi();
        Attiva();
        break;
    case 4: Inserisci(); break;
    case 5: Aggiungi(); break;
    case 6: Elimina(); break;
    case 7: // PIEDE
        aperto_.VaiAlPiede = true;
        Unload();
        break;
    case 8: // TESTATA
        // Hide leaves the window loaded, unlike the Unload of commands 0, 7 and 9.
        Hide();
        break;
    case 9: // USCITA
        Unload();
        break;
    case 10: // MENZIONI: the lookup starts from no mention
        aperto_.RitornoDaRicerca = true;
        // If no mention is chosen the code stays empty, and ApplicaMenzione then leaves the lines
        // of box 44 as they are.
        tariff::tariffa.MenzioneScelta.CodiceMenzione.clear();
        ApriMenzioni();
        aperto_.RitornoDaRicerca = false;
        ApplicaMenzione();
        break;
    default: break;
    }
}

// Returns true when the command may go on. Commands 0 and 7 run steps A to E; 1, 2, 4 and 5 run A,
// C and D; 8 runs the text test of A, then D and E; 3, 6, 9 and 10 pass straight through.
// VaiArticolo calls it with 2 to save the article before a jump.
bool FexCorpo::LasciaArticolo(int Index)
{
    const bool controlli = LasciaConControlli(Index);
    // A. The validate-all, and every text as its column keeps it.
    if (controlli && !ControllaArticolo())
        return false;
    // Command 8 skips the box checks but still writes the row, so its texts must fit their columns
    // too.
    if ((controlli || Index == 8) && !TestiConservabili())
        return false;
    // B. Provisional totals against the control totals; the command goes on whatever they say.
    if (Index == 0 || Index == 7) {
        // Fills the header sums that ControllaTotali compares, so it has to run first. The article
        // row is not written until step D, which is why the sums take the current article from the
        // screen.
        TotaliBollaVideo();
        ControllaTotali();
    }
    // C. Documents, then safety and security.
    if (controlli) {
        // The first coordinate stays at least 9400 short of the screen width: with a window 12000
        // wide on a screen of 15360, the smaller of 10380 and 5960 gives 5960.
        details::MostraDocumenti(aperto_.modello, std::min(Width() - 1620, forms::Screen::Width() - 9400),
                                 Top() + Height());
        if (shared::avvio.SicurezzaExport) {
            aperto_.RitornoDaRicerca = true;
            details::MostraSicurezza(aperto_.modello, std::min(Width() - 1620, forms::Screen::Width() - 9740),
                                     Top() + Height());
        }
    }
    // D. The article row, with its documents row after the documents window: one write, both or
    // neither.
    if (controlli || Index == 8) {
        // The flag asks for the documents row as well. It is false for command 8, which has not
        // shown the documents window.
        if (!ScriviRigaArticolo(controlli))
            return RiprendiArticolo();
    }
    // E. Totals from the stored rows.
    if (Index == 0 || Index == 7 || Index == 8)
        TotaliBolla();
    return true;
}

// Each entry covers a run of boxes, first to last, that share one column name; a single box is
// given twice. A new box that writes a text column needs its own entry, or its text reaches the
// write untested.
bool FexCorpo::TestiConservabili()
{
    // Every box that writes a text column of the article record.
    static constexpr CaselleDiTesto caselle[] = {
        {CasTaric, CasTaric, "IL CODICE DEL RIQUADRO 33", "Bol33Taric8"},
        {CasTaric2, CasTaric2, "LE CIFRE 9 E 10 DEL RIQUADRO 33", "Bol33Taric2"},
        {CasAddizionale1, CasAddizionale2, "IL CODICE ADDIZIONALE %1 DEL RIQUADRO 33", "Bol33Addizionale"},
        {CasDescrizione1, CasDescrizione8, "LA RIGA %1 DEL RIQUADRO 31", "Bol31Descrizione"},
        {CasMenzioni1, CasMenzioni5, "LA RIGA %1 DEL RIQUADRO 44", "Bol44Descrizione"},
        {CasOrigine, CasOrigine, "IL RIQUADRO 34 a", "Bol34POrigineA"},
        {CasProvincia, CasProvincia, "IL RIQUADRO 34 b", "Bol34POrigineB"},
        {CasSpeciale, CasSpeciale, "IL REGIME SPECIALE DEL RIQUADRO 37", "Bol37RegimeSpeciale"},
        {CasContingenti, CasContingenti, "IL RIQUADRO 39", "Bol39Contingenti"},
        {CasCodiceMS, CasCodiceMS, "IL CODICE MS", "BolCoDiceMS"},
    };
    // A line of box 31 or 44 as stored: a condensed one with its mark in front.
    const auto testo = [this](int i) {
        // Trailing spaces do not count, but the mark does: a condensed line of 70 characters is
        // tested as 71. A blank condensed line gets no mark and so stays empty.
        const QString t = model::RTrim(Txt[i].Text());
        return RigaCompressa(i) && !model::Trim(t).isEmpty() ? QStringLiteral("~") + t : t;
    };
    const auto non =
        TestoNonTenutoDi<model::RecordArticolo>(caselle, aperto_.modello.Articolo, model::ColonneArticolo(), testo,
                                                QStringLiteral("L'ARTICOLO NON E' STATO SALVATO"));
    if (!non)
        return true;
    forms::MsgBox(non->messaggio, forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
    // The box at fault becomes the current one first, because RiprendiArticolo gives the focus to
    // the current box.
    tasti_.imposta(non->casella);
    return RiprendiArticolo();
}

// The result is false in every case, so a caller can return it directly as its own refusal.
bool FexCorpo::RiprendiArticolo()
{
    // The article stays on screen with its edits and takes the focus back.
    RicercaInCorso = false;
    if (tasti_.corrente() >= 1 && tasti_.corrente() < CaselleArticolo && Txt[tasti_.corrente()].canFocus())
        Txt[tasti_.corrente()].SetFocus();
    return false;
}

bool FexCorpo::ScriviRigaArticolo(bool documenti)
{
    // Has to precede the write, which is given the record in aperto_ and not the boxes.
    LeggiVideo();
    if (!ScriviArticoloCorrente(aperto_, documenti,
                                TotaliDelleRighe(QStringLiteral("L'ARTICOLO NON E' STATO SALVATO"), aperto_.modello)))
        return false;
    // Set only once the write has succeeded; a refused write returns before it.
    aperto_.RigheArticoliScritte = true;
    return true;
}

// ---- new, inserted, added and deleted articles -----------------------------------------------

void FexCorpo::PreparaSingolo()
{
    // Changes the count and the record in memory and writes no row. ArticoloCorrente is left to
    // the caller: Inserisci keeps it, Aggiungi moves it past the last article first.
    ++aperto_.NumeroArticoli;
    aperto_.modello.Testata.Bol05Articoli = QString::number(aperto_.NumeroArticoli);
    // Clearing comes before the preparation of the new article; the other way round it would wipe
    // what that sets.
    model::PulisciArticolo(aperto_.modello);
    model::PreparaNuovoArticolo(aperto_.modello);
    CaricaSingolo();
}

// The new article exists only on screen and in memory until LasciaArticolo saves it, whereas
// Inserisci writes its row at once.
void FexCorpo::NuovoSingolo()
{
    PreparaSingolo();
    aperto_.CampoArticolo = CasTaric;
    Attiva();
}

void FexCorpo::SpostaSingolo(int origine, int destinazione)
{
    PassoRighe passo;
    SpostaRigheArticolo(aperto_.modello.ChiaveModello, origine, destinazione, passo);
}

// ArticoloCorrente does not change, so the new article takes the number of the one on screen:
// inserting at article 3 of 5 leaves the window on 3 with a count of 6.
void FexCorpo::Inserisci()
{
    if (aperto_.NumeroArticoli >= MassimoArticoli) {
        MessaggioQuaranta(QStringLiteral("INSERIMENTO IMPOSSIBILE"));
        return;
    }
    // PreparaSingolo changes the count and box 5 in memory during the insertion. A refused write
    // does not undo that, so both are kept here for the handler below.
    const int numero = aperto_.NumeroArticoli;
    const QString casella5 = aperto_.modello.Testata.Bol05Articoli;
    PassoRighe passo;
    try {
        InserisciArticolo(
            aperto_, numero,
            [this] {
                PreparaSingolo();
                LeggiVideo();
            },
            TotaliDelleRighe(QStringLiteral("L'ARTICOLO NON E' STATO INSERITO"), aperto_.modello), passo);
    } catch (const dao::Error& e) {
        MostraPasso(passo, e);
        aperto_.NumeroArticoli = numero;
        aperto_.modello.Testata.Bol05Articoli = casella5;
        // The record may already have been cleared for the new article, so the one that was on
        // screen is loaded again.
        CaricaSingolo();
        Attiva();
        return;
    }
    aperto_.RigheArticoliScritte = true;
    aperto_.CampoArticolo = CasTaric;
    Attiva();
    TotaliBolla();
}

void FexCorpo::Aggiungi()
{
    if (aperto_.NumeroArticoli >= MassimoArticoli) {
        MessaggioQuaranta(QStringLiteral("AGGIUNTA IMPOSSIBILE"));
        return;
    }
    // Set while the count is still the old one: with 5 articles the current becomes 6, and
    // PreparaSingolo then raises the count to 6.
    aperto_.ArticoloCorrente = aperto_.NumeroArticoli + 1;
    TogliTributiSenzaArticolo(); // the new article starts with no duty line
    NuovoSingolo();
}

void FexCorpo::TogliTributiSenzaArticolo()
{
    // Both tables must be open for the cleanup; otherwise it is skipped and the article is added
    // all the same.
    if (!aperto_.tabelle.TabArticoliAperta || !aperto_.tabelle.TabTributiAperta)
        return;
    // A failure is shown but not passed on, so Aggiungi continues after the message.
    try {
        CancellaTributiSenzaArticolo(aperto_.modello.ChiaveModello);
    } catch (const dao::Error& e) {
        shared::MostraErroreRecord(QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"),
                                   QStringLiteral("TRIBUTI"), e);
    }
}

void FexCorpo::MessaggioQuaranta(const QString& riga)
{
    messaggi.TestoMessaggio = QStringLiteral("BOLLA CON GIA' 40 SINGOLI:") + QLatin1Char('\n') + riga;
    messaggi.RispostaMsgBox = forms::MsgBox(messaggi.TestoMessaggio, forms::vbOKOnly | forms::vbCritical, TitoloErrore);
    RiprendiArticolo();
}

// The edits on screen are not saved before a deletion. Answering no keeps them in the boxes, while
// a refused deletion loads the article again.
void FexCorpo::Elimina()
{
    if (aperto_.NumeroArticoli <= 1) {
        messaggi.TestoMessaggio = QStringLiteral("SINGOLO UNICO: CANCELLAZIONE IMPOSSIBILE!");
        messaggi.RispostaMsgBox =
            forms::MsgBox(messaggi.TestoMessaggio, forms::vbOKOnly | forms::vbCritical, TitoloErrore);
        RiprendiArticolo();
        return;
    }
    const int corrente = aperto_.ArticoloCorrente;
    messaggi.TestoMessaggio =
        QStringLiteral("CONFERMI LA CANCELLAZIONE DEL SINGOLO N. ") + QString::number(corrente) + QStringLiteral(" ?");
    // No is the default button, so a plain Enter does not delete.
    messaggi.RispostaMsgBox =
        forms::MsgBox(messaggi.TestoMessaggio, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                      QStringLiteral("SARVEL - CONFERMA"));
    if (messaggi.RispostaMsgBox != forms::vbYes) {
        RiprendiArticolo();
        return;
    }
    PassoRighe passo;
    try {
        EliminaArticolo(aperto_.modello.ChiaveModello, corrente, aperto_.NumeroArticoli,
                        TotaliDelleRighe(QStringLiteral("L'ARTICOLO NON E' STATO CANCELLATO"), aperto_.modello), passo);
    } catch (const dao::Error& e) {
        MostraPasso(passo, e);
        CaricaSingolo();
        Attiva();
        return;
    }
    aperto_.RigheArticoliScritte = true;
    // Lowered only after the deletion has succeeded, so the handler above has no count to restore.
    // Deleting 5 of 5 moves the window to 4; deleting 2 of 5 keeps it on number 2 with a count of
    // 4.
    --aperto_.NumeroArticoli;
    if (aperto_.NumeroArticoli < aperto_.ArticoloCorrente)
        aperto_.ArticoloCorrente = aperto_.NumeroArticoli;
    CaricaSingolo();
    Attiva();
    TotaliBolla();
}

// ---- windows of other subsystems -----------------------------------------------------------------

void FexCorpo::ApriTributi() { MostraLiquidazione(aperto_, this); }

void FexCorpo::ApriMenzioni() { tariff::MostraGesMenz(); }

} // namespace editor
