#include "editor/FexTesta.h"

#include "editor/CaselleTestata.h"
#include "editor/FexPiede.h"
#include "editor/FexCorpo.h"
#include "editor/GesCoint.h"
#include "editor/GesPS.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "printing/BollaInUso.h"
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
#include "shared/servizi/programma.h"

#include <QLineEdit>
#include <QLocale>

namespace editor {

using model::modello;
using shared::editor;
using shared::messaggi;
using shared::ricerche;

namespace {

constexpr unsigned ColoreEtichetta = 0x80FF80;    // RGB(128,255,128)
constexpr unsigned ColoreTestoCasella = 0x400000; // RGB(0,0,64)
constexpr unsigned ColoreSfondoRighe = 0xF4FFFF;  // RGB(255,255,244)
constexpr int AltezzaFinestra = 8900;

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

bool RigaMultipla(int i)
{
    return (i >= 2 && i <= 6) || (i >= 8 && i <= 12) || (i >= 14 && i <= 16) || (i >= 29 && i <= 32) ||
           (i >= 42 && i <= 44) || (i >= 63 && i <= 65);
}

void ImpostaBordo(forms::TextBox& box, bool bordo)
{
    if (QLineEdit* e = box.lineEdit())
        e->setFrame(bordo);
}

} // namespace


FexTesta::FexTesta(const CollegamentiEditor& collegamenti)
    : Form(QStringLiteral("FexTesta")), collegamenti_(collegamenti)
{
    figli.articoli = [this] { MostraArticoli(collegamenti_); };
    figli.piede = [] { ApriPiede(); };
    figli.chiudiFigli = [] { ChiudiArticoli(); };
    setCaption(QStringLiteral("MODELLO"));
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
        f->setBackColor(ColoreSfondoRighe);
        f->setTabStop(false);
    }
    for (const Etichetta& e : Etichette) {
        forms::Label& l = Lbl.add(e.indice, e.posto, QString::fromUtf8(e.testo));
        l.setBorderStyle(1);
        l.setBackColor(ColoreEtichetta);
        l.setForeColor(forms::vbBlack);
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
        l.setWordWrap(true);
    }
    for (forms::Label* l : {&Lconto, &Label1}) {
        l->setBorderStyle(1);
        l->setBackColor(ColoreEtichetta);
        l->setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l->setFontBold(true);
    }
    Tipo18.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    Tipo18.setFontBold(true);
    Tipo18.setBackColor(ColoreEtichetta);
    Tipo18.setAlignment(forms::vbRightJustify);
    XYsalta.setVisible(false);

    std::vector<shared::Casella> dichiarate;
    for (int i = 0; i < NumeroCaselle; ++i) {
        const CasellaTestata& c = CasellaDi(i);
        forms::TextBox& box = Txt.add(i, c.posto);
        box.setMaxLength(c.massimo);
        box.setFont(QStringLiteral("Courier New"), 11.25);
        box.setForeColor(ColoreTestoCasella);
        if (RigaMultipla(i)) {
            ImpostaBordo(box, false);
            box.setBackColor(ColoreSfondoRighe);
        }
        dichiarate.push_back({&box, c.ricerca, c.tasti, QString()});
    }
    caselle_.dichiara(std::move(dichiarate), &StatusBar1, shared::StatoModello);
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
    bolla->setBackColor(ColoreEtichetta);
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
        if (i == 13)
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
    };
    cmbTRap.Click = [this] { cmbTRap_Click(); };
}

QString FexTesta::T(int i) const
{
    if (i < 0 || i >= NumeroCaselle)
        return QString();
    return Txt[i].Text();
}

void FexTesta::Fuoco(int i)
{
    if (i >= 0 && i < NumeroCaselle)
        Txt[i].SetFocus();
}

void FexTesta::setT(int i, const QString& testo) { Txt[i].setText(testo); }

// ---- load, activation, unload -----------------------------------------------------------------

void FexTesta::Form_Load()
{
    setKeyPreview(true);
    setHeight(AltezzaFinestra);
    LettereCampi = QString(100, QLatin1Char('T'));
    GiaAttivata = false;
    editor.ArticoliAperti = false;
    editor.StampaDopoConferma = false;
    ricerche.StatoResa.clear();
    modello.Testata.BolRiq29C.clear();
    for (int k = 0; k < 3; ++k) {
        PosizioniRighe[size_t(k)] = Txt[4 + k].Top();
        PosizioniRighe[size_t(3 + k)] = Txt[10 + k].Top();
    }
    cmbTRap.Clear();
    cmbTRap.AddItem(QStringLiteral("1 Esportat."));
    cmbTRap.AddItem(QStringLiteral("2 Diretta"));
    cmbTRap.AddItem(QStringLiteral("3 Indiretta"));

    InizializzaTestata();
    if (messaggi.NumeroErrore > 0)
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
    PreparaTestata();
    if (messaggi.NumeroErrore > 0)
        return;

    setCaption(QString());
    const model::RecordTestata& t = modello.Testata;
    const QString chiave = QString::number(modello.ChiaveModello);
    titoloPrincipale_ =
        QStringLiteral("(") + shared::avvio.DittaCorrente +
        (t.BolCumulativa == QLatin1String("S") ? QStringLiteral(") MODELLO EXPORT - TESTATA CUMULATIVA N. ")
                                               : QStringLiteral(") MODELLO EXPORT - TESTATA BOLLA N. ")) +
        chiave + QString(40, QLatin1Char(' ')) + QLocale::system().toString(shared::Oggi(), QLocale::LongFormat);
    LbTxt[0].setCaption(chiave);
    MostraDatiPS();
    double quanti = 0;
    const bool numero = shared::LeggiNumero(t.Bol05Articoli.trimmed(), quanti);
    if (numero && quanti > 0)
        Txt[39].setLocked(true);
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
    editor.RigaDocumentoArticolo.clear();
    editor.RigaDocumentoPiede.clear();
    model::RecordTestata& t = modello.Testata;
    t.BolTotQuadrArtic = 0;
    t.BolTotQuadrColli = 0;
    t.BolTotQuadrLordo = t.BolTotQuadrNetto = t.BolTotQuadrIIuni = t.BolTotQuadrFatt = t.BolTotQuadrNolo = 0;

    shared::ApriConRiprova(model::ApriTabTestata);
    if (!model::tabelleModello.TabTestataAperta)
        return;
    shared::ApriConRiprova(model::ApriTabPiede);
    if (!model::tabelleModello.TabPiedeAperta)
        return;
    t.BolDistinta = 0;

    dao::Recordset& testata = *model::tabelleModello.RsTestata;
    dao::Recordset& piede = *model::tabelleModello.RsPiede;
    const bool cumulativa = editor.ModelloCumulativo == QLatin1String("S");
    try {
        // A table without a column the model store reads or writes refuses every model.
        if (const shared::Errore rifiuto = model::ControllaColonneModello()) {
            shared::MostraErrore(rifiuto);
            return;
        }
        // The key is allocated inside the creating transaction, so two programs never take the
        // same one.
        editor.StatoModello = modello.ChiaveModello != 0 ? 2 : 0;
        bool crea = modello.ChiaveModello == 0;
        if (!crea) {
            testata.seek(QStringLiteral("="), modello.ChiaveModello);
            crea = testata.noMatch();
        }
        if (crea) {
            // A refused creation has shown its message and rolled back: the window is refused,
            // never left on whatever row the table stands on.
            const int errore = shared::MostraErrore(model::CreaModello(cumulativa));
            if (errore != 0) {
                messaggi.NumeroErrore = errore;
                return;
            }
            testata.seek(QStringLiteral("="), modello.ChiaveModello);
            if (testata.noMatch()) {
                messaggi.NumeroErrore = dao::errNoCurrentRecord;
                forms::MsgBox(QStringLiteral("Nessun record corrente."), forms::vbOKOnly);
                return;
            }
        } else {
            // A stored value the model store cannot read refuses the model: a save would put the
            // field's empty value in its place.
            if (const shared::Errore rifiuto = model::ControllaValoriModello(modello.ChiaveModello)) {
                shared::MostraErrore(rifiuto);
                return;
            }
            shared::MostraErrore(model::LeggiTestata());
            editor.NumeroArticoli = modello.Testata.TotArticoli;
        }
        piede.seek(QStringLiteral("="), modello.ChiaveModello);
        if (!piede.noMatch())
            model::LeggiPiede();
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
        return;
    }

    messaggi.NumeroErrore = printing::ControllaBollaInUso(modello.ChiaveModello);
    if (messaggi.NumeroErrore > 0)
        return;

    // The rows stay in edit mode until the save or the abandon: the record locks keep others out.
    const QString chiave = QString::number(modello.ChiaveModello);
    try {
        testata.edit();
    } catch (const dao::Error& e) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA PREPARAZIONE DELLA TESTATA: bolla  ") + chiave, forms::vbOKOnly);
        // Without the header row in edit mode the model would be open to others: refused.
        messaggi.NumeroErrore = e.number() > 0 ? e.number() : 1;
        return;
    }
    try {
        if (piede.noMatch())
            throw dao::Error(dao::errNoCurrentRecord);
        piede.edit();
    } catch (const dao::Error&) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA PREPARAZIONE DEL PIEDE: bolla  ") + chiave, forms::vbOKOnly);
    }
    PopolaTestata();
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
    try {
        dao::Recordset& rs = *ricerche.RsTabDog;
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral(">="), QStringLiteral(" "));
        int n = 0;
        if (!rs.noMatch())
            while (!rs.eof() && n < 10) {
                CodiciOperazione[size_t(n++)] = model::Adatta(rs[QStringLiteral("CODICE")].text(), 1);
                rs.moveNext();
            }
    } catch (const dao::Error&) {
    }
    shared::ChiudiTabDog();
}

void FexTesta::Form_Activate()
{
    if (editor.RitornoDaRicerca)
        return;
    if (messaggi.NumeroErrore > 0) {
        Unload();
        return;
    }
    editor.ModelloSalvato = false;
    // The computed boxes are refreshed after the windows that compute them, not after a lookup:
    // that would put the record's totals over what was typed meanwhile.
    if (GiaAttivata) {
        if (totaliDaAggiornare_)
            AggiornaTotali();
    } else {
        GiaAttivata = true;
    }
    totaliDaAggiornare_ = false;
    if (!editor.ArticoliAperti && !editor.PiedeAperto)
        CampoCorrente = editor.CampoTestata;
    MostraComandi();
    RiprendiFuoco();
}

void FexTesta::Form_Unload(int& /*Cancel*/)
{
    ChiudiPiede();
    if (figli.chiudiFigli) {
        try {
            figli.chiudiFigli();
        } catch (...) {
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
    CmdT[4].setVisible(modello.Testata.BolDFS == QLatin1String("S"));
}

void FexTesta::RiprendiFuoco()
{
    messaggi.NumeroErrore = 0;
    if (CampoCorrente < 1 || CampoCorrente > 68)
        return;
    while (!CampoAccessibile())
        CampoCorrente = CampoCorrente >= 68 ? 0 : CampoCorrente + 1;
    Fuoco(CampoCorrente);
    editor.ComandoInCorso = 0;
}

bool FexTesta::CampoAccessibile() const
{
    if (CampoCorrente == 0)
        return true;
    const QChar l = LettereCampi.at(CampoCorrente);
    const QChar k = editor.ModelloCumulativo == QLatin1String("S") ? QLatin1Char('C') : QLatin1Char('S');
    return (l == QLatin1Char('T') || l == k) && Txt[CampoCorrente].Enabled() && Txt[CampoCorrente].Visible();
}

void FexTesta::MostraDatiPS()
{
    for (int k = 1; k <= 6; ++k)
        LbTxt[k].setCaption(QStringLiteral(" "));
    model::RecordTestata& t = modello.Testata;
    if (t.BolDFS != QLatin1String("S")) {
        t.BolSeriePS.clear();
        t.BolNumeroPS = 0;
        t.BolDataPS = dao::zeroDate();
        t.BolProtocollo = 0;
        t.BolProtocolloPrg = 0;
        return;
    }
    LbTxt[1].setCaption(t.BolSeriePS);
    LbTxt[2].setCaption(QString::number(t.BolNumeroPS));
    if (t.BolNumeroPS > 0)
        LbTxt[3].setCaption(t.BolDataPS.toString(QStringLiteral("dd/MM/yy")));
    LbTxt[4].setCaption(QString::number(t.BolProtocollo));
    LbTxt[5].setCaption(QString::number(t.BolProtocolloPrg));
    const QString mecc = modello.MeccanograficoPS.str();
    LbTxt[6].setCaption(QString::number(mecc.left(6).toInt()) + mecc.mid(6, 1));
}

// ---- command buttons -------------------------------------------------------------------------

void FexTesta::CmdT_MouseDown(int Index) { editor.ComandoInCorso = Index; }

void FexTesta::CmdT_Click(int Index)
{
    if (CampoCorrente >= 0 && CampoCorrente < NumeroCaselle)
        caselle_.ripristina(Txt[CampoCorrente]);
    editor.ComandoInCorso = Index;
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
    const int campo = editor.CampoTestata;
    forms::DoEvents();
    int risultato = 0;
    ControllaTutto(risultato);
    if (risultato > 0) {
        Fuoco(CampoRitorno);
        return;
    }
    MemorizzaTestata();
    if (!figli.articoli)
        return; // no articles window (a test): the boxes are checked and copied, nothing else
    editor.CampoTestata = CampoCorrente;
    for (int i = 0; i <= 5; ++i)
        CmdT[i].setVisible(false);
    GiaAttivata = true;
    if (!editor.ArticoliAperti)
        editor.ArticoloCorrente = 1;
    editor.CampoArticolo = 1;
    totaliDaAggiornare_ = true;
    figli.articoli();
    totaliDaAggiornare_ = true;
    CampoCorrente = campo;
    Form_Activate();
    if (editor.VaiAlPiede)
        VaiPiede();
}

void FexTesta::VaiPiede()
{
    ControllaCampo(26);
    messaggi.NumeroErrore = CampoInErrore;
    MemorizzaTestata();
    if (!figli.piede)
        return; // no footer window (a test): nothing else
    totaliDaAggiornare_ = true;
    figli.piede();
    MostraComandi();
    if (editor.PiedeConfermato)
        ConfermaModello();
}

void FexTesta::Abbandona()
{
    messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("CONFERMI L'ABBANDONO DELLA BOLLA?"),
                                            forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                            QStringLiteral("SARVEL - USCITA BOLLA EXPORT"));
    if (messaggi.RispostaMsgBox != forms::vbYes) {
        editor.ComandoInCorso = 0;
        messaggi.NumeroErrore = 0;
        if (CampoCorrente >= 0 && CampoCorrente < NumeroCaselle)
            Fuoco(CampoCorrente);
        return;
    }
    for (auto* rs : {model::tabelleModello.RsTestata.get(), model::tabelleModello.RsPiede.get()}) {
        try {
            if (rs && rs->editMode() != dao::EditMode::None)
                rs->cancelUpdate();
        } catch (const dao::Error&) {
        }
    }
    if (editor.StatoModello == 0) {
        // Every row of the created model goes, security row included, all or none.
        shared::MostraErrore(model::CancellaModello(modello.ChiaveModello));
        modello.ChiaveModello = 0;
    }
    Unload();
}

void FexTesta::ProcSemplificata()
{
    GiaAttivata = false;
    MostraProceduraSemplificata(*this);
    setT(67, modello.Testata.BolDFS);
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
    editor.ArticoloCorrente = 0;
    editor.NumeroArticoli = 0;
    editor.CampoTestata = editor.CampoArticolo = editor.CampoPiede = editor.CampoTributi = 0;
    messaggi.NumeroErrore = 0;
    CampoCorrente = 0;
    ricerche.SegnoNolo = QStringLiteral("+");
    editor.PiedeConfermato = false;
    model::ChiudiTabTestata();
    model::ChiudiTabArticoli();
    model::ChiudiTabPiede();
    model::ChiudiTabTributi();
    model::PulisciTestata();
    shared::UfficioUscita = {};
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
        ColoriCampo[size_t(i)] = caselle_.coloreProprio(&Txt[i]);
        TipoTasti[size_t(i)] = caselle_.tasti(&Txt[i]);
    }
}

void FexTesta::ImpostaRiquadri()
{
    static const int tabella[34] = {28, 33, 1,  36, 38, 39, 40, 41, 7,  42, 45, 46, 47, 48, 13, 50, 54,
                                    52, 17, 19, 56, 20, 59, 61, 62, 22, 23, 24, 63, 26, 27, 66, 67, 28};
    for (int i = 0; i < 34; ++i)
        Riquadri[size_t(i)] = tabella[i];
}

void FexTesta::PopolaTestata()
{
    model::RecordTestata& t = modello.Testata;
    auto mostra = [this](int i) {
        const CasellaTestata& c = CasellaDi(i);
        if (!c.leggi)
            return;
        const QString testo = Rifila(c.leggi(), c.mostra);
        // A stored number shows the locale's decimal separator, as in the other model windows.
        setT(i, c.tasti == 2 && !model::Trim(testo).isEmpty() ? shared::SeparatoreLocale(testo) : testo);
    };
    try {
        for (int i = 0; i <= 6; ++i)
            mostra(i);
        if (model::Trim(T(1)).isEmpty() && model::Trim(T(2)).isEmpty())
            t.BolSpKmitt = 0;
        mostra(7);
        mostra(8);
        if (model::Trim(T(7)).isEmpty() && model::Trim(T(8)).isEmpty())
            t.BolSpKdest = 0;
        for (int i = 9; i <= 12; ++i)
            mostra(i);
        cmbTRap.setListIndex(t.Bol14DichiaranteTRap >= 1 && t.Bol14DichiaranteTRap <= 3 ? t.Bol14DichiaranteTRap - 1
                                                                                        : -1);
        cmbTRap_Click();
        for (int i = 13; i <= 17; ++i)
            mostra(i);
        Tipo18.setCaption(t.Bol18Tipo.rtrimmed());
        for (int i = 18; i <= 24; ++i)
            mostra(i);
        Riq29.setText(t.Bol29UfficioUscita.rtrimmed());
        for (int i = 26; i <= 49; ++i)
            mostra(i);
        if (t.Bol15CasellaA.vuoto())
            t.Bol15CasellaA = shared::avvio.NazioneNazionale;
        for (int i = 50; i <= 66; ++i)
            mostra(i);
        soggetti.CodiceFidoScelto = T(66);
        mostra(67);
        mostra(68);
    } catch (const std::exception&) {
    }
    ImpostaRigheIndirizzo(QStringLiteral("M"));
    ImpostaRigheIndirizzo(QStringLiteral("D"));
}

void FexTesta::AggiornaTotali()
{
    model::RecordTestata& t = modello.Testata;
    setT(36, QString::number(t.NumFormulario));
    setT(37, QString::number(t.TotFormulari));
    setT(39, QString::number(t.TotArticoli));
    editor.NumeroArticoli = t.TotArticoli;
    setT(40, QString::number(t.TotColli));
    if (model::Trim(t.BolTotfattMoneta).isEmpty())
        t.BolTotfattMoneta = shared::avvio.ValutaNazionale;
    setT(59, t.BolTotfattMoneta);
    setT(60, QString::number(t.ImportoFatturato, 'f', 2).replace(QLatin1Char('.'), shared::SeparatoreDecimale()));
    setT(61, t.TassoCambio > 0 ? shared::FormattaImporto(t.TassoCambio) : QString());
    if (t.BolCumulativa == QLatin1String("S")) {
        setT(39, QString::number(ArticoliCumulativa));
        setT(36, QStringLiteral(" "));
        setT(37, QStringLiteral(" "));
    }
}

void FexTesta::MemorizzaTestata()
{
    model::RecordTestata& t = modello.Testata;
    auto memorizza = [this](int i) {
        const CasellaTestata& c = CasellaDi(i);
        if (c.scrivi)
            c.scrivi(Rifila(c.tasti == 2 ? shared::VirgolaPunto(T(i)) : T(i), c.memorizza)); // numbers held with "."
    };
    memorizza(28);
    memorizza(0);
    for (int i = 29; i <= 35; ++i)
        memorizza(i);
    t.BolDFS = model::RTrim(T(67).left(1));
    modello.TransitoNonSemplificato =
        t.Bol01Transito.str().startsWith(QLatin1Char('T')) && t.BolDFS != QLatin1String("S") ? "S" : "N";
    modello.ModelloParziale = t.Bol01Formulario.vuoto() && t.Bol01Dichiarazione.vuoto() ? "S" : "N";
    for (int i = 1; i <= 6; ++i)
        memorizza(i);
    for (int i = 36; i <= 39; ++i)
        memorizza(i);
    double quanti = 0;
    editor.NumeroArticoli = shared::LeggiNumero(t.Bol05Articoli.trimmed(), quanti) ? int(quanti) : 0;
    memorizza(40);
    memorizza(41);
    for (int i = 7; i <= 12; ++i)
        memorizza(i);
    for (int i = 42; i <= 48; ++i)
        memorizza(i);
    memorizza(13);
    t.Bol14DichiaranteTRap = quint8(cmbTRap.ListIndex() + 1);
    for (int i = 14; i <= 16; ++i)
        memorizza(i);
    for (int i : {49, 50, 51, 54, 55, 52, 53})
        memorizza(i);
    t.Bol18Tipo = Tipo18.Caption();
    for (int i : {17, 18, 19, 56, 57, 58, 20, 21, 59, 60, 61, 62, 22, 23, 24, 63, 64, 65})
        memorizza(i);
    t.Bol29UfficioUscita = model::RTrim(Riq29.Text());
    memorizza(26);
    memorizza(27);
    const bool conto = !t.BolContoDebito.vuoto();
    const bool dilazione = !modello.Piede.Bol48DilazioniPagamento.vuoto();
    if (conto != dilazione)
        AggiornaPagamentiTributi();
    memorizza(66);
    memorizza(68);
}

void FexTesta::ImpostaRigheIndirizzo(const QString& tipo)
{
    const bool m = tipo == QLatin1String("M");
    if (!m && tipo != QLatin1String("D"))
        return;
    const model::RecordTestata& t = modello.Testata;
    const int base = m ? 1 : 7;
    bool separato = !model::Trim(T(base)).isEmpty() || !model::Trim(T(base + 1)).isEmpty();
    if (m)
        separato = separato && modello.EsportatoreSpeciale.str() == QLatin1String(" ") && t.BolSpKmitt == 0;
    else
        separato = separato && t.BolSpKdest == 0;
    (m ? IndirizzoSeparatoEsportatore : IndirizzoSeparatoDestinatario) = separato;
    for (int k = 0; k < 3; ++k) {
        forms::TextBox& box = Txt[base + 3 + k];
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
    }
}

bool FexTesta::CodiceSpeciale() const
{
    const QString n = model::Trim(T(1));
    return n == QLatin1String("7") || n == QLatin1String("8") || n == QLatin1String("9");
}

void FexTesta::GestisciCointestatari()
{
    model::RecordTestata& t = modello.Testata;
    CampoRitorno = 1;
    const QString codice = model::Trim(T(1)).left(1);
    modello.EsportatoreSpeciale = codice;
    const auto pulisci = [&t] {
        t.BolCFPI1 = QStringLiteral(" ");
        t.BolCFPI2 = QStringLiteral(" ");
        t.BolCFFatt = 0;
        t.BolSpCoint = 0;
    };
    if (codice == QLatin1String("7") || codice == QLatin1String("9")) {
        editor.ComandoInCorso = 9;
        MostraCointestatari(Txt[2].Top(), collegamenti_);
        if (codice == QLatin1String("7"))
            t.BolCFFatt = 0;
        CampoRitorno = 3;
    } else if (codice == QLatin1String("8")) {
        t.Bol02SpeditorePiva = QStringLiteral("8");
        pulisci();
        CampoRitorno = 2;
    } else {
        pulisci();
        return;
    }
    setT(1, t.Bol02SpeditorePiva);
    setT(2, t.Bol02Speditore1.trimmed());
    setT(3, t.Bol02Speditore2.trimmed());
    setT(4, t.Bol02Speditore3.trimmed());
    setT(5, t.Bol02Speditore4.trimmed());
    setT(6, t.Bol02Speditore5.trimmed());
    if (messaggi.NumeroErrore > 0) {
        messaggi.NumeroErrore = 0;
        CampoRitorno = 1;
    }
    editor.ComandoInCorso = 0;
    CampoCorrente = CampoRitorno;
    // After the co-holders window: the number box after USCITA, the second name line after
    // CONFERMA; "8" goes on where it was going.
    if (codice != QLatin1String("8")) {
        editor.CampoTestata = CampoRitorno;
        Fuoco(CampoRitorno);
    }
}

// ---- validate-all walk and jump ----------------------------------------------------------------

void FexTesta::ControllaTutto(int& risultato)
{
    CampoRitorno = 0;
    editor.FlagAggiornamento = false;
    PosizioneControllo = 100;
    while (PosizioneControllo != 0)
        ControllaDaPosizione();
    CampoRitorno = messaggi.NumeroErrore;
    if (CampoRitorno > 0) {
        messaggi.NumeroErrore = 0;
        editor.ComandoInCorso = 0;
        SaltaUscitaCampo = false;
    }
    risultato = CampoRitorno;
}

void FexTesta::ControllaDaPosizione()
{
    editor.FlagAggiornamento = false;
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
    editor.RitornoDaRicerca = true;
    const int n = shared::ChiediSalto(*this, XYsalta, 1, 33, QStringLiteral("T"));
    // Closing the dialog gives no box the focus event that the flag is there to swallow.
    editor.RitornoDaRicerca = false;
    if (n != 0)
        CampoCorrente = Riquadri[size_t(n)];
}

// ---- keyboard, focus, lookups ----------------------------------------------------------------

void FexTesta::Txt_GotFocus(int Index)
{
    editor.CampoTestata = CampoCorrente;
    if (editor.RitornoDaRicerca) {
        editor.RitornoDaRicerca = false;
        return;
    }
    if (SaltaUscitaCampo) {
        SaltaUscitaCampo = false;
        return;
    }
    if (messaggi.NumeroErrore > 0)
        return;
    EvidenziaCampo(Index);
    CmdT[5].setVisible(Index == 17 && modello.Dichiarante.DicAWB == QLatin1String("S"));
}

void FexTesta::EvidenziaCampo(int Index)
{
    messaggi.NumeroErrore = 0;
    shared::pulsanti.ClicPulsante = false;
    editor.ComandoInCorso = 0;
    CampoRitorno = 0;
    CampoCorrente = Index;
    caselle_.evidenzia(Txt[Index]);
}

void FexTesta::Txt_LostFocus(int Index)
{
    if (editor.ComandoInCorso != 5)
        CmdT[5].setVisible(false);
    caselle_.ripristina(Txt[Index]);
    if (SaltaUscitaCampo) {
        SaltaUscitaCampo = false;
        return;
    }
    if (editor.RitornoDaRicerca || messaggi.NumeroErrore > 0 ||
        (editor.ComandoInCorso != 0 && editor.ComandoInCorso != 2) || shared::pulsanti.ClicPulsante)
        return;
    editor.FlagAggiornamento = true;
    ControllaCampo(Index);
    forms::Screen::setMousePointer(forms::vbDefault);
    messaggi.NumeroErrore = CampoInErrore;
    if (messaggi.NumeroErrore == 0 && messaggi.CodiceErrore == 0) {
        if (Index == 1 || Index == 2)
            ImpostaRigheIndirizzo(QStringLiteral("M"));
        else if (Index == 7 || Index == 8)
            ImpostaRigheIndirizzo(QStringLiteral("D"));
        else if (Index == 67)
            MostraDatiPS();
        return;
    }
    if (shared::avvio.ModoControllo == QLatin1String("B")) {
        messaggi.RispostaMsgBox = forms::vbYes;
        messaggi.NumeroErrore = 0;
        messaggi.CodiceErrore = 0;
        editor.ComandoInCorso = 0;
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
        editor.ComandoInCorso = 0;
        CampoRitorno = 0;
        SaltaUscitaCampo = false;
    }
}

void FexTesta::Txt_MouseDown(int Index) { CampoRitorno = Index; }

void FexTesta::Txt_DblClick(int Index)
{
    CampoCorrente = Index;
    ricerche.RicercaDaMenu = true;
    RicercaCampo();
}

void FexTesta::CampoPrecedente() { CampoCorrente = CampoCorrente == 0 ? 68 : CampoCorrente - 1; }

void FexTesta::CampoSuccessivo() { CampoCorrente = CampoCorrente == 68 ? 0 : CampoCorrente + 1; }

void FexTesta::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyB && (Shift & forms::vbShiftMask) && (Shift & forms::vbCtrlMask)) {
        KeyCode = 0;
        shared::ColorBk colore;
        colore.setNomeMaschera(this);
        colore.Show(forms::vbModal);
        return;
    }
    KeyCode = shared::TastiFunzione(KeyCode, Shift, *this);
    if (ActiveControl() == &cmbTRap) {
        if (KeyCode == forms::vbKeyReturn) {
            shared::InvioTab(KeyCode);
            KeyCode = 0;
        }
        return;
    }
    if (KeyCode == forms::vbKeyR && (Shift & forms::vbCtrlMask)) {
        KeyCode = 0;
        if (CampoCorrente >= 0 && CampoCorrente < NumeroCaselle)
            caselle_.ripristinaTesto(Txt[CampoCorrente]);
        return;
    }
    if (editor.RitornoDaRicerca) {
        messaggi.NumeroErrore = 0;
        CampoRitorno = CampoCorrente;
        Fuoco(CampoCorrente);
        return;
    }
    if (KeyCode == forms::vbKeyF4) {
        KeyCode = 0;
        ricerche.RicercaDaMenu = true;
        RicercaCampo();
        return;
    }
    const int tasto = shared::TastoSpostamento(KeyCode);
    if (tasto == 0)
        return;
    if (tasto == forms::vbKeyEscape) {
        SaltaRiquadro();
    } else if (tasto == forms::vbKeyUp) {
        do
            CampoPrecedente();
        while (!CampoAccessibile());
    } else {
        do
            CampoSuccessivo();
        while (!CampoAccessibile());
        if (CampoCorrente == 0) {
            CmdT[0].SetFocus();
            return;
        }
    }
    messaggi.NumeroErrore = 0;
    CampoRitorno = CampoCorrente;
    Fuoco(CampoCorrente);
}

void FexTesta::Form_KeyPress(int& KeyAscii)
{
    if (editor.ComandoInCorso != 0)
        return;
    caselle_.tastoFinestra(*this, KeyAscii);
}

void FexTesta::Form_KeyUp(int& /*KeyCode*/, int Shift)
{
    shared::tastiera.DirezioneIndietro = (Shift & forms::vbShiftMask) != 0;
}

void FexTesta::RicercaCampo()
{
    const int ch = CampoCorrente;
    if (ch < 0 || ch >= NumeroCaselle || !caselle_.haRicerca(&Txt[ch]))
        return;
    editor.ComandoInCorso = 9;
    editor.CampoTestata = ch;
    ricerche.CodiceRicerca = model::Trim(T(ch));
    ricerche.DescrizioneRicerca.clear();
    ricerche.NomeTabella = QStringLiteral("NAZIONI");
    shared::ClasseAnagrafica.clear();

    const auto fine = [] {
        editor.ComandoInCorso = 0;
        editor.RitornoDaRicerca = false;
    };
    if (ch == 1 || ch == 2 || ch == 7 || ch == 8) {
        const bool numero = ch == 1 || ch == 7;
        if (ch == 1 && (ricerche.CodiceRicerca == QLatin1String("7") || ricerche.CodiceRicerca == QLatin1String("9"))) {
            modello.EsportatoreSpeciale = ricerche.CodiceRicerca;
            GestisciCointestatari();
            fine();
            return;
        }
        shared::PulisciCliente();
        shared::ClienteTrovato.CliCodiceFiscale = numero ? ricerche.CodiceRicerca : QString();
        shared::ClienteTrovato.CliRagsoc = numero ? QString() : ricerche.CodiceRicerca;
        const bool numerico = numero && shared::TestoNumerico(ricerche.CodiceRicerca);
        editor.ComandoInCorso = 0;
        if (!collegamenti_.cercaCliente.assente()) {
            collegamenti_.cercaCliente();
            soggetti.TipoSoggetto = ch <= 2 ? 1 : 7;
            ModoRicercaAnagrafica = numero ? (numerico ? 1 : 2) : 1;
            CompilaSoggetto(ModoRicercaAnagrafica);
        }
        fine();
        return;
    }
    if (ch == 66) {
        ricerche.CodiceRicerca = model::Trim(T(66));
        soggetti.CodiceFidoScelto.clear();
        if (!collegamenti_.cercaFido.assente())
            collegamenti_.cercaFido();
        else
            soggetti.CodiceFidoScelto = ricerche.CodiceRicerca; // no search: the code typed
        if (ControllaContoDebito(model::Trim(soggetti.CodiceFidoScelto)))
            setT(66, soggetti.CodiceFidoScelto);
        fine();
        return;
    }
    switch (ch) {
    case 22:
    case 23: ricerche.NomeTabella = QStringLiteral("TIPIMEZZO"); break;
    case 26: ricerche.NomeTabella = QStringLiteral("UFFICIUSCITA"); break;
    case 27: ricerche.NomeTabella = QStringLiteral("LUOGOVISITA"); break;
    case 28: ricerche.NomeTabella = QStringLiteral("DOGANE"); break;
    case 33: ricerche.NomeTabella = QStringLiteral("DICHIARAZIONI"); break;
    case 34: ricerche.NomeTabella = QStringLiteral("FORMULARI"); break;
    case 35: ricerche.NomeTabella = QStringLiteral("TIPITRANSITO"); break;
    case 51: ricerche.NomeTabella = QStringLiteral("PROVINCIE"); break;
    case 56: ricerche.NomeTabella = QStringLiteral("RESE"); break;
    case 62: ricerche.NomeTabella = QStringLiteral("TRANSAZIONI"); break;
    default: break; // countries
    }
    if (ricerche.NomeTabella == QLatin1String("NAZIONI") && !ricerche.CodiceRicerca.isEmpty() &&
        !shared::TestoNumerico(ricerche.CodiceRicerca))
        ricerche.DescrizioneRicerca = T(ch);
    shared::RicercaTabella();
    ricerche.RicercaDaMenu = false;
    CampoCorrente = ch;
    if (!model::Trim(ricerche.CodiceRicerca).isEmpty())
        setT(ch, ricerche.CodiceRicerca);
    if ((ch == 27 || ch == 49 || ch == 54 || ch == 55) && !model::Trim(ricerche.DescrizioneRicerca).isEmpty())
        setT(ch, ricerche.DescrizioneRicerca);
    if (ch == 27)
        setT(27, ricerche.CodiceRicerca);
    else if (ch == 50)
        setT(49, ricerche.DescrizioneRicerca);
    else if (ch == 52)
        setT(55, ricerche.DescrizioneRicerca);
    fine();
}

// ---- opening from the catalogue ----------------------------------------------------------------

QString TitoloTestata(bool cumulativa, const QString& codice, const QString& descrizione)
{
    return (cumulativa ? QStringLiteral("  MODELLO BOLLA CUMULATIVA  ") : QStringLiteral("  MODELLO BOLLA   ")) +
           model::Trim(codice) + QStringLiteral(" - ") + model::Trim(descrizione);
}

qint32 ApriTestata(qint32 chiave, bool cumulativa, const QString& titolo, forms::Form* principale)
{
    modello.ChiaveModello = chiave;
    editor.ModelloCumulativo = cumulativa ? QStringLiteral("S") : QStringLiteral("N");
    FexTesta finestra;
    finestra.Load();
    if (messaggi.NumeroErrore != 0 || !finestra.Loaded()) {
        finestra.Unload();
        messaggi.NumeroErrore = 0;
        modello.ChiaveModello = chiave;
        return chiave;
    }
    finestra.setCaption(titolo);
    if (principale)
        principale->setCaption(finestra.titoloPrincipale());
    finestra.Show(forms::vbModal);
    if (finestra.Loaded())
        finestra.Unload();
    return modello.ChiaveModello;
}

} // namespace editor
