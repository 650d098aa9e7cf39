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
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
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

// As the user does it (xdotool): the window manager's minimise (its button sends this request)
// and a click. The case fails when xdotool did not do it, or it did not take effect: the window
// seen minimised (however briefly), the click delivered to the program.
using schermo::Xdotool;
void RiduciFinestra(const QWidget* w)
{
    const QWindow* finestra = w->windowHandle();
    ASSERT_TRUE(finestra);
    bool ridotta = false;
    const QMetaObject::Connection stato =
        QObject::connect(finestra, &QWindow::windowStateChanged,
                         [&](Qt::WindowState s) { ridotta = ridotta || s == Qt::WindowMinimized; });
    const bool fatto = Xdotool({QStringLiteral("windowminimize"), QString::number(w->winId())});
    testsupport::AttendiCiclo([&] { return ridotta; }, 10000);
    QObject::disconnect(stato);
    EXPECT_TRUE(fatto && ridotta) << "the window manager never minimised the window";
}
void Clic(QPoint p)
{
    const schermo::PressioniX pressioni;
    const bool fatto = Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(fatto && pressioni.Attendi(0, 1)) << "the click never reached the program";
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
// there. A modal window not in front at its showing is said, and the steps run all the same:
// each case judges what its own steps bring back in front.
void MostraModale(Modale& m, const std::function<void()>& passi)
{
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        if (!m.Visible() || QApplication::activeModalWidget() != m.widget())
            return;
        attesa.stop();
        if (!testsupport::AttendiCiclo([&] { return Davanti(m); }, 10000))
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
    const testsupport::Sorveglianza guardia{30000, "the decorations of the windows"};
    void SetUp() override
    {
        sotto.Show();
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return Davanti(sotto); }, 10000));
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
    Modale senza(false);
    bool tornata = false;
    MostraModale(senza, [&] {
        RiduciFinestra(senza.widget());
        tornata = testsupport::AttendiCiclo([&] { return Davanti(senza); }, 10000);
    });
    EXPECT_TRUE(tornata) << "the window without a minimise button is in front again, taking the keys";
}

TEST_F(Decorazioni, UnClicSottoRiportaDavantiLaFinestraModale)
{
    SARVEL_SERVE_PROGRAMMA("xdotool", "xdotool");
    // A window the user may minimise: minimised, then the window below is clicked.
    Modale con(true);
    bool tornata = false;
    MostraModale(con, [&] {
        RiduciFinestra(con.widget());
        EXPECT_TRUE(Ridotta(con)) << "minimised until the click";
        Clic(Scoperto());
        tornata = testsupport::AttendiCiclo([&] { return Davanti(con); }, 10000);
    });
    EXPECT_TRUE(tornata) << "the click brings the modal window back";
    // Not minimised: a click on the window below leaves the modal one in front, taking the keys.
    Modale senza(false);
    bool davanti = false;
    MostraModale(senza, [&] {
        Clic(Scoperto());
        testsupport::AttendiCiclo([] { return false; }, 300);
        davanti = testsupport::AttendiCiclo([&] { return Davanti(senza); }, 10000);
    });
    EXPECT_TRUE(davanti);
}

} // namespace
