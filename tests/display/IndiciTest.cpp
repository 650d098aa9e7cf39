// On a real X server with a window manager: the window of the search indexes made at the opening
// of an older company file stands whole on the screen, in front, its bar moving while the file is
// written, painted without the event loop.
#include "Schermo.h"

#include "catalogue/AggiornamentoIndici.h"
#include "platform/dao/dao.h"
#include "search/dati/AccessoDiretto.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/screenshot.h"

#include <QGuiApplication>
#include <QApplication>
#include <QImage>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The window has the keyboard as the X server has it now: the program takes no event while it
// writes, so its own idea of the active window may still be the one of before.
bool HaIlFuoco(const QWindow& w)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool suo = r && r->focus == xcb_window_t(w.winId());
    std::free(r);
    return suo;
}

TEST(AggiornamentoIndici, StandsWholeInFrontWhileTheIndexesAreMade)
{
    testsupport::Ditta ditta{false};
    auto& db = *shared::avvio.DbDogana;
    // An older file: many declarations, none of the search indexes.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                              "INSERT INTO Modellobase (BolKey, BolImEx, Bol02Speditore1, BolSeriePS, BolNumeroPS) "
                              "SELECT i, 'E', printf('DITTA %05d', (i * 7919) % 30000), 'PS01', i FROM n"));
    testsupport::TogliIndiciRicerca(db);

    std::unique_ptr<catalogue::AggiornamentoIndici> finestra;
    QRect cornice;
    bool esposta = false, attiva = false, guardata = false;
    int barraMeta = 0;
    QImage foto;
    search::IndiciRicerca(db, [&](qint64 fatto, qint64 totale) {
        if (!finestra)
            finestra = std::make_unique<catalogue::AggiornamentoIndici>();
        finestra->Avanza(db.path(), fatto, totale);
        // Half-way, inside the write: what the screen shows now.
        if (!guardata && fatto * 2 >= totale && fatto < totale) {
            guardata = true;
            const QWindow* w = finestra->widget()->windowHandle();
            esposta = w && w->isExposed();
            attiva = w && HaIlFuoco(*w);
            cornice = w ? w->frameGeometry() : QRect();
            barraMeta = finestra->LarghezzaBarra();
            foto = QGuiApplication::primaryScreen()
                       ->grabWindow(0, cornice.x(), cornice.y(), cornice.width(), cornice.height())
                       .toImage();
        }
    });
    ASSERT_TRUE(finestra) << "no window for an older file";
    ASSERT_TRUE(guardata);
    EXPECT_TRUE(esposta);
    EXPECT_TRUE(attiva) << "in front of the others";
    EXPECT_TRUE(schermo::Disponibile().contains(cornice)) << schermo::Testo(cornice);
    EXPECT_GT(barraMeta, finestra->Riquadro.Width() / 3);
    EXPECT_LT(barraMeta, finestra->Riquadro.Width());
    EXPECT_EQ(finestra->NomeFile.Caption(), db.path());
    // The picture taken from the screen in the middle of the write shows the window as painted.
    ASSERT_FALSE(foto.isNull());
    const QString cartella = testsupport::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    EXPECT_TRUE(foto.save(cartella + QStringLiteral("/AggiornamentoIndici.png")));
    const QPoint inBarra = finestra->Barra.widget()->mapTo(finestra->widget()->window(), QPoint(3, 3)) +
                           (finestra->widget()->window()->geometry().topLeft() - cornice.topLeft());
    EXPECT_EQ(foto.pixelColor(inBarra), QColor(0, 0, 128)) << "the bar is drawn on the screen";
    finestra->Chiudi();
    EXPECT_FALSE(finestra->Visible());
}

} // namespace
