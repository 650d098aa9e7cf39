#include "details/GesFatt.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/servizi/Orologio.h"
#include "shared/finestre/Palette.h"

#include "details/GesNolo.h"
#include "details/dati/Scaglioni.h"
#include "model/Modello.h"
#include "platform/forms/msgbox.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Separatore.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoRicerca.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/AggNazioni.h"
#include "tables/dati/Cambi.h"
#include "tables/GesCambi.h"
#include "platform/os/traccia.h"

#include <QRegularExpression>

namespace details {

namespace {

constexpr unsigned FondoFattura = shared::palette::SfondoDettaglio;
constexpr unsigned ColoreCasella = shared::palette::SfondoCasella;
constexpr unsigned ColoreTestoCasella = shared::palette::TestoCasella;
constexpr int LarghezzaCambio = 8;
constexpr int LunghezzaCasellaCambio = 11;

// The currency is the national one once its trailing blanks are gone.
bool Nazionale(const QString& valuta) { return shared::RTrimSpazi(valuta) == shared::avvio.ValutaNazionale; }

// A box read as a number; `letto` false when it does not read (a blank reads as nothing too).
double Numero(const QString& testo, bool* letto = nullptr)
{
    double n = 0;
    const bool ok = shared::LeggiNumero(testo.trimmed(), n);
    if (letto)
        *letto = ok;
    return ok ? n : 0;
}

// The rate as the box shows it: "#0.000000", with fewer decimals (rounded) where that is wider
// than the box, its whole part never cut; blank-filled to 8 characters. The rate itself is kept
// whole apart: the text only shows it.
QString TestoDelCambio(double cambio)
{
    QString t;
    for (int decimali = 6; decimali >= 0; --decimali) {
        t = FormatoDecimali(cambio, decimali);
        if (t.size() <= LunghezzaCasellaCambio)
            break;
    }
    return t.size() >= LarghezzaCambio ? t : t + QString(LarghezzaCambio - t.size(), QLatin1Char(' '));
}

} // namespace

QDate DataRiferimentoCambi()
{
    const QDate d = shared::ricerca.DataRiferimento;
    return !d.isValid() || d == dao::zeroDate() ? shared::Oggi() : d;
}

QString FormatoDecimali(double valore, int decimali)
{
    QString t = QString::number(valore, 'f', decimali);
    if (t.startsWith(QLatin1Char('-')) && QString(t).remove(QRegularExpression(QStringLiteral("[-0.]"))).isEmpty())
        t.remove(0, 1); // no "-0.00"
    return t.replace(QLatin1Char('.'), shared::SeparatoreDecimale());
}

void GestisciFattura(model::Modello& modello, double peso)
{
    GesFatt f(modello);
    f.setPlPeso(peso);
    f.Show(forms::vbModal);
}

GesFatt::GesFatt(model::Modello& modello)
    : Form("GesFatt"), modello_(modello), tasti_(*this, 1, 5, [this](int i) -> forms::Control& { return Ftxt[i]; })
{
    tasti_.invio(shared::Invio::UltimaTab)
        .sospeso([this] { return RicercaInCorso; })
        .ricerca([this] { RicercaCampo(tasti_.corrente()); })
        .filtro([this](int i) { return TipoTasti[i]; })
        .casa()
        .soloNelleCaselle();
    setCaption("VALORE FATTURA DELL'ARTICOLO");
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(FondoFattura);
    Move(0, 0, 8070, 1275);

    struct Etichetta {
        int indice;
        forms::Twips posto;
        const char* testo;
    };
    const Etichetta etichette[] = {
        {0, {225, 135, 450, 225}, "Mon."},          {2, {1440, 135, 450, 225}, "Fatt."},
        {3, {4140, 135, 450, 225}, "Nolo"},         {1, {45, 540, 675, 225}, "Cambio"},
        {5, {3555, 540, 1050, 225}, "Addizionale"}, {4, {3525, 900, 1100, 225}, "Valore Stat."}};
    for (const Etichetta& e : etichette) {
        forms::Label& l = Label1.add(e.indice, e.posto, QString::fromUtf8(e.testo));
        l.setFont("MS Sans Serif", 8.25);
        l.setFontBold(true);
        l.setBackStyle(0);
    }
    struct Casella {
        forms::Twips posto;
        int lunghezza;
        int allineamento;
        bool ricerca;
    };
    const Casella caselle[6] = {{},
                                {{720, 45, 555, 375}, 3, forms::vbCenter, true},
                                {{1890, 45, 2070, 375}, 14, forms::vbRightJustify, false},
                                {{4860, 45, 1845, 375}, 13, forms::vbRightJustify, true},
                                {{720, 450, 1500, 375}, 11, forms::vbRightJustify, true},
                                {{4635, 450, 2070, 375}, 14, forms::vbRightJustify, false}};
    for (int i = 1; i <= 5; ++i) {
        forms::TextBox& t = Ftxt.add(i, caselle[i].posto);
        t.setFont("Courier New", 11.25);
        t.setForeColor(ColoreTestoCasella);
        t.setMaxLength(caselle[i].lunghezza);
        t.showWholeLength(); // every place of the field shown
        t.setAlignment(caselle[i].allineamento);
        t.setBackColor(caselle[i].ricerca ? shared::avvio.ColoreRicerca : ColoreCasella);
    }
    lbSegno.setBorderStyle(1);
    lbSegno.setAlignment(forms::vbCenter);
    lbSegno.setFont("MS Sans Serif", 13.5);
    lbSegno.setBackColor(ColoreCasella);
    LbData.setBackStyle(0);
    ValStat.setEnabled(false);
    ValStat.setAlignment(forms::vbRightJustify);
    ValStat.setFont("Courier New", 11.25);
    ValStat.setFontBold(true);
    ValStat.setBackColor(forms::RGB(240, 240, 240));
    ValStat.setForeColor(ColoreTestoCasella);
    CmdFat.add(2, {6795, 45, 1185, 375}, "&SCAGLIONI");
    CmdFat.add(0, {6795, 450, 1185, 375}, "&CONFERMA");
    CmdFat.add(1, {6795, 855, 1185, 375}, "&USCITA");
    // Enter in the last box moves on to CONFERMA.
    TabOrder({&Ftxt[1], &Ftxt[2], &Ftxt[3], &Ftxt[4], &Ftxt[5], &CmdFat[0], &CmdFat[1], &CmdFat[2]});

    Ftxt.GotFocus = [this](int i) { Ftxt_GotFocus(i); };
    Ftxt.LostFocus = [this](int i) { Ftxt_LostFocus(i); };
    Ftxt.KeyPress = [this](int, int& k) { tasti_.KeyPress(k); };
    Ftxt.DblClick = [this](int i) { RicercaCampo(i); };
    CmdFat.Click = [this](int i) { CmdFat_Click(i); };
    // USCITA with the focus or under the mouse: the box being left skips its check.
    tasti_.uscita(CmdFat[1], shared::SegnoUscita::MouseOFuoco)
        .finoAlCommiato(CmdFat[0])
        .finoAlCommiato(CmdFat[1])
        .finoAlCommiato(CmdFat[2]);
}

void GesFatt::Form_Load()
{
    shared::ChiudiTabDog();
    shared::ricerche.NomeTabella = QStringLiteral("CAMBIDOGANALI");
    shared::ApriTabDog(1);
    if (shared::ricerche.ModoTabDog == 0) {
        // Without the rates nothing can be computed: the window closes at once, writing nothing.
        Unload();
        return;
    }
    setKeyPreview(true);
    // At the bottom of the screen, above a taskbar at the bottom.
    shared::PosizioneTaskbar();
    int alto = forms::Screen::Height() - Height();
    if (shared::finestre.PosizioneBarra == 0)
        alto -= shared::finestre.AltezzaBarra;
    Move(120, alto);
    MostraFattura();
    for (int i = 1; i <= 5; ++i) {
        // The additional amount may be a deduction: the one box that takes a minus.
        TipoTasti[i] = i == 1 ? shared::TastiMaiuscole : i == 5 ? shared::TastiDecimaliSegno : shared::TastiDecimali;
        shared::FiltroCasella(Ftxt[i], TipoTasti[i]);
        ColoriCampi[i] = Ftxt[i].BackColor();
    }
}

void GesFatt::Form_Activate() { tasti_.segnaSalto(false); }

void GesFatt::MostraData() { LbData.setCaption(QLatin1Char('(') + shared::TestoData(DataCambio) + QLatin1Char(')')); }

void GesFatt::MostraFattura()
{
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(1);
    model::RecordArticolo& a = modello_.Articolo;
    // Defaults written into the article at once: they stay also when the window is left.
    if (a.BolFatturaImportoVal == 0) {
        a.BolFatturaMoneta = modello_.Testata.Bol22MonetaFatturato.str();
        a.BolFatturaCambio = 0;
    }
    if (a.BolFatturaMoneta.vuoto())
        a.BolFatturaMoneta = shared::avvio.ValutaNazionale;
    Ftxt[1].setText(a.BolFatturaMoneta.str());
    CodiceValuta = a.BolFatturaMoneta.str();
    if (Nazionale(CodiceValuta) && a.BolFatturaCambio == 0)
        a.BolFatturaCambio = 1;
    // Stored amounts shown whole: confirmed unchanged, they stay as stored.
    Ftxt[2].setText(shared::TestoValoreIntero(a.BolFatturaImportoVal, 2));
    if (a.BolValoreFOB == 0)
        NoloDegliScaglioni(a.BolValoreFOB);
    lbSegno.setCaption(shared::ricerche.SegnoNolo);
    Ftxt[3].setText(shared::TestoValoreIntero(a.BolValoreFOB, 2));
    CambioInVigore = a.BolFatturaCambio;
    TestoCambio = TestoDelCambio(a.BolFatturaCambio);
    Ftxt[4].setText(shared::RTrimSpazi(TestoCambio));
    Ftxt[5].setText(shared::TestoValoreIntero(a.BolValoreFOBAdd, 2));
    DataCambio = DataRiferimentoCambi();
    MostraData();
    ValStat.setText(shared::TestoValoreIntero(a.Bol46ValoreStatistico, 2));
    // A foreign currency without a rate (an article without invoice amount) shows the rate in
    // force at once, with its date, as leaving the currency box gives it; without one the rate
    // stays 0 and the window of the rates waits for the currency box.
    if (CambioInVigore == 0 && !shared::TrimSpazi(CodiceValuta).isEmpty() && !Nazionale(CodiceValuta))
        CercaCambio(CodiceValuta);
}

void GesFatt::Colore(int campo)
{
    if (campo >= 1 && campo <= 5)
        Ftxt[campo].setBackColor(ColoriCampi[campo]);
}

void GesFatt::Ftxt_GotFocus(int Index)
{
    RicercaInCorso = false;
    if (tasti_.saltaControllo())
        return;
    // While an error is up the focus is on its way back to the box in error.
    if (shared::messaggi.NumeroErrore != 0 && Index != tasti_.corrente())
        return;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(Index);
    shared::SelezionaTesto(Ftxt[Index]);
    Ftxt[Index].setBackColor(ColoriCampi[Index] == shared::avvio.ColoreRicerca ? shared::palette::RicercaFuoco
                                                                               : shared::avvio.ColoreEvidenzia);
}

void GesFatt::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesFatt::Ftxt_LostFocus(int Index)
{
    int& errore = shared::messaggi.NumeroErrore;
    if (RicercaInCorso || errore != 0 || !Loaded())
        return;
    Colore(Index);
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    ControllaCampo(Index);
    if (errore != 0) {
        tasti_.senzaControllo([this] { MostraErrore(); });
        tasti_.imposta(Index);
        Ftxt[Index].SetFocus();
        return;
    }
    model::RecordArticolo& a = modello_.Articolo;
    if (shared::TrimSpazi(Ftxt[4].Text()).isEmpty())
        Ftxt[4].setText(QStringLiteral("0"));
    CambioDigitato = Numero(Ftxt[4].Text());
    // A rate other than the one in force (as kept or as shown) is a forced rate.
    if (Index == 4 && CambioDigitato != CambioInVigore && CambioDigitato != Numero(TestoCambio)) {
        shared::messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("CAMBIO MODIFICATO: CONFERMI?"),
                                                        forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                                        QStringLiteral("CAMBIO FORZATO"));
        if (shared::messaggi.RispostaMsgBox != forms::vbYes) {
            Ftxt[4].setText(shared::AllineaDestra(TestoCambio, LarghezzaCambio));
            tasti_.imposta(4);
            Ftxt[4].SetFocus();
            return;
        }
        CambioInVigore = CambioDigitato;
        TestoCambio = TestoDelCambio(CambioDigitato);
    }
    // Value in national currency, from the rate in full.
    const double importo = Numero(Ftxt[2].Text());
    double valore = CambioInVigore * importo;
    if (CambioInVigore == 0)
        CambioInVigore = 1;
    if (!Nazionale(CodiceValuta))
        valore = importo / CambioInVigore;
    a.BolFatturaImportoLit = QString::number(valore, 'f', 2).toDouble();
    // Statistical value: the additional amount and the national value with the freight added,
    // or deducted when the delivery term says so.
    const double nolo = Numero(Ftxt[3].Text());
    const double addizionale = Numero(Ftxt[5].Text());
    const double statistico = shared::ricerche.SegnoNolo == QLatin1String("-") ? addizionale + (valore - nolo)
                                                                               : addizionale + (valore + nolo);
    Ftxt[4].setText(shared::AllineaDestra(TestoCambio, LarghezzaCambio));
    MostraData();
    ValStat.setText(FormatoDecimali(statistico, 2));
}

GesFatt::Valuta GesFatt::CercaCambio(QString valuta)
{
    shared::ChiudiTabDog();
    try {
        shared::CercaNazione(valuta, 1);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        shared::ricerche.NazioneTrovata.CodiceISO.clear();
    }
    const shared::RecordNazione& n = shared::ricerche.NazioneTrovata;
    if (n.CodiceISO.trimmed().isEmpty())
        return Valuta::Ignota;
    if (shared::RTrimSpazi(n.ValutaCod) == shared::avvio.ValutaNazionale)
        return Valuta::Nazionale;
    shared::ricerche.NomeTabella = QStringLiteral("CAMBIDOGANALI");
    shared::ApriTabDog(1);
    if (shared::ricerche.ModoTabDog == 0)
        return Valuta::SenzaCambio;
    tables::CambioTrovato c;
    try {
        c = tables::CambioInVigore(shared::ricerche.RsTabDog, n.ValutaCod, DataRiferimentoCambi(),
                                   shared::avvio.DataIniziale);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        c = {};
    }
    shared::ChiudiTabDog();
    if (!c.trovato)
        return Valuta::SenzaCambio;
    TestoCambio = TestoDelCambio(c.cambio);
    CambioInVigore = c.cambio;
    DataCambio = c.data;
    MostraData();
    Ftxt[4].setText(TestoCambio);
    return Valuta::ConCambio;
}

void GesFatt::LeggiCambio()
{
    CodiceValuta = Ftxt[1].Text();
    CambioInVigore = 0;
    TestoCambio = QStringLiteral("0");
    switch (CercaCambio(Ftxt[1].Text())) {
    case Valuta::Ignota:
    case Valuta::ConCambio: return;
    case Valuta::SenzaCambio:
        // No rate in force: the exchange rates window; the rate stays 0 (nothing is read again).
        tables::MostraGesCambi();
        return;
    case Valuta::Nazionale: break;
    }
    shared::ricerche.NazioneTrovata.CodiceISO = shared::avvio.ValutaNazionale;
    TestoCambio = FormatoDecimali(1, 6);
    CambioInVigore = 1;
}

void GesFatt::ControllaCampo(int campo)
{
    int& errore = shared::messaggi.NumeroErrore;
    errore = 0;
    switch (campo) {
    case 1:
        if (shared::TrimSpazi(Ftxt[1].Text()).isEmpty())
            Ftxt[1].setText(shared::avvio.ValutaNazionale);
        LeggiCambio();
        if (CambioInVigore == 0) {
            errore = 1;
            return;
        }
        Ftxt[1].setText(shared::ricerche.NazioneTrovata.CodiceISO);
        if (shared::MonetaInesistente(shared::ricerche.NazioneTrovata.MonetaSigla))
            errore = 1;
        return;
    case 2:
    case 3: {
        if (shared::TrimSpazi(Ftxt[campo].Text()).isEmpty())
            Ftxt[campo].setText(QStringLiteral("0"));
        bool letto = false;
        Numero(Ftxt[campo].Text(), &letto);
        if (!letto)
            errore = campo;
        return;
    }
    case 4: {
        if (shared::TrimSpazi(Ftxt[4].Text()).isEmpty())
            Ftxt[4].setText(QStringLiteral("0"));
        // 0, or a text that is no number, looks the rate in force up again.
        if (Numero(Ftxt[4].Text()) == 0)
            LeggiCambio();
        return;
    }
    default: return;
    }
}

void GesFatt::MostraErrore()
{
    const int n = shared::messaggi.NumeroErrore;
    QString testo;
    switch (n) {
    case 1: testo = QStringLiteral("MONETA FATTURA ERRATA"); break;
    case 2: testo = QStringLiteral("IMPORTO FATTURA TROPPO ELEVATO"); break;
    case 3: testo = QStringLiteral("IMPORTO NOLO TROPPO ELEVATO"); break;
    default: return;
    }
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(testo, forms::vbOKOnly + forms::vbCritical, QStringLiteral("SARVEL - ERRORE N. %1").arg(n));
}

void GesFatt::RicercaCampo(int campo)
{
    if (ColoriCampi[campo] != shared::avvio.ColoreRicerca)
        return;
    auto& r = shared::ricerche;
    r.RicercaDaMenu = true;
    RicercaInCorso = true;
    r.CodiceRicerca = Ftxt[campo].Text();
    r.DescrizioneRicerca.clear();
    if (campo == 1) {
        if (!shared::TrimSpazi(Ftxt[1].Text()).isEmpty()) {
            if (!shared::TestoNumerico(Ftxt[1].Text())) {
                QString t = Ftxt[1].Text();
                try {
                    shared::CercaNazione(t, 1);
                } catch (const dao::Error& scartato) {
                    SARVEL_ERRORE_IGNORATO(scartato);
                }
                r.CodiceRicerca = shared::ricerche.NazioneTrovata.CODICE;
            }
            // The countries window on that country hands back the ISO code it confirmed.
            tables::MostraAggNazioni();
        } else {
            r.NomeTabella = QStringLiteral("NAZIONI");
            shared::RicercaTabella();
        }
        // Left without a choice, the box keeps its currency.
        if (!r.CodiceRicerca.trimmed().isEmpty())
            Ftxt[1].setText(r.CodiceRicerca);
    } else if (campo == 3) {
        RicercaInCorso = false;
        if (NoloDegliScaglioni(modello_.Articolo.BolValoreFOB))
            Ftxt[3].setText(shared::TestoValoreIntero(modello_.Articolo.BolValoreFOB, 2));
        Ftxt[3].SetFocus();
    } else if (campo == 4) {
        tables::MostraGesCambi();
    }
    r.RicercaDaMenu = false;
    // The lookup window is closed: leaving the box checks it again.
    RicercaInCorso = false;
}

bool GesFatt::NoloDegliScaglioni(double& nolo)
{
    try {
        nolo = CalcolaNolo(modello_.Testata.Bol25TrasportoFrontiera.str(), Peso);
        return true;
    } catch (const dao::Error& e) {
        shared::MostraErroreLettura(QStringLiteral("SCAGLIONI DI PESO"), e);
        return false;
    }
}

void GesFatt::MemorizzaFattura()
{
    Colore(tasti_.corrente());
    int& errore = shared::messaggi.NumeroErrore;
    if (errore != 0)
        return; // an error of a box is up: the focus is going back to it
    model::RecordArticolo& a = modello_.Articolo;
    a.BolFatturaMoneta = Ftxt[1].Text();
    bool tutti = true;
    // Each field on its own: one that does not read keeps its value. A blank box counts as 0.
    auto memorizza = [&](const QString& testo, double& campo) {
        if (testo.trimmed().isEmpty()) {
            campo = 0;
            return;
        }
        bool letto = false;
        const double n = Numero(testo, &letto);
        if (letto)
            campo = n;
        else
            tutti = false;
    };
    memorizza(Ftxt[2].Text(), a.BolFatturaImportoVal);
    memorizza(Ftxt[3].Text(), a.BolValoreFOB);
    // The box showing the rate in force stores that rate whole, not the digits the box shows.
    bool cambioLetto = false;
    const double cambioMostrato = Numero(Ftxt[4].Text(), &cambioLetto);
    if (cambioLetto && cambioMostrato == Numero(TestoDelCambio(CambioInVigore)))
        a.BolFatturaCambio = CambioInVigore;
    else
        memorizza(Ftxt[4].Text(), a.BolFatturaCambio);
    memorizza(Ftxt[5].Text(), a.BolValoreFOBAdd);
    memorizza(ValStat.Text(), a.Bol46ValoreStatistico);
    if (!tutti) {
        errore = 1;
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("VALORE STATISTICO TROPPO ELEVATO"), forms::vbOKOnly + forms::vbCritical,
                          QStringLiteral("SARVEL - ERRORE VALORI1"));
        errore = 0;
        tasti_.imposta(1);
        Ftxt[1].SetFocus();
        return;
    }
    Esci();
}

void GesFatt::Esci()
{
    tasti_.segnaSalto(true);
    Unload();
}

void GesFatt::CmdFat_Click(int Index)
{
    switch (Index) {
    case 0: MemorizzaFattura(); break;
    case 1:
        Colore(tasti_.corrente());
        Esci();
        break;
    case 2: {
        Colore(tasti_.corrente());
        GesNolo nolo(modello_.Testata.Bol25TrasportoFrontiera.str());
        nolo.Show(forms::vbModal);
        break;
    }
    default: break;
    }
}

void GesFatt::Form_Unload(int& Cancel) { shared::ChiudiTabDog(); }

} // namespace details
