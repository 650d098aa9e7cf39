#include "editor/FexCorpo.h"

#include "details/GesColli.h"
#include "model/Campi.h"
#include "model/Modello.h"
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
#include "shared/servizi/programma.h"
#include "tariff/TaricCli.h"

#include <QLineEdit>

namespace editor {

using model::modello;
using shared::messaggi;

namespace {

constexpr unsigned ColoreEtichetta = 0x80FF80;    // RGB(128,255,128)
constexpr unsigned ColoreCasella = 0xF4FFFF;      // RGB(255,255,244)
constexpr unsigned ColoreMarcatore = 0x0000FF;    // RGB(255,0,0)
constexpr double FontNormale = 11;
constexpr double FontCompresso = 7.5;
const QString Courier = QStringLiteral("Courier New");

// One box: place, typing limit, key kind, lookup, alignment.
struct CasellaArticolo {
    forms::Twips posto;
    int massimo;
    int tasti;
    bool ricerca;
    int allinea;
};

constexpr int Sx = forms::vbLeftJustify;
constexpr int Dx = forms::vbRightJustify;
constexpr int Ce = forms::vbCenter;
constexpr int Maiu = shared::TastiMaiuscole;
constexpr int Cifre = shared::TastiNumeri;
constexpr int Dec = shared::TastiDecimali;

constexpr int AltezzaRiga = 225;
constexpr int AltoRighe31 = 285;
constexpr int AltoRighe44 = 2565;

CasellaArticolo Casella(int i)
{
    if (i >= 5 && i <= 12)
        return {{240, AltoRighe31 + (i - 5) * AltezzaRiga, 5640, AltezzaRiga}, LarghezzaNormale(i), Maiu, false, Sx};
    if (i >= 13 && i <= 17)
        return {{240, AltoRighe44 + (i - 13) * AltezzaRiga, 7380, AltezzaRiga}, LarghezzaNormale(i), Maiu, false, Sx};
    switch (i) {
    case 0: return {{5940, 270, 600, 300}, 2, Cifre, false, Ce};
    case 1: return {{6540, 270, 1200, 300}, 8, Cifre, true, Sx};
    case 2: return {{7740, 270, 360, 300}, 2, Cifre, false, Ce};
    case 3: return {{8100, 270, 675, 300}, 4, Maiu, false, Sx};
    case 4: return {{8775, 270, 675, 300}, 4, Maiu, false, Sx};
    case 18: return {{6090, 840, 450, 300}, 3, Maiu, true, Ce};
    case 19: return {{6690, 840, 450, 300}, 2, Maiu, true, Ce};
    case 20: return {{7140, 840, 1560, 300}, 11, Dec, false, Dx};
    case 21: return {{5940, 1410, 360, 300}, 2, Cifre, true, Ce};
    case 22: return {{6300, 1410, 360, 300}, 2, Cifre, true, Ce};
    case 23: return {{6660, 1410, 480, 300}, 3, Cifre, false, Ce};
    case 24: return {{7140, 1410, 1560, 300}, 11, Dec, false, Dx};
    case 25: return {{8700, 1410, 1320, 300}, 4, Maiu, false, Sx};
    case 26: return {{5940, 1980, 4080, 300}, 35, Maiu, false, Sx};
    case 27: return {{7680, 2550, 1170, 300}, 12, Dec, false, Dx};
    case 28: return {{8850, 2550, 1170, 300}, 14, Dec, true, Dx};
    case 29: return {{7680, 3120, 600, 300}, 4, Maiu, false, Sx};
    default: return {{8280, 3120, 1740, 300}, 12, Cifre, false, Dx}; // 30
    }
}

struct Etichetta {
    int indice;
    forms::Twips posto;
    const char* testo;
};

const Etichetta Etichette[] = {
    {0, {30, 30, 5880, 240}, "  31 Colli e designazione delle merci"},
    {1, {5940, 30, 600, 240}, " 32"},
    {2, {6540, 30, 2910, 240}, " 33 Codice delle merci"},
    {3, {5940, 600, 1200, 240}, " 34 Cod. orig."},
    {4, {7140, 600, 1560, 240}, " 35 Massa lorda"},
    {5, {5940, 1170, 1200, 240}, " 37 Regime"},
    {6, {7140, 1170, 1560, 240}, " 38 Massa netta"},
    {7, {8700, 1170, 1320, 240}, " 39  "},
    {8, {5940, 1740, 4080, 240}, " 40 Dich. sommaria/Doc. precedente"},
    {9, {7680, 2310, 1170, 240}, " 41 Unit\u00e0 supplem."},
    {10, {8850, 2310, 1170, 240}, " 42 Valore Fattura"},
    {11, {30, 2310, 7620, 240}, " 44 Menzioni speciali"},
    {12, {7680, 2880, 600, 240}, " MS"},
    {13, {8280, 2880, 1740, 240}, " 46 Valore statistico"},
    {14, {5940, 840, 150, 300}, "a"},
    {15, {6540, 840, 150, 300}, "b"},
};

// The command buttons from the top of the column (the two arrows side by side first).
struct Comando {
    int indice;
    const char* testo;
};
const Comando Comandi[] = {{0, "&CONFERMA"},  {10, "&MENZIONI"}, {3, "&LIQUIDAZIONE"}, {7, "&PIEDE"}, {8, "&TESTATA"},
                           {4, "&INSERISCI"}, {5, "&AGGIUNGI"},  {6, "&ELIMINA"},      {9, "&USCITA"}};

// Number boxes show the locale's decimal separator; the record holds ".".
QString NumeroVideo(const QString& testo)
{
    QString t = testo;
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    if (p >= 0)
        t.replace(p, 1, shared::SeparatoreDecimale());
    return t;
}

QString NumeroRecord(const QString& testo)
{
    QString t = testo;
    const qsizetype p = t.indexOf(QLatin1Char(','));
    if (p >= 0)
        t[p] = QLatin1Char('.');
    return t;
}

// The record field of a row of box 31 or 44 (index 5 to 17).
QString RigaRecord(const model::RecordArticolo& a, int i)
{
    switch (i) {
    case 5: return a.Bol31Descrizione1;
    case 6: return a.Bol31Descrizione2;
    case 7: return a.Bol31Descrizione3;
    case 8: return a.Bol31Descrizione4;
    case 9: return a.Bol31Descrizione5;
    case 10: return a.Bol31Descrizione6;
    case 11: return a.Bol31Descrizione7;
    case 12: return a.Bol31Descrizione8;
    case 13: return a.Bol44Descrizione1;
    case 14: return a.Bol44Descrizione2;
    case 15: return a.Bol44Descrizione3;
    case 16: return a.Bol44Descrizione4;
    default: return a.Bol44Descrizione5;
    }
}

void ScriviRiga(model::RecordArticolo& a, int i, const QString& testo)
{
    switch (i) {
    case 5: a.Bol31Descrizione1 = testo; break;
    case 6: a.Bol31Descrizione2 = testo; break;
    case 7: a.Bol31Descrizione3 = testo; break;
    case 8: a.Bol31Descrizione4 = testo; break;
    case 9: a.Bol31Descrizione5 = testo; break;
    case 10: a.Bol31Descrizione6 = testo; break;
    case 11: a.Bol31Descrizione7 = testo; break;
    case 12: a.Bol31Descrizione8 = testo; break;
    case 13: a.Bol44Descrizione1 = testo; break;
    case 14: a.Bol44Descrizione2 = testo; break;
    case 15: a.Bol44Descrizione3 = testo; break;
    case 16: a.Bol44Descrizione4 = testo; break;
    default: a.Bol44Descrizione5 = testo; break;
    }
}

} // namespace

int LarghezzaNormale(int indice)
{
    if (indice == 5)
        return 39;
    if (indice >= 6 && indice <= 13)
        return 43;
    if (indice >= 14 && indice <= 17)
        return 55;
    return 0;
}

int LarghezzaCompressa(int indice)
{
    if (indice == 5)
        return 65;
    if (indice >= 6 && indice <= 13)
        return 72;
    if (indice >= 14 && indice <= 17)
        return 92;
    return 0;
}

FexCorpo::FexCorpo(model::ModelloAperto& aperto, const CollegamentiEditor& collegamenti)
    : Form(QStringLiteral("FexCorpo")), collegamenti_(collegamenti), aperto_(aperto),
      tasti_(shared::TastiFinestra(*this, 1, CaselleArticolo - 1, [this](int i) -> forms::Control& { return Txt[i]; })
                 .colori()
                 .ricerca([this] { RicercaCampo(); })
                 .comprimi([this] { ComprimiCorrente(); })
                 .salto([this] {
                     SaltaRiquadro();
                     DopoSpostamento();
                 })
                 .fermata([this](int i) { return CampoAttivo(i); })
                 .fuoco([this](int) { DopoSpostamento(); })
                 .proprie({{forms::vbKeyR, shared::QualsiasiShift, [this](int) { return Ripristina(); }},
                           {forms::vbKeyReturn, shared::QualsiasiShift, [this](int) { return NessunaFermata(); }},
                           {forms::vbKeyDown, shared::QualsiasiShift, [this](int) { return NessunaFermata(); }},
                           {forms::vbKeyUp, shared::QualsiasiShift, [this](int) { return NessunaFermata(); }}}))
{
    tasti_.imposta(0);
    setCaption(QStringLiteral("BOLLE EXPORT - ARTICOLI"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setKeyPreview(true);
    Move(0, 0, 11730, 4395);
    CreaControlli();
}

FexCorpo::~FexCorpo() = default;

void FexCorpo::CreaControlli()
{
    // Grey frames: the place of box 36, beside the special-mention code, behind box 37's first
    // part and behind the rows of boxes 31 and 44. None holds data.
    for (forms::TextBox* f : {&Txt_31f, &Txt_44f, &Txt_f2, &Txt_f4, &Txt_f7}) {
        f->setEnabled(false);
        f->setTabStop(false);
        f->setBackColor(f == &Txt_31f || f == &Txt_44f ? ColoreCasella : 0xC0C0C0);
    }
    for (const Etichetta& e : Etichette) {
        forms::Label& l = Lbl.add(e.indice, e.posto, QString::fromUtf8(e.testo));
        l.setBorderStyle(e.indice < 14 ? 1 : 0);
        l.setBackColor(ColoreEtichetta);
        l.setForeColor(forms::vbBlack);
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
    }

    std::vector<shared::Casella> dichiarate;
    for (int i = 0; i < CaselleArticolo; ++i) {
        const CasellaArticolo c = Casella(i);
        forms::TextBox& box = Txt.add(i, c.posto);
        box.setMaxLength(c.massimo);
        box.setFont(Courier, 11.25);
        box.setForeColor(shared::palette::TestoCasella);
        box.setBackColor(ColoreCasella);
        box.setAlignment(c.allinea);
        if (i >= PrimaRiga && i <= UltimaRiga) {
            if (QLineEdit* e = box.lineEdit())
                e->setFrame(false);
        }
        dichiarate.push_back({&box, c.ricerca, c.tasti, QString()});
    }
    // The status text follows the row's compression: the focus step writes it.
    caselle_.dichiara(std::move(dichiarate), nullptr);
    Txt[26].setLocked(true);
    Txt[28].setLocked(true);
    Txt[2].setVisible(false);
    Txt[2].setEnabled(false);

    for (int k = 0; k <= UltimaRiga - PrimaRiga; ++k) {
        const int alto = (k <= 7 ? AltoRighe31 + k * AltezzaRiga : AltoRighe44 + (k - 8) * AltezzaRiga) + 37;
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
    for (int i = 1; i < CaselleArticolo; ++i)
        ordine.push_back(&Txt[i]);
    ordine.push_back(&Txt[0]);
    for (const int i : {1, 2, 0, 10, 3, 7, 8, 4, 5, 6, 9})
        ordine.push_back(&CmdA[i]);
    ordine.push_back(&CmdTC);
    ordine.push_back(&cmdTarCli);
    ordine.push_back(&txtErr);
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k]->setTabIndex(int(k));

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.Change = [this](int i) { Txt_Change(i); };
    Txt.DblClick = [this](int i) { Txt_DblClick(i); };
    Txt.MouseDown = [this](int i, int, int, float, float) { Txt_MouseDown(i); };
    CmdA.Click = [this](int i) { CmdA_Click(i); };
    CmdA.MouseDown = [this](int i, int, int, float, float) { CmdA_MouseDown(i); };
    CmdA.LostFocus = [this](int i) { CmdA_LostFocus(i); };
    CmdTC.Click = [this] { CmdTC_Click(); };
    CmdTC.MouseDown = [this](int, int, float, float) { ColliInCorso = true; };
    CmdTC.LostFocus = [this] { ColliInCorso = false; };
    cmdTarCli.Click = [this] { cmdTarCli_Click(); };
}

// ---- load, activation, resize, unload ----------------------------------------------------------

void FexCorpo::Form_Load()
{
    setKeyPreview(true);
    aperto_.ArticoliAperti = true;
    aperto_.VaiAlPiede = false;
    RicercaInCorso = false;
    ColliInCorso = false;
    LarghezzaIniziale = Width();
    AltezzaIniziale = Height();
    Posiziona();
    LettereCampi = QString(100, QLatin1Char('T'));
    setBackColor(shared::ColoreBkSalvato(Name()));
    ImpostaCampi();
    ImpostaRiquadri();
    shared::ApriConRiprova([] { return model::ApriTabArticoli(model::tabelleModello); });
    shared::ApriConRiprova([] { return model::ApriTabTributi(model::tabelleModello); });
    shared::ApriConRiprova([] { return model::ApriTabDocAll(model::tabelleModello); });
    const auto& t = model::tabelleModello;
    if (!t.TabArticoliAperta || !t.TabTributiAperta || !t.TabDocAllAperta)
        return;
    CmdTC.setVisible(false);
    CaricaSingolo();
    modello.Testata.Bol05Articoli = QString::number(aperto_.NumeroArticoli);
    StatusBar1.setPanelText(1, shared::StatoModello);
}

void FexCorpo::Posiziona()
{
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
    if (WindowState() != forms::vbNormal || LarghezzaIniziale == 0)
        return;
    if (Width() != LarghezzaIniziale)
        setWidth(LarghezzaIniziale);
    if (Height() != AltezzaIniziale)
        setHeight(AltezzaIniziale);
}

void FexCorpo::Form_Activate()
{
    if (aperto_.RitornoDaRicerca) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    Attiva();
}

void FexCorpo::Attiva()
{
    ImpostaPulsanti();
    tasti_.imposta(aperto_.CampoArticolo);
    AttivaCampo();
}

void FexCorpo::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A close from the desktop (the window has no control box) is USCITA.
    if (UnloadMode != forms::vbFormControlMenu)
        return;
    Cancel = 1;
    CmdA_Click(9);
}

void FexCorpo::Form_Unload(int& /*Cancel*/)
{
    aperto_.ArticoliAperti = false;
    model::ChiudiTabArticoli(model::tabelleModello);
    model::ChiudiTabTributi(model::tabelleModello);
    model::ChiudiTabDocAll(model::tabelleModello);
}

// ---- the article in the boxes --------------------------------------------------------------------

void FexCorpo::CaricaSingolo()
{
    if (aperto_.ArticoloCorrente == 0)
        aperto_.ArticoloCorrente = 1;
    if (aperto_.ArticoloCorrente > aperto_.NumeroArticoli)
        aperto_.NumeroArticoli = aperto_.ArticoloCorrente;
    ImpostaTitolo();
    PulisciVideo();
    try {
        dao::Recordset& rs = model::campi::Tabella(model::tabelleModello.RsArticoli);
        rs.seek(QStringLiteral("="), QVariantList{modello.ChiaveModello, aperto_.ArticoloCorrente});
        if (!rs.noMatch())
            model::LeggiArticolo(model::modello, model::tabelleModello);
        model::LeggiDocAllegati(model::modello, model::tabelleModello, modello.ChiaveModello, aperto_.ArticoloCorrente);
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
    }
    MostraSingolo();
    if (shared::TrimSpazi(Txt[1].Text()).isEmpty())
        aperto_.CampoArticolo = 1;
    const QString numero = QString::number(aperto_.ArticoloCorrente);
    MettiTesto(0, numero);
    modello.Articolo.Bol32Articolo = numero;
}

void FexCorpo::ImpostaTitolo()
{
    setCaption(QStringLiteral("  BOLLA N.  ") + QString::number(modello.ChiaveModello) + QString(15, QLatin1Char(' ')) +
               QStringLiteral("ARTICOLO N.   ") + QString::number(aperto_.ArticoloCorrente) + QStringLiteral("   su  ") +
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
    MettiTesto(5, QStringLiteral("IND.-"));
    LeggiVideo();
    FatturaAperta = false;
    ColliAperti = false;
}

void FexCorpo::MettiTesto(int Index, const QString& testo)
{
    forms::TextBox& box = Txt[Index];
    box.setText(box.MaxLength() > 0 ? testo.left(box.MaxLength()) : testo);
}

void FexCorpo::FormatoRiga(int Index, bool compressa)
{
    if (Index < PrimaRiga || Index > UltimaRiga)
        return;
    Lcpx[Index - PrimaRiga].setVisible(compressa);
    Txt[Index].setMaxLength(compressa ? LarghezzaCompressa(Index) : LarghezzaNormale(Index));
    Txt[Index].setFont(Courier, compressa ? FontCompresso : FontNormale);
}

bool FexCorpo::RigaCompressa(int Index) const
{
    return Index >= PrimaRiga && Index <= UltimaRiga && Txt[Index].MaxLength() > LarghezzaNormale(Index);
}

void FexCorpo::MostraSingolo()
{
    model::RecordArticolo& a = modello.Articolo;
    model::RecordDefaultArticolo& d = modello.DefaultArticolo;
    const model::RecordTestata& t = modello.Testata;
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
    if (a.Bol34POrigineB.vuoto() && a.Bol34POrigineA.trimmed() == nazionale)
        a.Bol34POrigineB = t.Bol15CasellaB.trimmed();
    if (a.Bol40PrecAllibramento.vuoto())
        a.Bol40PrecAllibramento = d.Bol40PrecAllibramento.str();

    // 2-3, 5. The rows of boxes 31 and 44.
    for (int i = PrimaRiga; i <= UltimaRiga; ++i) {
        const QString campo = RigaRecord(a, i);
        const bool compressa = campo.startsWith(QLatin1Char('~'));
        FormatoRiga(i, compressa);
        MettiTesto(i, shared::RTrimSpazi(compressa ? campo.mid(1) : campo));
    }

    // 4. The single boxes.
    MettiTesto(1, a.Bol33Taric8.rtrimmed());
    MettiTesto(2, a.Bol33Taric2.rtrimmed());
    MettiTesto(3, a.Bol33Addizionale1.rtrimmed());
    MettiTesto(4, a.Bol33Addizionale2.rtrimmed());
    MettiTesto(18, a.Bol34POrigineA.rtrimmed());
    MettiTesto(19, a.Bol34POrigineB.rtrimmed());
    MettiTesto(20, NumeroVideo(a.Bol35Lordo.rtrimmed()));
    MettiTesto(21, a.Bol37Regime.str().left(2));
    MettiTesto(22, a.Bol37Regime.str().mid(2, 2));
    MettiTesto(23, a.Bol37RegimeSpeciale.rtrimmed());
    MettiTesto(24, NumeroVideo(a.Bol38Netto.rtrimmed()));
    MettiTesto(25, a.Bol39Contingenti.rtrimmed());
    MostraDocPrecedente();
    MettiTesto(27, NumeroVideo(a.Bol41SecondaUnita.rtrimmed()));
    MettiTesto(28, NumeroVideo(a.Bol42PrezzoArticolo.rtrimmed()));
    MettiTesto(29, a.BolCoDiceMS.rtrimmed());

    // 6. Box 46.
    MettiTesto(30, NumeroVideo(a.Bol46ValoreStatisticoTesto.rtrimmed()));

    // 7. The header's document line in box 44 line 5.
    if (!shared::TrimSpazi(t.BolDocCod).isEmpty() && aperto_.ArticoloCorrente == 1) {
        MettiTesto(17, shared::TrimSpazi(t.BolDocDes1) + QLatin1Char(' ') + shared::TrimSpazi(t.BolDocDes2) + QLatin1Char(' ') +
                           shared::TrimSpazi(t.BolDocDes3) + QLatin1Char(' ') + shared::TrimSpazi(t.BolDocDes4));
    } else if (!shared::TrimSpazi(t.BolDocDes2).isEmpty() && a.Bol44Descrizione5.str().contains(t.BolDocDes2)) {
        MettiTesto(17, QString());
    }

    // 8. The co-holders' line.
    QString riga;
    if (!shared::TrimSpazi(t.BolCFPI1).isEmpty()) {
        riga = QStringLiteral("CF=") + shared::TrimSpazi(t.BolCFPI1);
        if (!shared::TrimSpazi(t.BolCFPI2).isEmpty())
            riga += QLatin1Char('-') + shared::TrimSpazi(t.BolCFPI2);
        if (t.BolCFFatt > 0)
            riga += QLatin1Char('-') + NumeroVideo(QString::number(t.BolCFFatt, 'g', 15));
    }
    if (riga.isEmpty() || aperto_.ArticoloCorrente != 1) {
        for (int i = 13; i <= 17; ++i)
            if (Txt[i].Text().contains(QLatin1String("CF=")))
                MettiTesto(i, QStringLiteral(" "));
    } else {
        int dove = 0;
        for (int i = 13; i <= 17 && dove == 0; ++i)
            if (Txt[i].Text().startsWith(QLatin1String("CF=")) || shared::TrimSpazi(Txt[i].Text()).isEmpty())
                dove = i;
        if (dove == 0)
            dove = shared::TrimSpazi(t.BolDocCod).isEmpty() ? 17 : 16;
        MettiTesto(dove, riga);
    }
}

void FexCorpo::MostraDocPrecedente()
{
    const QString testo = modello.Articolo.Bol40PrecAllibramento.trimmed();
    MettiTesto(26, testo);
    const qsizetype n = testo.size();
    Txt[26].setFont(Courier, n <= 27 ? 11 : n <= 31 ? 10 : 9);
}

void FexCorpo::LeggiVideo()
{
    model::RecordArticolo& a = modello.Articolo;
    auto riga = [this](int i) {
        const QString testo = shared::RTrimSpazi(Txt[i].Text());
        return !testo.isEmpty() && RigaCompressa(i) ? QLatin1Char('~') + testo : testo;
    };
    for (int i = 5; i <= 12; ++i)
        ScriviRiga(a, i, riga(i));
    double numero = 0;
    shared::LeggiNumero(shared::TrimSpazi(Txt[0].Text()), numero);
    a.Bol32Articolo = QString::number(qRound64(numero));
    a.Bol33Taric8 = shared::TrimSpazi(Txt[1].Text());
    a.Bol33Taric2 = shared::TrimSpazi(Txt[2].Text());
    a.Bol33Addizionale1 = shared::TrimSpazi(Txt[3].Text());
    a.Bol33Addizionale2 = shared::TrimSpazi(Txt[4].Text());
    a.Bol34POrigineA = shared::TrimSpazi(Txt[18].Text());
    a.Bol34POrigineB = shared::TrimSpazi(Txt[19].Text());
    a.Bol35Lordo = NumeroRecord(shared::TrimSpazi(Txt[20].Text()));
    a.Bol37Regime = Txt[21].Text() + Txt[22].Text();
    a.Bol37RegimeSpeciale = shared::RTrimSpazi(Txt[23].Text());
    a.Bol38Netto = NumeroRecord(shared::TrimSpazi(Txt[24].Text()));
    a.Bol39Contingenti = shared::TrimSpazi(Txt[25].Text());
    a.Bol40PrecAllibramento = shared::RTrimSpazi(Txt[26].Text());
    a.Bol41SecondaUnita = NumeroRecord(shared::TrimSpazi(Txt[27].Text()));
    a.Bol42PrezzoArticolo = NumeroRecord(shared::TrimSpazi(Txt[28].Text()));
    a.Bol43MV = QStringLiteral(" ");
    a.BolCoDiceMS = shared::RTrimSpazi(Txt[29].Text());
    a.Bol46ValoreStatisticoTesto = NumeroRecord(shared::TrimSpazi(Txt[30].Text()));
    for (int i = 13; i <= 17; ++i)
        ScriviRiga(a, i, riga(i));
}

// ---- buttons -------------------------------------------------------------------------------------

void FexCorpo::ImpostaPulsanti()
{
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
    const bool conferma = aperto_.StatoModello == 2 || aperto_.ArticoloCorrente == aperto_.NumeroArticoli;
    CmdA[0].setVisible(conferma);
    CmdA[7].setVisible(conferma);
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
    for (int giri = 0; giri < CaselleArticolo && !CampoAttivo(tasti_.corrente()); ++giri)
        tasti_.CampoSuccessivo();
    if (!CampoAttivo(tasti_.corrente()))
        return;
    Txt[tasti_.corrente()].SetFocus();
}

void FexCorpo::EvidenziaCampo(int Index)
{
    messaggi.NumeroErrore = 0;
    shared::pulsanti.ClicPulsante = false;
    tasti_.imposta(Index);
    if (Index < 0 || Index >= CaselleArticolo)
        return;
    aperto_.CampoArticolo = Index;
    CampoSeguente = 0;
    caselle_.evidenzia(Txt[Index]);
}

QString FexCorpo::TestoStato(int Index) const
{
    if (Index == 28)
        return QStringLiteral("F4=Modifica Valore,  ") + shared::StatoModello;
    QString suffisso;
    if (Index >= PrimaRiga && Index <= UltimaRiga)
        suffisso = Lcpx[Index - PrimaRiga].Visible() ? QStringLiteral(",  F12=Decomprimi riga")
                                                     : QStringLiteral(",  F12=Comprimi riga");
    const bool ricerca = ColoriCampi[size_t(Index)] == shared::avvio.ColoreRicerca;
    return (ricerca ? shared::PrefissoRicerca : QString()) + shared::StatoModello + suffisso;
}

void FexCorpo::Txt_GotFocus(int Index)
{
    RicercaInCorso = false;
    if (messaggi.NumeroErrore > 0) {
        CampoSeguente = Index;
        return;
    }
    if (aperto_.RitornoDaRicerca) {
        aperto_.RitornoDaRicerca = false;
        return;
    }
    if (Index == 1)
        tariff::tariffa.TaricVariata = false;
    StatusBar1.setPanelText(1, TestoStato(Index));
    if (Index != 6)
        ColliAperti = false;
    const model::RecordArticolo& a = modello.Articolo;
    if (Index == 6 && a.BolDesColli1.vuoto() && a.BolQtaColli1 == 0)
        ApriColli();
    if (Index == 28 && a.BolFatturaImportoVal == 0 && !FatturaAperta) {
        aperto_.RitornoDaRicerca = true;
        ApriFattura();
    }
    EvidenziaCampo(Index);
    if (Index == 6)
        CmdTC.setVisible(true);
}

void FexCorpo::Txt_LostFocus(int Index)
{
    if (Index == 6 && !ColliInCorso)
        CmdTC.setVisible(false);
    if (messaggi.NumeroErrore > 0)
        return;
    caselle_.ripristina(Txt[Index]);
    if (aperto_.RitornoDaRicerca || shared::pulsanti.ClicPulsante || RicercaInCorso || ColliInCorso)
        return;
    const int lunghezza = int(shared::TrimSpazi(Txt[Index].Text()).size());
    if (modello.ModelloParziale != "S" && aperto_.ModelloCumulativo != QLatin1String("S") && Index == 1 &&
        lunghezza >= 1 && lunghezza <= 7) {
        tasti_.imposta(1);
        aperto_.RitornoDaRicerca = true;
        RicercaCampo();
        // Whether or not a lookup window was shown, the box reached next is handled in full.
        aperto_.RitornoDaRicerca = false;
        return;
    }
    shared::ricerche.FlagAggiornamento = true;
    messaggi.RispostaMsgBox = forms::vbYes;
    ControllaCampo(Index);
    if (messaggi.NumeroErrore == 0 && messaggi.CodiceErrore == 0) {
        if (Index == 3 && shared::TrimSpazi(Txt[3].Text()) > QLatin1String("9") && Txt[3].Text() != shared::tastiera.TestoIniziale)
            ApplicaMenzione();
        return;
    }
    // Checking mode "B": the error is reported by the next command that validates the article.
    EvidenziaCampo(CampoSeguente);
}

void FexCorpo::Txt_Change(int Index)
{
    if (Index == 1)
        tariff::tariffa.TaricVariata = true;
}

void FexCorpo::Txt_DblClick(int /*Index*/) { RicercaCampo(); }

void FexCorpo::Txt_MouseDown(int Index) { CampoSeguente = Index; }

void FexCorpo::CmdA_MouseDown(int /*Index*/) { RicercaInCorso = true; }

void FexCorpo::CmdA_LostFocus(int /*Index*/) { RicercaInCorso = false; }

// ---- set-up --------------------------------------------------------------------------------------

void FexCorpo::ImpostaCampi()
{
    for (int i = 0; i < CaselleArticolo; ++i) {
        ColoriCampi[size_t(i)] = caselle_.coloreProprio(&Txt[i]);
        TipoTasti[size_t(i)] = caselle_.tasti(&Txt[i]);
    }
}

void FexCorpo::ImpostaRiquadri()
{
    static const int tabella[17] = {0, 5, 0, 1, 18, 20, 0, 21, 24, 25, 26, 27, 28, 13, 13, 29, 30};
    for (int n = 0; n <= 16; ++n)
        RiquadroCampo[size_t(n)] = tabella[n];
}

void FexCorpo::SaltaRiquadro()
{
    aperto_.RitornoDaRicerca = true;
    const int n = shared::ChiediSalto(*this, XYsalta, 31, 46, QStringLiteral("C"));
    // Closing the dialog gives no box the focus event that the flag is there to swallow.
    aperto_.RitornoDaRicerca = false;
    if (n >= 31 && n <= 46)
        tasti_.imposta(RiquadroCampo[size_t(n - 30)]);
}

// ---- packages and client tariff codes ---------------------------------------------------------

void FexCorpo::ApriColli()
{
    if (ColliAperti)
        return;
    ColliAperti = true;
    model::RecordArticolo& a = modello.Articolo;
    const QString vecchio = Txt[6].Text();
    a.Bol31Descrizione2 = vecchio;
    ColliInCorso = true;
    details::GestisciColli(this);
    ColliInCorso = false;
    if (shared::TrimSpazi(vecchio).size() + a.Bol31Descrizione2.trimmed().size() < Txt[6].MaxLength())
        MettiTesto(6, a.Bol31Descrizione2.rtrimmed());
}

void FexCorpo::CmdTC_Click()
{
    ColliAperti = false;
    ApriColli();
}

void FexCorpo::cmdTarCli_Click()
{
    ApriTaricCliente();
    if (messaggi.NumeroErrore == 1) {
        MettiTesto(1, shared::TaricCorrente.Codice);
        ControllaCampo(1);
    }
    messaggi.NumeroErrore = 0;
}

void FexCorpo::ApriTaricCliente() { tariff::MostraTaricCli(); }

// ---- the header window's ARTICOLI -------------------------------------------------------------

void MostraArticoli(std::unique_ptr<FexCorpo>& finestra, model::ModelloAperto& aperto,
                    const CollegamentiEditor& collegamenti)
{
    if (!finestra)
        finestra = std::make_unique<FexCorpo>(aperto, collegamenti);
    finestra->Show(forms::vbModal);
}

void ChiudiArticoli(std::unique_ptr<FexCorpo>& finestra)
{
    if (finestra && finestra->Loaded())
        finestra->Unload();
    finestra.reset();
}

} // namespace editor
