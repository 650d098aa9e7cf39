#pragma once
// The windows on a real X server with a window manager: a window's outer rectangle once the
// window manager has framed it, and the check that it lies wholly on the screen.
#include "platform/forms/forms.h"
#include "support/ciclo.h"
#include "support/tempdir.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

namespace schermo {

// The screen the pass runs on.
inline QRect Disponibile() { return QGuiApplication::primaryScreen()->availableGeometry(); }

inline std::string Testo(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Waits until the window manager has framed `f` (at most 3 s), then lets the moves that follow
// the framing run; the outer rectangle, frame included.
inline QRect Cornice(const forms::Form& f)
{
    testsupport::AttendiCiclo(
        [&] {
            const QWindow* w = f.widget()->windowHandle();
            return w && w->isExposed() && !w->frameMargins().isNull();
        },
        3000);
    testsupport::AttendiCiclo([] { return false; }, 60);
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

} // namespace schermo
