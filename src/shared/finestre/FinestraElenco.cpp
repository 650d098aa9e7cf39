/*
 * Gives lookup windows their shared path from a typed text to a chosen row. A change in a search
 * box reaches Popola(), which the derived window writes to fill the list. Enter, a double click or
 * &CONFERMA then lead to cmdRt_Click(), which calls the window's Conferma() and closes. inLista_
 * follows where the user is and decides what Enter does. The controls belong to the derived
 * window, so Collega() must run before the other methods use the pointers it stores.
 */
#include "shared/finestre/FinestraElenco.h"
#include "shared/accesso/DbAccess.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoMessaggi.h"

#include <algorithm>

namespace shared {

void RiempiLista(forms::ListBox& lista, QStringList righe, QStringList* libere)
{
    // Rows are put in order here for a sorted list; otherwise they keep the caller's order.
    if (lista.Sorted())
        OrdinaRighe(righe);
    if (lista.ListCount() > 0 && lista.ListIndex() >= 0)
        lista.setListIndex(-1);
    lista.setItems(std::move(righe), true, libere);
    // Enough for the next fill whatever it finds: the texts kept and the rows shown stay within
    // two lists' worth (after the whole of a long list, the rest is freed).
    const qsizetype tenute = std::max(2 * MaxRigheElenco - lista.ListCount(), 0);
    // If MaxRigheElenco were 100, 30 rows shown would let 170 texts be kept, while 250 rows shown
    // would give 0 rather than a negative size.
    if (libere && libere->size() > tenute)
        libere->resize(tenute);
}

} // namespace shared

namespace shared {

namespace {

const unsigned ColoreFondo = forms::RGB(64, 64, 0);
const QString CaptionSeleziona = QStringLiteral("&X SELEZIONA");

} // namespace

bool ChiediRiprova(const QString& titolo, const dao::Error& e, bool ripetibile)
{
    messaggi.TestoMessaggio = titolo;
    const int stile = (ripetibile ? forms::vbRetryCancel : forms::vbOKOnly) | forms::vbExclamation;
    messaggi.RispostaMsgBox =
        forms::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(), stile, titolo);
    // When there is nothing to retry, the first test settles the result and RiprovaDopoPausa() is
    // not called.
    return ripetibile && RiprovaDopoPausa(messaggi.RispostaMsgBox);
}

void FinestraElenco::Collega(forms::Frame& banda, forms::ControlArray<forms::CommandButton>& comandi,
                             forms::ListBox& lista, const PostiPulsanti& posti, TastiFinestra& tasti)
{
    lista_ = &lista;
    tastiElenco_ = &tasti;
    pulsanti_ = &comandi;
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(ColoreFondo);
    banda.setBackColor(ColoreBanda);
    comandi.add(1, posti.seleziona, CaptionSeleziona);
    comandi.add(0, posti.conferma, QStringLiteral("&CONFERMA"));
    comandi.add(2, posti.uscita, QStringLiteral("&USCITA"));
    lista.setFont(FontElenco, PuntiElenco);
    lista.setSorted(true);

    lista.GotFocus = [this] { Lista_GotFocus(); };
    lista.MouseDown = [this](int, int, float, float) { inLista_ = true; };
    lista.LostFocus = [this] { (*pulsanti_)[1].setCaption(CaptionSeleziona); };
    // A double click takes the same way as &CONFERMA, with the clicked row already selected.
    lista.DblClick = [this] { cmdRt_Click(0); };
    tasti.uscita(comandi[2]).finoAlCommiato(comandi[0], Commiato::Mouse).finoAlCommiato(comandi[1], Commiato::Mouse);
    comandi.Click = [this](int i) { cmdRt_Click(i); };
}

void FinestraElenco::Azzera()
{
    // Needs Collega() to have run, since tastiElenco_ and pulsanti_ are null until then.
    tastiElenco_->segnaSalto(false);
    inLista_ = false;
    ricerche.RispostaElencoLungo = forms::vbNo;
    (*pulsanti_)[1].setCaption(CaptionSeleziona);
}

void FinestraElenco::MostraSeleziona() { (*pulsanti_)[1].setVisible(lista_->ListCount() > 1); }

void FinestraElenco::Casella_GotFocus(forms::TextBox& box)
{
    inLista_ = false;
    SelezionaTesto(box);
    Popola(box);
    MostraSeleziona();
}

void FinestraElenco::Casella_Change(forms::TextBox& box)
{
    if (blocco_)
        return;
    Popola(box);
    MostraSeleziona();
}

void FinestraElenco::Lista_GotFocus()
{
    if (lista_->ListCount() > 0) {
        inLista_ = true;
        (*pulsanti_)[1].setCaption(QStringLiteral("&X RICERCA"));
        if (primaRiga_)
            lista_->setListIndex(0);
    } else {
        // An empty list passes the focus on to the search box. Where that box is wired to
        // Casella_GotFocus(), this also clears the inLista_ mark a mouse press on the list had
        // set.
        CasellaVisibile().SetFocus();
    }
}

void FinestraElenco::Invio(int& KeyCode)
{
    if (KeyCode != forms::vbKeyReturn)
        return;
    // The key is consumed before either action, which is why InvioTab() gets the constant and not
    // KeyCode.
    KeyCode = 0;
    if (inLista_)
        cmdRt_Click(0);
    else
        InvioTab(forms::vbKeyReturn);
}

TastoProprio FinestraElenco::TastoInvio()
{
    return {forms::vbKeyReturn, QualsiasiShift, [this](int KeyCode) {
                Invio(KeyCode);
                return EsitoTasto::Preso;
            }};
}

void FinestraElenco::Form_KeyPress(int& KeyAscii)
{
    // Enter arrives again as a character after its key-down; dropping it here keeps the control
    // with the focus from handling it a second time.
    if (KeyAscii == 13)
        KeyAscii = 0;
}

QString FinestraElenco::RigaScelta() const
{
    const int i = lista_->ListIndex();
    if (i < 0)
        return {};
    const QString riga = lista_->List(i);
    // The trimming serves just for the blank test. The row is returned whole, so any column
    // positions in it still hold.
    return riga.trimmed().isEmpty() ? QString() : riga;
}

void FinestraElenco::cmdRt_Click(int Index)
{
    tastiElenco_->segnaSalto(Index == 2);
    // This button leaves before the choice is cleared, so the window stays open and the search
    // results are untouched.
    if (Index == 1) {
        Seleziona();
        return;
    }
    // Cleared before Conferma() writes, so &USCITA, or &CONFERMA on an empty list, closes with an
    // empty choice.
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
    if (Index == 0 && lista_->ListCount() > 0) {
        // With rows present but none selected the first one is taken: for A, B and C, &CONFERMA
        // acts on A.
        if (lista_->ListIndex() < 0)
            lista_->setListIndex(0);
        Conferma();
    }
    Unload();
}

} // namespace shared
