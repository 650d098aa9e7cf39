// On a real X server with openbox: a window is decorated as its border, control box and buttons
// say (the hints the window manager reads), a window without a minimise button that the window
// manager minimises anyway (openbox draws the button whatever it is asked) is back at once, and a
// click on a window under a modal one brings the modal one back in front, restored when minimised.
#include "Schermo.h"

#include "support/programmi.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <QElapsedTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
namespace {

// _MOTIF_WM_HINTS of `w` as the window manager reads it (flags, functions, decorations), empty
// when the window has none.
std::vector<uint32_t> Suggerimenti(const QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    static const char nome[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof nome - 1, nome), nullptr);
    if (!a)
        return {};
    const xcb_atom_t atomo = a->atom;
    free(a);
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(w->winId()), atomo, XCB_ATOM_ANY, 0, 5), nullptr);
    std::vector<uint32_t> valori;
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        valori.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    if (valori.size() > 3)
        valori.resize(3);
    return valori;
}

constexpr uint32_t ConDecorazioni = 2; // the hints carry the decorations
constexpr uint32_t Titolo = 8, Menu = 16, Riduci = 32, Ingrandisci = 64;

// While it lives, notes what the X server tells the program of its top-level windows (focus,
// mapping, state, requests of the window manager), with the time: said when a case fails, so that
// whatever brought a window back, or kept it, can be read.
class Diario : public QAbstractNativeEventFilter {
public:
    Diario() { qGuiApp->installNativeEventFilter(this); }
    ~Diario() override { qGuiApp->removeNativeEventFilter(this); }
    Diario(const Diario&) = delete;
    Diario& operator=(const Diario&) = delete;
    std::string Testo() const { return testo_; }
    // How many times the window manager has taken `w` off the screen (unmapped it).
    int Tolta(const QWidget* w) const
    {
        const auto i = tolte_.find(xcb_window_t(w->winId()));
        return i == tolte_.end() ? 0 : i->second;
    }
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(messaggio);
        switch (e->response_type & 0x7f) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            Nota((e->response_type & 0x7f) == XCB_FOCUS_IN ? "focus in" : "focus out", f->event,
                 "detail " + std::to_string(f->detail));
            break;
        }
        case XCB_MAP_NOTIFY: Nota("mapped", reinterpret_cast<const xcb_map_notify_event_t*>(e)->window); break;
        case XCB_UNMAP_NOTIFY: {
            const xcb_window_t w = reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window;
            ++tolte_[w];
            Nota("unmapped", w);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            const std::string nome = Atomo(p->atom);
            if (nome == "WM_STATE" || nome == "_NET_WM_STATE")
                Nota("property", p->window, nome);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* c = reinterpret_cast<const xcb_client_message_event_t*>(e);
            Nota("message", c->window, Atomo(c->type));
            break;
        }
        default: break;
        }
        return false;
    }

private:
    void Nota(const char* cosa, xcb_window_t w, const std::string& altro = {})
    {
        std::string nome = std::to_string(w);
        for (const QWindow* q : QGuiApplication::topLevelWindows())
            if (q->handle() && xcb_window_t(q->winId()) == w)
                nome = q->title().toStdString();
        testo_ +=
            std::to_string(tempo_.elapsed()) + " ms " + cosa + " " + nome + (altro.empty() ? "" : " " + altro) + "\n";
    }
    static std::string Atomo(xcb_atom_t a)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        xcb_get_atom_name_reply_t* r = c ? xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr) : nullptr;
        std::string nome = r ? std::string(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r))) : "?";
        free(r);
        return nome;
    }
    QElapsedTimer tempo_ = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    std::string testo_;
    std::map<xcb_window_t, int> tolte_;
};

// As the user does it (xdotool): the window manager's minimise (its button sends this request)
// and a click. The case fails when xdotool did not do it, or it did not take effect: the window
// seen minimised (however briefly: by the program, or taken off the screen by the window manager,
// which a window brought back at once may never let the program see as its state), the click
// delivered to the program.
using schermo::Xdotool;
void RiduciFinestra(const QWidget* w, const Diario& diario)
{
    const QWindow* finestra = w->windowHandle();
    ASSERT_TRUE(finestra);
    bool ridotta = false;
    const QMetaObject::Connection stato =
        QObject::connect(finestra, &QWindow::windowStateChanged,
                         [&](Qt::WindowState s) { ridotta = ridotta || s == Qt::WindowMinimized; });
    const int tolta = diario.Tolta(w);
    const bool fatto = Xdotool({QStringLiteral("windowminimize"), QString::number(w->winId())});
    testsupport::AttendiCiclo([&] { return ridotta || diario.Tolta(w) > tolta; }, schermo::kAttesaSchermo);
    QObject::disconnect(stato);
    EXPECT_TRUE(fatto && (ridotta || diario.Tolta(w) > tolta)) << "the window manager never minimised the window\n"
                                                               << diario.Testo();
}
void Clic(QPoint p)
{
    const schermo::PressioniX pressioni;
    const bool fatto = Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(fatto && pressioni.Presi(0, 1)) << "the click never reached the program";
}

// The keyboard's focus handed to `w` as the window manager hands it on when the window in front
// goes (taken away first, so that `w` is told even when it had it): no act of the user. Waits
// until the program is told, then lets it take what that left queued.
void FuocoDalGestore(const QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    ASSERT_TRUE(c);
    const auto finestra = xcb_window_t(w->winId());
    struct Detto : QAbstractNativeEventFilter {
        xcb_window_t finestra = XCB_NONE;
        bool detto = false;
        bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
        {
            const auto* e = static_cast<const xcb_focus_in_event_t*>(messaggio);
            if (tipo == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_FOCUS_IN && e->event == finestra &&
                e->detail != XCB_NOTIFY_DETAIL_POINTER)
                detto = true;
            return false;
        }
    } detto;
    detto.finestra = finestra;
    qGuiApp->installNativeEventFilter(&detto);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, finestra, XCB_CURRENT_TIME);
    xcb_flush(c);
    EXPECT_TRUE(testsupport::AttendiCiclo([&] { return detto.detto; }, schermo::kAttesaSchermo))
        << "the window was never given the focus";
    qGuiApp->removeNativeEventFilter(&detto);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The window under the modal ones: wide, at the screen's top left corner, with its control box.
class Sotto : public forms::Form {
public:
    Sotto() : Form(QStringLiteral("Sotto"))
    {
        setBorderStyle(forms::vbFixedSingle);
        Move(0, 0, 12000, 8000);
    }
};

// A modal window over its lower right part: without a control box, or with one and a minimise button.
class Modale : public forms::Form {
public:
    explicit Modale(bool pulsanti) : Form(QStringLiteral("Modale"))
    {
        setBorderStyle(forms::vbFixedSingle);
        setControlBox(pulsanti);
        setMinButton(pulsanti);
        Move(6000, 3000, 9000, 5000);
    }
};

bool Davanti(const forms::Form& f)
{
    const QWindow* w = f.widget()->windowHandle();
    return w && w->isExposed() && !(f.widget()->windowState() & Qt::WindowMinimized) &&
           QGuiApplication::focusWindow() == w;
}
bool Ridotta(const forms::Form& f) { return f.widget()->windowState() & Qt::WindowMinimized; }

// Runs `passi` once the modal window is shown in front (however long a loaded machine takes),
// then unloads it. The steps start from the modal window's own loop: a timer that fires while
// the window is still being shown (events handled on the way) tries again later, never waiting
// there. A modal window not in front and settled at its showing is said, and the steps run all the same:
// each case judges what its own steps bring back in front.
void MostraModale(Modale& m, const std::function<void()>& passi)
{
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        if (!m.Visible() || QApplication::activeModalWidget() != m.widget())
            return;
        attesa.stop();
        // In front and settled: the window manager has done with the showing (its framing, the
        // activations asked then) before the steps act on the window.
        if (!testsupport::AttendiCiclo([&] { return Davanti(m); }, schermo::kAttesaSchermo) || !schermo::Assestata(m))
            std::fprintf(stderr, "Decorazioni: the modal window is not in front at its showing\n");
        passi();
        m.Unload();
    });
    attesa.start();
    m.Show(forms::vbModal);
}

class Decorazioni : public ::testing::Test {
protected:
    Sotto sotto;
    const testsupport::Sorveglianza guardia{60000, "the decorations of the windows"};
    void SetUp() override
    {
        sotto.Show();
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return Davanti(sotto); }, schermo::kAttesaSchermo));
    }
    void TearDown() override { sotto.Unload(); }
    // A point of the window below that no modal window covers.
    QPoint Scoperto() const { return sotto.canvas()->mapToGlobal(QPoint(60, 300)); }
};

TEST_F(Decorazioni, OgniFinestraHaIPulsantiCheLeSonoDati)
{
    const std::vector<uint32_t> conPulsanti = Suggerimenti(sotto.widget());
    ASSERT_EQ(conPulsanti.size(), 3u);
    EXPECT_TRUE(conPulsanti[0] & ConDecorazioni);
    EXPECT_EQ(conPulsanti[2] & (Titolo | Menu | Riduci | Ingrandisci), Titolo | Menu | Riduci | Ingrandisci);
    Modale senza(false);
    std::vector<uint32_t> nessuno;
    MostraModale(senza, [&] { nessuno = Suggerimenti(senza.widget()); });
    ASSERT_EQ(nessuno.size(), 3u);
    EXPECT_TRUE(nessuno[0] & ConDecorazioni) << "the hints name the decorations, not the functions alone";
    EXPECT_EQ(nessuno[2] & (Titolo | Menu | Riduci | Ingrandisci), Titolo) << "a title bar without buttons";
}

TEST_F(Decorazioni, UnaFinestraSenzaPulsantiRidottaTornaSubito)
{
    SARVEL_SERVE_PROGRAMMA("xdotool", "xdotool");
    const Diario diario;
    Modale senza(false);
    bool tornata = false;
    MostraModale(senza, [&] {
        RiduciFinestra(senza.widget(), diario);
        tornata = testsupport::AttendiCiclo([&] { return Davanti(senza); }, schermo::kAttesaSchermo);
    });
    EXPECT_TRUE(tornata) << "the window without a minimise button is in front again, taking the keys\n"
                         << diario.Testo();
}

TEST_F(Decorazioni, UnClicSottoRiportaDavantiLaFinestraModale)
{
    SARVEL_SERVE_PROGRAMMA("xdotool", "xdotool");
    const Diario diario;
    // A window the user may minimise: minimised, then the window below is clicked.
    Modale con(true);
    bool tornata = false;
    MostraModale(con, [&] {
        RiduciFinestra(con.widget(), diario);
        // The window manager hands the focus on to the window below: no act of the user.
        FuocoDalGestore(sotto.widget());
        EXPECT_TRUE(Ridotta(con)) << "minimised until the click\n" << diario.Testo();
        Clic(Scoperto());
        tornata = testsupport::AttendiCiclo([&] { return Davanti(con); }, schermo::kAttesaSchermo);
    });
    EXPECT_TRUE(tornata) << "the click brings the modal window back\n" << diario.Testo();
    // Not minimised: a click on the window below leaves the modal one in front, taking the keys,
    // once the window manager has done with the click.
    Modale senza(false);
    bool davanti = false;
    MostraModale(senza, [&] {
        Clic(Scoperto());
        davanti = testsupport::AttendiCiclo([&] { return Davanti(senza); }, schermo::kAttesaSchermo) &&
                  schermo::Assestata(senza) && Davanti(senza);
    });
    EXPECT_TRUE(davanti) << diario.Testo();
}

} // namespace
