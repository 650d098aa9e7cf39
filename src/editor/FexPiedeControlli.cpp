/*
 * Checks the boxes of the footer window, turns an error number into its message and runs the table
 * lookups that fill those boxes. The window copies its texts into an array, one routine checks the
 * copy, and the number of the first failing box goes into the shared `messaggi`. The full walk
 * repeats that routine, resuming after a box whose error the user accepts. Lookups exchange codes
 * through the shared `ricerche`, which the checks overwrite too. Outside transit the destination
 * comes from a list in the window, and its choice is completed by a separate step.
 */
#include "editor/FexPiede.h"
#include "editor/FexPiedeControlli.h"
#include "editor/dati/UfficiPiede.h"

#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/forms.h"
#include "platform/os/traccia.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Forzatura.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QWidget>

namespace editor {

using model::Trim;
using shared::messaggi;
using shared::ricerche;

namespace {

// True when `codice` is a code of `tabella`; a lookup that fails counts as not found.
bool CodiceNota(const char* tabella, const QString& codice)
{
    // Overwrites the table name and code in the shared lookup state, so a caller must not count on
    // values it put there earlier.
    ricerche.NomeTabella = QString::fromLatin1(tabella);
    ricerche.CodiceRicerca = codice;
    try {
        return !shared::CodiceErrato(0);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        shared::ChiudiTabDog();
        return false;
    }
}

} // namespace

int ControllaCasellePiede(TestiPiede& testi, int n, bool transito, QString& esitoPiva)
{
    messaggi.CodiceErrore = 0;
    // For a single box, p becomes 100, above the box numbers, so only `n == k` can match. For n =
    // 103, p is 3 and boxes 3 onwards are checked; n = 100 gives 0 and checks them all.
    const int p = n >= 100 ? n - 100 : 100;
    const auto passo = [n, p](int k) { return n == k || p <= k; };
    // Read whatever box is being checked, because the later guarantee boxes depend on the type
    // even when checked alone. The whole text is looked up in the table, but only its first
    // character drives the other rules.
    const QString tipo53 = Trim(testi[cpGarTipo]);
    const QChar tipo = tipo53.isEmpty() ? QLatin1Char(' ') : tipo53.at(0);
    const bool tipoVuoto = tipo == QLatin1Char(' ');

    if (passo(cpObbligatoN)) {
        const QString testo = Trim(testi[cpObbligatoN]);
        if (!testo.isEmpty()) {
            // An empty result means the number passed. An empty box skips the call and leaves
            // `esitoPiva` as it was.
            esitoPiva = shared::ControllaPivaCf(testo);
            if (!esitoPiva.isEmpty())
                return cpObbligatoN;
        }
    }
    for (int k = cpTransito1; k <= cpTransito6; ++k) {
        if (!passo(k))
            continue;
        const QString testo = Trim(testi[size_t(k)]);
        if (!testo.isEmpty() && !CodiceNota("UFFICICEE", testo))
            return k;
    }
    if (passo(cpDestinazione)) {
        // The code is what comes before the first blank of the first eight characters, so a
        // rewritten box ("code description") passes again whatever the length of its code.
        QString codice = Trim(testi[cpDestinazione].left(8));
        // With "IT01 ROMA" the first eight characters are "IT01 ROM", and cutting at the blank
        // leaves "IT01".
        const int blank = codice.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            codice = codice.left(blank);
        if (!codice.isEmpty()) {
            if (!CodiceNota("UFFICICEE", codice))
                return cpDestinazione;
            // Taken straight after the lookup, before the guarantee checks below use the same
            // shared state for other tables.
            testi[cpDestinazione] = ricerche.CodiceTrovato + QLatin1Char(' ') + ricerche.DescrizioneTrovata;
        }
    }

    // The guarantee. An error about an empty box is dropped outside transit, and the check ends.
    const auto esito = [transito](int k, const QString& testo) { return testo.isEmpty() && !transito ? 0 : k; };
    if (passo(cpGarTipo)) {
        if (!tipoVuoto && !CodiceNota("GARANZIE", tipo53))
            return esito(cpGarTipo, tipo53);
    }
    // Read outside the step because the access box is compared with it as well.
    const QString identificativo = Trim(testi[cpGarNumero]);
    if (passo(cpGarNumero)) {
        if (tipoVuoto == identificativo.isEmpty())
            return esito(cpGarNumero, identificativo);
    }
    if (passo(cpGarAltre)) {
        const QString testo = Trim(testi[cpGarAltre]);
        const bool richiesta = QStringLiteral("0149").contains(tipo) && !tipoVuoto;
        // Fails both ways: type 4 with this box empty, or type 2 with it filled. With type 4 and
        // an empty box the result is the box number in transit but 0 outside it, and the boxes
        // below are then not reached.
        if (richiesta == testo.isEmpty())
            return esito(cpGarAltre, testo);
    }
    if (passo(cpGarAccesso)) {
        const QString testo = Trim(testi[cpGarAccesso]);
        // The two boxes go together: both filled or both empty.
        if (identificativo.isEmpty() != testo.isEmpty())
            return esito(cpGarAccesso, testo);
    }
    if (passo(cpGarUfficio)) {
        const QString testo = Trim(testi[cpGarUfficio]);
        const bool richiesto = tipo == QLatin1Char('1') || tipo == QLatin1Char('9');
        // Types 1 and 9 need an office, and with another type or none the box must be empty.
        if (richiesto == testo.isEmpty())
            return esito(cpGarUfficio, testo);
        if (!testo.isEmpty() && !CodiceNota("DOGANE", testo))
            return cpGarUfficio;
    }
    return 0;
}

// A number without a case gives an empty text. `esitoPiva` matters only for the VAT box, where "!"
// selects the formal error and another value is appended as the check digit.
QString MessaggioPiede(int numero, const QString& esitoPiva)
{
    switch (numero) {
    case cpObbligatoN:
        return esitoPiva == QLatin1String("!")
                   ? QStringLiteral("PARTITA IVA DELL'OBBLIGATO PRINCIPALE FORMALMENTE ERRATA")
                   : QStringLiteral("PARTITA IVA DELL'OBBLIGATO PRINCIPALE ERRATA: CHECK-DIGIT=") + esitoPiva;
    case cpTransito1:
    case cpTransito2:
    case cpTransito3:
    case cpTransito4:
    case cpTransito5:
    case cpTransito6: return QStringLiteral("UFFICIO INESISTENTE");
    case cpDestinazione: return QStringLiteral("INDICARE L'UFFICIO DI DESTINAZIONE");
    case cpGarTipo: return QStringLiteral("TIPO GARANZIA NON VALIDO");
    case cpGarNumero: return QStringLiteral("'IDENTIFICATIVO' INCONGRUENTE CON 'TIPO'");
    case cpGarAltre: return QStringLiteral("'ALTRE' INCONGRUENTE CON 'TIPO");
    case cpGarAccesso: return QStringLiteral("'ACCESSO' INCONGRUENTE CON 'IDENTIFICATIVO'");
    case cpGarUfficio: return QStringLiteral("UFFICIO INESISTENTE O INCONGRUENTE CON 'TIPO'");
    default: return QString();
    }
}

// ---- the window's check routine --------------------------------------------------------------

void FexPiede::ControllaCampo(int n)
{
    TestiPiede testi;
    for (int i = 0; i < NumeroCasellePiede; ++i)
        testi[size_t(i)] = Txt[i].Text();
    // The destination is the one text the check may rewrite; comparing it with the old value
    // leaves the box alone when nothing changed.
    const QString prima = testi[cpDestinazione];
    messaggi.NumeroErrore = ControllaCasellePiede(testi, n, Transito(), EsitoPiva);
    if (testi[cpDestinazione] != prima)
        Txt[cpDestinazione].setText(testi[cpDestinazione]);
}

// Ends with 0 when no error is left or the user accepted each one, otherwise with the box where
// the answer was not Yes. Every repeat starts beyond the last failing box, so the loop ends.
void FexPiede::ControllaTutto(int& risultato)
{
    CampoRitorno = 0;
    PosizioneControllo = 100;
    while (PosizioneControllo != 0)
        ControllaDaPosizione();
    CampoRitorno = messaggi.NumeroErrore;
    // The number is already kept in `CampoRitorno`. Left above zero in the shared state, it would
    // make the header window's focus handlers return early.
    if (messaggi.NumeroErrore > 0)
        messaggi.NumeroErrore = 0;
    risultato = CampoRitorno;
}

void FexPiede::ControllaDaPosizione()
{
    ControllaCampo(PosizioneControllo);
    // Stopping is the default; only a Yes below sets a new position.
    PosizioneControllo = 0;
    if (messaggi.NumeroErrore == 0)
        return;
    tasti_.ripristina(Txt[messaggi.NumeroErrore]);
    MostraErrore();
    // An error in box 5 gives 106, which the check reads as "from box 6 onwards".
    if (messaggi.RispostaMsgBox == forms::vbYes)
        PosizioneControllo = messaggi.NumeroErrore + 101;
}

void FexPiede::MostraErrore()
{
    const int numero = messaggi.NumeroErrore;
    messaggi.TestoMessaggio = shared::TestoForzatura(MessaggioPiede(numero, EsitoPiva));
    messaggi.RispostaMsgBox =
        forms::MsgBox(messaggi.TestoMessaggio, forms::vbYesNo | forms::vbCritical,
                      QStringLiteral("SARVEL - ERRORE (") + QString::number(numero) + QLatin1Char(')'));
    // `NumeroErrore` is left set, because the caller works out the next position from it and the
    // full walk returns it.
    messaggi.CodiceErrore = 0;
}

// ---- lookups -----------------------------------------------------------------------------------

void FexPiede::RicercaCampo()
{
    CampoRitorno = tasti_.corrente();
    const int ch = tasti_.corrente();
    if (ch < 0 || ch >= NumeroCasellePiede || !tasti_.haRicerca(Txt[ch]))
        return;
    // Set while the lookup is open and cleared on every way out from here on.
    aperto_.RitornoDaRicerca = true;
    aperto_.CampoPiede = ch;
    ricerche.CodiceRicerca = Trim(Txt[ch].Text());
    ricerche.DescrizioneRicerca.clear();

    if (ch == cpDestinazione && !Transito()) {
        // The destinations recorded against the offices of exit.
        // A query that could not run has reported its failure: the lookup ends.
        const bool aperta = CercaDestinazioni();
        if (aperta && List1.ListCount() == 0)
            forms::MsgBox(QStringLiteral("NESSUN UFFICIO SODDISFA LA RICHIESTA"), forms::vbOKOnly,
                          QStringLiteral("SARVEL - UFFICI"));
        // A failed query and an empty result both stop here, but only the empty result shows the
        // message above.
        if (!aperta || List1.ListCount() == 0) {
            aperto_.RitornoDaRicerca = false;
            return;
        }
        forms::TextBox& box = Txt[cpDestinazione];
        List1.Move(box.Left() - 10, box.Top() + 350, box.Width() + 30);
        List1.setVisible(true);
        aperto_.RitornoDaRicerca = false;
        List1.SetFocus();
        // Nothing is written to the box yet; `ScegliDestinazione` does that from the selected row.
        return;
    }

    if (ch == cpGarTipo)
        ricerche.NomeTabella = QStringLiteral("GARANZIE");
    else if (ch == cpGarUfficio)
        ricerche.NomeTabella = QStringLiteral("DOGANE");
    else
        ricerche.NomeTabella = QStringLiteral("UFFICICEE");
    shared::RicercaTabella();
    // Also when the lookup window could not open: the next box change is not skipped.
    aperto_.RitornoDaRicerca = false;
    // The box takes what comes back, also an empty code (nothing chosen): the destination then
    // holds one blank.
    if (ch == cpDestinazione)
        Txt[cpDestinazione].setText(ricerche.CodiceRicerca + QLatin1Char(' ') + ricerche.DescrizioneRicerca);
    else
        Txt[ch].setText(ricerche.CodiceRicerca);
}

// Uses the code left in `ricerche.CodiceRicerca`, so that must be set first. False means the query
// did not open, and the list and proposed row stay as they were; true with an empty list means no
// match.
bool FexPiede::CercaDestinazioni()
{
    const Destinazioni d = editor::CercaDestinazioni(ricerche.CodiceRicerca, aperto_.modello.Testata.BolRiq29C);
    if (!d.aperta)
        return false;
    List1.Clear();
    for (const QString& riga : d.righe)
        List1.AddItem(riga);
    RigaProposta = d.proposta;
    return true;
}

void FexPiede::ScegliDestinazione()
{
    const QString scelta = List1.Text();
    Txt[cpDestinazione].setText(scelta);
    tasti_.imposta(cpDestinazione);
    // The focus moves to the box before the list is hidden, so hiding the list does not pass it to
    // some other control.
    Txt[cpDestinazione].SetFocus();
    List1.setVisible(false);
}

} // namespace editor
