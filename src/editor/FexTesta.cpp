#include "editor/FexTesta.h"

#include "editor/CaselleTestata.h"
#include "editor/FexPiede.h"
#include "editor/FexCorpo.h"
#include "editor/GesCoint.h"
#include "editor/GesPS.h"
#include "editor/TotaliTestata.h"
#include "editor/dati/TestataDati.h"
#include "model/Campi.h"
#include "model/Dichiarante.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "platform/dao_values/dao_values.h"
#include "shared/finestre/Palette.h"
#include "printing/dati/BollaInUso.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Orologio.h"
#include "shared/accesso/Clienti.h"
#include "shared/finestre/ColorBk.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/Fsalta.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/Separatore.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Tasti.h"
#include "platform/os/traccia.h"

#include <QLineEdit>
#include <cmath>

namespace editor {

using shared::messaggi;
using shared::ricerche;

namespace {

constexpr unsigned ColoreTestoCasella = 0x400000; // RGB(0,0,64)
constexpr int AltezzaFinestra = 8900;
const QString TitoloProprio = QStringLiteral("MODELLO");

struct Etichetta {
    int indice;
    forms::Twips posto;
    const char* testo;
};

const Etichetta Etichette[] = {
    {0, {6555, 45, 2400, 375}, " A  Ufficio di spedizione"},
    {1, {4950, 390, 1620, 255}, " 1 Dichiarazione"},
    {2, {30, 390, 2655, 375}, "  2 Esportatore               N."},
    {3, {4950, 990, 885, 255}, " 3 Form."},
    {4, {5820, 990, 765, 255}, " 4 Dist."},
    {5, {4950, 1590, 735, 255}, " 5 Artic"},
    {6, {5670, 1590, 1185, 255}, " 6 T.colli"},
    {7, {6840, 1590, 3165, 255}, " 7 Numero di riferimento"},
    {8, {30, 2070, 2655, 375}, "  8 Destinatario              N."},
    {9, {4950, 2190, 5055, 255}, " 9"},
    {10, {4950, 3270, 975, 615}, " 10 P. 1\u00b0 dest"},
    {11, {5910, 3270, 975, 615}, " 11 P.tran"},
    {12, {6870, 3270, 2175, 255}, " 12 Elementi di valore"},
    {13, {9030, 3270, 975, 255}, " 13 PAC"},
    {14, {30, 3750, 1260, 375}, " 14 Dic./Rap."},
    {15, {4950, 3870, 2535, 255}, " 15 Paese di esportazione"},
    {16, {4950, 4470, 2535, 255}, " 16 Paese di origine"},
    {17, {7470, 4470, 2535, 255}, " 17 Paese di destinazione"},
    {18, {30, 5070, 4455, 255}, " 18 Identit\u00e0 e naz. del mezzo alla partenza"},
    {19, {4470, 5070, 495, 255}, " 19 Ctr."},
    {20, {4950, 5070, 5055, 255}, " 20 Condizioni di consegna"},
    {21, {30, 5670, 4935, 255}, " 21 Identit\u00e0 e nazionalit\u00e0 del mezzo alla frontiera"},
    {22, {4950, 5670, 2610, 255}, " 22 Moneta e totale fatturato"},
    {23, {7545, 5670, 1170, 255}, " 23 Cambio"},
    {24, {8700, 5670, 1305, 255}, " 24 Natura transaz."},
    {25, {30, 6270, 1035, 255}, " 25 Tr. front."},
    {26, {1050, 6270, 1035, 255}, " 26 Tr. inter."},
    {27, {2100, 6270, 2865, 255}, " 27 Luogo di carico"},
    {28, {4950, 6270, 5055, 255}, " 28 Dati finanziari e bancari"},
    {29, {30, 6870, 2535, 255}, " 29 Ufficio di uscita"},
    {30, {2565, 6870, 2415, 255}, " 30 Localizzazione merci"},
    {31, {7470, 3870, 1275, 255}, " 15 Cod sped a  b"},
    {32, {8730, 3870, 1275, 255}, " 17 Cod dest a  b"},
};

const char* const DidascaliePS[6] = {"reg.", "numero", "del", "prot.", "prot.", "autorizz."};

// Separated layout of the address lines 3, 4 and 5 (left, top, width, height; typing limit).
struct RigaSeparata {
    forms::Twips m, d;
    int massimo;
};
const RigaSeparata RigheSeparate[3] = {
    {{170, 1270, 4870, 375}, {170, 2965, 4870, 375}, 35},
    {{170, 1630, 1090, 375}, {170, 3325, 1090, 375}, 7},
    {{1250, 1630, 3790, 375}, {1250, 3325, 3790, 375}, 27},
};

// The lines of a box of several lines: flat, without a border, on the lines' colour.
bool RigaMultipla(CasellaTestata c)
{
    const auto tra = [c](CasellaTestata da, CasellaTestata a) { return c >= da && c <= a; };
    return tra(ctSpeditore1, ctSpeditore5) || tra(ctDestinatario1, ctDestinatario5) ||
           tra(ctDichiarante1, ctDichiarante3) || tra(ctUfficioA1, ctUfficioA4) || tra(ctMerci2, ctMerci4) ||
           tra(ctFinanziari1, ctFinanziari3);
}

void ImpostaBordo(forms::TextBox& box, bool bordo)
{
    if (QLineEdit* e = box.lineEdit())
        e->setFrame(bordo);
}

} // namespace

FexTesta::FexTesta(model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti)
    : Form(QStringLiteral("FexTesta")), collegamenti_(collegamenti), aperto_(aperto),
      tasti_(shared::TastiFinestra(*this, ctNostre, ctMagazzino, [this](int i) -> forms::Control& { return Txt[i]; })
                 .proprie({
                     // The representation kind: Enter is Tab, every other key is the list's.
                     {shared::QualsiasiTasto, shared::QualsiasiShift,
                      [this](int KeyCode) {
                          if (ActiveControl() != &cmbTRap || TastoCondiviso(KeyCode, false))
                              return shared::EsitoTasto::Prosegui;
                          if (KeyCode != forms::vbKeyReturn)
                              return shared::EsitoTasto::AlControllo;
                          shared::InvioTab(KeyCode);
                          return shared::EsitoTasto::Preso;
                      }},
                     // After a lookup or the jump dialog a key gives the focus back to the box in front.
                     {shared::QualsiasiTasto, shared::QualsiasiShift,
                      [this](int KeyCode) {
                          if (!aperto_.RitornoDaRicerca || TastoCondiviso(KeyCode, true))
                              return shared::EsitoTasto::Prosegui;
                          messaggi.NumeroErrore = 0;
                          CampoRitorno = tasti_.corrente();
                          Fuoco(tasti_.corrente());
                          return shared::EsitoTasto::AlControllo;
                      }},
                 })
                 .ricerca([this] {
                     ricerche.RicercaDaMenu = true;
                     RicercaCampo();
                 })
                 .salto([this] {
                     SaltaRiquadro();
                     PassoEseguito(tasti_.corrente());
                 })
                 .ripristino()
                 .colori()
                 .battituraInFuoco()
                 .fermata([this](int i) { return CampoAccessibile(i); })
                 .dopoPasso([this] {
                     // The moves keep the Shift state of the key as the direction, as the key up does.
                     shared::tastiera.DirezioneIndietro = (tasti_.Shift() & forms::vbShiftMask) != 0;
                 })
                 .fuoco([this](int i) {
                     // Down after the last box: the ARTICOLI button.
                     if (i == ctNostre && tasti_.avanti())
                         CmdT[0].SetFocus();
                     else
                         PassoEseguito(i);
                 }))
{
    figli.articoli = [this] { MostraArticoli(finestraArticoli, aperto_, collegamenti_); };
    figli.piede = [this] { ApriPiede(finestraPiede, aperto_); };
    figli.chiudiFigli = [this] { ChiudiArticoli(finestraArticoli); };
    setCaption(TitoloProprio);
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(0, 0, 11745, 8235);
    CreaControlli();
}

FexTesta::~FexTesta() = default;

void FexTesta::CreaControlli()
{
    for (forms::TextBox* f : {&Txt_f1, &Txt_f2, &Txt_f3, &Txt_f4, &Txt_f5, &Txt_f6}) {
        f->setEnabled(false);
        f->setBackColor(shared::palette::SfondoCasella);
        f->setTabStop(false);
    }
    for (const Etichetta& e : Etichette) {
        forms::Label& l = Lbl.add(e.indice, e.posto, QString::fromUtf8(e.testo));
        l.setBorderStyle(1);
        l.setBackColor(shared::palette::EtichettaModulo);
        l.setForeColor(forms::vbBlack);
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
        // Box 10's title is one line over its two boxes; the rest of the label lies under them.
        l.setWordWrap(e.indice != 10);
    }
    for (forms::Label* l : {&Lconto, &Label1}) {
        l->setBorderStyle(1);
        l->setBackColor(shared::palette::EtichettaModulo);
        l->setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l->setFontBold(true);
    }
    Tipo18.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    Tipo18.setFontBold(true);
    Tipo18.setBackColor(shared::palette::EtichettaModulo);
    Tipo18.setAlignment(forms::vbRightJustify);
    // The transport-mode letter sits at the right end of box 18's title, over it and clear of
    // its text.
    Tipo18.setBackStyle(0);
    if (QWidget* w = Tipo18.widget())
        w->raise();
    XYsalta.setVisible(false);

    Caselle().crea(Txt, [](forms::TextBox& box, const RigaTestata& r) {
        box.setFont(QStringLiteral("Courier New"), 11.25);
        box.setForeColor(ColoreTestoCasella);
        if (RigaMultipla(r.casella)) {
            ImpostaBordo(box, false);
            box.setBackColor(shared::palette::SfondoCasella);
        }
        box.showWholeLength(); // every place of the field shown, never a character clipped
    });
    tasti_.caselleEvidenziate(Txt, Caselle().righe(), &StatusBar1);
    Riq29.setLocked(true);
    Riq29.setTabStop(false);
    Riq29.setFont(QStringLiteral("MS Sans Serif"), 8.25);

    const char* comandi[6] = {"&ARTICOLI", "&PIEDE", "&CONFERMA", "&USCITA", "PROC.&SEMPL.", "AWB"};
    const int alti[6] = {600, 1020, 1440, 1860, 2400, 2820};
    for (int i = 0; i < 6; ++i)
        CmdT.add(i, {10140, alti[i], 1500, 375}, QString::fromLatin1(comandi[i]));
    LbTxt.add(0, {10140, 300, 1500, 255});
    // The P.S. panel: the labels stand over the frame.
    for (int k = 1; k <= 6; ++k) {
        const int alto = Frame1.Top() + 240 + (k - 1) * 450;
        auto* didascalia = new forms::Label(*this, QStringLiteral("LbPS"), {Frame1.Left() + 60, alto, 1500, 195},
                                            QString::fromLatin1(DidascaliePS[k - 1]));
        didascalia->setBackStyle(0);
        didascalie_.emplace_back(didascalia);
        LbTxt.add(k, {Frame1.Left() + 60, alto + 195, 1500, 240}).setBorderStyle(1);
    }
    auto* bolla = new forms::Label(*this, QStringLiteral("LbBolla"), {10140, 60, 1500, 240}, QStringLiteral("Bolla:"));
    bolla->setBackColor(shared::palette::EtichettaModulo);
    bolla->setFontBold(true);
    didascalie_.emplace_back(bolla);
    LbTxt[0].setBorderStyle(1);
    LbTxt[0].setFontBold(true);
    Frame1.setBackColor(forms::vbButtonFace);
    for (int k = 0; k <= 6; ++k)
        LbTxt[k].setBackColor(forms::vbWhite);
    StatusBar1.setBackColor(forms::vbButtonFace);

    pctC.add(0, {150, 4740, 15, 250});
    pctC.add(1, {150, 4975, 250, 15});
    for (int i = 0; i < 2; ++i) {
        pctC[i].setBackColor(forms::vbBlack);
        pctC[i].setVisible(false);
    }
    StatusBar1.addPanel(0);
    mubase.setVisible(false);

    std::vector<forms::Control*> ordine;
    for (int i = 0; i < NumeroCaselle; ++i) {
        ordine.push_back(&Txt[i]);
        if (i == ctDichiaranteN)
            ordine.push_back(&cmbTRap);
    }
    for (int i = 0; i < 6; ++i)
        ordine.push_back(&CmdT[i]);
    ordine.push_back(&cmdMenu);
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k]->setTabIndex(int(k));

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.MouseDown = [this](int i, int, int, float, float) { Txt_MouseDown(i); };
    Txt.DblClick = [this](int i) { Txt_DblClick(i); };
    CmdT.MouseDown = [this](int i, int, int, float, float) { CmdT_MouseDown(i); };
    CmdT.Click = [this](int i) { CmdT_Click(i); };
    // The menu opens under the button, its right edge at the button's right edge.
    cmdMenu.Click = [this] {
        PopupMenu(mubase, forms::vbPopupMenuRightAlign, cmdMenu.Left() + cmdMenu.Width(),
                  cmdMenu.Top() + cmdMenu.Height());
        // A box error the entry's window left behind is that window's, not this one's.
        messaggi.NumeroErrore = 0;
    };
    cmbTRap.Click = [this] { cmbTRap_Click(); };
}

void FexTesta::Fuoco(int i)
{
    if (i >= 0 && i < NumeroCaselle)
        Txt[i].SetFocus();
}

// ---- load, activation, unload -----------------------------------------------------------------

void FexTesta::Form_Load()
{
    setKeyPreview(true);
    setHeight(AltezzaFinestra);
    LettereCampi = QString(100, QLatin1Char('T'));
    GiaAttivata = false;
    aperto_.ArticoliAperti = false;
    aperto_.StampaDopoConferma = false;
    ricerche.StatoResa.clear();
    aperto_.modello.Testata.BolRiq29C.clear();
    for (int k = 0; k < 3; ++k) {
        PosizioniRighe[size_t(k)] = Txt[ctSpeditore3 + k].Top();
        PosizioniRighe[size_t(3 + k)] = Txt[ctDestinatario3 + k].Top();
    }
    cmbTRap.Clear();
    cmbTRap.AddItem(QStringLiteral("1 Esportat."));
    cmbTRap.AddItem(QStringLiteral("2 Diretta"));
    cmbTRap.AddItem(QStringLiteral("3 Indiretta"));

    InizializzaTestata();
    aperturaFallita_ = messaggi.NumeroErrore > 0;
    if (aperturaFallita_)
        return;

    Move(0, 0);
    ImpostaSfondo();
    mubase.setVisible(false);
    StatusBar1.setPanelText(1, shared::StatoModello);
}

void FexTesta::ImpostaSfondo() { setBackColor(shared::ColoreBkSalvato(Name())); }

void FexTesta::InizializzaTestata()
{
    AzzeraModello();
    CaricaCodiciOperazione();
    PulisciCampi();
    ImpostaTipiCampo();
    ImpostaRiquadri();
    PassoCompletezza = 0;
    PagamentiDaRiscrivere = false;
    PreparaTestata();
    if (messaggi.NumeroErrore > 0)
        return;

    // The window's own caption until its opener gives one (the catalogue does, the search does
    // not): the desktop draws a title bar whatever the caption, and names an empty one after the
    // program.
    setCaption(TitoloProprio);
    const model::RecordTestata& t = aperto_.modello.Testata;
    const QString chiave = QString::number(aperto_.modello.ChiaveModello);
    titoloPrincipale_ =
        QStringLiteral("(") + shared::avvio.DittaCorrente +
        (t.BolCumulativa == QLatin1String("S") ? QStringLiteral(") MODELLO EXPORT - TESTATA CUMULATIVA N. ")
                                               : QStringLiteral(") MODELLO EXPORT - TESTATA BOLLA N. ")) +
        chiave + QString(40, QLatin1Char(' ')) + shared::DataEstesa(shared::Oggi());
    // The main window names the model whatever road opened it (the catalogue, the search).
    if (forms::Form* principale = forms::startupForm())
        principale->setCaption(titoloPrincipale_);
    LbTxt[0].setCaption(chiave);
    MostraDatiPS();
    double quanti = 0;
    const bool numero =
        shared::LeggiNumero(model::Trim(model::NumeroComeLetto(t, "Bol05Articoli", t.Bol05Articoli)), quanti);
    if (numero && quanti > 0)
        Txt[ctArticoli].setLocked(true);
    CmdT[5].setCaption(QStringLiteral("A&WB"));
    CmdT[5].setVisible(false);
    CmdT[4].setVisible(t.BolDFS == QLatin1String("S"));
    if (t.BolCumulativa == QLatin1String("S"))
        ArticoliCumulativa = numero ? int(quanti) : 0;
    IndirizzoSeparatoEsportatore = false;
    IndirizzoSeparatoDestinatario = false;
}

void FexTesta::PreparaTestata()
{
    messaggi.NumeroErrore = 1;
    aperto_.RigheArticoliScritte = false;
    aperto_.modello.RigaDocumentoArticolo.clear();
    aperto_.modello.RigaDocumentoPiede.clear();
    model::RecordTestata& t = aperto_.modello.Testata;
    t.BolTotQuadrArtic = 0;
    t.BolTotQuadrColli = 0;
    t.BolTotQuadrLordo = t.BolTotQuadrNetto = t.BolTotQuadrIIuni = t.BolTotQuadrFatt = t.BolTotQuadrNolo = 0;

    shared::ApriConRiprova([this] { return model::ApriTabTestata(aperto_.tabelle); });
    if (!aperto_.tabelle.TabTestataAperta)
        return;
    shared::ApriConRiprova([this] { return model::ApriTabPiede(aperto_.tabelle); });
    if (!aperto_.tabelle.TabPiedeAperta)
        return;
    t.BolDistinta = 0;

    const bool cumulativa = aperto_.ModelloCumulativo == QLatin1String("S");
    try {
        // A table without a column the model store reads or writes refuses every model.
        if (const shared::Errore rifiuto = model::ControllaColonneModello()) {
            shared::MostraErrore(rifiuto);
            return;
        }
        // The key is allocated inside the creating transaction, so two programs never take the
        // same one.
        aperto_.StatoModello = aperto_.modello.ChiaveModello != 0 ? 2 : 0;
        bool crea = aperto_.modello.ChiaveModello == 0;
        if (!crea)
            crea = !TrovaTestata(aperto_.tabelle, aperto_.modello.ChiaveModello);
        if (crea) {
            // A refused creation has shown its message and rolled back: the window is refused,
            // never left on whatever row the table stands on.
            const int errore = shared::MostraErrore(model::CreaModello(aperto_.modello, aperto_.tabelle, cumulativa));
            if (errore != 0) {
                messaggi.NumeroErrore = errore;
                return;
            }
            if (!TrovaTestata(aperto_.tabelle, aperto_.modello.ChiaveModello)) {
                messaggi.NumeroErrore = shared::NessunRecordCorrente;
                forms::MsgBox(QStringLiteral("Nessun record corrente."), forms::vbOKOnly);
                return;
            }
            // Pending until saved or abandoned: no road out of the window leaves it behind.
            if (aperto_.StatoModello == 0)
                model::ModelloInSospeso(aperto_.modello.ChiaveModello);
            LeggiVoceCatalogo();
        } else {
            // A stored value the model store cannot read refuses the model: a save would put the
            // field's empty value in its place.
            if (const shared::Errore rifiuto = model::ControllaValoriModello(aperto_.modello.ChiaveModello)) {
                shared::MostraErrore(rifiuto);
                return;
            }
            shared::MostraErrore(model::LeggiTestata(aperto_.modello, aperto_.tabelle));
            aperto_.NumeroArticoli = aperto_.modello.Testata.TotArticoli;
        }
        if (TrovaPiede(aperto_.tabelle, aperto_.modello.ChiaveModello))
            model::LeggiPiede(aperto_.modello, aperto_.tabelle);
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
        return;
    }

    messaggi.NumeroErrore = printing::ControllaBollaInUso(aperto_.modello.ChiaveModello, aperto_.tabelle);
    if (messaggi.NumeroErrore > 0)
        return;

    // The rows stay in edit mode until the save or the abandon: the record locks keep others out.
    const QString chiave = QString::number(aperto_.modello.ChiaveModello);
    try {
        BloccaTestata(aperto_.tabelle);
    } catch (const dao::Error& e) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA PREPARAZIONE DELLA TESTATA: bolla  ") + chiave, forms::vbOKOnly);
        // Without the header row in edit mode the model would be open to others: refused.
        messaggi.NumeroErrore = e.number() > 0 ? e.number() : 1;
        return;
    }
    try {
        BloccaPiede(aperto_.tabelle);
    } catch (const dao::Error&) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA PREPARAZIONE DEL PIEDE: bolla  ") + chiave, forms::vbOKOnly);
    }
    PopolaTestata();
}

// The catalogue entry of a model just created, as the reading of a stored model takes it (its
// AWB handling, field selection, authorisation, EDI user): the new rows hold no series, and the
// entry code stays the one the model was created under.
void FexTesta::LeggiVoceCatalogo()
{
    model::Modello& m = aperto_.modello;
    const QString codice = shared::avvio.CodiceDichiarante;
    const QString serie = m.Testata.BolSeriePS;
    try {
        shared::MostraErrore(model::LeggiDichiarante(m));
    } catch (const dao::Error& scartato) {
        // An entry that cannot be read leaves the model as created.
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    m.Testata.BolSeriePS = serie;
    shared::avvio.CodiceDichiarante = codice;
}

void FexTesta::CaricaCodiciOperazione()
{
    shared::ChiudiTabDog();
    ricerche.NomeTabella = QStringLiteral("TIPIOPERAZIONI");
    for (QString& c : CodiciOperazione)
        c = QStringLiteral(" ");
    shared::ApriTabDog(1);
    if (ricerche.ModoTabDog == 0 || !ricerche.RsTabDog)
        return; // without the table the ten codes stay blank and box 49 fails its check
    const QStringList codici = PrimiCodiciTabDog(int(CodiciOperazione.size()));
    for (int n = 0; n < codici.size(); ++n)
        CodiciOperazione[size_t(n)] = model::Adatta(codici[n], 1);
    shared::ChiudiTabDog();
}

void FexTesta::Form_Activate()
{
    if (aperto_.RitornoDaRicerca)
        return;
    if (aperturaFallita_) {
        Unload();
        return;
    }
    aperto_.ModelloSalvato = false;
    // The computed boxes are refreshed after the windows that compute them, not after a lookup:
    // that would put the record's totals over what was typed meanwhile.
    if (GiaAttivata) {
        if (totaliDaAggiornare_)
            AggiornaTotali();
    } else {
        GiaAttivata = true;
    }
    totaliDaAggiornare_ = false;
    if (!aperto_.ArticoliAperti && !aperto_.PiedeAperto)
        ImpostaCampo(aperto_.CampoTestata);
    MostraComandi();
    RiprendiFuoco();
}

void FexTesta::Form_Unload(int& /*Cancel*/)
{
    model::ultimoModello = {aperto_.StatoModello, aperto_.ArticoloCorrente};
    // A model created at the opening and neither saved nor abandoned (a refused opening, a close
    // past USCITA) goes as USCITA would delete it.
    if (aperto_.StatoModello == 0 && model::ModelloSospeso(aperto_.modello.ChiaveModello)) {
        RilasciaTestataPiede(aperto_.tabelle);
        CancellaModelloCreato();
    }
    ChiudiPiede(finestraPiede, aperto_);
    if (figli.chiudiFigli) {
        try {
            figli.chiudiFigli();
        } catch (...) {
            SARVEL_ERRORE_IGNOTO();
        }
    }
}

void FexTesta::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A close from the desktop (the window has no control box) is USCITA: the same question, the
    // same clean-up.
    if (UnloadMode != forms::vbFormControlMenu)
        return;
    Cancel = 1;
    CmdT_Click(3);
}

void FexTesta::MostraComandi()
{
    for (int i = 0; i <= 3; ++i)
        CmdT[i].setVisible(true);
    CmdT[4].setVisible(aperto_.modello.Testata.BolDFS == QLatin1String("S"));
}

void FexTesta::RiprendiFuoco()
{
    messaggi.NumeroErrore = 0;
    if (CampoCorrente() < ctSpeditoreN || CampoCorrente() > ctMagazzino)
        return;
    while (!CampoAccessibile(CampoCorrente()))
        ImpostaCampo(CampoCorrente() >= ctMagazzino ? ctNostre : CampoCorrente() + 1);
    Fuoco(CampoCorrente());
    ricerche.ComandoInCorso = 0;
}

bool FexTesta::CampoAccessibile(int i) const
{
    if (i == ctNostre)
        return true;
    const QChar l = LettereCampi.at(i);
    const QChar k = aperto_.ModelloCumulativo == QLatin1String("S") ? QLatin1Char('C') : QLatin1Char('S');
    return (l == QLatin1Char('T') || l == k) && Txt[i].Enabled() && Txt[i].Visible();
}

void FexTesta::MostraDatiPS()
{
    for (int k = 1; k <= 6; ++k)
        LbTxt[k].setCaption(QStringLiteral(" "));
    model::RecordTestata& t = aperto_.modello.Testata;
    if (t.BolDFS != QLatin1String("S")) {
        t.BolSeriePS.clear();
        t.BolNumeroPS = 0;
        t.BolDataPS = model::campi::DataZero();
        t.BolProtocollo = 0;
        t.BolProtocolloPrg = 0;
        return;
    }
    LbTxt[1].setCaption(t.BolSeriePS);
    LbTxt[2].setCaption(QString::number(t.BolNumeroPS));
    if (t.BolNumeroPS > 0)
        LbTxt[3].setCaption(shared::TestoData(t.BolDataPS, QStringLiteral("dd/MM/yy")));
    LbTxt[4].setCaption(QString::number(t.BolProtocollo));
    LbTxt[5].setCaption(QString::number(t.BolProtocolloPrg));
    const QString mecc = aperto_.modello.MeccanograficoPS.str();
    LbTxt[6].setCaption(QString::number(mecc.left(6).toInt()) + mecc.mid(6, 1));
}

// ---- command buttons -------------------------------------------------------------------------

void FexTesta::CmdT_MouseDown(int Index) { ricerche.ComandoInCorso = Index; }

void FexTesta::CmdT_Click(int Index)
{
    if (CampoCorrente() >= 0 && CampoCorrente() < NumeroCaselle)
        tasti_.ripristina(Txt[CampoCorrente()]);
    ricerche.ComandoInCorso = Index;
    switch (Index) {
    case 0: VaiArticoli(); break;
    case 1: VaiPiede(); break;
    case 2: ConfermaModello(); break;
    case 3: Abbandona(); break;
    case 4: ProcSemplificata(); break;
    default: break; // AWB: no action of its own
    }
}

void FexTesta::VaiArticoli()
{
    // The box in hand when ARTICOLI was pressed gets the focus back afterwards.
    const int campo = CampoCorrente();
    if (!ControllaEMemorizza())
        return;
    if (!figli.articoli)
        return; // no articles window (a test): the boxes are checked and copied, nothing else
    aperto_.CampoTestata = CampoCorrente();
    for (int i = 0; i <= 5; ++i)
        CmdT[i].setVisible(false);
    GiaAttivata = true;
    if (!aperto_.ArticoliAperti)
        aperto_.ArticoloCorrente = 1;
    aperto_.CampoArticolo = 1;
    totaliDaAggiornare_ = true;
    figli.articoli();
    // The totals shown are the stored rows' (a model without a stored article keeps its boxes).
    totaliDaAggiornare_ = TotaliDalleRigheMostrati();
    ImpostaCampo(campo);
    Form_Activate();
    // The top line too: the focus never stays on the control the hidden buttons passed it to
    // (box 14's list would then take the arrow keys).
    if (campo == ctNostre && Loaded())
        Fuoco(ctNostre);
    if (aperto_.VaiAlPiede)
        VaiPiede();
}

void FexTesta::VaiPiede()
{
    ControllaCampo(26);
    messaggi.NumeroErrore = CampoInErrore;
    if (!TestiConservabili())
        return;
    MemorizzaTestata();
    if (!figli.piede)
        return; // no footer window (a test): nothing else
    totaliDaAggiornare_ = true;
    figli.piede();
    MostraComandi();
    if (aperto_.PiedeConfermato)
        ConfermaModello();
}

void FexTesta::Abbandona()
{
    messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("CONFERMI L'ABBANDONO DELLA BOLLA?"),
                                            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                            QStringLiteral("SARVEL - USCITA BOLLA EXPORT"));
    if (messaggi.RispostaMsgBox != forms::vbYes) {
        ricerche.ComandoInCorso = 0;
        messaggi.NumeroErrore = 0;
        if (CampoCorrente() >= 0 && CampoCorrente() < NumeroCaselle)
            Fuoco(CampoCorrente());
        return;
    }
    if (aperto_.StatoModello != 0 && aperto_.RigheArticoliScritte)
        TotaliAllineatiAlleRighe();
    RilasciaTestataPiede(aperto_.tabelle);
    if (aperto_.StatoModello == 0)
        CancellaModelloCreato();
    Unload();
}

// The articles written meanwhile stay as stored whatever the header does: abandoning the header's
// changes keeps its row as stored but for the totals, which follow the stored rows (their number,
// packages, masses, invoice value, duty total), so that the print and the next opening count what
// is there.
void FexTesta::TotaliAllineatiAlleRighe()
{
    // Read and written in one transaction: the totals stored are those of the rows as stored. The
    // countries of their currencies are looked up first, outside it.
    PaesiNoti paesi;
    try {
        paesi.Conosci(aperto_.modello.ChiaveModello);
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
        return;
    }
    std::optional<TotaleNonTenuto> totale;
    const shared::Errore rifiuto =
        model::SalvaTotaliTestata(aperto_.modello, aperto_.tabelle, [this, &totale, &paesi](model::Modello& m) {
            totale = TotaliNelRecord(m, Cumulativa(), nullptr, paesi.cerca());
            return totale ? shared::Errore{0, totale->messaggio} : shared::Errore{};
        });
    if (totale) {
        // A total its field cannot hold is never stored cut: the header keeps the totals it had,
        // the articles stay as stored.
        forms::MsgBox(totale->messaggio.section(QLatin1Char('\n'), 0, 0) +
                          QStringLiteral("\nGLI ARTICOLI RESTANO SALVATI; LA TESTATA CONSERVA I TOTALI PRECEDENTI"),
                      forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
        return;
    }
    shared::MostraErrore(rifiuto);
}

void FexTesta::CancellaModelloCreato()
{
    // Every row of the created model goes, security row included, all or none.
    model::ModelloNonPiuInSospeso(aperto_.modello.ChiaveModello);
    shared::MostraErrore(model::CancellaModello(aperto_.modello.ChiaveModello));
    aperto_.modello.ChiaveModello = 0;
}

void FexTesta::ProcSemplificata()
{
    GiaAttivata = false;
    MostraProceduraSemplificata(*this, aperto_);
    setT(ctOperazione, aperto_.modello.Testata.BolDFS);
    MostraDatiPS();
    RiprendiFuoco();
}

void FexTesta::cmbTRap_Click()
{
    const int i = cmbTRap.ListIndex();
    const bool visibili = i == 1 || i == 2;
    pctC[0].setVisible(visibili);
    pctC[1].setVisible(visibili);
}

// ---- boxes: reset, display, copy -------------------------------------------------------------

void FexTesta::AzzeraModello()
{
    aperto_.ArticoloCorrente = 0;
    aperto_.NumeroArticoli = 0;
    aperto_.CampoTestata = aperto_.CampoArticolo = aperto_.CampoPiede = aperto_.CampoTributi = 0;
    messaggi.NumeroErrore = 0;
    ImpostaCampo(ctNostre);
    ricerche.SegnoNolo = QStringLiteral("+");
    aperto_.PiedeConfermato = false;
    model::ChiudiTabTestata(aperto_.tabelle);
    model::ChiudiTabArticoli(aperto_.tabelle);
    model::ChiudiTabPiede(aperto_.tabelle);
    model::ChiudiTabTributi(aperto_.tabelle);
    model::PulisciTestata(aperto_.modello);
    shared::ricerche.UfficioUscita = {};
}

void FexTesta::PulisciCampi()
{
    for (int i = 0; i < NumeroCaselle; ++i)
        shared::PulisciCampo(Txt[i]);
    for (int k = 1; k <= 6; ++k)
        LbTxt[k].setCaption(QString());
}

void FexTesta::ImpostaTipiCampo()
{
    for (int i = 0; i < NumeroCaselle; ++i) {
        ColoriCampo[size_t(i)] = tasti_.coloreProprio(Txt[i]);
        TipoTasti[size_t(i)] = tasti_.tipoTasti(Txt[i]);
    }
}

void FexTesta::ImpostaRiquadri()
{
    // The number typed in the jump dialog (1 to 30, 31 box 48, 32 box 49, 33 box A) to its box.
    // clang-format off
    static const CasellaTestata tabella[34] = {
        ctUfficioA,                                                                    // 0, never used
        ctFormulario, ctSpeditoreN, ctFoglio, ctDistinta, ctArticoli, ctColli,         // 1 to 6
        ctRiferimento, ctDestinatarioN, ctMerci2, ctPrimaDestinazione,                 // 7 to 10
        ctPaeseTransazione, ctElementiValore, ctPAC, ctDichiaranteN, ctSpedizioneA,    // 11 to 15
        ctPaeseOrigine, ctDestinazioneA, ctMezzoPartenza, ctContenitori, ctResa,       // 16 to 20
        ctMezzoFrontiera, ctMoneta, ctCambio, ctTransazione, ctTrasportoFrontiera,     // 21 to 25
        ctTrasportoInterno, ctLuogoCarico, ctFinanziari1, ctUfficioUscita,             // 26 to 29
        ctLocalizzazione, ctConto, ctOperazione, ctUfficioA,                           // 30, 48, 49, A
    };
    // clang-format on
    for (int i = 0; i < 34; ++i)
        Riquadri[size_t(i)] = tabella[i];
}

void FexTesta::PopolaTestata()
{
    model::RecordTestata& t = aperto_.modello.Testata;
    try {
        if (t.Bol15CasellaA.vuoto())
            t.Bol15CasellaA = shared::avvio.NazioneNazionale;
        Caselle().mostra(aperto_.modello, Txt);
        if (model::Trim(T(ctSpeditoreN)).isEmpty() && model::Trim(T(ctSpeditore1)).isEmpty())
            t.BolSpKmitt = 0;
        if (model::Trim(T(ctDestinatarioN)).isEmpty() && model::Trim(T(ctDestinatario1)).isEmpty())
            t.BolSpKdest = 0;
        cmbTRap.setListIndex(t.Bol14DichiaranteTRap >= 1 && t.Bol14DichiaranteTRap <= 3 ? t.Bol14DichiaranteTRap - 1
                                                                                        : -1);
        cmbTRap_Click();
        Tipo18.setCaption(t.Bol18Tipo.rtrimmed());
        Riq29.setText(t.Bol29UfficioUscita.rtrimmed());
        aperto_.soggetti.CodiceFidoScelto = T(ctConto);
    } catch (const std::exception& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    ImpostaRigheIndirizzo(QStringLiteral("M"));
    ImpostaRigheIndirizzo(QStringLiteral("D"));
}

void FexTesta::AggiornaTotali()
{
    model::RecordTestata& t = aperto_.modello.Testata;
    aperto_.NumeroArticoli = t.TotArticoli;
    const TestiTestata testi = TestiTotali(t, Cumulativa());
    for (CasellaTestata c : CaselleTotali)
        setT(c, testi[c]);
}

bool FexTesta::TotaliDalleRigheMostrati()
{
    try {
        return TotaliMemorizzati(aperto_.modello);
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
        return false;
    }
}

std::optional<int> FexTesta::Cumulativa() const
{
    if (aperto_.modello.Testata.BolCumulativa == QLatin1String("S"))
        return ArticoliCumulativa;
    return std::nullopt;
}

void FexTesta::MemorizzaTestata()
{
    model::RecordTestata& t = aperto_.modello.Testata;
    // The duty lines' payment follows the account when the account comes or goes (the footer's
    // box 48 as it was before this copy tells): the save rewrites them, until then it is pending.
    const bool dilazione = !aperto_.modello.Piede.Bol48DilazioniPagamento.vuoto();
    Caselle().rileggi(Txt, aperto_.modello);
    t.Bol14DichiaranteTRap = quint8(cmbTRap.ListIndex() + 1);
    t.Bol18Tipo = Tipo18.Caption();
    t.Bol29UfficioUscita = model::RTrim(Riq29.Text());
    aperto_.modello.TransitoNonSemplificato =
        t.Bol01Transito.str().startsWith(QLatin1Char('T')) && t.BolDFS != QLatin1String("S") ? "S" : "N";
    aperto_.modello.ModelloParziale = t.Bol01Formulario.vuoto() && t.Bol01Dichiarazione.vuoto() ? "S" : "N";
    // The number of articles as box 5 holds it whole (a stored value its field cannot hold is
    // kept beside it), never the field's first characters.
    double quanti = 0;
    aperto_.NumeroArticoli =
        shared::LeggiNumero(model::Trim(model::NumeroComeLetto(t, "Bol05Articoli", t.Bol05Articoli)), quanti)
            ? int(quanti)
            : 0;
    if (!t.BolContoDebito.vuoto() != dilazione)
        PagamentiDaRiscrivere = true;
}

void FexTesta::ImpostaRigheIndirizzo(const QString& tipo)
{
    const bool m = tipo == QLatin1String("M");
    if (!m && tipo != QLatin1String("D"))
        return;
    const model::RecordTestata& t = aperto_.modello.Testata;
    const CasellaTestata numero = m ? ctSpeditoreN : ctDestinatarioN;
    const CasellaTestata riga1 = m ? ctSpeditore1 : ctDestinatario1;
    const int riga3 = m ? ctSpeditore3 : ctDestinatario3;
    bool separato = !model::Trim(T(numero)).isEmpty() || !model::Trim(T(riga1)).isEmpty();
    if (m)
        separato = separato && aperto_.modello.EsportatoreSpeciale.str() == QLatin1String(" ") && t.BolSpKmitt == 0;
    else
        separato = separato && t.BolSpKdest == 0;
    (m ? IndirizzoSeparatoEsportatore : IndirizzoSeparatoDestinatario) = separato;
    for (int k = 0; k < 3; ++k) {
        forms::TextBox& box = Txt[riga3 + k];
        if (separato) {
            const forms::Twips& p = m ? RigheSeparate[k].m : RigheSeparate[k].d;
            ImpostaBordo(box, true);
            box.Move(p.left, p.top, p.width, p.height);
            box.setMaxLength(RigheSeparate[k].massimo);
        } else {
            ImpostaBordo(box, false);
            box.Move(190, PosizioniRighe[size_t((m ? 0 : 3) + k)], 4815, 250);
            box.setMaxLength(35);
        }
        box.showWholeLength();
    }
}

bool FexTesta::CodiceSpeciale() const { return editor::CodiceSpeciale(T(ctSpeditoreN)); }

void FexTesta::GestisciCointestatari()
{
    model::RecordTestata& t = aperto_.modello.Testata;
    CampoRitorno = ctSpeditoreN;
    const QString codice = model::Trim(T(ctSpeditoreN)).left(1);
    aperto_.modello.EsportatoreSpeciale = codice;
    const auto pulisci = [&t] {
        t.BolCFPI1 = QStringLiteral(" ");
        t.BolCFPI2 = QStringLiteral(" ");
        t.BolCFFatt = 0;
        t.BolSpCoint = 0;
    };
    if (codice == QLatin1String("7") || codice == QLatin1String("9")) {
        ricerche.ComandoInCorso = 9;
        MostraCointestatari(Txt[ctSpeditore1].Top(), aperto_, collegamenti_);
        if (codice == QLatin1String("7"))
            t.BolCFFatt = 0;
        CampoRitorno = ctSpeditore2;
    } else if (codice == QLatin1String("8")) {
        t.Bol02SpeditorePiva = QStringLiteral("8");
        pulisci();
        CampoRitorno = ctSpeditore1;
    } else {
        pulisci();
        return;
    }
    setT(ctSpeditoreN, t.Bol02SpeditorePiva);
    setT(ctSpeditore1, t.Bol02Speditore1.trimmed());
    setT(ctSpeditore2, t.Bol02Speditore2.trimmed());
    setT(ctSpeditore3, t.Bol02Speditore3.trimmed());
    setT(ctSpeditore4, t.Bol02Speditore4.trimmed());
    setT(ctSpeditore5, t.Bol02Speditore5.trimmed());
    if (messaggi.NumeroErrore > 0) {
        messaggi.NumeroErrore = 0;
        CampoRitorno = ctSpeditoreN;
    }
    ricerche.ComandoInCorso = 0;
    ImpostaCampo(CampoRitorno);
    // After the co-holders window: the number box after USCITA, the second name line after
    // CONFERMA; "8" goes on where it was going.
    if (codice != QLatin1String("8")) {
        aperto_.CampoTestata = CampoRitorno;
        Fuoco(CampoRitorno);
    }
}

// ---- validate-all walk and jump ----------------------------------------------------------------

bool FexTesta::ControllaEMemorizza()
{
    forms::DoEvents();
    int risultato = 0;
    ControllaTutto(risultato);
    if (risultato > 0) {
        Fuoco(CampoRitorno);
        return false;
    }
    if (!TestiConservabili())
        return false;
    MemorizzaTestata();
    return true;
}

bool FexTesta::TestiConservabili()
{
    // A text longer than its field (a party's line, another program's text typed over) is said,
    // never copied cut: the record keeps the stored text as read.
    const auto riga = SoggettoNonTenutoDi(aperto_.modello, Caselle().testi(Txt));
    if (!riga)
        return true;
    forms::MsgBox(riga->messaggio, forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
    Fuoco(riga->casella);
    return false;
}

void FexTesta::ControllaTutto(int& risultato)
{
    CampoRitorno = 0;
    ricerche.FlagAggiornamento = false;
    PosizioneControllo = 100;
    while (PosizioneControllo != 0)
        ControllaDaPosizione();
    CampoRitorno = messaggi.NumeroErrore;
    if (CampoRitorno > 0) {
        messaggi.NumeroErrore = 0;
        ricerche.ComandoInCorso = 0;
        SaltaUscitaCampo = false;
    }
    risultato = CampoRitorno;
}

void FexTesta::ControllaDaPosizione()
{
    ricerche.FlagAggiornamento = false;
    ControllaCampo(PosizioneControllo);
    messaggi.NumeroErrore = CampoInErrore;
    PosizioneControllo = 0;
    if (messaggi.CodiceErrore != 0 || messaggi.NumeroErrore != 0) {
        MostraErrore();
        if (messaggi.RispostaMsgBox == forms::vbYes)
            PosizioneControllo = messaggi.NumeroErrore + 101;
    }
}

void FexTesta::SaltaRiquadro()
{
    aperto_.RitornoDaRicerca = true;
    const int n = shared::ChiediSalto(*this, XYsalta, 1, 33, QStringLiteral("T"));
    // Closing the dialog gives no box the focus event that the flag is there to swallow.
    aperto_.RitornoDaRicerca = false;
    if (n != 0)
        ImpostaCampo(Riquadri[size_t(n)]);
}

// ---- keyboard, focus, lookups ----------------------------------------------------------------

void FexTesta::Txt_GotFocus(int Index)
{
    tasti_.soloInFuoco(Txt[Index]);
    aperto_.CampoTestata = CampoCorrente();
    if (aperto_.RitornoDaRicerca) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    if (SaltaUscitaCampo) {
        SaltaUscitaCampo = false;
        return;
    }
    if (messaggi.NumeroErrore > 0)
        return;
    EvidenziaCampo(Index);
    CmdT[5].setVisible(Index == ctMezzoPartenza && aperto_.modello.Dichiarante.DicAWB == QLatin1String("S"));
}

void FexTesta::EvidenziaCampo(int Index)
{
    messaggi.NumeroErrore = 0;
    shared::tastiera.ClicPulsante = false;
    ricerche.ComandoInCorso = 0;
    CampoRitorno = 0;
    ImpostaCampo(Index);
    tasti_.evidenzia(Txt[Index]);
}

void FexTesta::Txt_LostFocus(int Index)
{
    // PROC.SEMPL. reached by its access key is pressed as by the mouse: the box is left
    // unchecked, so box 49's check does not open the window the button opens.
    if (shared::tastiera.AltPremuto && ActiveControl() == &CmdT[4])
        ricerche.ComandoInCorso = 4;
    if (ricerche.ComandoInCorso != 5)
        CmdT[5].setVisible(false);
    tasti_.ripristina(Txt[Index]);
    if (SaltaUscitaCampo) {
        SaltaUscitaCampo = false;
        return;
    }
    if (aperto_.RitornoDaRicerca || messaggi.NumeroErrore > 0 ||
        (ricerche.ComandoInCorso != 0 && ricerche.ComandoInCorso != 2) || shared::tastiera.ClicPulsante)
        return;
    ricerche.FlagAggiornamento = true;
    ControllaCampo(Index);
    forms::Screen::setMousePointer(forms::vbDefault);
    messaggi.NumeroErrore = CampoInErrore;
    if (messaggi.NumeroErrore == 0 && messaggi.CodiceErrore == 0) {
        if (Index == ctSpeditoreN || Index == ctSpeditore1)
            ImpostaRigheIndirizzo(QStringLiteral("M"));
        else if (Index == ctDestinatarioN || Index == ctDestinatario1)
            ImpostaRigheIndirizzo(QStringLiteral("D"));
        else if (Index == ctOperazione)
            MostraDatiPS();
        return;
    }
    if (shared::avvio.ModoControllo == QLatin1String("B")) {
        messaggi.RispostaMsgBox = forms::vbYes;
        messaggi.NumeroErrore = 0;
        messaggi.CodiceErrore = 0;
        ricerche.ComandoInCorso = 0;
        CampoRitorno = 0;
        SaltaUscitaCampo = false;
        return;
    }
    MostraErrore();
    CampoRitorno = messaggi.NumeroErrore;
    messaggi.NumeroErrore = 0;
    if (messaggi.RispostaMsgBox != forms::vbYes) {
        Fuoco(CampoRitorno);
    } else {
        ricerche.ComandoInCorso = 0;
        CampoRitorno = 0;
        SaltaUscitaCampo = false;
    }
}

void FexTesta::Txt_MouseDown(int Index) { CampoRitorno = Index; }

void FexTesta::Txt_DblClick(int Index)
{
    ImpostaCampo(Index);
    ricerche.RicercaDaMenu = true;
    RicercaCampo();
}

bool FexTesta::TastoCondiviso(int KeyCode, bool ripristino) const
{
    const int Shift = tasti_.Shift();
    const bool ctrl = (Shift & forms::vbCtrlMask) != 0;
    return (KeyCode == forms::vbKeyB && ctrl && (Shift & forms::vbShiftMask)) ||
           (ripristino && KeyCode == forms::vbKeyR && ctrl);
}

void FexTesta::PassoEseguito(int i)
{
    messaggi.NumeroErrore = 0;
    CampoRitorno = i;
    Fuoco(i);
}

void FexTesta::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void FexTesta::Form_KeyPress(int& KeyAscii)
{
    if (ricerche.ComandoInCorso != 0)
        return;
    tasti_.KeyPress(KeyAscii);
}

void FexTesta::Form_KeyUp(int& /*KeyCode*/, int Shift)
{
    shared::tastiera.DirezioneIndietro = (Shift & forms::vbShiftMask) != 0;
}

void FexTesta::RicercaCampo()
{
    if (CampoCorrente() < 0 || CampoCorrente() >= NumeroCaselle || !tasti_.haRicerca(Txt[CampoCorrente()]))
        return;
    const auto ch = CasellaTestata(CampoCorrente());
    ricerche.ComandoInCorso = 9;
    aperto_.CampoTestata = ch;
    ricerche.CodiceRicerca = model::Trim(T(ch));
    ricerche.DescrizioneRicerca.clear();
    ricerche.NomeTabella = QStringLiteral("NAZIONI");
    shared::ricerche.ClasseAnagrafica.clear();

    const auto fine = [this] {
        ricerche.ComandoInCorso = 0;
        aperto_.RitornoDaRicerca = false;
    };
    if (ch == ctSpeditoreN || ch == ctSpeditore1 || ch == ctDestinatarioN || ch == ctDestinatario1) {
        const bool numero = ch == ctSpeditoreN || ch == ctDestinatarioN;
        if (ch == ctSpeditoreN &&
            (ricerche.CodiceRicerca == QLatin1String("7") || ricerche.CodiceRicerca == QLatin1String("9"))) {
            aperto_.modello.EsportatoreSpeciale = ricerche.CodiceRicerca;
            GestisciCointestatari();
            fine();
            return;
        }
        shared::PulisciCliente();
        shared::ricerche.ClienteTrovato.CliCodiceFiscale = numero ? ricerche.CodiceRicerca : QString();
        shared::ricerche.ClienteTrovato.CliRagsoc = numero ? QString() : ricerche.CodiceRicerca;
        const bool numerico = numero && shared::TestoNumerico(ricerche.CodiceRicerca);
        ricerche.ComandoInCorso = 0;
        if (!collegamenti_.cercaCliente.assente()) {
            collegamenti_.cercaCliente(aperto_);
            aperto_.soggetti.TipoSoggetto = ch <= ctSpeditore1 ? 1 : 7;
            ModoRicercaAnagrafica = numero ? (numerico ? 1 : 2) : 1;
            CompilaSoggetto(ModoRicercaAnagrafica);
        }
        fine();
        return;
    }
    if (ch == ctConto) {
        ricerche.CodiceRicerca = model::Trim(T(ctConto));
        model::ModelloAperto::Soggetti& soggetti = aperto_.soggetti;
        soggetti.CodiceFidoScelto.clear();
        if (!collegamenti_.cercaFido.assente())
            collegamenti_.cercaFido(aperto_);
        else
            soggetti.CodiceFidoScelto = ricerche.CodiceRicerca; // no search: the code typed
        if (ControllaContoDebito(model::Trim(soggetti.CodiceFidoScelto)))
            setT(ctConto, soggetti.CodiceFidoScelto);
        fine();
        return;
    }
    switch (ch) {
    case ctTrasportoFrontiera:
    case ctTrasportoInterno: ricerche.NomeTabella = QStringLiteral("TIPIMEZZO"); break;
    case ctUfficioUscita: ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA"); break;
    case ctLocalizzazione: ricerche.NomeTabella = QStringLiteral("LUOGOVISITA"); break;
    case ctUfficioA: ricerche.NomeTabella = QStringLiteral("DOGANE"); break;
    case ctFormulario: ricerche.NomeTabella = QStringLiteral("DICHIARAZIONI"); break;
    case ctDichiarazione: ricerche.NomeTabella = QStringLiteral("FORMULARI"); break;
    case ctTransito: ricerche.NomeTabella = QStringLiteral("TIPITRANSITO"); break;
    case ctSpedizioneB: ricerche.NomeTabella = QStringLiteral("PROVINCIE"); break;
    case ctResa: ricerche.NomeTabella = QStringLiteral("RESE"); break;
    case ctTransazione: ricerche.NomeTabella = QStringLiteral("TRANSAZIONI"); break;
    default: break; // countries
    }
    if (ricerche.NomeTabella == QLatin1String("NAZIONI") && !ricerche.CodiceRicerca.isEmpty() &&
        !shared::TestoNumerico(ricerche.CodiceRicerca))
        ricerche.DescrizioneRicerca = T(ch);
    shared::RicercaTabella();
    ricerche.RicercaDaMenu = false;
    ImpostaCampo(ch);
    if (!model::Trim(ricerche.CodiceRicerca).isEmpty())
        setT(ch, ricerche.CodiceRicerca);
    if ((ch == ctLocalizzazione || ch == ctPaeseSpedizione || ch == ctPaeseOrigine || ch == ctPaeseDestinazione) &&
        !model::Trim(ricerche.DescrizioneRicerca).isEmpty())
        setT(ch, ricerche.DescrizioneRicerca);
    if (ch == ctLocalizzazione)
        setT(ctLocalizzazione, ricerche.CodiceRicerca);
    else if (ch == ctSpedizioneA)
        setT(ctPaeseSpedizione, ricerche.DescrizioneRicerca);
    else if (ch == ctDestinazioneA)
        setT(ctPaeseDestinazione, ricerche.DescrizioneRicerca);
    fine();
}

// ---- opening from the catalogue ----------------------------------------------------------------

QString TitoloTestata(bool cumulativa, const QString& codice, const QString& descrizione)
{
    return (cumulativa ? QStringLiteral("  MODELLO BOLLA CUMULATIVA  ") : QStringLiteral("  MODELLO BOLLA   ")) +
           model::Trim(codice) + QStringLiteral(" - ") + model::Trim(descrizione);
}

qint32 ApriTestata(qint32 chiave, bool cumulativa, const QString& titolo)
{
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = chiave;
    aperto.ModelloCumulativo = cumulativa ? QStringLiteral("S") : QStringLiteral("N");
    FexTesta finestra(aperto);
    finestra.Load();
    if (messaggi.NumeroErrore != 0 || !finestra.Loaded()) {
        finestra.Unload();
        messaggi.NumeroErrore = 0;
        return chiave;
    }
    finestra.setCaption(titolo);
    finestra.Show(forms::vbModal);
    if (finestra.Loaded())
        finestra.Unload();
    return aperto.modello.ChiaveModello;
}

} // namespace editor
