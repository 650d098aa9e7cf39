/*
 * Drives the grid shared by the search windows, which supply the controls, the texts and a search
 * callback. A press on the heading records the wanted sort and, if it is new, calls back the
 * window, which builds a query and passes it to Riempi. The switch between filter boxes and list
 * is held in ModoGriglia and mirrored by the button's caption. The box methods combine that mode
 * with the skip mark in TastiFinestra and the shared NumeroErrore to decide whether a box is
 * checked. Apri and PreparaColonne have to run before the first fill.
 */
#include "parties/ElencoRicerca.h"

#include "parties/dati/LettureSoggetti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/FinestraElenco.h"
#include "shared/accesso/Posizione.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <algorithm>
#include <climits>

namespace parties {

namespace {
constexpr int RigaVuota = 1;    // the empty row under the heading
constexpr int PrimaTrovata = 2; // the first found row
} // namespace

// The form and its controls are only referred to, not owned, so they must outlive the list. No
// control is touched here, which lets a window build the list in its own initializers.
ElencoRicerca::ElencoRicerca(forms::Form& finestra, forms::MSFlexGrid& griglia, forms::CommandButton* seleziona,
                             forms::TextBox& primaCasella, TestiElenco testi, int larghezzaMinima, int altezzaMinima)
    : finestra_(finestra), griglia_(griglia), seleziona_(seleziona), primaCasella_(primaCasella),
      testi_(std::move(testi)), larghezzaMinima_(larghezzaMinima), altezzaMinima_(altezzaMinima)
{}

TestiElenco TestiRicerca(const QString& nessunaTrovata, const QString& nessunaSelezionabile,
                         const QString& titoloScelta, const QString& titoloDomanda, const QString& estratti)
{
    TestiElenco t;
    t.nessunaTrovata = nessunaTrovata;
    t.nessunaSelezionabile = nessunaSelezionabile;
    t.titoloScelta = titoloScelta;
    t.titoloDomanda = titoloDomanda;
    // `estratti` is captured by value because the question is asked long after this call. With 300
    // rows and "clienti" it reads "Estratti 300 clienti! Continuo".
    t.domanda = [estratti](int righe) {
        return QStringLiteral("Estratti ") + QString::number(righe) + QLatin1Char(' ') + estratti +
               QStringLiteral("! Continuo");
    };
    return t;
}

// The handlers capture this object's address, so the list must not be copied or moved once
// connected. MouseDown itself only records the sort; `cerca` runs when it reports a change.
void ElencoRicerca::Collega(const std::function<void()>& cerca, const std::function<void()>& scegli)
{
    griglia_.MouseDown = [this, cerca](int Button, int, float X, float Y) {
        if (MouseDown(Button, X, Y))
            cerca();
    };
    griglia_.GotFocus = [this] { GotFocus(); };
    griglia_.LostFocus = [this] { LostFocus(); };
    griglia_.DblClick = scegli;
}

bool ElencoRicerca::TastoLista(int& KeyAscii, const std::function<void()>& scegli) const
{
    if (!ModoGriglia)
        return false;
    // The key is cleared before `scegli`, which may close the window, so Enter is not processed a
    // second time.
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0;
        scegli();
    }
    return true;
}

// Box mode is set even when the skip mark is on; the current index and a pending error are then
// left as they are. Otherwise clearing NumeroErrore here is what allows the next check to run.
void ElencoRicerca::CasellaInFuoco(shared::TastiFinestra& tasti, forms::TextBox& casella, int i)
{
    ModoCaselle();
    if (tasti.saltaControllo())
        return;
    shared::messaggi.NumeroErrore = 0;
    tasti.imposta(i);
    shared::SelezionaTesto(casella);
}

// Asking has a side effect: the skip mark is taken down, so one command press spares one check.
// Call it once for each box left.
bool ElencoRicerca::DaControllare(shared::TastiFinestra& tasti)
{
    if (tasti.saltaControllo()) {
        tasti.segnaSalto(false);
        return false;
    }
    return !ModoGriglia && shared::messaggi.NumeroErrore <= 0;
}

// NumeroErrore must be a valid index of `caselle`. The skip mark is up while the message shows, so
// focus events meanwhile start no second check. It comes down before SetFocus, so that
// CasellaInFuoco does its full work on the box: error cleared, text selected.
void ElencoRicerca::ErroreCasella(shared::TastiFinestra& tasti, const QString& testo,
                                  forms::ControlArray<forms::TextBox>& caselle)
{
    auto& m = shared::messaggi;
    tasti.segnaSalto(true);
    m.TestoMessaggio = testo;
    m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, forms::vbCritical | forms::vbOKOnly,
                                     QStringLiteral("SARVEL - ERRORE N. ") + QString::number(m.NumeroErrore));
    tasti.segnaSalto(false);
    caselle[m.NumeroErrore].SetFocus();
}

void ElencoRicerca::PreparaColonne(const std::vector<ColonnaElenco>& colonne)
{
    trovate_ = 0;
    // Two rows come before the fixed row is set, because the grid must keep at least one row that
    // is not fixed.
    griglia_.setRows(PrimaTrovata);
    griglia_.setCols(int(colonne.size()));
    griglia_.setFixedRows(1);
    griglia_.setFixedCols(1);
    for (int c = 0; c < int(colonne.size()); ++c) {
        const ColonnaElenco& k = colonne[size_t(c)];
        griglia_.setColWidth(c, k.larghezza);
        if (k.allineamento != 0)
            griglia_.setColAlignment(c, k.allineamento);
        griglia_.setTextMatrix(0, c, k.titolo);
    }
}

// Depends on whether the last fill removed the empty row: 1 if it did, 2 if the row is still
// there.
int ElencoRicerca::PrimaRigaTrovata() const { return trovate_ > 0 && TogliRigaVuota ? RigaVuota : PrimaTrovata; }

bool ElencoRicerca::HaRighe() const { return RigheTrovate() > 0; }

// Counted from the grid, not from trovate_. Five found rows give 7 - 2 with the empty row kept and
// 6 - 1 with it removed.
int ElencoRicerca::RigheTrovate() const { return std::max(0, griglia_.Rows() - PrimaRigaTrovata()); }

void ElencoRicerca::Riempi(const shared::ArchivioDati& db, const shared::QueryElenco& query,
                           const shared::CreaRiga& riga)
{
    // Recorded before reading, so the sort counts as used even if the query fails; pressing the
    // same heading with the same button then does not search again.
    ColonnaOrdineUsata = ColonnaOrdine;
    TastoOrdineUsato = TastoOrdine;
    trovate_ = 0;
    // The cursor leaves the found rows before they are cut off, so that it never points past the
    // end of the grid.
    if (griglia_.Row() >= PrimaTrovata)
        griglia_.setRow(RigaVuota);
    griglia_.setRows(PrimaTrovata);
    for (int c = 0; c < griglia_.Cols(); ++c)
        griglia_.setTextMatrix(RigaVuota, c, QString()); // a found row left there by a fill before

    // Read 300 rows at a time, so that no read is open while the question is up (a read would
    // keep other programs from writing the table meanwhile).
    try {
        // Pages start at 0, 300, 600 and so on. A page shorter than 300 is the last and ends the
        // loop without a question. With exactly 300 matches the question is asked once, and a Yes
        // reads an empty page that ends the loop.
        for (qint64 saltate = 0;; saltate += RighePerDomanda) {
            const QStringList righe = PaginaElenco(db, query, saltate, RighePerDomanda, riga);
            griglia_.AddItems(righe);
            trovate_ += int(righe.size());
            if (righe.size() < RighePerDomanda)
                break;
            const qint64 aggiunte = saltate + RighePerDomanda;
            // The total is capped at INT_MAX only for the text, which takes an int.
            shared::messaggi.RispostaMsgBox = forms::MsgBox(testi_.domanda(int(std::min<qint64>(aggiunte, INT_MAX))),
                                                            forms::vbYesNo | forms::vbQuestion, testi_.titoloDomanda);
            if (shared::messaggi.RispostaMsgBox != forms::vbYes)
                break;
        }
    } catch (const dao::Error& e) {
        shared::ChiediRiprova(testi_.titoloDomanda, e, false);
    }
    // Reached after a full read, a No or an error alike. From here trovate_ matters only as a sign
    // that the empty row is gone: at least 1 when it is removed, even if an error came before the
    // count was updated, and 0 when it stays. PrimaRigaTrovata relies on this.
    if (TogliRigaVuota && griglia_.Rows() > PrimaTrovata) {
        trovate_ = std::max(trovate_, 1);
        griglia_.RemoveItem(RigaVuota);
    } else {
        trovate_ = 0;
    }
    if (seleziona_) {
        seleziona_->setCaption(CaptionSeleziona);
        seleziona_->setVisible(HaRighe());
    }
}

// Compares X with neighbouring left edges: with edges at 0, 730 and 2530, X 800 falls in column 1.
// The last column has no right neighbour and is the answer when no other fits.
int ElencoRicerca::ColonnaDa(float X) const
{
    const int ultima = griglia_.Cols() - 1;
    for (int c = 0; c < ultima; ++c)
        if (float(griglia_.ColPos(c)) <= X && float(griglia_.ColPos(c + 1)) > X)
            return c;
    return ultima;
}

// List mode is switched on by any press, even one that does not sort. After a search on column 0
// with button 1, a left press on that heading gives false, while a right press (button 2) gives
// true and reverses the order.
bool ElencoRicerca::MouseDown(int Button, float X, float Y)
{
    ModoGriglia = true;
    if (griglia_.Rows() <= PrimaTrovata)
        return false; // at most one row under the heading: nothing to sort
    if (Y >= float(griglia_.RowPos(0) + griglia_.RowHeight(0)))
        return false; // below the heading
    ColonnaOrdine = ColonnaDa(X);
    TastoOrdine = Button;
    return ColonnaOrdine != ColonnaOrdineUsata || TastoOrdine != TastoOrdineUsato;
}

// With an empty list the focus cannot stay here: after the message it goes to the first box, whose
// own focus handler restores box mode.
void ElencoRicerca::GotFocus()
{
    if (HaRighe()) {
        if (seleziona_)
            seleziona_->setCaption(CaptionRicerca);
        ModoGriglia = true;
        SospendiRicerca = false;
        return;
    }
    shared::messaggi.RispostaMsgBox = forms::MsgBox(testi_.nessunaTrovata, forms::vbCritical, testi_.titoloScelta);
    primaCasella_.SetFocus();
}

void ElencoRicerca::ModoCaselle()
{
    if (seleziona_)
        seleziona_->setCaption(CaptionSeleziona);
    ModoGriglia = false;
}

void ElencoRicerca::Seleziona()
{
    if (!seleziona_)
        return;
    // The caption is the state: CaptionSeleziona means the next press enters the list, anything
    // else means it goes back to the boxes. Changing a caption elsewhere changes what this button
    // does.
    if (seleziona_->Caption() == CaptionSeleziona) {
        seleziona_->setCaption(CaptionRicerca);
        // Set before the focus moves, so that a box left by this move is not checked, as
        // DaControllare refuses in list mode.
        ModoGriglia = true;
        griglia_.SetFocus();
        if (HaRighe())
            griglia_.setRow(PrimaTrovata);
        return;
    }
    seleziona_->setCaption(CaptionSeleziona);
    primaCasella_.SetFocus();
}

// The cursor may rest on the heading or the empty row, so the row is tested as well as the
// presence of found rows.
std::optional<int> ElencoRicerca::RigaScelta()
{
    if (!HaRighe() || griglia_.Row() < PrimaRigaTrovata()) {
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(testi_.nessunaSelezionabile, forms::vbCritical, testi_.titoloScelta);
        return std::nullopt;
    }
    return griglia_.Row();
}

std::optional<double> ElencoRicerca::CodiceScelto()
{
    if (!RigaScelta())
        return std::nullopt;
    // Only the column changes; the row just tested stays current, and Text then reads its code.
    griglia_.setCol(0);
    return shared::NullNum(QVariant(griglia_.Text())).toDouble();
}

// Button 0 as the used sort matches no real mouse button, so it stands for no search done yet.
void ElencoRicerca::Apri()
{
    LeggiLayout();
    ModoGriglia = false;
    ColonnaOrdine = 0;
    TastoOrdine = 1;
    ColonnaOrdineUsata = 0;
    TastoOrdineUsato = 0;
}

void ElencoRicerca::LeggiLayout()
{
    // Working copies that start from the minimum size; the members keep the limits that
    // Ridimensiona needs later.
    int larghezza = larghezzaMinima_;
    int altezza = altezzaMinima_;
    shared::LeggiLayout(finestra_, larghezza, altezza, 0);
}

void ElencoRicerca::SalvaLayout() { shared::SalvaLayout(finestra_); }

void ElencoRicerca::Ridimensiona()
{
    // Back from minimised or maximised: the remembered normal place and size.
    if (!shared::RidimensionaFinestra(finestra_, larghezzaMinima_, altezzaMinima_))
        return;
    try {
        // Clamped at 0, because a very small window would otherwise give a negative size. The
        // height leaves out the part above the grid: ScaleHeight 5000 with Top 855 and no margin
        // gives 4145.
        griglia_.setWidth(std::max(0, finestra_.ScaleWidth() - MargineGriglia));
        griglia_.setHeight(std::max(0, finestra_.ScaleHeight() - griglia_.Top() - MargineGriglia));
    } catch (...) {
        SARVEL_ERRORE_IGNOTO();
    }
}

} // namespace parties
