/*
 * Edits the simplified-procedure fields of the open model's header record in a modal window of ten
 * numbered boxes. Loading opens the series table and copies the record into the boxes. Leaving a
 * box runs ControllaCampo, which leaves its verdict in the shared NumeroErrore; a failure shows a
 * message and moves the focus. F4 on the series lists registers, and the choice comes back through
 * the shared CodiceRicerca. CONFERMA copies the boxes into the record, USCITA puts the old series
 * back. Since focus events drive the checks, atteso_, chiusuraInCorso_ and the skip mark of tasti_
 * hold them off during the window's own focus moves.
 */
#include "platform/os/columns.h"
#include "editor/GesPS.h"
#include "shared/finestre/RigheCaselle.h"

#include "editor/dati/LettureProcedura.h"
#include "model/Campi.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "platform/dao_values/dao_values.h"
#include "platform/os/traccia.h"
#include "shared/servizi/Orologio.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Forzatura.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"

#include <QWidget>
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <cmath>

namespace editor {

using shared::messaggi;

namespace {

constexpr int MaxRegistri = 100;

// The numeric value of a box (0 for a blank or non-numeric text).
double Valore(const QString& testo)
{
    double n = 0;
    shared::LeggiNumero(shared::NullNum(shared::TrimSpazi(testo)), n);
    return n;
}

// Padded with blanks on the right to `n`; a longer text is not cut.
QString Allunga(const QString& testo, int n) { return os::padColumns(testo, n); }

// An empty text gives false, so a missing day, month or year cannot pass for a number in
// DataRegistroPS.
bool SoloCifre(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

struct CasellaPS {
    forms::Twips posto;
    int massimo;
    int tasti;
    bool visibile;
};

// Entry 0 is a filler, so that the index is the box number used by Txt, ControllaCampo and
// NumeroErrore. Hidden boxes are still filled by PopolaCampi and stored by Conferma, so their
// record values survive the round trip.
const CasellaPS CasellePS[11] = {
    {},
    {{3330, 105, 375, 360}, 1, shared::TastiMaiuscole, false}, // BolDFS
    {{2850, 105, 375, 360}, 1, shared::TastiMaiuscole, true},  // boxes A/C/T
    {{3750, 105, 735, 360}, 5, shared::TastiNumeri, false},    // protocol
    {{4530, 105, 495, 360}, 3, shared::TastiNumeri, false},    // its progressive
    {{930, 525, 1500, 360}, 9, shared::TastiMaiuscole, true},  // register series
    {{2835, 525, 960, 360}, 6, shared::TastiNumeri, true},     // register number
    {{4230, 525, 420, 360}, 2, shared::TastiNumeri, true},     // day
    {{4680, 525, 420, 360}, 2, shared::TastiNumeri, true},     // month
    {{5130, 525, 690, 360}, 4, shared::TastiNumeri, true},     // year
    {{930, 945, 4890, 360}, 35, shared::TastiMaiuscole, true}, // real consignee
};

struct Didascalia {
    forms::Twips posto;
    const char* testo;
};
const Didascalia Didascalie[] = {
    {{120, 150, 2700, 255}, "Riqusdro (A/C/T=sia A che C)"},
    {{120, 570, 780, 255}, "Registro"},
    {{2520, 570, 300, 255}, "N."},
    {{3870, 570, 330, 255}, "del"},
    {{120, 990, 780, 255}, "Dst."},
};

} // namespace

// The header's sizes must be set before Load, because Form_Load places the window by them. Loading
// apart from showing lets the series table be tried first: if it did not open, the window is
// unloaded without having been shown. After CONFERMA or USCITA the window has already unloaded
// itself, hence the Loaded test.
void MostraProceduraSemplificata(const forms::Form& testata, model::ModelloAperto& aperto)
{
    GesPS finestra(aperto);
    finestra.AltezzaTestata = testata.Height();
    finestra.LarghezzaTestata = testata.Width();
    finestra.Load();
    if (shared::tabelleComuni.TabSerieAperta)
        finestra.Show(forms::vbModal);
    if (finestra.Loaded())
        finestra.Unload();
}

QDate DataRegistroPS(const QString& giorno, const QString& mese, const QString& anno)
{
    const QString g = shared::TrimSpazi(giorno), m = shared::TrimSpazi(mese), a = shared::TrimSpazi(anno);
    if (!SoloCifre(g) || !SoloCifre(m) || !SoloCifre(a) || a.size() == 3)
        return QDate();
    // One or two digits below 30 go to 2000, the others to 1900: "5" gives 2005, "29" gives 2029,
    // "30" gives 1930. Three digits were refused above.
    int y = a.toInt();
    if (a.size() <= 2)
        y += y < 30 ? 2000 : 1900;
    // QDate itself refuses impossible days: 31, 2, 2021 gives an invalid date.
    return QDate(y, m.toInt(), g.toInt());
}

QString TitoloPrincipalePS(const QString& ditta, qint32 chiave, bool cumulativa, const QDate& oggi)
{
    return QStringLiteral("(") + ditta +
           (cumulativa ? QStringLiteral(")  EXPORT - TESTATA CUMULATIVA N. ")
                       : QStringLiteral(")  EXPORT - TESTATA BOLLA N. ")) +
           QString::number(chiave) + QString(40, QLatin1Char(' ')) + shared::DataEstesa(oggi);
}

GesPS::GesPS(model::ModelloAperto& aperto)
    : Form(QStringLiteral("GesPS")), aperto_(aperto),
      tasti_(shared::TastiFinestra(*this, 2, 10, [this](int i) -> forms::Control& { return Txt[i]; })
                 .invio(shared::Invio::UltimaTab)
                 .casa()
                 .ricerca([this] { RicercaCampo(); })
                 .fermata([this](int i) { return Txt[i].Visible(); })
                 // The way back is the key's Shift, not the move's: Up is no move back for the
                 // check of the box left.
                 .dopoPasso([this] { shared::tastiera.DirezioneIndietro = (tasti_.Shift() & forms::vbShiftMask) != 0; })
                 .proprie({{shared::QualsiasiTasto, shared::QualsiasiShift, [this](int KeyCode) {
                                // Outside the boxes only F4 acts; Enter there presses no button.
                                if (CasellaAttiva() || KeyCode == forms::vbKeyF4)
                                    return shared::EsitoTasto::Prosegui;
                                return KeyCode == forms::vbKeyReturn ? shared::EsitoTasto::Preso
                                                                     : shared::EsitoTasto::AlControllo;
                            }}}))
{
    tasti_.imposta(1);
    setCaption(QStringLiteral("PROCEDURA  SEMPLIFICATA"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(shared::palette::SfondoDettaglio);
    Move(0, 0, 6060, 2325);

    int k = 0;
    for (const Didascalia& d : Didascalie) {
        forms::Label& l = Label1.add(k++, d.posto, QString::fromUtf8(d.testo));
        l.setBackStyle(0);
    }
    for (int i = 1; i <= 10; ++i) {
        const CasellaPS& c = CasellePS[i];
        forms::TextBox& box = Txt.add(i, c.posto);
        box.setMaxLength(c.massimo);
        box.setFont(QStringLiteral("Courier New"), 11.25);
        box.showWholeLength(); // every place of the field shown
        // The search colour is more than decoration: Form_Load copies it into coloriCampo_, and
        // RicercaCampo does nothing on a box without it.
        box.setBackColor(i == 3 || i == 5 ? shared::avvio.ColoreRicerca : shared::palette::SfondoCasella);
        box.setVisible(c.visibile);
    }
    List1.setFont(QStringLiteral("Courier New"), 8.25);
    List1.setVisible(false);
    CmdS.add(0, {930, 1425, 2400, 375}, QStringLiteral("&CONFERMA"));
    CmdS.add(1, {3420, 1425, 2400, 375}, QStringLiteral("&USCITA"));
    TabOrder({&Txt[1], &Txt[2], &Txt[3], &Txt[4], &Txt[5], &Txt[6], &Txt[7], &Txt[8], &Txt[9], &Txt[10], &CmdS[0],
              &CmdS[1], &List1});

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    // The lookup works on the current box of tasti_, which Txt_GotFocus has set, so the index of
    // the double-clicked box is not needed.
    Txt.DblClick = [this](int) { RicercaCampo(); };
    // A button pressed with the mouse: the box being left is not checked.
    tasti_.uscita(CmdS[0]).uscita(CmdS[1]);
    // The confirm button is the target after a forced error. Its arrival ends the wait; with
    // atteso_ still set, the boxes would go on being left unchecked.
    CmdS.GotFocus = [this](int i) {
        if (atteso_ == &CmdS[i])
            atteso_ = nullptr;
    };
    CmdS.Click = [this](int i) { i == 0 ? Conferma() : Uscita(); };
    List1.GotFocus = [this] { List1_GotFocus(); };
    List1.DblClick = [this] { List1_Scegli(); };
    List1.LostFocus = [this] { List1_LostFocus(); };
}

GesPS::~GesPS() = default;

// An early return leaves the boxes unfilled; MostraProceduraSemplificata tests the same flag and
// then does not show the window.
void GesPS::Form_Load()
{
    shared::ApriTabSerie();
    if (!shared::tabelleComuni.TabSerieAperta)
        return;
    // The two lengths lay out the rows of the register list, and the first also cuts the code back
    // out of the chosen row.
    const QPair<int, int> lunghezze = LunghezzeSerie();
    lunghezzaCodice_ = lunghezze.first;
    lunghezzaDescrizione_ = lunghezze.second;
    setKeyPreview(true);
    // Sets the window 260 twips in from the right edge and 200 up from the bottom, by the header's
    // size: with a header 12000 wide and this window 6060, the left is 5680.
    Move(LarghezzaTestata - Width() - 260, AltezzaTestata - Height() - 200);
    List1.setVisible(false);
    for (int i = 1; i <= 10; ++i) {
        coloriCampo_[size_t(i)] = Txt[i].BackColor();
        tipoTasti_[size_t(i)] = CasellePS[i].tasti;
        shared::FiltroCasella(Txt[i], tipoTasti_[size_t(i)]);
    }
    PopolaCampi();
}

void GesPS::PopolaCampi()
{
    // An error number left by another window would make Txt_LostFocus skip its checks.
    messaggi.NumeroErrore = 0;
    tasti_.imposta(1);
    for (int i = 1; i <= 10; ++i)
        Txt[i].setText(shared::avvio.Spazio);
    model::RecordTestata& t = aperto_.modello.Testata;
    Txt[1].setText(t.BolDFS.str());
    // The default of the boxes concerned goes into the record at once.
    if (t.BolRiqSemplificata.vuoto())
        t.BolRiqSemplificata = t.Bol01Transito.at(0) == QLatin1Char('T') ? "C" : "A";
    Txt[2].setText(t.BolRiqSemplificata.str());
    Txt[3].setText(QString::number(t.BolProtocollo));
    Txt[4].setText(QString::number(t.BolProtocolloPrg));
    Txt[5].setText(t.BolSeriePS);
    // Kept for Uscita, because checking box 5 writes into the record before anything is confirmed.
    serieIniziale_ = t.BolSeriePS;
    Txt[6].setText(QString::number(t.BolNumeroPS));
    const QString data = shared::TestoData(t.BolDataPS);
    if (data.isEmpty()) {
        // A date never set shows blank.
        Txt[7].setText(QStringLiteral("  "));
        Txt[8].setText(QStringLiteral("  "));
        Txt[9].setText(QStringLiteral(" "));
    } else {
        // The cuts need two-digit day and month, each followed by one separator: 05/03/2021 gives
        // 05, 03 and 2021.
        Txt[7].setText(data.mid(0, 2));
        Txt[8].setText(data.mid(3, 2));
        Txt[9].setText(data.mid(6, 4));
    }
    if (!t.BolDestinatarioPS.vuoto())
        Txt[10].setText(t.BolDestinatarioPS.trimmed());
}

// With BolAWB1 filled the consignee is required (see box 10 in ControllaCampo), so the focus
// starts there; otherwise the window is ready to be confirmed.
void GesPS::Form_Activate()
{
    tasti_.segnaSalto(false);
    chiusuraInCorso_ = false;
    if (!aperto_.modello.Testata.BolAWB1.vuoto())
        Txt[10].SetFocus();
    else
        CmdS[0].SetFocus();
}

// Counterpart of the opening in Form_Load.
void GesPS::Form_Unload(int&) { shared::ChiudiTabSerie(); }

// The boxes share the array's name, so the name alone tells a box from a button or the list. No
// active control counts as outside the boxes.
bool GesPS::CasellaAttiva() const
{
    const forms::Control* c = ActiveControl();
    return c && c->Name() == QLatin1String("Txt");
}

void GesPS::Txt_GotFocus(int Index)
{
    // While the focus is on its way to atteso_, boxes passed through are ignored; reaching the
    // awaited one ends the wait and goes on as a normal entry.
    if (atteso_) {
        if (atteso_ != &Txt[Index])
            return;
        atteso_ = nullptr;
    }
    if (chiusuraInCorso_ || tasti_.saltaControllo())
        return;
    // Clearing the error here arms the check for when this box is left.
    messaggi.NumeroErrore = 0;
    tasti_.imposta(Index);
    shared::SelezionaTesto(Txt[Index]);
}

void GesPS::Txt_LostFocus(int Index)
{
    // The tests run in this order: a focus move under way stops everything, then the skip mark is
    // used up by this one exit, then a closing window or an error still open prevents a new check.
    if (atteso_)
        return;
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    if (chiusuraInCorso_ || messaggi.NumeroErrore > 0)
        return;
    ControllaCampo(Index);
    if (messaggi.NumeroErrore == 0)
        return;
    tasti_.senzaControllo([this] { MostraErrore(); });
    // Yes can come from box 10 alone, the other messages having just an OK button.
    if (messaggi.RispostaMsgBox == forms::vbYes) {
        // A forced error: moving back, or on to the box before it, the focus stays where it went.
        if (tasti_.corrente() == messaggi.NumeroErrore - 1 || shared::tastiera.DirezioneIndietro)
            return;
        atteso_ = &CmdS[0];
        CmdS[0].SetFocus();
        return;
    }
    // The number is read after the message, since MostraErrore may have changed it from 9 to 7.
    // The target is noted before SetFocus, so that the focus events it raises find it.
    atteso_ = &Txt[messaggi.NumeroErrore];
    Txt[messaggi.NumeroErrore].SetFocus();
}

// The box counts as wrong until proved valid: NumeroErrore holds its number during the check and
// goes back to 0 on success.
void GesPS::ControllaCampo(int Index)
{
    messaggi.NumeroErrore = Index;
    const QString testo = shared::TrimSpazi(Txt[Index].Text());
    bool valido = true;
    switch (Index) {
    case 2: valido = testo == QLatin1String("C") || testo == QLatin1String("A") || testo == QLatin1String("T"); break;
    case 5: {
        model::RecordTestata& t = aperto_.modello.Testata;
        // The record takes the typed series even if the lookup then refuses it; Uscita relies on
        // serieIniziale_ to undo this.
        t.BolSeriePS = testo;
        try {
            valido = !shared::SeriePSInesistente(t.BolSeriePS);
        } catch (const dao::Error& e) {
            shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"), e);
            valido = false; // the box stays in error
        }
        break;
    }
    // Day and month get just an upper limit here, and a blank counts as 0. 31 and 02 both pass,
    // and the year box then refuses the date as a whole.
    case 7: valido = Valore(testo) < 32; break;
    case 8: valido = Valore(testo) <= 12; break;
    case 9: {
        const QString g = shared::TrimSpazi(Txt[7].Text()), m = shared::TrimSpazi(Txt[8].Text());
        // Three blanks mean no date and pass; a partly filled date fails.
        valido = (g.isEmpty() && m.isEmpty() && testo.isEmpty()) || DataRegistroPS(g, m, testo).isValid();
        break;
    }
    case 10: valido = !testo.isEmpty() || aperto_.modello.Testata.BolAWB1.vuoto(); break;
    default: break; // boxes 1, 3, 4 and 6 always pass
    }
    if (valido)
        messaggi.NumeroErrore = 0;
}

void GesPS::MostraErrore()
{
    const int n = messaggi.NumeroErrore;
    const QString titolo = QStringLiteral("SARVEL - ERRORE N. ") + QString::number(n);
    QString testo;
    switch (n) {
    case 2: testo = QStringLiteral("INDICARE I RIQUADRI INTERESSATI A/C/T=A e C"); break;
    case 5: testo = QStringLiteral("REGISTRO PROC. SEMPLIFICATA INESISTENTE"); break;
    case 7: testo = QStringLiteral("GIORNO ERRATO"); break;
    case 8: testo = QStringLiteral("MESE ERRATO"); break;
    case 9: testo = QStringLiteral("DATA ERRATA"); break;
    case 10:
        messaggi.TestoMessaggio = shared::TestoForzatura(QStringLiteral("DESTINATARIO REALE NON IMPOSTATO"));
        // The one error that can be forced: the answer goes back to Txt_LostFocus in
        // RispostaMsgBox.
        messaggi.RispostaMsgBox = forms::MsgBox(messaggi.TestoMessaggio, forms::vbYesNo | forms::vbCritical,
                                                QStringLiteral("SARVEL - ERRORE (10)"));
        return;
    default: return;
    }
    messaggi.RispostaMsgBox = forms::MsgBox(testo, forms::vbOKOnly | forms::vbCritical, titolo);
    if (n == 9)
        messaggi.NumeroErrore = 7; // back to the day
}

void GesPS::RicercaCampo()
{
    const int n = tasti_.corrente();
    if (n < 1 || n > 10 || coloriCampo_[size_t(n)] != shared::avvio.ColoreRicerca)
        return;
    // The list is about to take the focus, and the half-typed series must not be checked on the
    // way out.
    tasti_.segnaSalto(true);
    // List1_LostFocus writes this value back into box 5, so leaving the list without a choice
    // restores the text that was there.
    shared::ricerche.CodiceRicerca = Txt[n].Text();
    shared::ricerche.DescrizioneRicerca.clear();
    if (n != 5)
        return;
    PopolaRegistri();
    if (contatoreRegistri_ > 0) {
        List1.setWidth(Width() - List1.Left() - 100);
        List1.setVisible(true);
        List1.SetFocus();
    }
}

void GesPS::PopolaRegistri()
{
    const bool perGruppo = !shared::TrimSpazi(Txt[5].Text()).isEmpty();
    QString gruppo;
    if (perGruppo) {
        // The group of the series last accepted, not of the text being typed.
        try {
            if (shared::SeriePSInesistente(aperto_.modello.Testata.BolSeriePS))
                return;
            // GruppoScaricoSerie takes no series: it depends on the SeriePSInesistente call just
            // before it.
            gruppo = shared::TrimSpazi(shared::GruppoScaricoSerie());
        } catch (const dao::Error& e) {
            shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"), e);
            return;
        }
    }
    QVector<RegistroPS> righe;
    try {
        righe = RegistriCarico(perGruppo, gruppo, MaxRegistri);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        righe.clear(); // a list that cannot be read is an empty list
    }
    QStringList voci;
    // Padding the code to a fixed width lets List1_Scegli cut it by position: with a length of 9,
    // "AB" takes 9 places and the dash is the tenth.
    for (const RegistroPS& r : righe)
        voci << Allunga(r.first, lunghezzaCodice_) + QLatin1Char('-') + Allunga(r.second, lunghezzaDescrizione_);
    List1.setItems(voci, true);
    contatoreRegistri_ = int(voci.size());
}

void GesPS::List1_GotFocus()
{
    if (List1.ListCount() == 0)
        return;
    List1.setListIndex(0);
    const QString testo = shared::TrimSpazi(Txt[5].Text());
    if (testo.isEmpty())
        return;
    // Selects the first row beginning with the text of box 5, upper and lower case being distinct;
    // without a match the first row stays selected.
    for (int i = 0; i < List1.ListCount(); ++i)
        if (List1.List(i).left(testo.size()) == testo) {
            List1.setListIndex(i);
            return;
        }
}

// The code must be in CodiceRicerca before the focus moves, because SetFocus sets off
// List1_LostFocus, which hides the list and fills the box. With no row selected the original text
// comes back.
void GesPS::List1_Scegli()
{
    const int i = List1.ListIndex();
    if (i >= 0)
        shared::ricerche.CodiceRicerca = List1.List(i).left(lunghezzaCodice_);
    Txt[5].SetFocus();
}

void GesPS::List1_LostFocus()
{
    List1.setVisible(false);
    Txt[5].setText(shared::ricerche.CodiceRicerca);
}

void GesPS::Form_KeyDown(int& KeyCode, int Shift)
{
    // The register list has the keys: Enter takes its register, nothing else acts.
    if (List1.Visible()) {
        if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            List1_Scegli();
        }
        return;
    }
    tasti_.KeyDown(KeyCode, Shift);
}

void GesPS::Form_KeyPress(int& KeyAscii)
{
    if (List1.Visible())
        return;
    // Enter has already been dealt with in Form_KeyDown, so its character is dropped.
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0;
        return;
    }
    if (!CasellaAttiva())
        return;
    const int i = ActiveControl()->Index();
    if (i < 1 || i > 10)
        return;
    // The filter comes before the advance, so that AvanzaCampo acts on a key that has gone through
    // it.
    shared::FiltraTasto(tipoTasti_[size_t(i)], KeyAscii, Txt[i]);
    shared::AvanzaCampo(Txt[i], KeyAscii);
}

void GesPS::Conferma()
{
    // Raised first, so that focus changes during the closing start no check.
    chiusuraInCorso_ = true;
    model::RecordTestata& t = aperto_.modello.Testata;
    t.BolDFS = Txt[1].Text();
    t.BolRiqSemplificata = Txt[2].Text();
    t.BolProtocollo = qint16(std::lround(Valore(Txt[3].Text())));
    t.BolProtocolloPrg = qint16(std::lround(Valore(Txt[4].Text())));
    t.BolSeriePS = Txt[5].Text();
    t.BolNumeroPS = qint32(std::lround(Valore(Txt[6].Text())));
    const QDate data = DataRegistroPS(Txt[7].Text(), Txt[8].Text(), Txt[9].Text());
    // A blank date is stored as DataZero, and PopolaCampi shows a date without text as blanks.
    t.BolDataPS = data.isValid() ? data : model::campi::DataZero();
    t.BolDestinatarioPS = shared::TrimSpazi(Txt[10].Text());
    if (forms::Form* principale = forms::startupForm())
        principale->setCaption(TitoloPrincipalePS(shared::avvio.DittaCorrente, aperto_.modello.ChiaveModello,
                                                  aperto_.ModelloCumulativo == QLatin1String("S"), shared::Oggi()));
    Unload();
}

// Puts back just the series, the one field the checks write; a default that PopolaCampi gave to
// BolRiqSemplificata stays. The flag matters here too: a check of box 5 during the unloading would
// write the typed series over the restored one.
void GesPS::Uscita()
{
    chiusuraInCorso_ = true;
    aperto_.modello.Testata.BolSeriePS = serieIniziale_;
    Unload();
}

} // namespace editor
