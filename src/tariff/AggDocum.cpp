/*
 * Edits the records of CERTIFICATI on top of EditorRecord, which receives the table's texts, key
 * length and layout as two structures built here. The class adds what is particular to a
 * certificate: a mandatory or optional choice for five data columns, four flags, a long
 * description, a pick list and a web command. MostraAltro and ScriviAltro carry those extra fields
 * between record and controls and must stay in step. The list is filled by RicercaChiave and its
 * chosen code returns through Scegli. The window position is file-level state, set before the
 * window is shown and read when it loads.
 */
#include "platform/os/columns.h"
#include "tariff/AggDocum.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Stato.h"
#include "tariff/ConsultaWeb.h"
#include "tariff/MostraFinestra.h"

#include <QWidget>

namespace tariff {

namespace {

// Shared by the opening call, which sets it, Form_Load, which may correct it, and
// PosizioneAggDocum, which returns it.
PosizioneCertificati posizioneCertificati;
SARVEL_STATO(posizioneCertificati);

// This array and the three position and title arrays below share one index, so a column must be
// added or moved in all four together. These are field names used to read and write the record;
// the titles are what the user sees.
const char* const CampiObbligo[ColonneObbligo] = {"Nazione", "Anno", "Identificativo", "Quantita", "Unimisura"};
const char* const TitoliColonne[ColonneObbligo] = {"Nazione", "Anno", "Identificativo", "Quantità", "Unità di misura"};
constexpr int SinistraColonne[ColonneObbligo] = {1710, 3240, 4680, 6390, 7875};
// Each option box starts 405 to the left of its title in SinistraColonne, for example 1710 - 405 =
// 1305, so the two rows shift together.
constexpr int SinistraOpzioni[ColonneObbligo] = {1305, 2835, 4275, 5985, 7470};
constexpr unsigned SfondoFinestra = forms::RGB(192, 255, 192);
constexpr unsigned SpuntaSi = forms::RGB(192, 64, 0);
constexpr unsigned SpuntaNo = forms::RGB(0, 192, 0);
const QString kUndiciSpazi = QString(11, QLatin1Char(' '));

// A null field counts as 0, which shows as no choice or an unticked box.
int Numero(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

shared::ParametriRecord ParametriCertificati()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("CERTIFICATI");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA CERTIFICATI");
    p.titolo = QStringLiteral("GESTIONE CERTIFICATI/DOCUMENTI ");
    p.scorrimento = QStringLiteral("GESTIONE CERTIFICATI");
    p.variazione = QStringLiteral("VARIAZIONE DEL CERTIFICATO");
    p.inserimento = QStringLiteral("INSERIMENTO DEL CERTIFICATO");
    // The same 5 is used by RicercaChiave to fit the code into the list line and by Scegli to cut
    // it out again; the three must agree.
    p.lunghezzaChiave = 5;
    p.avvisoChiave = QStringLiteral("INDICARE UN CODICE CERTIFICATO");
    p.domandaInserimento = QStringLiteral("CODICE DEL CERTIFICATO INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CERTIFICATO");
    p.contestoAggiornamento = QStringLiteral("TABELLA CERTIFICATI ");
    // Error 1 is the number the box's check below returns when the short description is blank.
    p.errori = {{1, QStringLiteral("INDICARE LA DESCRIZIONE DEL CERTIFICATO")}};
    p.cancellaInTransazione = false;
    p.flagAggiornamento = true;
    p.correnteInInserimento = false;
    // The short description as stored, written untrimmed (one blank when blank); small letters kept.
    p.caselle = {{1,
                  {1380, 645, 3615, 390},
                  23,
                  shared::TastiLiberi,
                  false,
                  [](const shared::RigaTabella& r) {
                      const QVariant v = r[QStringLiteral("DescRidotta")];
                      return v.isNull() ? QString() : v.toString();
                  },
                  [](shared::RigaTabella& r, const QString& testo) {
                      r.imposta(QStringLiteral("DescRidotta"),
                                shared::TrimSpazi(testo).isEmpty() ? shared::avvio.Spazio : testo);
                  },
                  [](const shared::CaselleRecord::Testi& t) {
                      return shared::EsitoCasella{shared::TrimSpazi(t[1]).isEmpty() ? 1 : 0, {}};
                  }}};
    return p;
}

shared::DisegnoRecord DisegnoCertificati()
{
    shared::DisegnoRecord d;
    d.larghezza = 9225;
    d.altezza = 4020;
    d.lcod = {90, 240, 1200, 240};
    d.cod1 = {1380, 150, 900, 390};
    d.indietro = {3105, 165, 420, 330};
    d.annulla = {3555, 165, 1410, 330};
    d.avanti = {4995, 165, 420, 330};
    d.conferma = {1395, 3255, 1635, 375};
    d.elimina = {3015, 3255, 1635, 375};
    d.uscita = {4635, 3255, 1635, 375};
    return d;
}

// Returns the label it was given, so that a call can wrap the `add` that creates it.
forms::Label& Etichetta(forms::Label& l, bool grassetto = false, int allineamento = forms::vbLeftJustify)
{
    l.setFont(QStringLiteral("Arial"), 8.25);
    l.setFontBold(grassetto);
    l.setBackStyle(0);
    l.setAlignment(allineamento);
    return l;
}

} // namespace

AggDocum::AggDocum(CollegamentiTariffa& collegamenti)
    : EditorRecord(QStringLiteral("AggDocum"), ParametriCertificati(), DisegnoCertificati()),
      collegamenti_(collegamenti), Btxt2(*this, QStringLiteral("Btxt2"), {1380, 2250, 7710, 885}),
      chkTrasporto(*this, QStringLiteral("chkTrasporto"), {6075, 735, 1410, 240}, QStringLiteral("Trasporto")),
      chkAccisa(*this, QStringLiteral("chkAccisa"), {7650, 735, 1365, 240}, QStringLiteral("Accisa")),
      Label4(*this, QStringLiteral("Label4"), {435, 1950, 900, 195}, QStringLiteral("Ammessi:")),
      Label2(*this, QStringLiteral("Label2"), {450, 2460, 900, 195}, QStringLiteral("completa")),
      List1(*this, QStringLiteral("List1"), {20, 555, 9150, 3230})
{
    setBackColor(SfondoFinestra);
    Etichetta(Lcod, false, forms::vbRightJustify);
    Etichetta(Ldesc.add(0, {90, 735, 1200, 240}, QStringLiteral("Descrizione")), false, forms::vbRightJustify);
    Etichetta(Ldesc.add(1, {90, 2250, 1200, 240}, QStringLiteral("Descrizione")));
    Etichetta(Label2);
    Etichetta(Label4);
    Etichetta(Label3.add(0, {195, 1245, 1100, 240}, QStringLiteral("Obbligatorio")));
    Etichetta(Label3.add(1, {270, 1530, 1100, 240}, QStringLiteral("Facoltativo")));
    Btxt2.setMaxLength(255);
    Btxt2.setFont(QStringLiteral("Arial"), 9.75);
    for (int i = 0; i < ColonneObbligo; ++i) {
        Etichetta(Label1.add(i, {SinistraColonne[i], 1020, 1400, 195}, QString::fromUtf8(TitoliColonne[i])), true);
        forms::PictureBox& p = Picture1.add(i, {SinistraOpzioni[i], 1230, 330, 525});
        p.setBorderStyle(0);
        p.setBackColor(SfondoFinestra);
        // Each pair has its own picture box as parent because option buttons exclude one another
        // within their container. Without it, choosing a value for one column would clear the
        // choice of another.
        optObblig.push_back(
            std::make_unique<forms::OptionButton>(p, QStringLiteral("optObblig"), forms::Twips{135, 30, 195, 195}));
        optFacolt.push_back(
            std::make_unique<forms::OptionButton>(p, QStringLiteral("optFacolt"), forms::Twips{135, 300, 195, 195}));
    }
    chkObbl.add(chkDeroga, {1470, 1950, 1095, 195}, QStringLiteral("Deroga"));
    chkObbl.add(chkPostuma, {2970, 1950, 1590, 195}, QStringLiteral("Pres. postuma"));
    for (forms::CheckBox* c : {&chkObbl[chkDeroga], &chkObbl[chkPostuma], &chkTrasporto, &chkAccisa}) {
        c->setFont(QStringLiteral("Arial"), 8.25);
        c->setBackColor(SfondoFinestra);
    }
    // Spuntata changes this colour only on a click, so the unticked colour has to be set at the
    // start.
    chkObbl[chkDeroga].setForeColor(SpuntaNo);
    chkObbl[chkPostuma].setForeColor(SpuntaNo);
    Cmdv.add(cmdWeb, {7470, 105, 1635, 375}, QStringLiteral("CONSULTA  &WEB"));
    List1.setFont(QStringLiteral("Courier New"), 9.75);
    List1.setVisible(false);

    // Key box, short and full description, the flags and the rules, the commands, browsing.
    int ordine = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Cod1, &Btxt[1], &Btxt2, &chkTrasporto, &chkAccisa})
        c->setTabIndex(ordine++);
    // The five controls above take places 0 to 4, the pairs here 5 to 14, and the remaining
    // controls 15 to 24.
    for (int i = 0; i < ColonneObbligo; ++i) {
        optObblig[size_t(i)]->setTabIndex(ordine++);
        optFacolt[size_t(i)]->setTabIndex(ordine++);
    }
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &chkObbl[chkDeroga], &chkObbl[chkPostuma], &Cmdv[cmdConferma], &Cmdv[cmdElimina], &Cmdv[cmdUscita],
             &Cmdv[cmdAnnulla], &Cmdv[cmdWeb], &Muoviti[muoviIndietro], &Muoviti[muoviAvanti], &List1})
        c->setTabIndex(ordine++);

    chkObbl.Click = [this](int i) { Spuntata(chkObbl[i], true); };
    chkTrasporto.Click = [this] { Spuntata(chkTrasporto, false); };
    chkAccisa.Click = [this] { Spuntata(chkAccisa, false); };
    // The base class's handler is copied before it is replaced, and captured by value, so that the
    // other buttons still reach it. Calling Cmdv.Click from inside the new handler would call
    // itself.
    auto comandi = Cmdv.Click;
    Cmdv.Click = [this, comandi](int i) {
        if (i == cmdWeb)
            Web();
        else
            comandi(i);
    };
    // Makes the long description field 2, the number that Form_KeyPress and TastoProprio test, and
    // remembers the text it had on entry. While focus is only passing or a button is pressed,
    // nothing is set up.
    Btxt2.GotFocus = [this] {
        if (Passaggio(Btxt2) || PulsantePremuto())
            return;
        ImpostaSaltaControllo(false);
        shared::messaggi.NumeroErrore = 0;
        ImpostaCampoCorrente(2);
        Scorrimento(false);
        PannelloTasti(kUndiciSpazi);
        shared::MostraTotale(StatusBar1, RecordTotali());
        Btxt2.setSelStart(0);
        Btxt2.setSelLength(Btxt2.Text().size());
        shared::tastiera.TestoIniziale = Btxt2.Text();
    };
    // Every full description is accepted: leaving the box only ends a press of a button.
    Btxt2.LostFocus = [this] {
        if (PulsantePremuto())
            ImpostaPulsantePremuto(false);
    };
    List1.GotFocus = [this] {
        // `rigaProposta_` counts from 1, with 0 for no proposal, whereas the list index counts
        // from 0.
        if (rigaProposta_ > 0 && rigaProposta_ <= List1.ListCount())
            List1.setListIndex(rigaProposta_ - 1);
    };
    List1.DblClick = [this] { Scegli(); };
    // The list lies over the editing fields, so it hides itself as soon as focus leaves it,
    // whether or not a line was chosen.
    List1.LostFocus = [this] {
        List1.setVisible(false);
        ImpostaSaltaControllo(false);
    };
}

void AggDocum::Form_Load()
{
    EditorRecord::Form_Load();
    // The place asked for, pulled left to stay on the screen.
    auto& p = posizioneCertificati;
    // With a window 9225 wide on a screen of 15360, a left of 8000 would end at 17225, so it
    // becomes 15360 - 9225 - 40 = 6095. The corrected value stays in the shared position; the top
    // is used as given.
    if (Width() + p.MskLeft > forms::Screen::Width())
        p.MskLeft = forms::Screen::Width() - Width() - 40;
    Move(p.MskLeft, p.MskTop);
    List1.setHeight(3230);
    List1.setVisible(false);
}

// Bold marks a ticked box on all four flags; `colori` adds the colour change, which the click
// handlers ask for on Deroga and Postuma but not on Trasporto and Accisa.
void AggDocum::Spuntata(forms::CheckBox& c, bool colori)
{
    const bool spuntata = c.Value() == forms::vbChecked;
    if (colori)
        c.setForeColor(spuntata ? SpuntaSi : SpuntaNo);
    c.setFontBold(spuntata);
}

// Turns the stored code into the pair of buttons: 1 mandatory, 2 optional, 0 neither. For 0 both
// are cleared explicitly, since selecting one button can only swap the choice, not remove it.
void AggDocum::MostraObbligo(int colonna, int valore)
{
    forms::OptionButton& obbligatorio = *optObblig[size_t(colonna)];
    forms::OptionButton& facoltativo = *optFacolt[size_t(colonna)];
    switch (valore) {
    case 0:
        obbligatorio.setValue(false);
        facoltativo.setValue(false);
        break;
    case 1: obbligatorio.setValue(true); break;
    case 2: facoltativo.setValue(true); break;
    default: break;
    }
}

// The inverse of MostraObbligo: a pair with no button selected gives 0, so an undecided column is
// saved as undecided.
int AggDocum::LeggiObbligo(int colonna) const
{
    if (optObblig[size_t(colonna)]->Value())
        return 1;
    return optFacolt[size_t(colonna)]->Value() ? 2 : 0;
}

// The base class clears its own boxes first; the controls added by this window have to be cleared
// here, or they would keep the values of the previous certificate.
void AggDocum::PulisciCampi()
{
    EditorRecord::PulisciCampi();
    Btxt2.setText(shared::avvio.Spazio);
    for (int i = 0; i < ColonneObbligo; ++i)
        MostraObbligo(i, 0);
    for (forms::CheckBox* c : {&chkObbl[chkDeroga], &chkObbl[chkPostuma], &chkTrasporto, &chkAccisa})
        c->setValue(forms::vbUnchecked);
}

void AggDocum::ChiaveLasciata(const QString&) { PulisciCampi(); }

void AggDocum::MostraAltro(const shared::RigaTabella& riga)
{
    for (int i = 0; i < ColonneObbligo; ++i)
        MostraObbligo(i, Numero(riga[QString::fromLatin1(CampiObbligo[i])]));
    // Deroga and Postuma are ticked for exactly 1, Trasporto and Accise for any value other than
    // 0. A stored -1 therefore ticks Trasporto but not Deroga.
    chkObbl[chkDeroga].setValue(Numero(riga[QStringLiteral("Deroga")]) == 1 ? forms::vbChecked : forms::vbUnchecked);
    chkObbl[chkPostuma].setValue(Numero(riga[QStringLiteral("Postuma")]) == 1 ? forms::vbChecked : forms::vbUnchecked);
    chkTrasporto.setValue(Numero(riga[QStringLiteral("Trasporto")]) != 0 ? forms::vbChecked : forms::vbUnchecked);
    chkAccisa.setValue(Numero(riga[QStringLiteral("Accise")]) != 0 ? forms::vbChecked : forms::vbUnchecked);
    Btxt2.setText(shared::NullStr(riga[QStringLiteral("Descrizione")]));
}

// Writes back the fields MostraAltro reads, the flags as 1 or 0. The long description is trimmed,
// unlike the short one, which is stored as typed.
void AggDocum::ScriviAltro(shared::RigaTabella& riga, bool)
{
    for (int i = 0; i < ColonneObbligo; ++i)
        riga.imposta(QString::fromLatin1(CampiObbligo[i]), LeggiObbligo(i));
    auto spunta = [](const forms::CheckBox& c) { return c.Value() == forms::vbChecked ? 1 : 0; };
    riga.imposta(QStringLiteral("Deroga"), spunta(chkObbl[chkDeroga]));
    riga.imposta(QStringLiteral("Postuma"), spunta(chkObbl[chkPostuma]));
    riga.imposta(QStringLiteral("Trasporto"), spunta(chkTrasporto));
    riga.imposta(QStringLiteral("Accise"), spunta(chkAccisa));
    riga.imposta(QStringLiteral("Descrizione"), shared::TrimSpazi(Btxt2.Text()));
}

void AggDocum::RicercaChiave()
{
    // Every certificate by its whole code; the last one that begins with the typed code is
    // proposed.
    const QString cercato = shared::TrimSpazi(Cod1.Text());
    QStringList righe;
    rigaProposta_ = 0;
    // The search starts above the blank key, and the typed code selects a line to propose without
    // filtering the list.
    for (const shared::RigaTabella& r : tabella().Elenco(QStringLiteral(">"), {shared::avvio.Spazio})) {
        const QString codice = os::fitColumns(r[QStringLiteral("CODICE")].toString(), 5);
        // The size before the line is appended, plus one, is the line's place counted from 1.
        // Typing C6 against C600, C620 and C700 sets 1, then 2, and C700 leaves it at 2. An empty
        // key proposes nothing.
        if (!cercato.isEmpty() && codice.startsWith(cercato, Qt::CaseInsensitive))
            rigaProposta_ = int(righe.size()) + 1;
        const QVariant descrizione = r[QStringLiteral("Descrizione")];
        righe << codice + QLatin1Char(' ') + (descrizione.isNull() ? QString() : descrizione.toString());
    }
    List1.Clear();
    List1.setItems(righe, true);
    List1.setVisible(true);
    // Focus comes last because the list's GotFocus handler selects the proposed line, which needs
    // both the filled list and `rigaProposta_`.
    List1.SetFocus();
}

// Takes the code from the first five characters of the selected line, dropping the padding. With
// no line selected, the blank value is handed on instead.
void AggDocum::Scegli()
{
    QString codice = shared::avvio.Spazio;
    if (List1.ListIndex() >= 0)
        codice = shared::TrimSpazi(List1.List(List1.ListIndex()).left(5));
    CodiceDallElenco(codice);
}

void AggDocum::Web()
{
    ConsultaWeb(collegamenti_);
    FineComando();
}

// Handles typing in the long description and leaves other boxes to the base class. With a limit of
// 255, a key typed at 254 characters fills the box, so a Down key is queued to move on. Backspace
// is exempt, and so is a selection of all 254, which the key would replace.
void AggDocum::Form_KeyPress(int& KeyAscii)
{
    if (CampoCorrente() != 2 || ActiveControl() != &Btxt2) {
        EditorRecord::Form_KeyPress(KeyAscii);
        return;
    }
    // The full description keeps what is typed; a full box moves on.
    if (KeyAscii == shared::ChrInvio) {
        // Enter is dropped as a character here; the move it causes is made by TastoProprio.
        KeyAscii = 0;
        return;
    }
    // Places are characters as the reader sees them.
    if (KeyAscii != shared::ChrBackspace && os::storedLength(Btxt2.Text()) == Btxt2.MaxLength() - 1 &&
        os::storedLength(Btxt2.SelText()) != Btxt2.MaxLength() - 1)
        forms::SendKeys(QStringLiteral("{DOWN}"));
}

// Decides what Enter and the arrows do. An empty result means the key is not handled here, Preso
// that it has been used up, and AlControllo is returned when focus is outside the three text
// boxes.
std::optional<shared::EsitoTasto> AggDocum::TastoProprio(int KeyCode)
{
    using shared::EsitoTasto;
    // The list is asked first, since Enter and the arrows mean choosing and scrolling while it is
    // in use.
    if (const auto sullElenco = TastoSullElenco(List1, KeyCode, [this] { Scegli(); }))
        return sullElenco;
    if (KeyCode != forms::vbKeyReturn && KeyCode != forms::vbKeyDown && KeyCode != forms::vbKeyUp)
        return std::nullopt;
    forms::Control* attivo = ActiveControl();
    if (attivo != &Cod1 && attivo != &Btxt[1] && attivo != &Btxt2)
        return EsitoTasto::AlControllo;
    const int c = CampoCorrente();
    // Enter in the long description goes through InvioTab, so the box-to-box moves below see only
    // the arrows from there.
    if (KeyCode == forms::vbKeyReturn && c == 2) {
        shared::InvioTab(KeyCode);
        return EsitoTasto::Preso;
    }
    // Enter counts as a downward move, so from the key box both Enter and Down lead to the short
    // description, while Up stays put.
    const bool giu = KeyCode != forms::vbKeyUp;
    if (c == 0 && !giu)
        return EsitoTasto::Preso;
    shared::messaggi.NumeroErrore = 0;
    // The two descriptions hand focus to each other on either arrow; the key box enters the pair
    // at the short one.
    if (c == 1)
        Btxt2.SetFocus();
    else
        Btxt[1].SetFocus();
    return EsitoTasto::Preso;
}

void MostraAggDocum() { MostraSeAperta<AggDocum>(); }

void MostraAggDocum(qint32 left, qint32 top)
{
    // The position must be stored before the window is shown, because Form_Load reads it to place
    // the window.
    posizioneCertificati.MskLeft = left;
    posizioneCertificati.MskTop = top;
    MostraAggDocum();
}

// Returns a copy, so a caller can keep or change it without moving the stored position.
PosizioneCertificati PosizioneAggDocum() { return posizioneCertificati; }

} // namespace tariff
