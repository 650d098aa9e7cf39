/*
 * Lists the installed printers as option buttons and lets the user pick one for the print that
 * asks. Form_Load fills stampanti_ and builds one option per entry with the same index, which the
 * click handler relies on to find the printer. The buttons set comando_, and Form_Unload and
 * pgAnnulla read it to tell a confirm from a cancel. A click selects the printer at once through
 * stampa.NomeStampante, and a cancel afterwards does not undo it. disponi keeps the window large
 * enough for the list and the two buttons.
 */
#include "shared/finestre/frmPRT.h"

#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/StatoStampa.h"
#include "platform/forms/msgbox.h"

namespace shared {

namespace {

// The option of the printer `nome` names: its queue (exact), else the one printer with that
// description (a pairing stored by description); -1 for none.
int IndiceStampante(const std::vector<printer::Printer>& stampanti, const QString& nome)
{
    int descritta = -1;
    int descrizioni = 0;
    for (int i = 0; i < int(stampanti.size()); ++i) {
        if (stampanti[size_t(i)].port == nome)
            return i;
        // The count goes up at each match but only the first index is kept: two printers described
        // alike give 2, and so -1. A queue match further on still wins.
        if (stampanti[size_t(i)].name == nome && descrizioni++ == 0)
            descritta = i;
    }
    return descrizioni == 1 ? descritta : -1;
}

} // namespace

// The form is built first, then the pointer moves from senzaStampa_ to the caller's string, which
// must outlive the window.
frmPRT::frmPRT(QString& modoStampa) : frmPRT() { modoStampa_ = &modoStampa; }

frmPRT::frmPRT() : Form("frmPRT")
{
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(0, 0, 4860, 5730);

    Command1.add(0, {45, 5310, MisurePRT::LarghezzaBottone, MisurePRT::AltezzaBottone}, "&CONFERMA");
    Command1.add(1, {2385, 5310, 2445, MisurePRT::AltezzaBottone}, "&ANNULLA");

    Option1.Click = [this](int i) { Option1_Click(i); };
    Command1.Click = [this](int i) { Command1_Click(i); };
}

void frmPRT::Form_Load()
{
    // Closed in any way but a confirm, the window counts as cancelled.
    comando_ = 1;
    Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 3);
    setCaption(tastiera.TitoloFinestra);
    if (stampa.NomeStampante.isEmpty())
        stampa.NomeStampante = printer::currentPrinter().port;

    stampanti_ = printer::installedPrinters();
    for (int i = Option1.UBound(); i >= 0; --i)
        Option1.remove(i);
    altezzaLista_ = 0;
    const int preselezione = IndiceStampante(stampanti_, stampa.NomeStampante);
    std::vector<forms::Control*> ordine;
    for (int i = 0; i < int(stampanti_.size()); ++i) {
        const int top = MisurePRT::TopPrima + i * MisurePRT::PassoOpzioni;
        auto& opzione = Option1.add(i, {135, top, 4515, 285});
        // Description and queue, an "&" shown as it stands, not as an access key.
        opzione.setCaption(printer::printerLabel(stampanti_[size_t(i)]).replace(u'&', QStringLiteral("&&")));
        ordine.push_back(&opzione);
        if (i == preselezione) // exact: the case counts
            opzione.setValue(true);
        // Three printers end at 360 + 2 * 300 + 350 = 1310; without printers it stays 0 and
        // disponi hides the frame.
        altezzaLista_ = top + 350;
    }
    ordine.push_back(&Command1[0]);
    ordine.push_back(&Command1[1]);
    for (int i = 0; i < int(ordine.size()); ++i)
        ordine[i]->setTabIndex(i);
    disponi();
}

void frmPRT::Form_Activate()
{
    // Option1_Click returns while this is set, so restoring the mark does not select the printer
    // again.
    ignoraSelezione_ = true;
    const int i = IndiceStampante(stampanti_, stampa.NomeStampante);
    if (i >= 0)
        Option1[i].setValue(true);
    ignoraSelezione_ = false;
}

void frmPRT::Form_Resize() { disponi(); }

void frmPRT::disponi()
{
    // Resizing below can raise Form_Resize, which calls this again; the flag stops the nested
    // call.
    if (disponendo_ || WindowState() == forms::vbMinimized)
        return;
    disponendo_ = true;
    const int larghezzaMinima = 2 * Command1[0].Width() + 280;
    if (Width() < larghezzaMinima)
        setWidth(larghezzaMinima);
    // A list height of 1310 needs 1310 + 90 + 375 + 450 = 2225.
    const int altezzaMinima = altezzaLista_ + Frame1.Top() + Command1[0].Height() + 450;
    if (Height() < altezzaMinima)
        setHeight(altezzaMinima);
    // Read after the resizing above, so the buttons follow the final height.
    const int topBottoni = ScaleHeight() - Command1[0].Height() - 20;
    Command1[0].setTop(topBottoni);
    Command1[1].setTop(topBottoni);
    Frame1.setWidth(ScaleWidth() - 80);
    Frame1.setHeight(altezzaLista_);
    Frame1.setVisible(altezzaLista_ > 0);
    disponendo_ = false;
}

void frmPRT::Option1_Click(int Index)
{
    if (ignoraSelezione_ || Index < 0 || Index >= int(stampanti_.size()))
        return;
    stampa.NomeStampante = stampanti_[size_t(Index)].port;
    printer::SelezionaStampante(stampa.NomeStampante);
}

void frmPRT::Command1_Click(int Index)
{
    // Confirmed is a printer the user sees chosen: with none marked (the paired one is gone) the
    // window stays open.
    bool marcata = false;
    for (int i = 0; i < Option1.Count(); ++i)
        marcata = marcata || Option1[i].Value();
    // A cancel needs no mark, and an empty list can still be confirmed.
    if (Index == 0 && !stampanti_.empty() && !marcata) {
        messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("NESSUNA STAMPANTE SCELTA: SCEGLIERNE UNA DALL'ELENCO"),
                                                forms::vbOKOnly + forms::vbExclamation, Caption());
        return;
    }
    comando_ = Index == 0 ? 0 : 1;
    Unload();
}

void frmPRT::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box cancels.
    if (UnloadMode == forms::vbFormControlMenu)
        comando_ = 1;
}

void frmPRT::Form_Unload(int& Cancel)
{
    if (comando_ != 0)
        *modoStampa_ = QStringLiteral(" ");
}

bool ScegliStampante(QString& modoStampa)
{
    frmPRT finestra(modoStampa);
    finestra.Show(forms::vbModal);
    return !finestra.pgAnnulla();
}

} // namespace shared
