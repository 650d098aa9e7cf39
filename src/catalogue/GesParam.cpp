/*
 * Shows the program's parameters in a modal window and saves them to the settings file. Form_Load
 * reads every value, turning missing or unusable ones into defaults, and Conferma checks the typed
 * wait before it writes anything. The PDF wait index and the two security switches are also kept
 * in memory, in parametriPdf and shared::avvio, so the rest of the program sees a change without
 * reading the file again. The path in shared::avvio must be set before the window opens.
 */
#include "catalogue/GesParam.h"

#include "shared/accesso/StampanteCorrente.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/File.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Ini.h"
#include "shared/accesso/Posizione.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Stato.h"
#include "shared/finestre/Palette.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace catalogue {

namespace {

struct ParametriPdf {
    int IndiceTempoPdf = 0;
};
// Written by Form_Load, Conferma and FissaIndiceTempoPdf; other code reads it through
// IndiceTempoPdf().
ParametriPdf parametriPdf;
SARVEL_STATO(parametriPdf);

const QString Parametri = QStringLiteral("PARAMETRI");
const QString Path = QStringLiteral("PATH");
const QString PagineWeb = QStringLiteral("PAGINEWEB");
const QString Linee = QStringLiteral("LINEE");

// The position is the value stored under TIMEPDF: entry i stands for (i + 1) * 5 seconds, so index
// 2 is 15 seconds. IndiceTempoDigitato counts on this order.
const QStringList VociTempo = {QStringLiteral(" 5 sec."), QStringLiteral("10 sec."), QStringLiteral("15 sec."),
                               QStringLiteral("20 sec.")};
// The settings file keeps the position in this list, not the text, so reordering the entries would
// change the meaning of saved values. The upper limit 4 in Form_Load goes with these five entries.
const QStringList VociLinee = {QStringLiteral("continua"), QStringLiteral("leneette"), QStringLiteral("punti"),
                               QStringLiteral("linea punto"), QStringLiteral("linea punto punto")};

QString Leggi(const QString& sezione, const QString& chiave)
{
    return shared::LeggiIni(shared::avvio.PercorsoIni, sezione, chiave);
}

// The writes of one save: after one that failed (its box shown) the next ones are not tried.
class ScritturaParametri {
public:
    void operator()(const QString& sezione, const QString& chiave, const QString& valore)
    {
        if (!fallita_)
            fallita_ = !shared::ScriviIni(shared::avvio.PercorsoIni, sezione, chiave, valore);
    }

private:
    // Never goes back to false, so each save needs an object of its own, as Conferma makes.
    bool fallita_ = false;
};

double Numero(const QString& valore) { return shared::NullNum(QVariant(valore)).toDouble(); }

QString UnoZero(bool acceso) { return acceso ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

int IndiceTempoPdf() { return parametriPdf.IndiceTempoPdf; }

// The index is taken without a range check; callers must pass 0 to 3.
void FissaIndiceTempoPdf(int indice) { parametriPdf.IndiceTempoPdf = indice; }

int IndiceDaImpostazione(const QString& valore, int massimo)
{
    const double n = Numero(valore);
    // The value is tested as a double before the cast, so fractions and numbers too large for an
    // int are caught here. With `massimo` 3, "2" gives 2, while "2.5", "-1" and "4" give 0.
    if (n != std::floor(n) || n < 0 || n > massimo)
        return 0;
    return int(n);
}

int IndiceTempoDigitato(const QString& testo)
{
    // Entries are compared without outer blanks, because " 5 sec." is padded to line up with the
    // others.
    const QString t = shared::TrimSpazi(testo);
    for (int i = 0; i < VociTempo.size(); ++i)
        if (t.compare(shared::TrimSpazi(VociTempo[i]), Qt::CaseInsensitive) == 0)
            return i;
    // One or two digits, then an optional "SEC" or "SEC." with or without blanks before it.
    static const QRegularExpression secondi(QStringLiteral("^(\\d{1,2})\\s*(SEC\\.?)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = secondi.match(t);
    if (!m.hasMatch())
        return -1;
    const int s = m.captured(1).toInt();
    // Seconds become the list position: 15 / 5 - 1 = 2. A number between the steps, such as 7,
    // matches the pattern but still gives -1.
    return s == 5 || s == 10 || s == 15 || s == 20 ? s / 5 - 1 : -1;
}

bool IndirizzoWebApribile(const QString& indirizzo)
{
    const QUrl url(shared::TrimSpazi(indirizzo), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString schema = url.scheme().toLower();
    return (schema == QLatin1String("http") || schema == QLatin1String("https")) && !url.host().isEmpty();
}

QString GesParam::ChiaveOpzione(int numero)
{
    // Company "01" and option 0 give "01-00", so each company has its own set of options in the
    // same section.
    return shared::avvio.DittaCorrente + QLatin1Char('-') + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

GesParam::GesParam() : Form(QStringLiteral("GesParam"))
{
    setCaption(QStringLiteral("GESTIONE PARAMETRI"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    // With no control box the window is left through its two buttons, CONFERMA and USCITA.
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 9240, 6885);

    const QString sans = QStringLiteral("MS Sans Serif");
    for (forms::Frame* f : {&Frame1, &Frame2, &Frame3}) {
        f->setFont(sans, 8.25);
        f->setFontBold(true);
    }
    // The indices 2 to 4 are those used by the `web` table of Form_Load and by Conferma; the tops
    // come out at 480, 1110 and 1740.
    for (int i = 2; i <= 4; ++i) {
        forms::TextBox& b = txt.add(i, {90, 480 + (i - 2) * 630, 8970, 360});
        // Typed letters become capitals (Form_KeyPress); a pasted address keeps its case, its path
        // being read as written.
        b.setMaxLength(LunghezzaIndirizzoWeb);
    }
    cmbLinee.add(0, {1755, 270, 2940, 390}, forms::vbComboDropdownList);
    cmbLinee.add(1, {6120, 270, 2940, 390}, forms::vbComboDropdownList);
    // Below the frame's line: its title is drawn in the boxes' larger font.
    chkSicur.add(0, {270, 300, 2400, 255}, QStringLiteral("EX"));
    chkSicur.add(1, {2880, 300, 2400, 255}, QStringLiteral("EX + TR  / TR"));
    Command1.add(0, {630, 6390, 3930, 400}, QStringLiteral("&CONFERMA"));
    Command1.add(1, {4545, 6390, 3930, 400}, QStringLiteral("&USCITA"));

    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &Label1, &Combo1, &Label2, &Combo2, &cmdPDF, &lbPDF, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
             &Check1, &chkMsgET, &frmSicurezza, &chkSicur[0], &chkSicur[1], &Command1[0], &Command1[1]}) {
        c->setFont(sans, 9.75);
        c->setFontBold(false); // not the bold of the frame captions
    }
    for (int i = 2; i <= 4; ++i) {
        txt[i].setFont(sans, 9.75);
        txt[i].setFontBold(false);
    }
    for (forms::ComboBox* c : {&cmbLinee[0], &cmbLinee[1], &cmbPixel}) {
        c->setFont(QStringLiteral("Courier New"), 12);
        c->setFontBold(false);
    }
    Combo1.setBackColor(shared::palette::SfondoCasella);
    lbPDF.setBackStyle(1);
    lbPDF.setBackColor(forms::vbWhite);
    lbPDF.setBorderStyle(1);
    lbPDF.setWordWrap(true);

    // Has to come after the control arrays are filled, since it takes the address of their
    // elements.
    TabOrder({&Combo1, &Combo2, &cmdPDF, &txt[2], &txt[3], &txt[4], &cmbLinee[0], &cmbLinee[1], &cmbPixel, &Check1,
              &chkMsgET, &chkSicur[0], &chkSicur[1], &Command1[0], &Command1[1]});

    cmdPDF.Click = [this] { cmdPDF_Click(); };
    chkMsgET.Click = [this] { chkMsgET_Click(); };
    txt.GotFocus = [this](int i) { txt_GotFocus(i); };
    Command1.Click = [this](int i) { Command1_Click(i); };
}

void GesParam::Form_Load()
{
    // Setting chkMsgET below can raise its Click event; the flag makes chkMsgET_Click ignore it
    // until the values are in place.
    caricamento_ = true;
    // Lets the form see the keys before its controls, which Form_KeyPress depends on.
    setKeyPreview(true);
    shared::PosizionaMaschera(*this, nullptr, 0);
    // No text box has had the focus yet, so Form_KeyPress lets keys through unchanged.
    testoCorrente_ = 0;

    const auto& av = shared::avvio;
    chkMsgET.setValue(Numero(Leggi(Parametri, QStringLiteral("MSGET"))) > 0 ? forms::vbChecked : forms::vbUnchecked);
    // The security switches come from memory, not from the file; Conferma keeps the two in step.
    chkSicur[0].setValue(av.SicurezzaExport ? forms::vbChecked : forms::vbUnchecked);
    chkSicur[1].setValue(av.SicurezzaTransito ? forms::vbChecked : forms::vbUnchecked);
    Check1.setValue(Numero(Leggi(Parametri, ChiaveOpzione(0))) == 1 ? forms::vbChecked : forms::vbUnchecked);

    // The PDF printer among the installed ones (the last one of that name).
    Combo1.Clear();
    // The blank first entry lets the user choose no PDF printer.
    Combo1.AddItem(QString());
    const QString stampantePdf = shared::TrimSpazi(Leggi(Parametri, QStringLiteral("PRINTERPDF")));
    // Stays -1, no entry selected, when the saved printer is not installed. A later match replaces
    // an earlier one.
    int scelta = -1;
    for (const printer::Printer& s : printer::installedPrinters()) {
        Combo1.AddItem(s.name);
        if (s.name.compare(stampantePdf, Qt::CaseInsensitive) == 0)
            scelta = Combo1.NewIndex();
    }
    Combo1.setListIndex(scelta);
    // The folder button is disabled when the selected printer is PDFCreator.
    cmdPDF.setEnabled(Combo1.Text().toUpper() != QLatin1String("PDFCREATOR"));

    Combo2.Clear();
    for (const QString& v : VociTempo)
        Combo2.AddItem(v);
    MostraCartella(shared::TrimSpazi(Leggi(Path, QStringLiteral("PDF"))));
    // The shared index is refreshed on opening too, so an unusable saved value becomes 0, 5
    // seconds, even if the user then leaves without confirming.
    parametriPdf.IndiceTempoPdf = IndiceDaImpostazione(Leggi(Parametri, QStringLiteral("TIMEPDF")), 3);
    Combo2.setListIndex(parametriPdf.IndiceTempoPdf);

    // Ties each text box to its key and default address. The defaults are held by reference, which
    // is sound because they are program-wide constants.
    const struct {
        int indice;
        const char* chiave;
        const QString& predefinito;
    } web[] = {
        {2, "TELEMATICO", IndirizzoTelematico}, {3, "TARIC", IndirizzoTaric}, {4, "HELPONLINE", IndirizzoTabelle}};
    for (const auto& w : web) {
        const QString v = shared::TrimSpazi(Leggi(PagineWeb, QLatin1String(w.chiave)));
        txt[w.indice].setText(v.isEmpty() ? w.predefinito : v);
    }

    const char* chiaviLinee[] = {"TRATTEGGIO", "PUNTOLINEA"};
    for (int k = 0; k < 2; ++k) {
        cmbLinee[k].Clear();
        for (const QString& v : VociLinee)
            cmbLinee[k].AddItem(v);
        cmbLinee[k].setListIndex(IndiceDaImpostazione(Leggi(Linee, QLatin1String(chiaviLinee[k])), 4));
    }
    cmbPixel.Clear();
    // Eleven entries, 2 to 12. PIXEL stores the position, not the pixels: a saved 3 selects 5
    // pixels, and a missing value selects 2.
    for (int p = 2; p <= 12; ++p)
        cmbPixel.AddItem(QString::number(p));
    cmbPixel.setListIndex(IndiceDaImpostazione(Leggi(Linee, QStringLiteral("PIXEL")), 10));

    frmSicurezza.setVisible(true);
    caricamento_ = false;
}

void GesParam::Form_KeyPress(int& KeyAscii)
{
    // testoCorrente_ is not cleared when a text box loses the focus, so from the first visit to
    // one the rules below apply to keys typed anywhere in the form.
    if (testoCorrente_ == 0)
        return;
    if (KeyAscii == shared::ChrInvio) {
        // A zero code cancels the key, so Enter does nothing here.
        KeyAscii = 0;
        return;
    }
    shared::Maiuscolo(KeyAscii);
}

void GesParam::txt_GotFocus(int i)
{
    testoCorrente_ = i;
    shared::SelezionaTesto(txt[i]);
}

void GesParam::chkMsgET_Click()
{
    if (caricamento_)
        return;
    // Hiding the frame leaves its ticks as they are. Conferma combines them with this switch, so
    // hidden ticks are saved as 0, and ticking the switch again brings them back.
    frmSicurezza.setVisible(chkMsgET.Value() == forms::vbChecked);
}

void GesParam::cmdPDF_Click()
{
    const QString cartella =
        shared::SfogliaCartella(widget(), lbPDF.Caption(), QStringLiteral("Seleziona la Cartella desiderata"));
    // A blank answer means no folder was chosen; the one shown stays.
    if (shared::TrimSpazi(cartella).isEmpty())
        return;
    // The settings file gives back 99 characters: a longer folder would come back cut.
    if (shared::TrimSpazi(cartella).size() > LunghezzaIndirizzoWeb) {
        shared::messaggi.TestoMessaggio = QStringLiteral("NOME DELLA CARTELLA TROPPO LUNGO: AL MASSIMO 99 CARATTERI");
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly | forms::vbExclamation,
                          QStringLiteral("GESTIONE PARAMETRI"));
        return;
    }
    MostraCartella(cartella);
}

// Used for the saved folder and for a newly chosen one, so the label also shrinks back when a
// shorter path replaces a long one.
void GesParam::MostraCartella(const QString& cartella)
{
    // The label grows downwards with a folder that wraps.
    lbPDF.setCaption(cartella);
    // The height is measured in pixels at the label's present width, then turned into twips; 330
    // is the design height and the least allowed, also for an empty path.
    const int pixel = lbPDF.label()->heightForWidth(forms::twipsToPixelsX(lbPDF.Width()));
    lbPDF.setHeight(std::max(330, int(forms::pixelsToTwipsY(pixel))));
}

void GesParam::Command1_Click(int i)
{
    if (i == 0)
        Conferma();
    else
        Unload();
}

void GesParam::Conferma()
{
    // The wait is checked before anything is written: a text typed over the list must name
    // one of its entries.
    const int tempo = IndiceTempoDigitato(Combo2.Text());
    if (tempo < 0) {
        shared::messaggi.TestoMessaggio = QStringLiteral("TIMEOUT NON VALIDO: SCEGLIERE 5, 10, 15 O 20 SECONDI");
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly | forms::vbExclamation,
                          QStringLiteral("GESTIONE PARAMETRI"));
        Combo2.SetFocus();
        return;
    }

    auto& av = shared::avvio;
    const bool messaggiET = chkMsgET.Value() == forms::vbChecked;
    ScritturaParametri scrivi;
    scrivi(Parametri, ChiaveOpzione(0), UnoZero(Check1.Value() == forms::vbChecked));
    // Both switches need the ET messages: with chkMsgET off they become false in memory and 0 in
    // the file, whatever the boxes show. They are worked out before the writes below, which take
    // them from shared::avvio.
    av.SicurezzaExport = messaggiET && chkSicur[0].Value() == forms::vbChecked;
    av.SicurezzaTransito = messaggiET && chkSicur[1].Value() == forms::vbChecked;
    scrivi(Parametri, QStringLiteral("MSGET"), UnoZero(messaggiET));
    scrivi(Parametri, QStringLiteral("SICUREX"), UnoZero(av.SicurezzaExport));
    scrivi(Parametri, QStringLiteral("SICURTR"), UnoZero(av.SicurezzaTransito));
    parametriPdf.IndiceTempoPdf = tempo;
    scrivi(Parametri, QStringLiteral("PRINTERPDF"), Combo1.Text());
    scrivi(Parametri, QStringLiteral("TIMEPDF"), QString::number(parametriPdf.IndiceTempoPdf));
    scrivi(Path, QStringLiteral("PDF"), shared::TrimSpazi(lbPDF.Caption()));
    // These three keys store list positions, the form in which IndiceDaImpostazione reads them
    // back.
    scrivi(Linee, QStringLiteral("TRATTEGGIO"), QString::number(cmbLinee[0].ListIndex()));
    scrivi(Linee, QStringLiteral("PUNTOLINEA"), QString::number(cmbLinee[1].ListIndex()));
    scrivi(Linee, QStringLiteral("PIXEL"), QString::number(cmbPixel.ListIndex()));
    scrivi(PagineWeb, QStringLiteral("TELEMATICO"), shared::TrimSpazi(txt[2].Text()));
    scrivi(PagineWeb, QStringLiteral("TARIC"), shared::TrimSpazi(txt[3].Text()));
    scrivi(PagineWeb, QStringLiteral("HELPONLINE"), shared::TrimSpazi(txt[4].Text()));
    Unload();
}

void MostraParametri()
{
    // The modal Show returns when the window is closed, so the form can live on the stack.
    GesParam finestra;
    finestra.Show(forms::vbModal);
}

} // namespace catalogue
