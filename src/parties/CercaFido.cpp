/*
 * Runs a modal search for debit accounts and leaves the chosen code in anagrafiche.fidi.
 * RicercaFidi loads the window, and Form_Load copies the criteria held in shared::ricerche into
 * the boxes and searches at once if either is filled. A search that finds exactly one account ends
 * there; otherwise the window is shown, and the user filters, sorts and picks a row or leaves. The
 * customer filter is kept as a code in clienteFiltro_, apart from the text of boxes 3 and 4, and
 * changes when one of them is checked or the chkCliente box is ticked.
 */
#include "parties/CercaFido.h"

#include "parties/dati/TabellaFidi.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/EleCli.h"
#include "shared/finestre/FinestraElenco.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

namespace parties {

namespace {

constexpr int LarghezzaMinimaFidi = 11800;
constexpr int AltezzaMinimaFidi = 6000;
constexpr int CampoCodice = 1;
constexpr int CampoDescrizione = 2;
constexpr int CampoCliente = 3;
constexpr int CampoNome = 4;
constexpr int ColonnaContoDebito = 3; // the G code

enum PulsanteCercaFido : int { cfUscita = 0, cfEstrai = 1 };

TestiElenco TestiFidi()
{
    return TestiRicerca(QStringLiteral("Nessun Conto di debito trovato!"),
                        QStringLiteral("Nessun Conto di debito da selezionare!"), QStringLiteral("RICERCA FIDI"),
                        QStringLiteral("RICERCA Conti di Debito"), QStringLiteral("Conti di Debito"));
}

const std::vector<ColonnaElenco>& ColonneCercaFido()
{
    // Column 0 must stay the account code, because EstraiFidi and Scegli read the result back from
    // it.
    static const std::vector<ColonnaElenco> colonne = {
        {QStringLiteral(" CODICE"), 1800, forms::flexAlignLeftCenter},
        {QStringLiteral("  DESCRIZIONE"), 3600, forms::flexAlignLeftCenter},
        {QStringLiteral("  CLIENTE"), 3200, 0},
        {QStringLiteral("   IVA"), 740, 0},
        {QStringLiteral(" DAZIO"), 740, 0},
        {QStringLiteral("  OBBLIGATO"), 3200, 0},
        {QStringLiteral("  RAPPRESENTANTE"), 3000, 0},
        {QStringLiteral("  INIZIO"), 800, 0},
        {QStringLiteral("   FINE"), 800, 0},
        {QStringLiteral("MASSIMALE"), 1150, 0},
    };
    return colonne;
}

} // namespace

CercaFido::CercaFido()
    : FinestraRicerca(QStringLiteral("CercaFido")),
      elenco_(*this, GridRic, nullptr, Btxt.add(CampoDescrizione, {3000, 60, 4380, 330}), TestiFidi(),
              LarghezzaMinimaFidi, AltezzaMinimaFidi),
      tasti_(shared::TastiFinestra(*this, CampoCodice, CampoNome, [this](int i) -> forms::Control& { return Btxt[i]; })
                 .invio(shared::Invio::UltimaTab)
                 .proprie({{forms::vbKeyHome, shared::QualsiasiShift, [this](int) {
                                tasti_.imposta(CampoCodice);
                                Btxt[CampoCodice].SetFocus();
                                return shared::EsitoTasto::Preso;
                            }}}))
{
    elenco_.TogliRigaVuota = true;
    elenco_.MargineGriglia = 20;
    tasti_.imposta(CampoCodice);
    setCaption(QStringLiteral("RICERCA CONTI DI DEBITO"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 11685, 5595);

    // Box 2 is not added here because the initialiser of elenco_ has already created it; the loop
    // below needs all four to exist.
    Btxt.add(CampoCodice, {780, 60, 2160, 330});
    Btxt.add(CampoCliente, {780, 465, 2160, 330});
    Btxt.add(CampoNome, {3000, 465, 4380, 330});
    // Indexed by box number, so entry 0 is a filler: box 1 takes 16 characters and box 2 takes 35.
    const int lunghezze[] = {0, 16, 35, 16, 35};
    for (int i = CampoCodice; i <= CampoNome; ++i) {
        Btxt[i].setMaxLength(lunghezze[i]);
        Btxt[i].setFont(QStringLiteral("Courier New"), 9.75);
    }
    Btxt[CampoCodice].setFontBold(true);
    // Boxes 3 and 4 carry the lookup colour, without a lookup.
    Btxt[CampoCliente].setBackColor(shared::avvio.ColoreRicerca);
    Btxt[CampoNome].setBackColor(shared::avvio.ColoreRicerca);
    Ltxt.add(CampoCodice, {60, 105, 700, 240}, QStringLiteral("Codice"));
    Ltxt.add(CampoCliente, {60, 510, 700, 240}, QStringLiteral("Cliente"));
    CmdR.add(cfEstrai, {8940, 60, 1290, 375}, QStringLiteral("&ESTRAI"));
    CmdR.add(cfUscita, {10320, 60, 1290, 375}, QStringLiteral("&USCITA"));
    TabOrder(
        {&Btxt[1], &Btxt[2], &Btxt[3], &Btxt[4], &CmdR[cfEstrai], &CmdR[cfUscita], &chkScaduti, &chkCliente, &GridRic});

    Btxt.GotFocus = [this](int i) { Btxt_GotFocus(i); };
    Btxt.LostFocus = [this](int i) { Btxt_LostFocus(i); };
    CmdR.Click = [this](int i) {
        if (i == cfUscita)
            Uscita();
        else
            EstraiFidi();
    };
    // USCITA pressed with the mouse: the box being left is not checked.
    tasti_.uscita(CmdR[cfUscita]);
    chkScaduti.Click = [this] { EstraiFidi(); };
    // Ticking this box and filtering by customer exclude each other: a tick empties boxes 3 and 4
    // and the filter, while a customer accepted in ControllaCampo removes the tick. That removal
    // is done with sospendiClic_ set, so that it does not start a search here before the one
    // Btxt_LostFocus decides on.
    chkCliente.Click = [this] {
        if (sospendiClic_)
            return;
        if (chkCliente.Value() == forms::vbChecked) {
            Btxt[CampoCliente].setText(QStringLiteral(" "));
            Btxt[CampoNome].setText(QStringLiteral(" "));
            clienteFiltro_ = 0;
        }
        EstraiFidi();
    };
    elenco_.Collega([this] { EstraiFidi(); }, [this] { Scegli(); });
    GridRic.LostFocus = [this] {
        elenco_.LostFocus();
        if (GridRic.Rows() > 1)
            GridRic.setRow(1);
    };
}

void CercaFido::Form_Load()
{
    elenco_.Apri();
    setKeyPreview(true);
    tasti_.segnaSalto(false);
    // Kept so that Uscita can hand back the code the window was opened with.
    codiceIniziale_ = shared::ricerche.CodiceRicerca;
    // Both results are emptied before the search below, since RicercaFidi takes a filled code
    // after loading to mean a single match.
    anagrafiche.fidi.CodiceFidoScelto.clear();
    anagrafiche.fidi.ContoDebitoScelto.reset();
    shared::ricerche.ClienteTrovato.CliCodice = 0;
    clienteFiltro_ = 0;
    setCaption(QLatin1Char('(') + shared::avvio.DittaCorrente + QStringLiteral(") RICERCA CONTI DI DEBITO      ") +
               shared::DataEstesa(shared::Oggi()));
    InizializzaRicerca();
    // The criteria go in after InizializzaRicerca, which would otherwise wipe them from the boxes.
    Btxt[CampoCodice].setText(shared::ricerche.CodiceRicerca);
    Btxt[CampoDescrizione].setText(shared::ricerche.DescrizioneRicerca);
    GridRic.setRow(1);
    if (!shared::TrimSpazi(shared::ricerche.CodiceRicerca).isEmpty() ||
        !shared::TrimSpazi(shared::ricerche.DescrizioneRicerca).isEmpty())
        EstraiFidi();
}

// With criteria given, Form_Load has already searched, so the focus goes straight to the list;
// without them it is left where it is.
void CercaFido::Form_Activate()
{
    if (shared::TrimSpazi(shared::ricerche.CodiceRicerca).isEmpty() &&
        shared::TrimSpazi(shared::ricerche.DescrizioneRicerca).isEmpty())
        return;
    GridRic.SetFocus();
    GridRic.setCol(0);
}

void CercaFido::InizializzaRicerca()
{
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(CampoCodice);
    for (int i = CampoCodice; i <= CampoNome; ++i)
        shared::PulisciCampo(Btxt[i]);
    elenco_.PreparaColonne(ColonneCercaFido());
}

void CercaFido::EstraiFidi()
{
    shared::ricerche.FlagAggiornamento = true;
    // Emptied first, so that a closed database or a count other than one leaves no code from an
    // earlier search.
    anagrafiche.fidi.CodiceFidoScelto.clear();
    FiltriFidi f;
    f.codice = Btxt[CampoCodice].Text();
    f.descrizione = Btxt[CampoDescrizione].Text();
    // The filter is the code of the customer already accepted, not the text in the boxes; 0 stands
    // for no customer.
    f.cliente = clienteFiltro_;
    f.propri = chkCliente.Value() == forms::vbChecked;
    f.scaduti = chkScaduti.Value() == forms::vbChecked;
    f.colonna = elenco_.ColonnaOrdine;
    f.tasto = elenco_.TastoOrdine;
    if (!shared::avvio.DbDogana) {
        shared::ChiediRiprova(QStringLiteral("RICERCA Conti di Debito"),
                              shared::ArchivioNonAperto(QStringLiteral("Database dei modelli non aperto.")), false);
        return;
    }
    const qint32 oggi = GiornoSeriale(shared::Oggi());
    const QString separatore = shared::avvio.Tabulazione;
    elenco_.Riempi(shared::avvio.DbDogana, QueryFidi(f, oggi), CreaRigaFido(separatore));
    // A code exactly when one account was found.
    if (elenco_.RigheTrovate() == 1)
        anagrafiche.fidi.CodiceFidoScelto = GridRic.TextMatrix(elenco_.PrimaRigaTrovata(), 0);
}

void CercaFido::Btxt_GotFocus(int i) { elenco_.CasellaInFuoco(tasti_, Btxt[i], i); }

void CercaFido::Btxt_LostFocus(int i)
{
    if (!elenco_.DaControllare(tasti_))
        return;
    if (i != CampoCliente && i != CampoNome)
        return; // boxes 1 and 2 are not checked and leaving them does not search
    // The state before the check is kept so that the search is repeated only on a real change.
    // With customer 120 already set, confirming the same customer gives 120 again and the list is
    // left alone; emptying the box gives 0 and searches.
    const qint32 prima = clienteFiltro_;
    const bool propri = chkCliente.Value() == forms::vbChecked;
    ControllaCampo(i);
    if (shared::messaggi.NumeroErrore > 0) {
        elenco_.ErroreCasella(tasti_, QStringLiteral("CLIENTE INTESTATARIO INESISTENTE"), Btxt);
        return;
    }
    if (clienteFiltro_ != prima || (propri && chkCliente.Value() != forms::vbChecked))
        EstraiFidi();
}

// Turns the text of box 3 (VAT number or tax code) or box 4 (name) into a customer. The error
// number is set to the box number at the start and cleared only on success, so each early return
// below counts as a failure: leaving box 3 with an unknown number gives error 3.
void CercaFido::ControllaCampo(int i)
{
    auto& m = shared::messaggi;
    m.NumeroErrore = i;
    const QString testo = shared::TrimSpazi(Btxt[i].Text());
    // Blank text in either box drops the customer altogether, so the other box is emptied too and
    // no error is raised.
    if (testo.isEmpty()) {
        Btxt[CampoCliente].setText(QStringLiteral(" "));
        Btxt[CampoNome].setText(QStringLiteral(" "));
        clienteFiltro_ = 0;
        m.NumeroErrore = 0;
        return;
    }
    if (i == CampoCliente) {
        if (!shared::ControllaPivaCf(testo).isEmpty() || shared::CercaClientePerPartitaIva(testo))
            return;
    } else if (shared::CercaClientePerAcronimo(testo)) {
        return;
    }
    const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
    if (c.CliCodice == 0)
        return; // several matched and none was chosen
    const QString partitaIva = shared::TrimSpazi(c.CliPartitaIva);
    // The VAT number is preferred; a customer without one is shown by tax code.
    Btxt[CampoCliente].setText(partitaIva.isEmpty() ? shared::TrimSpazi(c.CliCodiceFiscale) : partitaIva);
    Btxt[CampoNome].setText(shared::TrimSpazi(c.CliRagsoc));
    clienteFiltro_ = c.CliCodice;
    sospendiClic_ = true;
    chkCliente.setValue(forms::vbUnchecked);
    sospendiClic_ = false;
    m.NumeroErrore = 0;
}

void CercaFido::Form_KeyDown(int& KeyCode, int Shift)
{
    if (elenco_.ModoGriglia) {
        KeyCode = shared::TastiFunzione(KeyCode, Shift, *this); // the list handles the rest
        return;
    }
    tasti_.KeyDown(KeyCode, Shift);
}

// Without a chosen row the code stays empty and the window stays open. Text reads the current
// cell, so the column is moved before each reading.
void CercaFido::Scegli()
{
    anagrafiche.fidi.CodiceFidoScelto.clear();
    const std::optional<int> riga = elenco_.RigaScelta();
    if (!riga)
        return;
    GridRic.setCol(0);
    anagrafiche.fidi.CodiceFidoScelto = GridRic.Text();
    GridRic.setCol(ColonnaContoDebito);
    anagrafiche.fidi.ContoDebitoScelto = GridRic.Text();
    tasti_.segnaSalto(true);
    Unload();
}

// Leaving restores the initial code, even if a search in the meantime had found a single account
// and stored its code. ContoDebitoScelto stays reset, as Scegli is what fills it.
void CercaFido::Uscita()
{
    anagrafiche.fidi.CodiceFidoScelto = codiceIniziale_;
    tasti_.segnaSalto(true);
    Unload();
}

// The caller sets CodiceRicerca and DescrizioneRicerca in shared::ricerche beforehand; with both
// blank nothing is searched and the window opens with an empty list. The callback runs only when
// the window is about to be shown, and may be empty.
void RicercaFidi(const std::function<void()>& primaDiMostrare)
{
    CercaFido finestra;
    finestra.Load();
    if (!anagrafiche.fidi.CodiceFidoScelto.isEmpty()) {
        finestra.Unload(); // a single match: never shown
        return;
    }
    if (primaDiMostrare)
        primaDiMostrare();
    finestra.Show(forms::vbModal);
}

} // namespace parties
