#include "parties/InsClie.h"

#include "parties/Soggetti.h"
#include "shared/accesso/Clienti.h"
#include "shared/servizi/Controlli.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Forzatura.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/programma.h"
#include "tables/Localita.h"

namespace parties {

namespace {

constexpr int UltimoCampo = 8;
constexpr unsigned ColoreCampo = forms::RGB(255, 255, 244);
constexpr unsigned ColoreTesto = forms::RGB(0, 0, 64);
const QString kContesto = QStringLiteral("INSERIMENTO ANAGRAFICA");

enum Campo : int { cNazione = 1, cCodice, cRagione1, cRagione2, cIndirizzo, cLocalita, cCap, cProvincia };
enum Pulsante : int { cmdConferma = 0, cmdUscita = 1 };

} // namespace

qint32 NuovoCodiceCliente(dao::Recordset& clienti)
{
    clienti.setIndex(QStringLiteral("Primaria"));
    clienti.seek(QStringLiteral("<"), CodiceRiservato);
    if (clienti.noMatch())
        return 1;
    return clienti[QStringLiteral("CliCodice")].toLong() + 1;
}

QString TestoErroreAnagrafica(int numero, const QString& codice, const QString& esito)
{
    switch (numero) {
    case cNazione: return QStringLiteral("NAZIONE ERRATA");
    case cCodice: {
        const bool numerico = shared::TestoNumerico(shared::TrimSpazi(codice));
        const QString soggetto = numerico ? QStringLiteral("PARTITA IVA ") : QStringLiteral("CODICE FISCALE ");
        const QString lettera = numerico ? QStringLiteral("A") : QStringLiteral("O");
        if (esito == QLatin1String("!"))
            return soggetto + QStringLiteral("DEL CLIENTE FORMALMENTE ERRAT") + lettera;
        return soggetto + QStringLiteral("DEL CLIENTE ERRAT") + lettera + QStringLiteral(": CHECK-DIGIT=") + esito;
    }
    case cRagione1: return QStringLiteral("INDICARE LA RAGIONE SOCIALE");
    case cProvincia: return QStringLiteral("PROVINCIA ERRATA");
    default: return QString();
    }
}

InsClie::InsClie() : Form(QStringLiteral("InsClie"))
{
    setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 6900, 4170);

    const unsigned ricerca = shared::avvio.ColoreRicerca;
    struct Posto {
        forms::Twips posto;
        int lunghezza;
        unsigned colore;
    };
    const Posto posti[UltimoCampo + 1] = {
        {},
        {{1680, 120, 720, 390}, 3, ricerca},
        {{1680, 540, 2400, 390}, 16, ColoreCampo},
        {{1680, 960, 4920, 390}, 35, ColoreCampo},
        {{1680, 1380, 4920, 390}, 35, ColoreCampo},
        {{1680, 1800, 4920, 390}, 35, ColoreCampo},
        {{1680, 2220, 4920, 390}, 35, ricerca},
        {{1680, 2640, 1140, 390}, 7, ricerca},
        {{4560, 2640, 720, 390}, 3, ricerca},
    };
    for (int i = 1; i <= UltimoCampo; ++i) {
        forms::TextBox& t = Txt.add(i, posti[i].posto);
        t.setMaxLength(posti[i].lunghezza);
        t.setFont(QStringLiteral("Courier New"), 11.25);
        t.setForeColor(ColoreTesto);
        t.setBackColor(posti[i].colore);
    }
    Txt[cNazione].setAlignment(forms::vbCenter);
    Txt[cProvincia].setAlignment(forms::vbCenter);
    Txt[cCodice].setFontBold(true);
    DesNaz.setFont(QStringLiteral("Courier New"), 11.25);
    DesNaz.setForeColor(ColoreTesto);
    DesNaz.setBackColor(ColoreCampo);
    DesNaz.setBackStyle(1);

    Ltxt.add(cNazione, {120, 165, 1440, 300}, QStringLiteral("Naz."));
    Ltxt.add(cCodice, {120, 585, 1440, 300}, QStringLiteral("C.F./P.I."));
    Ltxt.add(cRagione1, {120, 1005, 1440, 300}, QStringLiteral("Rag. Sociale"));
    Ltxt.add(cIndirizzo, {120, 1845, 1440, 300}, QStringLiteral("Indirizzo"));
    Ltxt.add(cLocalita, {120, 2265, 1440, 300}, QStringLiteral("Localita'"));
    Ltxt.add(cCap, {120, 2685, 1440, 300}, QStringLiteral("CAP"));
    Ltxt.add(cProvincia, {3120, 2685, 1380, 300}, QStringLiteral("Provincia"));

    CmdI.add(cmdConferma, {1680, 3240, 1800, 420}, QStringLiteral("&CONFERMA"));
    CmdI.add(cmdUscita, {4800, 3240, 1800, 420}, QStringLiteral("&USCITA"));
    TabOrder(
        {&Txt[1], &Txt[2], &Txt[3], &Txt[4], &Txt[5], &Txt[6], &Txt[7], &Txt[8], &CmdI[cmdConferma], &CmdI[cmdUscita]});

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    CmdI.MouseDown = [this](int, int, int, float, float) { pulsantePremuto_ = true; };
    CmdI.Click = [this](int i) {
        if (i == cmdConferma) {
            Conferma();
            return;
        }
        shared::ClienteTrovato.CliCodice = 0;
        Unload();
    };
}

InsClie::~InsClie() = default;

void InsClie::Form_Load()
{
    setKeyPreview(true);
    ricercaInCorso_ = false;
    pulsantePremuto_ = false;
    ApriArchivioClienti();
    if (!archivioAperto_) {
        shared::messaggi.NumeroErrore = 1;
        return;
    }
    shared::PosizionaMaschera(*this, nullptr, 0);
    switch (soggetti.TipoSoggetto) {
    case Esportatore: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE: ESPORTATORI")); break;
    case Destinatario: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE: DESTINATARI")); break;
    case Cointestatario: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE: COINTESTATARIO")); break;
    default: setCaption(QStringLiteral("INSERIMENTO ANAGRAFICHE")); break;
    }
    PreparaCampi();
    InizializzaInserimento();
}

void InsClie::ApriArchivioClienti()
{
    for (;;) {
        archivioAperto_ = true;
        try {
            if (!shared::avvio.DbCompleto)
                throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle anagrafiche non aperto."));
            rsClienti_ = shared::avvio.DbCompleto->openTable(QStringLiteral("Clienti"));
            rsClienti_->setIndex(QStringLiteral("Primaria"));
            return;
        } catch (const dao::Error& e) {
            archivioAperto_ = false;
            rsClienti_.reset();
            shared::messaggi.RispostaMsgBox =
                forms::MsgBox(e.description(), forms::vbRetryCancel | forms::vbExclamation,
                              QStringLiteral("ERRORE IN APERTURA ARCHIVIO ANAGRAFICHE"));
            if (shared::messaggi.RispostaMsgBox != forms::vbRetry)
                return;
        }
    }
}

// Whether the window closes is decided by its load alone: a lookup closing over it never closes
// it, whatever error number a check left behind.
void InsClie::Form_Activate()
{
    if (!archivioAperto_)
        Unload();
}

void InsClie::Form_Unload(int&)
{
    if (archivioAperto_ && rsClienti_) {
        try {
            rsClienti_->close();
        } catch (const dao::Error&) {
        }
    }
    rsClienti_.reset();
}

void InsClie::PreparaCampi()
{
    shared::messaggi.NumeroErrore = 0;
    for (int i = 1; i <= UltimoCampo; ++i) {
        coloriCampi_[size_t(i)] = Txt[i].BackColor();
        filtroCampi_[size_t(i)] = 0;
    }
}

void InsClie::InizializzaInserimento()
{
    shared::messaggi.NumeroErrore = 0;
    campoCorrente_ = 1;
    for (int i = 1; i <= UltimoCampo; ++i)
        Txt[i].setText(QStringLiteral(" "));
    Txt[cCodice].setText(shared::ClienteTrovato.CliCodiceFiscale);
    Txt[cRagione1].setText(shared::ClienteTrovato.CliRagsoc);
    if (soggetti.TipoSoggetto != Destinatario)
        Txt[cNazione].setText(shared::avvio.NazioneNazionale);
    shared::PulisciCliente();
}

void InsClie::Txt_GotFocus(int i)
{
    if (fuocoAtteso_ != 0) {
        // On the way back to the box in error: a box passed on the way is not taken as current.
        if (i != fuocoAtteso_)
            return;
        fuocoAtteso_ = 0;
    }
    if (ricercaInCorso_ || pulsantePremuto_)
        return;
    shared::messaggi.NumeroErrore = 0;
    campoCorrente_ = i;
    shared::SelezionaTesto(Txt[i]);
}

void InsClie::Txt_LostFocus(int i)
{
    if (pulsantePremuto_) {
        pulsantePremuto_ = false;
        return;
    }
    if (fuocoAtteso_ != 0 || ricercaInCorso_ || shared::messaggi.NumeroErrore > 0)
        return;
    ControllaCampo(i);
    if (shared::messaggi.NumeroErrore <= 0)
        return;
    pulsantePremuto_ = true;
    MostraErrore();
    pulsantePremuto_ = false;
    if (shared::messaggi.RispostaMsgBox == forms::vbNo) {
        // Back to the box in error; the box the focus was going to is only passed on the way.
        fuocoAtteso_ = shared::messaggi.NumeroErrore;
        Txt[fuocoAtteso_].SetFocus();
    }
    // Accepted: the focus goes on to the box the user moved to (Enter, Up, Down, Tab or the
    // mouse), which clears the error as it takes the focus.
}

void InsClie::ControllaCampo(int i)
{
    auto& m = shared::messaggi;
    m.NumeroErrore = 0;
    const QString testo = Txt[i].Text();
    const QString nazionale = shared::avvio.NazioneNazionale;
    switch (i) {
    case cNazione: {
        if (shared::TrimSpazi(testo).isEmpty())
            return;
        QString codice = testo;
        shared::CercaNazione(codice, 1);
        const QString iso = shared::TrimSpazi(shared::NazioneTrovata.CodiceISO);
        if (iso.isEmpty()) {
            m.NumeroErrore = cNazione;
            return;
        }
        Txt[cNazione].setText(iso);
        DesNaz.setCaption(shared::NazioneTrovata.Descrizione);
        const unsigned colore = iso == nazionale ? shared::avvio.ColoreRicerca : coloriCampi_[cRagione2];
        for (int k : {cLocalita, cCap, cProvincia})
            Txt[k].setBackColor(colore);
        return;
    }
    case cCodice:
        if (shared::TrimSpazi(Txt[cNazione].Text()) != nazionale)
            return;
        esitoCodice_ = shared::ControllaPivaCf(shared::TrimSpazi(testo));
        if (!esitoCodice_.isEmpty())
            m.NumeroErrore = cCodice;
        return;
    case cRagione1:
        if (shared::TrimSpazi(testo).isEmpty())
            m.NumeroErrore = cRagione1;
        return;
    case cProvincia:
        if (shared::TrimSpazi(testo).isEmpty())
            return;
        shared::ricerche.NomeTabella = QStringLiteral("PROVINCIE");
        shared::ricerche.CodiceRicerca = testo;
        if (shared::CodiceErrato(1))
            m.NumeroErrore = cProvincia;
        return;
    default: return;
    }
}

void InsClie::MostraErrore()
{
    auto& m = shared::messaggi;
    const QString testo = TestoErroreAnagrafica(m.NumeroErrore, Txt[cCodice].Text(), esitoCodice_);
    m.TestoMessaggio = shared::TestoForzatura(testo);
    m.RispostaMsgBox =
        forms::MsgBox(m.TestoMessaggio, forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton1,
                      QStringLiteral("SARVEL - ERRORE (") + QString::number(m.NumeroErrore) + QLatin1Char(')'));
}

void InsClie::RicercaCampo()
{
    const int i = campoCorrente_;
    if (i < 1 || i > UltimoCampo || coloriCampi_[size_t(i)] != shared::avvio.ColoreRicerca)
        return;
    auto& r = shared::ricerche;
    ricercaInCorso_ = true;
    r.CodiceRicerca = shared::TrimSpazi(Txt[i].Text());
    r.DescrizioneRicerca.clear();
    if (i == cNazione || i == cProvincia) {
        r.NomeTabella = i == cNazione ? QStringLiteral("NAZIONI") : QStringLiteral("PROVINCIE");
        if (r.ModoTabDog < 99)
            shared::RicercaTabella();
        if (!shared::TrimSpazi(r.CodiceRicerca).isEmpty())
            Txt[i].setText(r.CodiceRicerca);
    } else {
        auto& l = tables::localita;
        l.CapLocalita = i == cCap ? Txt[cCap].Text() : QString();
        l.NomeLocalita = i == cLocalita ? Txt[cLocalita].Text() : QString();
        // Until the localities window exists, nothing else happens.
        if (l.MostraAggLocalita) {
            l.MostraAggLocalita();
            if (!l.NomeLocalita.isEmpty())
                Txt[cLocalita].setText(l.NomeLocalita);
            if (!l.CapLocalita.isEmpty())
                Txt[cCap].setText(l.CapLocalita);
            if (!l.ProvinciaLocalita.isEmpty())
                Txt[cProvincia].setText(l.ProvinciaLocalita);
        }
    }
    ricercaInCorso_ = false;
}

void InsClie::CampoSuccessivo() { campoCorrente_ = campoCorrente_ >= UltimoCampo ? 1 : campoCorrente_ + 1; }

void InsClie::CampoPrecedente() { campoCorrente_ = campoCorrente_ <= 1 ? UltimoCampo : campoCorrente_ - 1; }

void InsClie::Form_KeyDown(int& KeyCode, int Shift)
{
    KeyCode = shared::TastiFunzione(KeyCode, Shift, *this);
    switch (KeyCode) {
    case forms::vbKeyF4:
        KeyCode = 0;
        RicercaCampo();
        return;
    case forms::vbKeyReturn:
        if (campoCorrente_ == UltimoCampo) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("{TAB}"));
            return;
        }
        [[fallthrough]];
    case forms::vbKeyDown:
        KeyCode = 0;
        do
            CampoSuccessivo();
        while (!Txt[campoCorrente_].Enabled());
        Txt[campoCorrente_].SetFocus();
        return;
    case forms::vbKeyUp:
        KeyCode = 0;
        do
            CampoPrecedente();
        while (!Txt[campoCorrente_].Enabled());
        Txt[campoCorrente_].SetFocus();
        return;
    default: return;
    }
}

void InsClie::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0;
        return;
    }
    if (campoCorrente_ < 1 || campoCorrente_ > UltimoCampo)
        return;
    shared::FiltraTasto(filtroCampi_[size_t(campoCorrente_)], KeyAscii);
    if (Txt[campoCorrente_].hasFocus())
        shared::AvanzaCampo(Txt[campoCorrente_], KeyAscii);
}

void InsClie::Conferma()
{
    using shared::TestoFisso;
    using shared::TrimSpazi;
    auto& c = shared::ClienteTrovato;
    c.CliCodice = 0;
    if (!rsClienti_)
        return;
    dao::Workspace& ws = dao::defaultWorkspace();
    dao::Recordset& rs = *rsClienti_;
    qint32 codice = 0;
    try {
        // The outer transaction takes the write lock first: no other program adds a party between
        // reading the highest code and writing the new one.
        ws.beginTrans();
    } catch (const dao::Error& e) {
        shared::MostraErroreUpdate(e, kContesto);
        return;
    }
    auto annulla = [&] {
        try {
            ws.rollback();
        } catch (const dao::Error&) {
        }
        c.CliCodice = 0;
    };
    try {
        codice = NuovoCodiceCliente(rs);
    } catch (const dao::Error& e) {
        annulla();
        shared::MostraErroreUpdate(e, kContesto);
        return;
    }
    if (shared::EseguiAddNew(rs, kContesto) != 0) {
        annulla();
        return;
    }

    c.CliRagsoc = TestoFisso(Txt[cRagione1].Text(), 35);
    c.CliRagsocEstesa = TestoFisso(Txt[cRagione2].Text(), 35);
    c.CliIndirizzo = TestoFisso(Txt[cIndirizzo].Text(), 35);
    c.CliLocalita = TestoFisso(Txt[cLocalita].Text(), 35);
    c.CliCap = TestoFisso(Txt[cCap].Text(), 5);
    c.CliProvincia = TestoFisso(Txt[cProvincia].Text(), 3);
    c.CliNazione = TestoFisso(Txt[cNazione].Text(), 3);
    c.CliPartitaIva = TestoFisso(QString(), 16);
    c.CliCodiceFiscale = TestoFisso(QString(), 16);
    const QString identificativo = TrimSpazi(Txt[cCodice].Text());
    const QString nazione = TrimSpazi(Txt[cNazione].Text());
    if ((nazione == shared::avvio.NazioneNazionale || nazione.isEmpty()) && shared::TestoNumerico(identificativo))
        c.CliPartitaIva = TestoFisso(identificativo, 16);
    else
        c.CliCodiceFiscale = TestoFisso(identificativo, 16);
    c.CliTelefono = TestoFisso(QString(), 14);
    c.CliCategoria = TestoFisso(QString(), 4);
    c.CliContabile = TestoFisso(shared::ClasseAnagrafica, 9);
    c.CliCodice = codice;

    try {
        rs["CliCodice"] = c.CliCodice;
        rs["CliRagsoc"] = c.CliRagsoc;
        rs["CliAcronimo"] = c.CliRagsoc.left(20);
        rs["CliRagsocEstesa"] = c.CliRagsocEstesa;
        rs["CliIndirizzo"] = c.CliIndirizzo;
        rs["CliLocalita"] = c.CliLocalita;
        rs["CliCap"] = c.CliCap;
        rs["CliProvincia"] = c.CliProvincia;
        rs["CliNazione"] = c.CliNazione;
        rs["CliPartitaIva"] = c.CliPartitaIva;
        rs["CliCodiceFiscale"] = c.CliCodiceFiscale;
        rs["CliTelefono"] = c.CliTelefono;
        rs["CliCategoria"] = c.CliCategoria;
        rs["CliContabile"] = c.CliContabile;
    } catch (const dao::Error& e) {
        try {
            rs.cancelUpdate();
        } catch (const dao::Error&) {
        }
        annulla();
        shared::MostraErroreUpdate(e, kContesto);
        return;
    }
    if (shared::EseguiUpdate(rs, kContesto) != 0) {
        annulla();
        return;
    }
    try {
        ws.commitTrans();
    } catch (const dao::Error& e) {
        annulla();
        shared::MostraErroreUpdate(e, kContesto);
        return;
    }
    Unload();
}

void NuovaAnagrafica()
{
    shared::messaggi.NumeroErrore = 1;
    InsClie finestra;
    finestra.Load();
    if (shared::messaggi.NumeroErrore == 0)
        finestra.Show(forms::vbModal);
    else
        finestra.Unload();
}

} // namespace parties
