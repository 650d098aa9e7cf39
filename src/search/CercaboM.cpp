#include "search/CercaboM.h"
#include "search/dati/BollaScelta.h"
#include "platform/dao_values/dao_values.h"

#include "editor/FexTesta.h"
#include "editor/FimTesta.h"
#include "editor/dati/LettureProcedura.h"
#include "model/Modello.h"
#include "parties/Cercacli.h"
#include "printing/dati/BollaInUso.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/EleCli.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoRicerca.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/forms/inputdrop.h"
#include "platform/os/traccia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <utility>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace search {

namespace {

constexpr int LarghezzaMinima = 11970;
constexpr int AltezzaMinima = 6000;
constexpr int MaxRegistri = 100;
constexpr unsigned Rosso = forms::RGB(255, 0, 0);
constexpr unsigned Grigio = forms::RGB(192, 192, 192);
constexpr unsigned Blu = forms::RGB(0, 0, 128);

enum Pulsante : int { cmdUscita = 0, cmdSeleziona = 1, cmdEstrai = 2 };

const QString CaptionSeleziona = QStringLiteral("&X SELEZIONA");
const QString CaptionRicerca = QStringLiteral("&X RICERCA");
const QString StatoUscita = QStringLiteral("F2=Uscita");

// The first read of a search takes at least as many rows; the rows beyond are read a page at a
// time as the list is scrolled.
constexpr int PrimaSchermata = 64;
constexpr int PaginaLettura = 200;
// Rows held at most: those far from the ones shown are read again when they are needed.
constexpr int MaxRigheTenute = 2000;

const QString TestoAttesa = QStringLiteral("Ricerca in corso...   Esc=Interrompi");
const QString TestoInterrotta = QStringLiteral("Ricerca interrotta");

// A read of the list that outlasts `attesa` ms: the windows painted as they stand, the hourglass
// and a notice that the search is working and that Esc stops it. Until it ends, the keys and
// clicks given go nowhere but Esc, which stops it; the window system's events are taken every
// tenth of a second, without timers (no step of a count runs inside the read).
class LetturaLunga : public forms::InputDrop {
public:
    explicit LetturaLunga(int attesa) : InputDrop(true), attesa_(attesa) { orologio_.start(); }
    ~LetturaLunga() override
    {
        if (guarda_)
            QCoreApplication::instance()->removeEventFilter(this);
    }
    // Asked as the read runs: false once Esc has been pressed.
    bool Avanti()
    {
        const qint64 ms = orologio_.elapsed();
        if (ms < attesa_)
            return true;
        if (!guarda_) {
            guarda_ = true;
            forms::Screen::BusyUntilIdle();
            forms::Screen::NoticeUntilIdle(TestoAttesa);
            install();
        }
        if (ms >= prossima_) {
            prossima_ = ms + 100;
            QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        }
        return !fermata_;
    }
    // Every key and click dropped, as in any wait; Esc noted first.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            fermata_ = true;
        return e->type() == QEvent::ShortcutOverride || InputDrop::eventFilter(o, e);
    }

private:
    QElapsedTimer orologio_;
    qint64 attesa_, prossima_ = 0;
    bool guarda_ = false, fermata_ = false;
};
// The count of the declarations, between the user's keys, in passes of the event loop, each
// ended by the clock at this time (the first one in ESTRAI, so a count that fits in it is shown
// at once): a slow moment of the machine never makes a key wait longer.
constexpr double PassaggioMs = 20;
// The passes of the count a read waits for (End while it runs): as long as the read's looks at the
// window system's events, between which only Esc is heard.
constexpr double PassaggioAttesaMs = 100;
// Between passes: a timer due at once can be run twice in one turn of the loop (its normal and its
// idle source), and a key would wait for both passes.
constexpr int PausaMs = 1;

// A column of the list: heading, width, alignment (0 the grid's default).
struct Colonna {
    const char* titolo;
    int larghezza;
    int allineamento;
};
const Colonna kColonne[ColonneBolle] = {
    {" BOLLA", 920, 0},
    {"COD. FISCALE", 1300, forms::flexAlignLeftCenter},
    {"ESPORTATORE", 2400, 0},
    {"D. DICH.", 800, forms::flexAlignCenterCenter},
    {"D. ACC.", 800, forms::flexAlignCenterCenter},
    {"FORMULARIO", 1150, 0},
    {" DOG.", 680, forms::flexAlignCenterCenter},
    {"NAZ", 400, forms::flexAlignCenterCenter},
    {" PROCEDURA SEMPLIFICATA", 2700, forms::flexAlignLeftCenter},
    {"      PRATICA", 0, 0}, // practice numbering is off
    {" TARIC", 900, forms::flexAlignLeftCenter},
    {"DICHIARANTE", 1500, forms::flexAlignCenterCenter},
    {" DESTINATARIO", 3600, 0},
    {" RIFERIMENTO", 1400, forms::flexAlignLeftCenter},
    {" ESITO", 700, 0},
    {"SVINCOLO", 900, 0},
    {"   MRN", 2000, 0},
    {"ARTIC.", 670, 0},
};

bool Esportazione() { return shared::avvio.TipoImEx == QLatin1String("E"); }

// The processor time of this thread (ms).
double ProcessoreMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The width of a fitted column: the longest text × 110 + 20, or 0 (hidden).
int LarghezzaAdattata(int caratteri) { return caratteri > 0 ? caratteri * 110 + 20 : 0; }

} // namespace

const CaselleRicerca& CaselleCercaboM()
{
    using shared::EsitoCasella;
    auto filtro = [](QString FiltriBolle::*membro) {
        return [membro](FiltriBolle& f, const QString& testo) { f.*membro = testo; };
    };
    auto controllo = [](CasellaRicerca casella) {
        return [casella](const TestiRicerca& t) { return ControllaCasellaRicerca(casella, t, shared::Oggi()); };
    };
    constexpr int M = shared::TastiMaiuscole;
    constexpr int N = shared::TastiNumeri;
    static const CaselleRicerca caselle({
        {cEsportatore, {1245, 45, 1815, 315}, 16, M, true, nullptr, filtro(&FiltriBolle::esportatore), nullptr},
        {cNomeEsportatore, {3060, 45, 4650, 315}, 35, M, true, nullptr, nullptr, nullptr},
        {cFormulario, {1245, 380, 465, 315}, 3, M, true, nullptr, filtro(&FiltriBolle::formulario), nullptr},
        {cDichiarazione, {1710, 380, 285, 315}, 1, N, true, nullptr, filtro(&FiltriBolle::dichiarazione), nullptr},
        {cTransito, {1980, 380, 690, 315}, 5, M, true, nullptr, filtro(&FiltriBolle::transito), nullptr},
        {cModello, {3735, 380, 2265, 315}, 20, M, true, nullptr, nullptr, nullptr},
        {cDogana, {1245, 720, 780, 315}, 6, N, true, nullptr, filtro(&FiltriBolle::dogana), controllo(cDogana)},
        {cTaric, {7875, 720, 1185, 315}, 10, N, true, nullptr, filtro(&FiltriBolle::taric), nullptr},
        {cAddizionale1, {9045, 720, 600, 315}, 4, N, false, nullptr, filtro(&FiltriBolle::addizionale1), nullptr},
        {cAddizionale2, {9630, 720, 600, 315}, 4, N, false, nullptr, filtro(&FiltriBolle::addizionale2), nullptr},
        {cNazione, {1245, 1050, 465, 315}, 3, M, true, nullptr, filtro(&FiltriBolle::nazione), controllo(cNazione)},
        {cRegistro, {1245, 1395, 1230, 315}, 10, M, true, nullptr, filtro(&FiltriBolle::registro), nullptr},
        {cNumeroDa, {3735, 1395, 780, 315}, 6, N, false, nullptr, filtro(&FiltriBolle::numeroDa), nullptr},
        {cNumeroA, {4590, 1395, 780, 315}, 6, N, false, nullptr, filtro(&FiltriBolle::numeroA), controllo(cNumeroA)},
        {cGiornoDa, {6390, 1395, 375, 315}, 2, N, false, nullptr, filtro(&FiltriBolle::giornoDa), controllo(cGiornoDa)},
        {cMeseDa, {6750, 1395, 375, 315}, 2, N, false, nullptr, filtro(&FiltriBolle::meseDa), controllo(cMeseDa)},
        {cAnnoDa, {7110, 1395, 600, 315}, 4, N, false, nullptr, filtro(&FiltriBolle::annoDa), controllo(cAnnoDa)},
        {cGiornoA, {7875, 1395, 375, 315}, 2, N, false, nullptr, filtro(&FiltriBolle::giornoA), controllo(cGiornoA)},
        {cMeseA, {8235, 1395, 375, 315}, 2, N, false, nullptr, filtro(&FiltriBolle::meseA), controllo(cMeseA)},
        {cAnnoA, {8595, 1395, 600, 315}, 4, N, false, nullptr, filtro(&FiltriBolle::annoA), controllo(cAnnoA)},
    });
    return caselle;
}

shared::EsitoCasella ControllaCasellaRicerca(CasellaRicerca casella, const TestiRicerca& testi, const QDate& oggi)
{
    using shared::TrimSpazi;
    const QString testo = TrimSpazi(testi[casella]);
    switch (casella) {
    case cDogana: {
        auto& r = shared::ricerche;
        r.NomeTabella = QStringLiteral("DOGANE");
        r.CodiceRicerca = testo;
        const bool errato = shared::CodiceErrato(0);
        return {errato ? int(cDogana) : 0, r.DescrizioneTrovata};
    }
    case cNazione: {
        if (testo.isEmpty())
            return {};
        QString codice = testo;
        shared::CercaNazione(codice, 1);
        const QString iso = TrimSpazi(shared::ricerche.NazioneTrovata.CodiceISO);
        return {iso.isEmpty() ? int(cNazione) : 0, iso};
    }
    case cNumeroA: {
        const QString da = TrimSpazi(testi[cNumeroDa]);
        const qint64 a = shared::TestoNumerico(testo) ? Valore(testo) : 9999999;
        return {shared::TestoNumerico(da) && a < Valore(da) ? int(cNumeroA) : 0, QString()};
    }
    case cGiornoDa:
    case cGiornoA: return {Valore(testo) > 31 ? int(casella) : 0, QString()};
    case cMeseDa:
    case cMeseA: return {Valore(testo) > 12 ? int(casella) : 0, QString()};
    case cAnnoDa:
    case cAnnoA: {
        const bool da = casella == cAnnoDa;
        QString g = TrimSpazi(testi[da ? cGiornoDa : cGiornoA]);
        QString m = TrimSpazi(testi[da ? cMeseDa : cMeseA]);
        QString a = testo;
        if (g.isEmpty() && m.isEmpty() && a.isEmpty()) {
            if (da)
                return {};
            // Today stands in for a blank upper date.
            g = QString::number(oggi.day());
            m = QString::number(oggi.month());
            a = QString::number(oggi.year());
        }
        return {DataCaselle(g, m, a).isValid() ? 0 : int(casella), QString()};
    }
    default: return {};
    }
}

QString TestoErroreRicerca(int numero)
{
    switch (numero) {
    case cDogana: return QStringLiteral("SEZIONE DOGANALE INESISTENTE");
    case cNazione: return QStringLiteral("NAZIONE INESISTENTE");
    case cNumeroA: return QStringLiteral("NUMERO PS INIZIALE MAGGIORE DEL NUMERO PS FINALE");
    case cGiornoDa: return QStringLiteral("GIORNO PROCEDURA SEMPLIFICATA INIZIALE ERRATO");
    case cMeseDa: return QStringLiteral("MESE PROCEDURA SEMPLIFICATA INIZIALE ERRATO");
    case cAnnoDa: return QStringLiteral("DATA PROCEDURA SEMPLIFICATA INIZIALE ERRATA");
    case cGiornoA: return QStringLiteral("GIORNO PROCEDURA SEMPLIFICATA FINALE ERRATO");
    case cMeseA: return QStringLiteral("MESE PROCEDURA SEMPLIFICATA FINALE ERRATO");
    case cAnnoA: return QStringLiteral("DATA PROCEDURA SEMPLIFICATA FINALE ERRATA");
    default: return QString();
    }
}

CercaboM::CercaboM(const CollegamentiRicerca& collegamenti)
    : Form(QStringLiteral("CercaboM")), collegamenti_(collegamenti),
      tasti_(
          shared::TastiFinestra(*this, 1, 44, [this](int i) -> forms::Control& { return Btxt[i]; })
              .invio(shared::Invio::ComeGiu)
              .ricerca([this] { RicercaCampo(); })
              .fermata([this](int i) { return caselle_.riga(i) != nullptr; })
              .filtro([this](int i) { return caselle_.tasti(i); })
              .proprie({// Access keys (F2 sends Alt+U) press their buttons whoever has the keys.
                        {shared::QualsiasiTasto, forms::vbAltMask, [](int) { return shared::EsitoTasto::AlControllo; }},
                        {shared::QualsiasiTasto, shared::QualsiasiShift, [this](int KeyCode) {
                             // The register list: Enter takes its series, the list moves itself.
                             if (Picture1.Visible()) {
                                 if (KeyCode != forms::vbKeyReturn)
                                     return shared::EsitoTasto::AlControllo;
                                 ScegliSerie();
                                 return shared::EsitoTasto::Preso;
                             }
                             // The result list: Enter, S and C are its commands; no key reaches it.
                             if (InGriglia) {
                                 if (KeyCode == forms::vbKeyEnd)
                                     VaiInFondo();
                                 else if (KeyCode == forms::vbKeyReturn)
                                     ApriBolla();
                                 else if (KeyCode == forms::vbKeyS)
                                     StampaBolla();
                                 else if (KeyCode == forms::vbKeyC)
                                     ConfermaCancellazione();
                                 return shared::EsitoTasto::Preso;
                             }
                             if (KeyCode == forms::vbKeyHome) {
                                 tasti_.imposta(cEsportatore);
                                 Btxt[cEsportatore].SetFocus();
                                 return shared::EsitoTasto::Preso;
                             }
                             // Enter on a button or the check box presses it.
                             if (KeyCode == forms::vbKeyReturn && !dynamic_cast<forms::TextBox*>(ActiveControl()))
                                 return shared::EsitoTasto::AlControllo;
                             return shared::EsitoTasto::Prosegui;
                         }}}))
{
    setCaption(QStringLiteral("RICERCA BOLLE"));
    setBorderStyle(forms::vbSizable);
    setMinButton(false);
    setBackColor(Grigio);
    Move(0, 0, 11850, 4830);

    caselle_.crea(Btxt, [](forms::TextBox& t, const CaselleRicerca::Riga& r) {
        t.setFont(QStringLiteral("Courier New"), 8.25);
        t.setForeColor(forms::RGB(0, 0, 0));
        t.setBackColor(r.ricerca ? shared::avvio.ColoreRicerca : forms::RGB(255, 255, 255));
    });
    for (forms::TextBox* t : {&DesDogana, &DesNazione}) {
        t->setEnabled(false);
        t->setFontBold(true);
        t->setFont(QStringLiteral("Courier New"), 8.25);
    }
    DesDogana.setMaxLength(35);
    DesNazione.setMaxLength(40);

    Label1.add(cEsportatore, {60, 90, 1150, 240}, QStringLiteral("Esportatore"));
    Label1.add(cFormulario, {60, 425, 1150, 240}, QStringLiteral("Formulario"));
    Label1.add(cModello, {2790, 425, 900, 240}, QStringLiteral("Modello"));
    Label1.add(cDogana, {60, 765, 1150, 240}, QStringLiteral("Dogana"));
    Label1.add(cTaric, {7110, 765, 720, 240}, QStringLiteral("TARIC"));
    Label1.add(cRegistro, {60, 1440, 1150, 240}, QStringLiteral("PS: Registro"));
    Label1.add(cNumeroDa, {2790, 1440, 900, 240}, QStringLiteral("Numero"));
    Label1.add(cNumeroA, {4515, 1440, 75, 240}, QStringLiteral("-")); // between the two boxes
    Label1.add(cGiornoDa, {5700, 1440, 660, 240}, QStringLiteral("Data"));
    Label1.add(cGiornoA, {7740, 1440, 120, 240}, QStringLiteral("-"));
    Label1.add(10, {8130, 1095, 1950, 240}, QStringLiteral("Dettaglio Articoli"));
    for (int i : {int(cEsportatore), int(cFormulario), int(cModello), int(cDogana), int(cTaric), int(cRegistro),
                  int(cNumeroDa), int(cNumeroA), int(cGiornoDa), int(cGiornoA), 10})
        Label1[i].setBackStyle(0);
    lbNaz.setBackStyle(0);
    ArticoliSN.setFont(QStringLiteral("Courier New"), 14.25);
    ArticoliSN.setForeColor(forms::RGB(255, 255, 255));
    ArticoliSN.setBackColor(Grigio);

    CmdR.add(cmdEstrai, {10460, 750, 1365, 330}, QStringLiteral("&ESTRAI"));
    CmdR.add(cmdSeleziona, {10460, 1065, 1365, 330}, CaptionRicerca);
    CmdR.add(cmdUscita, {10460, 1380, 1365, 330}, QStringLiteral("&USCITA"));

    Picture1.setBackColor(forms::RGB(128, 64, 0));
    Picture1.setVisible(false);
    Label2.setFontBold(true);
    Label2.setAlignment(forms::vbCenter);
    Label2.setForeColor(forms::RGB(255, 255, 0));
    Label2.setBackStyle(0);
    ListSerie.setFont(QStringLiteral("Courier New"), 8.25);

    StatusBar1.addPanel(2400);
    StatusBar1.addPanel(0);

    TabOrder({&Btxt[1],
              &Btxt[2],
              &Btxt[3],
              &Btxt[4],
              &Btxt[5],
              &Btxt[6],
              &Btxt[19],
              &Btxt[20],
              &Btxt[21],
              &Btxt[22],
              &Btxt[23],
              &Btxt[30],
              &Btxt[31],
              &Btxt[32],
              &Btxt[33],
              &Btxt[34],
              &Btxt[35],
              &Btxt[36],
              &Btxt[37],
              &Btxt[38],
              &ArticoliSN,
              &CmdR[cmdEstrai],
              &CmdR[cmdSeleziona],
              &CmdR[cmdUscita],
              &GridRic,
              &ListSerie});

    Btxt.GotFocus = [this](int i) { Btxt_GotFocus(i); };
    Btxt.LostFocus = [this](int i) { Btxt_LostFocus(i); };
    Btxt.DblClick = [this](int i) {
        tasti_.imposta(i);
        RicercaCampo();
    };
    CmdR.Click = [this](int i) { CmdR_Click(i); };
    // USCITA pressed with the mouse: the box being left is not checked, nothing is searched.
    tasti_.uscita(CmdR[cmdUscita]);
    CmdR.GotFocus = [this](int i) {
        if (i == cmdUscita)
            Stato(QStringLiteral("F2=Uscita,   Invio=Uscita"));
        else if (i == cmdSeleziona)
            Stato(CmdR[cmdSeleziona].Caption() == CaptionSeleziona
                      ? QStringLiteral("F2=Uscita,   Invio=alla Selezione delle bolle")
                      : QStringLiteral("F2=Uscita,   Invio=alla Ricerca le bolle"));
    };
    ArticoliSN.GotFocus = [this] {
        ArticoliSN.setBackColor(Blu);
        ArticoliSN_Stato();
    };
    ArticoliSN.LostFocus = [this] { ArticoliSN.setBackColor(Grigio); };
    ArticoliSN.Click = [this] {
        ArticoliSN_Stato();
        EstraiBolle();
    };
    ListSerie.GotFocus = [this] { ListSerie_GotFocus(); };
    ListSerie.LostFocus = [this] { ListSerie_LostFocus(); };
    ListSerie.DblClick = [this] { ScegliSerie(); };
    GridRic.GotFocus = [this] { GridRic_GotFocus(); };
    GridRic.LostFocus = [this] {
        // Back to the first row, keeping the key of the row chosen for the catalogue.
        CaricamentoGriglia = true;
        if (GridRic.Rows() > 1)
            GridRic.setRow(1);
        GridRic.setCol(0);
        CaricamentoGriglia = false;
    };
    GridRic.MouseDown = [this](int Button, int, float X, float Y) { GridRic_MouseDown(Button, X, Y); };
    GridRic.RowColChange = [this] {
        CambioRiga();
        LeggiAttorno();
    };
    QObject::connect(GridRic.table()->verticalScrollBar(), &QScrollBar::valueChanged, [this] { LeggiAttorno(); });
    GridRic.DblClick = [this] { ApriBolla(); };
}

CercaboM::~CercaboM() = default;

void CercaboM::Form_Load()
{
    voceInMano_ = shared::avvio.CodiceDichiarante;
    int larghezza = LarghezzaMinima;
    int altezza = AltezzaMinima;
    shared::LeggiLayout(*this, larghezza, altezza, 0);
    setKeyPreview(true);
    tasti_.segnaSalto(false);
    InGriglia = false;
    CaricamentoGriglia = false;
    ColonnaOrdine = 0;
    PulsanteOrdine = 1;
    ColonnaOrdinePrecedente = 0;
    PulsanteOrdinePrecedente = 0;
    RigaAperta = 0;
    ArticoliSN.setValue(forms::vbUnchecked);
    ArticoliSN.setBackColor(Grigio);
    GridRic.setTop(1710);
    lbNaz.setCaption(Esportazione() ? QStringLiteral("Naz. dest.") : QStringLiteral("Naz. prov."));
    PreparaGriglia();
    Bolla.modello.ChiaveModello = 0;
    CmdR[cmdSeleziona].setCaption(CaptionRicerca);
    CmdR[cmdSeleziona].setVisible(false);
    ImpostaTipiCampo();
    PulisciFiltri();
    TotaleBolle = 0;
    StatusBar1.setPanelText(1, QStringLiteral("Tot. bolle= ") + QString::number(TotaleBolle));
    Stato(StatoUscita);
    RigaSalvata = GridRic.FixedRows();
    PrimaRigaSalvata = GridRic.FixedRows();
    NumeroRegistri = 0;
    shared::ApriTabSerie();
    auto& t = shared::tabelleComuni;
    if (t.TabSerieAperta && shared::avvio.DbDogana) {
        try {
            const QPair<int, int> lunghezze = editor::LunghezzeSerie();
            LunghezzaCodiceSerie = lunghezze.first;
            LunghezzaDescrizioneSerie = lunghezze.second;
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
    shared::ChiudiTabSerie();
}

void CercaboM::ImpostaTipiCampo()
{
    // The key kinds and the lookup colours are the rows' (CaselleCercaboM).
}

void CercaboM::PulisciFiltri()
{
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(cEsportatore);
    DesDogana.setText(shared::avvio.Spazio);
    DesNazione.setText(shared::avvio.Spazio);
    for (const auto& r : caselle_.righe())
        Btxt[int(r.casella)].setText(shared::avvio.Spazio);
    for (int i : {cGiornoDa, cMeseDa, cGiornoA, cMeseA})
        Btxt[i].setText(QStringLiteral("  "));
    Picture1.setVisible(false);
}

void CercaboM::PreparaGriglia()
{
    GridRic.setCols(ColonneBolle);
    GridRic.setRows(2);
    GridRic.setFixedRows(1);
    GridRic.setFixedCols(1);
    for (int c = 0; c < ColonneBolle; ++c) {
        const Colonna& k = kColonne[c];
        int larghezza = k.larghezza;
        if (c == 10 && !Esportazione())
            larghezza = 1110;
        if (k.allineamento != 0)
            GridRic.setColAlignment(c, k.allineamento);
        GridRic.setColWidth(c, larghezza);
        GridRic.setTextMatrix(0, c, QLatin1String(k.titolo));
    }
}

void CercaboM::Form_Activate()
{
    tasti_.segnaSalto(false);
    shared::messaggi.NumeroErrore = 0;
    setCaption(QStringLiteral("(") + shared::avvio.DittaCorrente + QStringLiteral(") RICERCA BOLLE ") +
               (Esportazione() ? QStringLiteral("EXPORT") : QStringLiteral("IMPORT")) + QString(20, QLatin1Char(' ')) +
               shared::DataEstesa(shared::Oggi()));
    // Back from a child window: the list where it was, refreshed when the declaration was saved.
    CaricamentoGriglia = true;
    if (RigaSalvata > 0 && RigaSalvata < GridRic.Rows())
        GridRic.setRow(RigaSalvata);
    if (PrimaRigaSalvata > 0 && PrimaRigaSalvata < GridRic.Rows())
        GridRic.setTopRow(PrimaRigaSalvata);
    CaricamentoGriglia = false;
    if (Bolla.ModelloSalvato) {
        Bolla.ModelloSalvato = false;
        EstraiBolle();
    }
    if (RigaRisultato(RigaAperta)) {
        RendiCorrente(RigaAperta);
        shared::SelezionaGriglia(GridRic);
    }
}

void CercaboM::Form_Resize()
{
    if (!shared::RidimensionaFinestra(*this, LarghezzaMinima, AltezzaMinima))
        return;
    GridRic.setWidth(std::max(0, ScaleWidth() - 20));
    GridRic.setHeight(std::max(0, ScaleHeight() - GridRic.Top() - StatusBar1.Height() - 20));
}

void CercaboM::Form_Unload(int&)
{
    FermaConteggio();
    shared::SalvaLayout(*this);
    shared::avvio.CodiceDichiarante = voceInMano_;
}

void CercaboM::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void CercaboM::Form_KeyPress(int& KeyAscii)
{
    if (InGriglia) {
        KeyAscii = 0;
        return;
    }
    if (Picture1.Visible())
        return;
    if (!dynamic_cast<forms::TextBox*>(ActiveControl())) {
        if (KeyAscii == shared::ChrInvio)
            KeyAscii = 0;
        return;
    }
    tasti_.KeyPress(KeyAscii);
}

// ---- boxes ------------------------------------------------------------------------------------

void CercaboM::Btxt_GotFocus(int i)
{
    if (fuocoAtteso_ != 0) {
        // On the way back to the box in error: a box passed on the way is not taken as current.
        if (i != fuocoAtteso_)
            return;
        fuocoAtteso_ = 0;
    }
    CmdR[cmdSeleziona].setCaption(CaptionSeleziona);
    InGriglia = false;
    shared::ricerche.RicercaDaMenu = false;
    if (tasti_.saltaControllo())
        return;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(i);
    if (i == cRegistro) {
        // The discharge group of the series of the entry or header read last: a declaration
        // opened from the list meanwhile counts too.
        Bolla.modello.Testata.BolSeriePS = model::serieLetta.BolSeriePS;
        shared::ApriTabSerie();
        if (shared::tabelleComuni.TabSerieAperta)
            PopolaRegistriPS();
        shared::ChiudiTabSerie();
    }
    shared::SelezionaTesto(Btxt[i]);
    Stato(caselle_.ricerca(i) ? QStringLiteral("F4=Ricerca,  F2=Uscita") : StatoUscita);
}

void CercaboM::Btxt_LostFocus(int i)
{
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    if (fuocoAtteso_ != 0 || InGriglia || shared::ricerche.RicercaDaMenu || shared::messaggi.NumeroErrore > 0)
        return;
    ControllaFiltro(i);
    auto& m = shared::messaggi;
    erroreMostrato_ = std::max(m.NumeroErrore, 0);
    if (m.NumeroErrore <= 0)
        return;
    tasti_.senzaControllo([this] { MostraErrore(); });
    RiportaCampoGiorno();
    fuocoAtteso_ = m.NumeroErrore;
    Btxt[m.NumeroErrore].SetFocus();
}

void CercaboM::ControllaFiltro(int i)
{
    using shared::TrimSpazi;
    shared::ricerche.ClasseAnagrafica = QStringLiteral(" ");
    auto& m = shared::messaggi;
    auto& c = shared::ricerche.ClienteTrovato;
    m.NumeroErrore = 0;
    const QString testo = TrimSpazi(Btxt[i].Text());
    switch (i) {
    case cEsportatore:
        if (testo.isEmpty())
            return;
        if (!shared::CercaClientePerPartitaIva(testo) && c.CliCodice > 0) {
            Btxt[cEsportatore].setText(TrimSpazi(shared::TestoNumerico(testo) ? c.CliPartitaIva : c.CliCodiceFiscale));
            Btxt[cNomeEsportatore].setText(TrimSpazi(c.CliRagsoc));
        }
        return;
    case cNomeEsportatore:
        if (testo.isEmpty())
            return;
        if (!shared::CercaClientePerAcronimo(testo)) {
            if (c.CliCodice > 0) {
                const QString piva = TrimSpazi(c.CliPartitaIva);
                Btxt[cEsportatore].setText(piva.isEmpty() ? TrimSpazi(c.CliCodiceFiscale) : piva);
                Btxt[cNomeEsportatore].setText(TrimSpazi(c.CliRagsoc));
            }
            return;
        }
        tasti_.segnaSalto(true);
        m.RispostaMsgBox = forms::MsgBox(QStringLiteral("ANAGRAFICA INESISTENTE"), forms::vbOKOnly,
                                         QStringLiteral("SARVEL  ANAGRAFICA INESISTENTE"));
        tasti_.segnaSalto(false);
        return;
    case cModello:
        shared::avvio.CodiceDichiarante = shared::RTrimSpazi(Btxt[cModello].Text());
        CercaModello();
        return;
    default: break;
    }
    m.NumeroErrore = i; // while the check runs
    const shared::EsitoCasella esito = caselle_.controlla(i, caselle_.testi(Btxt));
    m.NumeroErrore = esito.errore;
    if (esito)
        return;
    if (i == cDogana)
        DesDogana.setText(esito.dettaglio);
    else if (i == cNazione && !testo.isEmpty()) {
        Btxt[cNazione].setText(esito.dettaglio);
        DesNazione.setText(shared::ricerche.NazioneTrovata.Descrizione);
    }
}

void CercaboM::CercaModello()
{
    auto& a = shared::avvio;
    if (shared::TrimSpazi(a.CodiceDichiarante).isEmpty()) {
        Btxt[cModello].setText(a.CodiceDichiarante);
        Bolla.modello.Testata.BolSeriePS.clear();
        model::serieLetta.BolSeriePS.clear(); // no entry: no series for the register list
        return;
    }
    const QString digitato = a.CodiceDichiarante;
    model::LeggiDichiarante(Bolla.modello);
    Btxt[cModello].setText(shared::TrimSpazi(a.CodiceDichiarante).isEmpty() ? digitato : a.CodiceDichiarante);
}

void CercaboM::MostraErrore()
{
    auto& m = shared::messaggi;
    m.TestoMessaggio = TestoErroreRicerca(m.NumeroErrore);
    m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, forms::vbCritical | forms::vbOKOnly,
                                     QStringLiteral("SARVEL - ERRORE N. ") + QString::number(m.NumeroErrore));
}

void CercaboM::RiportaCampoGiorno()
{
    auto& n = shared::messaggi.NumeroErrore;
    if (n == cAnnoDa)
        n = cGiornoDa;
    else if (n == cAnnoA)
        n = cGiornoA;
}

void CercaboM::RicercaCampo()
{
    using shared::TrimSpazi;
    const int i = tasti_.corrente();
    // Box 6 is drawn as a lookup box but has none.
    if (!caselle_.ricerca(i) || i == cModello)
        return;
    auto& r = shared::ricerche;
    auto& c = shared::ricerche.ClienteTrovato;
    r.RicercaDaMenu = true;
    r.CodiceRicerca = TrimSpazi(Btxt[i].Text());
    r.DescrizioneRicerca.clear();
    switch (i) {
    case cEsportatore:
    case cNomeEsportatore: {
        // The party search from the code or from the name; without a choice the other box empties.
        const QString codice = i == cEsportatore ? r.CodiceRicerca : QString();
        const QString nome = i == cEsportatore ? QString() : r.CodiceRicerca;
        c.CliCodiceFiscale = codice;
        c.CliRagsoc = nome;
        parties::RicercaAnagrafiche();
        if (c.CliCodice > 0) {
            const QString piva = TrimSpazi(c.CliPartitaIva);
            Btxt[cEsportatore].setText(piva.isEmpty() ? TrimSpazi(c.CliCodiceFiscale) : piva);
            Btxt[cNomeEsportatore].setText(TrimSpazi(c.CliRagsoc));
        } else {
            Btxt[cEsportatore].setText(codice);
            Btxt[cNomeEsportatore].setText(nome);
        }
        return;
    }
    case cTaric:
        // Without a choice the box keeps its text.
        if (collegamenti_.GesTaric())
            Btxt[cTaric].setText(shared::ricerche.TaricCorrente.Codice);
        return;
    case cRegistro:
        if (NumeroRegistri > 0) {
            Picture1.setVisible(true);
            ListSerie.SetFocus();
        }
        return;
    default: break;
    }
    switch (i) {
    case cFormulario: r.NomeTabella = QStringLiteral("DICHIARAZIONI"); break;
    case cDichiarazione: r.NomeTabella = QStringLiteral("FORMULARI"); break;
    case cTransito: r.NomeTabella = QStringLiteral("TIPITRANSITO"); break;
    case cDogana: r.NomeTabella = QStringLiteral("DOGANE"); break;
    default: r.NomeTabella = QStringLiteral("NAZIONI"); break;
    }
    shared::RicercaTabella();
    Btxt[i].setText(r.CodiceRicerca);
    if (i == cDogana)
        DesDogana.setText(r.DescrizioneRicerca);
    else if (i == cNazione)
        DesNazione.setText(r.DescrizioneRicerca);
    r.RicercaDaMenu = false;
}

// ---- register list ----------------------------------------------------------------------------

void CercaboM::PopolaRegistriPS()
{
    QString gruppo;
    if (!shared::SeriePSInesistente(Bolla.modello.Testata.BolSeriePS)) {
        try {
            gruppo = shared::GruppoScaricoSerie();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
    QStringList righe;
    try {
        RigheRegistriPS(Esportazione(), gruppo, LunghezzaCodiceSerie, LunghezzaDescrizioneSerie, MaxRegistri, righe);
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbCritical, QStringLiteral("ERRORE IN APERTURA REGISTRO P.S."));
    }
    ListSerie.Clear();
    ListSerie.setItems(righe, true);
    NumeroRegistri = int(righe.size());
}

void CercaboM::ListSerie_GotFocus()
{
    if (ListSerie.ListCount() == 0)
        return;
    ListSerie.setListIndex(0);
    const QString testo = shared::TrimSpazi(Btxt[cRegistro].Text());
    if (testo.isEmpty())
        return;
    for (int k = 0; k < ListSerie.ListCount(); ++k)
        if (ListSerie.List(k).startsWith(testo)) {
            ListSerie.setListIndex(k);
            return;
        }
}

void CercaboM::ScegliSerie()
{
    const int k = ListSerie.ListIndex();
    if (k >= 0)
        shared::ricerche.CodiceRicerca = shared::TrimSpazi(ListSerie.List(k).left(LunghezzaCodiceSerie));
    Btxt[cRegistro].SetFocus();
}

void CercaboM::ListSerie_LostFocus()
{
    Picture1.setVisible(false);
    Btxt[cRegistro].setText(shared::ricerche.CodiceRicerca);
}

void CercaboM::ArticoliSN_Stato()
{
    Stato(ArticoliSN.Value() == forms::vbChecked ? QStringLiteral("F2=Uscita,    Spazio=Non esporre i singoli")
                                                 : QStringLiteral("F2=Uscita,    Spazio=Esponi i singoli"));
}

// ---- the search -------------------------------------------------------------------------------

void CercaboM::SvuotaGriglia()
{
    righe_.clear();
    inizioLetto_ = fineLetta_ = true;
    GridRic.setRows(2);
    for (int c = 0; c < ColonneBolle; ++c)
        GridRic.setTextMatrix(1, c, QString());
    GridRic.setTextMatrix(1, 0, QStringLiteral(" "));
}

void CercaboM::EstraiBolle()
{
    if (tasti_.saltaControllo())
        return;
    // A box left in error (a date that is none, numbers the wrong way round) is not read as blank:
    // the focus goes back to it (a date's day) and nothing is searched; its error is said unless
    // leaving it has just said so.
    for (const int i : {cNumeroA, cGiornoDa, cMeseDa, cAnnoDa, cGiornoA, cMeseA, cAnnoA}) {
        const int errore = caselle_.controlla(i, caselle_.testi(Btxt)).errore;
        if (errore == 0)
            continue;
        auto& m = shared::messaggi;
        m.NumeroErrore = errore;
        if (errore != erroreMostrato_)
            tasti_.senzaControllo([this] { MostraErrore(); });
        erroreMostrato_ = errore;
        RiportaCampoGiorno();
        Btxt[m.NumeroErrore].SetFocus();
        m.NumeroErrore = 0;
        return;
    }
    shared::ricerche.FlagAggiornamento = true;
    CaricamentoGriglia = true;
    GridRic.setSelectionMode(forms::flexSelectionFree);
    FermaConteggio();
    durataConteggio_ = -1;
    processoreConteggio_ = 0;

    FiltriBolle f;
    caselle_.rileggi(Btxt, f);
    f.dettaglio = ArticoliSN.Value() == forms::vbChecked;
    f.colonna = ColonnaOrdine;
    f.pulsante = PulsanteOrdine;
    ColonnaOrdinePrecedente = ColonnaOrdine;
    PulsanteOrdinePrecedente = PulsanteOrdine;
    const bool esportazione = Esportazione();
    lettura_ = std::make_unique<LetturaBolle>(f, esportazione, shared::Oggi());
    pivaLetta_ = dichiaranteLetta_ = 0;
    conteggio_ = std::make_unique<ConteggioBolle>(f, esportazione, shared::Oggi());

    // The list is emptied and filled at its top: the moves that makes, made while the view still
    // stands where the last search left it (End: past the new rows), read nothing on.
    leggendo_ = true;
    SvuotaGriglia();
    GridRic.setRow(1);
    // The last search's total goes with its rows, before a long read paints its notice.
    TotaleBolle = 0;
    StatusBar1.setPanelText(1, QString());
    bool letta = false;
    try {
        if (!shared::avvio.DbDogana)
            throw shared::ArchivioNonAperto();
        // The first screens now, the rest as the list is scrolled.
        letta = LeggiPagina(false, {}, RighePrimaLettura());
    } catch (const dao::Error& e) {
        ErroreLettura(e);
    }
    CmdR[cmdSeleziona].setCaption(CaptionSeleziona);
    CmdR[cmdSeleziona].setVisible(!righe_.empty());
    GridRic.setRow(1);
    GridRic.setCol(0);
    if (letta) {
        // The first screen painted now, before any step of the count. The declarations are counted
        // a range of keys at a time between the user's keys; a small company is counted at once.
        StatusBar1.setPanelText(1, QString());
        GridRic.setTopRow(1); // the view may stand where the last search left it
        GridRic.Refresh();
    }
    leggendo_ = false;
    if (letta) {
        LeggiAttorno(); // a view laid out taller than the first read: a screen beyond it now
        inizioConteggio_.start();
        ContaPasso(PassaggioMs);
        if (conteggio_ && !conteggio_->Finito()) {
            if (!contatore_) {
                contatore_ = std::make_unique<QTimer>();
                contatore_->setTimerType(Qt::PreciseTimer);
                QObject::connect(contatore_.get(), &QTimer::timeout, [this] { ContaPasso(PassaggioMs); });
            }
            contatore_->start(PausaMs);
        }
    } else if (lettura_) {
        StatusBar1.setPanelText(1, QStringLiteral("Tot. bolle= ") + QString::number(TotaleBolle));
    }
    CaricamentoGriglia = false;
    GridRic.setSelectionMode(forms::flexSelectionByRow);
}

void CercaboM::LetturaInterrotta()
{
    // Stopped by the user: the rows held stay, nothing more is read or counted, and panel 1 says
    // so in place of the total (the list no longer reaches every declaration counted).
    const bool contata = conteggio_ && conteggio_->Finito();
    FermaConteggio();
    lettura_.reset();
    conteggio_.reset();
    inizioLetto_ = fineLetta_ = true;
    // No count to size the columns on: the rows read so far size them.
    if (!contata)
        AdattaColonne(pivaLetta_, dichiaranteLetta_);
    StatusBar1.setPanelText(1, TestoInterrotta);
}

void CercaboM::ErroreLettura(const dao::Error& e)
{
    // A search that cannot run is reported, never shown as an empty or partial list.
    FermaConteggio();
    lettura_.reset();
    conteggio_.reset();
    SvuotaGriglia();
    TotaleBolle = 0;
    GridRic.setColWidth(1, 0);
    GridRic.setColWidth(11, 0);
    CmdR[cmdSeleziona].setVisible(false);
    StatusBar1.setPanelText(1, QStringLiteral("Tot. bolle= ") + QString::number(TotaleBolle));
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(QStringLiteral("RICERCA NON ESEGUITA:\n") + QString::number(e.number()) + QStringLiteral(" - ") +
                          e.description(),
                      forms::vbCritical | forms::vbOKOnly, QStringLiteral("RICERCA BOLLE"));
}

bool CercaboM::LeggiPagina(bool indietro, const QVariantList& da, int quante, bool daCapo)
{
    if (!lettura_ || !shared::avvio.DbDogana)
        return false;
    bool interrotta = false;
    std::vector<LetturaBolle::Riga> lette;
    {
        // The events taken while a long read runs (a repaint, a layout) read nothing on.
        struct Ripristina {
            bool& leggendo;
            bool prima;
            ~Ripristina() { leggendo = prima; }
        } ripristina{leggendo_, std::exchange(leggendo_, true)};
        // The keys the count found, while the file is as it counted it, bound the read.
        const auto leggi = [&](const std::function<bool()>& avanti) {
            const std::optional<ChiaviTrovate> trovate =
                conteggio_ ? conteggio_->Trovate(shared::avvio.DbDogana) : std::nullopt;
            return lettura_->Leggi(shared::avvio.DbDogana, da, indietro, quante, avanti, &interrotta,
                                   trovate ? &*trovate : nullptr);
        };
        LetturaLunga attesa(AttesaLettura);
        // End along the keys while the count runs: a walk back from the last key that finds no
        // page within half the wait of its own processor time (the matches far from the end, on a
        // file without the search's indexes; a loaded machine's waits for a core not counted)
        // gives way to the rest of the count, which reads every match as the engine's own read of
        // the last rows would, then reads from the last key found.
        const bool contaPrima =
            indietro && da.isEmpty() && ConteggioInCorso() && lettura_->LungoLeChiavi(shared::avvio.DbDogana);
        const double inizio = contaPrima ? ProcessoreMs() : 0;
        bool rinviata = false;
        lette = leggi([&] {
            rinviata = contaPrima && ProcessoreMs() - inizio >= AttesaLettura / 2;
            return !rinviata && attesa.Avanti();
        });
        if (rinviata) {
            lette.clear();
            interrotta = false;
            while (!ContaPasso(PassaggioAttesaMs))
                if (!attesa.Avanti()) {
                    interrotta = true;
                    break;
                }
            // A count that failed has said so and ended the search.
            if (!lettura_)
                return false;
            if (!interrotta)
                lette = leggi([&attesa] { return attesa.Avanti(); });
        }
    }
    if (interrotta) {
        LetturaInterrotta();
        return false;
    }
    if (daCapo) {
        righe_.clear();
        GridRic.setRows(2);
    }
    const bool tutte = int(lette.size()) < quante;
    const bool vuota = righe_.empty();
    if (lette.empty()) {
        (indietro ? inizioLetto_ : fineLetta_) = true;
        return true;
    }
    if (vuota) {
        // The blank row gives way to the first rows read.
        GridRic.setRows(1);
        inizioLetto_ = fineLetta_ = false;
        if (indietro)
            fineLetta_ = da.isEmpty();
        else
            inizioLetto_ = da.isEmpty();
    }
    if (!indietro) {
        QStringList testi;
        std::vector<int> rosse;
        for (LetturaBolle::Riga& r : lette) {
            righe_.push_back({r.riga.chiave, r.riga.dataDichiarazione, r.riga.dataAccettazione, r.ordine});
            if (r.riga.serieAPunto)
                rosse.push_back(int(righe_.size()));
            testi << std::move(r.riga.testo);
        }
        GridRic.AddItems(testi);
        for (int k : rosse)
            GridRic.setCellForeColor(k, 8, Rosso);
        fineLetta_ = tutte;
    } else {
        // Nearest first: each goes in above the rows held.
        if (vuota)
            GridRic.AddItem(lette.front().riga.testo);
        for (size_t i = vuota ? 1 : 0; i < lette.size(); ++i)
            GridRic.AddItem(lette[i].riga.testo, 1);
        std::vector<DatiRiga> sopra;
        for (auto i = lette.rbegin(); i != lette.rend(); ++i)
            sopra.push_back({i->riga.chiave, i->riga.dataDichiarazione, i->riga.dataAccettazione, i->ordine});
        righe_.insert(righe_.begin(), sopra.begin(), sopra.end());
        for (size_t i = 0; i < lette.size(); ++i)
            if (lette[i].riga.serieAPunto)
                GridRic.setCellForeColor(int(lette.size() - i), 8, Rosso);
        inizioLetto_ = tutte;
        if (!vuota) {
            // The rows shown stay where they were.
            const int n = int(lette.size());
            for (int* riga : {&RigaSalvata, &PrimaRigaSalvata, &RigaAperta})
                if (*riga >= 1)
                    *riga += n;
        }
    }
    // The widths stay as they stand until the count ends: sized once then, never column by page.
    for (const LetturaBolle::Riga& r : lette) {
        pivaLetta_ = std::max(pivaLetta_, r.riga.lunghezzaPiva);
        dichiaranteLetta_ = std::max(dichiaranteLetta_, r.riga.lunghezzaDichiarante);
    }
    return true;
}

bool CercaboM::ContaPasso(double durata)
{
    if (!conteggio_ || !shared::avvio.DbDogana)
        return true;
    try {
        QElapsedTimer passaggio;
        passaggio.start();
        const double processore = ProcessoreMs();
        const bool finito = conteggio_->Passaggio(shared::avvio.DbDogana, durata,
                                                  [&passaggio] { return double(passaggio.nsecsElapsed()) / 1e6; });
        processoreConteggio_ += ProcessoreMs() - processore;
        if (!finito)
            return false;
    } catch (const dao::Error& e) {
        ErroreLettura(e);
        return true;
    }
    FermaConteggio();
    TotaleBolle = conteggio_->Bolle();
    AdattaColonne(conteggio_->LunghezzaPiva(), conteggio_->LunghezzaDichiarante()); // every declaration found
    StatusBar1.setPanelText(1, QStringLiteral("Tot. bolle= ") + QString::number(TotaleBolle));
    durataConteggio_ = inizioConteggio_.isValid() ? double(inizioConteggio_.nsecsElapsed()) / 1e6 : -1;
    return true;
}

void CercaboM::AdattaColonne(int piva, int dichiarante)
{
    for (const auto& [colonna, caratteri] : {std::pair{1, piva}, std::pair{11, dichiarante}}) {
        const int larghezza = LarghezzaAdattata(caratteri);
        const QTableView* t = GridRic.table();
        if (t->columnWidth(colonna) != forms::twipsToPixelsX(larghezza) ||
            t->isColumnHidden(colonna) != (larghezza == 0))
            GridRic.setColWidth(colonna, larghezza);
    }
}

void CercaboM::FermaConteggio()
{
    if (contatore_)
        contatore_->stop();
}

bool CercaboM::ConteggioInCorso() const { return contatore_ && contatore_->isActive(); }

void CercaboM::LeggiAttorno()
{
    if (leggendo_ || !lettura_ || righe_.empty() || (inizioLetto_ && fineLetta_))
        return;
    leggendo_ = true;
    QTableView* t = GridRic.table();
    const int sopra = t->rowAt(0);
    int sotto = t->rowAt(t->viewport()->height() - 1);
    if (sotto < 0)
        sotto = GridRic.Rows() - 1;
    const int schermo = std::max(1, sotto - std::max(1, sopra) + 1);
    const bool salva = CaricamentoGriglia;
    CaricamentoGriglia = true;
    try {
        // A screen kept read beyond each edge of the rows shown.
        while (!fineLetta_ && sotto + schermo >= GridRic.Rows() - 1) {
            if (!LeggiPagina(false, righe_.back().ordine, PaginaLettura))
                break;
            Sfoltisci(true);
        }
        if (!inizioLetto_ && sopra >= 0 && sopra <= schermo + 1) {
            const int riga = GridRic.Row(), prima = GridRic.TopRow(), prima0 = int(righe_.size());
            LeggiPagina(true, righe_.front().ordine, PaginaLettura);
            const int n = int(righe_.size()) - prima0;
            GridRic.setTopRow(prima + n);
            if (riga >= 1)
                GridRic.setRow(riga + n);
            Sfoltisci(false);
        }
    } catch (const dao::Error& e) {
        ErroreLettura(e);
    }
    CaricamentoGriglia = salva;
    leggendo_ = false;
}

void CercaboM::Sfoltisci(bool sopra)
{
    const int tenute = int(righe_.size());
    if (tenute <= MaxRigheTenute)
        return;
    QTableView* t = GridRic.table();
    const int primaVista = std::max(1, t->rowAt(0));
    int ultimaVista = t->rowAt(t->viewport()->height() - 1);
    if (ultimaVista < 0)
        ultimaVista = GridRic.Rows() - 1;
    // A page kept beyond the rows shown, and the current row.
    if (sopra) {
        const int via = std::min({tenute - MaxRigheTenute, primaVista - 1 - PaginaLettura, GridRic.Row() - 1});
        if (via <= 0)
            return;
        const int riga = GridRic.Row(), prima = GridRic.TopRow();
        for (int k = 0; k < via; ++k)
            GridRic.RemoveItem(1);
        righe_.erase(righe_.begin(), righe_.begin() + via);
        inizioLetto_ = false;
        GridRic.setTopRow(std::max(1, prima - via));
        GridRic.setRow(std::max(1, riga - via));
        for (int* r : {&RigaSalvata, &PrimaRigaSalvata, &RigaAperta})
            *r = *r > via ? *r - via : 0;
    } else {
        const int via = std::min(tenute - MaxRigheTenute, tenute - ultimaVista - PaginaLettura);
        if (via <= 0 || GridRic.Row() > tenute - via)
            return;
        for (int k = 0; k < via; ++k)
            GridRic.RemoveItem(GridRic.Rows() - 1);
        righe_.resize(size_t(tenute - via));
        fineLetta_ = false;
        for (int* r : {&RigaSalvata, &PrimaRigaSalvata, &RigaAperta})
            if (*r > tenute - via)
                *r = 0;
    }
}

void CercaboM::VaiInFondo()
{
    if (!lettura_ || righe_.empty())
        return;
    if (!fineLetta_) {
        // The last rows of the list read from its end; those before them as it is scrolled back.
        RileggiDaCapo(true, PaginaLettura);
        // Stopped with Esc (or failed): End did not arrive, the current row stays where it was.
        if (!lettura_)
            return;
    }
    RendiCorrente(GridRic.Rows() - 1);
    GridRic.setTopRow(std::max(1, GridRic.Rows() - 1));
    shared::SelezionaGriglia(GridRic);
}

void CercaboM::LeggiDallInizio()
{
    if (inizioLetto_ || !lettura_)
        return;
    RileggiDaCapo(false, RighePrimaLettura());
}

int CercaboM::RighePrimaLettura() const
{
    // The list reads on while less than a screen is held beyond the rows shown: read as many at
    // once, so the first paint waits on one read (a filter the index does not keep in the list's
    // order sorts all its declarations at each read).
    const QTableView* t = GridRic.table();
    const int riga = std::max(1, t->verticalHeader()->defaultSectionSize());
    const int schermo = t->viewport()->height() / riga + 1;
    return std::max(PrimaSchermata, 2 * schermo + 2);
}

void CercaboM::RileggiDaCapo(bool dallaFine, int quante)
{
    CaricamentoGriglia = true;
    try {
        LeggiPagina(dallaFine, {}, quante, true);
    } catch (const dao::Error& e) {
        ErroreLettura(e);
    }
    CaricamentoGriglia = false;
}

bool CercaboM::RigaRisultato(int riga) const { return riga >= 1 && riga <= int(righe_.size()); }

qint32 CercaboM::ChiaveRiga(int riga) const { return RigaRisultato(riga) ? righe_[size_t(riga - 1)].chiave : 0; }

// ---- the list ---------------------------------------------------------------------------------

void CercaboM::CambioRiga()
{
    if (CaricamentoGriglia)
        return;
    CaricamentoGriglia = true;
    GridRic.setCol(0);
    CaricamentoGriglia = false;
    const qint32 chiave = ChiaveRiga(GridRic.Row());
    Bolla.modello.ChiaveModello = chiave;
    Stato(chiave != 0 ? QStringLiteral("F2=Uscita,    Bolla ") + QString::number(chiave) +
                            QStringLiteral(":   Invio=Modifica,  S=Stampa,  C=Cancella")
                      : StatoUscita);
}

void CercaboM::GridRic_GotFocus()
{
    if (!righe_.empty()) {
        Bolla.ModelloCumulativo.clear();
        CmdR[cmdSeleziona].setCaption(CaptionRicerca);
        InGriglia = true;
        return;
    }
    auto& m = shared::messaggi;
    m.TestoMessaggio = QStringLiteral("Nessuna bolla trovata!");
    m.RispostaMsgBox =
        forms::MsgBox(m.TestoMessaggio, forms::vbCritical | forms::vbOKOnly, QStringLiteral("RICERCA BOLLE"));
    Btxt[cEsportatore].SetFocus();
}

void CercaboM::GridRic_MouseDown(int Button, float X, float Y)
{
    InGriglia = true;
    if (righe_.size() < 2)
        return;
    if (Y >= float(GridRic.RowPos(GridRic.TopRow())))
        return; // below the heading
    int colonna = ColonneBolle - 1;
    for (int c = 0; c < ColonneBolle - 1; ++c)
        if (float(GridRic.ColPos(c)) <= X && float(GridRic.ColPos(c + 1)) > X) {
            colonna = c;
            break;
        }
    ColonnaOrdine = colonna;
    PulsanteOrdine = Button;
    if (ColonnaOrdine != ColonnaOrdinePrecedente || PulsanteOrdine != PulsanteOrdinePrecedente)
        EstraiBolle();
}

void CercaboM::Seleziona()
{
    if (CmdR[cmdSeleziona].Caption() == CaptionSeleziona) {
        CmdR[cmdSeleziona].setCaption(CaptionRicerca);
        GridRic.SetFocus();
        LeggiDallInizio();
        if (!righe_.empty()) {
            RendiCorrente(1);
            GridRic.setTopRow(1);
            shared::SelezionaGriglia(GridRic);
        }
        return;
    }
    CmdR[cmdSeleziona].setCaption(CaptionSeleziona);
    Btxt[cEsportatore].SetFocus();
}

void CercaboM::RendiCorrente(int riga)
{
    // A row beyond those read yet is read first.
    while (riga >= GridRic.Rows() && lettura_ && !fineLetta_ && !righe_.empty()) {
        try {
            LeggiPagina(false, righe_.back().ordine, std::max(PaginaLettura, riga - GridRic.Rows() + 1));
        } catch (const dao::Error& e) {
            ErroreLettura(e);
        }
    }
    if (riga < 1 || riga >= GridRic.Rows())
        return;
    GridRic.setRow(riga);
    CambioRiga();
}

bool CercaboM::PrendiRiga(int riga)
{
    if (!RigaRisultato(riga))
        return false;
    CaricamentoGriglia = true;
    GridRic.setCol(0);
    Bolla.modello.ChiaveModello = ChiaveRiga(riga);
    CaricamentoGriglia = false;
    return true;
}

void CercaboM::ApriBolla()
{
    const int riga = GridRic.Row();
    if (!RigaRisultato(riga))
        return;
    RigaSalvata = riga;
    PrimaRigaSalvata = GridRic.TopRow();
    PrendiRiga(riga);
    // The dates as the row keeps them; a blank one shows "0" from now on.
    const DatiRiga& d = righe_[size_t(riga - 1)];
    CaricamentoGriglia = true;
    if (shared::TrimSpazi(GridRic.TextMatrix(riga, 3)).isEmpty())
        GridRic.setTextMatrix(riga, 3, QStringLiteral("0"));
    const bool accettata = d.dataAccettazione.isValid() && d.dataAccettazione != dao::zeroDate();
    if (shared::TrimSpazi(GridRic.TextMatrix(riga, 4)).isEmpty())
        GridRic.setTextMatrix(riga, 4, QStringLiteral("0"));
    CaricamentoGriglia = false;
    const shared::DateDellaDichiarazione date(d.dataDichiarazione.isValid() ? d.dataDichiarazione : dao::zeroDate(),
                                              accettata ? d.dataAccettazione : shared::Oggi());
    Bolla.ModelloCumulativo.clear();
    Bolla.StatoModello = 2;
    RigaAperta = riga;

    auto apri = [this](forms::Form& testata) {
        testata.Load();
        CaricamentoGriglia = true;
        if (shared::messaggi.NumeroErrore != 0 || !testata.Loaded()) {
            // Refused (in use, a table that cannot be opened): the window has said why.
            testata.Unload();
            shared::messaggi.NumeroErrore = 0;
        } else {
            testata.Show(forms::vbModal);
            if (testata.Loaded())
                testata.Unload();
        }
        CaricamentoGriglia = false;
    };
    shared::messaggi.NumeroErrore = 0;
    if (Esportazione()) {
        editor::FexTesta testata(Bolla);
        apri(testata);
    } else {
        editor::FimTesta testata;
        apri(testata);
    }
}

bool CercaboM::TrovaBollaDellaRiga(int riga, bool conPiede, const QString& titolo, const std::function<void()>& leggi)
{
    if (!PrendiRiga(riga))
        return false;
    auto& t = Bolla.tabelle;
    model::ApriTabTestata(t);
    if (conPiede)
        model::ApriTabPiede(t);
    if (!t.TabTestataAperta || (conPiede && !t.TabPiedeAperta))
        return false;
    try {
        if (!TrovaBolla(t, Bolla.modello.ChiaveModello))
            return false;
        if (leggi)
            leggi();
    } catch (const dao::Error& e) {
        forms::MsgBox(e.description(), forms::vbCritical, titolo);
        return false;
    }
    return true;
}

void CercaboM::StampaBolla()
{
    const int riga = GridRic.Row();
    auto& testata = Bolla.modello.Testata;
    const auto leggi = [this, &testata] {
        const TestataStampa letta = LeggiTestataStampa(Bolla.tabelle);
        testata.BolDataDichiarazione = letta.dataDichiarazione;
        testata.BolDataAccettazione = letta.dataAccettazione;
        shared::avvio.CodiceDichiarante = letta.dichiarante;
        testata.BolCumulativa = letta.cumulativa;
    };
    if (!TrovaBollaDellaRiga(riga, true, QStringLiteral("SARVEL - STAMPA BOLLA"), leggi))
        return;
    const QDate zero = dao::zeroDate();
    const shared::DateDellaDichiarazione date(
        testata.BolDataDichiarazione == zero ? shared::Oggi() : testata.BolDataDichiarazione,
        testata.BolDataAccettazione == zero ? shared::Oggi() : testata.BolDataAccettazione);
    model::LeggiDichiarante(Bolla.modello);
    if (testata.BolCumulativa == QLatin1String("A")) {
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("BOLLA ABBINATA A DISTINTA: CONFERMI?"), forms::vbYesNo | forms::vbQuestion,
                          QStringLiteral("SARVEL - STAMPA BOLLA"));
        if (shared::messaggi.RispostaMsgBox != forms::vbYes)
            return;
    }
    collegamenti_.PrintBol(Bolla);
    EstraiBolle();
    if (RigaRisultato(riga))
        RendiCorrente(riga);
}

void CercaboM::ConfermaCancellazione()
{
    const int riga = GridRic.Row();
    if (!TrovaBollaDellaRiga(riga, false, QStringLiteral("SARVEL - CANCELLAZIONE BOLLA")))
        return;
    const qint32 chiave = Bolla.modello.ChiaveModello;
    // A declaration another program holds is not deleted under it.
    if (printing::ControllaBollaInUso(chiave, Bolla.tabelle) != 0)
        return;
    auto& m = shared::messaggi;
    m.RispostaMsgBox = forms::MsgBox(
        QStringLiteral("CANCELLAZIONE DELLA BOLLA ") + QString::number(chiave) + QStringLiteral(": CONFERMI?"),
        forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, QStringLiteral("SARVEL - CANCELLAZIONE BOLLA"));
    if (m.RispostaMsgBox != forms::vbYes)
        return;
    QString tabella;
    if (!CancellaBolla(chiave, tabella)) {
        m.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("Errore in fase di cancellazione delle bolle su ") + tabella, forms::vbOKOnly);
        return;
    }
    EstraiBolle();
    RendiCorrente(std::min(riga, std::max(1, RigheRisultato())));
}

void CercaboM::CmdR_Click(int i)
{
    switch (i) {
    case cmdUscita:
        tasti_.segnaSalto(true);
        CaricamentoGriglia = true;
        Unload();
        break;
    case cmdSeleziona: Seleziona(); break;
    case cmdEstrai: EstraiBolle(); break;
    default: break;
    }
}

qint32 RicercaDichiarazioni()
{
    CercaboM finestra;
    finestra.Show(forms::vbModal);
    return finestra.Bolla.modello.ChiaveModello;
}

} // namespace search
