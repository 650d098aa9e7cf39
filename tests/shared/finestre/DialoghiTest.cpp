// The folder browser and the services' message box put in place by the windows library.
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Avvisi.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/testdriver.h"
#include "platform/forms/application.h"
#include "platform/dao/dao.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace shared;

TEST(Dialoghi, SfogliaCartella)
{
    testsupport::TempDir dir;
    QString iniziale, titolo;
    forms::FileDialogKind tipo = forms::FileDialogKind::Open;
    {
        forms::test::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest& r) {
            tipo = r.kind;
            iniziale = r.initialDir;
            titolo = r.title;
            return QString();
        });
        EXPECT_EQ(SfogliaCartella(nullptr, "", "Seleziona la Cartella desiderata"), "");
    }
    EXPECT_EQ(tipo, forms::FileDialogKind::Folder);
    EXPECT_EQ(iniziale, "");
    EXPECT_EQ(titolo, "Seleziona la Cartella desiderata");

    forms::test::ScriptedDialogs dialoghi(
        [&](const forms::FileDialogRequest& r) { return r.initialDir + "/documenti/"; });
    EXPECT_EQ(SfogliaCartella(nullptr, dir.path(), "T"), dir.path() + "/documenti");
}

// The services' box is the form kit's, with its text, buttons and title (the test main puts it in
// place as the program does); with none in place a services message is a fault, never skipped.
TEST(Dialoghi, IlMessaggioDeiServiziEQuelloDelleFinestre)
{
    forms::ScriptedResponder risposte;
    risposte.push(forms::vbRetry);
    EXPECT_EQ(MostraAvviso("Il disco non è pronto", AvvisoEsclamativo | AvvisoRiprovaAnnulla, "Errori su  A"),
              RispostaRiprova);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.shown()[0].title, "Errori su  A");
    EXPECT_EQ(risposte.shown()[0].buttons, forms::vbExclamation | forms::vbRetryCancel);

    Avviso prima = ImpostaAvviso({});
    EXPECT_THROW(MostraAvviso("X", AvvisoSoloOK), std::logic_error);
    ImpostaAvviso(prima);
}

namespace {
// A window that counts its paints (those inside a wait apart) and the keys it gets.
class Contata : public QWidget {
public:
    bool inAttesa = false;
    int dipinti = 0, dipintiInAttesa = 0, tasti = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++dipinti;
        dipintiInAttesa += inAttesa ? 1 : 0;
    }
    void keyPressEvent(QKeyEvent*) override { ++tasti; }
};
} // namespace

// A write that waits for another program paints the windows as they stand when its wait begins
// (what a box just answered left drawn over them goes), with the hourglass, and takes no event
// meanwhile: a timer due and a key pressed wait for the loop.
TEST(Dialoghi, UnaScritturaInAttesaDipingeLeFinestreSenzaPrendereEventi)
{
    testsupport::Ditta ditta;
    Contata finestra;
    finestra.resize(200, 100);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
    forms::DoEvents();

    // Another program writing the file: its write lock held in a transaction.
    dao::Workspace altro;
    auto file = altro.openDatabase(shared::avvio.PercorsoDogana);
    dao::Transaction scrittura(altro);
    file->execute(QStringLiteral("DELETE FROM Modellobase WHERE BolKey = -1"));

    int scatti = 0;
    finestra.update();
    QTimer::singleShot(0, &finestra, [&] { ++scatti; });
    QCoreApplication::postEvent(&finestra, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "A"));
    dao::defaultWorkspace().setBusyTimeout(200);
    finestra.inAttesa = true;
    EXPECT_THROW(shared::avvio.DbDogana->execute(QStringLiteral("DELETE FROM Modellobase WHERE BolKey = -1")),
                 dao::Error);
    finestra.inAttesa = false;
    EXPECT_EQ(finestra.dipintiInAttesa, 1);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbHourglass);
    EXPECT_EQ(scatti, 0);
    EXPECT_EQ(finestra.tasti, 0);

    // The loop takes them once the write is over, and the hourglass ends as it waits.
    QEventLoop ciclo;
    QTimer::singleShot(20, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    EXPECT_EQ(scatti, 1);
    EXPECT_EQ(finestra.tasti, 1);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
}
