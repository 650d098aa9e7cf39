// On a real X server with a window manager, the pass's own guards: a message box already on the
// screen when the test starts answering is answered, and a case that the guard stops or that a
// signal ends leaves the screen as it stood, its windows in it.
#include "Schermo.h"

#include "support/figli.h"

#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QProcessEnvironment>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace {

// A box painted and exposed before the answers start, that is never painted again (a window
// system may well not repaint it): answered all the same.
// A condition counted over looks (held on two looks in a row) is answered by the look that ended
// the wait, never by one more look taken after it.
TEST(Guardie, LAttesaRispondeConLoSguardoCheLaChiude)
{
    int sguardi = 0;
    EXPECT_TRUE(testsupport::AttendiCiclo([&] { return ++sguardi == 3; }, 5000));
    EXPECT_EQ(sguardi, 3);
}

TEST(Guardie, UnMessaggioGiaSulloSchermoHaRisposta)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("DOMANDA"), QStringLiteral("Continuare?"),
                    QMessageBox::Yes | QMessageBox::No);
    struct Pittura : QObject {
        bool dipinta = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            dipinta = dipinta || e->type() == QEvent::Paint;
            return false;
        }
    } pittura;
    box.installEventFilter(&pittura);
    std::optional<testsupport::RisposteReali> risposte;
    bool sulloSchermo = false;
    QTimer::singleShot(0, &box, [&] {
        sulloSchermo = testsupport::AttendiCiclo(
            [&] { return pittura.dipinta && box.windowHandle() && box.windowHandle()->isExposed(); }, 30000);
        box.setUpdatesEnabled(false);
        risposte.emplace([](const QString&, const QString&) { return QStringLiteral("No"); });
    });
    // Never answered: closed after a while, so that the case fails instead of hanging.
    QTimer::singleShot(40000, &box, [&] { box.done(-1); });
    const testsupport::Sorveglianza guardia(60000, "a message box already on the screen");
    const int esito = box.exec();
    ASSERT_TRUE(sulloSchermo) << "the box never came on the screen";
    EXPECT_EQ(esito, QMessageBox::No);
    ASSERT_TRUE(risposte);
    EXPECT_EQ(risposte->titoli(), QStringList{QStringLiteral("DOMANDA")});
}

// A green window on the screen, for the helpers below.
class Verde : public QWidget {
public:
    Verde()
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0, 255, 0));
        setPalette(p);
        setAutoFillBackground(true);
        resize(240, 160);
        show();
    }
    bool SulloSchermo()
    {
        return testsupport::AttendiCiclo([this] { return windowHandle() && windowHandle()->isExposed(); }, 30000);
    }
};

// A case stuck away from its loop: the guard ends it.
SARVEL_FIGLIO(bloccato)
{
    Verde verde;
    if (!verde.SulloSchermo())
        return 1;
    const testsupport::Sorveglianza guardia(300, "a case stuck on purpose");
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}

// A case that crashes.
SARVEL_FIGLIO(crollato)
{
    Verde verde;
    if (!verde.SulloSchermo())
        return 1;
    schermo::SorvegliaCrolli();
    std::raise(SIGSEGV);
    return 0;
}

// The share of the pixels of `immagine` that are pure green.
double Verdi(const QImage& immagine)
{
    qint64 verdi = 0;
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            verdi += immagine.pixel(x, y) == qRgb(0, 255, 0);
    return immagine.isNull() ? 0 : double(verdi) / (double(immagine.width()) * immagine.height());
}

struct Fine {
    const char* figlio;
    QProcess::ExitStatus come;
    int codice; // the exit code, or the signal
    const char* parola;
};

class LoSchermoResta : public ::testing::TestWithParam<Fine> {};

// The process ends as it must, having left the screen with its green window in it.
TEST_P(LoSchermoResta, QuandoIlProcessoFinisce)
{
    const Fine& fine = GetParam();
    testsupport::TempDir logs;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("SARVEL_DISPLAY_LOGS"), logs.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QCoreApplication::applicationFilePath(), testsupport::ArgomentiFiglio(fine.figlio));
    ASSERT_TRUE(p.waitForFinished(90000)) << p.errorString().toStdString();
    const QString errori = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), fine.come) << errori.toStdString();
    EXPECT_EQ(p.exitCode(), fine.codice) << errori.toStdString();
    EXPECT_TRUE(errori.contains(QLatin1String(fine.parola))) << errori.toStdString();
    const QImage schermo(logs.file(QStringLiteral("no-case.png")));
    ASSERT_FALSE(schermo.isNull()) << "no screen kept: " << errori.toStdString();
    EXPECT_EQ(schermo.size(), QGuiApplication::primaryScreen()->size());
    // The window stood on it: 240 x 160 of the 1024 x 768 pixels are green.
    EXPECT_GT(Verdi(schermo), 0.9 * 240 * 160 / (1024.0 * 768));
}

INSTANTIATE_TEST_SUITE_P(Guardie, LoSchermoResta,
                         ::testing::Values(Fine{"bloccato", QProcess::NormalExit, 3, "BLOCCATO"},
                                           Fine{"crollato", QProcess::CrashExit, SIGSEGV, "ended by a signal"}),
                         [](const auto& i) { return std::string(i.param.figlio); });

} // namespace
