/*
 * Runs a modal search for parties and leaves the result in shared::ricerche. Form_Load prepares
 * the list, picks the class option and copies any prefill into the boxes; a prefill starts the
 * first search at once. Later searches come from the extract button, a class option or a new sort
 * on a heading, and all go through EstraiAnagrafiche, which turns the boxes into a query and hands
 * it to elenco_ to fill the grid. A choice reads the code from column 0 of the current row, loads
 * that party and closes the window. Focus changes pass through tasti_ and elenco_, which decide
 * together whether the box being left is checked.
 */
#include "parties/Cercacli.h"

#include "parties/dati/Anagrafiche.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Applicativi.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/FinestraElenco.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QDate>

namespace parties {

namespace {

constexpr int LarghezzaMinima = 11900;
constexpr int AltezzaMinima = 6000;
// Typing starts at box 2. Box 1 exists in the array but is hidden and disabled, so loops over the
// boxes may start at 1 while the keyboard moves over 2 to 6.
constexpr int PrimoCampo = 2;
constexpr int UltimoCampo = 6;
constexpr int CampoNazione = 6;
// Must stay equal to CampoNazione: ErroreCasella uses the error number as the index of the box
// that gets the focus back, so error 6 returns to box 6.
constexpr int ErroreNazione = 6;

// Indexes of CmdR, used both when the buttons are added and in CmdR_Click.
enum Pulsante : int { cmdUscita = 0, cmdSeleziona = 1, cmdModifica = 2, cmdEstrai = 3 };

TestiElenco TestiAnagrafiche()
{
    return TestiRicerca(QStringLiteral("Nessuna anagrafica trovata!"),
                        QStringLiteral("Nessuna anagrafica da selezionare!"), QStringLiteral("RICERCA ANAGRAFICHE"),
                        QStringLiteral("RICERCA CLIENTI"), QStringLiteral("clienti"));
}

// The code has to stay in column 0, because CodiceScelto and Modifica read the party's number from
// there. The order must also agree with the cells that CreaRigaAnagrafica builds. The vector is
// built once and shared by later windows.
const std::vector<ColonnaElenco>& ColonneCercacli()
{
    static const std::vector<ColonnaElenco> colonne = {
        {QStringLiteral("CODICE"), 730, 0},
        {QStringLiteral("P.IVA/COD.FISC."), 1800, forms::flexAlignLeftCenter},
        {QStringLiteral("          RAGIONE SOCIALE"), 3800, 0},
        {QStringLiteral("             INDIRIZZO"), 3800, 0},
        {QStringLiteral(" CAP"), 800, forms::flexAlignLeftCenter},
        {QStringLiteral("             LOCALITA'"), 3800, 0},
        {QStringLiteral("PV"), 350, forms::flexAlignCenterCenter},
        {QStringLiteral("NAZ"), 350, forms::flexAlignCenterCenter},
        {QStringLiteral("   TELEFONO"), 1700, forms::flexAlignLeftCenter},
    };
    return colonne;
}

} // namespace

// The selection button and box 2 are added inside the initializer of elenco_, since the list takes
// them by address and by reference at construction. CmdR and GridRic must therefore stay declared
// before elenco_ in the class. The remaining boxes and buttons are added in the body.
Cercacli::Cercacli()
    : FinestraRicerca(QStringLiteral("Cercacli")),
      elenco_(*this, GridRic, &CmdR.add(cmdSeleziona, {9120, 420, 1290, 375}, CaptionSeleziona),
              Btxt.add(PrimoCampo, {1395, 60, 2160, 330}), TestiAnagrafiche(), LarghezzaMinima, AltezzaMinima),
      tasti_(
          shared::TastiFinestra(*this, PrimoCampo, CampoNazione, [this](int i) -> forms::Control& { return Btxt[i]; })
              .invio(shared::Invio::UltimaTab)
              .sospeso([this] { return elenco_.ModoGriglia; }) // the list handles its own keys
              .proprie({{forms::vbKeyHome, shared::QualsiasiShift, [this](int) {
                             // Home goes back to the first filter box from any other; the current
                             // index is set before the focus moves, so both agree.
                             tasti_.imposta(PrimoCampo);
                             Btxt[PrimoCampo].SetFocus();
                             return shared::EsitoTasto::Preso;
                         }}}))
{
    // Box 1 is the neutral starting value, outside the range 2 to 6; the first box that takes the
    // focus puts its own index here.
    tasti_.imposta(1);
    setCaption(QStringLiteral("RICERCA ANAGRAFICHE"));
    setBorderStyle(forms::vbSizable);
    setMinButton(false);
    Move(0, 0, LarghezzaMinima, AltezzaMinima);

    Btxt.add(1, {0, 0, 300, 330});
    Btxt.add(3, {4740, 60, 4260, 330});
    Btxt.add(4, {690, 465, 1260, 330});
    Btxt.add(5, {2520, 465, 540, 330});
    Btxt.add(6, {3870, 465, 540, 330});
    // Indexed by box number, so entry 0 is only a filler: box 2 takes 16 characters, box 3 takes
    // 35, box 4 takes 9. A new box needs an entry here as well as a higher UltimoCampo.
    const int lunghezze[] = {0, 3, 16, 35, 9, 3, 3};
    for (int i = 1; i <= UltimoCampo; ++i) {
        Btxt[i].setMaxLength(lunghezze[i]);
        Btxt[i].setFont(QStringLiteral("Courier New"), 9.75);
    }
    Btxt[1].setVisible(false);
    Btxt[1].setEnabled(false);
    Ltxt.add(2, {60, 105, 1320, 240}, QStringLiteral("Cod. Fisc./P.I."));
    Ltxt.add(3, {3660, 105, 1050, 240}, QStringLiteral("Rag. sociale"));
    Ltxt.add(4, {60, 510, 600, 240}, QStringLiteral("C.A.P."));
    Ltxt.add(5, {2010, 510, 480, 240}, QStringLiteral("Prov."));
    Ltxt.add(6, {3120, 510, 720, 240}, QStringLiteral("Nazione"));
    Option1.add(0, {60, 150, 1300, 255}, QStringLiteral("Operativi"));
    Option1.add(1, {1440, 150, 1300, 255}, QStringLiteral("Contabili"));
    Option1.add(2, {2820, 150, 1300, 255}, QStringLiteral("Tutti"));
    CmdR.add(cmdUscita, {10470, 420, 1290, 375}, QStringLiteral("&USCITA"));
    CmdR.add(cmdModifica, {10470, 30, 1290, 375}, QStringLiteral("&MODIFICA"));
    CmdR.add(cmdEstrai, {9120, 30, 1290, 375}, QStringLiteral("&ESTRAI"));
    TabOrder({&Btxt[2], &Btxt[3], &Btxt[4], &Btxt[5], &Btxt[6], &CmdR[cmdEstrai], &CmdR[cmdSeleziona],
              &CmdR[cmdModifica], &CmdR[cmdUscita], &Option1[0], &Option1[1], &Option1[2], &Btxt[1], &GridRic});

    Btxt.GotFocus = [this](int i) { Btxt_GotFocus(i); };
    Btxt.LostFocus = [this](int i) { Btxt_LostFocus(i); };
    // Raised by typing and by text set from code alike; Form_Load relies on the second case to
    // notice a prefill.
    Btxt.Change = [this](int) { filtriVariati_ = true; };
    CmdR.Click = [this](int i) { CmdR_Click(i); };
    // Any command pressed with the mouse: the box being left is not checked.
    CmdR.forEach([this](forms::CommandButton& b) { tasti_.uscita(b); });
    // Setting an option from code can raise this click too, so the search is held back while
    // SospendiRicerca is on, as it is during Form_Load.
    Option1.Click = [this](int) {
        if (!elenco_.SospendiRicerca)
            EstraiAnagrafiche();
    };
    elenco_.Collega([this] { EstraiAnagrafiche(); }, [this] { Scegli(); });
    // MODIFICA works on the current row, so it stays hidden from load until the list is clicked.
    GridRic.Click = [this] { CmdR[cmdModifica].setVisible(true); };
}

// The order matters. SospendiRicerca goes on before an option is set, or that click would search
// before the boxes and columns are ready. CliCodice is zeroed first, so that closing without a
// choice leaves 0, which callers read as no party chosen.
void Cercacli::Form_Load()
{
    elenco_.Apri();
    setKeyPreview(true);
    tasti_.segnaSalto(false);
    elenco_.SospendiRicerca = true;
    shared::ricerche.ClienteTrovato.CliCodice = 0;

    const QString ditta = QLatin1Char('(') + shared::avvio.DittaCorrente;
    // Index of the class option: 2 stands for every party and is kept for any ClasseAnagrafica
    // other than "C" (1) or "O" (0).
    int opzione = 2;
    QString testo = QStringLiteral(") RICERCA ANAGRAFICHE TOTALI       ");
    if (shared::ricerche.ClasseAnagrafica == QLatin1String("C")) {
        opzione = 1;
        testo = QStringLiteral(") RICERCA ANAGRAFICHE CONTABILI    ");
    } else if (shared::ricerche.ClasseAnagrafica == QLatin1String("O")) {
        opzione = 0;
        testo = QStringLiteral(") RICERCA ANAGRAFICHE OPERATIVE    ");
    }
    setCaption(ditta + testo + shared::DataEstesa(shared::Oggi()));
    Option1[opzione].setValue(true);

    CmdR[cmdSeleziona].setCaption(CaptionRicerca);
    CmdR[cmdSeleziona].setVisible(false);
    CmdR[cmdModifica].setVisible(false);
    InizializzaRicerca();
    // InizializzaRicerca has just cleared the flag, so it is set here only if a prefilled code or
    // name changed a box. Without a prefill the window opens with an empty list.
    if (filtriVariati_)
        EstraiAnagrafiche();
    GridRic.setRow(1);
}

// From here on a class option clicked by the user searches at once.
void Cercacli::Form_Activate() { elenco_.SospendiRicerca = false; }

// Boxes are emptied before filtriVariati_ is cleared, and the prefill is written after it. In
// another order the emptying would count as a change, or the prefill would go unnoticed and
// Form_Load would not search.
void Cercacli::InizializzaRicerca()
{
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(1);
    for (int i = 1; i <= UltimoCampo; ++i)
        shared::PulisciCampo(Btxt[i]);
    filtriVariati_ = false;
    const QString codice = shared::TrimSpazi(shared::ricerche.ClienteTrovato.CliCodiceFiscale);
    const QString nome = shared::TrimSpazi(shared::ricerche.ClienteTrovato.CliRagsoc);
    if (!codice.isEmpty())
        Btxt[2].setText(codice);
    if (!nome.isEmpty())
        Btxt[3].setText(nome);
    elenco_.PreparaColonne(ColonneCercacli());
}

// Each search starts over from the present state of boxes, options and sort, with nothing kept
// from the one before. If the database is not open or the query cannot be built, the error is
// reported and the list keeps its old rows; errors while reading rows are handled inside Riempi.
void Cercacli::EstraiAnagrafiche()
{
    FiltriAnagrafiche f;
    f.codice = Btxt[2].Text();
    f.ragione = Btxt[3].Text();
    f.cap = Btxt[4].Text();
    f.provincia = Btxt[5].Text();
    f.nazione = Btxt[6].Text();
    // Falls to ClasseTutti when neither of the first two options is on.
    f.classe = Option1[0].Value() ? ClasseOperativi : Option1[1].Value() ? ClasseContabili : ClasseTutti;
    f.colonna = elenco_.ColonnaOrdine;
    f.tasto = elenco_.TastoOrdine;
    if (!shared::avvio.DbCompleto) {
        shared::ChiediRiprova(QStringLiteral("RICERCA CLIENTI"),
                              shared::ArchivioNonAperto(QStringLiteral("Database delle anagrafiche non aperto.")),
                              false);
        return;
    }
    shared::QueryElenco q;
    try {
        q = QueryAnagrafiche(shared::avvio.DbCompleto, f, shared::avvio.NazioneNazionale);
    } catch (const dao::Error& e) {
        shared::ChiediRiprova(QStringLiteral("RICERCA CLIENTI"), e, false);
        return;
    }
    const QString separatore = shared::avvio.Tabulazione;
    elenco_.Riempi(shared::avvio.DbCompleto, q, CreaRigaAnagrafica(separatore));
}

// Clearing the flag makes FiltriVariati tell whether a box has changed since a box last took the
// focus.
void Cercacli::Btxt_GotFocus(int i)
{
    filtriVariati_ = false;
    elenco_.CasellaInFuoco(tasti_, Btxt[i], i);
}

// NumeroErrore is stored before the message because ErroreCasella reads it for the title and for
// the box to return to. It stays pending until a box takes the focus normally, and meanwhile no
// other check runs.
void Cercacli::Btxt_LostFocus(int i)
{
    if (!elenco_.DaControllare(tasti_))
        return;
    shared::messaggi.NumeroErrore = ControllaCampo(i);
    if (shared::messaggi.NumeroErrore > 0)
        elenco_.ErroreCasella(tasti_, QStringLiteral("CODICE NAZIONE ERRATO"), Btxt);
}

// Returns 0 when the box is accepted, otherwise the error number. Only the nation is checked; a
// nation that was found is rewritten as its ISO code, so the query gets one spelling.
int Cercacli::ControllaCampo(int i)
{
    if (i != CampoNazione)
        return 0;
    if (VerificaNazione())
        return ErroreNazione;
    if (!shared::TrimSpazi(Btxt[CampoNazione].Text()).isEmpty())
        Btxt[CampoNazione].setText(shared::ricerche.NazioneTrovata.CodiceISO);
    return 0;
}

// True means the nation is wrong. An empty box is accepted, as no filter on the nation. Otherwise
// CercaNazione looks up the text, and a blank CodiceISO afterwards is the sign that nothing was
// found.
bool Cercacli::VerificaNazione()
{
    QString testo = Btxt[CampoNazione].Text();
    shared::ricerche.NazioneTrovata.CodiceISO = testo;
    shared::ricerche.NazioneTrovata.ValutaCod = testo;
    shared::ricerche.NazioneTrovata.Descrizione = QStringLiteral(" ");
    if (shared::TrimSpazi(testo).isEmpty())
        return false;
    shared::CercaNazione(testo, 1);
    return shared::TrimSpazi(shared::ricerche.NazioneTrovata.CodiceISO).isEmpty();
}

void Cercacli::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

// Without a found row under the cursor CodiceScelto has already shown its message, and the window
// stays open. Class option clicks are kept from searching while the party is loaded.
void Cercacli::Scegli()
{
    const std::optional<double> codice = elenco_.CodiceScelto();
    if (!codice)
        return;
    elenco_.SospendiRicerca = true;
    shared::LeggiClientePerCodice(qint32(*codice));
    elenco_.SospendiRicerca = false;
    Uscita();
}

// The skip mark goes on before Unload, so that a box losing the focus as the window closes is not
// checked and cannot raise an error message.
void Cercacli::Uscita()
{
    tasti_.segnaSalto(true);
    Unload();
}

// Only the column is moved, so Text gives the code of the current row. The whole-number conversion
// makes the argument plain digits: 1234567 is passed as "1234567", where a double would be written
// "1.23457e+06".
void Cercacli::Modifica()
{
    GridRic.setCol(0);
    const qint64 codice = qint64(shared::NullNum(QVariant(GridRic.Text())).toDouble());
    shared::LanciaModulo(QStringLiteral("Clienti"), {shared::avvio.TipoImEx, QString::number(codice)});
}

void Cercacli::CmdR_Click(int i)
{
    switch (i) {
    case cmdUscita: Uscita(); break;
    case cmdSeleziona: elenco_.Seleziona(); break;
    case cmdModifica: Modifica(); break;
    case cmdEstrai: EstraiAnagrafiche(); break;
    default: break;
    }
}

void RicercaAnagrafiche()
{
    Cercacli finestra;
    finestra.Show(forms::vbModal);
}

} // namespace parties
