/*
 * Lists the commodity codes kept for one customer, and lets the user pick, add or delete one. The
 * customer comes from the header record or from the two boxes on top; clienteCorrente_ holds it
 * and CaricaTaricCli redraws everything from it. A second panel, with the code box, opens over the
 * list and disables it meanwhile. Boxes are checked when they lose the focus, the result
 * travelling in the shared NumeroErrore, while a skip flag in tasti_ suppresses the check when a
 * button, the list or a lookup is at work. On closing, NumeroErrore is 1 for a code picked, 0
 * after USCITA and 9 if the table did not open.
 */
#include "tariff/TaricCli.h"
#include "shared/finestre/RigheCaselle.h"

#include "model/Modello.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/EleCli.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tariff/CollegamentiTariffa.h"

#include <algorithm>

namespace tariff {

namespace {

constexpr int LarghezzaFissa = 7200;
constexpr int AltezzaMinima = 5000;
constexpr unsigned TestoCaselle = forms::RGB(0, 0, 64);

bool Esportazione() { return shared::avvio.TipoImEx == QStringLiteral("E"); }

// The whole trimmed text must read as a number; an empty text does not.
bool Numero(const QString& testo)
{
    bool ok = false;
    testo.trimmed().toDouble(&ok);
    return ok;
}

CaselleTaricCli::Riga Riga(CasellaTaricCli c, forms::Twips posto, int limite, int tasti, bool ricerca)
{
    return {c,       posto,
            limite,  tasti,
            ricerca, nullptr,
            nullptr, [c](const CaselleTaricCli::Testi& t) {
                // The date is taken at each check, not when the window is built, so a window left
                // open past midnight judges validity by the new day.
                return ControllaCasellaTaricCli(c, t, shared::Oggi()); }};
}

std::vector<CaselleTaricCli::Riga> RigheTaricCli()
{
    return {Riga(cPartitaIva, {960, 90, 2280, 345}, 16, shared::TastiMaiuscole, true),
            Riga(cRagioneSociale, {960, 465, 4920, 345}, 35, shared::TastiMaiuscole, true),
            Riga(cMerce, {900, 90, 1100, 330}, 8, shared::TastiNumeri, true),
            Riga(cDescrizione, {900, 510, 4920, 330}, 35, shared::TastiMaiuscole, false)};
}

} // namespace

// Returns 0 when the box is good, otherwise the number that MostraErrore turns into a message. An
// empty VAT number or name counts as an error. A customer found is left in
// shared::ricerche.ClienteTrovato, where ControllaCampo picks it up.
shared::EsitoCasella ControllaCasellaTaricCli(CasellaTaricCli casella, const CaselleTaricCli::Testi& testi,
                                              const QDate& oggi)
{
    const QString testo = shared::TrimSpazi(testi[casella]);
    switch (casella) {
    case cPartitaIva: return {!testo.isEmpty() && shared::CercaClientePerPartitaIva(testo) ? 1 : 0, {}};
    case cRagioneSociale: return {!testo.isEmpty() && shared::CercaClientePerAcronimo(testo) ? 2 : 0, {}};
    case cMerce: {
        bool illeggibile = false;
        if (shared::TaricErrato(testo, &illeggibile))
            return illeggibile ? shared::EsitoCasella{}
                               : shared::EsitoCasella{3, {}}; // unreadable: said, kept as typed
        // Reached only by a code that passed the test above. Codes outside their validity share
        // number 3 with nonexistent ones; the detail text is what tells them apart.
        const ValiditaTaric v = ControllaValiditaTaric(testo, oggi);
        if (v.stato == ValiditaTaric::NonAncoraAttivo)
            return {3, QStringLiteral("CODICE MERCE NON ANCORA ATTIVO: ") + shared::TestoData(v.inizio)};
        if (v.stato == ValiditaTaric::Scaduto)
            return {3, QStringLiteral("CODICE MERCE SCADUTO: ") + shared::TestoData(v.scadenza)};
        return {};
    }
    case cDescrizione: break;
    }
    return {};
}

TaricCli::TaricCli(const model::RecordTestata& testata, CollegamentiTariffa& collegamenti)
    : Form(QStringLiteral("TaricCli")), collegamenti_(collegamenti), testata_(testata),
      pctBase(*this, QStringLiteral("pctBase"), {0, 0, LarghezzaFissa, AltezzaMinima}),
      GridRic(pctBase, QStringLiteral("GridRic"), {0, 870, 7080, 3700}),
      Picture1(*this, QStringLiteral("Picture1"), {20, 810, 7035, 1005}),
      Lcod(Picture1, QStringLiteral("Lcod"), {120, 150, 700, 240}, QStringLiteral("Merce")), caselle_(RigheTaricCli()),
      tasti_(
          shared::TastiFinestra(*this, cPartitaIva, cDescrizione, [this](int i) -> forms::Control& { return Txt(i); })
              .invio(shared::Invio::Libero)
              .ricerca([this] { ApriRicerca(); })
              .ripristino()
              .soloNelleCaselle()
              .fermata([this](int i) {
                  // A box is a stop only while its own panel is enabled and visible, so with the
                  // code panel open the keys do not travel back to the customer boxes.
                  const forms::Control& pannello = i <= cRagioneSociale ? static_cast<forms::Control&>(pctBase)
                                                                        : static_cast<forms::Control&>(Picture1);
                  return Txt(i).Enabled() && pannello.Enabled() && pannello.Visible();
              })
              .filtro([this](int i) { return tipoCampo_[i] == 1 ? shared::TastiNumeri : shared::TastiMaiuscole; })
              .proprie({{forms::vbKeyReturn, shared::QualsiasiShift, [](int KeyCode) {
                             shared::InvioTab(KeyCode);
                             return shared::EsitoTasto::Preso;
                         }}}))
{
    tasti_.imposta(0);
    setCaption(QStringLiteral("TARIFFA DOGANALE DEL CLIENTE"));
    Move(0, 0, LarghezzaFissa, AltezzaMinima);
    pctBase.setBorderStyle(0);
    Picture1.setBorderStyle(1);
    Picture1.setBackColor(forms::vbButtonFace);
    Label1.add(1, {90, 150, 800, 240}, QStringLiteral("Cliente"));
    for (const CaselleTaricCli::Riga& r : caselle_.righe()) {
        const bool cliente = r.casella <= cRagioneSociale;
        // Each box keeps its enum value as index in whichever array it goes to, which is what lets
        // Txt(i) reach both arrays with one number.
        forms::TextBox& t = (cliente ? TxtCliente : TxtMerce).add(int(r.casella), r.posto);
        t.setMaxLength(r.limite);
        t.setFont(QStringLiteral("Courier New"), cliente ? 11.25 : 9.75);
        t.setForeColor(TestoCaselle);
        t.setBackColor(r.ricerca ? shared::avvio.ColoreRicerca : forms::vbWhite);
    }
    // Never typed in: the description shown comes from the tariff record.
    Txt(cDescrizione).setEnabled(false);
    Option1.add(optMittente, {3360, 150, 1100, 240}, QStringLiteral("Mittente"));
    Option1.add(optDestinatario, {4500, 150, 1350, 240}, QStringLiteral("Destinatario"));
    Cmde.add(cmdAggiungi, {5940, 60, 1140, 345}, QStringLiteral("&AGGIUNGI"));
    Cmde.add(cmdUscita, {5940, 450, 1140, 345}, QStringLiteral("&USCITA"));
    cmdAdd.add(addConferma, {2160, 60, 1500, 345}, QStringLiteral("&CONFERMA"));
    cmdAdd.add(addElimina, {3720, 60, 1500, 345}, QStringLiteral("&ELIMINA"));
    cmdAdd.add(addUscita, {5280, 60, 1500, 345}, QStringLiteral("&USCITA"));
    Picture1.setVisible(false);
    TabOrder({&Txt(cPartitaIva), &Txt(cRagioneSociale), &Option1[optMittente], &Option1[optDestinatario],
              &Cmde[cmdAggiungi], &Cmde[cmdUscita], &GridRic, &Txt(cMerce), &Txt(cDescrizione), &cmdAdd[addConferma],
              &cmdAdd[addElimina], &cmdAdd[addUscita]});

    for (auto* a : {&TxtCliente, &TxtMerce}) {
        a->GotFocus = [this](int i) { Txt_GotFocus(i); };
        a->LostFocus = [this](int i) { Txt_LostFocus(i); };
        a->DblClick = [this](int) { ApriRicerca(); };
    }
    Option1.Click = [this](int i) { Option1_Click(i); };
    GridRic.DblClick = [this] { GridRic_DblClick(); };
    GridRic.MouseDown = [this](int Button, int, float, float Y) { GridRic_MouseDown(Button, Y); };
    // Any command pressed with the mouse: the box being left skips its check.
    Cmde.forEach([this](forms::CommandButton& b) { tasti_.uscita(b); });
    cmdAdd.forEach([this](forms::CommandButton& b) { tasti_.uscita(b); });
    Cmde.Click = [this](int i) { Cmde_Click(i); };
    cmdAdd.Click = [this](int i) { cmdAdd_Click(i); };
}

TaricCli::~TaricCli() = default;

// Expects a real box number. 0 means "no current box" in this window, so callers holding
// CampoCorrente must rule it out first.
forms::TextBox& TaricCli::Txt(int i) const
{
    return i <= cRagioneSociale ? const_cast<forms::ControlArray<forms::TextBox>&>(TxtCliente)[i]
                                : const_cast<forms::ControlArray<forms::TextBox>&>(TxtMerce)[i];
}

// ---- load, activation, size, close --------------------------------------------------------

void TaricCli::Form_Load()
{
    if (!rsTabella_.Apri()) {
        // Closed as soon as it is shown, without a message.
        shared::messaggi.NumeroErrore = 9;
        return;
    }
    setKeyPreview(true);
    int larghezza = LarghezzaFissa;
    int altezza = AltezzaMinima;
    shared::LeggiLayout(*this, larghezza, altezza);
    tasti_.segnaSalto(false);
    const bool esportazione = Esportazione();
    // This limit also decides what Txt_LostFocus takes for a partial code: in export 7 digits open
    // the search and 8 are checked, otherwise a full code has 10.
    Txt(cMerce).setMaxLength(esportazione ? 8 : 10);
    Txt(cMerce).setWidth(esportazione ? 1100 : 1360);
    ImpostaFiltri();
    Picture1.setVisible(false);

    // The consignee's codes, else the consignor's; both parties named: either can be listed.
    const model::RecordTestata& t = testata_;
    // Keeps Option1_Click from reloading the list while the options are set from code; the list is
    // read once, at the end of the load.
    impostazioneInCorso_ = true;
    Option1[optMittente].setEnabled(false);
    Option1[optDestinatario].setEnabled(false);
    if (t.BolSpKdest > 0) {
        clienteCorrente_ = t.BolSpKdest;
        Option1[optDestinatario].setValue(true);
    } else if (t.BolSpKmitt > 0) {
        clienteCorrente_ = t.BolSpKmitt;
        Option1[optMittente].setValue(true);
    }
    if (t.BolSpKdest > 0 && t.BolSpKmitt > 0) {
        Option1[optMittente].setEnabled(true);
        Option1[optDestinatario].setEnabled(true);
    }
    impostazioneInCorso_ = false;
    // 1 when the header names a party: a double click then picks a code and closes. 0 when it
    // names none: a double click opens the panel on the code instead.
    modoScelta_ = clienteCorrente_ == 0 ? 0 : 1;
    ordineRichiesto_ = forms::vbLeftButton;
    // No order loaded yet; CaricaTaricCli records the one it used.
    ordineAttuale_ = 0;

    GridRic.setCols(2);
    GridRic.setFixedCols(0);
    GridRic.setRows(2);
    GridRic.setFixedRows(1);
    const int codice = esportazione ? 850 : 1050;
    GridRic.setColWidth(0, codice);
    GridRic.setColWidth(1, std::max(0, GridRic.Width() - codice - 340));
    GridRic.setTextMatrix(0, 0, QStringLiteral("   CODICE"));
    GridRic.setTextMatrix(0, 1, QStringLiteral("DESCRIZIONE"));
    CaricaTaricCli();
}

void TaricCli::Form_Activate()
{
    if (!rsTabella_.Aperta()) {
        // Set again just before closing, so that 9 is what remains for whoever showed the window.
        shared::messaggi.NumeroErrore = 9;
        Unload();
    }
}

void TaricCli::Form_Resize()
{
    if (!shared::RidimensionaFinestra(*this, LarghezzaFissa, AltezzaMinima, true))
        return;
    pctBase.Move(0, 0, ScaleWidth(), ScaleHeight());
    GridRic.Move(0, GridRic.Top(), ScaleWidth(), std::max(0, ScaleHeight() - GridRic.Top()));
}

void TaricCli::Form_Unload(int&)
{
    // With the table closed Form_Load returned before reading the layout, and saving now would
    // overwrite the user's stored size with the initial one.
    if (rsTabella_.Aperta())
        shared::SalvaLayout(*this);
    rsTabella_.Chiudi();
}

void TaricCli::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void TaricCli::Form_KeyPress(int& KeyAscii)
{
    // While a button or a lookup is at work the keys pass unfiltered.
    if (tasti_.saltaControllo()) {
        if (KeyAscii == shared::ChrInvio)
            KeyAscii = 0;
        return;
    }
    tasti_.KeyPress(KeyAscii);
}

// ---- the procedures ------------------------------------------------------------------------

void TaricCli::ImpostaFiltri()
{
    for (int i = cPartitaIva; i <= cDescrizione; ++i) {
        // The key filter given to tasti_ reads this array as well, so typing and box filter follow
        // the same rule.
        tipoCampo_[i] = i == cMerce ? 1 : 0;
        shared::FiltroCasella(Txt(i), tipoCampo_[i] == 1 ? shared::TastiNumeri : shared::TastiMaiuscole);
    }
}

void TaricCli::ControllaCampo(int i)
{
    auto& m = shared::messaggi;
    m.NumeroErrore = 0;
    dettaglioErrore_.clear();
    // An unchanged name is accepted without a search. Passing through the empty box with Tab
    // therefore raises no error 2, which the check would give for a blank name.
    if (i == cRagioneSociale && shared::TrimSpazi(Txt(i).Text()) == shared::TrimSpazi(shared::tastiera.TestoIniziale))
        return;
    CaselleTaricCli::Testi testi;
    for (int k = cPartitaIva; k <= cDescrizione; ++k)
        testi.imposta(CasellaTaricCli(k), Txt(k).Text());
    const shared::EsitoCasella esito = caselle_.controlla(i, testi);
    m.NumeroErrore = esito.errore;
    dettaglioErrore_ = esito.dettaglio;
    if (esito)
        return;
    if (i <= cRagioneSociale && !shared::TrimSpazi(Txt(i).Text()).isEmpty()) {
        const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
        // Both boxes are rewritten from the customer found, so VAT number and name agree even
        // though only one was typed.
        clienteCorrente_ = c.CliCodice;
        Txt(cPartitaIva).setText(c.CliCodiceFiscale.trimmed());
        Txt(cRagioneSociale).setText(c.CliRagsoc.trimmed());
    } else if (i == cMerce) {
        shared::RecordTaric& t = shared::ricerche.TaricCorrente;
        // A code without descriptions or mention is completed in the tariff record window.
        if (t.Descrizione.trimmed().isEmpty() && t.Descrizione2.trimmed().isEmpty() &&
            t.Descrizione3.trimmed().isEmpty() && t.Menzioni.trimmed().isEmpty())
            ApriAggTaric();
        // t refers to the shared record, so whatever the record window left there is what the
        // boxes show.
        Txt(cMerce).setText(Esportazione() ? t.Codice.left(8) : t.Codice);
        Txt(cDescrizione).setText(t.Descrizione);
    }
}

void TaricCli::MostraErrore()
{
    auto& m = shared::messaggi;
    QString testo;
    switch (m.NumeroErrore) {
    case 1: testo = QStringLiteral("PARTITA IVA DEL CLIENTE NON INDICATA"); break;
    case 2: testo = QStringLiteral("CLIENTE INESISTENTE"); break;
    case 3: testo = dettaglioErrore_.isEmpty() ? QStringLiteral("CODICE MERCE INESISTENTE") : dettaglioErrore_; break;
    // Other numbers, such as 9, have no message here and leave the skip flag as it is.
    default: return;
    }
    m.TestoMessaggio = testo;
    m.RispostaMsgBox =
        forms::MsgBox(testo, forms::vbOKOnly + forms::vbCritical,
                      QStringLiteral("SARVEL - ERRORE (") + QString::number(m.NumeroErrore) + QStringLiteral(")"));
    // Lowered after the message, so that the box getting the focus back is registered as current
    // by Txt_GotFocus instead of being passed over.
    tasti_.segnaSalto(false);
}

void TaricCli::ApriRicerca()
{
    const int c = CampoCorrente();
    // The background colour is what marks a box as searchable. Recolouring a box therefore also
    // switches its lookup on or off; the description, being white, has none.
    if (c == 0 || Txt(c).BackColor() != shared::avvio.ColoreRicerca)
        return;
    // Raised before another window takes the focus, so that leaving the box does not start its
    // check.
    tasti_.segnaSalto(true);
    shared::ricerche.ClasseAnagrafica = shared::avvio.Spazio;
    shared::RecordCliente& cliente = shared::ricerche.ClienteTrovato;
    if (c == cMerce) {
        auto& r = shared::ricerche;
        r.CodiceRicerca = shared::RTrimSpazi(Txt(cMerce).Text());
        r.DescrizioneRicerca.clear();
        const shared::RecordTaric& t = shared::ricerche.TaricCorrente;
        if (ApriGesTaric(r.CodiceRicerca) && !t.Codice.trimmed().isEmpty()) {
            Txt(cMerce).setText(Esportazione() ? t.Codice.left(8) : t.Codice.trimmed());
            Txt(cDescrizione).setText(t.Descrizione.trimmed());
        }
        tasti_.segnaSalto(false);
        return;
    }
    // Only the field being searched is handed over and the other is emptied, so data of an earlier
    // customer does not mix with the request.
    cliente.CliCodiceFiscale = c == cPartitaIva ? shared::TrimSpazi(Txt(c).Text()) : QString();
    cliente.CliRagsoc = c == cRagioneSociale ? shared::TrimSpazi(Txt(c).Text()) : QString();
    collegamenti_.cercaCliente();
    clienteCorrente_ = cliente.CliCodice;
    if (clienteCorrente_ > 0) {
        Txt(cPartitaIva).setText(cliente.CliCodiceFiscale.trimmed());
        Txt(cRagioneSociale).setText(cliente.CliRagsoc.trimmed());
    }
    CaricaTaricCli();
    tasti_.segnaSalto(false);
}

// Redraws boxes and list from clienteCorrente_. With a customer the two boxes are filled and
// locked; without one they are blanked and enabled for typing, and the list stays hidden.
void TaricCli::CaricaTaricCli()
{
    GridRic.setVisible(false);
    // The grid needs at least one row besides the fixed heading, so an empty list is one blank
    // row, not zero rows.
    GridRic.setRows(2);
    GridRic.setTextMatrix(1, 0, QString());
    GridRic.setTextMatrix(1, 1, QString());
    if (clienteCorrente_ <= 0) {
        for (int i : {cPartitaIva, cRagioneSociale}) {
            Txt(i).setText(shared::avvio.Spazio);
            Txt(i).setEnabled(true);
        }
        return;
    }
    shared::LeggiClientePerCodice(clienteCorrente_);
    Txt(cPartitaIva).setText(shared::ricerche.ClienteTrovato.CliCodiceFiscale.trimmed());
    Txt(cRagioneSociale).setText(shared::ricerche.ClienteTrovato.CliRagsoc.trimmed());
    Txt(cPartitaIva).setEnabled(false);
    Txt(cRagioneSociale).setEnabled(false);
    shared::ricerche.FlagAggiornamento = true;
    ++letture_;
    // The mouse button chooses the order: the left one asks for the first order, another button
    // for the second.
    const std::optional<QStringList> codici =
        CodiciTaricCliente(clienteCorrente_, ordineRichiesto_ == forms::vbLeftButton);
    ordineAttuale_ = ordineRichiesto_;
    if (codici && !codici->isEmpty()) {
        QStringList righe;
        // The tariff is looked up by 10 characters: "01012100" becomes "0101210000", while a code
        // already 10 long is unchanged by the cut.
        for (const QString& codice : *codici)
            righe << codice + QLatin1Char(' ') + shared::avvio.Tabulazione +
                         DescrizioneCodice((codice + QStringLiteral("00")).left(10));
        GridRic.AddItems(righe);
        // The blank row can go only now that real rows follow it, since the grid must keep one row
        // under the heading.
        GridRic.RemoveItem(1);
    }
    GridRic.setVisible(true);
}

QString TaricCli::DescrizioneCodice(const QString& codice10) { return rsTabella_.Descrizione(codice10); }

void TaricCli::AggiungiTaricCli()
{
    const QString codice = shared::TrimSpazi(Txt(cMerce).Text());
    if (codice.isEmpty() || clienteCorrente_ == 0)
        return;
    // The tariff:: prefix is required: the method's own name hides the free function, and without
    // it the call would look for a member taking two arguments. The list is reread only when the
    // table changed.
    if (tariff::AggiungiTaricCli(clienteCorrente_, codice))
        CaricaTaricCli();
}

void TaricCli::EliminaTaricCli()
{
    const QString codice = shared::TrimSpazi(Txt(cMerce).Text());
    if (codice.isEmpty() || clienteCorrente_ == 0)
        return;
    if (tariff::EliminaTaricCli(clienteCorrente_, codice))
        CaricaTaricCli();
}

// ---- boxes -----------------------------------------------------------------------------------

void TaricCli::Txt_GotFocus(int i)
{
    // While the focus is being returned to a rejected box, other boxes that receive it on the way
    // are ignored; the right one clears the marker.
    if (ritorno_) {
        if (ritorno_ != &Txt(i))
            return;
        ritorno_ = nullptr;
    }
    shared::messaggi.NumeroErrore = 0;
    // The skip lasts for one entry: this focus only lowers the flag, without making the box
    // current or selecting its text.
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    tasti_.imposta(i);
    Txt(i).setFontBold(true);
    shared::SelezionaTesto(Txt(i));
}

void TaricCli::Txt_LostFocus(int i)
{
    auto& m = shared::messaggi;
    tasti_.imposta(0);
    Txt(i).setFontBold(false);
    // No check while the focus is on its way back to a box, while an error is pending, or when a
    // command or lookup caused the exit.
    if (ritorno_ || m.NumeroErrore > 0 || tasti_.saltaControllo())
        return;
    // An empty box counts as partial too, so leaving it opens the search.
    if (i == cMerce && shared::TrimSpazi(Txt(i).Text()).size() < Txt(i).MaxLength()) {
        // A partial code: the tariff search on it.
        tasti_.imposta(cMerce);
        ApriRicerca();
        tasti_.imposta(0);
        return;
    }
    ControllaCampo(i);
    if (m.NumeroErrore <= 0) {
        if (i <= cRagioneSociale) {
            CaricaTaricCli();
            // The two customer boxes have just been locked, so the focus is given to a control
            // that can hold it.
            Cmde[cmdUscita].SetFocus();
        }
        return;
    }
    // Raised before the message box, which moves the focus itself; MostraErrore lowers it again
    // before the box is re-entered.
    tasti_.segnaSalto(true);
    MostraErrore();
    TornaA(Txt(i));
}

void TaricCli::TornaA(forms::TextBox& box)
{
    if (!box.canFocus())
        return;
    // Set before SetFocus, because Txt_GotFocus consults it, and only for a box that can take the
    // focus: otherwise the marker would never be cleared and the other boxes would stay ignored.
    ritorno_ = &box;
    box.SetFocus();
}

// ---- options, list and commands -------------------------------------------------------------

void TaricCli::Option1_Click(int i)
{
    if (impostazioneInCorso_)
        return;
    const model::RecordTestata& t = testata_;
    // The user gets here only when both parties are named, since Form_Load enables the options
    // only then, so either code is above 0.
    clienteCorrente_ = i == optMittente ? t.BolSpKmitt : t.BolSpKdest;
    CaricaTaricCli();
}

void TaricCli::GridRic_DblClick()
{
    codiceScelto_ = GridRic.TextMatrix(GridRic.Row(), 0);
    // A cell that is not a code (the blank row of an empty list) picks nothing.
    if (!Numero(codiceScelto_))
        return;
    shared::RecordTaric& t = shared::ricerche.TaricCorrente;
    const QString codice = (codiceScelto_.trimmed() + QStringLiteral("00")).left(10);
    if (modoScelta_ == 0) {
        // A tariff that cannot be read (said) gives the boxes nothing.
        if (!shared::LeggiTaric(codice))
            return;
        Txt(cMerce).setText(codiceScelto_.trimmed());
        Txt(cDescrizione).setText(t.Descrizione);
        // The mouse press on the list raised the flag; lowered here so that the panel's code box
        // is checked normally.
        tasti_.segnaSalto(false);
        ApriPannello(true);
        return;
    }
    // Only the code is handed back, in its 10-character form; the rest of TaricCorrente is not
    // read here.
    t.Codice = codice;
    shared::messaggi.NumeroErrore = 1;
    Unload();
}

// A press on the list leaves the box in front unchecked. Only a press within the heading row
// changes the order, and the list is reread only if the button differs from the one used last.
void TaricCli::GridRic_MouseDown(int Button, float Y)
{
    tasti_.segnaSalto(true);
    if (Y >= float(GridRic.RowPos(0) + GridRic.RowHeight(0)))
        return;
    ordineRichiesto_ = Button;
    if (ordineRichiesto_ != ordineAttuale_)
        CaricaTaricCli();
}

// Disabling the base panel keeps the customer from changing while a code is being handled. ELIMINA
// is offered only for a code taken from the list, not for a new one.
void TaricCli::ApriPannello(bool elimina)
{
    pctBase.setEnabled(false);
    Cmde[cmdUscita].setVisible(false);
    Cmde[cmdAggiungi].setVisible(false);
    cmdAdd[addElimina].setVisible(elimina);
    Picture1.setVisible(true);
}

void TaricCli::ChiudiPannello()
{
    pctBase.setEnabled(true);
    Cmde[cmdUscita].setVisible(true);
    Cmde[cmdAggiungi].setVisible(true);
    Picture1.setVisible(false);
    tasti_.segnaSalto(false);
    // Comes last, because the button cannot take the focus while it is still hidden.
    Cmde[cmdUscita].SetFocus();
}

void TaricCli::Cmde_Click(int i)
{
    tasti_.segnaSalto(true);
    shared::messaggi.NumeroErrore = 0;
    if (i == cmdUscita) {
        Unload();
        return;
    }
    // Without a customer there is no list to add to, so the panel stays closed.
    if (clienteCorrente_ <= 0)
        return;
    ApriPannello(false);
    Txt(cMerce).setText(shared::avvio.Spazio);
    Txt(cDescrizione).setText(QString());
    // The flag raised at the top is used up by this focus, and Txt_GotFocus returns before
    // selecting the text; that is why the selection is made by hand below.
    Txt(cMerce).SetFocus();
    // The blank is selected: the code typed takes its place.
    Txt(cMerce).setSelStart(0);
    Txt(cMerce).setSelLength(int(Txt(cMerce).Text().size()));
}

void TaricCli::cmdAdd_Click(int i)
{
    auto& m = shared::messaggi;
    if (i == addConferma && !shared::TrimSpazi(Txt(cMerce).Text()).isEmpty()) {
        // Checked again: a press of the mouse skipped the check of the box.
        ControllaCampo(cMerce);
        if (m.NumeroErrore > 0) {
            tasti_.segnaSalto(true);
            MostraErrore();
            TornaA(Txt(cMerce));
            // The panel stays open on the rejected code, and nothing is stored.
            return;
        }
    }
    if (i == addConferma)
        AggiungiTaricCli();
    else if (i == addElimina)
        EliminaTaricCli();
    // Also reached by CONFERMA on a blank code, which adds nothing and simply closes the panel.
    ChiudiPannello();
}

// The two functions replace the window's own openers only when they are given. A table that does
// not open leaves 9 in NumeroErrore and the window is never shown.
void MostraTaricCli(const model::RecordTestata& testata, const std::function<bool(const QString&)>& gesTaric,
                    const std::function<void()>& aggTaric)
{
    TaricCli finestra(testata);
    if (gesTaric)
        finestra.ApriGesTaric = gesTaric;
    if (aggTaric)
        finestra.ApriAggTaric = aggTaric;
    finestra.Load();
    if (!finestra.TabellaAperta()) {
        shared::messaggi.NumeroErrore = 9;
        finestra.Unload();
        return;
    }
    finestra.Show(forms::vbModal);
}

} // namespace tariff
