/*
 * Lets the user enter the two co-holders of a declaration: an identifier each, then two lines of
 * text for the first and three for the second. The boxes start from the header record and go back
 * to it on CONFERMA, while checking box 1 writes BolSpCoint there at once. Leaving box 1 or 2
 * checks its identifier and looks the party up, and the party found fills that co-holder's lines.
 * Since focus events can arrive while a message or another window is open, campoInErrore_,
 * atteso_, ClicPulsante and the skip mark in tasti_ decide which of them count.
 */
#include "editor/GesCoint.h"
#include "platform/os/columns.h"

#include "editor/FexTesta.h"
#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/forms.h"
#include "platform/os/traccia.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Ricerca.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/EleCli.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Tasti.h"

#include <QLineEdit>

namespace editor {

using shared::messaggi;

namespace {

// Boxes are numbered from 1, so arrays indexed by box need UltimaCasella + 1 places, with place 0
// unused.
constexpr int UltimaCasella = 8;

} // namespace

// The modal Show returns when the window has closed, and the local object is still alive then, so
// Confermata() can be read. Callers get the outcome through NumeroErrore: 0 after CONFERMA,
// otherwise 1.
void MostraCointestatari(int altoRiquadro2, model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti)
{
    GesCoint finestra(aperto, collegamenti);
    finestra.AltoRiquadro2 = altoRiquadro2;
    finestra.Show(forms::vbModal);
    // Set once the window is gone: while it closes, the header window is activated again and
    // must not take the USCITA for a failed opening of its own.
    messaggi.NumeroErrore = finestra.Confermata() ? 0 : 1;
}

// With a five-character code and a two-letter province the line is 5 + 1 + 26 + 1 + 2 = 35
// columns, exactly what a line of box 2 holds. A three-letter province makes it 36, which Conferma
// refuses.
QString RigaLocalitaCointestatario(const QString& cap, const QString& localita, const QString& provincia)
{
    QString riga = shared::TrimSpazi(cap);
    if (!riga.isEmpty())
        riga += QLatin1Char(' ');
    if (shared::TrimSpazi(provincia).isEmpty())
        return riga + os::fitColumns(localita, 35);
    // The province stands at a fixed column.
    return riga + os::fitColumns(localita, 26) + QLatin1Char(' ') + shared::TrimSpazi(provincia);
}

// `riga` is the line within box 2, 1 to 5, not the index of the text box. The typed text is put in
// by the last arg, so a percent sign followed by a digit in it is not taken for a placeholder.
QString TestoRigaLunga(int riga, const QString& testo)
{
    return QStringLiteral("LA RIGA %1 DEL RIQUADRO 2 CONTIENE AL MASSIMO %2 CARATTERI:\n%3\n"
                          "I COINTESTATARI NON SONO STATI MEMORIZZATI")
        .arg(riga)
        .arg(LunghezzaRigaRiquadro2)
        .arg(testo);
}

// `carattere` is the non-empty result of ControllaPivaCf: "!" gives the message of a malformed
// identifier, anything else is shown as the check digit.
QString TestoErroreCointestatario(int casella, const QString& carattere)
{
    const QString chi =
        casella == 1 ? QStringLiteral("PARTITA IVA DELLO SPEDITORE") : QStringLiteral("PARTITA IVA DEL COINTESTATARIO");
    if (carattere == QLatin1String("!"))
        return chi + QStringLiteral(" FORMALMENTE ERRATA");
    return chi + QStringLiteral(" ERRATA: CHECK-DIGIT=") + carattere;
}

GesCoint::GesCoint(model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti)
    : Form(QStringLiteral("GesCoint")), aperto_(aperto), collegamenti_(collegamenti),
      tasti_(shared::TastiFinestra(*this, 1, UltimaCasella, [this](int i) -> forms::Control& {
                 return Txt[i];
             }).ricerca([this] {
                   RicercaCampo();
               }).fermata([this](int i) { return Txt[i].Visible(); }))
{
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(shared::palette::SfondoDettaglio);
    Move(0, 0, 5370, 3645);

    Label1.setFontBold(true);
    Label1.setBackStyle(0);
    lbFatt.setBackStyle(0);
    // The frames of the two co-holders' lines stand behind the lines.
    Txt_f1.add(0, {60, 480, 5145, 660});
    Txt_f1.add(1, {60, 1200, 5145, 960});
    // Disabled and without a tab stop, the frames cannot take the focus from the lines drawn over
    // them.
    for (int k = 0; k < 2; ++k) {
        Txt_f1[k].setEnabled(false);
        Txt_f1[k].setTabStop(false);
        Txt_f1[k].setBackColor(shared::palette::SfondoCasella);
    }
    // Left, top, width and height by box number. The lines must stay inside their frames: boxes 3
    // and 4 run from 510 to 1110 within 480 to 1140, boxes 5 to 7 from 1230 to 2130 within 1200 to
    // 2160.
    const forms::Twips posti[UltimaCasella + 1] = {
        {},
        {510, 60, 2310, 360},
        {2895, 60, 2310, 360}, // identifiers
        {105, 510, 5055, 300},
        {105, 810, 5055, 300}, // co-holder 1
        {105, 1230, 5055, 300},
        {105, 1530, 5055, 300},
        {105, 1830, 5055, 300}, // co-holder 2
        {840, 2235, 1710, 360}, // invoice share
    };
    for (int i = 1; i <= UltimaCasella; ++i) {
        forms::TextBox& box = Txt.add(i, posti[i]);
        box.setFont(QStringLiteral("Courier New"), 11.25);
        box.setMaxLength(i <= 2 ? 16 : i == 8 ? 12 : LunghezzaRigaRiquadro2);
        // The colour is also a marker: RicercaCampo opens the party search only for boxes whose
        // resting colour is ColoreRicerca, so recolouring boxes 1 and 2 would turn their search
        // off.
        box.setBackColor(i <= 2 ? shared::avvio.ColoreRicerca : shared::palette::SfondoCasella);
        // Every key typed here becomes a capital: so does what is pasted.
        shared::FiltroCasella(box, shared::TastiMaiuscole);
        if (i >= 3 && i <= 7)
            if (QLineEdit* e = box.lineEdit())
                e->setFrame(false);
    }
    CmdCoin.add(0, {60, 2715, 2520, 375}, QStringLiteral("&CONFERMA"));
    CmdCoin.add(1, {2685, 2715, 2520, 375}, QStringLiteral("&USCITA"));
    TabOrder({&Txt[1], &Txt[2], &Txt[3], &Txt[4], &Txt[5], &Txt[6], &Txt[7], &Txt[8], &CmdCoin[0], &CmdCoin[1]});

    Txt.GotFocus = [this](int i) { AttivaCampo(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    // The index can be ignored because AttivaCampo has already made the focused box the current
    // one in tasti_.
    Txt.DblClick = [this](int) { RicercaCampo(); };
    // USCITA pressed with the mouse or reached: the box being left is not checked.
    tasti_.uscita(CmdCoin[1], shared::SegnoUscita::MouseOFuoco).finoAlCommiato(CmdCoin[0]).finoAlCommiato(CmdCoin[1]);
    CmdCoin.Click = [this](int i) { i == 0 ? Conferma() : Uscita(); };
}

GesCoint::~GesCoint() = default;

void GesCoint::Form_Load()
{
    setKeyPreview(true);
    Move(130, AltoRiquadro2 - 370);
    setCaption(QStringLiteral(" COINTESTAZIONI:  ") + aperto_.modello.EsportatoreSpeciale.str());
    PopolaCampi();
    // Resting colours are saved before a box is highlighted; Txt_LostFocus restores them and
    // RicercaCampo tests them.
    for (int i = 1; i <= UltimaCasella; ++i)
        coloriCampo_[size_t(i)] = Txt[i].BackColor();
}

void GesCoint::PopolaCampi()
{
    messaggi.NumeroErrore = 0;
    campoInErrore_ = 0;
    tasti_.imposta(1);
    const model::RecordTestata& t = aperto_.modello.Testata;
    // A filled BolCFPI1 means co-holders were already confirmed, and then the Bol02Speditore lines
    // hold their texts, no longer the original party of box 2. Proposing from them again would mix
    // up the two co-holders.
    if (!shared::TrimSpazi(t.BolCFPI1).isEmpty()) {
        Txt[1].setText(shared::TrimSpazi(t.BolCFPI1));
        Txt[2].setText(shared::TrimSpazi(t.BolCFPI2));
        Txt[3].setText(t.Bol02Speditore1.rtrimmed());
        Txt[4].setText(t.Bol02Speditore2.rtrimmed());
        Txt[5].setText(t.Bol02Speditore3.rtrimmed());
        Txt[6].setText(t.Bol02Speditore4.rtrimmed());
        Txt[7].setText(t.Bol02Speditore5.rtrimmed());
    } else {
        // First opening: the declarant of box 14 and the party of box 2 are proposed.
        Txt[1].setText(t.Bol14DichiarantePiva.trimmed());
        Txt[2].setText(t.Bol02SpeditorePiva.trimmed());
        Txt[3].setText(t.Bol14Dichiarante1.rtrimmed());
        Txt[4].setText(t.Bol14Dichiarante3.rtrimmed());
        Txt[5].setText(t.Bol02Speditore1.rtrimmed());
        Txt[6].setText(t.Bol02Speditore2.rtrimmed());
        Txt[7].setText(t.Bol02Speditore3.rtrimmed());
    }
    lbFatt.setVisible(false);
    Txt[8].setVisible(false);
}

void GesCoint::Form_Activate() { tasti_.segnaSalto(false); }

void GesCoint::AttivaCampo(int Index)
{
    // After a forced move of the focus, events of other boxes are ignored until the awaited one
    // arrives. Example: box 1 is wrong and the user tabs to box 2; Txt_LostFocus sets atteso_ to
    // 1, a late GotFocus of box 2 is dropped, and that of box 1 clears the wait.
    if (atteso_ != 0) {
        if (atteso_ != Index)
            return;
        atteso_ = 0;
    }
    campoInErrore_ = 0;
    shared::tastiera.ClicPulsante = false;
    tasti_.imposta(Index);
    if (tasti_.saltaControllo())
        return;
    shared::SelezionaTesto(Txt[Index]);
    Txt[Index].setBackColor(coloriCampo_[size_t(Index)] == shared::avvio.ColoreRicerca ? shared::ColoreRicercaFuoco
                                                                                       : shared::avvio.ColoreEvidenzia);
}

void GesCoint::Txt_LostFocus(int Index)
{
    // An error being handled or a forced move under way makes this loss of focus a side effect,
    // not the user leaving the box.
    if (campoInErrore_ > 0 || atteso_ != 0)
        return;
    Txt[Index].setBackColor(coloriCampo_[size_t(Index)]);
    if (shared::tastiera.ClicPulsante)
        return; // a party search is open
    // The skip mark serves for one loss of focus: it is cleared here, so the next box left is
    // checked again.
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    ControllaCampo(Index);
    if (campoInErrore_ > 0) {
        tasti_.senzaControllo([this] { MostraErrore(); });
        // Set before SetFocus, since the focus events that call raises already consult it.
        atteso_ = campoInErrore_;
        Txt[campoInErrore_].SetFocus();
    }
}

void GesCoint::ControllaCampo(int Index)
{
    if (Index != 1 && Index != 2)
        return;
    const int n = Index;
    model::RecordTestata& t = aperto_.modello.Testata;
    // The box counts as wrong until proved otherwise. This gives the early return its error, and
    // keeps Txt_LostFocus quiet while the search and the question below are running.
    campoInErrore_ = n;
    carattereControllo_ = shared::ControllaPivaCf(shared::TrimSpazi(Txt[n].Text()));
    if (!carattereControllo_.isEmpty())
        return;
    if (n == 1)
        t.BolSpCoint = 0;
    try {
        // The search returns false when the party is found, leaving it in ClienteTrovato.
        if (!shared::CercaClientePerPartitaIva(Txt[n].Text())) {
            CompilaCointestatario(n);
            if (n == 1)
                t.BolSpCoint = shared::ricerche.ClienteTrovato.CliCodice;
            campoInErrore_ = 0;
            return;
        }
    } catch (const dao::Error& scartato) {
        // A failed search counts as nothing found.
        SARVEL_ERRORE_ATTESO(scartato);
        // Without this, a party left from an earlier search could be taken as the result of the
        // failed one.
        shared::ricerche.ClienteTrovato.CliCodice = 0;
    }
    messaggi.RispostaMsgBox =
        forms::MsgBox(Txt[n].Text() + QStringLiteral("\nANAGRAFICA INESISTENTE: INSERISCI?"),
                      forms::vbYesNo | forms::vbDefaultButton2, QStringLiteral("SARVEL - ANAGRAFICA INESISTENTE"));
    if (messaggi.RispostaMsgBox == forms::vbYes) {
        // The skip mark takes over from campoInErrore_, which is cleared below before the
        // insertion window opens. PulisciCliente must come before the identifier is set, so that
        // the new party starts with only the typed one.
        tasti_.segnaSalto(true);
        shared::PulisciCliente();
        shared::ricerche.ClienteTrovato.CliCodiceFiscale = Txt[n].Text();
        campoInErrore_ = 0;
        shared::ricerche.ClasseAnagrafica.clear();
        aperto_.soggetti.TipoSoggetto = 9;
        messaggi.NumeroErrore = 1;
        const bool mostrata = collegamenti_.inserisciCliente(aperto_);
        // With no window shown there is no new party, and a zero code keeps the boxes from being
        // filled.
        if (!mostrata)
            shared::ricerche.ClienteTrovato.CliCodice = 0;
        if (shared::ricerche.ClienteTrovato.CliCodice > 0)
            CompilaCointestatario(n);
        messaggi.NumeroErrore = 0;
    }
    // Inserted or not, the focus goes on to the next box.
    const int prossima = n + 1;
    // Only 1 or 2 reaches this point, so the next box is 2 or 3. The move is forced wherever the
    // user was heading.
    atteso_ = prossima;
    Txt[prossima].SetFocus();
    if (n == 1)
        t.BolSpCoint = shared::ricerche.ClienteTrovato.CliCodice;
    // Left at n, it would make Txt_LostFocus report an identifier that passed its check.
    campoInErrore_ = 0;
}

void GesCoint::MostraErrore()
{
    messaggi.RispostaMsgBox = forms::MsgBox(TestoErroreCointestatario(campoInErrore_, carattereControllo_),
                                            forms::vbOKOnly | forms::vbCritical,
                                            QStringLiteral("SARVEL - ERRORE N. ") + QString::number(campoInErrore_));
}

void GesCoint::RicercaCampo()
{
    const int n = tasti_.corrente();
    if (n < 1 || n > UltimaCasella || coloriCampo_[size_t(n)] != shared::avvio.ColoreRicerca)
        return;
    // While this is set, Txt_LostFocus does not check the box left for the search window;
    // CompilaCointestatario clears it whether or not a party was chosen.
    shared::tastiera.ClicPulsante = true;
    shared::ricerche.ClasseAnagrafica.clear();
    shared::ricerche.ClienteTrovato.CliCodice = 0; // as the search window's loading does
    shared::ricerche.ClienteTrovato.CliCodiceFiscale = shared::TrimSpazi(Txt[n].Text());
    shared::ricerche.ClienteTrovato.CliRagsoc = shared::avvio.Spazio;
    collegamenti_.cercaCliente(aperto_);
    CompilaCointestatario(n);
}

void GesCoint::CompilaCointestatario(int n)
{
    const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
    if (c.CliCodice != 0) {
        // The partita IVA is preferred, with the codice fiscale used when that is blank.
        const QString codice = shared::TrimSpazi(c.CliPartitaIva).isEmpty() ? c.CliCodiceFiscale : c.CliPartitaIva;
        const QString localita = RigaLocalitaCointestatario(c.CliCap, c.CliLocalita, c.CliProvincia);
        if (n == 1) {
            Txt[1].setText(shared::TrimSpazi(codice));
            Txt[3].setText(shared::TrimSpazi(c.CliRagsoc));
            Txt[4].setText(localita);
        } else {
            Txt[2].setText(shared::TrimSpazi(codice));
            Txt[5].setText(shared::TrimSpazi(c.CliRagsoc));
            Txt[6].setText(shared::TrimSpazi(c.CliIndirizzo));
            Txt[7].setText(localita);
        }
    }
    shared::tastiera.ClicPulsante = false;
}

void GesCoint::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesCoint::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0;
        return;
    }
    // Capitals are made before AvanzaCampo receives the key, so it works on the character that
    // will be entered.
    shared::Maiuscolo(KeyAscii);
    auto* attiva = dynamic_cast<forms::TextBox*>(ActiveControl());
    if (attiva && attiva->Name() == QLatin1String("Txt"))
        shared::AvanzaCampo(*attiva, KeyAscii);
}

void GesCoint::Conferma()
{
    // A line of box 2 keeps 35 characters: a longer one (a town line built from a long town, a
    // province of three letters) is said and given back to be shortened, never stored cut.
    for (int i = 3; i <= 7; ++i) {
        // Trimming drops the padding of the town line: "00100 " with "ROMA" fitted to 35 columns
        // is 41 characters, but counts as 10 here.
        const QString riga = shared::TrimSpazi(Txt[i].Text());
        if (os::storedLength(riga) <= LunghezzaRigaRiquadro2)
            continue;
        forms::MsgBox(TestoRigaLunga(i - 2, riga), forms::vbOKOnly | forms::vbExclamation,
                      QStringLiteral("SARVEL - ERRORE"));
        Txt[i].SetFocus();
        return;
    }
    // All five lines have passed by now, so a line that is too long leaves these fields as they
    // were instead of half updated.
    model::RecordTestata& t = aperto_.modello.Testata;
    t.BolCFPI1 = shared::TrimSpazi(Txt[1].Text());
    t.BolCFPI2 = shared::TrimSpazi(Txt[2].Text());
    t.Bol02Speditore1 = shared::TrimSpazi(Txt[3].Text());
    t.Bol02Speditore2 = shared::TrimSpazi(Txt[4].Text());
    t.Bol02Speditore3 = shared::TrimSpazi(Txt[5].Text());
    t.Bol02Speditore4 = shared::TrimSpazi(Txt[6].Text());
    t.Bol02Speditore5 = shared::TrimSpazi(Txt[7].Text());
    double quota = 0;
    shared::LeggiNumero(shared::NullNum(Txt[8].Text()), quota);
    t.BolCFFatt = quota;
    // Box 2 now carries the special exporter's identifier, the one in the window title, in place
    // of a single party's; the second co-holder's own is kept in BolCFPI2.
    t.Bol02SpeditorePiva = aperto_.modello.EsportatoreSpeciale.str();
    t.BolSpKmitt = 0;
    messaggi.NumeroErrore = 0;
    // Set before Unload, because MostraCointestatari reads it as soon as the window has closed.
    confermata_ = true;
    Unload();
}

void GesCoint::Uscita()
{
    confermata_ = false;
    Unload();
}

} // namespace editor
