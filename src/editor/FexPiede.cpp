/*
 * Builds and drives the window in which a model's footer is typed, moving its texts between the
 * record in memory and an array of numbered boxes. ApriPiede shows it, and the activation that
 * follows fills the boxes through MostraPiede. From then on tasti_ keeps the current box, and the
 * focus handlers highlight a box on entry and check it on exit. CONFERMA, STAMPA and TESTATA pass
 * TestiConservabili before LeggiVideo writes to the record, so a refused text leaves the record as
 * it was. The shared flags RitornoDaRicerca, ClicPulsante and NumeroErrore decide whether a focus
 * change is handled or ignored.
 */
#include "editor/FexPiede.h"

#include "editor/TestiConservati.h"

#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "platform/os/columns.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/ColorBk.h"
#include "shared/finestre/Fsalta.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Scelte.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Tasti.h"
#include "tariff/dati/RecordMenzione.h"

#include <QLineEdit>
#include <cstring>
#include <vector>

namespace editor {

using shared::messaggi;

namespace {

// Pale text for the boxes that matter only in transit; Form_Activate uses it when Transito is
// false, so their contents stay visible but recede.
constexpr unsigned ColoreTestoFuoriTransito = forms::RGB(184, 184, 255);
constexpr int LarghezzaFinestra = 10620;
constexpr int AltezzaFinestra = 8790;
constexpr double CorpoNormale = 11.25;
constexpr double CorpoCompresso = 7.5;
const QString Carattere = QStringLiteral("Courier New");

// The lines of box B, which F12 compresses.
bool RigaB(int i) { return i >= cpB1 && i <= cpB7; }

struct Didascalia {
    const char* testo;
    forms::Twips posto;
    bool etichetta; // a boxed label; otherwise a caption inside the guarantee frame
};

// The position in this table becomes the index in Lbl, since CreaControlli numbers the labels as
// it walks it.
const Didascalia Didascalie[] = {
    {" B Dati contabili", {5490, 45, 5010, 285}, true},
    {" 50 Obbligato principale       N.", {810, 2250, 2850, 375}, true},
    {" Firma:", {5940, 2250, 1320, 375}, true},
    {" Rappr. da:   Luogo-data", {810, 3465, 1140, 615}, true},
    {" C Ufficio di partenza", {7245, 2250, 3255, 375}, true},
    {" 51    Uff di    pass.", {45, 3780, 780, 645}, true},
    {" 52 Garanzia non val.", {45, 4410, 825, 735}, true},
    {"Cod", {6885, 4410, 420, 375}, true},
    {" 53 Uff. di destinazione (e paese)", {7290, 4410, 3210, 375}, true},
    {" 54 Luogo", {6930, 5130, 3570, 375}, true},
    {" Data", {6930, 5535, 900, 375}, true},
    {" Firma e nome del Dichiarante", {6930, 5940, 3570, 255}, true},
    {" D Controllo dell'ufficio di partenza", {45, 5130, 4740, 240}, true},
    {" Risult.   Sugg.N   marche", {45, 5355, 735, 855}, true},
    {"Limite:  Firma:", {90, 6255, 690, 510}, true},
    {" T         Timbro", {4770, 5130, 2175, 240}, true},
    {"Tipo", {135, 210, 600, 195}, false},
    {"Identificativo", {810, 210, 1800, 195}, false},
    {"Codice di accesso", {4305, 20, 1000, 385}, false},
    {"Altre", {135, 810, 1200, 195}, false},
    {"Ufficio di stipula", {135, 1410, 1350, 195}, false},
    {"Importo", {1500, 1410, 1200, 195}, false},
    {"Esclusi", {3540, 1410, 1200, 195}, false},
};

} // namespace

FexPiede::FexPiede(model::ModelloAperto& aperto)
    : Form(QStringLiteral("FexPiede")), aperto_(aperto),
      tasti_(
          shared::TastiFinestra(*this, 0, NumeroCasellePiede - 1, [this](int i) -> forms::Control& { return Txt[i]; })
              .colori()
              .ripristino()
              .battituraInFuoco()
              .ricerca([this] { RicercaCampo(); })
              .comprimi([this] {
                  const int i = tasti_.corrente();
                  // The key acts on box B alone; elsewhere it does nothing. A compressed line with
                  // more than LunghezzaRiga stored places is refused with a message and stays
                  // compressed, while the other direction needs no check because the limit only
                  // grows.
                  if (RigaB(i)) {
                      // Back to the normal pitch only where the line fits it: never stored normal
                      // with an end the print would lose.
                      if (Compressa(i) && os::storedLength(shared::RTrimSpazi(Txt[i].Text())) > LunghezzaRiga) {
                          forms::MsgBox(tariff::TestoRigaResta(i - cpB1 + 1, QStringLiteral("B"), LunghezzaRiga),
                                        forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
                          return;
                      }
                      ComprimiRiga(i, !Compressa(i));
                      StatusBar1.setPanelText(1, StatoCasella(i));
                  }
              })
              .salto([this] {
                  // DopoSpostamento follows even when no valid number was given: the current box
                  // is then unchanged and simply gets the focus back.
                  SaltaRiquadro();
                  DopoSpostamento();
              })
              .fermata([this](int i) { return Txt[i].Visible() && Txt[i].Enabled(); })
              .fuoco([this](int) { DopoSpostamento(); }))
{
    setCaption(QStringLiteral("BOLLA EXPORT - PIEDE"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(0, 0, LarghezzaFinestra, AltezzaFinestra);
    // The boxes exist only from here on, which is why tasti_ was given a lookup by index and not
    // the boxes themselves.
    CreaControlli();
}

FexPiede::~FexPiede() = default;

void FexPiede::CreaControlli()
{
    // These six are backdrops behind the real boxes: disabled and out of the tab order, they can't
    // take the focus.
    for (forms::TextBox* f : {&Txt_fB, &TxT_f50, &Txt_f50a, &Txt_fC, &Txt_fD, &Txt_f54}) {
        f->setEnabled(false);
        f->setBackColor(f == &Txt_fD ? forms::vbWhite : shared::palette::SfondoCasella);
        f->setTabStop(false);
    }
    // The frame keeps its own colour, so its captions read on any window background.
    frmGRN.setBackColor(forms::vbButtonFace);
    frmGRN.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    frmGRN.setFontBold(true);
    const char* esclusi[3] = {"EC", "EF", "VS"};
    for (int k = 0; k < 3; ++k) {
        forms::CheckBox& c = Check1.add(k, {3495 + k * 600, 1650, 585, 285}, QString::fromLatin1(esclusi[k]));
        c.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    }
    int n = 0;
    for (const Didascalia& d : Didascalie) {
        forms::Label& l = Lbl.add(n++, d.posto, QString::fromUtf8(d.testo));
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
        if (d.etichetta) {
            l.setBorderStyle(1);
            l.setBackColor(shared::palette::EtichettaModulo);
            l.setForeColor(forms::vbBlack);
            l.setWordWrap(true);
        } else {
            // Transparent, so the colour of the guarantee frame shows behind the caption.
            l.setBackStyle(0);
            l.setWordWrap(true);
        }
    }

    CasellePiede().crea(Txt, [](forms::TextBox& box, const RigaPiede& r) {
        box.setFont(Carattere, CorpoNormale);
        box.setForeColor(forms::vbBlack);
        box.setBackColor(shared::palette::SfondoCasella);
        // The lines of a box of several lines have no border.
        if (r.posto.height < 375)
            if (QLineEdit* e = box.lineEdit())
                e->setFrame(false);
        box.showWholeLength(); // every place of the field shown, never a character clipped
    });
    // Must come after crea, because it hands over the boxes just made together with their rows and
    // the status bar.
    tasti_.caselleEvidenziate(Txt, CasellePiede().righe(), &StatusBar1);
    // Disabled boxes are passed over by the keys. cpGaranziaCodice is not typed: Txt_LostFocus
    // copies the guarantee type into it.
    for (int i : {cpGaranziaCodice, cpData54, cpDataLimite})
        Txt[i].setEnabled(false);

    // Each marker takes the number of its box as index, so ComprimiRiga can reach box and marker
    // with the same value.
    for (int k = cpB1; k <= cpB7; ++k) {
        forms::Label& marca = Lcpx.add(k, {5505, CasellePiede().riga(k)->posto.top + 60, 60, 135});
        marca.setBackColor(forms::vbRed);
        marca.setVisible(false);
    }
    List1.setVisible(false);
    List1.setTabStop(false);
    List1.setFont(Carattere, 9.75);

    CmdP_si.add(0, {225, 7650, 1215, 375}, QStringLiteral("&CONFERMA"));
    CmdP_si.add(1, {1485, 7650, 1215, 375}, QStringLiteral("&STAMPA"));
    XYsalta.setVisible(false);
    StatusBar1.addPanel(0);
    StatusBar1.setBackColor(forms::vbButtonFace);

    // Tab order follows the box numbers, with the three exclusion checks inserted after the
    // guarantee amount. They get cpGarImporto + 1 to + 3, and the box numbered cpGarImporto + 1
    // moves to tab position cpGarImporto + 4. From there on, box number and tab index differ by
    // three.
    std::vector<forms::Control*> ordine;
    for (int i = 0; i < NumeroCasellePiede; ++i) {
        ordine.push_back(&Txt[i]);
        if (i == cpGarImporto)
            for (int k = 0; k < 3; ++k)
                ordine.push_back(&Check1[k]);
    }
    for (forms::Control* c : {static_cast<forms::Control*>(&CmdP_si[0]), static_cast<forms::Control*>(&CmdP_si[1]),
                              static_cast<forms::Control*>(&CmdP_no), static_cast<forms::Control*>(&CmdP_tes),
                              static_cast<forms::Control*>(&List1)})
        ordine.push_back(c);
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k]->setTabIndex(int(k));

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.MouseDown = [this](int i, int, int, float, float) { CampoRitorno = i; };
    // The current box is set first because the search works for the box tasti_ holds.
    Txt.DblClick = [this](int i) {
        tasti_.imposta(i);
        RicercaCampo();
    };
    List1.DblClick = [this] { ScegliDestinazione(); };
    // RigaProposta may not fit the list as it is now filled, for example 0 with an empty list;
    // then no row is selected.
    List1.GotFocus = [this] {
        if (RigaProposta >= 0 && RigaProposta < List1.ListCount())
            List1.setListIndex(RigaProposta);
    };
    // Hiding the list also gives the keys back to the boxes, because Form_KeyDown and
    // Form_KeyPress test its visibility.
    List1.LostFocus = [this] { List1.setVisible(false); };
    // Button 0 confirms, button 1 confirms and asks for the print.
    CmdP_si.Click = [this](int i) { Conferma(i == 1); };
    // Pressing USCITA marks the click so that Txt_LostFocus skips the check of the box being left:
    // what is typed there is about to be dropped. Txt_GotFocus clears the mark.
    CmdP_no.MouseDown = [](int, int, float, float) { shared::tastiera.ClicPulsante = true; };
    CmdP_no.Click = [this] { Uscita(); };
    CmdP_tes.Click = [this] { Testata(); };
}

// ---- load, activation -------------------------------------------------------------------------

void FexPiede::Form_Load()
{
    // The form must see the keys before its controls do, otherwise Form_KeyDown and Form_KeyPress
    // would miss what is typed in a box.
    setKeyPreview(true);
    aperto_.PiedeAperto = true;
    aperto_.PiedeConfermato = false;
    shared::tastiera.ClicPulsante = false;
    // Form_Resize holds the window to this size; while the width is still 0, before loading, it
    // does nothing.
    LarghezzaIniziale = Width();
    AltezzaIniziale = Height();
    Move(0, forms::Screen::Height() - Height());
    setBackColor(shared::ColoreBkSalvato(Name()));
    setCaption(QStringLiteral("  MODELLO DI BOLLA EXPORT:   ") + shared::avvio.CodiceDichiarante +
               QStringLiteral("           PIEDE BOLLA N.  ") + QString::number(aperto_.modello.ChiaveModello));
    List1.setVisible(false);
    PulisciVideo();
    ImpostaCampi();
    ImpostaRiquadri();
    StatusBar1.setPanelText(1, shared::StatoModello);
    mostraAllaAttivazione_ = true;
}

void FexPiede::Form_Activate()
{
    // Coming back from a search or from the jump request must not reload the record over what has
    // been typed. The flag serves for one return and is cleared here.
    if (aperto_.RitornoDaRicerca) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    // Back from a window of its own (the background colour): what was typed stays.
    if (!mostraAllaAttivazione_)
        return;
    // Cleared before the record is shown, so that later activations leave the boxes alone until
    // ApriPiede sets it again.
    mostraAllaAttivazione_ = false;
    MostraPiede();
    const unsigned testo = Transito() ? forms::vbBlack : ColoreTestoFuoriTransito;
    for (int i : {cpObbligatoN, cpObbligato1, cpObbligato2, cpObbligato3, cpFirma1, cpFirma2, cpRappresentante,
                  cpGaranzia1, cpGaranzia2})
        Txt[i].setForeColor(testo);
    // CampoPiede is the box left by TESTATA, or 0 after CONFERMA, STAMPA or USCITA, so the user
    // resumes where he was or starts from the first box.
    tasti_.imposta(aperto_.CampoPiede);
    AttivaCampo();
}

void FexPiede::Form_Resize()
{
    // Setting the size can raise this event again; the comparison is then false, which ends the
    // recursion. A minimized or maximized window is left alone.
    if (WindowState() == forms::vbNormal && LarghezzaIniziale > 0 &&
        (Width() != LarghezzaIniziale || Height() != AltezzaIniziale)) {
        setWidth(LarghezzaIniziale);
        setHeight(AltezzaIniziale);
    }
}

// Only the first letter counts: "T1" and "T2" are transit, an empty field is not.
bool FexPiede::Transito() const { return aperto_.modello.Testata.Bol01Transito.str().startsWith(QLatin1Char('T')); }

// There is no separate flag: the input limit of the box is the compressed state. Changing
// MaxLength of a box B line anywhere else would change what F12 does and whether LeggiVideo writes
// the mark.
bool FexPiede::Compressa(int riga) const { return Txt[riga].MaxLength() > LunghezzaRiga; }

// ---- boxes: clear, show, read back ----------------------------------------------------------

void FexPiede::PulisciVideo()
{
    for (int i = 0; i < NumeroCasellePiede; ++i)
        shared::PulisciCampo(Txt[i]);
    // Counts from 0, while the markers are created from cpB1: the two agree only as long as cpB1
    // is 0.
    for (int k = 0; k < 7; ++k)
        Lcpx[k].setVisible(false);
}

void FexPiede::ImpostaCampi()
{
    for (int i = 0; i < NumeroCasellePiede; ++i) {
        ColoriCampi[size_t(i)] = tasti_.coloreProprio(Txt[i]);
        TipoTasti[size_t(i)] = CasellePiede().tasti(i);
    }
    // Once disabled, these three are passed over by the movement keys, which stop only on visible,
    // enabled boxes.
    for (int i : {cpDichiarante5, cpFirmaD4, cpTimbro8}) {
        Txt[i].setEnabled(false);
        Txt[i].setBackColor(shared::palette::EtichettaModulo);
    }
}

void FexPiede::ImpostaRiquadri()
{
    // Entry n - 50 is the box reached by jump number n: 50 goes to cpObbligatoN and 53 to
    // cpDestinazione, while 55, 56 and 57 stand for boxes B, C and D, which have no number of
    // their own. The order must stay in step with SaltaRiquadro.
    RiquadroCampo = {cpObbligatoN, cpTransito1, cpGaranzia1, cpDestinazione, cpLuogo54, cpB1, cpPartenza1, cpRisultato};
}

namespace {

using model::RTrim;
using model::Trim;

// The lines of box B, written beside the rows: a compressed line is stored with a leading "~".
template <class F>
void PerRigaB(model::RecordPiede& p, F&& f)
{
    // Box number, field and column name must stay matched in each call: LeggiVideo uses the column
    // name to find the text originally read for that field.
    f(cpB1, p.BolBDescrizione1, "BolBDescrizione1");
    f(cpB2, p.BolBDescrizione2, "BolBDescrizione2");
    f(cpB3, p.BolBDescrizione3, "BolBDescrizione3");
    f(cpB4, p.BolBDescrizione4, "BolBDescrizione4");
    f(cpB5, p.BolBDescrizione5, "BolBDescrizione5");
    f(cpB6, p.BolBDescrizione6, "BolBDescrizione6");
    f(cpB7, p.BolBDescrizione7, "BolBDescrizione7");
}

} // namespace

// Switches marker, input limit and type size together and leaves the text alone. When a line goes
// back to normal, the caller must already know that the text fits LunghezzaRiga.
void FexPiede::ComprimiRiga(int riga, bool comprimi)
{
    Lcpx[riga].setVisible(comprimi);
    Txt[riga].setMaxLength(comprimi ? LunghezzaRigaCompressa : LunghezzaRiga);
    Txt[riga].setFont(Carattere, comprimi ? CorpoCompresso : CorpoNormale);
    Txt[riga].showWholeLength(); // 59 compressed characters whole in the line
}

void FexPiede::MostraPiede()
{
    // The limits are set before the texts are put in the boxes, so a compressed line finds its
    // longer limit ready.
    model::RecordPiede& p = aperto_.modello.Piede;
    // A compressed line of box B is shown compressed; otherwise marker and type size stay as
    // they are.
    PerRigaB(p, [this](int i, const auto& campo, const char*) {
        if (campo.str().startsWith(QLatin1Char('~')))
            ComprimiRiga(i, true);
        else
            Txt[i].setMaxLength(LunghezzaRiga);
    });
    CasellePiede().mostra(aperto_.modello, Txt);
    // The record counts the exclusions from 1 and the checks from 0: check 0 is BolGarNvl[1],
    // check 2 is BolGarNvl[3].
    for (int k = 0; k < 3; ++k)
        Check1[k].setValue(p.BolGarNvl[size_t(k + 1)] != 0 ? forms::vbChecked : forms::vbUnchecked);
}

void FexPiede::LeggiVideo()
{
    model::RecordPiede& p = aperto_.modello.Piede;
    CasellePiede().rileggi(Txt, aperto_.modello);
    // Runs after rileggi so that the marked form is what remains in the record. A compressed line
    // left blank gets no mark, and is therefore not shown compressed when the record is next
    // loaded into a new window.
    PerRigaB(p, [this, &p](int i, auto& campo, const char* colonna) {
        QString testo = RTrim(Txt[i].Text());
        if (Compressa(i) && !Trim(testo).isEmpty())
            testo = QStringLiteral("~") + testo;
        // A longer line another program stored, shown unchanged, is kept as stored.
        campo = model::TestoRiscritto(p, colonna, testo);
    });
    // The offices of transit in screen order, without gaps; a longer office as read is kept in its
    // place.
    const std::vector<model::NumeroLetto> uffici = model::TogliTestiLetti(p.NumeriLetti, "Bol51Ufficio");
    // k counts the offices written so far. With only boxes 1 and 3 filled, box 1 goes to element 1
    // and box 3 to element 2. The element number starts from 1, hence the + 1 on the box offset.
    int k = 0;
    for (int i = cpTransito1; i <= cpTransito6; ++i)
        if (!Trim(Txt[i].Text()).isEmpty()) {
            ++k;
            model::TestoInElemento(p.NumeriLetti, uffici, "Bol51Ufficio", i - cpTransito1 + 1, k,
                                   p.Bol51Ufficio[size_t(k)], RTrim(Txt[i].Text()));
        }
    // Clears what lies beyond the last office, or offices moved up would also remain in their old
    // place. With k at 2 it empties elements 3 to 6; with six offices it does nothing.
    while (k < 6)
        p.Bol51Ufficio[size_t(++k)].pulisci();
    for (int c = 0; c < 3; ++c)
        p.BolGarNvl[size_t(c + 1)] = Check1[c].Value() == forms::vbChecked ? 1 : 0;
}

// ---- focus and keys ----------------------------------------------------------------------------

QString FexPiede::StatoCasella(int Index) const
{
    QString stato = tasti_.testoStato(Txt[Index]);
    if (RigaB(Index))
        stato += Compressa(Index) ? QStringLiteral(",  F12=Decomprimi riga") : QStringLiteral(",  F12=Comprimi riga");
    return stato;
}

void FexPiede::Txt_GotFocus(int Index)
{
    tasti_.soloInFuoco(Txt[Index]);
    shared::tastiera.ClicPulsante = false;
    // The focus is returning from a search or a jump, so the box is not highlighted afresh; the
    // flag is used up here if Form_Activate has not already done so.
    if (aperto_.RitornoDaRicerca) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    EvidenziaCampo(Index);
}

void FexPiede::EvidenziaCampo(int Index)
{
    // A leftover error number would make Txt_LostFocus return at once, leaving this box
    // highlighted and unchecked when it is left.
    messaggi.NumeroErrore = 0;
    CampoRitorno = 0;
    tasti_.imposta(Index);
    tasti_.evidenzia(Txt[Index]);
    StatusBar1.setPanelText(1, StatoCasella(Index));
}

void FexPiede::Txt_LostFocus(int Index)
{
    // While a search or jump window is open, or an error is pending, the box counts as still in
    // use and keeps its highlight.
    if (aperto_.RitornoDaRicerca || messaggi.NumeroErrore > 0)
        return;
    // Done before the test for USCITA, so the highlight goes away even when the check is skipped.
    tasti_.ripristina(Txt[Index]);
    if (shared::tastiera.ClicPulsante)
        return;
    // The outcome comes back in messaggi.NumeroErrore; the guarantee type is copied to box 52 only
    // if it passed.
    ControllaCampo(Index);
    if (messaggi.NumeroErrore == 0 && Index == cpGarTipo)
        Txt[cpGaranziaCodice].setText(Txt[cpGarTipo].Text());
    // Checking is deferred: an error found on leaving a box is shown by CONFERMA.
    messaggi.NumeroErrore = 0;
    messaggi.CodiceErrore = 0;
}

void FexPiede::AttivaCampo()
{
    if (tasti_.corrente() >= 0 && tasti_.corrente() < NumeroCasellePiede)
        Txt[tasti_.corrente()].SetFocus();
}

void FexPiede::DopoSpostamento()
{
    // Cleared before the focus moves, because SetFocus makes the old box run Txt_LostFocus, which
    // does nothing while an error is pending.
    messaggi.NumeroErrore = 0;
    CampoRitorno = tasti_.corrente();
    AttivaCampo();
}

void FexPiede::Form_KeyDown(int& KeyCode, int Shift)
{
    // The destination list has the keys: Enter takes its row, nothing else acts.
    if (List1.Visible()) {
        if (KeyCode == forms::vbKeyReturn) {
            // Zeroing the code consumes Enter, so it isn't handled a second time. Other keys keep
            // their code and reach the list, which can then scroll by itself.
            KeyCode = 0;
            ScegliDestinazione();
        }
        return;
    }
    tasti_.KeyDown(KeyCode, Shift);
}

void FexPiede::Form_KeyPress(int& KeyAscii)
{
    if (List1.Visible())
        return;
    tasti_.KeyPress(KeyAscii);
}

void FexPiede::SaltaRiquadro()
{
    // Raised while the number is asked, so the box losing the focus to the request is neither
    // checked nor restored. It is lowered before the caller moves the focus, so that the box
    // reached is highlighted normally.
    aperto_.RitornoDaRicerca = true;
    const int n = shared::ChiediSalto(*this, XYsalta, 50, 57, QStringLiteral("P"));
    aperto_.RitornoDaRicerca = false;
    if (n >= 50 && n <= 57)
        tasti_.imposta(RiquadroCampo[size_t(n - 50)]);
}

// ---- commands ----------------------------------------------------------------------------------

void FexPiede::Conferma(bool stampa)
{
    // STAMPA skips these checks but not the one on text lengths below. A positive errore is the
    // box to go back to, and the window stays open with the record untouched.
    if (!stampa) {
        int errore = 0;
        ControllaTutto(errore);
        if (errore > 0) {
            tasti_.imposta(errore);
            AttivaCampo();
            return;
        }
    }
    if (!TestiConservabili())
        return;
    aperto_.StampaDopoConferma = stampa;
    // Must precede Unload: the texts are still only in the boxes. The flags set around it tell the
    // caller how the window ended.
    LeggiVideo();
    aperto_.CampoPiede = 0;
    aperto_.PiedeAperto = false;
    aperto_.PiedeConfermato = true;
    Unload();
}

// Unload called from code arrives with another mode and passes straight through. Without that
// return, the Unload inside Uscita would be cancelled and would call Uscita again.
void FexPiede::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A close from the desktop (the window has no control box) is USCITA.
    if (UnloadMode != forms::vbFormControlMenu)
        return;
    Cancel = 1;
    Uscita();
}

void FexPiede::Uscita()
{
    aperto_.CampoPiede = 0;
    aperto_.PiedeAperto = false;
    aperto_.PiedeConfermato = false;
    Unload();
}

// Checks without writing anything, and stops at a text its column can't hold, so LeggiVideo runs
// only when every text can be kept.
bool FexPiede::TestiConservabili()
{
    // Every box that writes a text column of the footer record; the offices of transit apart (they
    // close up their gaps).
    static constexpr CaselleDiTesto caselle[] = {
        {cpB1, cpB7, "LA RIGA %1 DEL RIQUADRO B", "BolBDescrizione"},
        {cpObbligatoN, cpObbligatoN, "IL NUMERO DEL RIQUADRO 50", "Bol50ObbligatoPiva"},
        {cpObbligato1, cpObbligato3, "LA RIGA %1 DEL RIQUADRO 50", "Bol50Descrizione"},
        {cpFirma1, cpFirma2, "LA RIGA %1 DELLA FIRMA DEL RIQUADRO 50", "Bol50Firma"},
        {cpRappresentante, cpRappresentante, "IL RAPPRESENTANTE DEL RIQUADRO 50", "Bol50Rappresentante"},
        {cpLuogo50, cpLuogo50, "IL LUOGO E DATA DEL RIQUADRO 50", "Bol50Luogo"},
        {cpPartenza1, cpPartenza5, "LA RIGA %1 DEL RIQUADRO C", "BolCDescrizione"},
        {cpGaranzia1, cpGaranzia1, "LA RIGA 1 DEL RIQUADRO 52", "Bol52Garanzia"},
        {cpGaranzia2, cpGaranzia2, "LA RIGA 2 DEL RIQUADRO 52", "Bol52Garanzia2"},
        {cpGaranziaCodice, cpGaranziaCodice, "IL CODICE DEL RIQUADRO 52", "Bol52GaranziaCoDice"},
        {cpDestinazione, cpDestinazione, "IL RIQUADRO 53", "Bol53UfficioDestinazione"},
        {cpLuogo54, cpLuogo54, "IL LUOGO DEL RIQUADRO 54", "Bol54Luogo"},
        {cpDichiarante1, cpDichiarante5, "LA RIGA %1 DELLA FIRMA DEL RIQUADRO 54", "Bol54Firma"},
        {cpRisultato, cpRisultato, "IL RISULTATO DEL RIQUADRO D", "BolDRisultato"},
        {cpPiombi, cpPiombi, "I SIGILLI DEL RIQUADRO D", "BolDPiombi"},
        {cpMarche, cpMarche, "LE MARCHE DEL RIQUADRO D", "BolDMarche"},
        {cpFirmaD1, cpFirmaD4, "LA RIGA %1 DELLA FIRMA DEL RIQUADRO D", "BolDFirma"},
        {cpTimbro1, cpTimbro8, "LA RIGA %1 DEL TIMBRO DEL RIQUADRO D", "BolDTimbro"},
        {cpGarNumero, cpGarNumero, "L'IDENTIFICATIVO DELLA GARANZIA", "BolGarNum"},
        {cpGarAltre, cpGarAltre, "IL CAMPO ALTRE DELLA GARANZIA", "BolGarAltr"},
        {cpGarAccesso, cpGarAccesso, "IL CODICE DI ACCESSO DELLA GARANZIA", "BolGarAcc"},
        {cpGarUfficio, cpGarUfficio, "L'UFFICIO DI STIPULA DELLA GARANZIA", "BolGarUff"},
    };
    const QString esito = QStringLiteral("IL PIEDE NON E' STATO MEMORIZZATO");
    const model::RecordPiede& p = aperto_.modello.Piede;
    // A line of box B as stored: a compressed one with its mark in front.
    const auto testo = [this](int i) {
        // Must build the same text as LeggiVideo. The mark takes a place in the column: 59
        // compressed characters need 60.
        const QString t = RTrim(Txt[i].Text());
        return RigaB(i) && Compressa(i) && !Trim(t).isEmpty() ? QStringLiteral("~") + t : t;
    };
    auto non = TestoNonTenutoDi<model::RecordPiede>(caselle, p, model::ColonnePiede(), testo, esito);
    // An office keeps another program's longer text only in its place: one before it emptied
    // moves it up.
    int k = 0;
    for (int i = cpTransito1; i <= cpTransito6 && !non; ++i) {
        const QString ufficio = Trim(Txt[i].Text());
        if (ufficio.isEmpty())
            continue;
        // da is the place on screen and a the place after closing the gaps. With box 1 empty and
        // box 2 filled, da is 2 and a is 1: the office moves, so a longer text read from the
        // record is no longer accepted. An empty box doesn't advance k.
        const int da = i - cpTransito1 + 1;
        const int a = ++k;
        const int larghezza = p.Bol51Ufficio[1].larghezza;
        if (!model::TestoConservabile(p, "Bol51Ufficio", larghezza, ufficio, da, a == da))
            non = TestoNonTenuto{i, model::TestoNonConservabile(QStringLiteral("L'UFFICIO DI TRANSITO %1").arg(da),
                                                                larghezza, ufficio, esito)};
    }
    if (!non)
        return true;
    // The message names the box, then the focus goes there so the user can shorten the text.
    forms::MsgBox(non->messaggio, forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
    tasti_.imposta(non->casella);
    AttivaCampo();
    return false;
}

void FexPiede::Testata()
{
    if (!TestiConservabili())
        return;
    // Remembers the box so that the next showing resumes from it. The window is only hidden, and
    // PiedeAperto stays true.
    aperto_.CampoPiede = tasti_.corrente();
    LeggiVideo();
    Hide();
}

// ---- opening from the header and articles windows ---------------------------------------------

void ApriPiede(std::unique_ptr<FexPiede>& f, model::ModelloAperto& aperto)
{
    if (!f)
        f = std::make_unique<FexPiede>(aperto);
    // Every showing shows the record again (the header window may have changed the offices).
    f->setMostraAllaAttivazione(true);
    // Returns when the window is hidden or unloaded. After TESTATA it is still loaded and the
    // object is kept for the next call; after the other commands it is destroyed, and the next
    // call builds a new one.
    f->Show(forms::vbModal);
    if (!f->Loaded())
        f.reset();
}

void ChiudiPiede(std::unique_ptr<FexPiede>& f, model::ModelloAperto& aperto)
{
    // Unloading comes before destruction so that the form closes in the regular way. With no
    // window at all, only the flag is cleared.
    if (f && f->Loaded())
        f->Unload();
    f.reset();
    aperto.PiedeAperto = false;
}

} // namespace editor
