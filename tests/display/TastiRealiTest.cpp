// On a real X server with a window manager, keys and clicks given as a user gives them (xdotool):
// a typed key reaches the box that shows the focus, also after a click on the box the program
// moved the focus to; and what is typed or clicked while the program waits on a database another
// program holds goes nowhere, never to a window or a message that comes after the wait.
#include "Schermo.h"

#include "search/CercaboM.h"
#include "support/Ditta.h"
#include "support/RigaTenuta.h"

#include <QProcess>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using schermo::Xdotool;

// A click at `p` on the screen, then the loop runs on until the program has taken it: false when
// the click never reached the program.
bool Cliccato(QPoint p)
{
    const schermo::PressioniX pressioni;
    const bool fatto = Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                QStringLiteral("click"), QStringLiteral("1")});
    return fatto && pressioni.Presi(0, 1);
}

// A click at the middle of `c`.
bool Cliccato(const forms::Control& c)
{
    const QWidget* w = c.widget();
    return Cliccato(w->mapToGlobal(w->rect().center()));
}

// `testo` typed a key at a time, the loop running between the keys as a user's typing leaves it.
bool Digita(const QString& testo)
{
    for (const QChar c : testo) {
        const schermo::PressioniX pressioni;
        if (!Xdotool({QStringLiteral("type"), QString(c)}) || !pressioni.Presi(1, 0))
            return false;
    }
    return true;
}

QString Nome(const forms::Control* c)
{
    return c ? c->Name() + QLatin1Char(' ') + QString::number(c->Index()) : QStringLiteral("none");
}

} // namespace

// The register dates of the declaration search: a date box filled moves the focus on by itself;
// a click on the box that now has the focus (it shows blanks: an empty box as the window clears
// it) leaves the next keys to it, wherever the click puts the caret.
TEST(TastiReali, IlClicSullaCasellaCheHaGiaIlFuocoNonPerdeITasti)
{
    testsupport::Ditta ditta{true};
    search::CercaboM f;
    f.Show();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.widget()->isActiveWindow(); }, 3000));
    schermo::Cornice(f);
    enum { giornoDa = 33, meseDa, annoDa, giornoA, meseA, annoA };

    ASSERT_TRUE(Cliccato(f.Btxt[giornoDa]));
    ASSERT_TRUE(Digita(QStringLiteral("01")));
    ASSERT_EQ(f.ActiveControl(), &f.Btxt[meseDa]) << Nome(f.ActiveControl()).toStdString();
    // The click goes where the box shows its blanks: on their right.
    const QWidget* mese = f.Btxt[meseDa].widget();
    const QPoint destra = mese->mapToGlobal(QPoint(mese->width() - 3, mese->height() / 2));
    ASSERT_TRUE(Cliccato(destra));
    ASSERT_EQ(f.ActiveControl(), &f.Btxt[meseDa]);
    ASSERT_TRUE(Digita(QStringLiteral("03")));
    EXPECT_EQ(f.Btxt[meseDa].Text(), QStringLiteral("03"));
    ASSERT_TRUE(Digita(QStringLiteral("2024")));
    EXPECT_EQ(f.Btxt[annoDa].Text(), QStringLiteral("2024"));
    ASSERT_EQ(f.ActiveControl(), &f.Btxt[giornoA]) << Nome(f.ActiveControl()).toStdString();
    // The to-day box, reached by itself, clicked at its middle.
    ASSERT_TRUE(Cliccato(f.Btxt[giornoA]));
    ASSERT_TRUE(Digita(QStringLiteral("31032024")));
    EXPECT_EQ(f.Btxt[giornoDa].Text(), QStringLiteral("01"));
    EXPECT_EQ(f.Btxt[giornoA].Text(), QStringLiteral("31"));
    EXPECT_EQ(f.Btxt[meseA].Text(), QStringLiteral("03"));
    EXPECT_EQ(f.Btxt[annoA].Text(), QStringLiteral("2024"));
    schermo::Foto(f, QStringLiteral("CercaboMDate"));
    f.Unload();
}

namespace {

// A window with a box and a command that counts the F2 it is given: behind, the catalogue (F2
// there would end it); in front, an entry panel whose command writes and waits.
class Finestra : public forms::Form {
public:
    Finestra(const QString& nome, const forms::Twips& posto) : Form(nome)
    {
        setCaption(nome.toUpper());
        setBorderStyle(forms::vbFixedSingle);
        setKeyPreview(true);
        Move(posto.left, posto.top, posto.width, posto.height);
        Comando.Click = [this] {
            if (Elimina)
                Elimina();
        };
    }
    forms::TextBox Testo{*this, "Testo", {300, 300, 3000, 330}};
    forms::CommandButton Comando{*this, "Comando", {300, 900, 2000, 400}, "&ELIMINA"};
    std::function<void()> Elimina;
    int f2 = 0;

protected:
    void Form_KeyDown(int& KeyCode, int) override
    {
        if (KeyCode == forms::vbKeyF2)
            ++f2;
    }
};

} // namespace

// The panel's command waits on a database another program holds whole (BEGIN EXCLUSIVE); while
// it waits the user types into the panel, presses Enter and F2 and clicks. The command ends (its
// write refused past the wait), perhaps asks a question, and closes the panel: nothing typed
// during the wait reaches the panel, the question (answered by the user's click once it shows) or
// the window behind, and a key given once the program is idle again reaches its box.
TEST(TastiReali, ITastiDatiDuranteLAttesaDiUnDatabaseNonArrivanoANessuno)
{
    for (const bool domanda : {false, true}) {
        SCOPED_TRACE(domanda ? "a question after the wait" : "the panel closed after the wait");
        testsupport::Ditta ditta{false};
        Finestra dietro(QStringLiteral("Dietro"), {0, 0, 9000, 5000});
        dietro.Show();
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return dietro.widget()->isActiveWindow(); }, 3000));
        Finestra davanti(QStringLiteral("Davanti"), {1500, 1500, 6000, 3000});
        davanti.Show();
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return davanti.widget()->isActiveWindow(); }, 3000));
        schermo::Cornice(davanti);
        davanti.Testo.SetFocus();
        ASSERT_TRUE(
            testsupport::AttendiCiclo([&] { return davanti.Testo.widget()->hasFocus(); }, schermo::kAttesaSchermo));

        testsupport::DatabaseTenuto altro(shared::avvio.PercorsoDogana);
        ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();

        // The user's keys and click during the wait, from a thread of their own: the program's
        // is busy.
        const QPoint sulTesto = davanti.Testo.widget()->mapToGlobal(davanti.Testo.widget()->rect().center());
        std::atomic<bool> via{false};
        std::atomic<bool> battuti{false};
        const schermo::PressioniX pressioni;
        std::thread utente([&] {
            while (!via)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            bool ok = Xdotool({QStringLiteral("type"), QStringLiteral("abc")});
            ok = Xdotool({QStringLiteral("key"), QStringLiteral("Return")}) && ok;
            ok = Xdotool({QStringLiteral("key"), QStringLiteral("F2")}) && ok;
            ok = Xdotool({QStringLiteral("mousemove"), QString::number(sulTesto.x()), QString::number(sulTesto.y()),
                          QStringLiteral("click"), QStringLiteral("1")}) &&
                 ok;
            battuti = ok;
        });

        int risposta = 0;
        bool rifiutata = false;
        QString digitato;
        testsupport::RisposteReali risposte([&](const QString&, const QString&) { return QStringLiteral("No"); });
        davanti.Elimina = [&] {
            via = true;
            dao::defaultWorkspace().setBusyTimeout(2000);
            try {
                shared::avvio.DbDogana->execute(QStringLiteral("UPDATE Modellobase SET BolCumulativa = BolCumulativa"));
            } catch (const dao::Error&) {
                rifiutata = true;
            }
            dao::defaultWorkspace().setBusyTimeout(10000);
            // Enter, typed during the wait, would take the default answer.
            if (domanda)
                risposta = forms::MsgBox(QStringLiteral("CANCELLAZIONE NON RIUSCITA: RIPROVO?"),
                                         forms::vbYesNo | forms::vbDefaultButton1, QStringLiteral("VERIFICA"));
            forms::DoEvents();
            digitato = davanti.Testo.Text();
            davanti.Unload();
        };
        const testsupport::Sorveglianza guardia(30000, "the command that waits");
        QTimer::singleShot(0, [&] { davanti.Comando.setValue(true); });
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !davanti.Loaded(); }, 15000));
        utente.join();
        altro.lascia();
        ASSERT_TRUE(battuti) << "xdotool did not give the keys";
        // a, b, c, Return and F2, and the click: all delivered to the program, none taken.
        EXPECT_TRUE(pressioni.Attendi(5, 1)) << pressioni.Tasti() << " keys, " << pressioni.Clic() << " clicks";
        ASSERT_TRUE(rifiutata) << "the write waited its time, then was refused";
        // The window behind in front again and settled: what the wait let through has reached it.
        EXPECT_TRUE(
            testsupport::AttendiCiclo([&] { return dietro.widget()->isActiveWindow(); }, schermo::kAttesaSchermo));
        EXPECT_TRUE(schermo::Assestata(dietro));

        if (domanda) {
            EXPECT_EQ(risposte.titoli(), QStringList{QStringLiteral("VERIFICA")})
                << "the question waited for its answer";
            EXPECT_EQ(risposta, forms::vbNo);
        }
        EXPECT_EQ(digitato, QString());
        EXPECT_EQ(davanti.f2, 0);
        EXPECT_EQ(dietro.f2, 0) << "the F2 given during the wait reached the window behind";
        EXPECT_TRUE(dietro.Loaded());
        EXPECT_EQ(dietro.Testo.Text(), QString());

        // Idle again: the keys reach the window in front.
        dietro.Testo.SetFocus();
        ASSERT_TRUE(
            testsupport::AttendiCiclo([&] { return dietro.Testo.widget()->hasFocus(); }, schermo::kAttesaSchermo));
        ASSERT_TRUE(Digita(QStringLiteral("k")));
        EXPECT_EQ(dietro.Testo.Text(), QStringLiteral("k"));
        dietro.Unload();
    }
}
