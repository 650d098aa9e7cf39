/*
 * Edits one row of the TARIC table in a modal window, for import or for export. The code to edit
 * comes in through the shared record TaricCorrente; Form_Load splits it into the two locked boxes,
 * opens the table and lets MostraTariffa read the row and fill the controls. Accetta goes the
 * other way: CampiRiga gathers the controls into a row, and the write is given the snapshot
 * mostrata_ taken at reading, so that a row changed meanwhile is noticed. Between the two, the
 * focus events check the certificate codes, steered by CampoErrato (box in error, 0 none),
 * CampoCorrente and the skip flag held by tasti_.
 */
#include "tariff/AggTaric.h"

#include "platform/dao_values/dao_values.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tariff/ConsultaWeb.h"
#include "tariff/Menzioni.h"
#include "tariff/dati/TabelleTaric.h"
#include "platform/os/traccia.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QWidget>

namespace tariff {

namespace {

constexpr unsigned SfondoTaricInUso = forms::RGB(224, 255, 224);
constexpr unsigned SfondoTaricNonInUso = forms::RGB(255, 224, 224);
const QString ContestoTaric = QStringLiteral("TARIFFA DOGANALE");
// Day 0 of the numbers kept in Inizio and Scadenza, the same zero as DAO dates. Reading adds the
// number to it and writing counts the days from it, so both directions must use this one constant.
const QDate GiornoZeroTaric(1899, 12, 30);

using shared::RecordTaric;
using RigaTaric = CaselleTaric::Riga;

// Relies on the four certificate boxes being consecutive in the enumeration, as do the loop that
// places them and the range test in MostraErrore.
bool CasellaCertificato(int i) { return i >= tCertificato1 && i <= tAlternativo2; }

// A description line written back: right-trimmed, cut to 43, line feeds as blanks.
std::function<void(RecordTaric&, const QString&)> TaricDescrizione(QString RecordTaric::*campo)
{
    // The captured pointer to member says which field to write, so one function serves all three
    // description lines.
    return [campo](RecordTaric& t, const QString& testo) {
        QString riga = shared::RTrimSpazi(testo);
        riga.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t.*campo = shared::TestoFisso(riga, 43);
    };
}
std::function<QString(const RecordTaric&)> TaricTesto(QString RecordTaric::*campo)
{
    return [campo](const RecordTaric& t) { return shared::RTrimSpazi(t.*campo); };
}
// A rate: shown in the locale's form; a text that is not a number reads 0.
std::function<QString(const RecordTaric&)> TaricTasso(double RecordTaric::*campo)
{
    // Group separators are left out so that the text in the box stays plain digits: 1234.5 has no
    // thousands mark. Fifteen significant digits hide the binary remainder of a double, so 0.1
    // shows as 0.1 and 22 as 22. The locale is made at each call and so follows the application's
    // default of that moment.
    return [campo](const RecordTaric& t) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(t.*campo, 'g', 15);
    };
}
std::function<void(RecordTaric&, const QString&)> TaricLeggiTasso(double RecordTaric::*campo)
{
    return [campo](RecordTaric& t, const QString& testo) {
        double n = 0;
        // A 0 stored here, whether typed or put in place of unreadable text, is also what lets
        // CampiRiga restore a marker rate.
        t.*campo = shared::LeggiNumero(testo, n) ? n : 0.0;
    };
}
std::function<shared::EsitoCasella(const CaselleTaric::Testi&)> TaricControllo(CasellaTaric c)
{
    return [c](const CaselleTaric::Testi& testi) { return ControllaCasellaTaric(c, testi); };
}

// One row for each text box: box, place in twips, longest text, admitted keys, whether it has a
// lookup, then the functions that show, write back and check it. An empty function means that step
// does not exist for the box. The places of the certificate rows are relative to Frame2; the
// constructor shifts them.
std::vector<RigaTaric> RigheTaric()
{
    const int liberi = shared::TastiMaiuscole;
    return {
        {tDescrizione1,
         {855, 600, 5325, 375},
         43,
         liberi,
         false,
         TaricTesto(&RecordTaric::Descrizione),
         TaricDescrizione(&RecordTaric::Descrizione),
         {}},
        {tDescrizione2,
         {855, 960, 5325, 375},
         43,
         liberi,
         false,
         TaricTesto(&RecordTaric::Descrizione2),
         TaricDescrizione(&RecordTaric::Descrizione2),
         {}},
        {tDescrizione3,
         {855, 1320, 5325, 375},
         43,
         liberi,
         false,
         TaricTesto(&RecordTaric::Descrizione3),
         TaricDescrizione(&RecordTaric::Descrizione3),
         {}},
        {tIva,
         {855, 1770, 740, 360},
         5,
         shared::TastiDecimali,
         false,
         TaricTasso(&RecordTaric::IVA),
         TaricLeggiTasso(&RecordTaric::IVA),
         {}},
        {tDazio,
         {2925, 1770, 1350, 360},
         10,
         shared::TastiDecimali,
         false,
         TaricTasso(&RecordTaric::Dazio),
         TaricLeggiTasso(&RecordTaric::Dazio),
         {}},
        // The certificate codes of the record keep what the reading gave: the row takes the boxes.
        {tCertificato1,
         {740, 270, 715, 360},
         5,
         liberi,
         true,
         TaricTesto(&RecordTaric::Docum1S),
         {},
         TaricControllo(tCertificato1)},
        {tAlternativo1,
         {2160, 270, 715, 360},
         5,
         liberi,
         true,
         TaricTesto(&RecordTaric::Docum1N),
         {},
         TaricControllo(tAlternativo1)},
        {tCertificato2,
         {740, 675, 715, 360},
         5,
         liberi,
         true,
         TaricTesto(&RecordTaric::Docum2S),
         {},
         TaricControllo(tCertificato2)},
        {tAlternativo2,
         {2160, 675, 715, 360},
         5,
         liberi,
         true,
         TaricTesto(&RecordTaric::Docum2N),
         {},
         TaricControllo(tAlternativo2)},
    };
}

// Counts whole days from the zero day: 1 January 1900 gives 2 and 1 January 2000 gives 36526.
qint32 GiornoTaric(const QDate& data) { return qint32(GiornoZeroTaric.daysTo(data)); }

} // namespace

// Looks the code up in CERTIFICATI through the shared lookup state: the search leaves its result
// in DescrizioneTrovata, and a blank description means the code does not exist. NomeTabella must
// therefore be set before the search, and both stay changed for whoever uses the lookup next.
shared::EsitoCasella ControllaCasellaTaric(CasellaTaric casella, const CaselleTaric::Testi& testi)
{
    const QString codice = shared::TrimSpazi(testi[casella]);
    // A blank certificate is admitted, since the codes are optional, and the other boxes have
    // nothing to check here.
    if (!CasellaCertificato(casella) || codice.isEmpty())
        return {};
    auto& r = shared::ricerche;
    r.NomeTabella = QStringLiteral("CERTIFICATI");
    try {
        shared::CercaCodiceTabella(codice, 1);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        // A failed read counts as not found. The description is emptied because it could still
        // hold the one of an earlier search, which would make the code pass.
        r.DescrizioneTrovata.clear();
    }
    // Reached after a failed search as well, because the error is caught above; the result is read
    // from the shared state afterwards.
    shared::ChiudiTabDog();
    if (!shared::TrimSpazi(r.DescrizioneTrovata).isEmpty())
        return {};
    // The box number becomes CampoErrato in ControllaCampo, which is how Btxt_LostFocus knows
    // where to send the focus back.
    return {int(casella), QStringLiteral("DOCUMENTO/CERTIFICATO INESISTENTE")};
}

// The key handler is built before the text boxes exist, as they are made by caselle_.crea in the
// body. Its functions hold only this and an index, and reach Btxt when a key is pressed, so the
// order does no harm; taking references to boxes here would.
AggTaric::AggTaric(CollegamentiTariffa& collegamenti)
    : Form(QStringLiteral("AggTaric")), collegamenti_(collegamenti), caselle_(RigheTaric()),
      tasti_(shared::TastiFinestra(*this, tDescrizione1, tAlternativo2,
                                   [this](int i) -> forms::Control& { return Btxt[i]; })
                 .invio(shared::Invio::ComeGiu)
                 .ricerca([this] { Ricerca(); })
                 .filtro([this](int i) { return caselle_.tasti(i); })
                 .fuoco([this](int i) {
                     // Cleared before the focus moves: with an old error still set, Btxt_LostFocus
                     // would return at once and the box being left would go unchecked.
                     CampoErrato = 0;
                     Btxt[i].SetFocus();
                 })
                 .proprie({{forms::vbKeyReturn, shared::QualsiasiShift, [this](int) {
                                // Return normally moves on like the down arrow. On the last box
                                // there is nowhere further to go, so it lands on ACCETTA and the
                                // key is taken.
                                if (tasti_.corrente() != tAlternativo2)
                                    return shared::EsitoTasto::Prosegui;
                                Cmdv[atAccetta].SetFocus();
                                return shared::EsitoTasto::Preso;
                            }}}))
{
    setCaption(QStringLiteral("INSERIMENTO TARIFFA DOGANALE"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(SfondoTaricInUso);
    Move(0, 0, 8400, 6825);

    const QString courier = QStringLiteral("Courier New");
    for (forms::TextBox* t : {&Cod1, &Cod2}) {
        t->setFont(courier, 9.75);
        t->setFontBold(true);
        // The code is the key of the row and cannot be changed in this window; LeggiTariffa
        // rebuilds the key to search from these two boxes.
        t->setEnabled(false);
    }
    Cod1.setMaxLength(8);
    Cod2.setMaxLength(2);
    Cmdv.add(atAccetta, {2565, 90, 1365, 375}, QStringLiteral("&ACCETTA"));
    Cmdv.add(atCancella, {3915, 90, 1365, 375}, QStringLiteral("&CANCELLA"));
    Cmdv.add(atUscita, {5265, 90, 1365, 375}, QStringLiteral("&USCITA"));
    Cmdv.add(atWeb, {6615, 90, 1590, 375}, QStringLiteral("CONSULTA &WEB"));
    Cmdv[atUscita].setBackColor(forms::RGB(228, 180, 180));
    Cmdv[atWeb].setBackColor(forms::RGB(255, 219, 145));

    Ldesc.add(0, {90, 645, 700, 255}, QStringLiteral("Riq. 31"));
    Ldesc.add(2, {90, 1815, 700, 255}, QStringLiteral("IVA"));
    Ldesc.add(4, {1650, 1815, 300, 255}, QStringLiteral("%"));
    Ldesc.add(3, {2160, 1815, 700, 255}, QStringLiteral("DAZIO"));
    Ldesc.add(5, {4330, 1815, 300, 255}, QStringLiteral("%"));
    Ldesc.add(6, {90, 2235, 760, 255}, QStringLiteral("II Unit\u00e0"));
    Frame3.setCaption(QStringLiteral("Validit\u00e0"));
    Ldata.add(1, {90, 315, 420, 255}, QStringLiteral("Dal"));
    Ldata.add(7, {90, 705, 420, 255}, QStringLiteral("Al"));
    DTPicker1.add(0, {540, 270, 1410, 345});
    DTPicker1.add(1, {540, 660, 1410, 345});
    Frame2.setCaption(QStringLiteral("Crtificati/Documenti"));
    Label2.add(0, {90, 315, 640, 255}, QStringLiteral("Codice"));
    Label2.add(1, {1500, 315, 640, 255}, QStringLiteral("oppure"));
    Label2.add(2, {90, 720, 640, 255}, QStringLiteral("Codice"));
    Label2.add(3, {1500, 720, 640, 255}, QStringLiteral("oppure"));

    // Runs once for each box as it is made. The comparison with tDescrizione3 gives the
    // fixed-pitch font to the description lines and relies on their coming first in the
    // enumeration.
    caselle_.crea(Btxt, [](forms::TextBox& t, const RigaTaric& r) {
        if (r.casella <= tDescrizione3)
            t.setFont(QStringLiteral("Courier New"), 9.75);
        if (r.casella == tIva || r.casella == tDazio)
            t.setAlignment(forms::vbRightJustify);
        if (r.ricerca) {
            t.setFont(QStringLiteral("Courier New"), 9.75);
            t.setFontBold(true);
            // More than decoration: Ricerca opens the certificate lookup only on a box that has
            // this background, so changing the colour of a box also changes what its lookup key
            // does.
            t.setBackColor(shared::avvio.ColoreRicerca);
        }
    });
    // The certificate boxes stand in their frame.
    for (int i = tCertificato1; i <= tAlternativo2; ++i) {
        // The rows hold places inside the frame while the boxes are moved in window coordinates,
        // so the frame's corner is added: the first certificate ends up at Frame2.Left() + 740.
        // Frame2 must already have its place here.
        const forms::Twips p = caselle_.riga(i)->posto;
        Btxt[i].Move(Frame2.Left() + p.left, Frame2.Top() + p.top);
    }
    cmbIIuni.setFont(courier, 9.75);
    cmbIIuni.setFontBold(true);
    LbMenzioni.setBorderStyle(1);
    LbMenzioni.setFont(courier, 9.75);
    LbMenzioni.setBackColor(shared::avvio.ColoreRicerca);
    Frame1.setCaption(QStringLiteral("Dati Fiscali"));
    Label1.add(0, {120, 195, 2500, 285}, QStringLiteral("Unita' supplementare"));
    Label1.add(1, {5500, 195, 560, 285}, QStringLiteral("IVA"));
    Label1.add(2, {120, 525, 580, 285}, QStringLiteral("Dazio"));
    for (forms::Label* l : {&lbIIuni, &lbIVA, &lbDazio})
        l->setBackColor(forms::RGB(255, 255, 255));
    lbDazio.setWordWrap(true);
    RichTextBox1.setLocked(true);
    Picture1.setVisible(false);
    List1.setFont(courier, 9);
    cmdLista.add(0, {0, 6300, 4150, 375}, QStringLiteral("&CANCELLA"));
    cmdLista.add(1, {4200, 6300, 4150, 375}, QStringLiteral("&USCITA"));

    TabOrder({&Btxt[tDescrizione1], &Btxt[tDescrizione2], &Btxt[tDescrizione3], &Btxt[tIva], &Btxt[tDazio], &cmbIIuni,
              &DTPicker1[0], &DTPicker1[1], &Btxt[tCertificato1], &Btxt[tAlternativo1], &Btxt[tCertificato2],
              &Btxt[tAlternativo2], &Cmdv[atAccetta], &Cmdv[atCancella], &Cmdv[atUscita], &Cmdv[atWeb], &Command1});

    Btxt.GotFocus = [this](int i) { Btxt_GotFocus(i); };
    Btxt.LostFocus = [this](int i) { Btxt_LostFocus(i); };
    Btxt.DblClick = [this](int) { Ricerca(); };
    // Any command pressed with the mouse: the box being left skips its check.
    tasti_.uscita(Cmdv[atAccetta]).uscita(Cmdv[atCancella]).uscita(Cmdv[atUscita]).uscita(Cmdv[atWeb]);
    Cmdv.Click = [this](int i) { Cmdv_Click(i); };
    // The coded mentions, modal; the lookup's hand-off values are left empty, the label as it was.
    Command1.Click = [] {
        MostraMenzioni();
        shared::ricerche.CodiceRicerca.clear();
        shared::ricerche.DescrizioneRicerca.clear();
    };
    LbMenzioni.Click = [this] {
        // With 0 no text box is current, so Ricerca passes over the certificate lookup and opens
        // the list of mentions.
        CampoCorrente = 0;
        Ricerca();
    };
    // Selects the first line when none is selected, so that Return has something to choose as soon
    // as the list opens.
    List1.GotFocus = [this] {
        if (List1.ListCount() > 0 && List1.ListIndex() < 0)
            List1.setListIndex(0);
    };
    List1.DblClick = [this] { ScegliMenzione(); };
    // Button 0 detaches the mention by emptying the label, button 1 leaves it; both close the
    // list.
    cmdLista.Click = [this](int i) {
        if (i == 0)
            LbMenzioni.setCaption(QString());
        ChiudiLista();
    };
}

AggTaric::~AggTaric() = default;

// Anything other than E counts as import. The answer decides the last two digits of the code,
// whether they are shown, and which mentions column is written.
bool AggTaric::Esportazione() const { return shared::avvio.TipoImEx == QLatin1String("E"); }

// ---- Opening -----------------------------------------------------------------------------------

void AggTaric::Form_Load()
{
    shared::PosizionaMaschera(*this, nullptr, 900);
    setKeyPreview(true);
    tasti_.segnaSalto(false);
    Picture1.setVisible(false);
    CampoErrato = 0;
    aperturaFallita_ = false;
    try {
        db_ = ApriArchivioTaric();
        PopolaIIUni();
        // Copied into the boxes before MostraTariffa runs, because LeggiTariffa blanks the shared
        // record this code comes from.
        const QString codice = shared::ricerche.TaricCorrente.Codice;
        Cod1.setText(codice.left(8));
        // Export works on eight digits and fixes the last two: from 8471300010 import shows
        // 84713000 and 10, while export searches with 84713000 and 00.
        Cod2.setText(Esportazione() ? QStringLiteral("00") : codice.mid(8, 2));
        Cod2.setVisible(!Esportazione());
        ApriTaricT();
        if (CampoErrato > 0) {
            // The window is not closed from inside its own loading; the flag makes Form_Activate
            // close it.
            aperturaFallita_ = true;
            return;
        }
        MostraTariffa();
        setCaption(shared::ricerche.CodiceTrovato.isEmpty() ? QStringLiteral("INSERIMENTO TARIFFA DOGANALE")
                                                            : QStringLiteral("VARIAZIONE TARIFFA DOGANALE"));
    } catch (const dao::Error& e) {
        // A tariff that cannot be read is not shown as a new one: the window closes after saying so.
        shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TARIFFA DOGANALE"), e);
        CampoErrato = 1;
        aperturaFallita_ = true;
    }
}

void AggTaric::MostraTariffa()
{
    // Must come first: it fills the shared record from which the fiscal data, the colour, the
    // boxes and the unit are then taken. Accetta calls this method again when the stored row has
    // changed, so everything shown has to be set anew here.
    LeggiTariffa();
    MostraDatiFiscali();
    const RecordTaric& t = shared::ricerche.TaricCorrente;
    setBackColor(shared::TrimSpazi(t.Usata).isEmpty() ? SfondoTaricNonInUso : SfondoTaricInUso);
    caselle_.mostra(t, Btxt);
    // The selection is dropped first, so a unit that matches no entry leaves the combo empty
    // instead of showing the previous one. Entries are matched on their first two characters, the
    // same two that CampiRiga writes back.
    cmbIIuni.setListIndex(-1);
    for (int i = 0; i < cmbIIuni.ListCount(); ++i) {
        if (cmbIIuni.List(i).left(2) == t.UniSuppl) {
            cmbIIuni.setListIndex(i);
            break;
        }
    }
    LbMenzioni.setCaption(t.Menzioni);
}

void AggTaric::Form_Activate()
{
    if (aperturaFallita_)
        Unload();
}

void AggTaric::PopolaIIUni()
{
    cmbIIuni.Clear();
    for (const QString& voce : UnitaSupplementari(db_))
        cmbIIuni.AddItem(voce);
}

void AggTaric::ApriTaricT()
{
    // Set to failed beforehand and cleared only on success, so a refused opening and one that
    // throws both leave 1. Form_Load reads it right after the call.
    CampoErrato = 1;
    if (tabella_.Apri(db_, QStringLiteral("TARIC"), QStringLiteral("primaria"),
                      QStringLiteral("ERRORE IN APERTURA TARIFFA DOGANALE")))
        CampoErrato = 0;
}

void AggTaric::LeggiTariffa()
{
    // Zeroed at each reading, or a marker rate from the row shown before could be written into
    // this one.
    IvaSalvata = 0;
    DazioSalvato = 0;
    shared::RecordTaric& t = shared::ricerche.TaricCorrente;
    // t is a reference to the shared record, so this blanks it for the whole program; a code that
    // is not found then shows empty boxes and not the values of the last tariff.
    t = TariffaVuota();
    const QString codice = CompletaCodice(shared::TrimSpazi(Cod1.Text()) + shared::TrimSpazi(Cod2.Text()));
    // A code not in the table opens with the default validity, as a row without dates does.
    DTPicker1[0].setValue(GiornoZeroTaric.addDays(InizioPredefinito));
    DTPicker1[1].setValue(GiornoZeroTaric.addDays(ScadenzaPredefinita));
    // The old snapshot goes before the search, so that an error thrown by it cannot leave a
    // snapshot of an earlier reading in place.
    mostrata_.Dimentica();
    if (!tabella_.CercaRiga(QStringLiteral("="), {codice})) {
        // Absence is recorded too: Accetta passes this snapshot to the write, which can then tell
        // that the row was not there when the window showed it.
        mostrata_.Assente({Chiave()});
        return;
    }
    const shared::RigaTabella riga = tabella_.Riga();
    mostrata_.Letta({Chiave()}, riga);
    // The record comes back together with the marker rates, kept apart in IvaSalvata and
    // DazioSalvato until CampiRiga decides whether they go back.
    const LetturaTariffa l = LeggiRigaTariffa(riga, Esportazione());
    t = l.record;
    IvaSalvata = l.ivaSalvata;
    DazioSalvato = l.dazioSalvato;
    DTPicker1[0].setValue(GiornoZeroTaric.addDays(t.Inizio));
    DTPicker1[1].setValue(GiornoZeroTaric.addDays(t.Scadenza));
}

void AggTaric::MostraDatiFiscali()
{
    const QString codice = shared::TrimSpazi(shared::ricerche.TaricCorrente.Codice);
    const DatiFiscaliTaric d = LeggiDatiFiscali(db_, codice);
    lbIIuni.setCaption(d.unita);
    lbIVA.setCaption(d.ivax);
    lbDazio.setCaption(d.daziox);
    RichTextBox1.setText(DescrizioneGerarchica(db_, codice));
}

// ---- Boxes ---------------------------------------------------------------------------------------

void AggTaric::Btxt_GotFocus(int Index)
{
    // While checks are suspended the focus may move because of a message or a lookup, and
    // CampoCorrente must keep naming the box the user was on.
    if (tasti_.saltaControllo())
        return;
    CampoErrato = 0;
    CampoCorrente = Index;
    // Keeps the key handler in step when a box is entered with the mouse; the arrows and the
    // Return rule start from its current box.
    tasti_.imposta(Index);
    shared::SelezionaTesto(Btxt[Index]);
}

void AggTaric::Btxt_LostFocus(int Index)
{
    if (tasti_.saltaControllo()) {
        // The skip is good for one loss of focus only; left on, it would silence the check of the
        // next box too.
        tasti_.segnaSalto(false);
        return;
    }
    // An error is already being dealt with and the focus is on its way back to the wrong box, so
    // the box it passes through is not checked.
    if (CampoErrato > 0)
        return;
    ControllaCampo(Index);
    if (CampoErrato > 0) {
        // The message takes the focus itself, so it is shown with checks suspended. Example: an
        // unknown code is left in tCertificato1 and the focus is on tAlternativo1. CampoErrato
        // becomes tCertificato1, the message appears and the focus is sent back; tAlternativo1
        // loses it without a check because CampoErrato is set, and Btxt_GotFocus then clears the
        // error.
        tasti_.senzaControllo([this] { MostraErrore(); });
        Btxt[CampoErrato].SetFocus();
    }
}

void AggTaric::ControllaCampo(int Index)
{
    // The check receives the texts of all the boxes, though the certificate rule reads only its
    // own.
    const shared::EsitoCasella esito = caselle_.controlla(Index, caselle_.testi(Btxt));
    CampoErrato = esito.errore;
    if (esito)
        shared::messaggi.TestoMessaggio = esito.dettaglio;
}

void AggTaric::MostraErrore()
{
    if (CampoErrato >= tCertificato1 && CampoErrato <= tAlternativo2)
        shared::messaggi.TestoMessaggio = QStringLiteral("DOCUMENTO/CERTIFICATO INESISTENTE");
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbCritical + forms::vbOKOnly,
                      QStringLiteral("SARVEL - ERRORE N. ") + QString::number(CampoErrato));
}

// ---- Lookups and the mention list --------------------------------------------------------------

void AggTaric::Ricerca()
{
    // Serves two lookups: with a text box current it searches the certificates, otherwise it opens
    // the list of mentions over the window.
    if (CampoCorrente >= tDescrizione1 && CampoCorrente <= tAlternativo2) {
        if (Btxt[CampoCorrente].BackColor() != shared::avvio.ColoreRicerca)
            return;
        auto& r = shared::ricerche;
        // Opening the lookup takes the focus from the box, and without the skip a half-typed code
        // would be reported as nonexistent.
        tasti_.segnaSalto(true);
        r.NomeTabella = QStringLiteral("CERTIFICATI");
        // CodiceRicerca works both ways: it carries the text of the box into the lookup, and
        // whatever it holds on return is put into the box.
        r.CodiceRicerca = shared::TrimSpazi(Btxt[CampoCorrente].Text());
        r.DescrizioneRicerca.clear();
        shared::RicercaTabella();
        Btxt[CampoCorrente].setText(r.CodiceRicerca);
        tasti_.segnaSalto(false);
        return;
    }
    // No value means there is no list to show, and the method ends with the panel still hidden. A
    // list that is merely empty is still shown.
    const std::optional<QStringList> menzioni = ElencoMenzioniTaric();
    List1.Clear();
    if (!menzioni)
        return;
    for (const QString& riga : *menzioni)
        List1.AddItem(riga);
    const QString codice = shared::TrimSpazi(LbMenzioni.Caption());
    const int larghezza = ScaleWidth();
    const int altezza = ScaleHeight();
    Picture1.Move(0, 0, larghezza, altezza);
    // Leaves 420 twips below the list for the buttons. With a height of 6000 the list ends at 5580
    // and the buttons run from 5600 to 5975.
    List1.Move(0, 0, larghezza, altezza - 420);
    // The detach button makes sense only with a mention attached: then the two buttons share the
    // width, otherwise the exit button takes all of it. The code is trimmed first, so the single
    // blank left by ScegliMenzione counts as none.
    if (!codice.isEmpty()) {
        cmdLista[0].setCaption(QStringLiteral("&DISABBINA  '") + codice + QLatin1Char('\''));
        cmdLista[0].Move(0, altezza - 400, larghezza / 2, 375);
        cmdLista[1].Move(larghezza / 2, altezza - 400, larghezza / 2, 375);
        cmdLista[0].setVisible(true);
    } else {
        cmdLista[0].setVisible(false);
        cmdLista[1].Move(0, altezza - 400, larghezza, 375);
    }
    Picture1.setVisible(true);
    List1.SetFocus();
}

void AggTaric::ScegliMenzione()
{
    LbMenzioni.setCaption(QStringLiteral(" "));
    // The mention is the first ten characters of the chosen line; with no line selected the label
    // keeps the blank just set.
    if (List1.ListIndex() >= 0)
        LbMenzioni.setCaption(List1.List(List1.ListIndex()).left(10));
    ChiudiLista();
}

void AggTaric::ChiudiLista() { Picture1.setVisible(false); }

// ---- Commands ------------------------------------------------------------------------------------

void AggTaric::Cmdv_Click(int Index)
{
    // Set from the command pressed, before it runs; the web button leaves the flag as it was.
    if (Index == atAccetta || Index == atCancella)
        tariffa.TaricVariata = true;
    else if (Index == atUscita)
        tariffa.TaricVariata = false;
    switch (Index) {
    case atUscita: Unload(); break;
    case atAccetta: Accetta(); break;
    case atCancella: Cancella(); break;
    default: ConsultaWeb(); break;
    }
}

shared::RigaTabella AggTaric::CampiRiga()
{
    RecordTaric& t = shared::ricerche.TaricCorrente;
    // Writes into the shared record and not into a copy, so TaricCorrente holds the typed values
    // from here on. The certificate fields are not touched, as their rows have no write-back
    // function; that is why the row below takes them straight from the boxes.
    caselle_.rileggi(Btxt, t);
    t.UniSuppl = cmbIIuni.ListIndex() >= 0 ? cmbIIuni.List(cmbIIuni.ListIndex()).left(2) : QString();
    // A marker rate goes back unless a rate other than 0 was typed.
    if (t.IVA == 0 && IvaSalvata > 0)
        t.IVA = IvaSalvata;
    // With DazioSalvato at 500 and 0 in the box the row gets 500; with 3.5 typed it gets 3.5.
    if (t.Dazio == 0 && DazioSalvato > 0)
        t.Dazio = DazioSalvato;
    t.Menzioni = LbMenzioni.Caption();
    t.Inizio = GiornoTaric(DTPicker1[0].Value());
    t.Scadenza = GiornoTaric(DTPicker1[1].Value());

    shared::RigaTabella r;
    r.imposta(QStringLiteral("Descrizione"), shared::RTrimSpazi(t.Descrizione));
    r.imposta(QStringLiteral("DESCRIZIONE2"), shared::RTrimSpazi(t.Descrizione2));
    r.imposta(QStringLiteral("DESCRIZIONE3"), shared::RTrimSpazi(t.Descrizione3));
    r.imposta(QStringLiteral("UNISUPPL"), t.UniSuppl);
    r.imposta(QStringLiteral("IVA"), t.IVA);
    r.imposta(QStringLiteral("DAZIO"), t.Dazio);
    // Export and import keep their mentions in separate columns. Only the one in use is put in the
    // row, so the other direction's mentions are not part of this write.
    r.imposta(Esportazione() ? QStringLiteral("SMENZIONIEX") : QStringLiteral("SMENZIONIIM"),
              shared::RTrimSpazi(t.Menzioni));
    r.imposta(QStringLiteral("DOCUM1S"), shared::TrimSpazi(Btxt[tCertificato1].Text()));
    r.imposta(QStringLiteral("DOCUM1N"), shared::TrimSpazi(Btxt[tAlternativo1].Text()));
    r.imposta(QStringLiteral("DOCUM2S"), shared::TrimSpazi(Btxt[tCertificato2].Text()));
    r.imposta(QStringLiteral("DOCUM2N"), shared::TrimSpazi(Btxt[tAlternativo2].Text()));
    r.imposta(QStringLiteral("Inizio"), t.Inizio);
    r.imposta(QStringLiteral("Scadenza"), t.Scadenza);
    return r;
}

void AggTaric::Accetta()
{
    const QString chiave = Chiave();
    bool esiste = false;
    try {
        // Searched again at this moment, because the answer decides whether a description is
        // required.
        esiste = tabella_.CercaRiga(QStringLiteral("="), {chiave});
    } catch (const dao::Error& e) {
        // Not known to be new: nothing is written.
        shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TARIFFA DOGANALE"), e);
        return;
    }
    // Only a new tariff must have a description, and one nonblank line out of three is enough. An
    // existing row may be saved with all three empty.
    if (!esiste) {
        bool vuote = true;
        for (int i = tDescrizione1; i <= tDescrizione3; ++i)
            vuote = vuote && shared::TrimSpazi(Btxt[i].Text()).isEmpty();
        if (vuote) {
            forms::MsgBox(QStringLiteral("INDICARE LA DESCRIZIONE DELLA TARIFFA"), forms::vbOKOnly);
            Btxt[tDescrizione1].SetFocus();
            return;
        }
    }
    // The row is built by a function that the write calls when it needs it, so the controls are
    // read at that point. The snapshot passed last is what allows the RigaVariata result.
    const int esito = tabella_.Scrivi(
        {chiave}, QStringLiteral("CODICE"), [this](bool) { return CampiRiga(); }, ContestoTaric, &mostrata_);
    if (esito == shared::RigaVariata) {
        // Another user changed the tariff since it was shown: told, and the stored row shown.
        try {
            MostraTariffa();
        } catch (const dao::Error& e) {
            shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TARIFFA DOGANALE"), e);
            Unload();
        }
        // The window stays open on the stored values, which have replaced what was typed; the user
        // must enter the changes again and accept anew.
        return;
    }
    Unload();
}

void AggTaric::Cancella()
{
    auto& m = shared::messaggi;
    m.TestoMessaggio = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA TARIFFA");
    // The second button, No, is the default, so a hasty Return does not delete.
    m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                     QStringLiteral("SARVEL - ELIMINAZIONE") + QString::number(CampoErrato));
    if (m.RispostaMsgBox == forms::vbYes) {
        const QString contesto =
            QStringLiteral("NON CANCELLO ") + Cod1.Text() + (Esportazione() ? QString() : Cod2.Text());
        m.RispostaMsgBox = tabella_.Cancella({Chiave()}, contesto, false);
    }
    // The window closes whatever the answer was.
    Unload();
}

void AggTaric::ConsultaWeb()
{
    QClipboard* appunti = QApplication::clipboard();
    appunti->clear();
    // Puts the full key on the clipboard, ready to paste into the page, in place of whatever was
    // there.
    appunti->setText(Chiave());
    // The namespace must be written out: inside the class the plain name means this method, which
    // takes no argument.
    tariff::ConsultaWeb(collegamenti_);
}

// ---- Keys and closing ----------------------------------------------------------------------------

void AggTaric::Form_KeyDown(int& KeyCode, int Shift)
{
    // While the mentions list covers the window, Return chooses and F2 leaves without choosing.
    // The key is zeroed so that it has no further effect, and the boxes underneath do not move;
    // other keys go on to the normal handler.
    if (Picture1.Visible() && (KeyCode == forms::vbKeyF2 || KeyCode == forms::vbKeyReturn)) {
        if (KeyCode == forms::vbKeyReturn)
            ScegliMenzione();
        else
            ChiudiLista();
        KeyCode = 0;
        return;
    }
    tasti_.KeyDown(KeyCode, Shift);
}

void AggTaric::Form_KeyPress(int& KeyAscii) { tasti_.KeyPress(KeyAscii); }

void AggTaric::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No control box: the desktop's close is USCITA.
    if (UnloadMode == forms::vbFormControlMenu) {
        // This close is called off and replaced by the exit command, so that TaricVariata is set
        // to false on this way out as well.
        Cancel = 1;
        Cmdv_Click(atUscita);
    }
}

void AggTaric::Form_Unload(int& /*Cancel*/)
{
    // The table was opened on this database, so it is closed before the database is released.
    tabella_.Chiudi();
    db_.reset();
}

void MostraAggTaric(CollegamentiTariffa& collegamenti)
{
    AggTaric finestra(collegamenti);
    // Must stay modal: the window is a local object, and a Show that returned at once would
    // destroy it while still open.
    finestra.Show(forms::vbModal);
}

} // namespace tariff
