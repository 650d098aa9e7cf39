#include "editor/FexPiede.h"

#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/ColorBk.h"
#include "shared/finestre/Fsalta.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/Separatore.h"
#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/programma.h"

#include <QLineEdit>
#include <QLocale>
#include <charconv>

namespace editor {

using model::modello;
using shared::editor;
using shared::messaggi;

namespace {

constexpr unsigned ColoreEtichetta = 0x80FF80; // RGB(128,255,128)
constexpr unsigned ColoreTestoFuoriTransito = forms::RGB(184, 184, 255);
constexpr int LarghezzaFinestra = 10620;
constexpr int AltezzaFinestra = 8790;
constexpr int LunghezzaRiga = 35;          // a row of box B
constexpr int LunghezzaRigaCompressa = 59; // a compressed row
constexpr double CorpoNormale = 11.25;
constexpr double CorpoCompresso = 7.5;
const QString Carattere = QStringLiteral("Courier New");

struct Posto {
    int left, top, width;
    int lunghezza;
};

// Place and typing limit of each box; rows of a box of several lines have no border.
constexpr std::array<Posto, NumeroCasellePiede> PostiPiede{{
    {5580, 360, 4875, 35},  {5580, 630, 4875, 35},  {5580, 900, 4875, 35},  {5580, 1170, 4875, 35},
    {5580, 1440, 4875, 35}, {5580, 1710, 4875, 35}, {5580, 1980, 4875, 35}, {3600, 2250, 2355, 16},
    {900, 2655, 4245, 30},  {900, 2925, 4245, 30},  {900, 3195, 6315, 45},  {5175, 2655, 2040, 15},
    {5175, 2925, 2040, 15}, {2025, 3510, 5190, 37}, {2025, 3780, 5190, 37}, {7290, 2655, 3165, 23},
    {7290, 2925, 3165, 23}, {7290, 3195, 3165, 23}, {7290, 3465, 3165, 23}, {7290, 3735, 3165, 23},
    {630, 4050, 1680, 12},  {2295, 4050, 1680, 12}, {3960, 4050, 1680, 12}, {5625, 4050, 1635, 12},
    {7245, 4050, 1615, 12}, {8835, 4050, 1665, 12}, {840, 4420, 6045, 43},  {840, 4760, 6045, 43},
    {6885, 4770, 420, 2},   {7290, 4770, 3210, 23}, {7830, 5175, 2670, 18}, {7830, 5535, 2670, 20},
    {6975, 6210, 3480, 25}, {6975, 6480, 3480, 25}, {6975, 6750, 3480, 25}, {6975, 7020, 3480, 25},
    {6975, 7290, 3480, 25}, {810, 5400, 3795, 28},  {1080, 5670, 2940, 24}, {810, 5940, 4020, 30},
    {810, 6210, 1455, 10},  {810, 6480, 4020, 30},  {810, 6750, 4020, 30},  {810, 7020, 4020, 30},
    {810, 7290, 4020, 30},  {4860, 5400, 2040, 15}, {4860, 5670, 2040, 15}, {4860, 5940, 2040, 15},
    {4860, 6210, 2040, 15}, {4860, 6480, 2040, 15}, {4860, 6750, 2040, 15}, {4860, 7020, 2040, 15},
    {4860, 7290, 2040, 15}, {135, 405, 600, 16},    {810, 405, 3420, 24},   {135, 1005, 5190, 35},
    {4305, 405, 1020, 4},   {135, 1605, 1300, 6},   {1500, 1605, 1950, 13},
}};

bool RigaSenzaBordo(int i)
{
    return (i >= 0 && i <= 6) || (i >= 8 && i <= 19) || (i >= 32 && i <= 36) || (i >= 37 && i <= 44) ||
           (i >= 45 && i <= 52);
}

bool CasellaRicerca(int i) { return (i >= 20 && i <= 25) || i == 29 || i == 53 || i == 57; }

struct Didascalia {
    const char* testo;
    forms::Twips posto;
    bool etichetta; // a boxed label; otherwise a caption inside the guarantee frame
};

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

// A number as text in the locale's form: the shortest digits that read back as the same value.
QString NumeroLocale(double valore)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, valore, std::chars_format::fixed);
    QString testo = QString::fromLatin1(buffer, int(r.ptr - buffer));
    return testo.replace(QLatin1Char('.'), shared::SeparatoreDecimale());
}

// A date as the locale's short form; nothing for the zero date.
QString DataBreve(const QDate& data)
{
    if (!data.isValid() || data == dao::zeroDate())
        return QString();
    return QLocale().toString(data, QLocale::ShortFormat);
}

} // namespace

FexPiede::FexPiede()
    : Form(QStringLiteral("FexPiede")),
      tasti_(shared::TastiFinestra(*this, 0, NumeroCasellePiede - 1, [this](int i) -> forms::Control& { return Txt[i]; })
                 .colori()
                 .ripristino()
                 .ricerca([this] { RicercaCampo(); })
                 .comprimi([this] {
                     const int i = tasti_.corrente();
                     if (i >= 0 && i <= 6) {
                         ComprimiRiga(i, !Compressa(i));
                         StatusBar1.setPanelText(1, StatoCasella(i));
                     }
                 })
                 .salto([this] {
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
    CreaControlli();
}

FexPiede::~FexPiede() = default;

void FexPiede::CreaControlli()
{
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
            l.setBackColor(ColoreEtichetta);
            l.setForeColor(forms::vbBlack);
            l.setWordWrap(true);
        } else {
            l.setBackStyle(0);
            l.setWordWrap(true);
        }
    }

    std::vector<shared::Casella> dichiarate;
    for (int i = 0; i < NumeroCasellePiede; ++i) {
        const Posto& p = PostiPiede[size_t(i)];
        const bool riga = RigaSenzaBordo(i);
        forms::TextBox& box = Txt.add(i, {p.left, p.top, p.width, riga ? 250 : 375});
        box.setMaxLength(p.lunghezza);
        box.setFont(Carattere, CorpoNormale);
        box.setForeColor(forms::vbBlack);
        box.setBackColor(shared::palette::SfondoCasella);
        if (riga)
            if (QLineEdit* e = box.lineEdit())
                e->setFrame(false);
        dichiarate.push_back(
            {&box, CasellaRicerca(i), i == 28 ? shared::TastiNumeri : shared::TastiMaiuscole, QString()});
    }
    caselle_.dichiara(std::move(dichiarate), &StatusBar1, shared::StatoModello);
    for (int i : {28, 31, 40})
        Txt[i].setEnabled(false);

    for (int k = 0; k < 7; ++k) {
        forms::Label& marca = Lcpx.add(k, {5505, PostiPiede[size_t(k)].top + 60, 60, 135});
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

    std::vector<forms::Control*> ordine;
    for (int i = 0; i < NumeroCasellePiede; ++i) {
        ordine.push_back(&Txt[i]);
        if (i == 58)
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
    Txt.DblClick = [this](int i) {
        tasti_.imposta(i);
        RicercaCampo();
    };
    List1.DblClick = [this] { ScegliDestinazione(); };
    List1.GotFocus = [this] {
        if (RigaProposta >= 0 && RigaProposta < List1.ListCount())
            List1.setListIndex(RigaProposta);
    };
    List1.LostFocus = [this] { List1.setVisible(false); };
    CmdP_si.Click = [this](int i) { Conferma(i == 1); };
    CmdP_no.MouseDown = [](int, int, float, float) { shared::pulsanti.ClicPulsante = true; };
    CmdP_no.Click = [this] { Uscita(); };
    CmdP_tes.Click = [this] { Testata(); };
}

// ---- load, activation -------------------------------------------------------------------------

void FexPiede::Form_Load()
{
    setKeyPreview(true);
    editor.PiedeAperto = true;
    editor.PiedeConfermato = false;
    shared::pulsanti.ClicPulsante = false;
    LarghezzaIniziale = Width();
    AltezzaIniziale = Height();
    Move(0, forms::Screen::Height() - Height());
    setBackColor(shared::ColoreBkSalvato(Name()));
    setCaption(QStringLiteral("  MODELLO DI BOLLA EXPORT:   ") + shared::avvio.CodiceDichiarante +
               QStringLiteral("           PIEDE BOLLA N.  ") + QString::number(modello.ChiaveModello));
    List1.setVisible(false);
    PulisciVideo();
    ImpostaCampi();
    ImpostaRiquadri();
    StatusBar1.setPanelText(1, shared::StatoModello);
    mostraAllaAttivazione_ = true;
}

void FexPiede::Form_Activate()
{
    if (editor.RitornoDaRicerca) {
        editor.RitornoDaRicerca = false;
        return;
    }
    // Back from a window of its own (the background colour): what was typed stays.
    if (!mostraAllaAttivazione_)
        return;
    mostraAllaAttivazione_ = false;
    MostraPiede();
    const unsigned testo = Transito() ? forms::vbBlack : ColoreTestoFuoriTransito;
    for (int i : {7, 8, 9, 10, 11, 12, 13, 26, 27})
        Txt[i].setForeColor(testo);
    tasti_.imposta(editor.CampoPiede);
    AttivaCampo();
}

void FexPiede::Form_Resize()
{
    if (WindowState() == forms::vbNormal && LarghezzaIniziale > 0 &&
        (Width() != LarghezzaIniziale || Height() != AltezzaIniziale)) {
        setWidth(LarghezzaIniziale);
        setHeight(AltezzaIniziale);
    }
}

bool FexPiede::Transito() const { return modello.Testata.Bol01Transito.str().startsWith(QLatin1Char('T')); }

bool FexPiede::Compressa(int riga) const { return Txt[riga].MaxLength() > LunghezzaRiga; }

// ---- boxes: clear, show, read back ----------------------------------------------------------

void FexPiede::PulisciVideo()
{
    for (int i = 0; i < NumeroCasellePiede; ++i)
        shared::PulisciCampo(Txt[i]);
    for (int k = 0; k < 7; ++k)
        Lcpx[k].setVisible(false);
}

void FexPiede::ImpostaCampi()
{
    for (int i = 0; i < NumeroCasellePiede; ++i) {
        ColoriCampi[size_t(i)] = caselle_.coloreProprio(&Txt[i]);
        TipoTasti[size_t(i)] = i == 28 ? 1 : 0;
    }
    for (int i : {36, 44, 52}) {
        Txt[i].setEnabled(false);
        Txt[i].setBackColor(ColoreEtichetta);
    }
}

void FexPiede::ImpostaRiquadri() { RiquadroCampo = {7, 20, 26, 29, 30, 0, 15, 37}; }

namespace {

using model::RTrim;
using model::Trim;

// The footer's text fields shown in boxes 7 to 57 as they are, by box (boxes 20 to 25, 28, 31,
// 40 and 53 have their own rules).
template <class F>
void PerCampo(model::RecordPiede& p, F&& f)
{
    f(7, p.Bol50ObbligatoPiva);
    f(8, p.Bol50Descrizione1);
    f(9, p.Bol50Descrizione2);
    f(10, p.Bol50Descrizione3);
    f(11, p.Bol50Firma1);
    f(12, p.Bol50Firma2);
    f(13, p.Bol50Rappresentante);
    f(14, p.Bol50Luogo);
    f(15, p.BolCDescrizione1);
    f(16, p.BolCDescrizione2);
    f(17, p.BolCDescrizione3);
    f(18, p.BolCDescrizione4);
    f(19, p.BolCDescrizione5);
    f(26, p.Bol52Garanzia);
    f(27, p.Bol52Garanzia2);
    f(28, p.Bol52GaranziaCoDice);
    f(29, p.Bol53UfficioDestinazione);
    f(30, p.Bol54Luogo);
    f(32, p.Bol54Firma1);
    f(33, p.Bol54Firma2);
    f(34, p.Bol54Firma3);
    f(35, p.Bol54Firma4);
    f(36, p.Bol54Firma5);
    f(37, p.BolDRisultato);
    f(38, p.BolDPiombi);
    f(39, p.BolDMarche);
    f(41, p.BolDFirma1);
    f(42, p.BolDFirma2);
    f(43, p.BolDFirma3);
    f(44, p.BolDFirma4);
    f(45, p.BolDTimbro1);
    f(46, p.BolDTimbro2);
    f(47, p.BolDTimbro3);
    f(48, p.BolDTimbro4);
    f(49, p.BolDTimbro5);
    f(50, p.BolDTimbro6);
    f(51, p.BolDTimbro7);
    f(52, p.BolDTimbro8);
    f(54, p.BolGarNum[1]);
    f(55, p.BolGarAltr[1]);
    f(56, p.BolGarAcc[1]);
    f(57, p.BolGarUff[1]);
}

template <class F>
void PerRigaB(model::RecordPiede& p, F&& f)
{
    f(0, p.BolBDescrizione1);
    f(1, p.BolBDescrizione2);
    f(2, p.BolBDescrizione3);
    f(3, p.BolBDescrizione4);
    f(4, p.BolBDescrizione5);
    f(5, p.BolBDescrizione6);
    f(6, p.BolBDescrizione7);
}

bool SenzaSpaziIniziali(int i) { return i == 7 || i == 38; }

} // namespace

void FexPiede::ComprimiRiga(int riga, bool comprimi)
{
    Lcpx[riga].setVisible(comprimi);
    Txt[riga].setMaxLength(comprimi ? LunghezzaRigaCompressa : LunghezzaRiga);
    Txt[riga].setFont(Carattere, comprimi ? CorpoCompresso : CorpoNormale);
}

void FexPiede::MostraPiede()
{
    model::RecordPiede& p = modello.Piede;
    const model::RecordTestata& t = modello.Testata;
    PerRigaB(p, [this](int i, const auto& campo) {
        const QString& s = campo.str();
        if (s.startsWith(QLatin1Char('~'))) {
            ComprimiRiga(i, true);
            Txt[i].setText(s.mid(1, LunghezzaRigaCompressa));
        } else {
            // Marker and type size stay as they are.
            Txt[i].setMaxLength(LunghezzaRiga);
            Txt[i].setText(RTrim(s));
        }
    });
    PerCampo(p, [this](int i, const auto& campo) {
        Txt[i].setText(SenzaSpaziIniziali(i) ? Trim(campo.str()) : RTrim(campo.str()));
    });
    for (int k = 1; k <= 6; ++k)
        Txt[19 + k].setText(RTrim(p.Bol51Ufficio[size_t(k)]));
    Txt[53].setText(RTrim(p.BolGarTip[1]));

    Txt[31].setText(DataBreve(shared::ricerca.DataLavoro));
    Txt[40].setText(DataBreve(shared::ricerca.DataLimiteLavoro));
    if (t.BolDataLimite.toString(QStringLiteral("dd/MM/yyyy")).endsWith(QLatin1String("1899")) ||
        !t.BolDataLimite.isValid())
        Txt[40].setText(QString(8, QLatin1Char(' ')));

    if (!Trim(t.BolDocCod).isEmpty()) {
        Txt[42].setText(QStringLiteral("RILASCIATO ") + Trim(t.BolDocDes2) + QLatin1Char(' ') + Trim(t.BolDocDes3) +
                        QLatin1Char(' ') + Trim(t.BolDocDes4));
    } else if (!Trim(t.BolDocDes2).isEmpty() && p.BolDFirma2.str().contains(Trim(t.BolDocDes2))) {
        Txt[42].setText(editor.RigaDocumentoPiede);
    }

    Txt[58].setText(NumeroLocale(p.BolGarImp[1]));
    for (int k = 0; k < 3; ++k)
        Check1[k].setValue(p.BolGarNvl[size_t(k + 1)] != 0 ? forms::vbChecked : forms::vbUnchecked);
}

void FexPiede::LeggiVideo()
{
    model::RecordPiede& p = modello.Piede;
    PerRigaB(p, [this](int i, auto& campo) {
        QString testo = RTrim(Txt[i].Text());
        if (Compressa(i) && !Trim(testo).isEmpty())
            testo = QStringLiteral("~") + testo;
        campo = testo.left(60);
    });
    PerCampo(
        p, [this](int i, auto& campo) { campo = SenzaSpaziIniziali(i) ? Trim(Txt[i].Text()) : RTrim(Txt[i].Text()); });
    p.BolGarTip[1] = Txt[53].Text().left(1);
    // The offices of transit in screen order, without gaps.
    int k = 0;
    for (int i = 20; i <= 25; ++i)
        if (!Trim(Txt[i].Text()).isEmpty())
            p.Bol51Ufficio[size_t(++k)] = RTrim(Txt[i].Text());
    while (k < 6)
        p.Bol51Ufficio[size_t(++k)].pulisci();
    double importo = 0;
    shared::LeggiNumero(shared::NullNum(Txt[58].Text()), importo);
    p.BolGarImp[1] = importo;
    for (int c = 0; c < 3; ++c)
        p.BolGarNvl[size_t(c + 1)] = Check1[c].Value() == forms::vbChecked ? 1 : 0;
}

// ---- focus and keys ----------------------------------------------------------------------------

QString FexPiede::StatoCasella(int Index) const
{
    QString stato = caselle_.testoStato(&Txt[Index]);
    if (Index >= 0 && Index <= 6)
        stato += Compressa(Index) ? QStringLiteral(",  F12=Decomprimi riga") : QStringLiteral(",  F12=Comprimi riga");
    return stato;
}

void FexPiede::Txt_GotFocus(int Index)
{
    shared::pulsanti.ClicPulsante = false;
    if (editor.RitornoDaRicerca) {
        editor.RitornoDaRicerca = false;
        return;
    }
    EvidenziaCampo(Index);
}

void FexPiede::EvidenziaCampo(int Index)
{
    messaggi.NumeroErrore = 0;
    CampoRitorno = 0;
    tasti_.imposta(Index);
    caselle_.evidenzia(Txt[Index]);
    StatusBar1.setPanelText(1, StatoCasella(Index));
}

void FexPiede::Txt_LostFocus(int Index)
{
    if (editor.RitornoDaRicerca || messaggi.NumeroErrore > 0)
        return;
    caselle_.ripristina(Txt[Index]);
    if (shared::pulsanti.ClicPulsante)
        return;
    ControllaCampo(Index);
    if (messaggi.NumeroErrore == 0 && Index == 53)
        Txt[28].setText(Txt[53].Text());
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
    messaggi.NumeroErrore = 0;
    CampoRitorno = tasti_.corrente();
    AttivaCampo();
}

void FexPiede::Form_KeyDown(int& KeyCode, int Shift)
{
    // The destination list has the keys: Enter takes its row, nothing else acts.
    if (List1.Visible()) {
        if (KeyCode == forms::vbKeyReturn) {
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
    caselle_.tastoFinestra(*this, KeyAscii);
}

void FexPiede::SaltaRiquadro()
{
    editor.RitornoDaRicerca = true;
    const int n = shared::ChiediSalto(*this, XYsalta, 50, 57, QStringLiteral("P"));
    editor.RitornoDaRicerca = false;
    if (n >= 50 && n <= 57)
        tasti_.imposta(RiquadroCampo[size_t(n - 50)]);
}

// ---- commands ----------------------------------------------------------------------------------

void FexPiede::Conferma(bool stampa)
{
    if (!stampa) {
        int errore = 0;
        ControllaTutto(errore);
        if (errore > 0) {
            tasti_.imposta(errore);
            AttivaCampo();
            return;
        }
    }
    editor.StampaDopoConferma = stampa;
    LeggiVideo();
    editor.CampoPiede = 0;
    editor.PiedeAperto = false;
    editor.PiedeConfermato = true;
    Unload();
}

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
    editor.CampoPiede = 0;
    editor.PiedeAperto = false;
    editor.PiedeConfermato = false;
    Unload();
}

void FexPiede::Testata()
{
    editor.CampoPiede = tasti_.corrente();
    LeggiVideo();
    Hide();
}

// ---- opening from the header and articles windows ---------------------------------------------

void ApriPiede()
{
    std::unique_ptr<FexPiede>& f = finestraPiede.finestra;
    if (!f)
        f = std::make_unique<FexPiede>();
    // Every showing shows the record again (the header window may have changed the offices).
    f->setMostraAllaAttivazione(true);
    f->Show(forms::vbModal);
    if (!f->Loaded())
        f.reset();
}

void ChiudiPiede()
{
    std::unique_ptr<FexPiede>& f = finestraPiede.finestra;
    if (f && f->Loaded())
        f->Unload();
    f.reset();
    editor.PiedeAperto = false;
}

} // namespace editor
