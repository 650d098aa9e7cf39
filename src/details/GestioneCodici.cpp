#include "details/GestioneCodici.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/Palette.h"

#include "shared/accesso/DbAccess.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/programma.h"

namespace details {

namespace {
constexpr unsigned kSfondo = shared::palette::SfondoDettaglio;
const QString kUndiciSpazi = QString(11, QLatin1Char(' '));
enum { cmdUscita = 0, cmdConferma = 1, cmdElimina = 2, cmdAnnulla = 3 };
enum { muoviAvanti = 0, muoviIndietro = 1 };
} // namespace

GestioneCodici::GestioneCodici(const QString& nome, const Disegno& d)
    : Form(nome), Lcod(*this, QStringLiteral("Lcod"), d.lcod, QStringLiteral("Codice")),
      Cod1(*this, QStringLiteral("Cod1"), d.cod1),
      tasti_(shared::TastiFinestra(*this, 1, 1, [this](int) -> forms::Control& { return CasellaDescrizione(); })
                 .proprie({// Enter in the description box goes on to the commands.
                           {forms::vbKeyReturn, shared::QualsiasiShift,
                            [this](int) {
                                if (ActiveControl() != &CasellaDescrizione())
                                    return shared::EsitoTasto::Prosegui;
                                shared::InvioTab(forms::vbKeyReturn);
                                return shared::EsitoTasto::Preso;
                            }},
                           // One description box: Up stays where it is.
                           {forms::vbKeyUp, shared::QualsiasiShift,
                            [this](int) {
                                shared::messaggi.NumeroErrore = 0;
                                if (tasti_.corrente() > 0)
                                    CasellaDescrizione().SetFocus();
                                return shared::EsitoTasto::Preso;
                            }}})
                 .ricerca([this] {
                     ricercaInCorso_ = true;
                     Ricerca();
                 })
                 .dopoPasso([] { shared::messaggi.NumeroErrore = 0; }))
{
    tasti_.imposta(0);
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(kSfondo);
    Lcod.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    Lcod.setFontBold(true);
    Lcod.setBackStyle(0);
    auto& ld = Ldesc.add(0, d.ldesc, QStringLiteral("Descrizione"));
    ld.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    ld.setFontBold(true);
    ld.setBackStyle(0);
    Cod1.setBackColor(shared::avvio.ColoreRicerca);
    Cod1.setFont(QStringLiteral("Courier New"), 9.75);
    Cod1.setFontBold(true);
    Muoviti.add(muoviIndietro, d.indietro, QStringLiteral("&-  <"));
    Cmdv.add(cmdAnnulla, d.annulla, QStringLiteral("&ANNULLA"));
    Muoviti.add(muoviAvanti, d.avanti, QStringLiteral("&+  >"));
    Cmdv.add(cmdConferma, d.conferma, QStringLiteral("&CONFERMA"));
    Cmdv.add(cmdElimina, d.elimina, QStringLiteral("&ELIMINA"));
    Cmdv.add(cmdUscita, d.uscita, QStringLiteral("&USCITA"));
    StatusBar1.addPanel(2400);
    StatusBar1.addPanel(0);

    Cod1.GotFocus = [this] { Cod1_GotFocus(); };
    Cod1.LostFocus = [this] { Cod1_LostFocus(); };
    Cod1.DblClick = [this] { Ricerca(); };
    Muoviti.MouseDown = [this](int, int, int, float, float) { ricercaInCorso_ = true; };
    Muoviti.GotFocus = [this](int) { ricercaInCorso_ = true; };
    Muoviti.LostFocus = [this](int) { ricercaInCorso_ = false; };
    Muoviti.Click = [this](int i) { Muoviti_Click(i); };
    Cmdv.MouseDown = [this](int, int, int, float, float) { comandoPremuto_ = true; };
    Cmdv.Click = [this](int i) { Cmdv_Click(i); };
}

GestioneCodici::~GestioneCodici() = default;

void GestioneCodici::Collega()
{
    forms::Control& desc = CasellaDescrizione();
    TabOrder({&Cod1, &desc, &Cmdv[cmdConferma], &Cmdv[cmdElimina], &Cmdv[cmdUscita], &Cmdv[cmdAnnulla],
              &Muoviti[muoviIndietro], &Muoviti[muoviAvanti]});
    desc.GotFocus = [this] { Descrizione_GotFocus(); };
    desc.LostFocus = [this] { Descrizione_LostFocus(); };
}

// ---- load --------------------------------------------------------------------------------------

void GestioneCodici::ApriTabella(const QString& nome)
{
    tabellaAperta_ = false;
    nomeTabella_ = nome;
    for (;;) {
        try {
            if (!shared::avvio.DbTabdog)
                throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle tabelle doganali non aperto."));
            rs_ = shared::avvio.DbTabdog->openTable(nome);
            rs_->setIndex(QStringLiteral("primaria"));
            tabellaAperta_ = true;
            return;
        } catch (const dao::Error& e) {
            rs_.reset();
            auto& msg = shared::messaggi;
            msg.TestoMessaggio = testi().titoloApertura;
            msg.RispostaMsgBox = forms::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(),
                                               forms::vbRetryCancel + forms::vbExclamation, msg.TestoMessaggio);
            if (msg.RispostaMsgBox != forms::vbRetry)
                return;
        }
    }
}

void GestioneCodici::Posiziona()
{
    if (plPosX_ == 0 && plPosY_ == 0) {
        shared::PosizionaMaschera(*this);
        return;
    }
    const int schermoA = forms::Screen::Height();
    const int schermoL = forms::Screen::Width();
    setTop(plPosY_ > schermoA ? schermoA - Height() - 40 : plPosY_);
    setLeft(plPosX_ > schermoL ? schermoL - Width() - 40 : plPosX_);
}

void GestioneCodici::Azzera()
{
    comandoPremuto_ = false;
    ricercaInCorso_ = false;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(0);
}

void GestioneCodici::Form_Activate()
{
    // A table that failed to open closes the window as soon as it is in front.
    if (!tabellaAperta_)
        Unload();
}

void GestioneCodici::Form_Unload(int&)
{
    plPosX_ = 0;
    plPosY_ = 0;
    if (rs_) {
        try {
            rs_->close();
        } catch (...) {
        }
        rs_.reset();
    }
    tabellaAperta_ = false;
    ricercaInCorso_ = false;
}

// ---- code box ------------------------------------------------------------------------------------

void GestioneCodici::Comandi(bool conferma, bool elimina, bool annulla)
{
    Cmdv[cmdConferma].setVisible(conferma);
    Cmdv[cmdElimina].setVisible(elimina);
    Cmdv[cmdAnnulla].setVisible(annulla);
}

void GestioneCodici::Scorrimento(bool visibili)
{
    Muoviti[muoviAvanti].setVisible(visibili);
    Muoviti[muoviIndietro].setVisible(visibili);
}

void GestioneCodici::Cod1_GotFocus()
{
    if (testi().captionSulCodice)
        setCaption(descrizioneTabella_);
    tasti_.imposta(0);
    ricercaInCorso_ = false;
    comandoPremuto_ = false;
    Comandi(false, false, false);
    Scorrimento(true);
    totaleRecord_ = rs_ ? rs_->recordCount() : 0;
    StatusBar1.setPanelText(1, QStringLiteral(" F4=Ricerca"));
    StatusBar1.setPanelText(2, QStringLiteral(" Record totali=") + QString::number(totaleRecord_));
    shared::SelezionaTesto(Cod1);
}

void GestioneCodici::Cod1_LostFocus()
{
    if (ricercaInCorso_ || comandoPremuto_ || !tabellaAperta_ || !Loaded())
        return;
    auto& msg = shared::messaggi;
    auto& r = shared::ricerche;
    msg.NumeroErrore = 0;
    StatusBar1.setPanelText(1, kUndiciSpazi);
    StatusBar1.setPanelText(2, QStringLiteral(" Record totali=") + QString::number(totaleRecord_));
    Scorrimento(false);
    r.CodiceRicerca = shared::TrimSpazi(Cod1.Text());
    if (r.CodiceRicerca.isEmpty()) {
        msg.TestoMessaggio = testi().indicare;
        msg.RispostaMsgBox = forms::MsgBox(msg.TestoMessaggio, forms::vbOKOnly,
                                           QStringLiteral("SARVEL - CODICE") + QString::number(msg.NumeroErrore));
        Cod1.SetFocus();
        return;
    }
    rs_->seek(QStringLiteral("="), r.CodiceRicerca);
    if (!rs_->noMatch()) {
        MostraRecord();
        return;
    }
    msg.TestoMessaggio = testi().inesistente;
    msg.RispostaMsgBox = forms::MsgBox(msg.TestoMessaggio, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                       QStringLiteral("SARVEL - INSERIMENTO") + QString::number(msg.NumeroErrore));
    if (msg.RispostaMsgBox == forms::vbNo) {
        Cod1.SetFocus();
        return;
    }
    Comandi(true, false, true);
    setCaption(testi().prefissoInserimento + descrizioneTabella_);
    Cod1.setEnabled(false);
    ImpostaDescrizione(QString());
}

void GestioneCodici::MostraRecord()
{
    Cod1.setText(shared::NullStr((*rs_)["CODICE"]).trimmed());
    ImpostaDescrizione(shared::NullStr((*rs_)["Descrizione"]).trimmed());
    Comandi(true, true, true);
    setCaption(testi().prefissoVariazione + descrizioneTabella_);
    Cod1.setEnabled(false);
}

// ---- description box -------------------------------------------------------------------------

void GestioneCodici::Descrizione_GotFocus()
{
    if (comandoPremuto_)
        return;
    ricercaInCorso_ = false;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(1);
    Scorrimento(false);
    StatusBar1.setPanelText(1, kUndiciSpazi);
    SelezionaDescrizione();
}

void GestioneCodici::Descrizione_LostFocus()
{
    if (comandoPremuto_) {
        comandoPremuto_ = false;
        return;
    }
    if (ricercaInCorso_)
        return;
    ControllaCampo();
}

void GestioneCodici::ControllaCampo()
{
    // No description is ever wrong: nothing to report.
    shared::messaggi.NumeroErrore = 0;
}

// ---- keys ------------------------------------------------------------------------------------

void GestioneCodici::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        return;
    }
    shared::Maiuscolo(KeyAscii);
    if (ActiveControl() == &CasellaDescrizione())
        if (auto* box = dynamic_cast<forms::TextBox*>(&CasellaDescrizione()))
            shared::AvanzaCampo(*box, KeyAscii);
}

void GestioneCodici::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GestioneCodici::Ricerca()
{
    auto& r = shared::ricerche;
    ricercaInCorso_ = true;
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    if (tasti_.corrente() == 0) {
        r.CodiceRicerca = shared::TrimSpazi(Cod1.Text());
        r.NomeTabella = nomeTabella_;
        shared::RicercaTabella();
        if (!r.CodiceRicerca.trimmed().isEmpty()) {
            Cod1.setText(r.CodiceRicerca);
            Cod1.setLocked(true);
            if (Cod1.canFocus())
                Cod1.SetFocus();
        }
    }
    ricercaInCorso_ = false;
}

// ---- browsing and commands ------------------------------------------------------------------------

void GestioneCodici::Muoviti_Click(int i)
{
    ricercaInCorso_ = true;
    if (!rs_)
        return;
    rs_->seek(i == muoviAvanti ? QStringLiteral(">") : QStringLiteral("<"), Cod1.Text());
    if (!rs_->noMatch())
        MostraRecord();
}

void GestioneCodici::Cmdv_Click(int i)
{
    switch (i) {
    case cmdUscita:
        comandoPremuto_ = true;
        Unload();
        return;
    case cmdConferma: Conferma(); return;
    case cmdElimina: Elimina(); return;
    case cmdAnnulla:
        Cod1.setText(shared::avvio.Spazio);
        FineComando();
        return;
    default: return;
    }
}

void GestioneCodici::ErroreScrittura(int numero, const QString& descrizione)
{
    // The layout of the record wrappers' reports.
    const QString testo = QStringLiteral("ERRORE AGGIORNAMENTO\n") + descrizioneTabella_ +
                          QStringLiteral("\nErrore:  ") + QString::number(numero) + QStringLiteral(" - ") + descrizione;
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(testo, forms::vbOKOnly + forms::vbCritical, QStringLiteral("SARVEL: ERRORE UPDATE"));
}

void GestioneCodici::Conferma()
{
    if (!rs_)
        return;
    dao::Recordset& rs = *rs_;
    const QString contesto = descrizioneTabella_;
    const QString codice = Cod1.Text();
    QString descrizione = TestoDescrizione().trimmed();
    if (descrizione.isEmpty())
        descrizione = shared::avvio.Spazio;
    // One transaction: a refusal anywhere is shown, rolled back, and the row stays on screen.
    try {
        dao::Transaction t(dao::defaultWorkspace());
        rs.seek(QStringLiteral("="), codice);
        int errore = 0;
        if (rs.noMatch()) {
            errore = shared::EseguiAddNew(rs, contesto);
            if (errore == 0)
                rs["CODICE"] = codice;
        } else {
            errore = shared::EseguiEdit(rs, contesto);
        }
        if (errore == 0) {
            rs["Descrizione"] = descrizione;
            errore = shared::EseguiUpdate(rs, contesto);
        }
        if (errore != 0) {
            if (rs.editMode() != dao::EditMode::None)
                rs.cancelUpdate();
            t.rollback();
            return;
        }
        t.commit();
    } catch (const dao::Error& e) {
        try {
            if (rs.editMode() != dao::EditMode::None)
                rs.cancelUpdate();
        } catch (...) {
        }
        ErroreScrittura(e.number(), e.description());
        return;
    }
    FineComando();
}

void GestioneCodici::Elimina()
{
    auto& msg = shared::messaggi;
    msg.TestoMessaggio = testi().cancellazione;
    msg.RispostaMsgBox = forms::MsgBox(msg.TestoMessaggio, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                       QStringLiteral("SARVEL - ELIMINAZIONE") + QString::number(msg.NumeroErrore));
    if (msg.RispostaMsgBox == forms::vbNo)
        return;
    rs_->seek(QStringLiteral("="), Cod1.Text());
    if (!rs_->noMatch())
        shared::EseguiDelete(*rs_, QStringLiteral("NON CANCELLO ") + Cod1.Text());
    Cod1.setText(shared::avvio.Spazio);
    FineComando();
}

void GestioneCodici::FineComando()
{
    Cod1.setEnabled(true);
    Cod1.setLocked(false);
    PulisciCampi();
    Cod1.SetFocus();
}

} // namespace details
