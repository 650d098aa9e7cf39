/*
 * Shows and edits the duty lines of one article, eight rows of code, base, rate, amount and
 * payment method, and stores them on confirmation. Loading takes the article's row and copies it
 * to the boxes; from then on the boxes are the working copy, and leaving one processes it, which
 * can refill its row and the total. Conferma processes the grid again, copies it to the record and
 * saves; closing without it releases the row. Errors travel in messaggi.NumeroErrore, which, with
 * the shared search and click flags, also tells the focus events when to stay idle.
 */
#include "editor/FexTribu.h"
#include "editor/TotaliTestata.h"

#include "editor/dati/LiquidazioneTributi.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/ColorBk.h"
#include "shared/finestre/Fsalta.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Forzatura.h"
#include "shared/servizi/Scelte.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Tasti.h"

#include <algorithm>

namespace editor {

using shared::messaggi;
using shared::ricerche;

namespace {

const QString StatoTributi = QStringLiteral("F2=Uscita");

// Columns: left and width of the code, base, rate, amount and method boxes.
constexpr int SinistraColonna[6] = {0, 360, 915, 2415, 4155, 5895};
constexpr int LarghezzaColonna[6] = {0, 555, 1500, 1740, 1740, 375};
// The boxes accept up to 12 characters for rate and amount while the record fields hold 10, so the
// length is measured again by ValoreTroppoElevato before storing. Index 0 is unused: columns count
// from 1.
constexpr int LunghezzaColonna[6] = {0, 3, 10, 12, 12, 1};
constexpr int AltoRiga1 = 615;
constexpr int AltezzaRiga = 300;
constexpr int AltoTotale = AltoRiga1 + 8 * AltezzaRiga + 30;
const char* const Didascalie[6] = {"", " Tipo", " Base imponibile", " Aliquota", " Importo", " MP"};

// Width of the record field of a column (base, rate and amount) that a box must fit in.
constexpr int LarghezzaCampo = 10;
constexpr int LarghezzaTotale = 11;

} // namespace

// The window lives for the length of this call, which works because the modal Show returns after
// it has closed. Chiamante must be set before Show: Posiziona reads it during the load, and
// accepts null.
void MostraLiquidazione(model::ModelloAperto& aperto, forms::Form* articoli)
{
    FexTribu f(aperto);
    f.Chiamante = articoli;
    f.Show(forms::vbModal);
}

// The boxes do not exist yet when the key handling is built, so it is given a function that
// fetches them by number; CreaControlli, at the end, adds them.
FexTribu::FexTribu(model::ModelloAperto& aperto)
    : Form(QStringLiteral("FexTribu")), aperto_(aperto),
      tasti_(shared::TastiFinestra(*this, 1, 40, [this](int i) -> forms::Control& { return Txt[i]; })
                 .colori()
                 .battituraInFuoco()
                 .ricerca([this] { RicercaCampo(); })
                 .salto([this] { SaltaRiquadro(); })
                 .fermata([this](int i) { return CampoAttivo[size_t(i)]; })
                 .fuoco([this](int i) {
                     CampoSeguente = i;
                     Fuoco(i);
                 })
                 .proprie({{shared::QualsiasiTasto, shared::QualsiasiShift,
                            [this](int KeyCode) {
                                // Outside the boxes only the colour window.
                                auto* box = dynamic_cast<forms::TextBox*>(ActiveControl());
                                // Inside a box each key goes on to the entries after this one.
                                // Elsewhere just Ctrl+Shift+B does, and the other keys are left to
                                // the control.
                                const int s = tasti_.Shift();
                                if ((box && box->Name() == QLatin1String("Txt")) ||
                                    (KeyCode == forms::vbKeyB && (s & forms::vbShiftMask) && (s & forms::vbCtrlMask)))
                                    return shared::EsitoTasto::Prosegui;
                                return shared::EsitoTasto::AlControllo;
                            }},
                           {forms::vbKeyR, shared::QualsiasiShift,
                            [this](int) {
                                if (!(tasti_.Shift() & forms::vbCtrlMask))
                                    return shared::EsitoTasto::Prosegui;
                                shared::RipristinaTesto(static_cast<forms::TextBox&>(*ActiveControl()));
                                return shared::EsitoTasto::Preso;
                            }},
                           {forms::vbKeyPageDown, shared::QualsiasiShift, [this](int) { return Riga(true); }},
                           {forms::vbKeyPageUp, shared::QualsiasiShift, [this](int) { return Riga(false); }},
                           {forms::vbKeyHome, shared::QualsiasiShift, [this](int) {
                                tasti_.imposta(1);
                                CampoSeguente = 1;
                                Fuoco(1);
                                return shared::EsitoTasto::Preso;
                            }}}))
{
    // Zero means no current box, which the row moves and the search ignore until Form_Load sets
    // the first.
    tasti_.imposta(0);
    setCaption(QStringLiteral("LIQUIDAZIONE"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(0, 0, 7635, 3915);
    CreaControlli();
}

FexTribu::~FexTribu() = default;

// Creates the boxes by number: 0 for the debit account, 1 to 40 for the grid, row by row with five
// to a row, and separate numbers for the total and its payment method. The rest of the class finds
// a cell from this numbering, 5 * row - 4 being the code box.
void FexTribu::CreaControlli()
{
    auto etichetta = [this](int indice, const forms::Twips& posto, const QString& testo) {
        forms::Label& l = Label1.add(indice, posto, testo);
        l.setBorderStyle(1);
        l.setBackColor(shared::palette::EtichettaModulo);
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
        return &l;
    };
    etichetta(0, {SinistraColonna[1], 75, SinistraColonna[3] - SinistraColonna[1], 255},
              QStringLiteral(" 48 Dilaz. di pagam."));
    for (int c = 1; c <= 5; ++c)
        etichetta(c, {SinistraColonna[c], AltoRiga1 - 255, LarghezzaColonna[c], 255},
                  QString::fromLatin1(Didascalie[c]));
    etichetta(6, {SinistraColonna[3], AltoTotale + 30, LarghezzaColonna[3], 255}, QStringLiteral(" T  Totale"));
    forms::Label* quarantasette = etichetta(7, {30, AltoRiga1, 315, 8 * AltezzaRiga}, QStringLiteral("47"));
    quarantasette->setAlignment(forms::vbCenter);
    XYsalta.setVisible(false);

    auto casella = [this](int i, const forms::Twips& posto, int lunghezza, int allineamento) -> forms::TextBox& {
        forms::TextBox& box = Txt.add(i, posto);
        box.setMaxLength(lunghezza);
        box.setFont(QStringLiteral("Courier New"), 11.25);
        box.setForeColor(shared::palette::TestoCasella);
        box.setBackColor(shared::palette::SfondoCasella);
        box.setAlignment(allineamento);
        return box;
    };
    std::vector<shared::CasellaEvidenziata> dichiarate;
    forms::TextBox& conto =
        casella(0, {SinistraColonna[3], 45, LarghezzaColonna[3], AltezzaRiga}, 12, forms::vbLeftJustify);
    conto.setEnabled(false);
    dichiarate.push_back({&conto, false, shared::TastiLiberi, QString()});
    const int tasti[6] = {0,
                          shared::TastiNumeri,
                          shared::TastiDecimali,
                          shared::TastiPercentuale,
                          shared::TastiDecimali,
                          shared::TastiMaiuscole};
    for (int i = 1; i <= 40; ++i) {
        // Box 12 falls in row 3, column 2, so its left is 915 and its top 615 + 2 * 300 = 1215.
        const int c = ColonnaDi(i);
        const int allineamento = c == 5 ? forms::vbCenter : c == 1 ? forms::vbLeftJustify : forms::vbRightJustify;
        forms::TextBox& box = casella(
            i, {SinistraColonna[c], AltoRiga1 + (RigaDi(i) - 1) * AltezzaRiga, LarghezzaColonna[c], AltezzaRiga},
            LunghezzaColonna[c], allineamento);
        dichiarate.push_back({&box, c == 1 || c == 5, tasti[c], QString()});
    }
    forms::TextBox& totale = casella(CasellaTotale, {SinistraColonna[4], AltoTotale, LarghezzaColonna[4], AltezzaRiga},
                                     12, forms::vbRightJustify);
    totale.setEnabled(false);
    dichiarate.push_back({&totale, false, shared::TastiDecimali, QString()});
    forms::TextBox& metodo = casella(
        CasellaPagamentoTotale, {SinistraColonna[5], AltoTotale, LarghezzaColonna[5], AltezzaRiga}, 1, forms::vbCenter);
    dichiarate.push_back({&metodo, false, shared::TastiMaiuscole, QString()});
    tasti_.caselleEvidenziate(std::move(dichiarate), &StatusBar1, StatoTributi);
    StatusBar1.addPanel(0);
    StatusBar1.setBackColor(forms::vbButtonFace);

    std::vector<forms::Control*> ordine;
    for (int i = 0; i < NumeroCaselle; ++i)
        ordine.push_back(&Txt[i]);
    ordine.push_back(&CmdT_SI);
    ordine.push_back(&CmdT_no);
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k]->setTabIndex(int(k));

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.MouseDown = [this](int i, int, int, float, float) { CampoSeguente = i; };
    CmdT_SI.Click = [this] { Conferma(); };
    CmdT_no.Click = [this] { Unload(); };
}

QString FexTribu::T(int i) const { return i >= 0 && i < NumeroCaselle ? Txt[i].Text() : QString(); }

void FexTribu::setT(int i, const QString& testo) { Txt[i].setText(testo); }

void FexTribu::Fuoco(int i)
{
    if (i >= 0 && i < NumeroCaselle)
        Txt[i].SetFocus();
}

// ---- load, activation, unload -------------------------------------------------------------------

void FexTribu::Form_Load()
{
    // Lowered first, because an early Unload below reaches Form_Unload, which releases the row
    // when the flag is up.
    rigaPresa_ = false;
    if (!ApriTabellaTributi(aperto_)) {
        // Without its table the window can neither read nor store: it closes at once.
        Unload();
        return;
    }
    setKeyPreview(true);
    shared::tastiera.ClicPulsante = false;
    Posiziona();
    setBackColor(shared::ColoreBkSalvato(Name()));
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
    ImpostaTitolo();
    PulisciVideo();
    ImpostaCampi();
    UnitaArrotondamento = UnitaArrotondamento990();
    if (!ApriTributi()) {
        Unload();
        return;
    }
    // Works from the boxes, so it comes after ApriTributi has filled them.
    CalcolaImporti();
    StatusBar1.setPanelText(1, StatoTributi);
    tasti_.imposta(1);
}

void FexTribu::Form_Activate() { aperto_.RitornoDaRicerca = false; }

void FexTribu::Form_Unload(int& /*Cancel*/)
{
    // USCITA (or a close after a refused store): the pending edit goes, nothing is written.
    if (rigaPresa_)
        RilasciaRigaTributi(aperto_);
    // Lowered so that the row is not released a second time; after a successful Conferma it is
    // already down and nothing is released.
    rigaPresa_ = false;
}

void FexTribu::Posiziona()
{
    // Aims for the bottom right corner, with the left edge held at 10160 at most. On a screen
    // 15360 wide the result is 15360 - 7635 = 7725, below 8000, so the window lines up with the
    // caller's width instead and sits above it with an overlap of 300, taking the caller to stand
    // at the bottom left. The final limits keep left and top from going negative.
    int sinistra = std::min(forms::Screen::Width() - Width(), 10160);
    int alto = forms::Screen::Height() - Height();
    if (sinistra < 8000 && Chiamante) {
        sinistra = Chiamante->Width() - Width();
        alto = forms::Screen::Height() - Chiamante->Height() - Height() + 300;
    }
    Move(std::max(sinistra, 0), std::max(alto, 0));
}

void FexTribu::ImpostaTitolo()
{
    setCaption(QStringLiteral("  BOLLA N.  ") + QString::number(aperto_.modello.ChiaveModello) +
               QString(10, QLatin1Char(' ')) + QStringLiteral("LIQUIDAZIONE ART.  ") +
               QString::number(aperto_.ArticoloCorrente));
}

void FexTribu::PulisciVideo()
{
    for (int i = 0; i < NumeroCaselle; ++i)
        shared::PulisciCampo(Txt[i]);
}

void FexTribu::ImpostaCampi()
{
    for (int i = 0; i < NumeroCaselle; ++i) {
        ColoriCampi[size_t(i)] = tasti_.coloreProprio(Txt[i]);
        TipoTasti[size_t(i)] = tasti_.tipoTasti(Txt[i]);
        // The amount column is not a stop for the keys, since ImpostaImporto fills it; the account
        // and total boxes are left out too.
        CampoAttivo[size_t(i)] = i >= 1 && i <= 40 && ColonnaDi(i) != 4;
    }
}

bool FexTribu::ApriTributi()
{
    // The flag records that the article's row is held: Conferma needs it to save and Form_Unload
    // to release.
    rigaPresa_ = PrendiRigaTributi(aperto_, aperto_.ArticoloCorrente);
    if (rigaPresa_)
        MostraTributi();
    return rigaPresa_;
}

void FexTribu::MostraTributi()
{
    const model::RecordTributi& r = aperto_.modello.TributiArticolo;
    setT(0, aperto_.modello.Testata.BolContoDebito.str());
    // Method proposed for rows left blank: G when the declaration has a debit account, A when it
    // has none.
    PagamentoPredefinito = shared::TrimSpazi(T(0)).isEmpty() ? QStringLiteral("A") : QStringLiteral("G");
    for (int n = 1; n <= model::LineeTributi; ++n) {
        const size_t k = size_t(n);
        const int codice = 5 * n - 4;
        setT(codice, r.Bol47Tributo[k].rtrimmed());
        // A line without a code shows blanks in its other four boxes, whatever the record holds
        // there.
        if (!r.Bol47Tributo[k].vuoto()) {
            setT(codice + 1, shared::SeparatoreLocale(r.Bol47Imponibile[k].rtrimmed()));
            setT(codice + 2, shared::SeparatoreLocale(r.Bol47Aliquota[k].rtrimmed()));
            setT(codice + 3, shared::SeparatoreLocale(r.Bol47Importo[k].rtrimmed()));
            setT(codice + 4, r.Bol47Pagamento[k].rtrimmed());
        } else {
            for (int c = 1; c <= 4; ++c)
                setT(codice + c, QStringLiteral(" "));
        }
    }
    setT(CasellaTotale, shared::SeparatoreLocale(r.Bol47TotaleImporto.rtrimmed()));
    setT(CasellaPagamentoTotale, r.Bol47TotalePagamento.rtrimmed());
    for (int i : {CasellaTotale, CasellaPagamentoTotale})
        if (shared::TrimSpazi(T(i)) == QLatin1String("0"))
            setT(i, QStringLiteral(" "));
}

// The header's duty total becomes this article's, as the lines show it; CONFERMA and USCITA
// leave it so.
void FexTribu::CalcolaImporti()
{
    // Recalculated from the base and rate on screen, not taken from the stored amounts, and
    // rounded once after the sum.
    double totale = 0;
    for (int n = 1; n <= model::LineeTributi; ++n)
        totale += ImportoRiga(n);
    aperto_.modello.Testata.Bol47TotaleImporto = ArrotondaCentesimi(totale);
}

// ---- focus -------------------------------------------------------------------------------------

void FexTribu::AttivaCampo(int i)
{
    messaggi.NumeroErrore = 0;
    CampoSeguente = 0;
    tasti_.imposta(i);
    tasti_.evidenzia(Txt[i]);
}

void FexTribu::Txt_GotFocus(int i)
{
    tasti_.soloInFuoco(Txt[i]);
    shared::tastiera.ClicPulsante = false;
    // While a search or a jump is going on the box is not activated; SaltaRiquadro does it by
    // hand.
    if (aperto_.RitornoDaRicerca)
        return;
    if (messaggi.NumeroErrore > 0 && messaggi.NumeroErrore != i)
        return; // the focus is on its way back to the box in error
    AttivaCampo(i);
}

// Processes the box being left unless the focus is moving for another reason: a search or jump in
// progress, an error still open, or a click flagged in ClicPulsante. A rejected value is either
// accepted with Yes or brings the focus back.
void FexTribu::Txt_LostFocus(int i)
{
    if (aperto_.RitornoDaRicerca || messaggi.NumeroErrore > 0) {
        // The box in error keeps its highlight, being the one the focus returns to.
        if (messaggi.NumeroErrore != i)
            tasti_.ripristina(Txt[i]);
        return;
    }
    tasti_.ripristina(Txt[i]);
    if (shared::tastiera.ClicPulsante)
        return;
    ElaboraCampo(i);
    if (messaggi.NumeroErrore == 0)
        return;
    if (shared::avvio.ModoControllo == QLatin1String("B")) {
        // Deferred checking: the value is accepted as it is.
        messaggi.NumeroErrore = 0;
        return;
    }
    MostraErrore();
    if (messaggi.RispostaMsgBox == forms::vbYes) {
        messaggi.NumeroErrore = 0;
        return; // the focus goes on to the box the user is moving to
    }
    Fuoco(i); // after this event; NumeroErrore keeps the boxes on the way quiet
}

// Two kinds of text are enough, as ElaboraCampo rejects values in columns 1 and 5 alone.
void FexTribu::MostraErrore()
{
    const int i = messaggi.NumeroErrore;
    const QString riga = QStringLiteral("riga ") + QString::number(RigaDi(i));
    const QString testo =
        ColonnaDi(i) == 1
            ? riga + QStringLiteral(" - IL TRIBUTO  '") + T(i) + QStringLiteral("'  NON ESISTE")
            : riga + QStringLiteral(" - IL MODO DI PAGAMENTO  '") + T(i) + QStringLiteral("'  NON ESISTE");
    messaggi.TestoMessaggio = shared::TestoForzatura(testo);
    messaggi.RispostaMsgBox =
        forms::MsgBox(messaggi.TestoMessaggio, forms::vbYesNo | forms::vbCritical,
                      QStringLiteral("SARVEL - ERRORE (") + QString::number(i) + QLatin1Char(')'));
}

// ---- keys --------------------------------------------------------------------------------------

void FexTribu::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void FexTribu::Form_KeyPress(int& KeyAscii) { tasti_.KeyPress(KeyAscii); }

shared::EsitoTasto FexTribu::Riga(bool avanti)
{
    avanti ? RigaSuccessiva() : RigaPrecedente();
    CampoSeguente = tasti_.corrente();
    Fuoco(tasti_.corrente());
    return shared::EsitoTasto::Preso;
}

void FexTribu::RigaSuccessiva()
{
    if (tasti_.corrente() < 1 || tasti_.corrente() > 40)
        return;
    // Same column, next row, going round after the eighth: box 12 (row 3) leads to 17, box 37 (row
    // 8) to 2.
    const int riga = RigaDi(tasti_.corrente()) % 8 + 1;
    tasti_.imposta(5 * (riga - 1) + ColonnaDi(tasti_.corrente()));
}

void FexTribu::RigaPrecedente()
{
    if (tasti_.corrente() < 1 || tasti_.corrente() > 40)
        return;
    const int riga = RigaDi(tasti_.corrente()) == 1 ? 8 : RigaDi(tasti_.corrente()) - 1;
    tasti_.imposta(5 * (riga - 1) + ColonnaDi(tasti_.corrente()));
}

void FexTribu::RicercaCampo()
{
    const int i = tasti_.corrente();
    if (i < 1 || i > 40 || ColoriCampi[size_t(i)] != shared::avvio.ColoreRicerca)
        return;
    ricerche.RicercaDaMenu = true;
    // Raised while the table window is open, so that losing the focus to it does not make
    // Txt_LostFocus check a code still being chosen.
    shared::tastiera.ClicPulsante = true;
    ricerche.CodiceRicerca = T(i);
    ricerche.DescrizioneRicerca.clear();
    ricerche.NomeTabella = ColonnaDi(i) == 1 ? QStringLiteral("TRIBUTI") : QStringLiteral("TIPIPAGAMENTO");
    shared::RicercaTabella();
    if (!shared::TrimSpazi(ricerche.CodiceRicerca).isEmpty())
        setT(i, ricerche.CodiceRicerca);
    ricerche.RicercaDaMenu = false;
    // The box keeps the focus: it is processed when it is next left.
    shared::tastiera.ClicPulsante = false;
}

// Asks for a row and goes to its code box without processing the box left behind. RitornoDaRicerca
// silences both focus events during the move, so the activation they would have done is called at
// the end.
void FexTribu::SaltaRiquadro()
{
    const int lasciato = tasti_.corrente();
    aperto_.RitornoDaRicerca = true;
    const int riga = shared::ChiediSalto(*this, XYsalta, 1, 8, QStringLiteral("U"));
    if (riga < 1 || riga > 8) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    // The box left for the jump is not processed (the activation after the prompt cleared the flag).
    aperto_.RitornoDaRicerca = true;
    Fuoco(5 * riga - 4);
    aperto_.RitornoDaRicerca = false;
    if (lasciato >= 0 && lasciato < NumeroCaselle)
        tasti_.ripristina(Txt[lasciato]);
    AttivaCampo(5 * riga - 4);
}

// ---- processing of the boxes ---------------------------------------------------------------------

double FexTribu::AliquotaRiga(int riga) const { return ValoreAliquota(T(5 * riga - 2)); }

// Base and rate decide the amount; the amount box is an output and is not read here.
double FexTribu::ImportoRiga(int riga) const { return ImportoTributo(T(5 * riga - 3), T(5 * riga - 2)); }

// The base is the statistical value plus the amount of the first row coded 205: with 1000 and 50
// it is 1050. Without such a row it is 0.
double FexTribu::BaseTributo405() const
{
    for (int n = 1; n <= 8; ++n)
        if (T(5 * n - 4) == QLatin1String("205"))
            return aperto_.modello.Articolo.Bol46ValoreStatistico + ImportoRiga(n);
    return 0;
}

// Recalculates the total from the rows and keeps it in TotaleRighe, which BasePredefinita uses for
// 990. The payment method of the total is proposed when blank, so a letter the user typed stays.
void FexTribu::TotaleTributi()
{
    TotaleRighe = 0;
    for (int n = 1; n <= 8; ++n)
        TotaleRighe += ImportoRiga(n);
    TotaleRighe = ArrotondaCentesimi(TotaleRighe);
    setT(CasellaTotale, FormatoCentesimi(TotaleRighe));
    if (shared::TrimSpazi(T(CasellaPagamentoTotale)).isEmpty())
        setT(CasellaPagamentoTotale, PagamentoPredefinito);
}

// Rewrites the row's amount, blank when zero, and proposes a payment method if the row has a code
// and no method yet. The total is refreshed with it.
void FexTribu::ImpostaImporto(int riga)
{
    if (riga < 1 || riga > 8)
        return;
    const int codice = 5 * riga - 4;
    const double importo = ImportoRiga(riga);
    setT(codice + 3, importo == 0 ? QString() : FormatoCentesimi(importo));
    if (shared::TrimSpazi(T(codice + 4)).isEmpty() && !shared::TrimSpazi(T(codice)).isEmpty())
        setT(codice + 4, PagamentoPredefinito);
    TotaleTributi();
}

// Blanks everything but the code box, then recalculates the total, which would otherwise still
// include the row.
void FexTribu::SvuotaRiga(int riga)
{
    const int codice = 5 * riga - 4;
    for (int c = 1; c <= 4; ++c)
        setT(codice + c, QString());
    TotaleTributi();
}

// Proposes a base for the three codes that have one and touches nothing when a base is already
// there, so a typed value survives. The amount is not calculated here: that happens when the base
// or rate box is processed.
void FexTribu::BasePredefinita(int riga)
{
    const int codice = 5 * riga - 4;
    if (!shared::TrimSpazi(T(codice + 1)).isEmpty())
        return;
    const QString tributo = T(codice);
    if (tributo == QLatin1String("990")) {
        // The rows are summed first, as the 990 base is worked out from TotaleRighe, which may be
        // out of date.
        TotaleTributi();
        setT(codice + 1, FormatoCentesimi(ImportoArrotondamento(TotaleRighe, UnitaArrotondamento)));
        setT(codice + 2, QStringLiteral("1"));
    } else if (tributo == QLatin1String("205")) {
        setT(codice + 1, FormatoCentesimi(aperto_.modello.Articolo.Bol46ValoreStatistico));
    } else if (tributo == QLatin1String("405")) {
        setT(codice + 1, FormatoCentesimi(BaseTributo405()));
    }
}

// Columns 1 and 5 put the box number in NumeroErrore before the table lookup; returning on a wrong
// code leaves it there as the result, and reaching the end clears it. The base and rate boxes
// raise no error.
void FexTribu::ElaboraCampo(int i)
{
    if (i < 1 || i > 40)
        return;
    const int riga = RigaDi(i);
    messaggi.NumeroErrore = 0;
    switch (ColonnaDi(i)) {
    case 1:
        messaggi.NumeroErrore = i;
        if (T(i) != QLatin1String("990")) {
            ricerche.NomeTabella = QStringLiteral("TRIBUTI");
            ricerche.CodiceRicerca = T(i);
            if (shared::CodiceErrato(0))
                return;
            if (shared::TrimSpazi(ricerche.CodiceRicerca).isEmpty())
                SvuotaRiga(riga);
        }
        BasePredefinita(riga);
        break;
    case 2:
        // The order counts: a missing base gets its default first, then the text is formatted, and
        // the amount is calculated from the result.
        BasePredefinita(riga);
        setT(i, shared::FormattaImporto(T(i)));
        ImpostaImporto(riga);
        break;
    case 3:
        if (!T(i).contains(QLatin1Char('%')))
            setT(i, shared::FormattaImporto(T(i)));
        else
            setT(i, shared::FormattaImporto(AliquotaRiga(riga)) + QLatin1Char('%'));
        ImpostaImporto(riga);
        break;
    case 4: break;
    case 5:
        messaggi.NumeroErrore = i;
        ricerche.NomeTabella = QStringLiteral("TIPIPAGAMENTO");
        ricerche.CodiceRicerca = T(i);
        if (shared::CodiceErrato(0))
            return;
        if (shared::TrimSpazi(T(i)).isEmpty() && !T(5 * riga - 4).isEmpty())
            setT(i, PagamentoPredefinito);
        break;
    }
    messaggi.NumeroErrore = 0;
}

// ---- CONFERMA ----------------------------------------------------------------------------------

bool FexTribu::ValoreTroppoElevato()
{
    auto troppo = [this](int i, int larghezza) {
        // Trailing spaces do not count. In a grid box 1234567,89 fills the 10 places exactly and
        // 12345678,90 is refused; the total has 11.
        if (shared::RTrimSpazi(T(i)).size() <= larghezza)
            return false;
        messaggi.NumeroErrore = i;
        forms::MsgBox(QStringLiteral("riga ") + QString::number(RigaDi(i)) + QStringLiteral(" - VALORE TROPPO ELEVATO"),
                      forms::vbOKOnly | forms::vbCritical, QStringLiteral("SARVEL - ERRORE N. ") + QString::number(i));
        // The number is up while the message is open, to keep the focus events from processing a
        // box, and down before the focus returns so that the box is activated.
        messaggi.NumeroErrore = 0;
        Fuoco(i);
        return true;
    };
    for (int n = 1; n <= 8; ++n)
        for (int c = 2; c <= 4; ++c)
            if (troppo(5 * (n - 1) + c, LarghezzaCampo))
                return true;
    return troppo(CasellaTotale, LarghezzaTotale);
}

void FexTribu::LeggiVideo()
{
    // A lone zero is stored as a blank, in the grid and in the method of the total alike.
    for (int i = 1; i <= CasellaPagamentoTotale; ++i)
        if (shared::TrimSpazi(T(i)) == QLatin1String("0"))
            setT(i, QStringLiteral(" "));
    model::RecordTributi& r = aperto_.modello.TributiArticolo;
    for (int n = 1; n <= model::LineeTributi; ++n) {
        const size_t k = size_t(n);
        const int codice = 5 * n - 4;
        r.Bol47Tributo[k] = T(codice);
        r.Bol47Imponibile[k] = T(codice + 1);
        r.Bol47Aliquota[k] = T(codice + 2);
        // Read from the record's own field, so it must follow the assignment of the rate; the same
        // holds for the numeric values below.
        r.Bol47Calcolo[k] = TipoCalcolo(r.Bol47Aliquota[k].str());
        r.Bol47Importo[k] = T(codice + 3);
        r.Bol47Pagamento[k] = T(codice + 4);
        model::RecordImportiTributi& numeri = aperto_.modello.ImportiTributi;
        numeri.Imponibile[k] = ValoreCasella(r.Bol47Imponibile[k]);
        numeri.Aliquota[k] = ValoreAliquota(r.Bol47Aliquota[k]);
        numeri.Importo[k] = ValoreCasella(r.Bol47Importo[k]);
    }
    r.Bol47TotaleImporto = shared::RTrimSpazi(T(CasellaTotale));
    r.Bol47TotalePagamento = shared::RTrimSpazi(T(CasellaPagamentoTotale));
}

void FexTribu::Conferma()
{
    if (!rigaPresa_)
        return;
    // Every grid box is processed again in ascending order, so amounts and defaults are current
    // even for the box that had the focus. Wrong codes found on the way are not shown:
    // NumeroErrore is cleared after the loop, and values the user forced stay accepted.
    for (int i = 1; i <= 40; ++i)
        ElaboraCampo(i);
    messaggi.NumeroErrore = 0;
    if (ValoreTroppoElevato())
        return;
    LeggiVideo();
    if (SalvaRigaTributi(aperto_, aperto_.ArticoloCorrente,
                         TotaliDelleRighe(QStringLiteral("LA LIQUIDAZIONE NON E' STATA SALVATA"), aperto_.modello)) !=
        0)
        return; // refused and shown: the lines stay on screen for another try
    // A stored duty row changes the header's duty total, whatever way the header is left.
    aperto_.RigheArticoliScritte = true;
    // Lowered before Unload: the row is stored and Form_Unload must not release it.
    rigaPresa_ = false;
    Unload();
}

} // namespace editor
