/*
 * Builds and drives the window that edits one article of a customs model at a time. Loading opens
 * the article, duty and attached-document tables, then CaricaSingolo clears the boxes, reads the
 * stored row into the shared ModelloAperto record and lets MostraSingolo add defaults and fill the
 * boxes; LeggiVideo copies the boxes back into the record. Each focus change runs through
 * Txt_LostFocus, which checks the box left, and Txt_GotFocus, which may open the packages or
 * invoice window. Flags such as RitornoDaRicerca, ColliInCorso and NumeroErrore stop those steps
 * while another window or an error is in hand, so they must be raised and cleared around each such
 * call.
 */
#include "editor/FexCorpo.h"
#include "editor/DidascalieArticolo.h"
#include "platform/os/columns.h"

#include "details/GesColli.h"
#include "editor/dati/ArticoliDati.h"
#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/finestre/ColorBk.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/finestre/Fsalta.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/Separatore.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Tasti.h"
#include "tariff/TaricCli.h"

#include <QLineEdit>

namespace editor {

using shared::messaggi;

namespace {

// The red byte is the lowest one in these colour values, so pure red is 0x0000FF and not 0xFF0000.
constexpr unsigned ColoreMarcatore = 0x0000FF; // RGB(255,0,0)
constexpr double FontNormale = 11;
constexpr double FontCompresso = 7.5;
const QString Courier = QStringLiteral("Courier New");

// One caption of the form. The index is also its place in Lbl, and the text is UTF-8.
struct Etichetta {
    int indice;
    forms::Twips posto;
    const char* testo;
};

// Indexes 0 to 13 are the bordered captions, 14 and 15 the plain letters of box 34's two parts.
// CreaControlli tells them apart by the index alone (below 14 has a border), so a new caption
// cannot simply take number 16.
const Etichetta Etichette[] = {
    {0, {30, 30, 5880, 240}, kDidascalieArticolo[Didascalia31]},
    {1, {5940, 30, 600, 240}, kDidascalieArticolo[Didascalia32]},
    {2, {6540, 30, 2910, 240}, kDidascalieArticolo[Didascalia33]},
    {3, {5940, 600, 1200, 240}, kDidascalieArticolo[Didascalia34]},
    {4, {7140, 600, 1560, 240}, kDidascalieArticolo[Didascalia35]},
    {5, {5940, 1170, 1200, 240}, kDidascalieArticolo[Didascalia37]},
    {6, {7140, 1170, 1560, 240}, kDidascalieArticolo[Didascalia38]},
    {7, {8700, 1170, 1320, 240}, kDidascalieArticolo[Didascalia39]},
    {8, {5940, 1740, 4080, 240}, kDidascalieArticolo[Didascalia40]},
    {9, {6270, 2280, 1740, 210}, kDidascalieArticolo[Didascalia41]},
    {10, {8010, 2280, 2010, 210}, kDidascalieArticolo[Didascalia42]},
    {11, {30, 2310, 6210, 240}, kDidascalieArticolo[Didascalia44]},
    {12, {7680, 2880, 600, 240}, kDidascalieArticolo[DidascaliaMS]},
    {13, {8280, 2880, 1740, 240}, kDidascalieArticolo[Didascalia46]},
    {14, {5940, 840, 150, 300}, "a"},
    {15, {6540, 840, 150, 300}, "b"},
};

// The command buttons from the top of the column (the two arrows side by side first).
struct Comando {
    // The button's index in CmdA, not its position in the column: the rest of the window addresses
    // buttons by this number, as CmdA_Click(9) does for USCITA.
    int indice;
    const char* testo;
};
// The order here is the order on screen. The first button stands at 390 twips and each next one
// 375 lower, so LIQUIDAZIONE, the third, is at 390 + 2 * 375 = 1140. Indexes 1 and 2 are missing
// because the arrows are created apart.
const Comando Comandi[] = {{0, "&CONFERMA"},  {10, "&MENZIONI"}, {3, "&LIQUIDAZIONE"}, {7, "&PIEDE"}, {8, "&TESTATA"},
                           {4, "&INSERISCI"}, {5, "&AGGIUNGI"},  {6, "&ELIMINA"},      {9, "&USCITA"}};

} // namespace

FexCorpo::FexCorpo(model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti)
    : Form(QStringLiteral("FexCorpo")), collegamenti_(collegamenti), aperto_(aperto),
      tasti_(shared::TastiFinestra(*this, 1, CaselleArticolo - 1, [this](int i) -> forms::Control& { return Txt[i]; })
                 .colori()
                 .ricerca([this] { RicercaCampo(); })
                 .comprimi([this] { ComprimiCorrente(); })
                 .salto([this] {
                     // Read before the dialog opens, since the dialog and the jump can both change
                     // which control is active.
                     const bool in42 = ActiveControl() == &Txt[CasPrezzo];
                     // Box 42 chosen while it has the focus gets no focus step: it opens the
                     // invoice window, its only use, as F4 does.
                     if (SaltaRiquadro() && in42 && tasti_.corrente() == CasPrezzo)
                         ApriFattura();
                     // Runs after a cancelled jump too; the box in hand has not changed then.
                     DopoSpostamento();
                 })
                 .fermata([this](int i) { return CampoAttivo(i); })
                 .fuoco([this](int) { DopoSpostamento(); })
                 .proprie({{forms::vbKeyR, shared::QualsiasiShift, [this](int) { return Ripristina(); }},
                           {forms::vbKeyReturn, shared::QualsiasiShift, [this](int) { return NessunaFermata(); }},
                           {forms::vbKeyDown, shared::QualsiasiShift, [this](int) { return NessunaFermata(); }},
                           {forms::vbKeyUp, shared::QualsiasiShift, [this](int) { return NessunaFermata(); }}}))
{
    tasti_.imposta(CasArticolo);
    setCaption(QStringLiteral("BOLLE EXPORT - ARTICOLI"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    // The form sees each key before the box in focus, which Form_KeyDown and Form_KeyPress depend
    // on.
    setKeyPreview(true);
    Move(0, 0, 11730, 4395);
    CreaControlli();
}

FexCorpo::~FexCorpo() = default;

// Runs once, from the constructor, and before any article is known: it sets up controls and
// appearance, while the texts come later from CaricaSingolo.
void FexCorpo::CreaControlli()
{
    // Grey frames: the place of box 36, beside the special-mention code, behind box 37's first
    // part and behind the rows of boxes 31 and 44. None holds data.
    for (forms::TextBox* f : {&Txt_31f, &Txt_44f, &Txt_f2, &Txt_f4, &Txt_f7}) {
        f->setEnabled(false);
        f->setTabStop(false);
        // The frames behind boxes 31 and 44 take the colour of the boxes, so that their borderless
        // lines look like one large box; the other three stay grey.
        f->setBackColor(f == &Txt_31f || f == &Txt_44f ? shared::palette::SfondoCasella : 0xC0C0C0);
    }
    for (const Etichetta& e : Etichette) {
        forms::Label& l = Lbl.add(e.indice, e.posto, QString::fromUtf8(e.testo));
        l.setBorderStyle(e.indice < 14 ? 1 : 0);
        l.setBackColor(shared::palette::EtichettaModulo);
        l.setForeColor(forms::vbBlack);
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
    }

    // The table of rows decides index, place and limits of each box; this callback adds the look.
    // A limiteCompresso above zero marks a line of box 31 or 44, the kind that can be condensed.
    CaselleCorpo().crea(Txt, [](forms::TextBox& box, const RigaCorpo& r) {
        box.setFont(Courier, 11.25);
        box.setForeColor(shared::palette::TestoCasella);
        box.setBackColor(shared::palette::SfondoCasella);
        // The lines of boxes 31 and 44 have no border.
        if (r.limiteCompresso > 0)
            if (QLineEdit* e = box.lineEdit())
                e->setFrame(false);
        box.showWholeLength(); // every place of the field shown, never a character clipped
    });
    // The status text follows the row's compression: the focus step writes it.
    tasti_.caselleEvidenziate(Txt, CaselleCorpo().righe());
    // Locked and not disabled: a locked box refuses typing but still takes the focus, and in box
    // 42 it is the focus that opens the invoice window.
    Txt[CasDocPrecedente].setLocked(true);
    Txt[CasPrezzo].setLocked(true);
    Txt[CasTaric2].setVisible(false);
    Txt[CasTaric2].setEnabled(false);

    // Marker k belongs to box PrimaRiga + k, so box 7 has marker 2 (PrimaRiga is 5). Besides being
    // a sign for the user, its visibility is read by TestoStato to choose the F12 hint.
    for (int k = 0; k <= UltimaRiga - PrimaRiga; ++k) {
        const int alto = CaselleCorpo().riga(PrimaRiga + k)->posto.top + 37;
        forms::Label& m = Lcpx.add(k, {75, alto, 135, 150});
        m.setBackColor(ColoreMarcatore);
        m.setVisible(false);
    }

    CmdA.add(1, {10140, 30, 735, 330}, QStringLiteral("&-  <"));
    CmdA.add(2, {10905, 30, 735, 330}, QStringLiteral("&+  >"));
    int alto = 390;
    for (const Comando& c : Comandi) {
        CmdA.add(c.indice, {10140, alto, 1500, 345}, QString::fromLatin1(c.testo));
        alto += 375;
    }
    CmdTC.setFont(QStringLiteral("MS Sans Serif"), 7.5);
    cmdTarCli.setFont(QStringLiteral("MS Sans Serif"), 7.5);
    XYsalta.setVisible(false);
    txtErr.setTabStop(false);
    StatusBar1.setBackColor(forms::vbButtonFace);
    StatusBar1.addPanel(0);

    // Box 32 (the article number) last: the window's first focus goes to box 33.
    std::vector<forms::Control*> ordine;
    for (int i = CasTaric; i < CaselleArticolo; ++i)
        ordine.push_back(&Txt[i]);
    ordine.push_back(&Txt[CasArticolo]);
    // The two arrows, then the buttons in the order of Comandi. A button added or moved there must
    // be changed here as well, or the Tab key will not follow the column.
    for (const int i : {1, 2, 0, 10, 3, 7, 8, 4, 5, 6, 9})
        ordine.push_back(&CmdA[i]);
    ordine.push_back(&CmdTC);
    ordine.push_back(&cmdTarCli);
    ordine.push_back(&txtErr);
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k]->setTabIndex(int(k));

    // The handlers are attached last, so nothing done to the controls above can run them on a
    // half-built window.
    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.Change = [this](int i) { Txt_Change(i); };
    Txt.DblClick = [this](int i) { Txt_DblClick(i); };
    Txt.MouseDown = [this](int i, int, int, float, float) { Txt_MouseDown(i); };
    CmdA.Click = [this](int i) { CmdA_Click(i); };
    CmdA.MouseDown = [this](int i, int, int, float, float) { CmdA_MouseDown(i); };
    CmdA.LostFocus = [this](int i) { CmdA_LostFocus(i); };
    CmdTC.Click = [this] { CmdTC_Click(); };
    // While ColliInCorso is up, Txt_LostFocus neither hides this button nor checks the line being
    // left.
    CmdTC.MouseDown = [this](int, int, float, float) { ColliInCorso = true; };
    CmdTC.LostFocus = [this] { ColliInCorso = false; };
    cmdTarCli.Click = [this] { cmdTarCli_Click(); };
}

// ---- load, activation, resize, unload ----------------------------------------------------------

void FexCorpo::Form_Load()
{
    // The flags and the starting size are set before anything can be shown. The tables come next,
    // because both the removal of orphan duty lines and CaricaSingolo work on them.
    setKeyPreview(true);
    aperto_.ArticoliAperti = true;
    aperto_.VaiAlPiede = false;
    RicercaInCorso = false;
    ColliInCorso = false;
    // The size that Form_Resize restores. Until it is recorded it is zero, and Form_Resize takes
    // zero as a sign to do nothing.
    LarghezzaIniziale = Width();
    AltezzaIniziale = Height();
    Posiziona();
    LettereCampi = QString(100, QLatin1Char('T'));
    setBackColor(shared::ColoreBkSalvato(Name()));
    ImpostaCampi();
    ImpostaRiquadri();
    shared::ApriConRiprova([this] { return model::ApriTabArticoli(aperto_.tabelle); });
    shared::ApriConRiprova([this] { return model::ApriTabTributi(aperto_.tabelle); });
    shared::ApriConRiprova([this] { return model::ApriTabDocAll(aperto_.tabelle); });
    // Each table has been tried by now. If one is still closed, loading stops before any row is
    // read or removed.
    const auto& t = aperto_.tabelle;
    if (!t.TabArticoliAperta || !t.TabTributiAperta || !t.TabDocAllAperta)
        return;
    CmdTC.setVisible(false);
    // Must come before CaricaSingolo: the call expects no article in hand, and would otherwise
    // meet the lines of one not stored yet.
    TogliTributiSenzaArticolo();
    CaricaSingolo();
    // Written after CaricaSingolo, which can raise NumeroArticoli.
    aperto_.modello.Testata.Bol05Articoli = QString::number(aperto_.NumeroArticoli);
    StatusBar1.setPanelText(1, shared::StatoModello);
}

void FexCorpo::Posiziona()
{
    // Puts the window over the lower part of the header window, or as low as the screen allows.
    // With a screen of 15360, a bottom bar of 600 and this window 4395 high, the lowest top is
    // 10365; the header's 8900 fits, so the top is 8900 - 360 = 8540. On a screen of 11520 the
    // lowest top is 6525, less than 8900, and 6525 is used.
    shared::PosizioneTaskbar();
    const auto& barra = shared::finestre;
    int piuBasso = forms::Screen::Height() - Height();
    if (barra.PosizioneBarra == 0)
        piuBasso -= barra.AltezzaBarra;
    const int alto = AltezzaTestata <= piuBasso ? AltezzaTestata - 360 : piuBasso;
    const int sinistra = barra.PosizioneBarra == 3 ? barra.LarghezzaBarra : 0;
    Move(sinistra, alto);
}

void FexCorpo::Form_Resize()
{
    // Keeps the window at its starting size. Each dimension is set only when it differs, so a
    // resize event raised by the correction itself finds nothing to do and the chain ends.
    if (WindowState() != forms::vbNormal || LarghezzaIniziale == 0)
        return;
    if (Width() != LarghezzaIniziale)
        setWidth(LarghezzaIniziale);
    if (Height() != AltezzaIniziale)
        setHeight(AltezzaIniziale);
}

void FexCorpo::Form_Activate()
{
    // RitornoDaRicerca works once: it marks an activation caused by another window closing, where
    // the focus must stay as it is. Either this method or Txt_GotFocus may be the one to use it
    // up.
    if (aperto_.RitornoDaRicerca) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    Attiva();
}

void FexCorpo::Attiva()
{
    // The buttons depend on the current article and must be right before the focus moves.
    // CampoArticolo was stored by EvidenziaCampo, or set to box 33 by CaricaSingolo when the
    // tariff code is blank, so the user resumes there.
    ImpostaPulsanti();
    tasti_.imposta(aperto_.CampoArticolo);
    AttivaCampo();
}

void FexCorpo::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A close from the desktop (the window has no control box) is USCITA.
    if (UnloadMode != forms::vbFormControlMenu)
        return;
    // The close itself is refused, so that leaving takes the same path as the button. An unload
    // with another mode, not from the desktop, has already passed through above.
    Cancel = 1;
    CmdA_Click(9);
}

void FexCorpo::Form_Unload(int& /*Cancel*/)
{
    aperto_.ArticoliAperti = false;
    // An article left unstored takes its duty lines with it.
    TogliTributiSenzaArticolo();
    // The tables are closed after the clean-up, just as Form_Load opens them before calling it.
    model::ChiudiTabArticoli(aperto_.tabelle);
    model::ChiudiTabTributi(aperto_.tabelle);
    model::ChiudiTabDocAll(aperto_.tabelle);
}

// ---- the article in the boxes --------------------------------------------------------------------

void FexCorpo::CaricaSingolo()
{
    // Articles count from 1, and 0 stands for none chosen yet.
    if (aperto_.ArticoloCorrente == 0)
        aperto_.ArticoloCorrente = 1;
    // Moving past the last article makes a new one: with 3 articles and the current one at 4, the
    // count becomes 4. The title is written after this, so it reads 4 of 4.
    if (aperto_.ArticoloCorrente > aperto_.NumeroArticoli)
        aperto_.NumeroArticoli = aperto_.ArticoloCorrente;
    ImpostaTitolo();
    // This also blanks the record, through LeggiVideo. An article with no stored row therefore
    // starts empty instead of keeping the previous one's values, and MostraSingolo then gives it
    // the defaults.
    PulisciVideo();
    try {
        // A missing row is not an error: it is an article not stored yet. The attached documents
        // are read in either case.
        if (TrovaArticolo(aperto_.tabelle, aperto_.modello.ChiaveModello, aperto_.ArticoloCorrente))
            model::LeggiArticolo(aperto_.modello, aperto_.tabelle);
        model::LeggiDocAllegati(aperto_.modello, aperto_.tabelle, aperto_.modello.ChiaveModello,
                                aperto_.ArticoloCorrente);
    } catch (const dao::Error& e) {
        // After the message the method goes on and shows whatever had been read.
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
    }
    MostraSingolo();
    // Without a tariff code the article is resumed at box 33, whatever box was last in use.
    if (shared::TrimSpazi(Txt[CasTaric].Text()).isEmpty())
        aperto_.CampoArticolo = CasTaric;
    const QString numero = QString::number(aperto_.ArticoloCorrente);
    // Done last because a new article's record has no number; box and record must agree on it.
    MettiTesto(CasArticolo, numero);
    aperto_.modello.Articolo.Bol32Articolo = numero;
}

void FexCorpo::ImpostaTitolo()
{
    setCaption(QStringLiteral("  BOLLA N.  ") + QString::number(aperto_.modello.ChiaveModello) +
               QString(15, QLatin1Char(' ')) + QStringLiteral("ARTICOLO N.   ") +
               QString::number(aperto_.ArticoloCorrente) + QStringLiteral("   su  ") +
               QString::number(aperto_.NumeroArticoli));
}

void FexCorpo::PulisciVideo()
{
    for (int i = 0; i < CaselleArticolo; ++i) {
        // Every row back to its normal width, as its hidden marker says.
        if (i >= PrimaRiga && i <= UltimaRiga)
            FormatoRiga(i, false);
        shared::PulisciCampo(Txt[i]);
    }
    MettiTesto(CasDescrizione1, QStringLiteral("IND.-"));
    // Copies the cleared boxes into the record, so it must follow every change made above.
    LeggiVideo();
    // These belong to one article: cleared here, they let the packages and invoice windows open by
    // themselves again for the next one.
    FatturaAperta = false;
    ColliAperti = false;
}

bool FexCorpo::MettiTesto(int Index, const QString& testo, bool comeLetto)
{
    // Puts a text in a box from code, where the box's own maximum length does not apply. Callers
    // that ignore a false result leave the old text in place.
    forms::TextBox& box = Txt[Index];
    // A line of box 31 or 44 keeps in its column the condensed form's limit and its mark: a text
    // longer than that is said and left out, never stored cut. The article shown as read shows
    // another program's longer line whole, kept as stored while unchanged.
    const RigaCorpo* r = CaselleCorpo().riga(Index);
    if (r && r->limiteCompresso > 0 && !comeLetto) {
        // The mark of a condensed line takes one place of the column. With a limit of 60, for
        // instance, a condensed line may hold 60 and a normal one 61. The measure is the stored
        // length, which need not equal the number of characters.
        const qsizetype posti = r->limiteCompresso + (RigaCompressa(Index) ? 0 : 1);
        if (os::storedLength(testo) > posti) {
            const bool riga31 = Index <= CasDescrizione8;
            const int linea = Index - (riga31 ? CasDescrizione1 : CasMenzioni1) + 1;
            forms::MsgBox(model::TestoNonConservabile(
                              QStringLiteral("LA RIGA %1 DEL RIQUADRO %2").arg(linea).arg(riga31 ? 31 : 44), int(posti),
                              testo, QStringLiteral("IL TESTO NON E' STATO INSERITO")),
                          forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
            return false;
        }
    }
    box.setText(testo);
    return true;
}

void FexCorpo::FormatoRiga(int Index, bool compressa)
{
    // Other indexes are ignored, so callers may pass any box. Marker, maximum length and font must
    // change together: RigaCompressa judges a line by its length limit and TestoStato by its
    // marker, and they would disagree otherwise.
    if (Index < PrimaRiga || Index > UltimaRiga)
        return;
    const RigaCorpo& r = *CaselleCorpo().riga(Index);
    Lcpx[Index - PrimaRiga].setVisible(compressa);
    Txt[Index].setMaxLength(compressa ? r.limiteCompresso : r.limite);
    Txt[Index].setFont(Courier, compressa ? FontCompresso : FontNormale);
    Txt[Index].showWholeLength(); // the line's last column never clipped, with the caret at its end
}

bool FexCorpo::RigaCompressa(int Index) const
{
    const RigaCorpo* r = CaselleCorpo().riga(Index);
    return r && CaselleFinestraCorpo::compressa(Txt[Index], *r);
}

void FexCorpo::MostraSingolo()
{
    // Fills the blanks of the record first and the boxes afterwards, so that the defaults are
    // shown and not just stored. The header's lines in box 44 come last, because they write over
    // boxes already filled.
    model::RecordArticolo& a = aperto_.modello.Articolo;
    // A reference, not a copy: a blank default origin filled in below stays filled for the
    // following articles.
    model::RecordDefaultArticolo& d = aperto_.modello.DefaultArticolo;
    const model::RecordTestata& t = aperto_.modello.Testata;
    const QString& nazionale = shared::avvio.NazioneNazionale;

    // 1. Defaults of the blank fields.
    if (d.Bol34POrigineA.vuoto())
        d.Bol34POrigineA = nazionale;
    if (a.Bol37Regime.vuoto())
        a.Bol37Regime = d.Bol37Regime.str();
    if (a.Bol37RegimeSpeciale.vuoto())
        a.Bol37RegimeSpeciale = d.Bol37RegimeSpeciale.str().left(1);
    if (a.Bol34POrigineA.vuoto())
        a.Bol34POrigineA = d.Bol34POrigineA.str();
    // Needs the origin settled just above. The second part is taken from the header only for goods
    // of national origin.
    if (a.Bol34POrigineB.vuoto() && a.Bol34POrigineA.trimmed() == nazionale)
        a.Bol34POrigineB = t.Bol15CasellaB.trimmed();
    if (a.Bol40PrecAllibramento.vuoto())
        a.Bol40PrecAllibramento = d.Bol40PrecAllibramento.str();

    // 2-6. The boxes, the rows of boxes 31 and 44 normal or condensed as held; box 40's type size.
    CaselleCorpo().mostra(
        a, Txt, [this](CasellaArticolo c, const QString& testo) { MettiTesto(c, testo, true); },
        [this](CasellaArticolo c, bool compressa) { FormatoRiga(c, compressa); });
    MostraDocPrecedente();

    // 7. The header's document line in box 44 line 5.
    if (!shared::TrimSpazi(t.BolDocCod).isEmpty() && aperto_.ArticoloCorrente == 1) {
        // Article 1 carries the document. The four parts are joined by one space each even when
        // one is blank, and a line that proves too long is reported by MettiTesto and not
        // inserted.
        MettiTesto(CasMenzioni5, shared::TrimSpazi(t.BolDocDes1) + QLatin1Char(' ') + shared::TrimSpazi(t.BolDocDes2) +
                                     QLatin1Char(' ') + shared::TrimSpazi(t.BolDocDes3) + QLatin1Char(' ') +
                                     shared::TrimSpazi(t.BolDocDes4));
    } else if (!shared::TrimSpazi(t.BolDocDes2).isEmpty() && a.Bol44Descrizione5.str().contains(t.BolDocDes2)) {
        MettiTesto(CasMenzioni5, QString());
    }

    // 8. The co-holders' line.
    QString riga;
    // With codes AAA and BBB the line reads CF=AAA-BBB; a BolCFFatt above zero adds a third part.
    // Without the first code there is no line at all, even if the others are filled.
    if (!shared::TrimSpazi(t.BolCFPI1).isEmpty()) {
        riga = QStringLiteral("CF=") + shared::TrimSpazi(t.BolCFPI1);
        if (!shared::TrimSpazi(t.BolCFPI2).isEmpty())
            riga += QLatin1Char('-') + shared::TrimSpazi(t.BolCFPI2);
        if (t.BolCFFatt > 0)
            riga += QLatin1Char('-') + NumeroVideo(QString::number(t.BolCFFatt, 'g', 15));
    }
    // The line belongs to article 1 alone. Elsewhere, or when there is nothing to write, any line
    // of box 44 containing CF= is replaced whole, other text included.
    if (riga.isEmpty() || aperto_.ArticoloCorrente != 1) {
        for (int i = CasMenzioni1; i <= CasMenzioni5; ++i)
            if (Txt[i].Text().contains(QLatin1String("CF=")))
                MettiTesto(i, QStringLiteral(" "));
    } else {
        // Takes the first line that is blank or already starts with CF=, so showing the article
        // again rewrites the same line.
        int dove = 0;
        for (int i = CasMenzioni1; i <= CasMenzioni5 && dove == 0; ++i)
            if (Txt[i].Text().startsWith(QLatin1String("CF=")) || shared::TrimSpazi(Txt[i].Text()).isEmpty())
                dove = i;
        // All five lines are taken, so one is overwritten: the fifth, or the fourth when the fifth
        // belongs to the header's document.
        if (dove == 0)
            dove = shared::TrimSpazi(t.BolDocCod).isEmpty() ? CasMenzioni5 : CasMenzioni4;
        MettiTesto(dove, riga);
    }
}

void FexCorpo::MostraDocPrecedente()
{
    // Smaller type for longer texts: up to 27 characters use size 11, up to 31 size 10, more than
    // that size 9. A text of 29 gets 10.
    const QString testo = aperto_.modello.Articolo.Bol40PrecAllibramento.trimmed();
    MettiTesto(CasDocPrecedente, testo);
    const qsizetype n = testo.size();
    Txt[CasDocPrecedente].setFont(Courier, n <= 27 ? 11 : n <= 31 ? 10 : 9);
}

void FexCorpo::LeggiVideo()
{
    model::RecordArticolo& a = aperto_.modello.Articolo;
    // Goes before the two fields below, so that their values stand whatever the rows wrote.
    CaselleCorpo().rileggi(Txt, a);
    // Box 37's two parts are one field; box 43 is not typed.
    a.Bol37Regime = Txt[CasRegime].Text() + Txt[CasRegimePrec].Text();
    a.Bol43MV = QStringLiteral(" ");
}

// ---- buttons -------------------------------------------------------------------------------------

void FexCorpo::ImpostaPulsanti()
{
    // In a cumulative model there is no moving between articles and no inserting, adding or
    // deleting, so those buttons go and the rest stay.
    const bool cumulativa = aperto_.ModelloCumulativo == QLatin1String("S");
    if (cumulativa) {
        for (int i : {0, 3, 7, 8, 9, 10})
            CmdA[i].setVisible(true);
        for (int i : {1, 2, 4, 5, 6})
            CmdA[i].setVisible(false);
        return;
    }
    for (int i : {3, 4, 5, 6, 8, 9, 10})
        CmdA[i].setVisible(true);
    // CONFERMA and PIEDE appear on the last article, or on each one when StatoModello is 2. In
    // state 1 with 3 articles, article 2 shows neither.
    const bool conferma = aperto_.StatoModello == 2 || aperto_.ArticoloCorrente == aperto_.NumeroArticoli;
    CmdA[0].setVisible(conferma);
    CmdA[7].setVisible(conferma);
    // An arrow is shown when there is an article on its side: with 3 articles, the first shows 2
    // (forward), the second both, the third 1 (back).
    if (aperto_.NumeroArticoli == 1) {
        CmdA[1].setVisible(false);
        CmdA[2].setVisible(false);
    } else if (aperto_.ArticoloCorrente <= 1) {
        CmdA[1].setVisible(false);
        CmdA[2].setVisible(true);
    } else if (aperto_.ArticoloCorrente >= aperto_.NumeroArticoli) {
        CmdA[1].setVisible(true);
        CmdA[2].setVisible(false);
    } else {
        CmdA[1].setVisible(true);
        CmdA[2].setVisible(true);
    }
}

void FexCorpo::NascondiPulsanti()
{
    for (int i = 0; i <= 10; ++i)
        CmdA[i].setVisible(false);
}

// ---- focus -----------------------------------------------------------------------------------------

void FexCorpo::AttivaCampo()
{
    if (tasti_.corrente() < 1 || tasti_.corrente() >= CaselleArticolo)
        return;
    // The count of rounds ends the search when no box can take a stop; the test after it then
    // leaves the focus alone.
    for (int giri = 0; giri < CaselleArticolo && !CampoAttivo(tasti_.corrente()); ++giri)
        tasti_.CampoSuccessivo();
    if (!CampoAttivo(tasti_.corrente()))
        return;
    Txt[tasti_.corrente()].SetFocus();
}

void FexCorpo::EvidenziaCampo(int Index)
{
    // Reaching a box ends the error state, which would otherwise make Txt_GotFocus and
    // Txt_LostFocus return early from now on.
    messaggi.NumeroErrore = 0;
    shared::tastiera.ClicPulsante = false;
    tasti_.imposta(Index);
    if (Index < 0 || Index >= CaselleArticolo)
        return;
    // Remembered in the shared model, so that Attiva can return to this box.
    aperto_.CampoArticolo = Index;
    CampoSeguente = 0;
    tasti_.evidenzia(Txt[Index]);
}

QString FexCorpo::TestoStato(int Index) const
{
    if (Index == CasPrezzo)
        return QStringLiteral("F4=Modifica Valore,  ") + shared::StatoModello;
    QString suffisso;
    if (Index >= PrimaRiga && Index <= UltimaRiga)
        suffisso = Lcpx[Index - PrimaRiga].Visible() ? QStringLiteral(",  F12=Decomprimi riga")
                                                     : QStringLiteral(",  F12=Comprimi riga");
    // A box with a lookup is recognised by its own colour, which ImpostaCampi must already have
    // stored.
    const bool ricerca = ColoriCampi[size_t(Index)] == shared::avvio.ColoreRicerca;
    return (ricerca ? shared::PrefissoRicerca : QString()) + shared::StatoModello + suffisso;
}

void FexCorpo::Txt_GotFocus(int Index)
{
    // The order of the tests matters: a pending error comes first, then the return from another
    // window, and only a plain arrival may open the packages or invoice window and become the box
    // in hand.
    tasti_.soloInFuoco(Txt[Index]);
    RicercaInCorso = false;
    // The box is just noted as the destination; Txt_LostFocus decides where the focus ends up.
    if (messaggi.NumeroErrore > 0) {
        CampoSeguente = Index;
        return;
    }
    if (aperto_.RitornoDaRicerca) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    // From here on Txt_Change raises it again if the code is edited during this stay.
    if (Index == CasTaric)
        tariff::tariffa.TaricVariata = false;
    StatusBar1.setPanelText(1, TestoStato(Index));
    if (Index != CasDescrizione2)
        ColliAperti = false;
    const model::RecordArticolo& a = aperto_.modello.Articolo;
    // Blank package data opens the packages window on arrival. ColliAperti, cleared when the focus
    // reaches a different box, stops it from opening again straight after it closes.
    if (Index == CasDescrizione2 && a.BolDesColli1.vuoto() && a.BolQtaColli1 == 0) {
        // The window activated again as the packages window closes resumes on this line.
        aperto_.CampoArticolo = Index;
        ApriColli();
    }
    if (Index == CasPrezzo && a.BolFatturaImportoVal == 0 && !FatturaAperta) {
        // Raised first, so that the activation following the invoice window is swallowed and does
        // not restart the focus steps.
        aperto_.RitornoDaRicerca = true;
        ApriFattura();
    }
    EvidenziaCampo(Index);
    if (Index == CasDescrizione2)
        CmdTC.setVisible(true);
}

void FexCorpo::Txt_LostFocus(int Index)
{
    if (Index == CasDescrizione2 && !ColliInCorso)
        CmdTC.setVisible(false);
    if (messaggi.NumeroErrore > 0)
        return;
    tasti_.ripristina(Txt[Index]);
    // The box is left unchecked when the focus goes to a button, a lookup or the packages window
    // and not simply to another box.
    if (aperto_.RitornoDaRicerca || shared::tastiera.ClicPulsante || RicercaInCorso || ColliInCorso)
        return;
    const int lunghezza = int(shared::TrimSpazi(Txt[Index].Text()).size());
    // A tariff code of 1 to 7 characters is incomplete and opens the lookup: 0101 does, while
    // eight characters or an empty box go on to the normal check. Partial and cumulative models
    // skip this.
    if (aperto_.modello.ModelloParziale != "S" && aperto_.ModelloCumulativo != QLatin1String("S") &&
        Index == CasTaric && lunghezza >= 1 && lunghezza <= 7) {
        tasti_.imposta(CasTaric);
        aperto_.RitornoDaRicerca = true;
        RicercaCampo();
        // Whether or not a lookup window was shown, the box reached next is handled in full.
        aperto_.RitornoDaRicerca = false;
        return;
    }
    shared::ricerche.FlagAggiornamento = true;
    // Preset, so that an answer left by an earlier message is not taken for this check's.
    messaggi.RispostaMsgBox = forms::vbYes;
    ControllaCampo(Index);
    if (messaggi.NumeroErrore == 0 && messaggi.CodiceErrore == 0) {
        // A text comparison: A001 and 9001 sort above 9, while 8001 does not. The mention is
        // applied only if the code changed since the box took the focus.
        if (Index == CasAddizionale1 && shared::TrimSpazi(Txt[CasAddizionale1].Text()) > QLatin1String("9") &&
            Txt[CasAddizionale1].Text() != shared::tastiera.TestoIniziale)
            ApplicaMenzione();
        return;
    }
    // Checking mode "B": the error is reported by the next command that validates the article.
    EvidenziaCampo(CampoSeguente);
}

void FexCorpo::Txt_Change(int Index)
{
    if (Index == CasTaric)
        tariff::tariffa.TaricVariata = true;
}

void FexCorpo::Txt_DblClick(int /*Index*/) { RicercaCampo(); }

void FexCorpo::Txt_MouseDown(int Index) { CampoSeguente = Index; }

// Raised by the press of a button so that Txt_LostFocus skips its check of the box being left.
void FexCorpo::CmdA_MouseDown(int /*Index*/) { RicercaInCorso = true; }

void FexCorpo::CmdA_LostFocus(int /*Index*/) { RicercaInCorso = false; }

// ---- set-up --------------------------------------------------------------------------------------

void FexCorpo::ImpostaCampi()
{
    for (int i = 0; i < CaselleArticolo; ++i) {
        ColoriCampi[size_t(i)] = tasti_.coloreProprio(Txt[i]);
        TipoTasti[size_t(i)] = CaselleCorpo().tasti(i);
    }
}

void FexCorpo::ImpostaRiquadri()
{
    // Boxes 30 and 36 have no box of their own: box 32's index stands there.
    static const int tabella[17] = {CasArticolo,      CasDescrizione1, CasArticolo, CasTaric,     CasOrigine,
                                    CasLordo,         CasArticolo,     CasRegime,   CasNetto,     CasContingenti,
                                    CasDocPrecedente, CasUnita,        CasPrezzo,   CasMenzioni1, CasMenzioni1,
                                    CasCodiceMS,      CasStatistico};
    // Entry n is customs box 30 + n: box 33 is entry 3, the tariff code. Boxes 43 and 44 both lead
    // to the first line of box 44.
    for (int n = 0; n <= 16; ++n)
        RiquadroCampo[size_t(n)] = tabella[n];
}

bool FexCorpo::SaltaRiquadro()
{
    aperto_.RitornoDaRicerca = true;
    const int n = shared::ChiediSalto(*this, XYsalta, 31, 46, QStringLiteral("C"));
    // Closing the dialog gives no box the focus event that the flag is there to swallow.
    aperto_.RitornoDaRicerca = false;
    // Anything outside 31 to 46 counts as no choice, and the box in hand stays the same.
    if (n < 31 || n > 46)
        return false;
    // Changes only the box in hand; the caller's DopoSpostamento gives it the focus. Box 42
    // becomes entry 12.
    tasti_.imposta(RiquadroCampo[size_t(n - 30)]);
    return true;
}

// ---- packages and client tariff codes ---------------------------------------------------------

void FexCorpo::ApriColli()
{
    if (ColliAperti)
        return;
    // Raised before the window opens, because its closing can bring the focus back to the same
    // line and start this method again.
    ColliAperti = true;
    model::RecordArticolo& a = aperto_.modello.Articolo;
    const QString vecchio = Txt[CasDescrizione2].Text();
    // The packages window works on the record, so the text typed in the box is copied there first.
    a.Bol31Descrizione2 = vecchio;
    ColliInCorso = true;
    details::GestisciColli(aperto_.modello, this);
    ColliInCorso = false;
    // A box error the packages window was left with is not this window's.
    messaggi.NumeroErrore = 0;
    if (os::columnCount(shared::TrimSpazi(vecchio)) + os::columnCount(a.Bol31Descrizione2.trimmed()) <
        Txt[CasDescrizione2].MaxLength())
        MettiTesto(CasDescrizione2, a.Bol31Descrizione2.rtrimmed());
}

void FexCorpo::CmdTC_Click()
{
    // The button is an explicit request, so the guard that stops automatic reopening is dropped.
    ColliAperti = false;
    ApriColli();
}

void FexCorpo::cmdTarCli_Click()
{
    ApriTaricCliente();
    // Here 1 is a signal, not an error: a code was chosen and waits in TaricCorrente. It is put in
    // box 33 and checked as if typed.
    if (messaggi.NumeroErrore == 1) {
        MettiTesto(CasTaric, shared::ricerche.TaricCorrente.Codice);
        ControllaCampo(CasTaric);
    }
    // Cleared in every case, or the next focus event would be taken for one with an error pending.
    messaggi.NumeroErrore = 0;
}

void FexCorpo::ApriTaricCliente() { tariff::MostraTaricCli(aperto_.modello.Testata); }

// ---- the header window's ARTICOLI -------------------------------------------------------------

void MostraArticoli(std::unique_ptr<FexCorpo>& finestra, model::ModelloAperto& aperto,
                    const CollegamentiEditor& collegamenti)
{
    // The window is bound to these arguments when it is made. Later calls show the same window and
    // do not look at them, so a different model needs ChiudiArticoli first.
    if (!finestra)
        finestra = std::make_unique<FexCorpo>(aperto, collegamenti);
    finestra->Show(forms::vbModal);
}

void ChiudiArticoli(std::unique_ptr<FexCorpo>& finestra)
{
    // Unloaded before it is released, so that Form_Unload removes unstored duty lines and closes
    // the tables. A null pointer is accepted.
    if (finestra && finestra->Loaded())
        finestra->Unload();
    finestra.reset();
}

} // namespace editor
