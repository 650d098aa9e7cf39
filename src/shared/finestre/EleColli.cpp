/*
 * Lets the user pick one package type and hands the choice back through the shared scelte. The
 * rows are in ListaColli before the modal show, and nothing here reads a table. Enter in the list
 * moves to the confirm button, and Cmde_Click() parses the selected row, stores its parts and
 * closes the window.
 */
#include "shared/finestre/EleColli.h"

#include "shared/servizi/Salto.h"
#include "shared/servizi/Scelte.h"

namespace shared {

EleColli::EleColli()
    : Form("EleColli"),
      tasti_(TastiFinestra(*this).senzaTastiComuni().proprie({{forms::vbKeyReturn, QualsiasiShift, [this](int) {
                                                                   // Enter in the list: on to CONFERMA.
                                                                   if (ActiveControl() != &ListaColli)
                                                                       return EsitoTasto::AlControllo;
                                                                   // Moving the focus leaves the list's selection
                                                                   // alone, and that selection is what Cmde_Click()
                                                                   // reads.
                                                                   Cmde[0].SetFocus();
                                                                   return EsitoTasto::Preso;
                                                               }}}))
{
    setCaption("ELENCO TIPO COLLI");
    setBorderStyle(forms::vbBSNone);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 5700, 3420);

    ListaColli.setFont("Courier New", 9);
    Cmde.add(0, {0, 3030, 2850, 375}, "&CONFERMA");
    Cmde.add(1, {2850, 3030, 2850, 375}, "&USCITA");
    TabOrder({&ListaColli, &Cmde[0], &Cmde[1]});

    ListaColli.GotFocus = [this] { ListaColli_GotFocus(); };
    Cmde.Click = [this](int i) { Cmde_Click(i); };
}

void EleColli::Form_Load()
{
    setKeyPreview(true);
    // Just below the packages window, a little to the right of the articles window.
    if (const forms::Form* colli = forms::findForm("GesColli"))
        setTop(colli->Top() + colli->Height());
    // A window that findForm() does not find leaves its coordinate at the 0 given by Move() in the
    // constructor.
    if (const forms::Form* corpo = forms::findForm("FexCorpo"))
        setLeft(corpo->Left() + 300);
}

void EleColli::ListaColli_GotFocus()
{
    // The first row, unless a row was picked already (a click that brings the focus).
    if (ListaColli.ListIndex() < 0 && ListaColli.ListCount() > 0)
        ListaColli.setListIndex(0);
}

void EleColli::Cmde_Click(int Index)
{
    // The reset comes first, so &USCITA, or &CONFERMA with no row selected, leaves both texts
    // empty and ColloScelto true. ColloScelto does not tell whether a row was picked: for a picked
    // row it carries that row's zero value flag, which may be false.
    scelte.CodiceColloScelto.clear();
    scelte.DescrizioneColloScelta.clear();
    scelte.ColloScelto = true;
    if (Index == 0 && ListaColli.ListIndex() >= 0) {
        const QString riga = ListaColli.List(ListaColli.ListIndex());
        const SceltaCollo s = LeggiRigaColli(&riga);
        scelte.CodiceColloScelto = s.codice;
        scelte.DescrizioneColloScelta = s.descrizione;
        scelte.ColloScelto = s.zeroValore;
    }
    Unload();
}

} // namespace shared
