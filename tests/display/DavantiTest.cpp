// On a real X server with a window manager: a window that shows a message as it opens (its first
// focus or its activation: the account search that found nothing) is in front, whole, while the
// message stands over it; it never stays half hidden behind the window that opened it.
#include "Schermo.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWindow>

namespace {

namespace ft = forms::test;

// The window that opens the other: wide, at the screen's top left corner.
class Apre : public forms::Form {
public:
    Apre() : Form(QStringLiteral("Apre"))
    {
        setBorderStyle(forms::vbFixedSingle);
        Move(0, 0, 12000, 8000);
        setBackColor(forms::RGB(200, 0, 0));
    }
};

// The window opened: it lies partly over its opener and shows a message once it is activated.
class Aperta : public forms::Form {
public:
    forms::CommandButton Bottone{*this, QStringLiteral("Bottone"), {120, 120, 1500, 400}};
    Aperta() : Form(QStringLiteral("Aperta"))
    {
        setBorderStyle(forms::vbFixedSingle);
        setControlBox(false);
        Move(0, 0, 9000, 5000);
        setBackColor(forms::RGB(0, 160, 0));
        Bottone.setCaption(QStringLiteral("&USCITA"));
    }

protected:
    void Form_Load() override { Move(6000, 3000); }
    void Form_Activate() override
    {
        if (!detto) {
            detto = true;
            forms::MsgBox(QStringLiteral("Nessun Conto di debito trovato!"), forms::vbCritical,
                          QStringLiteral("RICERCA FIDI"));
        }
    }

public:
    bool detto = false;
};

// The share of the pixels of `w`'s client area, outside `coperta`, that the screen shows as the
// window draws them.
double ParteVisibile(QWidget* w, const QRect& coperta)
{
    const QImage propria = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origine = w->mapToGlobal(QPoint(0, 0));
    const QImage schermo = QGuiApplication::primaryScreen()
                               ->grabWindow(0, origine.x(), origine.y(), w->width(), w->height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    int uguali = 0, contati = 0;
    for (int y = 0; y < propria.height() && y < schermo.height(); y += 4)
        for (int x = 0; x < propria.width() && x < schermo.width(); x += 4) {
            if (coperta.contains(origine + QPoint(x, y)))
                continue;
            ++contati;
            uguali += propria.pixel(x, y) == schermo.pixel(x, y) ? 1 : 0;
        }
    return contati ? double(uguali) / contati : 0;
}

TEST(Davanti, LaFinestraCheApreConUnMessaggioEDavantiMentreIlMessaggioSta)
{
    Apre sotto;
    sotto.Show();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return sotto.widget()->isActiveWindow(); }, 3000));
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE("opening " + std::to_string(volta));
        Aperta aperta;
        double visibile = -1;
        bool proprietaria = false, davanti = false;
        bool guardando = false;
        testsupport::RisposteReali risposte([&](const QString&, const QString&) {
            // The box stands, painted: the window that showed it is whole in front, under it (looked
            // at once the screen has settled; no answer meanwhile).
            if (guardando)
                return QString();
            guardando = true;
            // The box's place as the window system has it, once it is mapped at its own size and
            // settled (on a loaded machine the widget may still measure 1x1 a moment after it is
            // shown), and the screen under it painted.
            auto* box = QApplication::activeModalWidget();
            const bool ferma = box && schermo::Assestata(box) && schermo::Fermo(aperta.canvas());
            EXPECT_TRUE(ferma) << "the box and the window under it never stood still on the screen";
            guardando = false;
            const QRect coperta = ferma ? box->windowHandle()->frameGeometry().adjusted(-30, -30, 30, 30) : QRect();
            proprietaria =
                box && box->windowHandle() && box->windowHandle()->transientParent() == aperta.widget()->windowHandle();
            visibile = ParteVisibile(aperta.canvas(), coperta);
            return QStringLiteral("OK");
        });
        const testsupport::Sorveglianza guardia(20000, "a window opening with a message");
        // Once the box is answered, the window opened is the active one; then it is closed.
        int attese = 0;
        QTimer chiudi;
        chiudi.setInterval(20);
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            if (risposte.titoli().isEmpty() || !aperta.Loaded())
                return;
            davanti = aperta.widget()->isActiveWindow();
            if (davanti || ++attese > 150)
                aperta.Unload();
        });
        chiudi.start();
        aperta.Show(forms::vbModal);
        chiudi.stop();
        EXPECT_TRUE(aperta.detto);
        EXPECT_TRUE(proprietaria) << "the message stands over the window that showed it";
        EXPECT_GT(visibile, 0.95) << "the window is in front, whole, while its message stands";
        EXPECT_TRUE(davanti) << "the window is active once its message is answered";
        EXPECT_TRUE(testsupport::AttendiCiclo([&] { return sotto.widget()->isActiveWindow(); }, 3000));
    }
    sotto.Unload();
}

} // namespace
