// On a real X server with openbox: a list window maximised by the window manager (a double click on
// its title bar, or its maximise button) stays maximised; closed so, it keeps its
// remembered normal place and size and stores the maximised state; opened again it is maximised,
// and restored it comes back to the normal place and size. A window of fixed width widened by the
// window manager goes back to its width and is remembered at it.
#include "Schermo.h"

#include "model/ModelloAperto.h"
#include "parties/Cercacli.h"
#include "platform/dao/dao.h"
#include "search/CercaboM.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "tariff/TaricCli.h"

#include <QWindow>
#include <functional>
#include <memory>

namespace {

struct Riga {
    int left = -1, top = -1, width = -1, height = -1, stato = -1;
    bool operator==(const Riga&) const = default;
};

std::string Testo(const Riga& r)
{
    return std::to_string(r.left) + "|" + std::to_string(r.top) + "|" + std::to_string(r.width) + "|" +
           std::to_string(r.height) + "|" + std::to_string(r.stato);
}

// The window's LayOut row; all -1 when there is none.
Riga Ricordata(const QString& nome)
{
    Riga r;
    auto rs = shared::avvio.DbDogana->openSnapshot(
        QStringLiteral("SELECT MkLeft, MkTop, MkWidth, MkHeight, MkStato FROM LayOut WHERE MkNome = ?"), {nome});
    if (rs->eof())
        return r;
    r.left = rs->field(0).value().toInt();
    r.top = rs->field(1).value().toInt();
    r.width = rs->field(2).value().toInt();
    r.height = rs->field(3).value().toInt();
    r.stato = rs->field(4).value().toInt();
    return r;
}

using schermo::Xdotool;

// A double click in the middle of the window's title bar: openbox toggles the maximised state.
void DoppioClicTitolo(const forms::Form& f)
{
    const QWindow* w = f.widget()->windowHandle();
    ASSERT_TRUE(w);
    const QRect cornice = w->frameGeometry();
    const QPoint p(cornice.x() + cornice.width() / 2, cornice.y() + std::max(2, w->frameMargins().top() / 2));
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"),
             QStringLiteral("1")});
}

// A click on openbox's maximise button, the second from the right of the title bar: it toggles the
// maximised state. The program takes the window manager's events one by one meanwhile, as it does
// while it waits for the user.
void BottoneIngrandisci(const forms::Form& f)
{
    const QWindow* w = f.widget()->windowHandle();
    ASSERT_TRUE(w);
    const QRect cornice = w->frameGeometry();
    const QPoint p(cornice.right() - 26, cornice.y() + std::max(2, w->frameMargins().top() / 2));
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("1")},
            true);
}

// Where every widget the window shows stands: laid out again for the size the window has, the same
// as at that size before.
std::string Disposizione(const forms::Form& f)
{
    std::string s;
    for (const QWidget* w : f.widget()->findChildren<QWidget*>())
        if (w->isVisible())
            s += std::string(w->metaObject()->className()) + " " +
                 schermo::Testo(QRect(w->mapTo(f.widget(), QPoint(0, 0)), w->size())) + "\n";
    return s;
}

bool Ingrandita(const forms::Form& f) { return f.widget()->windowState() & Qt::WindowMaximized; }

// Maximised, and still so once the window manager and the program have settled: a state lost a
// moment after it was gained counts.
bool RestaIngrandita(const forms::Form& f)
{
    if (!testsupport::AttendiCiclo([&] { return Ingrandita(f); }, schermo::kAttesaSchermo))
        return false;
    bool sempre = true;
    const QMetaObject::Connection stato =
        QObject::connect(f.widget()->windowHandle(), &QWindow::windowStateChanged,
                         [&](Qt::WindowState s) { sempre = sempre && s == Qt::WindowMaximized; });
    const bool assestata = schermo::Assestata(f);
    QObject::disconnect(stato);
    return assestata && sempre && Ingrandita(f);
}

class Ingrandimento : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    model::ModelloAperto aperto;
    const testsupport::Sorveglianza guardia{60000, "the maximised list windows"};

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this pass runs on a real X server";
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    }

    // Opens the window made by `crea`, closes it at a normal place of its own, opens it again,
    // maximises it and closes it; opens it maximised, restores and maximises it twice and closes
    // it maximised (twice: the second time as a program's first window); opens it a last time and
    // restores it.
    void Percorso(const QString& nome, const std::function<std::unique_ptr<forms::Form>()>& crea)
    {
        SCOPED_TRACE(nome.toStdString());
        std::string disposta;
        {
            auto f = crea();
            f->Show();
            schermo::Cornice(*f);
            disposta = Disposizione(*f);
            f->Unload();
        }
        const Riga normale = Ricordata(nome);
        ASSERT_EQ(normale.stato, 0) << Testo(normale);
        {
            auto f = crea();
            f->Show();
            schermo::Cornice(*f);
            DoppioClicTitolo(*f);
            EXPECT_TRUE(RestaIngrandita(*f));
            const QRect cornice = f->widget()->windowHandle()->frameGeometry();
            EXPECT_TRUE(cornice.contains(schermo::Disponibile().adjusted(8, 8, -8, -8))) << schermo::Testo(cornice);
            EXPECT_TRUE(schermo::Disponibile().adjusted(-8, -8, 8, 8).contains(cornice)) << schermo::Testo(cornice);
            schermo::Foto(*f, nome + QStringLiteral("Ingrandita"));
            f->Unload();
        }
        Riga attesa = normale;
        attesa.stato = 2;
        EXPECT_EQ(Testo(Ricordata(nome)), Testo(attesa));
        // Opened maximised, restored, maximised and restored again: back at the normal place and
        // size to the pixel each time, also as the first window of a program that has measured
        // no frame yet.
        for (const bool primaFinestra : {false, true}) {
            SCOPED_TRACE(primaFinestra ? "first window framed" : "frame known");
            const QMargins stima = forms::frameEstimate();
            if (primaFinestra)
                forms::setFrameEstimate(QMargins(4, 24, 4, 4));
            auto f = crea();
            f->Show();
            schermo::Cornice(*f);
            // Restored as soon as it is seen maximised (the window manager still settling it).
            EXPECT_TRUE(testsupport::AttendiCiclo([&] { return Ingrandita(*f); }, schermo::kAttesaSchermo));
            for (int volta = 0; volta < 2; ++volta) {
                if (volta > 0) {
                    BottoneIngrandisci(*f);
                    EXPECT_TRUE(RestaIngrandita(*f));
                }
                // The frame of a maximised window is never the one the next window is expected in.
                EXPECT_NE(forms::frameEstimate(), f->widget()->windowHandle()->frameMargins());
                BottoneIngrandisci(*f);
                EXPECT_TRUE(testsupport::AttendiCiclo([&] { return !Ingrandita(*f); }, schermo::kAttesaSchermo));
                const auto tornata = [&] {
                    Riga r = attesa;
                    r.left = f->Left();
                    r.top = f->Top();
                    r.width = f->Width();
                    r.height = f->Height();
                    r.stato = 0;
                    return r;
                };
                // The window settled back at its normal place and size, laid out as before.
                testsupport::AttendiCiclo(
                    [&] { return tornata() == normale && Disposizione(*f) == disposta && schermo::Assestata(*f); },
                    schermo::kAttesaSchermo);
                EXPECT_EQ(Testo(tornata()), Testo(normale)) << "restore " << volta + 1;
                EXPECT_EQ(Disposizione(*f), disposta) << "restore " << volta + 1;
            }
            // Maximised again, so that the next opening starts maximised.
            DoppioClicTitolo(*f);
            EXPECT_TRUE(RestaIngrandita(*f));
            f->Unload();
            if (primaFinestra)
                forms::setFrameEstimate(stima);
            EXPECT_EQ(Testo(Ricordata(nome)), Testo(attesa));
        }
        {
            auto f = crea();
            f->Show();
            schermo::Cornice(*f);
            EXPECT_TRUE(RestaIngrandita(*f));
            DoppioClicTitolo(*f);
            EXPECT_TRUE(testsupport::AttendiCiclo([&] { return !Ingrandita(*f); }, schermo::kAttesaSchermo));
            schermo::Cornice(*f);
            f->Unload();
        }
        EXPECT_EQ(Testo(Ricordata(nome)), Testo(normale));
    }
};

} // namespace

TEST_F(Ingrandimento, LaRicercaDelleBolle)
{
    Percorso(QStringLiteral("CercaboM"), [] { return std::make_unique<search::CercaboM>(); });
}

TEST_F(Ingrandimento, LaRicercaDelleAnagrafiche)
{
    Percorso(QStringLiteral("Cercacli"), [] { return std::make_unique<parties::Cercacli>(); });
}

TEST_F(Ingrandimento, LaTariffaDelCliente)
{
    Percorso(QStringLiteral("TaricCli"), [this] { return std::make_unique<tariff::TaricCli>(aperto.modello.Testata); });
}

// Widened by the window manager, a window of fixed width goes back to its width and is remembered
// at it.
TEST_F(Ingrandimento, LaTariffaDelClienteAllargataTornaAllaSuaLarghezza)
{
    tariff::TaricCli f(aperto.modello.Testata);
    f.Show();
    schermo::Cornice(f);
    const int larghezza = f.Width();
    const QWindow* w = f.widget()->windowHandle();
    const int pixel = w->width();
    // The widest the window stood meanwhile: the widening took effect before the program undid it.
    int piuLarga = pixel;
    const QMetaObject::Connection misura =
        QObject::connect(w, &QWindow::widthChanged, [&](int l) { piuLarga = std::max(piuLarga, l); });
    ASSERT_TRUE(Xdotool({QStringLiteral("windowsize"), QString::number(w->winId()), QString::number(pixel + 200),
                         QString::number(w->height())}));
    testsupport::AttendiCiclo([&] { return piuLarga >= pixel + 150; }, schermo::kAttesaSchermo);
    ASSERT_GE(piuLarga, pixel + 150) << "the window manager never widened the window";
    // The program's answer to the widening taken, and the window manager's to it.
    testsupport::AttendiCiclo([&] { return std::abs(f.Width() - larghezza) <= 15 && schermo::Assestata(f); },
                              schermo::kAttesaSchermo);
    QObject::disconnect(misura);
    schermo::Cornice(f);
    EXPECT_NEAR(f.Width(), larghezza, 15);
    f.Unload();
    EXPECT_NEAR(Ricordata(QStringLiteral("TaricCli")).width, larghezza, 15);
}
