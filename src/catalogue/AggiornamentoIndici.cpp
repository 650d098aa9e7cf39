#include "catalogue/AggiornamentoIndici.h"

#include "platform/forms/application.h"
#include "platform/forms/inputdrop.h"

#include <QApplication>
#include <algorithm>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace catalogue {

namespace {

// Between two paints of the window while the indexes are made.
constexpr int kPausaDisegno = 100;
// The frame's border, both sides, in twips.
constexpr int kBordo = 60;

} // namespace

AggiornamentoIndici::AggiornamentoIndici() : Form(QStringLiteral("AggiornamentoIndici"))
{
    setCaption(QStringLiteral("AGGIORNAMENTO DEGLI INDICI DI RICERCA"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(forms::RGB(192, 192, 192));
    Move(0, 0, 6600, 1650);
    for (forms::Label* l : {&Label1, &NomeFile, &Percentuale}) {
        l->setFont(QStringLiteral("Arial"), 9);
        l->setBackColor(forms::RGB(192, 192, 192));
    }
    NomeFile.setFontBold(true);
    Percentuale.setAlignment(forms::vbCenter);
    Riquadro.setBorderStyle(1);
    Riquadro.setBackColor(0xFFFFFF);
    Barra.setBackStyle(1);
    Barra.setBackColor(forms::RGB(0, 0, 128));
}

AggiornamentoIndici::~AggiornamentoIndici() { Chiudi(); }

void AggiornamentoIndici::Avanza(const QString& file, qint64 fatto, qint64 totale)
{
    const int percento = totale > 0 ? int(std::clamp<qint64>(fatto * 100 / totale, 0, 100)) : 0;
    const bool primo = !Visible();
    if (primo) {
        // Keys and clicks given while the indexes are made go nowhere.
        filtro_ = std::make_unique<forms::InputDrop>(true);
        filtro_->install();
        Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 3);
        Show();
        forms::Screen::setMousePointer(forms::vbHourglass);
        // No statement runs yet: the window manager's answer is taken until the window is on
        // the screen (the steps after it only paint).
        QElapsedTimer attesa;
        attesa.start();
        const QWindow* w = widget()->windowHandle();
        do
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        while (w && !w->isExposed() && attesa.elapsed() < 2000);
    }
    if (NomeFile.Caption() != file)
        NomeFile.setCaption(file);
    if (!primo && percento == percento_ && ultimoDisegno_.isValid() && ultimoDisegno_.elapsed() < kPausaDisegno)
        return;
    if (percento != percento_) {
        percento_ = percento;
        Barra.Move(0, 0, int(qint64(Riquadro.Width() - kBordo) * percento / 100), Riquadro.Height() - kBordo);
        Percentuale.setCaption(QString::number(percento) + QStringLiteral(" %"));
    }
    if (primo || ultimoDisegno_.elapsed() >= kPausaDisegno) {
        widget()->repaint();
        ultimoDisegno_.restart();
    }
}

void AggiornamentoIndici::Chiudi()
{
    if (!filtro_)
        return;
    // What was typed or clicked while the indexes were made reaches the filter now, and ends there.
    filtro_->drainAndRemove();
    filtro_.reset();
    forms::Screen::setMousePointer(forms::vbDefault);
    if (Loaded())
        Unload();
}

EsitoAvvio InizializzaAmbiente()
{
    return InizializzaAmbiente([](const QString& file, const std::function<void(const AvanzamentoAvvio&)>& crea) {
        std::unique_ptr<AggiornamentoIndici> finestra;
        crea([&finestra, &file](qint64 fatto, qint64 totale) {
            if (!finestra)
                finestra = std::make_unique<AggiornamentoIndici>();
            finestra->Avanza(file, fatto, totale);
        });
    });
}

} // namespace catalogue
