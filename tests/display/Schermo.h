#pragma once
// The windows on a real X server with a window manager: a window's outer rectangle once the
// window manager has framed it, and the check that it lies wholly on the screen.
#include "platform/forms/forms.h"
#include "support/ciclo.h"
#include "support/programmi.h"
#include "support/tempdir.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolTip>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace schermo {

// The longest a wait on the screen may take: it ends as soon as what it waits for holds, so only a
// failure takes that long, on however loaded a machine.
constexpr int kAttesaSchermo = 30000;

// xdotool run with `argomenti`, as the user's mouse and keys: false, and the case failed, when it
// is missing, did not end or did not do it. With `nelCiclo` the program takes its events meanwhile,
// as it does while it waits for the user.
inline bool Xdotool(const QStringList& argomenti, bool nelCiclo = false)
{
    const QString xdotool = testsupport::Programma(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) {
        ADD_FAILURE() << "xdotool missing: run scripts/setup.sh";
        return false;
    }
    const std::string comando = "xdotool " + argomenti.join(QLatin1Char(' ')).toStdString();
    QProcess p;
    p.start(xdotool, argomenti);
    const bool finito = nelCiclo
                            ? p.waitForStarted(10000) &&
                                  testsupport::AttendiCiclo([&] { return p.state() == QProcess::NotRunning; }, 10000)
                            : p.waitForFinished(10000);
    if (!finito) {
        ADD_FAILURE() << comando << ": " << p.errorString().toStdString();
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << comando << " failed (" << p.exitCode() << "): " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// While it lives, counts the keys and mouse buttons the X server delivers to this program, as
// they come out of the connection: the proof that a key or click given from outside took effect,
// whatever the program then does with it.
class PressioniX : public QAbstractNativeEventFilter {
public:
    PressioniX() { qGuiApp->installNativeEventFilter(this); }
    ~PressioniX() override { qGuiApp->removeNativeEventFilter(this); }
    PressioniX(const PressioniX&) = delete;
    PressioniX& operator=(const PressioniX&) = delete;
    int Tasti() const { return tasti_; }
    int Clic() const { return clic_; }
    // Waits (the loop running, at most `ms`) until `tasti` keys and `clic` clicks in all have come.
    bool Attendi(int tasti, int clic, int ms = 20000) const
    {
        return testsupport::AttendiCiclo([&] { return tasti_ >= tasti && clic_ >= clic; }, ms);
    }
    // Waits until `tasti` keys and `clic` clicks in all have come and been let go, then lets the
    // program take what they left queued: the user's next act finds it done with them.
    bool Presi(int tasti, int clic, int ms = kAttesaSchermo) const
    {
        const bool presi =
            testsupport::AttendiCiclo([&] { return tasti_ >= tasti && clic_ >= clic && rilasci_ >= tasti + clic; }, ms);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return presi;
    }
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(messaggio);
        const uint8_t genere = e->response_type & 0x7f;
        if (genere == XCB_KEY_PRESS)
            ++tasti_;
        else if (genere == XCB_BUTTON_PRESS)
            ++clic_;
        else if (genere == XCB_KEY_RELEASE || genere == XCB_BUTTON_RELEASE)
            ++rilasci_;
        else if (genere == XCB_GE_GENERIC) {
            // Qt takes the mouse (and may take the keys) through the X input extension.
            const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            if (g->extension == Input()) {
                if (g->event_type == XCB_INPUT_KEY_PRESS)
                    ++tasti_;
                else if (g->event_type == XCB_INPUT_BUTTON_PRESS)
                    ++clic_;
                else if (g->event_type == XCB_INPUT_KEY_RELEASE || g->event_type == XCB_INPUT_BUTTON_RELEASE)
                    ++rilasci_;
            }
        }
        return false;
    }

private:
    // The major opcode of the X input extension (0 without it).
    static uint8_t Input()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        const xcb_query_extension_reply_t* r = c ? xcb_get_extension_data(c, &xcb_input_id) : nullptr;
        return r && r->present ? r->major_opcode : uint8_t(0);
    }
    std::atomic<int> tasti_{0};
    std::atomic<int> clic_{0};
    std::atomic<int> rilasci_{0};
};

// From now on a crash (a signal that ends the process) keeps the screen first, as a case the guard
// stops does (SARVEL_DISPLAY_LOGS/Suite.Case.png): set for the whole pass (tests/display/ServerX.cpp).
void SorvegliaCrolli();

// The screen the pass runs on.
inline QRect Disponibile() { return QGuiApplication::primaryScreen()->availableGeometry(); }

inline std::string Testo(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The X server's own view of a top-level window: its client area and the window manager's frame
// around it, on the screen, and whether the window manager holds it maximised.
struct VistaX {
    QRect area;
    QRect cornice;
    bool ingrandita = false;
    bool operator==(const VistaX&) const = default;
};

// Asked of the X server now (a round trip): nullopt when the window is not there.
inline std::optional<VistaX> DalServer(const QWindow* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !w)
        return std::nullopt;
    const auto finestra = static_cast<xcb_window_t>(w->winId());
    const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The ancestor just below the root: the window manager's frame.
    xcb_window_t cornice = finestra;
    for (;;) {
        xcb_query_tree_reply_t* albero = xcb_query_tree_reply(c, xcb_query_tree(c, cornice), nullptr);
        if (!albero)
            return std::nullopt;
        const xcb_window_t padre = albero->parent;
        std::free(albero);
        if (padre == radice || padre == XCB_NONE)
            break;
        cornice = padre;
    }
    const auto rettangolo = [&](xcb_window_t x) -> std::optional<QRect> {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, x), nullptr);
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, x, radice, 0, 0), nullptr);
        std::optional<QRect> r;
        if (g && t)
            r = x == finestra ? QRect(t->dst_x, t->dst_y, g->width, g->height)
                              : QRect(t->dst_x - g->border_width, t->dst_y - g->border_width,
                                      g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        std::free(g);
        std::free(t);
        return r;
    };
    const std::optional<QRect> area = rettangolo(finestra);
    const std::optional<QRect> esterno = rettangolo(cornice);
    if (!area || !esterno)
        return std::nullopt;
    const auto atomo = [&](const char* nome) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nome)), nome), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    VistaX vista{*area, *esterno, false};
    const xcb_atom_t verticale = atomo("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t orizzontale = atomo("_NET_WM_STATE_MAXIMIZED_HORZ");
    xcb_get_property_reply_t* stato = xcb_get_property_reply(
        c, xcb_get_property(c, 0, finestra, atomo("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
    if (stato) {
        const auto* atomi = static_cast<const xcb_atom_t*>(xcb_get_property_value(stato));
        const int quanti = xcb_get_property_value_length(stato) / int(sizeof(xcb_atom_t));
        bool v = false;
        bool o = false;
        for (int i = 0; i < quanti; ++i) {
            v = v || atomi[i] == verticale;
            o = o || atomi[i] == orizzontale;
        }
        vista.ingrandita = v && o;
        std::free(stato);
    }
    return vista;
}

// The program's view of the top-level window `w`: what the X server would say if every change had
// been taken.
inline VistaX DalProgramma(const QWidget* w)
{
    const QWindow* h = w->windowHandle();
    return {h->geometry(), h->frameGeometry(), bool(w->windowState() & Qt::WindowMaximized)};
}
inline VistaX DalProgramma(const forms::Form& f) { return DalProgramma(f.widget()); }

// The top-level window `w` (a form's, a message box's) is framed by the window manager and
// settled: the program and the X server see it alike, on two looks with the program's events
// taken between them (no move or resize, the program's or the window manager's, still on its way).
inline bool Assestata(const QWidget* w)
{
    const auto uguali = [&] {
        const QWindow* h = w ? w->windowHandle() : nullptr;
        if (!h || !h->isExposed() || h->frameMargins().isNull())
            return false;
        const std::optional<VistaX> server = DalServer(h);
        return server && *server == DalProgramma(w);
    };
    int volte = 0;
    return testsupport::AttendiCiclo([&] { return (volte = uguali() ? volte + 1 : 0) >= 2; }, kAttesaSchermo);
}
inline bool Assestata(const forms::Form& f) { return Assestata(f.widget()); }

// What the screen shows of `w` (its whole rectangle, or `r` in its own coordinates).
inline QImage Mostrato(const QWidget* w, QRect r = {})
{
    if (r.isNull())
        r = w->rect();
    const QPoint p = w->mapToGlobal(r.topLeft());
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), r.width(), r.height()).toImage();
}

// `w` is on the screen and still: shown in an exposed window, and what the screen shows of it is
// the same on three looks with the program's events taken between them (no paint on its way).
inline bool Fermo(const QWidget* w)
{
    QImage prima;
    int volte = 0;
    return testsupport::AttendiCiclo(
        [&] {
            const QWindow* h = w && w->isVisible() ? w->window()->windowHandle() : nullptr;
            if (!h || !h->isExposed()) {
                volte = 0;
                return false;
            }
            QImage ora = Mostrato(w);
            volte = !ora.isNull() && ora == prima ? volte + 1 : 0;
            prima = std::move(ora);
            return volte >= 2;
        },
        kAttesaSchermo);
}

// Waits until the window manager has framed `f` and the moves that follow the framing are done;
// the outer rectangle, frame included.
inline QRect Cornice(const forms::Form& f)
{
    EXPECT_TRUE(Assestata(f)) << "never settled on the screen";
    // The window system's own measure: the widget's may still hold the frame of before the framing.
    const QWindow* w = f.widget()->windowHandle();
    return w ? w->frameGeometry() : f.widget()->frameGeometry();
}

// `f` is framed and lies wholly on the screen; its measures in twips are its frame's.
inline void SulloSchermo(const forms::Form& f)
{
    SCOPED_TRACE(f.Name().toStdString());
    ASSERT_TRUE(f.Visible());
    const QRect cornice = Cornice(f);
    const QWindow* w = f.widget()->windowHandle();
    ASSERT_TRUE(w && !w->frameMargins().isNull()) << "not framed by the window manager";
    EXPECT_TRUE(Disponibile().contains(cornice)) << Testo(cornice) << " on " << Testo(Disponibile());
    const int tx = forms::Screen::TwipsPerPixelX();
    const int ty = forms::Screen::TwipsPerPixelY();
    EXPECT_NEAR(f.Height(), cornice.height() * ty, ty);
    EXPECT_NEAR(f.Width(), cornice.width() * tx, tx);
    EXPECT_NEAR(f.Top(), cornice.y() * ty, ty);
    // The frame takes its room from the outer size: no control of the client area is cut by it.
    const QRect area = f.canvas()->rect();
    for (const forms::Control* c : f.controls()) {
        const QWidget* controllo = c->widget();
        if (controllo && controllo->parentWidget() == f.canvas() && controllo->isVisible()) {
            EXPECT_TRUE(area.contains(controllo->geometry())) << c->Name().toStdString() << "(" << c->Index() << ") "
                                                              << Testo(controllo->geometry()) << " in " << Testo(area);
        }
    }
}

// The window as the screen shows it, frame included, saved as build/screenshots/NAME.png for
// people to look at.
inline void Foto(const forms::Form& f, const QString& nome)
{
    const QRect cornice = Cornice(f);
    const QString cartella = testsupport::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    EXPECT_TRUE(QGuiApplication::primaryScreen()
                    ->grabWindow(0, cornice.x(), cornice.y(), cornice.width(), cornice.height())
                    .save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png")));
}

// The whole text of `e` stands in its box: with the caret at its end the box is not scrolled
// (the caret at the start stands where it stands in the box emptied).
inline bool DallInizio(QLineEdit* e)
{
    e->end(false);
    e->repaint(); // the scroll is taken when the box paints
    e->setCursorPosition(0);
    const int dopo = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    e->repaint();
    const int inizio = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    return dopo == inizio;
}

// The tooltip `w` shows when the pointer rests at `p` ("" when none).
inline QString Suggerimento(QWidget* w, QPoint p)
{
    QToolTip::hideText();
    testsupport::AttendiCiclo([] { return !QToolTip::isVisible(); }, 2000);
    QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &e);
    const QString testo = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return testo;
}

// The whole caption of `l` can be read: shown whole, or cut with the whole as its tooltip.
inline ::testing::AssertionResult DidascaliaIntera(const forms::Label& l)
{
    const QString intera = l.label()->text();
    if (!l.Cut())
        return ::testing::AssertionSuccess();
    const QString mostrata = Suggerimento(l.widget(), QPoint(2, 2));
    if (mostrata == intera)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << l.Name().toStdString() << "(" << l.Index() << ") '" << intera.toStdString()
                                         << "' is cut, its tooltip '" << mostrata.toStdString() << "'";
}

// Every label shown in `f` can be read whole.
inline void DidascalieIntere(const forms::Form& f)
{
    SCOPED_TRACE(f.Name().toStdString());
    for (const forms::Control* c : f.controls()) {
        if (auto* l = dynamic_cast<const forms::Label*>(c); l && l->widget()->isVisible()) {
            EXPECT_TRUE(DidascaliaIntera(*l));
        }
    }
}

// The cell (r, c) of `g`, in view, can be read whole: drawn whole, condensed at most to the
// narrowest readable, or cut with the whole text as its tooltip.
inline ::testing::AssertionResult CellaIntera(forms::MSFlexGrid& g, int r, int c)
{
    QTableView* t = g.table();
    const QModelIndex i = t->model()->index(r, c);
    const QString testo = i.data().toString();
    const QRect cella = t->visualRect(i);
    if (testo.trimmed().isEmpty() || !t->viewport()->rect().contains(cella.center()))
        return ::testing::AssertionSuccess();
    const QString mostrata = Suggerimento(t->viewport(), cella.center());
    if (mostrata == testo)
        return ::testing::AssertionSuccess();
    QFont stretto = t->font();
    stretto.setStretch(forms::kNarrowestStretch);
    if (mostrata.isEmpty() && QFontMetrics(stretto).horizontalAdvance(testo) <= cella.width())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cell " << r << "," << c << " '" << testo.toStdString() << "' in "
                                         << cella.width() << " px, its tooltip '" << mostrata.toStdString() << "'";
}

// The caption of `f` shows whole in its title bar, its frame wide enough for it.
inline void TitoloIntero(const forms::Form& f)
{
    SCOPED_TRACE(f.Name().toStdString());
    const QRect cornice = Cornice(f);
    const QMargins bordi = f.widget()->windowHandle()->frameMargins();
    const int barra = bordi.top() - bordi.bottom();
    QFont grassetto = QApplication::font();
    grassetto.setBold(true);
    EXPECT_EQ(f.widget()->windowTitle(), f.Caption());
    EXPECT_GE(cornice.width(), QFontMetrics(grassetto).horizontalAdvance(f.Caption().simplified()) + 5 * barra)
        << Testo(cornice);
}

} // namespace schermo
