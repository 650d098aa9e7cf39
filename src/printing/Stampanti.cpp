/*
 * Runs a modal window that pairs documents with printers, one line of controls for each stored
 * pairing. Form_Load opens the pairing table, takes the installed printers into elenco_, then
 * builds and fills the lines; MostraColonneSistema then shows the boxes of one of the two views,
 * and Conferma collects the lines and stores them. Line k of the screen, counted from 1, belongs
 * to righe_[k - 1], while control index 0 holds hidden templates. A combo's list index is also an
 * index into elenco_, so that list must be read before the lines and stay unchanged while the
 * window is open. A double click on a line's font opens a list panel, which closes itself when it
 * loses the focus.
 */
#include "printing/Stampanti.h"

#include "shared/accesso/StampanteCorrente.h"
#include "printing/Documenti.h"
#include "printing/Motore.h"
#include "printing/dati/TabellaStampanti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Posizione.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QFontDatabase>

#include <algorithm>

namespace printing {

namespace {

const QString kSezioneStampe = QStringLiteral("STAMPE");
// Shown only when a pairing has no font value at all; a font stored as an empty string is shown
// empty.
const QString kFontNullo = QStringLiteral("Roman 10cpi");
const QString kTitoloW95 = QStringLiteral("Tipo di Caratteri");
const QString kTitoloWNT = QStringLiteral("in Qualità    |   modulo Singolo");
constexpr int kPrimaRiga = 360;
constexpr int kPassoRiga = 380;
constexpr int kAltezzaCasella = 330;
constexpr int kRigheVisibili = 13;
constexpr int kLarghezzaFinestra = 9105;
constexpr int kAltezzaFinestra = 6075;

// The columns of a line: place and limit of each box (index-0 templates and every line alike).
struct Colonna {
    int left;
    int width;
    // A length of 0 marks the columns that are not text boxes; only PreparaCasella reads the
    // length and the alignment.
    int maxLength;
    int alignment;
};
constexpr Colonna kDocumento{90, 1770, 0, forms::vbLeftJustify};
constexpr Colonna kStampante{1890, 3240, 0, forms::vbLeftJustify};
constexpr Colonna kChiedi{5220, 285, 1, forms::vbCenter};
constexpr Colonna kFont{5670, 2265, 0, forms::vbLeftJustify};
// This column and the next lie inside the span of the font column (5670 to 7935), so the two sets
// must not be visible together. MostraColonneSistema sees to that.
constexpr Colonna kQualita{6075, 300, 1, forms::vbCenter};
constexpr Colonna kSingolo{7200, 300, 1, forms::vbCenter};
constexpr Colonna kRighe{8010, 465, 3, forms::vbRightJustify};
constexpr Colonna kOffset{8595, 390, 2, forms::vbRightJustify};

// When two documents of the column read alike once cut ("BOLLA DI…" twice), every document is cut
// in the middle instead, so that each keeps the last words that tell it apart: one cut, one font
// for the column.
void TenutiDistinti(const std::vector<forms::Label*>& colonna)
{
    // Two labels clash when their captions differ but their cut texts are equal. Documents with
    // identical captions do not count, since no cut could tell them apart.
    bool simili = false;
    for (forms::Label* l : colonna)
        if (l->Cut())
            for (forms::Label* altro : colonna)
                simili = simili || (altro != l && altro->Caption() != l->Caption() && altro->Shown() == l->Shown());
    // One cut for the whole column.
    if (simili)
        for (forms::Label* l : colonna)
            l->setCutInTheMiddle(true);
}

// Index 0 is raised to 1, so the templates share the place of the first line: k = 0 and k = 1 give
// 360, k = 3 gives 360 + 2 * 380 = 1120.
int TopRiga(int k) { return kPrimaRiga + (std::max(k, 1) - 1) * kPassoRiga; }

forms::Twips Posto(const Colonna& c, int k) { return {c.left, TopRiga(k), c.width, kAltezzaCasella}; }

void PreparaCasella(forms::TextBox& t, const Colonna& c)
{
    t.setFont(QStringLiteral("Courier New"), 9);
    t.setBackColor(shared::palette::SfondoCasella);
    t.setMaxLength(c.maxLength);
    t.setAlignment(c.alignment);
}

} // namespace

// The match is exact, so a code in other case or with added spaces counts as unknown and gets the
// generic document's index. Callers can therefore use the result as an index without testing it.
int IndiceDocumentoCodice(const QString& codice)
{
    const qsizetype i = documenti.CodiciDocumento.indexOf(codice);
    return i < 0 ? DocGenerico : int(i);
}

QStringList ElencoFontStampante()
{
    QStringList famiglie;
    const QString limite = QStringLiteral("zzzzzzzzz");
    // The comparison goes by character code and not by the user's language, so a family whose name
    // begins with a character beyond "z" is left out.
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(f) && f < limite && !famiglie.contains(f))
            famiglie << f;
    std::sort(famiglie.begin(), famiglie.end()); // by character code
    // Added after the sort so that the blank entry surely has index 0, the one ScegliFont falls
    // back on.
    famiglie.prepend(QStringLiteral(" "));
    return famiglie;
}

// The window's own keys are declared here: Return goes to the next control, and the Up and Down
// arrows move between controls only from a text box. They are suspended while the font list has
// the focus, so that the list can use the same keys itself.
Stampanti::Stampanti()
    : Form(QStringLiteral("Stampanti")), tasti_(shared::TastiFinestra(*this)
                                                    .sospeso([this] { return List1.hasFocus(); })
                                                    .proprie({{forms::vbKeyReturn, 0,
                                                               [this](int) {
                                                                   Spostamento(true);
                                                                   return shared::EsitoTasto::Preso;
                                                               }},
                                                              {forms::vbKeyDown, 0,
                                                               [this](int) {
                                                                   // In a combo box the arrow is handed on to the
                                                                   // control, where it changes the selection instead of
                                                                   // moving the focus.
                                                                   if (!dynamic_cast<forms::TextBox*>(ActiveControl()))
                                                                       return shared::EsitoTasto::AlControllo;
                                                                   Spostamento(true);
                                                                   return shared::EsitoTasto::Preso;
                                                               }},
                                                              {forms::vbKeyUp, 0, [this](int) {
                                                                   if (!dynamic_cast<forms::TextBox*>(ActiveControl()))
                                                                       return shared::EsitoTasto::AlControllo;
                                                                   Spostamento(false);
                                                                   return shared::EsitoTasto::Preso;
                                                               }}}))
{
    setCaption(QStringLiteral(" ABBINAMENTO DELLE STAMPANTI"));
    setBorderStyle(forms::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(forms::RGB(192, 255, 192));
    Move(0, 0, kLarghezzaFinestra, kAltezzaFinestra);

    Label1.add(0, {45, 45, 5010, 255}, QStringLiteral(" Descrizione  Documento |  Stampante abbinata"));
    Label1.add(4, {5085, 45, 540, 255}, QStringLiteral(" Chiedi "));
    Label1.add(3, {5625, 45, 2340, 255}, kTitoloW95);
    Label1.add(1, {7965, 45, 540, 255}, QStringLiteral("Righe"));
    Label1.add(2, {8505, 45, 540, 255}, QStringLiteral("Offset"));
    Label1.forEach([](forms::Label& l) { l.setBackColor(forms::RGB(192, 255, 192)); });
    CreaRiga(0); // the invisible templates

    Option1.add(0, {900, 150, 780, 255}, QStringLiteral("W95"));
    Option1.add(1, {1740, 150, 780, 255}, QStringLiteral("WNT"));
    Label2.setBackColor(forms::RGB(0, 0, 128));
    Label2.setForeColor(forms::vbWhite);
    Label2.setAlignment(forms::vbCenter);
    Label2.setBackStyle(1);
    Picture1.setVisible(false);

    // The columns depend on the option chosen, so each click works them out again.
    Option1.Click = [this](int) { MostraColonneSistema(); };
    cmds_SI.Click = [this] { Conferma(); };
    // ANNULLA pressed with the mouse: the box being left is not checked.
    tasti_.uscita(cmds_NO);
    cmds_NO.Click = [this] {
        // The mark must be set before Unload: the LostFocus handlers test it, and without it a box
        // with a wrong value could take the focus back while the window closes.
        tasti_.segnaSalto(true);
        Unload();
    };
    TxConf.GotFocus = [this](int k) { Casella_GotFocus(TxConf[k]); };
    TxtQ.GotFocus = [this](int k) { Casella_GotFocus(TxtQ[k]); };
    TxtM.GotFocus = [this](int k) { Casella_GotFocus(TxtM[k]); };
    TxtR.GotFocus = [this](int k) { Casella_GotFocus(TxtR[k]); };
    TxtC.GotFocus = [this](int k) { Casella_GotFocus(TxtC[k]); };
    TxConf.LostFocus = [this](int k) { TxConf_LostFocus(k); };
    TxtQ.LostFocus = [this](int k) { TxtQ_LostFocus(k); };
    TxConf.KeyPress = TxtQ.KeyPress =
        TxtM.KeyPress = [](int, int& k) { shared::FiltraTasto(shared::TastiMaiuscole, k); };
    // The kind of key is asked for at each key press, since the user can change view while the
    // window is open.
    TxtR.KeyPress = [this](int, int& k) { shared::FiltraTasto(TastiRighe(), k); };
    TxtC.KeyPress = [](int, int& k) { shared::FiltraTasto(shared::TastiNumeri, k); };
    Combo1.Click = [this](int k) { Combo1_Click(k); };
    lbFont.DblClick = [this](int k) { ScegliFont(k); };
    List1.DblClick = [this] { FontScelto(); };
    List1.KeyDown = [this](int& KeyCode, int) {
        // F2 leaves the list without changing the font. Moving the focus to the line's box is
        // enough to close the panel, because the list's LostFocus hides it.
        if (KeyCode == forms::vbKeyF2) {
            KeyCode = 0;
            TxConf[rigaFont_].SetFocus();
        }
    };
    List1.GotFocus = [this] { Refresh(); };
    List1.LostFocus = [this] { Picture1.setVisible(false); };
}

Stampanti::~Stampanti() = default;

int Stampanti::TastiRighe() const
{
    return vista_ == QLatin1String("W95") ? shared::TastiDecimali : shared::TastiNumeri;
}

// Creates all the controls of line k, both views included; which of them are seen is decided later
// by MostraColonneSistema. The line must exist before anything indexes its controls.
void Stampanti::CreaRiga(int k)
{
    forms::Label& documento = LbDoc.add(k, Posto(kDocumento, k));
    documento.setBackColor(forms::RGB(192, 255, 192));
    documento.setCutAtCharacter(true);
    Combo1.add(k, Posto(kStampante, k), forms::vbComboDropdownList);
    PreparaCasella(TxConf.add(k, Posto(kChiedi, k)), kChiedi);
    forms::Label& font = lbFont.add(k, Posto(kFont, k));
    font.setFont(QStringLiteral("Courier New"), 9);
    font.setBackColor(shared::palette::SfondoCasella);
    font.setBackStyle(1);
    font.setBorderStyle(1);
    PreparaCasella(TxtQ.add(k, Posto(kQualita, k)), kQualita);
    PreparaCasella(TxtM.add(k, Posto(kSingolo, k)), kSingolo);
    PreparaCasella(TxtR.add(k, Posto(kRighe, k)), kRighe);
    PreparaCasella(TxtC.add(k, Posto(kOffset, k)), kOffset);
    // What is pasted passes the filter of the keys.
    for (forms::TextBox* t : {&TxConf[k], &TxtQ[k], &TxtM[k]})
        shared::FiltroCasella(*t, shared::TastiMaiuscole);
    shared::FiltroCasella(TxtC[k], shared::TastiNumeri);
    shared::FiltroCasella(TxtR[k], shared::TastiDecimali);
    // The kind given to FiltroCasella is fixed when the line is created, while this filter calls
    // TastiRighe for each character and so follows the view on display.
    TxtR[k].setCharacterFilter([this](int c) { return shared::FiltraTasto(TastiRighe(), c); });
    if (k == 0)
        for (forms::Control* c : std::initializer_list<forms::Control*>{&LbDoc[0], &Combo1[0], &TxConf[0], &lbFont[0],
                                                                        &TxtQ[0], &TxtM[0], &TxtR[0], &TxtC[0]})
            c->setVisible(false);
}

// The order matters: the table must be open before the pairings are read, and elenco_ must be
// filled before the combos that index it. The option is set last, when the lines it shows and
// hides exist.
void Stampanti::Form_Load()
{
    // Lets the form see the keys before the focused control does; Form_KeyDown and Form_KeyPress
    // depend on it.
    setKeyPreview(true);
    shared::PosizionaMaschera(*this, nullptr, 0);
    tasti_.segnaSalto(false);
    // Cleared first, so that the test below reflects this opening and not the state left by an
    // earlier one.
    shared::tabelleComuni.TabStampantiAperta = false;
    Picture1.setVisible(false);
    shared::ApriTabStampanti();
    if (!shared::tabelleComuni.TabStampantiAperta || !shared::tabelleComuni.RsStampanti) {
        Unload(); // Cancel: no table to show
        return;
    }
    // Any system other than "WNT" starts in the "W95" view.
    vista_ = SistemaOperativo() == QLatin1String("WNT") ? QStringLiteral("WNT") : QStringLiteral("W95");
    setCaption(QStringLiteral(" ABBINAMENTO DELLE STAMPANTI          default = ") +
               printer::printerLabel(printer::currentPrinter()));
    elenco_ = printer::installedPrinters();
    CaricaAbbinamenti();
    Option1[vista_ == QLatin1String("WNT") ? 1 : 0].setValue(true);
    // Called directly as well, so the columns are right even if setting the option raises no
    // click.
    MostraColonneSistema();
}

void Stampanti::CaricaAbbinamenti()
{
    // Setting the combos' index while loading must not look like a user's choice: Combo1_Click
    // does nothing while this flag is set.
    caricando_ = true;
    // The destructor clears the flag however the function is left, an exception included;
    // otherwise the combo check would stay off for as long as the window is open.
    const struct Fine {
        bool& caricando;
        ~Fine() { caricando = false; }
    } fine{caricando_};
    int k = 0;
    for (const AbbinamentoStampante& a : LeggiAbbinamenti()) {
        ++k;
        CreaRiga(k);
        // Pushed in the same pass that creates line k, which keeps righe_[k - 1] and the controls
        // of index k in step.
        righe_.push_back({a.codice, a.stampante});
        LbDoc[k].setCaption(a.documento);
        CaricaElencoStampanti(k, a.stampante);
        TxConf[k].setText(a.chiedi);
        lbFont[k].setCaption(a.font.value_or(kFontNullo));
        TxtQ[k].setText(a.qualita);
        TxtM[k].setText(a.singolo);
        // The code goes through its index and back, so an unlisted code uses the generic
        // document's keys. Conferma builds the key in the same way and writes where this reads.
        const QString chiave = CodiceDocumento(IndiceDocumentoCodice(a.codice));
        TxtR[k].setText(shared::LeggiIni(shared::avvio.PercorsoIni, kSezioneStampe, chiave + QStringLiteral("-Y")));
        TxtC[k].setText(shared::LeggiIni(shared::avvio.PercorsoIni, kSezioneStampe, chiave + QStringLiteral("-X")));
    }
    // Documents named alike up to their last words ("BOLLA DI ESPORTAZIONE - FOGLIO BASE", "... -
    // COMPLEMENTARI") keep the words that tell them apart.
    std::vector<forms::Label*> colonna;
    for (int r = 1; r <= k; ++r)
        colonna.push_back(&LbDoc[r]);
    TenutiDistinti(colonna);
    // More lines than the window holds: the frame and the buttons move down and the window grows.
    const int oltre = std::max(0, k - kRigheVisibili) * kPassoRiga;
    // With 15 lines, two more than fit, the shift is 2 * 380 = 760 and the frame goes from 5535 to
    // 6295. With 13 or fewer the shift is 0.
    Frame1.setTop(5535 + oltre);
    cmds_SI.setTop(5625 + oltre);
    cmds_NO.setTop(5625 + oltre);
    // The client area grows by the lines added; the frame stays around it.
    setHeight(Height() - ScaleHeight() + kAltezzaFinestra + oltre);

    // Six places a line, then the buttons and the font list.
    int indice = 0;
    for (int r = 1; r <= k; ++r)
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&Combo1[r], &TxConf[r], &TxtQ[r], &TxtM[r], &TxtR[r], &TxtC[r]})
            c->setTabIndex(indice++);
    cmds_SI.setTabIndex(indice++);
    cmds_NO.setTabIndex(indice++);
    List1.setTabIndex(indice++);
}

// Fills the combo of line k in the order of elenco_ and selects the stored printer. A stored name
// that matches no single printer gets an extra last item, and a blank one falls back on the
// current printer.
void Stampanti::CaricaElencoStampanti(int k, const QString& stampante)
{
    forms::ComboBox& c = Combo1[k];
    c.Clear();
    // Description and queue: two printers of one model are told apart.
    for (const printer::Printer& p : elenco_)
        c.AddItem(printer::printerLabel(p));
    // The stored queue (or a description one printer alone has), else the current printer.
    const printer::Printer* scelta = printer::findPrinter(elenco_, stampante);
    const QString nome = shared::TrimSpazi(stampante);
    if (!scelta && !nome.isEmpty() && !elenco_.empty()) {
        // A printer gone, or a description several queues share: shown as such, after the
        // installed ones, and kept until the user chooses another.
        const QStringList code = printer::queuesDescribedAs(elenco_, nome);
        c.AddItem(nome + (code.size() > 1
                              ? QStringLiteral(" (AMBIGUA: ") + code.join(QStringLiteral(", ")) + QLatin1Char(')')
                              : QStringLiteral(" (NON INSTALLATA)")));
        // The extra item's index equals elenco_.size(): with 3 printers it is 3, while real ones
        // are 0 to 2. Combo1_Click, ScegliFont and Conferma recognise it by this bound, so nothing
        // may be added before it.
        c.setListIndex(int(elenco_.size()));
        return;
    }
    if (!scelta)
        scelta = printer::findPrinter(elenco_, printer::currentPrinter().port);
    // The pointer difference gives the index, which requires findPrinter to return an element of
    // elenco_ itself and not a copy. With no printer found, nothing is selected.
    c.setListIndex(scelta ? int(scelta - elenco_.data()) : -1);
}

// A queue without a driver chosen for a document printed on the printer (output W): it receives the
// program's PDF as it is, which a printer that reads no PDF prints as text. The user is told.
void Stampanti::Combo1_Click(int k)
{
    const int scelta = Combo1[k].ListIndex();
    // Leaves out the filling of the lines, the template line, an empty selection and the extra
    // item for a printer that is not installed, which has no entry in elenco_.
    if (caricando_ || k < 1 || k > NumeroRighe() || scelta < 0 || scelta >= int(elenco_.size()))
        return;
    const QString codice = CodiceDocumento(IndiceDocumentoCodice(righe_[size_t(k - 1)].codice));
    const QString uscita = shared::LeggiIni(shared::avvio.PercorsoIni, kSezioneStampe, codice + QStringLiteral("DW"));
    // With these two outputs the warning does not apply; any other value, a missing one included,
    // goes on to the check of the queue.
    if (uscita == QLatin1String("D") || uscita == QLatin1String("P"))
        return;
    const printer::QueueState coda = printer::printerQueueState(elenco_[size_t(scelta)].port);
    if (!coda.raw)
        return;
    // The message only informs: the printer chosen stays selected.
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(TestoCodaSenzaDriver(coda.shown, codice), forms::vbOKOnly + forms::vbExclamation,
                      QStringLiteral("ABBINAMENTO DELLE STAMPANTI"));
}

void Stampanti::MostraColonneSistema()
{
    // The option buttons decide the view; vista_ keeps the result for TastiRighe and for the
    // callers of Vista.
    vista_ = Option1[0].Value() ? QStringLiteral("W95") : QStringLiteral("WNT");
    const bool w95 = vista_ == QLatin1String("W95");
    // Starts from 1 so that the templates stay hidden. Hidden boxes keep their contents, and
    // Conferma stores the values of both views whichever is on display.
    for (int k = 1; k <= NumeroRighe(); ++k) {
        lbFont[k].setVisible(w95);
        TxtQ[k].setVisible(!w95);
        TxtM[k].setVisible(!w95);
    }
    Label1[3].setCaption(w95 ? kTitoloW95 : kTitoloWNT);
}

void Stampanti::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void Stampanti::Form_KeyPress(int& KeyAscii)
{
    // Return has already served as a move in KeyDown; clearing the character keeps it from also
    // reaching the control that now has the focus.
    if (KeyAscii == shared::ChrInvio)
        KeyAscii = 0;
}

// The table stays open for the whole life of the window, since Conferma writes to it before
// unloading.
void Stampanti::Form_Unload(int&) { shared::ChiudiTabStampanti(); }

void Stampanti::Spostamento(bool avanti)
{
    // The second argument asks for the backward direction, hence the negation. When there is no
    // next control the focus stays where it is.
    if (forms::Control* prossimo = nextInTabOrder(ActiveControl(), !avanti))
        prossimo->SetFocus();
}

void Stampanti::Casella_GotFocus(forms::TextBox& box)
{
    // Selecting the whole text lets the next key replace it, which suits boxes of one to three
    // characters. After ANNULLA it is skipped.
    if (!tasti_.saltaControllo())
        shared::SelezionaTesto(box);
}

void Stampanti::TxConf_LostFocus(int k)
{
    if (tasti_.saltaControllo())
        return;
    const QString t = TxConf[k].Text();
    // Exactly "S" or "N" is required, and an empty box is refused too: the focus comes back
    // without a message.
    if (t != QLatin1String("S") && t != QLatin1String("N"))
        TxConf[k].SetFocus();
}

void Stampanti::TxtQ_LostFocus(int k)
{
    if (tasti_.saltaControllo())
        return;
    const QString t = shared::TrimSpazi(TxtQ[k].Text());
    // Unlike the box that asks for the printer, this one may stay blank; any other value gives a
    // message and brings the focus back.
    if (t.isEmpty() || t == QLatin1String("S") || t == QLatin1String("N"))
        return;
    shared::messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("STAMPA IN QUALITA' ERRATO"));
    TxtQ[k].SetFocus();
}

void Stampanti::ScegliFont(int k)
{
    // The panel is shared by all the lines, so the line that opened it is remembered for
    // FontScelto and for the F2 key.
    rigaFont_ = k;
    const int scelta = Combo1[k].ListIndex();
    // The line's printer is selected only if it is an installed one; with the extra item the
    // selection is left as it was.
    if (scelta >= 0 && scelta < int(elenco_.size()))
        printer::SelezionaStampante(elenco_[size_t(scelta)].port);
    Label2.setCaption(LbDoc[k].Caption().toUpper() + QLatin1Char('\n') + Combo1[k].Text().toUpper());
    List1.Clear();
    const QStringList fonts = ElencoFontStampante();
    for (const QString& f : fonts)
        List1.AddItem(f);
    const qsizetype scelto = fonts.indexOf(lbFont[k].Caption());
    // A font missing from the list gives -1 and selects the blank entry, so the list opens with a
    // selection in either case.
    List1.setListIndex(scelto > 0 ? int(scelto) : 0);
    // The panel must be visible before its list is given the focus, since a hidden control cannot
    // receive it.
    Picture1.setVisible(true);
    List1.SetFocus();
}

void Stampanti::FontScelto()
{
    const int i = List1.ListIndex();
    if (i < 0)
        return;
    lbFont[rigaFont_].setCaption(shared::TrimSpazi(List1.List(i)));
    // Moving the focus also closes the panel, through the list's LostFocus.
    TxConf[rigaFont_].SetFocus();
}

// Gathers all the lines first, then writes the offsets and last the pairings. The window closes
// only if the pairings were written; otherwise it stays open with what the user entered.
void Stampanti::Conferma()
{
    std::vector<AbbinamentoStampante> abbinamenti;
    for (int k = 1; k <= NumeroRighe(); ++k) {
        const Riga& riga = righe_[size_t(k - 1)];
        // The queue chosen: what identifies the printer.
        const int scelta = Combo1[k].ListIndex();
        // With no selection, or with the extra item of a printer not installed, the stored name
        // goes back unchanged. The combo's text is never used, as it carries the added remark.
        const QString stampante =
            scelta >= 0 && scelta < int(elenco_.size()) ? elenco_[size_t(scelta)].port : riga.stampante;
        // The values are given by position, so their order must follow the fields of
        // AbbinamentoStampante.
        abbinamenti.push_back(
            {riga.codice, stampante, QString(), TxConf[k].Text(), lbFont[k].Caption(), TxtQ[k].Text(), TxtM[k].Text()});
    }
    // The lines' offsets go to the settings file first, outside the pairings' transaction: a
    // failure is said once, before the table is held.
    QString problema;
    for (int k = 1; k <= NumeroRighe(); ++k) {
        const QString chiave = CodiceDocumento(IndiceDocumentoCodice(righe_[size_t(k - 1)].codice));
        // For each line the rows box goes to the "-Y" key and the offset box to "-X", the same
        // pairing used when loading.
        for (const auto& [suffisso, casella] :
             {std::pair{QStringLiteral("-Y"), &TxtR[k]}, std::pair{QStringLiteral("-X"), &TxtC[k]}}) {
            const QString p = shared::ScriviIniSenzaAvviso(shared::avvio.PercorsoIni, kSezioneStampe, chiave + suffisso,
                                                           shared::NullNum(casella->Text()));
            // Only the first problem is kept, while the loop still tries the remaining keys.
            if (problema.isEmpty())
                problema = p;
        }
    }
    // A failed offset is reported but does not stop the pairings from being written. Likewise,
    // offsets already saved stay saved if the pairings then fail.
    if (!problema.isEmpty())
        shared::AvvisoIni(problema);
    const bool scritti = ScriviAbbinamenti(abbinamenti);
    if (scritti)
        Unload();
}

void MostraStampanti()
{
    // A local object is enough, because a modal Show returns only after the window has closed.
    Stampanti finestra;
    finestra.Show(forms::vbModal);
}

} // namespace printing
