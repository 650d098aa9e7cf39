// On a real X server with a window manager: while the program waits for a database another
// program holds, the screen shows the windows as they stand (a box just answered gone from over
// the window under it) and, after a second, a notice that the database is in use. The screen is
// photographed by another program while this one waits, its own requests not flushed by the look.
#include "Schermo.h"
#include "support/figli.h"


#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The screen as another program sees it, saved as the PNG named by SARVEL_FOTO.
SARVEL_FIGLIO(FotoSchermo)
{
    const QImage schermo = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return schermo.save(qEnvironmentVariable("SARVEL_FOTO"), "PNG") ? 0 : 1;
}

QImage FotoDaAltroProgramma()
{
    const QString file = testsupport::buildDir() + QStringLiteral("/screenshots/attesa-altro.png");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SARVEL_FOTO"), file);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess foto;
    foto.setProcessEnvironment(env);
    foto.start(QCoreApplication::applicationFilePath(), testsupport::ArgomentiFiglio("FotoSchermo"));
    // Waited for without the event loop: this program is still in its wait.
    if (!foto.waitForFinished(15000) || foto.exitCode() != 0)
        return QImage();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// A box of a colour of its own over the window, as a message box stands before its answer.
class Riquadro : public QWidget {
public:
    Riquadro() : QWidget(nullptr, Qt::Dialog) { setFixedSize(300, 150); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(220, 0, 0)); }
};

class Sotto : public forms::Form {
public:
    Sotto() : Form(QStringLiteral("Sotto"))
    {
        setBorderStyle(forms::vbFixedSingle);
        Move(0, 0, 12000, 8000);
        setBackColor(forms::RGB(0, 160, 0));
    }
};

} // namespace

TEST(Attesa, UnaScatolaRispostaNonRestaSulloSchermoDuranteLAttesa)
{
    Sotto sotto;
    sotto.Show();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return sotto.widget()->isActiveWindow(); }, 3000));
    Riquadro box;
    const QPoint centro = sotto.canvas()->mapToGlobal(sotto.canvas()->rect().center());
    box.move(centro - QPoint(150, 75));
    box.show();
    ASSERT_TRUE(testsupport::AttendiCiclo(
        [&] {
            const QImage s = QGuiApplication::primaryScreen()->grabWindow(0, centro.x(), centro.y(), 1, 1).toImage();
            return box.windowHandle()->isExposed() && !s.isNull() && s.pixel(0, 0) == qRgb(220, 0, 0);
        },
        3000));
    // The box answered and gone, then a wait: no event taken until it ends.
    box.hide();
    forms::Screen::BusyUntilIdle();
    const QImage schermo = FotoDaAltroProgramma();
    ASSERT_FALSE(schermo.isNull());
    EXPECT_EQ(QColor(schermo.pixel(centro)).name().toStdString(), QColor(0, 160, 0).name().toStdString())
        << "the box still drawn over the window while the program waits";

    // A second into the wait: the notice stands over the window.
    forms::Screen::NoticeUntilIdle(QStringLiteral("Il database è in uso da parte di un altro programma: attendere..."));
    const QLabel* avviso = sotto.widget()->window()->findChild<QLabel*>(QStringLiteral("AvvisoAttesa"));
    ASSERT_TRUE(avviso);
    const QPoint dentro = avviso->mapToGlobal(QPoint(4, 4));
    const QImage conAvviso = FotoDaAltroProgramma();
    ASSERT_FALSE(conAvviso.isNull());
    EXPECT_EQ(QColor(conAvviso.pixel(dentro)).name().toStdString(), QColor(255, 255, 200).name().toStdString())
        << "the notice is not on the screen while the program waits";
    // The action over: the notice goes with it.
    testsupport::AttendiCiclo([] { return false; }, 50);
    EXPECT_FALSE(sotto.widget()->window()->findChild<QLabel*>(QStringLiteral("AvvisoAttesa")));
    sotto.Unload();
}
