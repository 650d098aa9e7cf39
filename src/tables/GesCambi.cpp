/*
 * Shows the currencies with the rate in force at a chosen date and lets the user type new rates,
 * reorder the currencies or delete one. The rows live in elenco_: loading fills it, editing and
 * dragging change it, and Mostra rebuilds the grid from it. Activation reads the currencies first,
 * then the rates at the picker's date. A changed rate is marked M, and confirming passes the
 * marked rows to ScriviCambi along with the rate first read, so that changes by another user are
 * noticed. The table opens at load, stays open in RsCambi and closes at unload.
 */
#include "tables/GesCambi.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/AggNazioni.h"
#include "tables/dati/Cambi.h"
#include "platform/os/traccia.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tables {

namespace {

const QString kSezione = QStringLiteral("CAMBI");
constexpr int ColonnaCambio = 2;
// Colours keep red in the lowest byte, so 255 is full red.
constexpr unsigned Rosso = 255;

// A rate as the list shows it: six decimals, the locale's separator.
QString TestoCambio(double cambio)
{
    // QString::number writes a point whatever the locale, so it is replaced afterwards: 1.5
    // becomes 1,500000 where the separator is a comma.
    QString t = QString::number(cambio, 'f', 6);
    t.replace(QLatin1Char('.'), shared::SeparatoreDecimale());
    return t;
}

// The rates table that cannot be read: number and description under its title.
void ErroreCambi(const dao::Error& e)
{
    shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TABELLA CAMBI DOGANALI"), e);
}

// Text that is not a number counts as 0, a value Conferma does not write.
double ValoreCambio(const QString& testo)
{
    double n = 0;
    return shared::LeggiNumero(QVariant(testo), n) ? n : 0;
}

// Numbers of the window's layout come through here; an entry that is missing yields 0, which
// Form_Load takes as not set.
int Impostazione(const QString& chiave)
{
    return int(shared::NullNum(QVariant(shared::LeggiIni(shared::avvio.PercorsoIni, kSezione, chiave))).toDouble());
}

} // namespace

const QDate GesCambi::PrimaData(2000, 1, 1);
const QDate GesCambi::UltimaData(2099, 12, 31);

GesCambi::GesCambi()
    : Form(QStringLiteral("GesCambi")), Label1(*this, QStringLiteral("Label1"), {90, 90, 1500, 255}),
      lbData(*this, QStringLiteral("lbData"), {45, 360, 1530, 375}),
      CmdValute(*this, QStringLiteral("CmdValute"), {90, 2295, 1455, 375}, QStringLiteral("&NAZIONI")),
      LbOrdina(*this, QStringLiteral("LbOrdina"), {135, 3195, 1400, 255}),
      tdbgCambi(*this, QStringLiteral("tdbgCambi"), {1635, 45, 6225, 3210}),
      tasti_(shared::TastiFinestra(*this).proprie({{shared::QualsiasiTasto, shared::QualsiasiShift, [](int) {
                                                        shared::messaggi.NumeroErrore = 0;
                                                        return shared::EsitoTasto::AlControllo;
                                                    }}}))
{
    setBackColor(0xC0C0C0);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, Larghezza, 4500);
    Label1.setCaption(QStringLiteral("Cambi validi dal"));
    Label1.setFont(QStringLiteral("MS Sans Serif"), 9.75);
    // CaricaValute keeps the date it proposes within these same limits.
    lbData.setMinDate(PrimaData);
    lbData.setMaxDate(UltimaData);
    Cmdc.add(cmdConferma, {90, 1080, 1455, 375}, QStringLiteral("&CONFERMA"));
    Cmdc.add(cmdRipristina, {90, 1440, 1455, 375}, QStringLiteral("&RIPRISTINA"));
    Cmdc.add(cmdUscita, {90, 1800, 1455, 375}, QStringLiteral("&USCITA"));
    Cmdc.add(cmdOrdine, {90, 2700, 1455, 375}, QStringLiteral("&RIORDINA"));
    LbOrdina.setCaption(QStringLiteral("ORDINAMENTO"));
    LbOrdina.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    LbOrdina.setFontBold(true);
    LbOrdina.setForeColor(0x0000C0);
    LbOrdina.setBackStyle(0);

    tdbgCambi.setAllowAddNew(false);
    tdbgCambi.setColumns(
        {QStringLiteral("COD."), QStringLiteral("DESCRIZIONE"), QStringLiteral("VALORE"), QString(), QString()});
    tdbgCambi.setColWidth(0, 700);
    tdbgCambi.setColWidth(1, 3000);
    tdbgCambi.setColWidth(2, 1800);
    tdbgCambi.setColWidth(3, 300);
    // The last column carries the country code of the row and has no width, so it stays hidden.
    // The order of the columns must match the values listed in Mostra.
    tdbgCambi.setColWidth(4, 0);
    tdbgCambi.setColAlignment(2, forms::vbRightJustify);
    for (int c = 0; c < tdbgCambi.Cols(); ++c)
        tdbgCambi.setColLocked(c, c != ColonnaCambio);
    // Eleven characters fit a rate such as 1234,567890: four digits, the separator and the six
    // decimals shown.
    tdbgCambi.setColMaxLength(ColonnaCambio, 11);
    // The rate of a row marked as changed is drawn in red.
    tdbgCambi.FetchCellStyle = [this](int riga, int col, unsigned& testo, unsigned&) {
        // The check on the row number matters when the list has just been emptied after a failed
        // read: until the grid is rebuilt it can still ask for the style of rows that elenco_ no
        // longer has.
        if (col == ColonnaCambio && riga < NumeroValute() && elenco_[size_t(riga)].segno == QLatin1String("M"))
            testo = Rosso;
    };
    tdbgCambi.AfterColUpdate = [this](int col) { CambioAggiornato(col); };
    tdbgCambi.RowColChange = [this] {
        // In order mode the current row is the one picked up by the mouse press, and moves of the
        // grid's own cursor must not replace it before the drop.
        if (!ordinamento_ && tdbgCambi.Row() < NumeroValute())
            rigaCorrente_ = tdbgCambi.Row();
    };
    tdbgCambi.MouseDown = [this](int Button, int, float X, float Y) { Premuto(Button, X, Y); };
    tdbgCambi.DblClick = [this] {
        if (rigaCorrente_ >= 0 && rigaCorrente_ < NumeroValute())
            ApriNazioni(elenco_[size_t(rigaCorrente_)].nazione);
    };
    tdbgCambi.KeyPress = [](int& KeyAscii) { shared::SoloDecimali(KeyAscii); };
    tdbgCambi.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != forms::vbKeyDelete)
            return;
        // Clearing the key code keeps the grid from acting on the key too; the deletion asks for
        // confirmation on its own.
        KeyCode = 0;
        CancellaValuta();
    };
    tdbgCambi.DragOver = [this](int riga, bool sullaGriglia) { SopraRiga(riga, sullaGriglia); };
    tdbgCambi.DragDrop = [this](int riga) { Rilascio(riga); };

    lbData.Change = [this] {
        // Setting the date from code also fires this event; the flag leaves the loading of the
        // rates to the caller then.
        if (!caricamento_)
            CaricaCambi();
    };
    Cmdc.Click = [this](int i) {
        switch (i) {
        case cmdUscita: Unload(); return;
        case cmdConferma: Conferma(); return;
        case cmdRipristina: Ripristina(); return;
        case cmdOrdine: Ordine(); return;
        default: return;
        }
    };
    CmdValute.Click = [this] { ApriNazioni(QString()); };
    TabOrder({&lbData, &Cmdc[cmdConferma], &Cmdc[cmdRipristina], &Cmdc[cmdUscita], &CmdValute, &Cmdc[cmdOrdine],
              &tdbgCambi});
}

GesCambi::~GesCambi() = default;

// ---- opening and closing ----------------------------------------------------------------------

void GesCambi::ApriCambi()
{
    bool aperta = false;
    shared::ApriTabella(shared::avvio.DbTabdog, QStringLiteral("CAMBIDOGANALI"), true,
                        QStringLiteral("ERRORE IN APERTURA TABELLA CAMBI DOGANALI"), RsCambi, aperta);
    // A failed opening leaves no recordset behind, and Form_Load stops before touching the layout.
    if (!aperta)
        RsCambi.reset();
}

void GesCambi::ChiudiCambi()
{
    bool aperta = bool(RsCambi);
    shared::ChiudiTabella(RsCambi, aperta);
    RsCambi.reset();
}

void GesCambi::Form_Load()
{
    ApriCambi();
    if (!CambiAperti())
        return;
    setKeyPreview(true);
    // Moving the window triggers Form_Resize; the flag holds it back until the final call to
    // Ridimensiona adjusts the size once.
    caricamento_ = true;
    // Place and size as last left; a missing or unreadable value takes its default.
    int sinistra = Impostazione(QStringLiteral("LAYOUTL"));
    int alto = Impostazione(QStringLiteral("LAYOUTT"));
    int largo = Impostazione(QStringLiteral("LAYOUTW"));
    int altezza = Impostazione(QStringLiteral("LAYOUTH"));
    // Zero means no setting, so a window closed at the very edge, position 0, comes back at 10.
    if (sinistra == 0)
        sinistra = 10;
    if (alto == 0)
        alto = 10;
    if (largo == 0)
        largo = 7600;
    // Without a stored height the window takes the usable height of the screen less 140 twips.
    if (altezza == 0)
        altezza = forms::Screen::AvailableHeight() - 140;
    Move(sinistra, alto, largo, altezza);
    tdbgCambi.setHeight(ScaleHeight() - 90);
    setCaption(QLatin1Char('(') + shared::avvio.DittaCorrente + QStringLiteral(") GESTIONE CAMBI DOGANALI"));
    Cmdc[cmdOrdine].setCaption(QStringLiteral("&RIORDINA"));
    LbOrdina.setVisible(false);
    dataCambi_ = shared::Oggi();
    elenco_.clear();
    caricamento_ = false;
    Ridimensiona();
}

void GesCambi::Form_Resize()
{
    if (!caricamento_)
        Ridimensiona();
}

// Always 8050 wide, at least 4000 high; the grid takes the height left.
void GesCambi::Ridimensiona()
{
    // Sizes are whole pixels: a width within a pixel of 8050 is 8050.
    const int pixel = forms::Screen::TwipsPerPixelX();
    // With 15 twips per pixel 8050 is not a whole number of pixels (536.67), so the width read
    // back can differ by a few twips. Demanding equality would set the width again at every
    // resize; 8040 is accepted, 8030 is corrected.
    if (std::abs(Width() - Larghezza) >= pixel)
        setWidth(Larghezza);
    if (Height() < AltezzaMinima - pixel / 2)
        setHeight(AltezzaMinima);
    // The lower limit of 0 keeps a very low window from giving the grid a negative height.
    tdbgCambi.setHeight(std::max(ScaleHeight() - tdbgCambi.Top() - 20, 0));
}

void GesCambi::Form_Activate()
{
    if (!CambiAperti()) {
        Unload();
        return;
    }
    Ricarica();
}

void GesCambi::Form_Unload(int&)
{
    ChiudiCambi();
    const QString& ini = shared::avvio.PercorsoIni;
    shared::ScriviIni(ini, kSezione, QStringLiteral("LAYOUTL"), QString::number(Left()));
    shared::ScriviIni(ini, kSezione, QStringLiteral("LAYOUTT"), QString::number(Top()));
    shared::ScriviIni(ini, kSezione, QStringLiteral("LAYOUTW"), QString::number(Width()));
    shared::ScriviIni(ini, kSezione, QStringLiteral("LAYOUTH"), QString::number(Height()));
}

void GesCambi::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

// Only the characters of a decimal number are typed anywhere in the window.
void GesCambi::Form_KeyPress(int& KeyAscii) { shared::SoloDecimali(KeyAscii); }

// ---- loading ----------------------------------------------------------------------------------

void GesCambi::Ricarica()
{
    // The order matters: the rates are read for the currencies in elenco_ and at the date in the
    // picker, and CaricaValute sets both.
    CaricaValute();
    CaricaCambi();
}

void GesCambi::CaricaValute()
{
    elenco_.clear();
    illeggibili_ = false;
    try {
        // Each currency starts with rate 0, no mark and no rate read; CaricaCambi then fills these
        // in.
        for (const ValutaElencata& v : ValuteElencate(true))
            elenco_.push_back({v.codice, v.descrizione, QStringLiteral("0"), shared::avvio.Spazio, v.nazione, {}});
    } catch (const dao::Error& e) {
        CambiIlleggibili(e);
    }
    // Row numbers kept from the previous list would point at other currencies, so both are reset.
    rigaCorrente_ = -1;
    rigaDestinazione_ = -1;
    // The proposed date: the latest of the rates in force today, else today; kept within the
    // picker's range.
    QStringList codici;
    for (const RigaValuta& r : elenco_)
        codici << r.codice;
    // Today is the value that remains if the search for a date fails.
    QDate proposta = shared::Oggi();
    try {
        proposta = DataCambiProposta(RsCambi, codici, shared::Oggi(), shared::avvio.DataIniziale);
    } catch (const dao::Error& e) {
        CambiIlleggibili(e);
    }
    // A date outside the picker's range is moved to the nearer limit: 31 December 1999 becomes 1
    // January 2000.
    proposta = std::clamp(proposta, PrimaData, UltimaData);
    caricamento_ = true;
    lbData.setValue(proposta);
    caricamento_ = false;
    Mostra();
}

void GesCambi::CaricaCambi()
{
    // Freshly read rates leave nothing to confirm. RIPRISTINA stays available only after a failed
    // read, as the way to try again.
    Stati(false, illeggibili_);
    // Loading rates also ends order mode, so its caption, label and buttons go back to their
    // normal state here.
    ordinamento_ = false;
    LbOrdina.setVisible(false);
    Cmdc[cmdOrdine].setCaption(QStringLiteral("&RIORDINA"));
    Cmdc[cmdOrdine].setEnabled(true);
    CmdValute.setEnabled(true);
    // The date is kept apart from the picker: Conferma writes at the date for which the rates on
    // screen were read.
    dataCambi_ = lbData.Value();
    // The catch stands outside the loop because CambiIlleggibili empties the very list the loop
    // walks through.
    try {
        for (RigaValuta& r : elenco_) {
            r.segno = shared::avvio.Spazio;
            const CambioTrovato c = CambioInVigore(RsCambi, r.codice, dataCambi_, shared::avvio.DataIniziale);
            r.cambio = c.trovato ? TestoCambio(c.cambio) : QStringLiteral("0");
            // The rate as read is kept beside its text, unrounded, for the comparison made when
            // confirming.
            r.mostrato = c;
        }
    } catch (const dao::Error& e) {
        CambiIlleggibili(e);
    }
    Mostra();
}

// Empties the list before showing the error, so nothing stale can be edited meanwhile. The grid is
// not rebuilt here: the loading methods that call this finish with Mostra.
void GesCambi::CambiIlleggibili(const dao::Error& e)
{
    // No rate is shown that was not read: the list goes, RIPRISTINA reads it again.
    elenco_.clear();
    illeggibili_ = true;
    rigaCorrente_ = -1;
    rigaDestinazione_ = -1;
    Stati(false, true);
    ErroreCambi(e);
}

// Rebuilds the whole grid from elenco_, giving each record its position in the list as identifier.
// Grid row and list index therefore coincide, and the other methods rely on this when they use a
// row number as an index.
void GesCambi::Mostra()
{
    std::vector<forms::DataGrid::Record> righe;
    righe.reserve(elenco_.size());
    for (size_t i = 0; i < elenco_.size(); ++i) {
        const RigaValuta& r = elenco_[i];
        righe.push_back({int(i), {r.codice, r.descrizione, r.cambio, r.segno, r.nazione}});
    }
    tdbgCambi.Rebind(std::move(righe));
}

void GesCambi::Stati(bool conferma, bool ripristina)
{
    Cmdc[cmdConferma].setEnabled(conferma);
    Cmdc[cmdRipristina].setEnabled(ripristina);
}

// ---- rates ------------------------------------------------------------------------------------

void GesCambi::CambioAggiornato(int col)
{
    const int riga = tdbgCambi.Row();
    if (col != ColonnaCambio || riga < 0 || riga >= NumeroValute())
        return;
    RigaValuta& r = elenco_[size_t(riga)];
    QString testo = tdbgCambi.Text(riga, col);
    if (shared::TrimSpazi(testo).isEmpty()) {
        testo = QStringLiteral("0");
    } else if (!shared::TestoNumerico(testo)) {
        // Refused at the cell: the rate it showed stays, with its mark.
        tdbgCambi.setCell(riga, ColonnaCambio, r.cambio);
        shared::messaggi.TestoMessaggio = QStringLiteral("CAMBIO ") + shared::TrimSpazi(r.codice) + QLatin1Char(' ') +
                                          shared::TrimSpazi(r.descrizione) + QStringLiteral("  '") + testo.trimmed() +
                                          QStringLiteral("'  NON NUMERICO");
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly + forms::vbExclamation, Caption());
        return;
    }
    const QString nuovo = TestoCambio(ValoreCambio(testo));
    // Both sides are compared after rounding to six decimals, so typing 1,5 over 1,500000 marks
    // nothing. Once set, the mark is not taken away here, even if the first rate is typed again.
    if (ValoreCambio(nuovo) != ValoreCambio(r.cambio)) {
        r.segno = QStringLiteral("M");
        Stati(true, true);
        // Saving an order ends with a full reload, which would drop rates not yet confirmed;
        // reordering is therefore blocked until they are.
        Cmdc[cmdOrdine].setEnabled(false);
    }
    r.cambio = nuovo;
    tdbgCambi.setCell(riga, ColonnaCambio, r.cambio);
    tdbgCambi.setCell(riga, 3, r.segno);
}

void GesCambi::Conferma()
{
    // Only rates above zero that carry the mark are sent, each with the rate read earlier, which
    // lets ScriviCambi find the rows changed in the meantime.
    std::vector<CambioDaScrivere> righe;
    for (const RigaValuta& r : elenco_) {
        const double cambio = ValoreCambio(r.cambio);
        if (cambio > 0 && r.segno == QLatin1String("M"))
            righe.push_back({r.codice, cambio, r.mostrato});
    }
    QStringList cambiati;
    std::optional<dao::Error> rifiuto;
    try {
        // There are three outcomes: an exception means the write was refused, a list with codes
        // names the currencies changed by someone else, and an empty list means the rates were
        // stored.
        cambiati = ScriviCambi(RsCambi, righe, dataCambi_, shared::avvio.DataIniziale);
    } catch (const dao::Error& e) {
        rifiuto = e;
    }
    if (rifiuto) {
        // Nothing written: the typed rates and their marks stay for another try.
        forms::MsgBox(QStringLiteral("Errore in aggiornamento cambi:\n") + QString::number(rifiuto->number()) +
                          QStringLiteral(": ") + rifiuto->description() + QStringLiteral("\nnessun cambio aggiornato!"),
                      forms::vbOKOnly + forms::vbCritical,
                      QStringLiteral("SARVEL - ERRORE N. ") + QString::number(shared::messaggi.NumeroErrore));
        return;
    }
    if (!cambiati.isEmpty()) {
        // Nothing written: the rates another user changed are shown as stored now, the other typed
        // rates keep their marks for another try.
        shared::AvvisoVariazione(shared::Variazione::Modificata,
                                 QStringLiteral("CAMBI DOGANALI ") + cambiati.join(QStringLiteral(", ")));
        RileggiCambi(cambiati);
        return;
    }
    for (RigaValuta& r : elenco_) {
        const double cambio = ValoreCambio(r.cambio);
        // The rate just written becomes the one last read. Since the mark stays, a later
        // confirmation sends this row again, and comparing it with the old rate would report the
        // user's own change as somebody else's.
        if (cambio > 0 && r.segno == QLatin1String("M"))
            r.mostrato = {true, cambio, dataCambi_};
    }
    // The marks stay until the next load.
    Stati(false, false);
    // With nothing left to confirm, the order of the currencies can be changed again.
    Cmdc[cmdOrdine].setEnabled(true);
    Mostra();
}

// Reads again only the currencies named, so the rates typed for the others survive. The loop still
// passes over every row, because the state of the buttons depends on the marks that remain.
void GesCambi::RileggiCambi(const QStringList& codici)
{
    bool segnati = false;
    bool letti = true;
    for (RigaValuta& r : elenco_) {
        // After one failed read no other is tried, so the error is shown once rather than for each
        // currency.
        if (letti && codici.contains(r.codice)) {
            try {
                const CambioTrovato c = CambioInVigore(RsCambi, r.codice, dataCambi_, shared::avvio.DataIniziale);
                r.cambio = c.trovato ? TestoCambio(c.cambio) : QStringLiteral("0");
                r.segno = shared::avvio.Spazio;
                r.mostrato = c;
            } catch (const dao::Error& e) {
                // The rates not read again keep what was typed and their marks.
                letti = false;
                ErroreCambi(e);
            }
        }
        segnati = segnati || r.segno == QLatin1String("M");
    }
    // Confirming and restoring make sense only while some row is marked; reordering is allowed
    // only when none is.
    Stati(segnati, segnati);
    Cmdc[cmdOrdine].setEnabled(!segnati);
    Mostra();
}

// Goes back to stored data for everything: the list, its order, the rates and also the date, which
// returns to the proposed one.
void GesCambi::Ripristina()
{
    LbOrdina.setVisible(false);
    Ricarica();
}

// ---- countries and deletion -----------------------------------------------------------------

void GesCambi::ApriNazioni(const QString& codice)
{
    shared::ricerche.CodiceRicerca = codice;
    MostraAggNazioni();
    // Back here the window is active again and reloads.
}

void GesCambi::CancellaValuta()
{
    // A press outside the rows leaves a negative row number, and in that case there is nothing to
    // delete.
    if (rigaCorrente_ < 0 || rigaCorrente_ >= NumeroValute())
        return;
    // The code is copied out of elenco_, so it stays valid even if the list is rebuilt while a
    // message is open.
    const QString codice = elenco_[size_t(rigaCorrente_)].codice;
    const QString contesto = QStringLiteral("NON CANCELLO ") + codice;
    try {
        // A currency still used by some country is not deleted: the message lists those countries
        // and the method ends before asking for confirmation.
        const std::vector<NazioneDellaValuta> nazioni = NazioniDellaValuta(codice);
        if (!nazioni.empty()) {
            QString testo = QStringLiteral("CODICE  '") + codice + QStringLiteral("'  NON CANCELLABILE, USATO DA: \n");
            for (const NazioneDellaValuta& n : nazioni)
                testo += n.codice + QStringLiteral(" - ") + n.descrizione + QLatin1Char('\n');
            forms::MsgBox(testo, forms::vbOKOnly);
            return;
        }
        // The second button, No, is the default, so pressing Enter by reflex deletes nothing.
        if (forms::MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CODICE  '") + codice +
                              QStringLiteral("'\nE DI TUTTI I SUOI CAMBI"),
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                          QStringLiteral("CANCELLAZIONE CODICE")) != forms::vbYes)
            return;
        // The namespace is needed: inside this method the plain name would mean the method itself.
        tables::CancellaValuta(codice);
    } catch (const dao::Error& e) {
        shared::MostraErroreRecord(QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"),
                                   contesto, e);
    }
    // Reached after a failed deletion too, so the list shows what the table really holds.
    Ricarica();
}

// ---- order ----------------------------------------------------------------------------------

void GesCambi::Ordine()
{
    // The same button has two roles: the first press starts order mode, the second saves. Starting
    // it touches no data.
    if (ordinamento_) {
        SalvaOrdine();
        return;
    }
    ordinamento_ = true;
    Cmdc[cmdOrdine].setCaption(QStringLiteral("&SALVA ORDINE"));
    LbOrdina.setVisible(true);
    // Restoring is the way out of order mode without saving, since it reloads the stored order.
    // The countries button is disabled because coming back from that window reloads the list and
    // would lose the rows already moved.
    Cmdc[cmdRipristina].setEnabled(true);
    CmdValute.setEnabled(false);
}

void GesCambi::SalvaOrdine()
{
    // The order to store is simply the sequence of the codes in elenco_, as the drops have left
    // it.
    QStringList codici;
    for (const RigaValuta& r : elenco_)
        codici << r.codice;
    try {
        ScriviOrdineValute(RsCambi, codici, shared::avvio.DataIniziale);
    } catch (const dao::Error& e) {
        // Rolled back: the order stays on screen, still to be saved.
        shared::MostraErroreUpdate(e, QStringLiteral("NON MEMORIZZO L'ORDINE DELLE VALUTE"));
        return;
    }
    // The reload also ends order mode, through CaricaCambi; after an error the method has already
    // returned and the mode stays on.
    Ricarica();
}

void GesCambi::Premuto(int Button, float X, float Y)
{
    if (Button != forms::vbLeftButton)
        return;
    const int riga = tdbgCambi.RowAt(Y);
    // Set even when the press falls outside the rows: the double click and the deletion check the
    // range and then do nothing.
    rigaCorrente_ = riga;
    if (!ordinamento_ || riga < 0 || tdbgCambi.ColAt(X) < 0)
        return;
    // Order mode: the row pressed is dragged.
    rigaDestinazione_ = riga;
    tdbgCambi.Drag();
}

void GesCambi::SopraRiga(int riga, bool sullaGriglia)
{
    // Outside the grid only the pointer changes; the last target row is kept.
    if (!sullaGriglia) {
        tdbgCambi.setDragPointer(forms::DataGrid::dragNoDrop);
        return;
    }
    rigaDestinazione_ = riga;
    if (riga >= 0)
        tdbgCambi.setDragPointer(forms::DataGrid::dragSizeNS);
}

void GesCambi::Rilascio(int riga)
{
    // A row dropped on itself needs no move, and the range check protects the erase below.
    if (rigaCorrente_ < 0 || rigaCorrente_ >= NumeroValute() || riga == rigaCorrente_)
        return;
    // A drop on the headings or below the last row puts the row first.
    const int destinazione = riga < 0 ? 0 : riga;
    // The row is copied before being erased, then inserted at the number of the row it was dropped
    // on. With A B C D, dropping A on C gives B C A D, and dropping D on B gives A D B C: either
    // way it ends at the target's position. Only the list on screen changes until SalvaOrdine
    // runs.
    RigaValuta spostata = elenco_[size_t(rigaCorrente_)];
    elenco_.erase(elenco_.begin() + rigaCorrente_);
    elenco_.insert(elenco_.begin() + destinazione, std::move(spostata));
    rigaCorrente_ = destinazione;
    rigaDestinazione_ = -1;
    Mostra();
}

void MostraGesCambi()
{
    // A table that did not open closes the window at its first activation.
    GesCambi f;
    f.Show(forms::vbModal);
}

} // namespace tables
