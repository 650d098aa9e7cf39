/*
 * Shows a base declaration in three windows (header, articles, footer) where the operator marks by
 * colour the boxes a catalogue entry uses. ApriSelezioneCampi puts code, kind and key in
 * sceltaCampi, then shows the header window. Loading a window clears its boxes and calls its
 * MostraDichiarazione, which fills the texts, and ColoraCampi turns the entry's letters into
 * colours. An unconfirmed choice lives only in those colours, until ConfermaLettere turns them
 * back into letters and stores them. The windows share sceltaCampi, so its fields must be set
 * before one is loaded.
 */
#include "catalogue/RexTesta.h"

#include "editor/dati/TestataDati.h"
#include "catalogue/RexCorpo.h"
#include "catalogue/RexPiede.h"
#include "model/Modello.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/finestre/Palette.h"
#include "platform/os/traccia.h"

#include <QLineEdit>
#include <iterator>
#include <memory>

namespace catalogue {

using model::RTrim;
using model::Trim;

// ---- Letters --------------------------------------------------------------------------------

QChar LetteraPropria(int distinta) { return distinta == 1 ? QLatin1Char('C') : QLatin1Char('S'); }

// A position serves two kinds of declaration with one letter: "S" is for the single one, "C" for
// the cumulative one (distinta 1) and "T" for both. So "S" counts as selected with distinta 0 but
// not with distinta 1.
bool SelezionataPer(QChar lettera, int distinta)
{
    return lettera == LetteraPropria(distinta) || lettera == QLatin1Char('T');
}

// Works out the new letter from the old one and the box's state, changing only the share of the
// kind in hand. With distinta 1, selecting turns "S" into "T" and deselecting turns "T" back into
// "S"; the single declaration's choice survives both. Dropping the old letter and writing only the
// new state would wipe out the other kind's choice.
QChar LetteraConfermata(QChar vecchia, bool selezionata, int distinta)
{
    const bool distintaCumulativa = distinta == 1;
    const char v = vecchia.toLatin1();
    // Characters beyond ASCII are kept as they are; toLatin1 gives 0 for those outside Latin-1, so
    // v could not stand for them.
    if (vecchia.unicode() > 0x7F)
        return vecchia;
    // Selecting adds the kind in hand: an unused position takes its own letter, the other kind's
    // letter becomes "T", and an unknown character stays even though the box is selected.
    if (selezionata) {
        switch (v) {
        case ' ':
        case '.': return distintaCumulativa ? QLatin1Char('C') : QLatin1Char('S');
        case 'S': return distintaCumulativa ? QLatin1Char('T') : QLatin1Char('S');
        case 'C': return distintaCumulativa ? QLatin1Char('C') : QLatin1Char('T');
        case 'T': return QLatin1Char('T');
        default: return vecchia;
        }
    }
    // Deselecting removes the kind in hand: its own letter becomes ".", "T" falls back to the
    // other kind's letter, and the other kind's letter alone is untouched.
    switch (v) {
    case 'S': return distintaCumulativa ? QLatin1Char('S') : QLatin1Char('.');
    case 'C': return distintaCumulativa ? QLatin1Char('.') : QLatin1Char('C');
    case 'T': return distintaCumulativa ? QLatin1Char('S') : QLatin1Char('C');
    default: return vecchia; // " ", "." and any other character
    }
}

// A box counts as empty when it is blank or holds exactly "0" after trimming. "0,00" is a text
// like any other and is not proposed.
bool TestoDaProporre(const QString& testo)
{
    const QString t = Trim(testo);
    return t.isEmpty() || t == QLatin1String("0");
}

// Proposes the empty boxes and leaves out the filled ones. The array must hold ultima + 1 texts,
// as text 0 is skipped, and ultima cannot exceed the 100 letters. With texts 1 to 3 equal to
// "ROMA", "" and "0" and distinta 0, the string begins ".SS"; the letters after ultima stay blank.
QString LetterePropostePerTesti(const QString* testi, int ultima, int distinta)
{
    QString s(100, QLatin1Char(' '));
    for (int i = 1; i <= ultima; ++i)
        s[i - 1] = TestoDaProporre(testi[i]) ? LetteraPropria(distinta) : QLatin1Char('.');
    return s;
}

// ---- Header texts -----------------------------------------------------------------------------

std::array<QString, 69> TestiTesta(const model::RecordTestata& t, const model::RecordPiede* piede,
                                   const QString& nazioneNazionale)
{
    // The index is the position in the window and, less one, in CmpTesta, so moving a line here
    // would shift the meaning of letters already stored.
    std::array<QString, 69> s;
    s[0] = RTrim(t.BolNostre);
    s[1] = RTrim(t.Bol02SpeditorePiva);
    s[2] = RTrim(t.Bol02Speditore1);
    s[3] = RTrim(t.Bol02Speditore2);
    s[4] = RTrim(t.Bol02Speditore3);
    s[5] = RTrim(t.Bol02Speditore4);
    s[6] = RTrim(t.Bol02Speditore5);
    s[7] = Trim(t.Bol08DestinatarioPiva);
    s[8] = RTrim(t.Bol08Destinatario1);
    s[9] = RTrim(t.Bol08Destinatario2);
    s[10] = RTrim(t.Bol08Destinatario3);
    s[11] = RTrim(t.Bol08Destinatario4);
    s[12] = RTrim(t.Bol08Destinatario5);
    s[13] = Trim(t.Bol14DichiarantePiva);
    s[14] = RTrim(t.Bol14Dichiarante1);
    s[15] = RTrim(t.Bol14Dichiarante2);
    s[16] = RTrim(t.Bol14Dichiarante3);
    s[17] = RTrim(t.Bol18MezzoPartenza);
    s[18] = Trim(t.Bol18Nazione);
    s[19] = RTrim(t.Bol19Ctr);
    s[20] = RTrim(t.Bol21MezzoFrontiera);
    s[21] = Trim(t.Bol21Nazione);
    s[22] = RTrim(t.Bol25TrasportoFrontiera);
    s[23] = RTrim(t.Bol26TrasportoInterno);
    s[24] = RTrim(t.Bol27LuogoCarico);
    s[25] = QString(); // second box of 27: always empty
    s[26] = RTrim(t.BolRiq29C);
    s[27] = RTrim(t.Bol30Localizzazione);
    s[28] = RTrim(t.BolSezioneDoganale);
    s[29] = RTrim(t.BolADescrizione1);
    s[30] = RTrim(t.BolADescrizione2);
    s[31] = RTrim(t.BolADescrizione3);
    s[32] = RTrim(t.BolADescrizione4);
    s[33] = RTrim(t.Bol01Formulario);
    s[34] = RTrim(t.Bol01Dichiarazione);
    s[35] = RTrim(t.Bol01Transito);
    s[36] = Trim(t.Bol03Casella1);
    s[37] = Trim(t.Bol03Casella2);
    s[38] = Trim(t.Bol04Distinta);
    s[39] = Trim(t.Bol05Articoli);
    s[40] = Trim(t.Bol06TotaleColli);
    s[41] = RTrim(t.NumeroRiferimento);
    s[42] = RTrim(t.Bol09Descrizione2);
    s[43] = RTrim(t.Bol09Descrizione3);
    s[44] = RTrim(t.Bol09Descrizione4);
    s[45] = Trim(t.Bol10PPrimaDestinazione);
    s[46] = Trim(t.Bol11PTransazione);
    s[47] = RTrim(t.Bol12ElementiValore);
    s[48] = RTrim(t.Bol13PAC);
    s[49] = RTrim(t.Bol15PSpedizione);
    // A blank country of export is shown as the national code. This also makes the box count as
    // filled when letters are proposed, provided that the code is not blank.
    s[50] = t.Bol15CasellaA.vuoto() ? nazioneNazionale : Trim(t.Bol15CasellaA);
    s[51] = Trim(t.Bol15CasellaB);
    s[52] = Trim(t.Bol17CasellaA);
    s[53] = Trim(t.Bol17CasellaB);
    s[54] = RTrim(t.Bol16POrigine);
    s[55] = RTrim(t.Bol17PDestinazione);
    s[56] = RTrim(t.Bol20ResaCoDice);
    s[57] = RTrim(t.Bol20ResaLuogo);
    s[58] = Trim(t.Bol20ResaStato);
    s[59] = Trim(t.Bol22MonetaFatturato);
    s[60] = Trim(t.Bol22ImportoFatturato);
    s[61] = Trim(t.Bol23Cambio);
    s[62] = Trim(t.Bol24Transazione);
    s[63] = RTrim(t.Bol28Descrizione1);
    s[64] = RTrim(t.Bol28Descrizione2);
    s[65] = RTrim(t.Bol28Descrizione3);
    // Boxes 66 and 68 come from the footer record, not the header. Without a footer they are
    // empty, and so get proposed for a blank entry.
    s[66] = piede ? RTrim(piede->Bol48DilazioniPagamento) : QString();
    s[67] = t.BolDFS.str();
    s[68] = piede ? RTrim(piede->Bol49Magazzino) : QString();
    return s;
}

// ---- The windows' common part ---------------------------------------------------------------

namespace {

// What sets the three windows apart: name, last position, the caption's and the button's word for
// the part, and the selection string it sets in the catalogue entry.
struct DatiParte {
    const char* nome;
    int ultima;
    const char* titolo;
    const char* bottone;
    // A pointer to member rather than a string: it names which of the three strings to use, and
    // Stringa applies it to the entry in hand at each call.
    model::Testo<100> model::RecordDichiarante::*stringa;
};

// The rows must follow the values of Parte, because Dati uses the value as index.
constexpr std::array<DatiParte, 3> Parti{{
    {"RexTesta", 68, "TESTATA", "&TESTATA", &model::RecordDichiarante::CmpTesta},
    {"RexCorpo", 30, "ARTICOLI", "&ARTICOLI", &model::RecordDichiarante::CmpCorpo},
    {"RexPiede", 51, "PIEDE", "&PIEDE", &model::RecordDichiarante::CmpPiede},
}};

// The constructor calls this in its initialiser list, before the object has any state, which is
// why the data sits in a constant table and not in virtual methods.
const DatiParte& Dati(Parte parte) { return Parti[size_t(parte)]; }

// The other two parts, in their order.
std::array<Parte, 2> AltreParti(Parte parte)
{
    // For Corpo this gives Testa and Piede. The constructor captions the two buttons in this order
    // and MostraAltra resolves the pressed one with the same call, so a caption and its target
    // cannot diverge.
    std::array<Parte, 2> altre{};
    size_t n = 0;
    for (Parte p : {Parte::Testa, Parte::Corpo, Parte::Piede})
        if (p != parte)
            altre[n++] = p;
    return altre;
}

} // namespace

// Sets up what the three windows have in common while the text boxes do not exist yet. The key
// handler therefore gets a function that looks up Txt[i] when needed; the derived constructors add
// the boxes afterwards and end with CompletaFinestra.
SelezioneCampi::SelezioneCampi(Parte parte)
    : Form(QString::fromLatin1(Dati(parte).nome)), parte_(parte), ultima_(Dati(parte).ultima),
      tasti_(*this, 0, ultima_, [this](int i) -> forms::Control& { return Txt[i]; })
{
    tasti_.imposta(0);
    tasti_.fermata([this](int i) { return CampoAttivo(i); })
        .fuoco([this](int i) {
            // Box 0 has no letter, so the keyboard never moves the focus there.
            if (i > 0)
                Txt[i].SetFocus();
        })
        .proprie({{forms::vbKeyF12, shared::QualsiasiShift, [this](int) {
                       CambiaSelezione();
                       return shared::EsitoTasto::Preso;
                   }}});
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(0x404040);
    const auto altre = AltreParti(parte);
    cmdAltri.add(0, {0, 0, 1230, 375}, QString::fromLatin1(Dati(altre[0]).bottone));
    cmdAltri.add(1, {0, 0, 1230, 375}, QString::fromLatin1(Dati(altre[1]).bottone));
    StatusBar1.addPanel(0);

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.DblClick = [this](int i) { Txt_DblClick(i); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdAltri.Click = [this](int i) { cmdAltri_Click(i); };
    cmdEND.Click = [this] { cmdEND_Click(); };
}

forms::TextBox& SelezioneCampi::AggiungiCampo(int indice, const forms::Twips& posto, bool riga)
{
    forms::TextBox& b = Txt.add(indice, posto);
    b.setFont(QStringLiteral("Courier New"), 11.25);
    b.setForeColor(0x400000);
    b.setBackColor(shared::palette::SfondoCasella);
    // Lines without a frame look like the rows of one larger box drawn behind them.
    if (riga)
        b.lineEdit()->setFrame(false);
    return b;
}

void SelezioneCampi::StileEtichetta(forms::Label& l)
{
    l.setBorderStyle(1);
    l.setBackStyle(1);
    l.setBackColor(shared::palette::EtichettaModulo);
    l.setForeColor(forms::vbBlack);
    l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    l.setFontBold(true);
    l.setWordWrap(true);
}

void SelezioneCampi::StileSfondo(forms::TextBox& b, unsigned colore)
{
    b.setEnabled(false);
    b.setBackColor(colore);
    b.setTabStop(false);
}

// To be called at the end of a derived constructor: it needs the boxes from 0 to ultima_ in place.
// The tab order is the box order, followed by OK, the two other parts and the exit button.
void SelezioneCampi::CompletaFinestra(int top, std::array<int, 4> sinistra)
{
    cmdOK.Move(sinistra[0], top);
    cmdAltri[0].Move(sinistra[1], top);
    cmdAltri[1].Move(sinistra[2], top);
    cmdEND.Move(sinistra[3], top);
    int n = 0;
    for (int i = 0; i <= ultima_; ++i)
        Txt[i].setTabIndex(n++);
    cmdOK.setTabIndex(n++);
    cmdAltri[0].setTabIndex(n++);
    cmdAltri[1].setTabIndex(n++);
    cmdEND.setTabIndex(n++);
}

void SelezioneCampi::PosizionaInBasso()
{
    setLeft(0);
    setTop(forms::Screen::Height() - Height());
}

// Runs at each load and again from MostraRecordAttuale, so it first removes whatever the previous
// declaration left: texts, locks, colours and the status text. The colours matter most, since they
// are read back as the choice.
void SelezioneCampi::Form_Load()
{
    setKeyPreview(true);
    PosizionaInBasso();
    setCaption(QStringLiteral("     ") + QString::fromLatin1(Dati(parte_).titolo) +
               QStringLiteral(" - IMPOSTAZIONE DEI CAMPI UTILI PER IL MODELLO  '") + sceltaCampi.CodiceAperto +
               QLatin1Char('\''));
    tasti_.imposta(0);
    for (int i = 0; i <= ultima_; ++i) {
        Txt[i].setText(QString());
        Txt[i].setLocked(false);
        Txt[i].setBackColor(shared::palette::SfondoCasella);
    }
    StatusBar1.setPanelText(1, QString());
    // Cleared before MostraDichiarazione, which sets it again through ColoraCampi if it gets as
    // far as showing a record.
    colorati_ = false;
    MostraDichiarazione();
}

void SelezioneCampi::MostraRecordAttuale()
{
    Form_Load();
    // When the declaration's record was not found the boxes have no texts, yet the entry's letters
    // are still shown as colours.
    if (!colorati_)
        ColoraCampi();
}

bool SelezioneCampi::LeggiPiedeServito()
{
    auto& tab = sceltaCampi.Bolla.tabelle;
    bool letto = false;
    shared::ApriConRiprova([] { return model::ApriTabPiede(sceltaCampi.Bolla.tabelle); });
    if (tab.TabPiedeAperta && editor::TrovaPiede(tab, sceltaCampi.Bolla.modello.ChiaveModello)) {
        model::LeggiPiede(sceltaCampi.Bolla.modello, tab);
        letto = true;
    }
    model::ChiudiTabPiede(tab);
    return letto;
}

// Turns letters into colours, the reverse of ConfermaLettere. Box i reads letter i - 1: box 1 is
// selected for distinta 0 if the first letter is "S" or "T".
void SelezioneCampi::ColoraCampi()
{
    const model::Testo<100>& s = Stringa();
    const int distinta = sceltaCampi.RiquadriDistinta;
    for (int i = 1; i <= ultima_; ++i) {
        Txt[i].setBackColor(SelezionataPer(s.at(i - 1), distinta) ? ColoreSelezionato : ColoreEscluso);
        // The texts are only a guide to choosing, so typing in them is blocked.
        Txt[i].setLocked(true);
    }
    colorati_ = true;
}

// The background colour is the only record of an unconfirmed choice. The test has to accept the
// focused shade as well as the plain one, because Txt_LostFocus asks while the focused shade is
// still on.
bool SelezioneCampi::Selezionato(int i) const { return ColoreDiSelezionato(Txt[i].BackColor()); }

bool SelezioneCampi::CampoAttivo(int i) const { return Txt[i].Visible() && Txt[i].Enabled(); }

void SelezioneCampi::MostraStato(bool selezionato)
{
    StatusBar1.setPanelText(1, selezionato ? TestoSelezionato : TestoEscluso);
}

void SelezioneCampi::CambiaSelezione()
{
    // Box 0 has no letter, and index -1 would lie outside the selection string.
    if (CampoCorrente() <= 0 || CampoCorrente() > ultima_)
        return;
    forms::TextBox& b = Txt[CampoCorrente()];
    const bool era = Selezionato(CampoCorrente());
    b.setBackColor(era ? ColoreEscluso : ColoreSelezionato);
    MostraStato(!era);
}

void SelezioneCampi::Txt_GotFocus(int i)
{
    // The focus may arrive by mouse or Tab, so the key handler is told which box is current; F12
    // and the arrow movement start from there.
    tasti_.imposta(i);
    // Read before the colour changes, since the colour itself is the state.
    const bool sel = Selezionato(i);
    Txt[i].setBackColor(sel ? ColoreSelezionatoFuoco : ColoreEsclusoFuoco);
    MostraStato(sel);
}

void SelezioneCampi::Txt_LostFocus(int i) { Txt[i].setBackColor(Selezionato(i) ? ColoreSelezionato : ColoreEscluso); }

void SelezioneCampi::Txt_DblClick(int i)
{
    // Must come first: CambiaSelezione acts on the current box, not on an argument.
    tasti_.imposta(i);
    CambiaSelezione();
}

void SelezioneCampi::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void SelezioneCampi::Form_KeyPress(int& KeyAscii)
{
    // Enter is handled as a key in KeyDown; its character is dropped here so that it does not
    // reach the text box as well.
    if (KeyAscii == shared::ChrInvio)
        KeyAscii = 0;
}

// Merges the colours into the entry's letters and stores them. True means stored, and the callers
// close the window only then. After a database error the old string comes back but the colours
// stay, so the operator can try again; after a change by another copy the stored letters replace
// the choice on screen.
bool SelezioneCampi::ConfermaLettere()
{
    model::Testo<100>& stringa = Stringa();
    const model::Testo<100> prima = stringa;
    QString s = stringa.str();
    const int distinta = sceltaCampi.RiquadriDistinta;
    // Starts from the old string, so the other kind's share and the letters past ultima_ are
    // preserved.
    for (int i = 1; i <= ultima_; ++i)
        s[i - 1] = LetteraConfermata(s.at(i - 1), Selezionato(i), distinta);
    stringa = s;
    shared::Variazione variazione = shared::Variazione::Nessuna;
    try {
        variazione =
            model::SalvaCampiModello(sceltaCampi.Bolla.modello, sceltaCampi.CodiceAperto, sceltaCampi.CampiLetti);
    } catch (const dao::Error& e) {
        // Without this the entry in memory would hold letters that the table does not have.
        stringa = prima;
        shared::messaggi.TestoMessaggio = QStringLiteral("ERRORE AGGIORNAMENTO\nCAMPI DEL MODELLO '") +
                                          sceltaCampi.CodiceAperto + QStringLiteral("'\nErrore:  ") +
                                          QString::number(e.number()) + QStringLiteral(" - ") + e.description();
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly | forms::vbCritical,
                          QStringLiteral("SARVEL: ERRORE UPDATE"));
        return false;
    }
    if (variazione != shared::Variazione::Nessuna) {
        // Another copy stored its letters since they were read: nothing written over them, told,
        // and the letters shown as stored now.
        stringa = prima;
        shared::AvvisoVariazione(variazione,
                                 QStringLiteral("CAMPI DEL MODELLO '") + sceltaCampi.CodiceAperto + QLatin1Char('\''));
        // Passing true lets the reading go ahead even if this copy had never read a row for the
        // entry, because the operator has just been told about it.
        RileggiCampi(true);
        MostraRecordAttuale();
        return false;
    }
    return true;
}

void SelezioneCampi::RileggiCampi(bool mostrata)
{
    // A row under the code of an entry this copy has not stored yet is another copy's: adopted as
    // read only once the refused store has said so and shows it.
    if (!mostrata && !sceltaCampi.CampiLetti.letti)
        return;
    std::optional<model::CampiModello> letti;
    try {
        letti = model::LeggiCampiModello(sceltaCampi.CodiceAperto);
    } catch (const dao::Error& e) {
        shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"), e);
        return;
    }
    // No row means that there is nothing newer to take, so the letters in memory stay.
    if (!letti)
        return;
    // The three strings and CampiLetti are replaced together: SalvaCampiModello is given
    // CampiLetti as what was last read, and it has to match the letters the windows start from.
    model::RecordDichiarante& d = sceltaCampi.Bolla.modello.Dichiarante;
    d.CmpTesta = letti->CmpTesta;
    d.CmpCorpo = letti->CmpCorpo;
    d.CmpPiede = letti->CmpPiede;
    sceltaCampi.CampiLetti = *letti;
}

void SelezioneCampi::cmdOK_Click()
{
    if (ConfermaLettere())
        Unload();
}

void SelezioneCampi::cmdAltri_Click(int i)
{
    // A failed or refused store keeps the operator in this window instead of moving on with the
    // choice unsaved.
    if (!ConfermaLettere())
        return;
    // The order matters: unloading the header window also closes the articles and footer windows,
    // so one of those shown beforehand would be closed at once.
    Unload();
    MostraAltra(i);
}

// Leaves without confirming. The marks exist only as colours, so the choice made since the last
// confirmation is dropped.
void SelezioneCampi::cmdEND_Click() { Unload(); }

void SelezioneCampi::MostraAltra(int indice) { FinestraParte(AltreParti(parte_)[size_t(indice)]).Show(); }

model::Testo<100>& SelezioneCampi::Stringa() { return sceltaCampi.Bolla.modello.Dichiarante.*Dati(parte_).stringa; }

namespace {

struct Finestre {
    std::unique_ptr<RexTesta> testa;
    std::unique_ptr<RexCorpo> corpo;
    std::unique_ptr<RexPiede> piede;
};

// Created on first use and released by ChiudiSelezioneCampi only: the windows must be gone
// before the application object, so the holder itself is never destroyed at program exit.
Finestre& finestre()
{
    static auto* f = new Finestre;
    return *f;
}

QString NomeDichiarazione(int distinta)
{
    return distinta == 1 ? QStringLiteral("LA DISTINTA") : QStringLiteral("LA BOLLA");
}

} // namespace

// ---- Header window ----------------------------------------------------------------------------

namespace {

struct Posto {
    int left, top, width;
};

// Place of positions 1 to 68 (index 0: our reference).
constexpr std::array<Posto, 69> PostiTesta{{
    {45, 30, 6525},     {2685, 390, 2275},  {90, 810, 4815},    {90, 1050, 4815},   {90, 1305, 4815},
    {90, 1530, 4815},   {90, 1770, 4815},   {2685, 2070, 2275}, {90, 2490, 4815},   {90, 2730, 4815},
    {90, 2970, 4815},   {90, 3210, 4815},   {90, 3450, 4815},   {2685, 3765, 2275}, {90, 4200, 4815},
    {90, 4470, 4815},   {90, 4740, 4815},   {45, 5310, 3885},   {3930, 5310, 525},  {4425, 5310, 540},
    {30, 5910, 4455},   {4470, 5910, 495},  {30, 6510, 375},    {1080, 6510, 375},  {2100, 6510, 2370},
    {4470, 6510, 495},  {30, 7110, 2535},   {2565, 7110, 2400}, {8970, 45, 1035},   {6615, 450, 3345},
    {6615, 720, 3345},  {6615, 990, 3345},  {6615, 1260, 3345}, {4950, 630, 495},   {5430, 630, 345},
    {5760, 630, 795},   {4950, 1215, 435},  {5370, 1215, 465},  {5820, 1215, 735},  {4950, 1830, 735},
    {5670, 1830, 1185}, {6840, 1830, 3165}, {5040, 2490, 4905}, {5040, 2730, 4905}, {5040, 2980, 4905},
    {5400, 3510, 525},  {6360, 3510, 525},  {6870, 3510, 2175}, {9030, 3510, 975},  {4950, 4110, 2535},
    {7650, 4110, 495},  {8310, 4110, 430},  {8910, 4110, 495},  {9570, 4110, 430},  {4950, 4710, 2535},
    {7470, 4710, 2535}, {4950, 5310, 555},  {5490, 5310, 4155}, {9630, 5310, 375},  {4950, 5910, 555},
    {5490, 5910, 2070}, {7545, 5910, 1165}, {8730, 5910, 465},  {5040, 6615, 4905}, {5040, 6880, 4905},
    {5040, 7155, 4905}, {4950, 7695, 2445}, {7380, 7695, 375},  {7740, 7695, 2265},
}};

// Positions that are borderless lines of a box of several lines.
bool RigaTesta(int i)
{
    return (i >= 2 && i <= 6) || (i >= 8 && i <= 12) || (i >= 14 && i <= 16) || (i >= 29 && i <= 32) ||
           (i >= 42 && i <= 44) || (i >= 63 && i <= 65);
}

struct Didascalia {
    const char* testo;
    forms::Twips posto;
};

// The four single letters must stay at the end, because kLettere1517 finds them by counting back
// from there.
const Didascalia EtichetteTesta[] = {
    {" A  Ufficio di spedizione", {6555, 45, 2460, 375}},
    {" 1 Dichiarazione", {4950, 390, 1620, 255}},
    {"  2 Speditore/Esportatore   N.", {30, 390, 2655, 375}},
    {" 3 Form.", {4950, 990, 885, 255}},
    {" 4 Dist.", {5820, 990, 765, 255}},
    {" 5 Artic", {4950, 1590, 735, 255}},
    {" 6 T.colli", {5670, 1590, 1185, 255}},
    {" 7 Numero di riferimento", {6840, 1590, 3165, 255}},
    {"  8 Destinatario                 N.", {30, 2070, 2655, 375}},
    {" 9", {4950, 2190, 5055, 255}},
    {" 10 P. 1° dest", {4950, 3270, 975, 615}},
    {" 11 P.tran", {5910, 3270, 975, 615}},
    {" 12 Elementi di valore", {6870, 3270, 2175, 255}},
    {" 13 PAC", {9030, 3270, 975, 255}},
    {" 14 Dichiarante/Rappres.   N.", {30, 3750, 2655, 375}},
    {" 15 Paese di esportazione", {4950, 3870, 2535, 255}},
    {" 15 Cod sped", {7470, 3870, 1275, 615}},
    {" 16 Paese di origine", {4950, 4470, 2535, 255}},
    {" 17 Cod dest", {8730, 3870, 1275, 615}},
    {" 17 Paese di destinazione", {7470, 4470, 2535, 255}},
    {" 18 Identità e nazionalità del mezzo alla partenza", {30, 5070, 4455, 255}},
    {" 19 Ctr.", {4470, 5070, 495, 255}},
    {" 20 Condizioni di consegna", {4950, 5070, 5055, 255}},
    {" 21 Identità e nazionalità del mezzo alla frontiera", {30, 5670, 4935, 255}},
    {" 22 Moneta e totale fatturato", {4950, 5670, 2610, 255}},
    {" 23 Cambio", {7545, 5670, 1170, 255}},
    {" 24  Natura              della              transaz.", {8700, 5670, 1305, 615}},
    {" 25 Trasp.         front.", {30, 6270, 1035, 615}},
    {" 26 Trasp.         inter.", {1050, 6270, 1035, 615}},
    {" 27 Luogo di carico", {2100, 6270, 2865, 255}},
    {" 28 Dati finanziari e bancari", {4950, 6270, 5055, 255}},
    {" 29 Ufficio di uscita", {30, 6870, 2535, 255}},
    {" 30 Localizzazione merci", {2565, 6870, 2415, 255}},
    {" 48 Dilazione di pagamento", {4950, 7470, 2445, 240}},
    {" 49 Identif. del deposito", {7380, 7470, 2625, 240}},
    // The sub-boxes a and b of boxes 15 and 17, each letter just before its box: laid out by
    // blanks after the title, our letters' widths would put one under the box before it.
    {"a", {7485, 4170, 165, 255}},
    {"b", {8145, 4170, 165, 255}},
    {"a", {8745, 4170, 165, 255}},
    {"b", {9405, 4170, 165, 255}},
};
// With 39 captions this is 35, and the constructor restyles captions 35 to 38.
constexpr int kLettere1517 = int(std::size(EtichetteTesta)) - 4;

} // namespace

RexTesta::RexTesta() : SelezioneCampi(Parte::Testa)
{
    Move(0, 0, 10035, 8400);
    for (forms::TextBox* f : {&Txt_f1, &Txt_f2, &Txt_f3, &Txt_f4, &Txt_f5, &Txt_f6})
        StileSfondo(*f, shared::palette::SfondoCasella);
    int n = 0;
    for (const Didascalia& e : EtichetteTesta) {
        // The captions are plain char strings with accented letters, so they are converted as
        // UTF-8.
        forms::Label& l = Etichetta.add(n++, e.posto, QString::fromUtf8(e.testo));
        StileEtichetta(l);
        // Box 10's title is one line over its two boxes; the rest of the label lies under them.
        l.setWordWrap(!l.Caption().startsWith(QStringLiteral(" 10 ")));
    }
    // Undoes part of StileEtichetta: the sub-box letters are drawn centred, without border or
    // background, over the form.
    for (int i = kLettere1517; i < n; ++i) {
        Etichetta[i].setWordWrap(false);
        Etichetta[i].setBorderStyle(0);
        Etichetta[i].setBackStyle(0);
        Etichetta[i].setAlignment(2);
    }
    for (int i = 0; i <= 68; ++i) {
        const bool riga = RigaTesta(i);
        const Posto& p = PostiTesta[size_t(i)];
        AggiungiCampo(i, {p.left, p.top, p.width, riga ? 250 : 375}, riga);
    }
    // Our reference is shown for information; it has no letter and cannot be chosen.
    Txt[0].setEnabled(false);
    CompletaFinestra(7650, {45, 1260, 2475, 3690});
}

void RexTesta::MostraDichiarazione()
{
    // The letters are the entry's own, read afresh: never those of the entry the base
    // declaration names (the header's reading loads that one, and puts its code in hand).
    RileggiCampi(false);
    auto& tab = sceltaCampi.Bolla.tabelle;
    shared::ApriConRiprova([] { return model::ApriTabTestata(sceltaCampi.Bolla.tabelle); });
    if (tab.TabTestataAperta && editor::TrovaTestata(tab, sceltaCampi.Bolla.modello.ChiaveModello)) {
        model::RecordDichiarante& d = sceltaCampi.Bolla.modello.Dichiarante;
        // LeggiTestata loads the entry named by the declaration over the one being edited. The
        // copy and the code are taken before it and the three letter strings put back after it;
        // otherwise confirming would write another entry's letters under this code.
        const model::RecordDichiarante propri = d;
        const QString codice = shared::avvio.CodiceDichiarante;
        const shared::Errore rifiuto = model::LeggiTestata(sceltaCampi.Bolla.modello, tab);
        d.CmpTesta = propri.CmpTesta;
        d.CmpCorpo = propri.CmpCorpo;
        d.CmpPiede = propri.CmpPiede;
        shared::avvio.CodiceDichiarante = codice;
        // Shown once the entry's own letters and code are back in place, so the message appears
        // with the state already consistent.
        shared::MostraErrore(rifiuto);
        sceltaCampi.Bolla.NumeroArticoli = sceltaCampi.Bolla.modello.Testata.TotArticoli;
        // The footer is read before the texts are built, since boxes 66 and 68 depend on it. A
        // missing footer does not stop the header from being shown.
        PopolaCampi(LeggiPiedeServito());
    }
    model::ChiudiTabTestata(tab);
}

void RexTesta::PopolaCampi(bool piedeTrovato)
{
    const auto& m = sceltaCampi.Bolla.modello;
    const auto testi = TestiTesta(m.Testata, piedeTrovato ? &m.Piede : nullptr, shared::avvio.NazioneNazionale);
    for (int i = 0; i <= 68; ++i)
        Txt[i].setText(testi[size_t(i)]);
    // Only a wholly blank string gets a proposal; an entry with even one letter keeps its own.
    // ColoraCampi follows because it reads this string.
    if (Stringa().vuoto())
        Stringa() = LetterePropostePerTesti(testi.data(), 68, sceltaCampi.RiquadriDistinta);
    ColoraCampi();
}

void RexTesta::Form_Unload(int&)
{
    // The articles and footer windows close with the header window.
    const Finestre& f = finestre();
    // An error while closing the other windows is logged here and does not escape from the unload
    // event.
    try {
        if (f.corpo && f.corpo->Loaded())
            f.corpo->Unload();
        if (f.piede && f.piede->Loaded())
            f.piede->Unload();
    } catch (...) {
        SARVEL_ERRORE_IGNOTO();
    }
}

// ---- The windows and the main window's entry points ---------------------------------------

RexTesta& FinestraTesta()
{
    auto& f = finestre();
    if (!f.testa)
        f.testa = std::make_unique<RexTesta>();
    return *f.testa;
}

RexCorpo& FinestraCorpo()
{
    auto& f = finestre();
    if (!f.corpo)
        f.corpo = std::make_unique<RexCorpo>();
    return *f.corpo;
}

RexPiede& FinestraPiede()
{
    auto& f = finestre();
    if (!f.piede)
        f.piede = std::make_unique<RexPiede>();
    return *f.piede;
}

SelezioneCampi& FinestraParte(Parte parte)
{
    switch (parte) {
    case Parte::Testa: return FinestraTesta();
    case Parte::Corpo: return FinestraCorpo();
    case Parte::Piede: break;
    }
    // Reached for Piede, and gives the function a return after the switch for any other value.
    return FinestraPiede();
}

bool SelezioneCampiAperta()
{
    const auto& f = finestre();
    return (f.testa && f.testa->Loaded()) || (f.corpo && f.corpo->Loaded()) || (f.piede && f.piede->Loaded());
}

// Refreshes the windows that are loaded after the record in hand has changed. Unconfirmed marks
// are lost, as the colours are set again from the letters.
void MostraSelezioneAttuale()
{
    const auto& f = finestre();
    for (SelezioneCampi* w : std::initializer_list<SelezioneCampi*>{f.testa.get(), f.corpo.get(), f.piede.get()})
        if (w && w->Loaded())
            w->MostraRecordAttuale();
}

// Asks before the selection is left for another entry. True means the caller may go on: nothing
// was open, the code is the same apart from outer blanks, or the operator agreed to close. "No" is
// the default button, so a hasty Enter keeps the choice.
bool LasciaSelezioneCampi(const QString& codice)
{
    const auto& s = sceltaCampi;
    if (!SelezioneCampiAperta() || Trim(s.CodiceAperto) == Trim(codice))
        return true;
    shared::messaggi.TestoMessaggio = QStringLiteral("SELEZIONE DEI CAMPI APERTA PER ") +
                                      NomeDichiarazione(s.DistintaAperta) + QStringLiteral(" DEL MODELLO '") +
                                      Trim(s.CodiceAperto) +
                                      QStringLiteral("'\nLE SCELTE NON CONFERMATE ANDRANNO PERSE: LA CHIUDO?");
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                      QStringLiteral("SARVEL - SELEZIONE CAMPI"));
    if (shared::messaggi.RispostaMsgBox != forms::vbYes)
        return false;
    ChiudiSelezioneCampi();
    return true;
}

bool ApriSelezioneCampi(const QString& codice, int distinta, qint32 chiave)
{
    auto& s = sceltaCampi;
    // Any value but 1 means the single declaration: 2 becomes 0, so the comparison with
    // DistintaAperta below is between like values.
    distinta = distinta == 1 ? 1 : 0;
    // The windows share one state, so a second selection cannot open beside the first. Code, kind
    // and key must all match; asking again for the same one just shows the header window.
    if (SelezioneCampiAperta() &&
        (Trim(s.CodiceAperto) != Trim(codice) || s.DistintaAperta != distinta || s.ChiaveAperta != chiave)) {
        shared::messaggi.TestoMessaggio =
            QStringLiteral("SELEZIONE DEI CAMPI GIA' APERTA PER ") + NomeDichiarazione(s.DistintaAperta) +
            QStringLiteral(" DEL MODELLO '") + Trim(s.CodiceAperto) +
            QStringLiteral("'\nCONFERMARE O USCIRE PRIMA DI APRIRLA PER ") + NomeDichiarazione(distinta) +
            QStringLiteral(" DEL MODELLO '") + Trim(codice) + QLatin1Char('\'');
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly | forms::vbExclamation,
                          QStringLiteral("SARVEL - SELEZIONE CAMPI"));
        return false;
    }
    // Set before Show, because loading the window reads them: the code for the caption and the
    // letters, the kind for the colours, the key for finding the records.
    s.CodiceAperto = codice;
    s.DistintaAperta = distinta;
    s.ChiaveAperta = chiave;
    s.RiquadriDistinta = distinta;
    shared::avvio.CodiceDichiarante = codice;
    sceltaCampi.Bolla.modello.ChiaveModello = chiave;
    FinestraTesta().Show();
    return true;
}

void ChiudiSelezioneCampi()
{
    auto& f = finestre();
    for (forms::Form* w : std::initializer_list<forms::Form*>{f.testa.get(), f.corpo.get(), f.piede.get()}) {
        // Tested afresh for each window, since unloading the header has normally closed the other
        // two already.
        if (w && w->Loaded())
            w->Unload();
    }
    // Destroys the window objects, so references obtained from FinestraTesta and the like are no
    // longer valid. The holder remains and the next request creates new windows.
    f = {};
}

} // namespace catalogue
