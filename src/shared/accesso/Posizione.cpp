/*
 * Places windows on the screen, holds them to a minimum size and remembers their place in the
 * LayOut table. The calculations (BandaBarra, ClassificaBarra, CalcolaPosizione, CalcolaLayout)
 * work on the values handed to them, while the functions further down collect those values from
 * the forms, the screen and the database and apply the result. The taskbar's measures and the
 * state of a resize in progress pass between calls through the shared `finestre`. A layout that
 * cannot be read or written never stops a window: it falls back to a computed place.
 */
#include "shared/accesso/Posizione.h"

#include "platform/forms/form.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <limits>

namespace shared {

namespace {

constexpr qint32 TwipPerPixelBarra = 15; // the taskbar is converted at a fixed 15 twips to the pixel

const QString TabLayOut = QStringLiteral("LayOut");
const QString ColNome = QStringLiteral("MkNome");
const QString ColLeft = QStringLiteral("MkLeft");
const QString ColTop = QStringLiteral("MkTop");
const QString ColWidth = QStringLiteral("MkWidth");
const QString ColHeight = QStringLiteral("MkHeight");
const QString ColStato = QStringLiteral("MkStato");

// A stored measure as a 32-bit number; nothing when it is Null, not a number or out of range.
std::optional<qint32> misura(dao::Recordset& rs, const QString& colonna)
{
    try {
        const QVariant v = rs.field(colonna).value();
        if (v.isNull() || !v.isValid())
            return std::nullopt;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        // Rounded and checked as a double first, because converting a value outside the range of
        // qint32 is undefined behaviour.
        const double r = std::nearbyint(d);
        if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(r);
    } catch (const dao::Error& scartato) {
        // A measure that cannot be read is no measure: the window keeps its own.
        SARVEL_ERRORE_ATTESO(scartato);
        return std::nullopt;
    }
}

} // namespace

// Finds the taskbar as the strip the available area leaves free, trying bottom, right, top and
// left in turn; the first gap wins. QRect's bottom() and right() are the last pixel inside, hence
// the -1 terms. On a 1920x1080 screen with 1920x1040 available, bottom() is 1039, below 1079, so
// the band is 40 pixels high from y = 1040.
QRect BandaBarra(const QRect& schermo, const QRect& disponibile)
{
    // Relative to the screen's own top-left corner.
    const QRect d = disponibile.translated(-schermo.topLeft());
    const int w = schermo.width();
    const int h = schermo.height();
    if (d.bottom() < h - 1)
        return QRect(0, d.bottom() + 1, w, h - 1 - d.bottom());
    if (d.right() < w - 1)
        return QRect(d.right() + 1, 0, w - 1 - d.right(), h);
    if (d.top() > 0)
        return QRect(0, 0, w, d.top());
    if (d.left() > 0)
        return QRect(0, 0, d.left(), h);
    return QRect(0, 0, 0, 0);
}

// Posizione is 0 for a bar at the bottom, 1 at the right, 2 at the top and 3 at the left. Top and
// left bands both start at the corner, so height separates them: a left bar is as tall as the
// screen, a top bar less than half of it. `altezzaSchermo` must be in twips like Altezza: a band
// 40 pixels high counts as 600. An empty band has zero measures.
Barra ClassificaBarra(const QRect& r, qint32 altezzaSchermo)
{
    Barra b;
    b.Altezza = r.height() * TwipPerPixelBarra;
    b.Larghezza = r.width() * TwipPerPixelBarra;
    if (r.top() > 1)
        b.Posizione = 0;
    else if (r.left() > 1)
        b.Posizione = 1;
    else
        b.Posizione = altezzaSchermo / 2 > b.Altezza ? 2 : 3;
    return b;
}

QPoint CalcolaPosizione(const Principale& p, const QPoint& rif, const QSize& f, qint32 offset, const QSize& schermo,
                        const Barra& barra)
{
    // Outer height less client height is what the main window's frame takes. With heights 9000 and
    // 8200, a reference at y = 300 and no offset, the top is 800 + 300 - 90 = 1010. Sideways, half
    // the difference of the widths stands for one border.
    const qint32 topCandidato = p.esterno.height - p.cliente.height() + rif.y() - 90 + offset;
    const qint32 leftCandidato = (p.esterno.width - p.cliente.width()) / 2 + rif.x();

    // Only a bar at the bottom shortens the usable height, as only one at the right shortens the
    // width below. With a screen of 16200, a bar of 600 and a window 6000 high wanted at 10000,
    // the end at 16000 passes 15600, so the window moves up to 9600.
    const qint32 altezzaBarra = barra.Posizione == 0 ? barra.Altezza : 0;
    const qint32 top = schermo.height() - altezzaBarra < topCandidato + f.height()
                           ? schermo.height() - f.height() - altezzaBarra
                           : topCandidato;
    const qint32 larghezzaBarra = barra.Posizione == 1 ? barra.Larghezza : 0;
    const qint32 left = schermo.width() - larghezzaBarra < leftCandidato + f.width()
                            ? schermo.width() - f.width() - larghezzaBarra
                            : leftCandidato;
    return QPoint(left, top);
}

EsitoLayout CalcolaLayout(const std::optional<RigaLayout>& riga, int& larghezzaMinima, int& altezzaMinima, int flag,
                          bool bordoRidimensionabile, const QSize& propria, const Principale& p)
{
    // The floors are written through the references, so the caller goes on with the raised
    // minimums.
    if (larghezzaMinima < 5000)
        larghezzaMinima = 5000;
    if (altezzaMinima < 4000)
        altezzaMinima = 4000;

    Rettangolo ricordato;
    int stato = StatoNormale;
    if (riga) {
        // A missing left or top counts as 0, but a missing width or height is not replaced by the
        // minimum: without both sizes the row gives no place. A stored width of 3000 with a
        // minimum of 5000 becomes 5000.
        ricordato.left = riga->left.value_or(0);
        ricordato.top = riga->top.value_or(0);
        if (riga->width)
            ricordato.width = std::max<qint32>(*riga->width, larghezzaMinima);
        if (riga->height)
            ricordato.height = std::max<qint32>(*riga->height, altezzaMinima);
        // A negative flag ignores the stored state, so that a window leaving the maximized state
        // gets its remembered place instead of being maximized again.
        stato = flag < 0 ? StatoNormale : riga->stato;
    }

    EsitoLayout e;
    // The order decides: a stored maximized state comes first, then a remembered place, then a
    // positive flag, which maximizes only when there is no place to go back to.
    if (stato == StatoMassimizzato) {
        e.massimizza = true;
    } else if (ricordato.width != 0 && ricordato.height != 0) {
        e.posto = ricordato;
    } else if (flag > 0) {
        e.massimizza = true;
    } else {
        // The default place is just inside the main window, below its frame. A window with a fixed
        // border keeps its own size, since the minimums are meant for those the user can resize.
        e.posto.left = p.esterno.left + 80;
        e.posto.top = p.esterno.top + p.esterno.height - p.cliente.height() - 110;
        e.posto.width = bordoRidimensionabile ? larghezzaMinima : propria.width();
        e.posto.height = bordoRidimensionabile ? altezzaMinima : propria.height();
    }
    return e;
}

std::optional<RigaLayout> LeggiRigaLayout(const QString& nome)
{
    // No database, no row and a failed read all give the same empty result, which CalcolaLayout
    // takes as a window never saved.
    if (!avvio.DbDogana)
        return std::nullopt;
    try {
        auto rs = avvio.DbDogana->openTable(TabLayOut);
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), nome);
        if (rs->noMatch())
            return std::nullopt;
        RigaLayout r;
        r.left = misura(*rs, ColLeft);
        r.top = misura(*rs, ColTop);
        r.width = misura(*rs, ColWidth);
        r.height = misura(*rs, ColHeight);
        try {
            r.stato = static_cast<int>(NullNum(rs->field(ColStato)).toDouble());
        } catch (const dao::Error& scartato) {
            // A row without a readable state is a normal window.
            SARVEL_ERRORE_ATTESO(scartato);
            r.stato = StatoNormale;
        }
        return r;
    } catch (const dao::Error& scartato) {
        // A layout that cannot be read: the window opens where it would without one.
        SARVEL_ERRORE_ATTESO(scartato);
        return std::nullopt;
    }
}

bool ScriviRigaLayout(const QString& nome, int stato, const Rettangolo& posto)
{
    if (!avvio.DbDogana)
        return false;
    // Declared outside the try so that the catch can still reach the recordset and undo a pending
    // edit.
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = avvio.DbDogana->openTable(TabLayOut);
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), nome);
        // One row for each window name: the first save adds it, later ones change it.
        if (rs->noMatch()) {
            rs->addNew();
            rs->field(ColNome) = nome;
        } else {
            rs->edit();
        }
        rs->field(ColStato) = stato;
        // A maximized or minimized window saves its state alone, so the row keeps the measures of
        // its last normal place; a row just added gets none.
        if (stato == StatoNormale) {
            rs->field(ColLeft) = posto.left;
            rs->field(ColTop) = posto.top;
            rs->field(ColWidth) = posto.width;
            rs->field(ColHeight) = posto.height;
        }
        rs->update();
        return true;
    } catch (const dao::Error& errore) {
        SARVEL_ERRORE_IGNORATO(errore);
        if (rs) {
            try {
                // Cancelled only when an edit is pending, as the failure may have come before
                // addNew or edit. The cancelling can fail too, and must not throw out of this
                // handler.
                if (rs->editMode() != dao::EditMode::None)
                    rs->cancelUpdate();
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_IGNORATO(scartato);
            }
        }
        return false;
    }
}

void PosizioneTaskbar()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen `finestre` keeps the taskbar values of the previous call.
    if (!screen)
        return;
    const QRect banda = BandaBarra(screen->geometry(), screen->availableGeometry());
    const Barra b = ClassificaBarra(banda, forms::Screen::Height());
    finestre.AltezzaBarra = b.Altezza;
    finestre.LarghezzaBarra = b.Larghezza;
    finestre.PosizioneBarra = b.Posizione;
}

namespace {

const QString NomePrincipale = QStringLiteral("Startup");

// The main window's place and client area; all 0 while it is not loaded.
Principale principaleCorrente()
{
    Principale p;
    if (const forms::Form* s = forms::findForm(NomePrincipale)) {
        p.esterno = {s->Left(), s->Top(), s->Width(), s->Height()};
        p.cliente = QSize(s->ScaleWidth(), s->ScaleHeight());
    }
    return p;
}

// Any other border style counts as fixed, for which CalcolaLayout keeps the window's own size.
bool ridimensionabile(const forms::Form& f)
{
    return f.BorderStyle() == forms::vbSizable || f.BorderStyle() == forms::vbSizableToolWindow;
}

} // namespace

void PosizionaMaschera(forms::Form& finestra, forms::Form* riferimento, qint32 offset)
{
    const Principale p = principaleCorrente();
    // A reference form without a name is passed over for the main window; with neither at hand the
    // position starts from the origin.
    const forms::Form* rif =
        riferimento && !riferimento->Name().isEmpty() ? riferimento : forms::findForm(NomePrincipale);
    const QPoint rifPos = rif ? QPoint(rif->Left(), rif->Top()) : QPoint(0, 0);
    // Must come before `barra` is built, since it refreshes the three fields of `finestre` copied
    // there.
    PosizioneTaskbar();
    const Barra barra{finestre.AltezzaBarra, finestre.LarghezzaBarra, finestre.PosizioneBarra};
    const QPoint pos = CalcolaPosizione(p, rifPos, QSize(finestra.Width(), finestra.Height()), offset,
                                        QSize(forms::Screen::Width(), forms::Screen::Height()), barra);
    finestra.Move(pos.x(), pos.y());
}

// Answers true when the caller should lay out its controls for the current size, false when the
// window is minimized or was just given another size. The minimums are copies, so what LeggiLayout
// raises stays in here.
bool RidimensionaFinestra(forms::Form& finestra, int larghezzaMinima, int altezzaMinima, bool larghezzaFissa)
{
    auto& f = finestre;
    const int stato = finestra.WindowState();
    if (stato == forms::vbNormal) {
        // Above 0 means that the window was last seen in a state other than normal, so its
        // remembered place is put back first.
        if (f.StatoFinestraPrecedente > 0) {
            // Recorded before LeggiLayout moves the window, so a resize notice raised by that move
            // finds it already normal and does not restore it again.
            f.StatoFinestraPrecedente = stato;
            const QSize prima(finestra.Width(), finestra.Height());
            LeggiLayout(finestra, larghezzaMinima, altezzaMinima, -1);
            // Brought back by the window manager at the size remembered, the window is resized no
            // more: its controls are laid out now, for that size.
            return QSize(finestra.Width(), finestra.Height()) == prima;
        }
        // With a fixed width any difference is corrected, a wider window included; otherwise only
        // a narrower one.
        const bool stretta = larghezzaFissa ? finestra.Width() != larghezzaMinima : finestra.Width() < larghezzaMinima;
        // The flag stops a call raised by the setter from correcting again. Unless such a call
        // clears it in between, a width just corrected also puts off the height to a later call.
        if (stretta && !f.RidimensionamentoInCorso) {
            f.RidimensionamentoInCorso = true;
            finestra.setWidth(larghezzaMinima);
        }
        if (finestra.Height() < altezzaMinima && !f.RidimensionamentoInCorso) {
            f.RidimensionamentoInCorso = true;
            finestra.setHeight(altezzaMinima);
        }
    }
    // Leaves before the state is recorded, so a window maximized, minimized and then brought back
    // to normal still counts as coming from maximized.
    if (stato == forms::vbMinimized)
        return false;
    f.StatoFinestraPrecedente = stato;
    f.RidimensionamentoInCorso = false;
    return true;
}

// The flag goes to CalcolaLayout: negative for the normal place whatever state was stored,
// positive to maximize when no place is remembered, 0 for the default place in that case. Both
// minimums may come back raised.
void LeggiLayout(forms::Form& finestra, int& larghezzaMinima, int& altezzaMinima, int flag)
{
    const EsitoLayout e =
        CalcolaLayout(LeggiRigaLayout(finestra.Name()), larghezzaMinima, altezzaMinima, flag,
                      ridimensionabile(finestra), QSize(finestra.Width(), finestra.Height()), principaleCorrente());
    if (e.massimizza)
        finestra.setWindowState(forms::vbMaximized);
    else
        finestra.Move(e.posto.left, e.posto.top, e.posto.width, e.posto.height);
}

void SalvaLayout(forms::Form& finestra)
{
    // The result is dropped, so a save that fails goes unnoticed by the caller. The measures are
    // passed in any state; ScriviRigaLayout stores them only for a normal window.
    ScriviRigaLayout(finestra.Name(), finestra.WindowState(),
                     {finestra.Left(), finestra.Top(), finestra.Width(), finestra.Height()});
}

} // namespace shared
