// On a real X server with a window manager: a write that waits for a database another program
// holds shows it while it waits. The box answered just before is gone from the screen, a part of
// the window uncovered in the middle of the wait is drawn again at once, and after about a second
// the notice that the database is in use stands over the window. No event is taken meanwhile; the
// screen is read, and the covering window shown, by connections of their own.
#include "Schermo.h"

#include "support/Ditta.h"
#include "support/RigaTenuta.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <xcb/xcb.h>

namespace {

// A rectangle of the screen as the X server holds it, read by a connection of its own (the
// program's is busy waiting); a null image when it cannot be read.
class Schermata {
public:
    Schermata() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_) == 0)
            root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~Schermata() { xcb_disconnect(c_); }
    Schermata(const Schermata&) = delete;
    Schermata& operator=(const Schermata&) = delete;

    QImage leggi(const QRect& r) const
    {
        if (!root_)
            return {};
        xcb_get_image_reply_t* risposta =
            xcb_get_image_reply(c_,
                                xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(r.x()), int16_t(r.y()),
                                              uint16_t(r.width()), uint16_t(r.height()), ~0u),
                                nullptr);
        if (!risposta)
            return {};
        QImage immagine;
        if (risposta->depth == 24 && xcb_get_image_data_length(risposta) >= r.width() * r.height() * 4)
            immagine =
                QImage(xcb_get_image_data(risposta), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32).copy();
        std::free(risposta);
        return immagine;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

// The share of the pixels of `immagine` of colour `colore`.
double Parte(const QImage& immagine, QRgb colore)
{
    if (immagine.isNull())
        return 0;
    int uguali = 0, contati = 0;
    for (int y = 0; y < immagine.height(); y += 2)
        for (int x = 0; x < immagine.width(); x += 2) {
            ++contati;
            uguali += (immagine.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF) ? 1 : 0;
        }
    return contati ? double(uguali) / contati : 0;
}

// Another program's window over a part of the screen (a window the window manager leaves alone,
// of one colour), taken away on request.
class Copertura {
public:
    Copertura(const QRect& r, uint32_t colore) : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_) != 0)
            return;
        const xcb_screen_t* schermo = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        w_ = xcb_generate_id(c_);
        const uint32_t valori[] = {colore, 1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w_, schermo->root, int16_t(r.x()), int16_t(r.y()),
                          uint16_t(r.width()), uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          schermo->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, valori);
        xcb_map_window(c_, w_);
        xcb_flush(c_);
    }
    ~Copertura() { xcb_disconnect(c_); }
    Copertura(const Copertura&) = delete;
    Copertura& operator=(const Copertura&) = delete;

    bool pronta() const { return w_ != 0; }
    void togli()
    {
        xcb_unmap_window(c_, w_);
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t w_ = 0;
};

class Sfondo : public forms::Form {
public:
    Sfondo() : Form(QStringLiteral("Sfondo"))
    {
        setBorderStyle(forms::vbFixedSingle);
        Move(0, 0, 13500, 9000);
        setBackColor(forms::RGB(200, 0, 0));
    }
};

// Shows `finestra` in front and lets the window manager settle it.
void InFronte(Sfondo& finestra)
{
    finestra.Show();
    ASSERT_TRUE(
        testsupport::AttendiCiclo([&] { return finestra.widget()->isActiveWindow(); }, schermo::kAttesaSchermo));
    ASSERT_TRUE(schermo::Assestata(finestra));
    ASSERT_TRUE(schermo::Fermo(finestra.canvas()));
}

// A write to the models' file while another program holds it: it waits `ms`, then is refused
// (true), or goes through (false).
bool ScritturaRifiutata(int ms)
{
    dao::defaultWorkspace().setBusyTimeout(ms);
    bool rifiutata = false;
    try {
        shared::avvio.DbDogana->execute(QStringLiteral("UPDATE Modellobase SET BolCumulativa = BolCumulativa"));
    } catch (const dao::Error&) {
        rifiutata = true;
    }
    dao::defaultWorkspace().setBusyTimeout(10000);
    return rifiutata;
}

TEST(Attesa, UnaScritturaCheAttendeIlDatabaseLoMostraSulloSchermo)
{
    testsupport::Ditta ditta{false};
    Sfondo finestra;
    ASSERT_NO_FATAL_FAILURE(InFronte(finestra));
    const QWidget* area = finestra.canvas();
    const QRect interno(area->mapToGlobal(QPoint(0, 0)), area->size());

    QRect scatola; // the box's place on the screen, frame included
    testsupport::RisposteReali risposte([&](const QString&, const QString&) {
        const QWidget* box = QApplication::activeModalWidget();
        const QWindow* w = box ? box->windowHandle() : nullptr;
        EXPECT_TRUE(w && schermo::Assestata(box)) << "the box never settled on the screen";
        scatola = w ? w->frameGeometry() : QRect();
        return QStringLiteral("OK");
    });

    // Another program holds the file whole, as a database shell's BEGIN EXCLUSIVE does.
    testsupport::DatabaseTenuto altro(shared::avvio.PercorsoDogana);
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();

    // The screen as it stands during the wait: the box's place until the window manager has taken
    // the box away (looked at up to 800 ms: the notice may lie over it later), then the window
    // until the notice shows or the wait ends.
    std::mutex m;
    QRect dove;
    std::atomic<bool> via{false}, finita{false};
    double scatolaTolta = -1, avviso = -1;
    std::thread guarda([&] {
        while (!via)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QElapsedTimer t;
        t.start();
        const Schermata schermata;
        QRect r;
        {
            std::lock_guard<std::mutex> l(m);
            r = dove;
        }
        do {
            scatolaTolta = Parte(schermata.leggi(r), qRgb(200, 0, 0));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (scatolaTolta < 1 && t.elapsed() < 800);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(0, 1100 - t.elapsed())));
        do {
            avviso = Parte(schermata.leggi(interno), qRgb(255, 255, 200));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (avviso == 0 && !finita);
    });

    QElapsedTimer attesa;
    bool rifiutata = false;
    QTimer::singleShot(0, [&] {
        forms::MsgBox(QStringLiteral("CONFERMI IL VALORE?"), forms::vbOKOnly, QStringLiteral("VERIFICA"));
        {
            std::lock_guard<std::mutex> l(m);
            dove = scatola.intersected(interno).adjusted(4, 4, -4, -4);
        }
        via = true;
        attesa.start();
        rifiutata = ScritturaRifiutata(3000);
        finita = true;
    });
    testsupport::AttendiCiclo([&] { return rifiutata; }, 10000);
    guarda.join();
    altro.lascia();
    finestra.Unload();

    ASSERT_TRUE(rifiutata) << "the write waited its time, then was refused";
    EXPECT_GE(attesa.elapsed(), 2000);
    ASSERT_GT(scatola.width(), 50);
    EXPECT_GT(scatolaTolta, 0.99) << "the answered box is gone from the screen while the write waits";
    EXPECT_GT(avviso, 0.01) << "the notice that the database is in use stands on the screen";
}

// The window is drawn again at every pause of a wait, not at its first only: a part another
// window uncovers well into the wait shows the window's own colour again within a few pauses,
// long before the notice of a long wait.
TEST(Attesa, UnaParteScopertaDuranteLAttesaSiRidisegna)
{
    testsupport::Ditta ditta{false};
    Sfondo finestra;
    ASSERT_NO_FATAL_FAILURE(InFronte(finestra));
    const QWidget* area = finestra.canvas();
    // Near the top left corner: the notice of a long wait stands in the middle.
    const QRect parte(area->mapToGlobal(QPoint(20, 20)), QSize(200, 120));
    Copertura copertura(parte, 0x00FF00);
    ASSERT_TRUE(copertura.pronta());
    const Schermata schermata;
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return Parte(schermata.leggi(parte), qRgb(0, 255, 0)) > 0.99; }, 3000))
        << "the covering window is on the screen";

    testsupport::DatabaseTenuto altro(shared::avvio.PercorsoDogana);
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();

    std::atomic<bool> via{false};
    double rosso = -1;
    qint64 dopo = -1; // ms from the uncovering to the window's colour
    std::thread guarda([&] {
        while (!via)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Well into the wait: its pauses are long by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Schermata propria;
        copertura.togli();
        QElapsedTimer t;
        t.start();
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            rosso = Parte(propria.leggi(parte), qRgb(200, 0, 0));
        } while (rosso < 0.99 && t.elapsed() < 400);
        dopo = t.elapsed();
    });

    bool rifiutata = false;
    QTimer::singleShot(0, [&] {
        via = true;
        rifiutata = ScritturaRifiutata(1500);
    });
    testsupport::AttendiCiclo([&] { return rifiutata; }, 10000);
    guarda.join();
    altro.lascia();
    finestra.Unload();

    ASSERT_TRUE(rifiutata) << "the write waited its time, then was refused";
    EXPECT_GT(rosso, 0.99) << "the part uncovered during the wait is drawn again (" << dopo << " ms)";
}

} // namespace
