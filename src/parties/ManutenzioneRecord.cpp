/*
 * Carries the common behaviour of windows that maintain one row of a table by its code. A Membro
 * supplies the table, widths, captions and options, and derived windows fill in the fields, checks
 * and list lines. The user types or picks a code; the row is then shown or a new one begun, and
 * the code box is locked. Boxes are checked as they lose the focus, and an error can send it back.
 * Confirming writes the row against the copy last shown, so a change by another user is noticed.
 * Focus handlers share the current box, the expected box, and flags for commands and lookups.
 */
#include "parties/ManutenzioneRecord.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/ComandiRecord.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <QWidget>

namespace parties {

namespace {
// As long as " F4=Ricerca", which also has 11 characters, so it blanks that hint in the status
// bar.
const QString kUndiciSpazi = QString(11, QLatin1Char(' '));
constexpr int kAltezzaVoce = 305; // twips of a code-list entry
constexpr int kVersoCodice = -1;  // the focus is going back to the code box
} // namespace

// ---- the row's values ------------------------------------------------------------------------------

QString ValoriRiga::testo(const QString& campo) const
{
    // A null column reads as an empty text, so callers need not tell null from empty.
    const QVariant v = valore(campo);
    return v.isNull() ? QString() : v.toString();
}

// ---- the frame ---------------------------------------------------------------------------------------

ManutenzioneRecord::ManutenzioneRecord(const Membro& membro, const Disegno& d)
    : FinestraCodice(membro.nome, d.lcod, d.cod1, {d.indietro, d.annulla, d.avanti, d.conferma, d.elimina, d.uscita}),
      List1(*this, QStringLiteral("List1"), membro.elenco), membro_(membro),
      tasti_(shared::TastiFinestra(*this, 1, membro.caselle, [this](int i) -> forms::Control& { return Btxt[i]; })
                 .invio(membro.invio)
                 .proprie({// While a list is open Enter picks from it and it has every other key.
                           {shared::QualsiasiTasto, shared::QualsiasiShift,
                            [this](int KeyCode) {
                                // This entry matches any key and stands first, so with a list open
                                // neither F4 nor Up reaches its own entry below.
                                if (List1.Visible()) {
                                    if (KeyCode == forms::vbKeyReturn) {
                                        List1_Scelta();
                                        return shared::EsitoTasto::Preso;
                                    }
                                    return shared::EsitoTasto::AlControllo;
                                }
                                // The same rule for a list owned by the derived window: Enter
                                // stops here and other keys go to the control.
                                if (ListaPropria(KeyCode))
                                    return KeyCode == forms::vbKeyReturn ? shared::EsitoTasto::Preso
                                                                         : shared::EsitoTasto::AlControllo;
                                return shared::EsitoTasto::Prosegui;
                            }},
                           // F4 only while no list is open.
                           {forms::vbKeyF4, shared::QualsiasiShift,
                            [this](int) {
                                if (RicercaPermessa())
                                    RicercaCampo();
                                // F4 is consumed even when no lookup is allowed, so it does
                                // nothing else.
                                return shared::EsitoTasto::Preso;
                            }},
                           // From the code box Up goes nowhere (Down and Enter go to box 1).
                           {forms::vbKeyUp, shared::QualsiasiShift,
                            [this](int) {
                                if (tasti_.corrente() != 0)
                                    return shared::EsitoTasto::Prosegui;
                                shared::messaggi.NumeroErrore = 0;
                                return shared::EsitoTasto::Preso;
                            }}})
                 .fermata([this](int i) { return Fermata(i); })
                 .dopoPasso([] { shared::messaggi.NumeroErrore = 0; }))
{
    // 0 stands for the code box, which lies outside the range 1 to membro.caselle walked by the
    // key handler.
    tasti_.imposta(0);
    StileCodice();
    Move(0, 0, d.larghezza, d.altezza);
    Cod1.setMaxLength(membro.larghezzaCodice);
    List1.setFont(QStringLiteral("Courier New"), 9.75);
    List1.setVisible(false);

    Cod1.DblClick = [this] {
        if (RicercaPermessa())
            RicercaCampo();
    };
    Btxt.GotFocus = [this](int i) { Casella_GotFocus(i); };
    Btxt.LostFocus = [this](int i) { Casella_LostFocus(i); };
    List1.GotFocus = [this] { List1_GotFocus(); };
    List1.DblClick = [this] { List1_Scelta(); };
    // The list lives only while it has the focus: a pick or a click elsewhere hides it and ends
    // the lookup, so boxes are checked again.
    List1.LostFocus = [this] {
        List1.setVisible(false);
        ricercaInCorso_ = false;
    };
}

ManutenzioneRecord::~ManutenzioneRecord() = default;

// The background colour is more than looks: StatoCasella reads it back to decide whether to show
// the F4 hint.
void ManutenzioneRecord::StileCasella(forms::TextBox& t, bool ricerca)
{
    t.setFont(QStringLiteral("Courier New"), 9.75);
    t.showWholeLength(); // every place of the field shown
    t.setForeColor(shared::palette::TestoCasella);
    t.setBackColor(ricerca ? shared::avvio.ColoreRicerca : shared::palette::SfondoCasella);
}

forms::Label& ManutenzioneRecord::Etichetta(int i, const forms::Twips& posto, const QString& testo)
{
    forms::Label& l = Ldesc.add(i, posto, testo);
    l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    l.setFontBold(true);
    l.setBackStyle(0);
    return l;
}

// Call it once the boxes from 1 to membro_.caselle exist. Extra controls go between the boxes and
// the commands: with 3 boxes and one extra, the code box gets index 0, the boxes 1 to 3, the extra
// 4 and CONFERMA 5.
void ManutenzioneRecord::OrdinaTab(const std::vector<forms::Control*>& altri)
{
    std::vector<forms::Control*> ordine{&Cod1};
    for (int i = 1; i <= membro_.caselle; ++i)
        ordine.push_back(&Btxt[i]);
    ordine.insert(ordine.end(), altri.begin(), altri.end());
    for (forms::Control* c :
         {static_cast<forms::Control*>(&Cmdv[cmdvConferma]), static_cast<forms::Control*>(&Cmdv[cmdvElimina]),
          static_cast<forms::Control*>(&Cmdv[cmdvUscita]), static_cast<forms::Control*>(&Cmdv[cmdvAnnulla]),
          static_cast<forms::Control*>(&Muoviti[muovitiIndietro]),
          static_cast<forms::Control*>(&Muoviti[muovitiAvanti]), static_cast<forms::Control*>(&List1)})
        ordine.push_back(c);
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k]->setTabIndex(int(k));
}

// ---- load and unload -------------------------------------------------------------------------------

bool ManutenzioneRecord::ApriTabella()
{
    // The database comes from a function asked at opening time; a Membro without one passes a null
    // database.
    return ApriTabellaCodici(membro_.database ? membro_.database() : nullptr, membro_.tabella, membro_.indice,
                             membro_.titoloApertura);
}

// Stops at the first step that fails. AllaCarica lets the derived window refuse the load after the
// table is open but before the state and the boxes are reset.
void ManutenzioneRecord::Form_Load()
{
    setKeyPreview(true);
    shared::PosizionaMaschera(*this, nullptr, 0);
    if (!ApriTabella())
        return;
    shared::ricerche.FlagAggiornamento = true;
    if (!AllaCarica())
        return;
    comandoPremuto_ = false;
    ricercaInCorso_ = false;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(0);
    List1.setVisible(false);
    PulisciCampi();
}

// ---- the code box --------------------------------------------------------------------------------

void ManutenzioneRecord::AggiornaTotale() { shared::MostraTotale(StatusBar1, totaleRecord_); }

void ManutenzioneRecord::Cod1_GotFocus()
{
    // Reaching the code box ends the way back started by TornaAlCodice, and box events count
    // again.
    if (fuocoAtteso_ == kVersoCodice)
        fuocoAtteso_ = 0;
    tasti_.imposta(0);
    setCaption(membro_.didascaliaInattiva);
    std::optional<qint32> totale;
    // The total comes either from the table's own count or, where the Membro asks for it, from
    // counting the rows whose key is above avvio.Spazio, the same range that ElencoCodici lists.
    if (!membro_.contaLeggendo) {
        totale = tabella_.Totale();
    } else {
        totale = tabella_.Conta(QStringLiteral(">"), {shared::avvio.Spazio});
    }
    CodiceInFuoco(totale, membro_.statoCodice);
}

ManutenzioneRecord::TestiCodice ManutenzioneRecord::TestiDelCodice() const
{
    TestiCodice t;
    t.statoDopoCodice = membro_.statoDopoCodice;
    t.codiceVuoto = membro_.codiceVuoto;
    t.codiceNuovo = membro_.codiceNuovo;
    t.inserimento = membro_.didascaliaInserimento;
    t.cancellazione = membro_.cancellazione;
    t.titoliConNumero = membro_.titoliConNumero;
    return t;
}

void ManutenzioneRecord::CodiceLasciato()
{
    if (membro_.pulisciLasciandoCodice)
        PulisciCampi();
}

void ManutenzioneRecord::NuovoCodice()
{
    Btxt[1].setText(QString());
    // Locked while the new row is typed, because ScriviRiga takes the key from this box at
    // confirmation.
    Cod1.setEnabled(false);
}

// Back to the code box: the box the user was going to is only passed on the way.
void ManutenzioneRecord::TornaAlCodice()
{
    // Set before the focus moves. -1 matches no box, so Casella_GotFocus and Casella_LostFocus
    // ignore whatever is passed on the way.
    fuocoAtteso_ = kVersoCodice;
    Cod1.SetFocus();
}

void ManutenzioneRecord::MostraRecord()
{
    Comandi(true, true, true);
    MostraCampi(ValoriRiga(tabella_.Riga()));
    setCaption(membro_.didascaliaVariazione);
    // The code is locked while its row is shown, so the key written cannot drift from the row on
    // screen.
    Cod1.setEnabled(false);
}

void ManutenzioneRecord::PulisciCampi()
{
    for (int i = 1; i <= membro_.caselle; ++i)
        shared::PulisciCampo(Btxt[i]);
    // Lets the derived window clear what it shows outside the numbered boxes.
    PulisciAltro();
}

// ---- the boxes ---------------------------------------------------------------------------------

QString ManutenzioneRecord::StatoCasella(int i) const
{
    // Goes by the colour set in StileCasella, so a box repainted later changes its hint too.
    return Btxt[i].BackColor() == shared::avvio.ColoreRicerca ? QStringLiteral(" F4=Ricerca") : kUndiciSpazi;
}

void ManutenzioneRecord::Casella_GotFocus(int i)
{
    if (fuocoAtteso_ != 0) {
        // On the way back to the box in error: a box passed on the way is not taken as current.
        if (i != fuocoAtteso_)
            return;
        fuocoAtteso_ = 0;
    }
    // While a command or an error message is in progress, gaining the focus does not make a box
    // current or clear the error.
    if (comandoPremuto_)
        return;
    ricercaInCorso_ = false;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(i);
    Scorrimento(false);
    StatusBar1.setPanelText(1, StatoCasella(i));
    AggiornaTotale();
    shared::SelezionaTesto(Btxt[i]);
}

void ManutenzioneRecord::Casella_LostFocus(int i)
{
    // The flag is used up here: it spares the box being left one check, and the next loss of focus
    // is checked again.
    if (comandoPremuto_) {
        comandoPremuto_ = false;
        return;
    }
    auto& m = shared::messaggi;
    // A pending error blocks further checks until a box takes the focus and clears it, so one
    // mistake does not bring a chain of messages.
    if (fuocoAtteso_ != 0 || ricercaInCorso_ || m.NumeroErrore > 0)
        return;
    m.NumeroErrore = ControllaCampo(i).errore;
    if (m.NumeroErrore <= 0)
        return;
    // Raised around the message so that focus changes caused by the message box are not taken for
    // steps of the user.
    comandoPremuto_ = true;
    MostraErrore();
    comandoPremuto_ = false;
    // The order matters: FuocoAlloErrore decides first whether the error belongs to a box, and
    // only then is its number used as an index. If the box cannot take the focus, the focus stays
    // where the user went.
    if (FuocoAlloErrore(m.NumeroErrore) && Btxt[m.NumeroErrore].canFocus()) {
        fuocoAtteso_ = m.NumeroErrore;
        Btxt[fuocoAtteso_].SetFocus();
    }
}

void ManutenzioneRecord::MostraErrore()
{
    auto& m = shared::messaggi;
    m.RispostaMsgBox = forms::MsgBox(TestoErrore(m.NumeroErrore), forms::vbOKOnly + forms::vbCritical,
                                     QStringLiteral("SARVEL - ERRORE N. ") + QString::number(m.NumeroErrore));
}

// ---- keys ---------------------------------------------------------------------------------------

void ManutenzioneRecord::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void ManutenzioneRecord::Form_KeyPress(int& KeyAscii)
{
    // Form_KeyDown has already dealt with Enter, so its character is dropped before it reaches a
    // control.
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0;
        return;
    }
    if (ActiveControl() == &Cod1) {
        shared::Maiuscolo(KeyAscii);
        return;
    }
    const int i = tasti_.corrente();
    // Filters only when the current box really has the focus; keys typed in a list or on a button
    // pass untouched.
    if (i < 1 || i > membro_.caselle || ActiveControl() != &Btxt[i])
        return;
    // Filtering comes first and may change KeyAscii, so AvanzaCampo works on the key that is left.
    shared::FiltraTasto(TipoTasti(i), KeyAscii, Btxt[i]);
    if (Avanza(i))
        shared::AvanzaCampo(Btxt[i], KeyAscii);
}

// ---- the code list -----------------------------------------------------------------------------------

void ManutenzioneRecord::RicercaCampo()
{
    if (tasti_.corrente() != 0) {
        RicercaCasella(tasti_.corrente());
        return;
    }
    ElencoCodici();
}

void ManutenzioneRecord::ElencoCodici()
{
    auto& r = shared::ricerche;
    // Raised before the list takes the focus, so leaving a box for it starts no check.
    ricercaInCorso_ = true;
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    r.CodiceRicerca = shared::TrimSpazi(Cod1.Text());
    const int lunghezza = int(r.CodiceRicerca.size());
    QStringList righe;
    rigaElenco_ = 0;
    int contatore = 0;
    for (const shared::RigaTabella& letta : tabella_.Elenco(QStringLiteral(">"), {shared::avvio.Spazio})) {
        const ValoriRiga riga(letta);
        ++contatore;
        const QString codice = shared::TestoFisso(riga.testo(membro_.campoChiave), membro_.larghezzaElenco);
        // The search does not stop at the first match, so the last row that begins with the typed
        // text is kept. With "A" typed and the codes A1, A2, B1, rigaElenco_ ends as 2, counted
        // from 1; 0 means no match.
        if (!membro_.elencoPerVoci && lunghezza > 0 && codice.left(lunghezza) == r.CodiceRicerca)
            rigaElenco_ = contatore;
        righe << RigaElenco(riga);
    }
    List1.Clear();
    for (const QString& riga : righe)
        List1.AddItem(riga);
    if (membro_.elencoPerVoci) {
        // As tall as its entries and one more, within the window.
        const int massimo = ScaleHeight() - List1.Top() - StatusBar1.Height();
        // Three entries ask for 4 * 305 = 1220 twips, cut to the room above the status bar but
        // never below one entry.
        List1.setHeight(std::max(kAltezzaVoce, std::min((List1.ListCount() + 1) * kAltezzaVoce, massimo)));
    }
    List1.setVisible(true);
    List1.SetFocus();
}

void ManutenzioneRecord::List1_GotFocus()
{
    if (membro_.elencoPerVoci)
        List1.setListIndex(List1.ListCount() > 0 ? 0 : -1);
    else
        List1.setListIndex(rigaElenco_ - 1);
}

void ManutenzioneRecord::List1_Scelta()
{
    Cod1.setText(shared::avvio.Spazio);
    // The code is cut from the start of the line, so RigaElenco must begin each line with the
    // code, padded to its width.
    if (List1.ListIndex() >= 0)
        Cod1.setText(List1.List(List1.ListIndex()).left(membro_.larghezzaCodice));
    Cod1.SetFocus();
    // The Tab leaves the code box as the user would, so a picked code takes the same path as a
    // typed one.
    forms::SendKeys(QStringLiteral("{TAB}"));
}

// ---- browsing and commands ----------------------------------------------------------------------

void ManutenzioneRecord::Conferma()
{
    if (!tabella_.Aperta() || !PrimaDiConfermare())
        return;
    // Under this option an empty box is written as avvio.Spazio instead of an empty text.
    if (membro_.passaErrori)
        for (int i = 1; i <= membro_.caselle; ++i)
            if (shared::TrimSpazi(Btxt[i].Text()).isEmpty())
                Btxt[i].setText(shared::avvio.Spazio);
    shared::Variazione variazione = shared::Variazione::Nessuna;
    // Two outcomes come back: the error, and in variazione whether the row had changed since it
    // was shown. The change is looked at first, because the row on screen is then out of date.
    const shared::Errore errore = ScriviRiga(variazione);
    // Another user changed the row since it was shown: told, and the stored row shown.
    if (variazione != shared::Variazione::Nessuna) {
        shared::AvvisoVariazione(variazione, membro_.contesto);
        MostraRigaAttuale();
        return;
    }
    // A refused write keeps what the user typed, so that CONFERMA can be pressed again.
    if (shared::MostraRapporto(errore) != 0)
        return;
    FineComando();
}

// The values are asked for through a function because they may differ between a new row and an
// existing one. mostrata_ is the copy that the stored row is compared with.
shared::Errore ManutenzioneRecord::ScriviRiga(shared::Variazione& variazione)
{
    const QString codice = Cod1.Text();
    // Branches and operators pass over a step that fails and let the update decide; the EDI
    // authorisations end the write at the first refusal. A row another program holds is reported
    // by the box of the step refused, with the holder named, not by a follow-on error.
    return tabella_.ScriviRiga(
        {codice}, membro_.campoChiave, [this](bool nuovo) -> shared::RigaTabella { return ValoriDaScrivere(nuovo); },
        membro_.contesto, &mostrata_, variazione,
        membro_.passaErrori ? shared::Scrittura::Tollerante : shared::Scrittura::Rigorosa);
}

// Builds the Membro from a name in three Italian forms, as the delete question needs the one with
// its preposition. With plurale "FILIALI" the idle caption is "GESTIONE FILIALI". The number of
// boxes, the list name and the Enter rule are not set here and are left to the caller.
ManutenzioneRecord::Membro ManutenzioneRecord::MembroAnagrafico(const QString& nome, const QString& tabella,
                                                                const QString& campoChiave, int larghezzaCodice,
                                                                const QString& plurale, const QString& singolare,
                                                                const QString& delSingolare)
{
    Membro m;
    m.nome = nome;
    m.tabella = tabella;
    m.indice = QStringLiteral("PrimaryKey");
    m.campoChiave = campoChiave;
    // A function and not a value, so the database is the one in use when the table is opened, not
    // when the Membro was built.
    m.database = [] { return shared::avvio.DbCompleto; };
    m.larghezzaCodice = larghezzaCodice;
    m.larghezzaElenco = larghezzaCodice;
    m.didascaliaInattiva = QStringLiteral("GESTIONE ") + plurale;
    m.didascaliaInserimento = QStringLiteral("INSERIMENTO ") + singolare;
    m.didascaliaVariazione = QStringLiteral("VARIAZIONE ") + singolare;
    m.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA ") + plurale;
    m.codiceVuoto = QStringLiteral("INDICARE UN CODICE ") + singolare;
    m.codiceNuovo = QStringLiteral("CODICE ") + singolare + QStringLiteral(" INESISTENTE: INSERISCI");
    m.cancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE ") + delSingolare;
    m.contesto = QStringLiteral("NON AGGIORNO LA TABELLA ") + plurale;
    m.statoCodice = QStringLiteral(" F4=Ricerca");
    m.statoDopoCodice = QString(11, QLatin1Char(' '));
    return m;
}

} // namespace parties
