/*
 * Shows the modal window where the user picks what to print of a declaration and how (print, view,
 * send, renumber), then runs the chosen sheets and clears up their files. MostraStampaBolla
 * rereads the header row, shows PrintBol, and acts on the LavoroStampa the window filled in.
 * Form_Load fits the options and buttons to the declaration. Command1_Click turns the button into
 * ModoStampa, opens the tables and prints the base sheet before the complementary ones. The
 * option, departure time and renumber flag live in stampaBolla, which other code reads through
 * ScelteStampaBolla.
 */
#include "printing/PrintBol.h"
#include "printing/VediDoc.h"

#include "platform/dao_values/dao_values.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "printing/dati/BollaInUso.h"
#include "printing/Complementari.h"
#include "printing/FoglioBase.h"
#include "shared/accesso/Posizione.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace printing {

namespace {

// The caption Option1_Click gives the fifth option when another one is chosen; while the fifth is
// chosen it labels the time boxes instead.
const QString kPreavviso = QStringLiteral("PREAVVISO");

// It outlives the window, so the choices can still be read after PrintBol is destroyed.
// OrarioPartenza is written only when option 5 is printed; with another option it keeps its
// earlier value.
StampaBolla stampaBolla;
SARVEL_STATO(stampaBolla);

// The two time boxes described once: the constructor creates them from this table, the key filter
// asks it which keys they take, and Txt_LostFocus runs its checks.
const CaselleOrario& Caselle()
{
    // Binds the box into the check, so that one ControllaOrario serves both hours and minutes with
    // their own limit.
    auto controllo = [](CasellaOrario casella) {
        return [casella](const CaselleOrario::Testi& t) { return ControllaOrario(casella, t); };
    };
    static const CaselleOrario caselle({
        {cOra, {1935, 2460, 465, 375}, 2, shared::TastiNumeri, false, nullptr, nullptr, controllo(cOra)},
        {cMinuti, {2445, 2460, 465, 375}, 2, shared::TastiNumeri, false, nullptr, nullptr, controllo(cMinuti)},
    });
    return caselle;
}

// The box's number as the program reads it: 0 when blank or not a number.
int Valore(const QString& testo)
{
    // n must start at 0: the result of LeggiNumero is not tested, so this is what an unreadable
    // text yields.
    double n = 0;
    shared::LeggiNumero(shared::NullNum(testo), n);
    return int(std::nearbyint(n));
}

} // namespace

// Handed out as const: the choices are changed only by the window's own handlers.
const StampaBolla& ScelteStampaBolla() { return stampaBolla; }

// The error code is the index of the box itself, which TestoErroreOrario turns into its message; 0
// means accepted. Hours 23 gives 0 and 24 gives cOra; minutes 59 gives 0 and 60 gives cMinuti. A
// blank box reads as 0 and passes, since a missing time is caught later by OrarioDaCaselle.
shared::EsitoCasella ControllaOrario(CasellaOrario casella, const CaselleOrario::Testi& testi)
{
    const int valore = Valore(testi[casella]);
    const int limite = casella == cOra ? 24 : 60;
    return {valore >= limite ? int(casella) : 0, QString()};
}

// Expects a code from a failed ControllaOrario: whatever is not cOra gets the minutes message, 0
// included.
QString TestoErroreOrario(int errore)
{
    return errore == cOra ? QStringLiteral("ORA PREVISTA PARTENZA ERRATA")
                          : QStringLiteral("MINUTI PREVISTA PARTENZA ERRATI");
}

// Builds up to two paragraphs, one for characters printed as "?" and one for those left blank,
// with an empty line between them when both are there. With both lists empty the text is empty, so
// the caller tests them before showing it.
QString TestoSenzaLettera(const QStringList& caratteri, const QStringList& senzaFont, const QStringList& dove)
{
    const auto elenco = [](const QStringList& c) {
        // Keeps the message box to a readable size: of 23 characters the first 20 are shown,
        // followed by " ...". The min is needed because first() must not be asked for more items
        // than the list holds.
        constexpr qsizetype kMostrati = 20;
        QString e = c.first(std::min(c.size(), kMostrati)).join(QLatin1Char(' '));
        if (c.size() > kMostrati)
            e += QStringLiteral(" ...");
        return e;
    };
    QStringList parti;
    if (!caratteri.isEmpty())
        parti << QStringLiteral("ATTENZIONE: NEL FILE DI STAMPA I CARATTERI\n") + elenco(caratteri) +
                     QStringLiteral("\nSONO STAMPATI COME \"?\" (NESSUNA LETTERA SIMILE)");
    if (!senzaFont.isEmpty())
        parti << QStringLiteral("ATTENZIONE: ") +
                     (dove.isEmpty() ? QStringLiteral("NELLA STAMPA") : dove.join(QStringLiteral(" E "))) +
                     QStringLiteral(" I CARATTERI\n") + elenco(senzaFont) +
                     QStringLiteral("\nRESTANO IN BIANCO (NESSUN CARATTERE INSTALLATO LI DISEGNA)");
    return parti.join(QStringLiteral("\n\n"));
}

// Gives the time as "hh:mm", each part padded to two digits: 9 and 5 become "09:05", a blank hour
// with 30 becomes "00:30". Both parts at 0 count as no time given, so a typed 00:00 reads the same
// as two blank boxes. The upper limits are not tested here; that is done as each box loses the
// focus.
std::optional<QString> OrarioDaCaselle(const CaselleOrario::Testi& testi)
{
    const int ora = Valore(testi[cOra]);
    const int minuti = Valore(testi[cMinuti]);
    if (ora == 0 && minuti == 0)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(ora, 2, 10, QLatin1Char('0')).arg(minuti, 2, 10, QLatin1Char('0'));
}

// The window keeps references to the print and its model, so the LavoroStampa must outlive it. The
// key handler tasti_ covers only the range cOra to cMinuti, and passes over a box that is hidden.
PrintBol::PrintBol(LavoroStampa& lavoro)
    : Form(QStringLiteral("PrintBol")), modello_(lavoro.aperto.modello), aperto_(lavoro.aperto), lavoro_(lavoro),
      tasti_(shared::TastiFinestra(*this, cOra, cMinuti, [this](int i) -> forms::Control& { return Txt[i]; })
                 .invio(shared::Invio::UltimaTab)
                 .fermata([this](int i) { return Txt[i].Visible(); })
                 .filtro([](int i) { return Caselle().tasti(i); })
                 // The box keys act only in the time boxes; elsewhere the controls have them.
                 .proprie({{shared::QualsiasiTasto, shared::QualsiasiShift, [this](int) {
                                return SuOrario() ? shared::EsitoTasto::Prosegui : shared::EsitoTasto::AlControllo;
                            }}}))
{
    setCaption(QStringLiteral("STAMPA BOLLA"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 5250, 3570);

    static const char* const opzioni[] = {"MODELLO BASE", "COMPLEMENTARI", "STAMPA UNICA", "STAMPA DOC", "PREAVVISO"};
    // Rows are 450 apart, so the fifth option starts at 180 + 4 * 450 = 1980 and ends at 2355,
    // just above the time boxes at 2460 that belong to it.
    for (int i = 1; i <= 5; ++i) {
        forms::OptionButton& o =
            Option1.add(i, {150, 180 + (i - 1) * 450, 2760, 375}, QString::fromLatin1(opzioni[i - 1]));
        o.setFont(QStringLiteral("MS Sans Serif"), 9.75);
        o.setFontBold(true);
    }
    Caselle().crea(Txt, [](forms::TextBox& t, const CaselleOrario::Riga&) {
        t.setFont(QStringLiteral("Courier New"), 11.25);
        t.setAlignment(forms::vbRightJustify);
    });

    // One column, top to bottom: INVIA, STAMPA, VISUALIZZA, RISTAMPA, RINUMERA, USCITA.
    struct Pulsante {
        int indice;
        const char* testo;
    };
    // The position in this list sets only the place on screen; the index is what Command1_Click
    // switches on. Reordering the rows therefore moves the buttons without changing what they do,
    // but TabOrder below must follow.
    static const Pulsante pulsanti[] = {{cmdInvia, "&INVIA"},           {cmdStampa, "&STAMPA"},
                                        {cmdVisualizza, "&VISUALIZZA"}, {cmdRistampa, "&RISTAMPA"},
                                        {cmdRinumera, "RI&NUMERA"},     {cmdUscita, "&USCITA"}};
    for (int r = 0; r < 6; ++r) {
        forms::CommandButton& b =
            Command1.add(pulsanti[r].indice, {3225, 120 + r * 495, 1875, 435}, QString::fromLatin1(pulsanti[r].testo));
        b.setFont(QStringLiteral("MS Sans Serif"), 9.75);
        b.setFontBold(true);
    }
    TabOrder({&Option1[1], &Option1[2], &Option1[3], &Option1[4], &Option1[5], &Txt[cOra], &Txt[cMinuti],
              &Command1[cmdInvia], &Command1[cmdStampa], &Command1[cmdVisualizza], &Command1[cmdRistampa],
              &Command1[cmdRinumera], &Command1[cmdUscita]});

    Option1.Click = [this](int i) { Option1_Click(i); };
    Option1.GotFocus = [this](int i) { Option1_GotFocus(i); };
    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Command1.Click = [this](int i) { Command1_Click(i); };
}

PrintBol::~PrintBol() = default;

// The active control is only compared, never dereferenced, so with no control active the answer is
// simply false.
bool PrintBol::SuOrario() const
{
    const forms::Control* c = ActiveControl();
    return c == &Txt[cOra] || c == &Txt[cMinuti];
}

void PrintBol::Form_Load()
{
    // Lets the form see the keys before the control that has the focus; Form_KeyDown and
    // Form_KeyPress rely on it.
    setKeyPreview(true);
    // Places the window half the main window's width to the right and 41% of its height down.
    // Without a main window it stays at 0, 0, where the constructor put it.
    if (forms::Form* principale = forms::startupForm())
        Move(principale->Left() + shared::finestre.LarghezzaPrincipale / 2,
             principale->Top() + int(std::lround(0.41 * shared::finestre.AltezzaPrincipale)));
    // The print opens the model's tables afresh.
    model::ChiudiTabArticoli(aperto_.tabelle);
    model::ChiudiTabTributi(aperto_.tabelle);
    model::ChiudiTabDocAll(aperto_.tabelle);

    // Zeroed so that the test below can tell whether setting option 1 has already raised its
    // Click. If it has not, the handler is called by hand, and the choice and the screen agree
    // either way.
    stampaBolla.OpzioneStampa = 0;
    Txt[cOra].setVisible(false);
    Txt[cMinuti].setVisible(false);
    Option1[1].setValue(true);
    if (stampaBolla.OpzioneStampa != 1)
        Option1_Click(1);

    const model::RecordTestata& t = modello_.Testata;
    const QString titolo = QStringLiteral("STAMPA BOLLA ") + QString::number(modello_.ChiaveModello);
    // "U" is the mark Command1_Click puts on the header when a print starts. With it the window
    // offers RISTAMPA, RINUMERA and RE&INVIA; without it, STAMPA and INVIA.
    const bool elaborata = t.BolCumulativa == QLatin1String("U");
    if (!elaborata) {
        setCaption(titolo);
        Command1[cmdInvia].setCaption(QStringLiteral("&INVIA"));
    } else {
        setCaption(titolo + QStringLiteral("  del  ") + shared::TestoData(t.BolDataAccettazione));
        Command1[cmdInvia].setCaption(QStringLiteral("RE&INVIA"));
    }
    Command1[cmdStampa].setVisible(!elaborata);
    Command1[cmdRistampa].setVisible(elaborata);
    Command1[cmdRinumera].setVisible(elaborata);

    // The articles of the stored header row.
    const double articoli = ArticoliMemorizzati(aperto_.tabelle, aperto_.NumeroArticoli);
    // Options 2 and 3 are the ones that print the complementary sheets, and they need at least two
    // articles: with one article both go blank and cannot be chosen.
    if (articoli < 2) {
        for (int i : {2, 3}) {
            Option1[i].setCaption(QString());
            Option1[i].setEnabled(false);
        }
    }
    const QString documento = shared::TrimSpazi(modello_.CodiceDocumentoTestata);
    Option1[4].setEnabled(!documento.isEmpty());
    Option1[4].setCaption(documento.isEmpty() ? QString() : QStringLiteral("STAMPA ") + t.BolDocCod);
    Command1[cmdInvia].setVisible(!modello_.UtenteEdi.isEmpty());
    if (t.BolDFS.str() != QLatin1String("S")) {
        Option1[5].setCaption(QString());
        Option1[5].setEnabled(false);
    }
}

// Only a close from outside is reset. The Unload that ends Command1_Click must leave ModoStampa
// and FileCreati as they are, because MostraStampaBolla reads them once the window is gone.
void PrintBol::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No control box: a close from outside leaves as USCITA does, printing nothing.
    if (UnloadMode == forms::vbFormControlMenu) {
        stampaBolla.Rinumera = false;
        shared::messaggi.NumeroErrore = 1;
        lavoro_.ModoStampa = QStringLiteral(" ");
        lavoro_.FileCreati.clear();
        lavoro_.FileSegnati.clear(); // nothing is deleted: the files stay, the user's
        lavoro_.FileScritti.clear();
    }
}

// Closes the tables Command1_Click opened for the print.
void PrintBol::Form_Unload(int&)
{
    model::ChiudiTabArticoli(aperto_.tabelle);
    model::ChiudiTabTributi(aperto_.tabelle);
    model::ChiudiTabDocAll(aperto_.tabelle);
}

void PrintBol::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void PrintBol::Form_KeyPress(int& KeyAscii)
{
    // The handler still holds the box set by the last Txt_GotFocus, so without this test its
    // filter would also act on keys typed on an option or a button.
    if (SuOrario())
        tasti_.KeyPress(KeyAscii);
}

void PrintBol::Option1_Click(int i)
{
    stampaBolla.OpzioneStampa = i;
    const bool preavviso = i == 5;
    Option1[5].setCaption(preavviso ? QStringLiteral("Ora prevista part.") : kPreavviso);
    Txt[cOra].setVisible(preavviso);
    Txt[cMinuti].setVisible(preavviso);
    // The focus moves only after the boxes have been made visible, as a hidden control cannot take
    // it.
    if (preavviso)
        Txt[cOra].SetFocus();
}

// Option 3 makes two kinds of sheet in one print, while the viewer is opened on FileStampa alone,
// the file of the last sheet; VISUALIZZA is hidden for it.
void PrintBol::Option1_GotFocus(int i) { Command1[cmdVisualizza].setVisible(i != 3); }

void PrintBol::Txt_GotFocus(int i)
{
    // Tells the key handler which box the following keys belong to.
    tasti_.imposta(i);
    shared::SelezionaTesto(Txt[i]);
}

// An hour of 24 or a minute of 60 brings up its message and the focus goes back to the same box,
// so the user corrects it before going on.
void PrintBol::Txt_LostFocus(int i)
{
    const shared::EsitoCasella esito = Caselle().controlla(i, Caselle().testi(Txt));
    if (!esito)
        return;
    shared::messaggi.RispostaMsgBox = forms::MsgBox(TestoErroreOrario(esito.errore), forms::vbOKOnly);
    Txt[i].SetFocus();
}

void PrintBol::Command1_Click(int i)
{
    auto& s = stampaBolla;
    QString& modo = lavoro_.ModoStampa;
    s.Rinumera = false;
    // Stands for "nothing printed" until the needed tables are open; leaving by USCITA, a missing
    // time or a table that stays closed keeps it at 1.
    shared::messaggi.NumeroErrore = 1;
    switch (i) {
    case cmdStampa:
    case cmdRistampa: modo = QStringLiteral("S"); break;
    case cmdRinumera:
        modo = QStringLiteral("S");
        s.Rinumera = true;
        break;
    case cmdVisualizza: modo = QStringLiteral("V"); break;
    case cmdInvia: modo = QStringLiteral("I"); break;
    default: modo = QStringLiteral(" "); break;
    }
    // What an earlier press left is dropped, so the clean-up in MostraStampaBolla and the notices
    // concern this print only.
    lavoro_.FileCreati.clear();
    lavoro_.FileSegnati.clear();
    lavoro_.FileScritti.clear();
    lavoro_.SenzaLettera.clear();
    lavoro_.SenzaFont.clear();
    lavoro_.SenzaFontDove.clear();
    lavoro_.Carte.clear();
    if (i > 0) {
        if (s.OpzioneStampa == 5) {
            const std::optional<QString> orario = OrarioDaCaselle(Caselle().testi(Txt));
            // The window stays open for the time to be typed. No table has been opened yet, and
            // the next press sets the mode and the lists anew.
            if (!orario) {
                shared::messaggi.RispostaMsgBox =
                    forms::MsgBox(QStringLiteral("ORA PREVISTA PARTENZA NON INDICATA"), forms::vbOKOnly);
                Txt[cOra].SetFocus();
                return;
            }
            s.OrarioPartenza = *orario;
        }
        aperto_.StatoModello = 2;
        auto& tab = aperto_.tabelle;
        // A table that cannot be opened says so (Retry/Cancel); cancelled, nothing is printed.
        shared::ApriConRiprova([&tab] { return model::ApriTabArticoli(tab); });
        // The sheets are printed only with both the articles and the TabTributi table open;
        // otherwise the window closes with NumeroErrore still 1.
        if (tab.TabArticoliAperta) {
            shared::ApriConRiprova([&tab] { return model::ApriTabDocAll(tab); });
            shared::ApriConRiprova([&tab] { return model::ApriTabTributi(tab); });
            if (tab.TabTributiAperta) {
                shared::messaggi.NumeroErrore = 0;
                modello_.Testata.BolCumulativa = QStringLiteral("U");
                // The documents of options 4 and 5 have no sheet: their choice is only kept.
                lavoro_.motore.ErroreFileStampa = 0;
                // Reset here and not left to the base sheet: with option 2 that sheet does not
                // run, and a refusal kept from an earlier print would stop the complementary ones.
                lavoro_.Rifiutata = false;
                const TieniAbbinamenti abbinamenti(lavoro_); // one open for both sheets
                try {
                    if (s.OpzioneStampa == 1 || s.OpzioneStampa == 3)
                        StampaModelloBase(lavoro_);
                    // A base sheet whose file could not be written whole, or refused at its
                    // numbering, ends the print.
                    if ((s.OpzioneStampa == 2 || s.OpzioneStampa == 3) && !lavoro_.motore.ErroreFileStampa &&
                        !lavoro_.Rifiutata)
                        StampaComplementari(lavoro_);
                } catch (const std::exception&) {
                    // A print refused on its way (a busy database): nothing of it stays open or
                    // on disk, and the error goes on to its message.
                    AbbandonaStampa(lavoro_);
                    // Passing the error on skips the notices and the Unload below; the pairing
                    // table is closed by its guard as the block is left.
                    throw;
                }
                ScartaFileStampa(lavoro_); // a sheet that stopped with its file still open
                DiciCarte(lavoro_);
                // The characters are mentioned only if a print file was made; with FileCreati
                // empty there is no output for the notice to describe.
                if (!lavoro_.FileCreati.isEmpty() && (!lavoro_.SenzaLettera.isEmpty() || !lavoro_.SenzaFont.isEmpty()))
                    shared::messaggi.RispostaMsgBox =
                        forms::MsgBox(TestoSenzaLettera(lavoro_.SenzaLettera, lavoro_.SenzaFont, lavoro_.SenzaFontDove),
                                      forms::vbOKOnly + forms::vbExclamation);
            }
        }
    }
    Unload();
}

// The print lives exactly as long as this call: window, viewer and deletion of the files all
// finish before it is destroyed.
void MostraStampaBolla(model::ModelloAperto& aperto)
{
    LavoroStampa lavoro{aperto};
    MostraStampaBolla(lavoro);
}

void MostraStampaBolla(LavoroStampa& lavoro)
{
    model::ModelloAperto& aperto = lavoro.aperto;
    // The header row as stored, with its catalogue entry: the EDI user, the documents folder and
    // the document code are this declaration's also when the header window has just created it.
    try {
        // With no header record open the model is left as the caller filled it. The article count
        // is copied because Form_Load passes it on when it decides on options 2 and 3.
        if (aperto.tabelle.RsTestata) {
            model::LeggiTestata(aperto.modello, aperto.tabelle);
            aperto.NumeroArticoli = aperto.modello.Testata.TotArticoli; // the count the header read
        }
    } catch (const dao::Error& scartato) {
        // no row in hand: the values the caller set stay
        SARVEL_ERRORE_ATTESO(scartato);
    }
    {
        // The inner block destroys the window before its result is used, so the viewer never opens
        // over a form that still exists.
        PrintBol finestra(lavoro);
        finestra.Show(forms::vbModal);
    }
    const QString modo = lavoro.ModoStampa;
    if (modo == QLatin1String("V")) {
        // The viewer shows the file this print wrote, and deletes it with its "~" copy.
        if (lavoro.FileCreati.contains(lavoro.FileStampa))
            VisualizzaDocumento(lavoro);
        return;
    }
    // ModoUscita holds the system setting after a sheet. On "WNT" the files of a print are left in
    // place; in other modes they go on to the deletion below.
    if (modo == QLatin1String("S") && lavoro.motore.ModoUscita == QLatin1String("WNT"))
        return;
    // Only the files this print made; a file kept for sending stays (CancellaFileGenerato).
    const QStringList creati = lavoro.FileCreati;
    // The loop runs over a copy, so it stays valid whatever CancellaFileStampa changes in the
    // print's own lists. After USCITA the list is empty and nothing is deleted.
    for (const QString& file : creati)
        CancellaFileStampa(lavoro, file);
}

} // namespace printing
