/*
 * Runs a modal entry window that appends one party to the clients table and leaves the outcome in
 * shared lookup state, not in a return value. One table of rows describes the boxes, and it drives
 * their creation, first values, key filters, checks and the copy back into the record. Leaving a
 * box runs its check. An error asks whether to force it, and a refusal sends the focus back. Focus
 * events are filtered by flags for a lookup in progress, a skipped check and a return to a box in
 * error. CONFERMA files the code as VAT number or fiscal code and tries the insert. The table must
 * be open before the window is shown.
 */
#include "parties/InsClie.h"
#include "platform/dao_values/dao_values.h"
#include "platform/os/columns.h"

#include "parties/Soggetti.h"
#include "shared/accesso/Clienti.h"
#include "shared/servizi/Controlli.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Forzatura.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/Palette.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/AggLocalita.h"
#include "tables/Localita.h"
#include "platform/os/traccia.h"

namespace parties {

namespace {

constexpr int UltimoCampo = cProvincia;
const QString kContesto = QStringLiteral("INSERIMENTO ANAGRAFICA");

enum Pulsante : int { cmdConferma = 0, cmdUscita = 1 };

} // namespace

// The table is built on the first call and then shared by reference. A null entry means that the
// box has no first value, no field of its own or no check. The code box has no writer because its
// target field depends on the nation, so Conferma fills it by hand.
const CaselleAnagrafica& CaselleInsClie()
{
    using shared::EsitoCasella;
    using shared::RecordCliente;
    // A text box of the record: its text written back at its column's width, counted as the column
    // counts it (os::storedLength), never cutting a character.
    auto campo = [](QString RecordCliente::*membro, int larghezza) {
        // Cuts first and pads after, so the field always ends at the column's full width. With
        // width 5 and characters that count one each, "123" is stored as "123" and two blanks, and
        // "1234567" as "12345".
        return [membro, larghezza](RecordCliente& c, const QString& testo) {
            const QString tenuto = testo.left(os::positionOfStored(testo, larghezza));
            c.*membro = tenuto + QString(larghezza - os::storedLength(tenuto), QLatin1Char(' '));
        };
    };
    auto controllo = [](CasellaAnagrafica casella) {
        return [casella](const TestiAnagrafica& t) { return ControllaCasellaAnagrafica(casella, t); };
    };
    static const CaselleAnagrafica caselle({
        {cNazione,
         {1680, 120, 720, 390},
         3,
         shared::TastiMaiuscole,
         true,
         [](const RecordCliente&) {
             // A consignee may well be foreign, so the box starts blank for it. The check lets a
             // blank nation through.
             return anagrafiche.soggetti.TipoSoggetto != Destinatario ? shared::avvio.NazioneNazionale
                                                                      : QStringLiteral(" ");
         },
         campo(&RecordCliente::CliNazione, 3),
         controllo(cNazione)},
        // The code goes to the VAT number or the fiscal code: written beside the rows.
        {cCodice,
         {1680, 540, 2400, 390},
         16,
         shared::TastiMaiuscole,
         false,
         [](const RecordCliente& c) { return c.CliCodiceFiscale; },
         nullptr,
         controllo(cCodice)},
        {cRagione1,
         {1680, 960, 4920, 390},
         35,
         shared::TastiMaiuscole,
         false,
         [](const RecordCliente& c) { return c.CliRagsoc; },
         campo(&RecordCliente::CliRagsoc, 35),
         controllo(cRagione1)},
        {cRagione2,
         {1680, 1380, 4920, 390},
         35,
         shared::TastiMaiuscole,
         false,
         nullptr,
         campo(&RecordCliente::CliRagsocEstesa, 35),
         nullptr},
        {cIndirizzo,
         {1680, 1800, 4920, 390},
         35,
         shared::TastiMaiuscole,
         false,
         nullptr,
         campo(&RecordCliente::CliIndirizzo, 35),
         nullptr},
        {cLocalita,
         {1680, 2220, 4920, 390},
         35,
         shared::TastiMaiuscole,
         true,
         nullptr,
         campo(&RecordCliente::CliLocalita, 35),
         nullptr},
        // The postcode column holds 5: the box takes no more, so nothing typed is stored cut.
        {cCap,
         {1680, 2640, 1140, 390},
         5,
         shared::TastiMaiuscole,
         true,
         nullptr,
         campo(&RecordCliente::CliCap, 5),
         nullptr},
        {cProvincia,
         {4560, 2640, 720, 390},
         3,
         shared::TastiMaiuscole,
         true,
         nullptr,
         campo(&RecordCliente::CliProvincia, 3),
         controllo(cProvincia)},
    });
    return caselle;
}

// Works on the texts of all the boxes, since the check of one may depend on another: the code is
// judged by the nation. It also leaves its findings in shared::ricerche, which ControllaCampo
// reads for the nation's name.
shared::EsitoCasella ControllaCasellaAnagrafica(CasellaAnagrafica casella, const TestiAnagrafica& testi)
{
    using shared::TrimSpazi;
    const QString testo = testi[casella];
    const QString nazionale = shared::avvio.NazioneNazionale;
    switch (casella) {
    case cNazione: {
        // A blank nation is no error, but it gives no detail either, which is how ControllaCampo
        // tells it from a nation found.
        if (TrimSpazi(testo).isEmpty())
            return {};
        QString codice = testo;
        shared::CercaNazione(codice, 1);
        // The lookup's outcome is read from the shared record: a blank ISO code there counts as
        // nation not found.
        const QString iso = TrimSpazi(shared::ricerche.NazioneTrovata.CodiceISO);
        if (iso.isEmpty())
            return {cNazione, QString()};
        // Error 0 with a detail: the detail is the ISO code that replaces what was typed in the
        // box.
        return {0, iso};
    }
    case cCodice: {
        // The check digit rules hold for national codes alone, so any other nation, a blank one
        // included, accepts the code as typed.
        if (TrimSpazi(testi[cNazione]) != nazionale)
            return {};
        const QString esito = shared::ControllaPivaCf(TrimSpazi(testo));
        // An empty result means the code is good. Otherwise the result travels as the detail,
        // because the message needs it.
        return {esito.isEmpty() ? 0 : int(cCodice), esito};
    }
    case cRagione1: return {TrimSpazi(testo).isEmpty() ? int(cRagione1) : 0, QString()};
    case cProvincia:
        if (TrimSpazi(testo).isEmpty())
            return {};
        // The table name and the code are passed through the shared lookup state, so both must be
        // set before CodiceErrato is called.
        shared::ricerche.NomeTabella = QStringLiteral("PROVINCIE");
        shared::ricerche.CodiceRicerca = testo;
        return {shared::CodiceErrato(1) ? int(cProvincia) : 0, QString()};
    default: return {};
    }
}

// The wording follows the code: all digits make it a VAT number, which is feminine in Italian and
// ends in A, anything else a fiscal code ending in O. A numeric code with result "7" gives
// "PARTITA IVA DEL CLIENTE ERRATA: CHECK-DIGIT=7"; with "!" it gives "PARTITA IVA DEL CLIENTE
// FORMALMENTE ERRATA".
QString TestoErroreAnagrafica(int numero, const QString& codice, const QString& esito)
{
    switch (numero) {
    case cNazione: return QStringLiteral("NAZIONE ERRATA");
    case cCodice: {
        const bool numerico = shared::TestoNumerico(shared::TrimSpazi(codice));
        const QString soggetto = numerico ? QStringLiteral("PARTITA IVA ") : QStringLiteral("CODICE FISCALE ");
        const QString lettera = numerico ? QStringLiteral("A") : QStringLiteral("O");
        if (esito == QLatin1String("!"))
            return soggetto + QStringLiteral("DEL CLIENTE FORMALMENTE ERRAT") + lettera;
        return soggetto + QStringLiteral("DEL CLIENTE ERRAT") + lettera + QStringLiteral(": CHECK-DIGIT=") + esito;
    }
    case cRagione1: return QStringLiteral("INDICARE LA RAGIONE SOCIALE");
    case cProvincia: return QStringLiteral("PROVINCIA ERRATA");
    default: return QString();
    }
}

// The key handler gets functions instead of boxes because the boxes are created later, by crea in
// the body. It walks from cNazione to UltimoCampo and stops on enabled boxes.
InsClie::InsClie()
    : Form(QStringLiteral("InsClie")),
      tasti_(shared::TastiFinestra(*this, cNazione, UltimoCampo, [this](int i) -> forms::Control& { return Txt[i]; })
                 .invio(shared::Invio::UltimaTab)
                 .ricerca([this] { RicercaCampo(); })
                 .fermata([this](int i) { return Txt[i].Enabled(); })
                 .filtro([this](int i) { return caselle_.tasti(i); }))
{
    setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 6900, 4170);

    // The lookup colour set here is the starting state. ControllaCampo repaints the address boxes
    // once a nation has been found.
    caselle_.crea(Txt, [](forms::TextBox& t, const CaselleAnagrafica::Riga& r) {
        t.setFont(QStringLiteral("Courier New"), 11.25);
        t.setForeColor(shared::palette::TestoCasella);
        t.setBackColor(r.ricerca ? shared::avvio.ColoreRicerca : shared::palette::SfondoCasella);
    });
    Txt[cNazione].setAlignment(forms::vbCenter);
    Txt[cProvincia].setAlignment(forms::vbCenter);
    Txt[cCodice].setFontBold(true);
    DesNaz.setFont(QStringLiteral("Courier New"), 11.25);
    DesNaz.setForeColor(shared::palette::TestoCasella);
    DesNaz.setBackColor(shared::palette::SfondoCasella);
    DesNaz.setBackStyle(1);

    Ltxt.add(cNazione, {120, 165, 1440, 300}, QStringLiteral("Naz."));
    Ltxt.add(cCodice, {120, 585, 1440, 300}, QStringLiteral("C.F./P.I."));
    Ltxt.add(cRagione1, {120, 1005, 1440, 300}, QStringLiteral("Rag. Sociale"));
    Ltxt.add(cIndirizzo, {120, 1845, 1440, 300}, QStringLiteral("Indirizzo"));
    Ltxt.add(cLocalita, {120, 2265, 1440, 300}, QStringLiteral("Localita'"));
    Ltxt.add(cCap, {120, 2685, 1440, 300}, QStringLiteral("CAP"));
    Ltxt.add(cProvincia, {3120, 2685, 1380, 300}, QStringLiteral("Provincia"));

    CmdI.add(cmdConferma, {1680, 3240, 1800, 420}, QStringLiteral("&CONFERMA"));
    CmdI.add(cmdUscita, {4800, 3240, 1800, 420}, QStringLiteral("&USCITA"));
    TabOrder(
        {&Txt[1], &Txt[2], &Txt[3], &Txt[4], &Txt[5], &Txt[6], &Txt[7], &Txt[8], &CmdI[cmdConferma], &CmdI[cmdUscita]});

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    // Either button pressed with the mouse: the box being left is not checked.
    tasti_.uscita(CmdI[cmdConferma]).uscita(CmdI[cmdUscita]);
    CmdI.Click = [this](int i) {
        if (i == cmdConferma) {
            Conferma();
            return;
        }
        // The flag is cleared as it is read, so it swallows a single press of USCITA: the one that
        // follows an error the user refused to force. The next press closes the window.
        if (std::exchange(restaAperta_, false))
            return;
        // Code 0 tells the caller that no party was added, whatever the record held before.
        shared::ricerche.ClienteTrovato.CliCodice = 0;
        Unload();
    };
}

InsClie::~InsClie() = default;

// NuovaAnagrafica sets NumeroErrore to 1 before the load, and PreparaCampi brings it to 0 once the
// table is open. The early return therefore leaves an error behind, and the window is not shown.
void InsClie::Form_Load()
{
    setKeyPreview(true);
    ricercaInCorso_ = false;
    tasti_.segnaSalto(false);
    ApriArchivioClienti();
    if (!archivioAperto_) {
        shared::messaggi.NumeroErrore = 1;
        return;
    }
    shared::PosizionaMaschera(*this, nullptr, 0);
    switch (anagrafiche.soggetti.TipoSoggetto) {
    case Esportatore: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE: ESPORTATORI")); break;
    case Destinatario: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE: DESTINATARI")); break;
    case Cointestatario: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE: COINTESTATARIO")); break;
    default: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE")); break;
    }
    PreparaCampi();
    InizializzaInserimento();
}

// Tries again for as long as the user asks to. Each attempt starts by assuming success, and the
// handler takes that back and drops the handle, so archivioAperto_ and rsClienti_ agree on every
// way out.
void InsClie::ApriArchivioClienti()
{
    for (;;) {
        archivioAperto_ = true;
        try {
            rsClienti_ = ApriTabellaClienti();
            return;
        } catch (const dao::Error& e) {
            archivioAperto_ = false;
            rsClienti_.reset();
            shared::messaggi.RispostaMsgBox =
                forms::MsgBox(e.description(), forms::vbRetryCancel | forms::vbExclamation,
                              QStringLiteral("ERRORE IN APERTURA ARCHIVIO ANAGRAFICHE"));
            if (!shared::RiprovaDopoPausa(shared::messaggi.RispostaMsgBox))
                return;
        }
    }
}

// Whether the window closes is decided by its load alone: a lookup closing over it never closes
// it, whatever error number a check left behind.
void InsClie::Form_Activate()
{
    if (!archivioAperto_)
        Unload();
}

// The table is closed only if it was opened, as a failed load also comes through here. The handle
// is dropped in either case.
void InsClie::Form_Unload(int&)
{
    if (archivioAperto_)
        ChiudiTabellaClienti(rsClienti_);
    rsClienti_.reset();
}

void InsClie::PreparaCampi() { shared::messaggi.NumeroErrore = 0; }

void InsClie::InizializzaInserimento()
{
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(cNazione);
    // Shown before PulisciCliente runs, while ClienteTrovato still holds the code and name handed
    // over by the caller.
    caselle_.mostra(shared::ricerche.ClienteTrovato, Txt);
    shared::PulisciCliente();
}

void InsClie::Txt_GotFocus(int i)
{
    if (fuocoAtteso_ != 0) {
        // On the way back to the box in error: a box passed on the way is not taken as current.
        if (i != fuocoAtteso_)
            return;
        fuocoAtteso_ = 0;
    }
    // Focus that moves because of a lookup or a skipped check is not a step by the user, so the
    // current box and the error number stay as they are.
    if (ricercaInCorso_ || tasti_.saltaControllo())
        return;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(i);
    shared::SelezionaTesto(Txt[i]);
}

// The skip flag is tested first and used up here, so it covers one loss of focus. After that
// nothing is checked during a lookup, on the way back to a box in error, or while an error is
// still pending; otherwise one mistake could raise several messages.
void InsClie::Txt_LostFocus(int i)
{
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    if (fuocoAtteso_ != 0 || ricercaInCorso_ || shared::messaggi.NumeroErrore > 0)
        return;
    ControllaCampo(i);
    if (shared::messaggi.NumeroErrore <= 0)
        return;
    // The message box itself moves the focus, so it is shown with the checks suspended.
    tasti_.senzaControllo([this] { MostraErrore(); });
    if (shared::messaggi.RispostaMsgBox == forms::vbNo) {
        // Not forced on the way to USCITA (F2): the window stays, on the box in error.
        shared::RestaSeInUscita(*this, CmdI[cmdUscita], restaAperta_);
        // Back to the box in error; the box the focus was going to is only passed on the way.
        fuocoAtteso_ = shared::messaggi.NumeroErrore;
        // The error number is also the box number: a wrong province gives 8 and the focus returns
        // to Txt[8]. fuocoAtteso_ has to be set before this call, because Txt_GotFocus relies on
        // it.
        Txt[fuocoAtteso_].SetFocus();
    }
    // Accepted: the focus goes on to the box the user moved to (Enter, Up, Down, Tab or the
    // mouse), which clears the error as it takes the focus.
}

void InsClie::ControllaCampo(int i)
{
    const shared::EsitoCasella esito = caselle_.controlla(i, caselle_.testi(Txt));
    shared::messaggi.NumeroErrore = esito.errore;
    // Kept aside because MostraErrore builds the message later and needs the check result for the
    // code box.
    if (i == cCodice)
        esitoCodice_ = esito.dettaglio;
    if (i != cNazione || esito || esito.dettaglio.isEmpty())
        return;
    // A nation found: its ISO code and name shown, the address boxes coloured as lookups for the
    // national one.
    Txt[cNazione].setText(esito.dettaglio);
    // NazioneTrovata still holds the nation found by the check just made; another nation lookup in
    // between would change the name shown.
    DesNaz.setCaption(shared::ricerche.NazioneTrovata.Descrizione);
    const unsigned colore = esito.dettaglio == shared::avvio.NazioneNazionale ? shared::avvio.ColoreRicerca
                                                                              : shared::palette::SfondoCasella;
    // Only the colour changes here: RicercaCampo goes by the table's lookup flag, not by the
    // colour.
    for (int k : {cLocalita, cCap, cProvincia})
        Txt[k].setBackColor(colore);
}

// Leaves the answer in RispostaMsgBox, where Txt_LostFocus reads it: No sends the focus back, Yes
// accepts the value as it stands.
void InsClie::MostraErrore()
{
    auto& m = shared::messaggi;
    const QString testo = TestoErroreAnagrafica(m.NumeroErrore, Txt[cCodice].Text(), esitoCodice_);
    m.TestoMessaggio = shared::TestoForzatura(testo);
    m.RispostaMsgBox =
        forms::MsgBox(m.TestoMessaggio, forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton1,
                      QStringLiteral("SARVEL - ERRORE (") + QString::number(m.NumeroErrore) + QLatin1Char(')'));
}

void InsClie::RicercaCampo()
{
    const int i = tasti_.corrente();
    if (!caselle_.ricerca(i))
        return;
    auto& r = shared::ricerche;
    // Raised before the lookup window opens, because that takes the focus from the box and would
    // otherwise start its check.
    ricercaInCorso_ = true;
    r.CodiceRicerca = shared::TrimSpazi(Txt[i].Text());
    r.DescrizioneRicerca.clear();
    if (i == cNazione || i == cProvincia) {
        r.NomeTabella = i == cNazione ? QStringLiteral("NAZIONI") : QStringLiteral("PROVINCIE");
        // From 99 up no table window is opened, and the box just gets its own text back, trimmed.
        if (r.ModoTabDog < 99)
            shared::RicercaTabella();
        if (!shared::TrimSpazi(r.CodiceRicerca).isEmpty())
            Txt[i].setText(r.CodiceRicerca);
    } else {
        auto& l = tables::localita;
        // Only the box the search starts from passes its text; the other is sent blank. The same
        // fields bring the choice back, and a field left empty does not overwrite its box.
        l.CapLocalita = i == cCap ? Txt[cCap].Text() : QString();
        l.NomeLocalita = i == cLocalita ? Txt[cLocalita].Text() : QString();
        tables::MostraAggLocalita();
        if (!l.NomeLocalita.isEmpty())
            Txt[cLocalita].setText(l.NomeLocalita);
        if (!l.CapLocalita.isEmpty())
            Txt[cCap].setText(l.CapLocalita);
        if (!l.ProvinciaLocalita.isEmpty())
            Txt[cProvincia].setText(l.ProvinciaLocalita);
    }
    ricercaInCorso_ = false;
}

void InsClie::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void InsClie::Form_KeyPress(int& KeyAscii) { tasti_.KeyPress(KeyAscii); }

void InsClie::Conferma()
{
    using shared::TestoFisso;
    using shared::TrimSpazi;
    auto& c = shared::ricerche.ClienteTrovato;
    // Zeroed first, so every early return or refused insert reports that nothing was added.
    c.CliCodice = 0;
    if (!rsClienti_)
        return;
    // Fills the fields that have a writer in the table. The two code fields and those without a
    // box are set below.
    caselle_.rileggi(Txt, c);
    c.CliPartitaIva = TestoFisso(QString(), 16);
    c.CliCodiceFiscale = TestoFisso(QString(), 16);
    const QString identificativo = TrimSpazi(Txt[cCodice].Text());
    const QString nazione = TrimSpazi(Txt[cNazione].Text());
    // Digits with a national or blank nation go to the VAT number, everything else to the fiscal
    // code. So "12345678901" with a foreign nation is stored as a fiscal code. Both fields were
    // blanked above, so the other one stays empty.
    if ((nazione == shared::avvio.NazioneNazionale || nazione.isEmpty()) && shared::TestoNumerico(identificativo))
        c.CliPartitaIva = TestoFisso(identificativo, 16);
    else
        c.CliCodiceFiscale = TestoFisso(identificativo, 16);
    c.CliTelefono = TestoFisso(QString(), 14);
    c.CliCategoria = TestoFisso(QString(), 4);
    c.CliContabile = TestoFisso(shared::ricerche.ClasseAnagrafica, 9);
    // The window closes only when the insert succeeds; otherwise it stays open with the texts
    // typed.
    if (AggiungiCliente(rsClienti_, c, kContesto))
        Unload();
}

void NuovaAnagrafica()
{
    // Starts from failure, so that only a load that runs to its end allows the window to be shown.
    // The result is read from ClienteTrovato after the modal window has closed.
    shared::messaggi.NumeroErrore = 1;
    InsClie finestra;
    finestra.Load();
    if (shared::messaggi.NumeroErrore == 0)
        finestra.Show(forms::vbModal);
    else
        finestra.Unload();
}

} // namespace parties
