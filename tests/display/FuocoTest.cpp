// On a real X server with a window manager: after a nested modal window closes (a message box, a
// window that the one below opened), the keyboard focus is where the window below asks for it,
// and a key typed next reaches that box.
#include "Schermo.h"

#include "editor/AiutoArticoli.h"
#include "editor/FexTesta.h"
#include "shared/servizi/Separatore.h"
#include "support/ciclo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QTimer>

using namespace aiutoarticoli;

namespace {

namespace ft = forms::test;

// The widget that has the keyboard focus is the kit's control in front of `f`.
void FuocoSu(const forms::Form& f, const forms::Control& c)
{
    EXPECT_EQ(f.ActiveControl(), &c) << (f.ActiveControl() ? f.ActiveControl()->Name().toStdString() + " " +
                                                                 std::to_string(f.ActiveControl()->Index())
                                                           : std::string("none"));
    EXPECT_EQ(QApplication::focusWidget(), c.widget());
}

// Box 32 left with an error on the real loop: the message box answered No gives the focus back to
// the box in error, and the articles window goes on taking keys.
TEST(FuocoReale, LaCasellaInErroreRiprendeIlFuocoDopoIlMessaggio)
{
    testsupport::Ditta ditta{true};
    const qint32 chiave = CreaModello();
    for (int n = 1; n <= 2; ++n)
        Articolo(chiave, n, QStringLiteral("MERCE %1").arg(n));
    // A regime that no code table row holds: an error on box 37.
    Db().execute("UPDATE ModelloArticoli SET Bol37Regime = '9999' WHERE BolBaseRif = ?", {chiave});
    model::ModelloAperto aperto;
    SullArticolo(aperto, chiave, 2, 2);
    editor::FexCorpo f(aperto);
    ASSERT_TRUE(f.Load());
    f.Show();
    // Every wait ends on what it waits for; its limit only bounds a failure, however loaded the
    // machine.
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.widget()->isActiveWindow(); }, 15000));
    f.Txt[0].SetFocus();
    forms::DoEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.Txt[0].widget());
    f.Txt[0].setText(QStringLiteral("1"));
    testsupport::RisposteReali risposte([](const QString&, const QString&) { return QStringLiteral("No"); });
    const testsupport::Sorveglianza guardia(30000, "box 32 left with an error");
    QTimer::singleShot(0, [] { ft::pressKey(forms::vbKeyTab); });
    // The message box shown and answered: its title names the box in error.
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !risposte.titoli().isEmpty(); }, 12000))
        << "no message box: modal " << (QApplication::activeModalWidget() != nullptr);
    const QString titolo = risposte.titoli().front();
    const int inErrore = QStringView(titolo).mid(titolo.indexOf('(') + 1).toString().split(')')[0].toInt();
    ASSERT_GT(inErrore, 0) << titolo.toStdString();
    // The box gone, the window in front again with the focus on the box in error.
    const auto tornato = [&] {
        return !QApplication::activeModalWidget() && f.widget()->isActiveWindow() &&
               f.ActiveControl() == &f.Txt[inErrore] && QApplication::focusWidget() == f.Txt[inErrore].widget();
    };
    EXPECT_TRUE(testsupport::AttendiCiclo(tornato, 12000))
        << risposte.titoli().join('|').toStdString() << " modal: " << (QApplication::activeModalWidget() != nullptr)
        << " active window: " << f.widget()->isActiveWindow() << " control: "
        << (f.ActiveControl()
                ? f.ActiveControl()->Name().toStdString() + " " + std::to_string(f.ActiveControl()->Index())
                : std::string("none"));
    // A second question would come at once: none does, and the focus stays on the box in error
    // (the window manager may hand the activation round once more as it unmaps the box: the
    // window ends in front with that box's focus, never another's).
    testsupport::AttendiCiclo([] { return false; }, 100);
    ASSERT_EQ(risposte.titoli().size(), 1) << risposte.titoli().join('|').toStdString();
    const auto altrove = [&] { return f.ActiveControl() != nullptr && f.ActiveControl() != &f.Txt[inErrore]; };
    EXPECT_FALSE(altrove());
    EXPECT_TRUE(testsupport::AttendiCiclo([&] { return tornato() || altrove(); }, 12000));
    FuocoSu(f, f.Txt[inErrore]);
    EXPECT_EQ(aperto.ArticoloCorrente, 2);
    f.Unload();
}

// The header window on a demo declaration, under the decimal separator of the parameter: ARTICOLI
// pressed from the first box, F2 in the articles window. Back in the header window the focus is on
// the box current when ARTICOLI was pressed, so Down moves along the boxes and never turns box 14's
// representation kind; CONFERMA stores it unchanged.
class DopoGliArticoli : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const QString sep = QString::fromLatin1(GetParam());
        shared::ImpostaSeparatoreDecimale(sep);
        QLocale::setDefault(sep == QLatin1String(",") ? QLocale(QLocale::Italian, QLocale::Italy) : QLocale::c());
    }
    void TearDown() override
    {
        shared::ImpostaSeparatoreDecimale(QString());
        QLocale::setDefault(QLocale::system());
    }
};

TEST_P(DopoGliArticoli, IlFuocoTornaAllaCasellaDiPrimaEIlQuadro14NonCambia)
{
    testsupport::Ditta ditta{true};
    ASSERT_TRUE(shared::AggiungiBolleDemo(shared::avvio.PercorsoDogana).riuscito);
    forms::ScriptedResponder risposte;
    shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
    // A representation kind stored: Down must never change it.
    shared::avvio.DbDogana->execute(QStringLiteral("UPDATE Modellobase SET Bol14DichiaranteTRap = 2 WHERE BolKey = 1"));
    const auto rappresentanza = [] {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT COALESCE(Bol14DichiaranteTRap, -1) FROM Modellobase WHERE BolKey = 1"), {});
        return rs->field(0).toLong();
    };
    const long prima = rappresentanza();
    ASSERT_EQ(prima, 2);
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = 1;
    aperto.ModelloCumulativo = QStringLiteral("N");
    editor::FexTesta f(aperto);
    ASSERT_TRUE(f.Load());
    f.Show();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.widget()->isActiveWindow(); }, schermo::kAttesaSchermo));
    forms::DoEvents();
    forms::Control* casella = f.ActiveControl();
    ASSERT_NE(casella, nullptr);
    ASSERT_NE(casella, &f.cmbTRap);
    const testsupport::Sorveglianza guardia(30000, "ARTICOLI and back");
    // F2 in the articles window once it is in front.
    QTimer attesa;
    attesa.setInterval(50);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        const forms::Form* articoli = forms::findForm(QStringLiteral("FexCorpo"));
        if (articoli && articoli->Visible() && articoli->widget()->isActiveWindow()) {
            attesa.stop();
            ft::pressKey(forms::vbKeyF2);
        }
    });
    attesa.start();
    ft::click(f.CmdT[0]);
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.widget()->isActiveWindow(); }, 5000));
    // In front and settled (the window manager done with the activation), the focus back on the box.
    EXPECT_TRUE(schermo::Assestata(f));
    testsupport::AttendiCiclo(
        [&] { return f.ActiveControl() == casella && QApplication::focusWidget() == casella->widget(); },
        schermo::kAttesaSchermo);
    FuocoSu(f, *casella);
    for (int i = 0; i < 3; ++i) {
        ft::pressKey(forms::vbKeyDown);
        forms::DoEvents();
    }
    ft::click(f.CmdT[2]); // CONFERMA
    forms::DoEvents();
    EXPECT_EQ(rappresentanza(), prima);
    if (f.Loaded())
        f.Unload();
}

INSTANTIATE_TEST_SUITE_P(Separatori, DopoGliArticoli, ::testing::Values(",", "."));

} // namespace

namespace {

class ConPulsanti : public forms::Form {
public:
    ConPulsanti() : Form(QStringLiteral("ConPulsanti"))
    {
        setCaption(QStringLiteral("PULSANTI"));
        Move(0, 0, 5000, 2600);
        TabOrder({&Testo, &Riquadri, &Scelta, &Opzione});
    }
    forms::TextBox Testo{*this, "Testo", {120, 120, 1500, 300}};
    forms::CommandButton Riquadri{*this, "Riquadri", {120, 600, 1500, 375}, "&RIQUADRI"};
    forms::CheckBox Scelta{*this, "Scelta", {120, 1150, 2500, 300}, "&Stampa su modulo"};
    forms::OptionButton Opzione{*this, "Opzione", {120, 1600, 2500, 300}, "&Windows NT"};
};

// The control as the screen shows it: painted now, and read back over the same connection, which
// the X server serves in order.
QImage SulloSchermo(const forms::Control& c)
{
    QWidget* w = c.widget();
    w->repaint();
    const QPoint in = w->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, in.x(), in.y(), w->width(), w->height()).toImage();
}

} // namespace

// The focus moved by the program (as Alt+R does in the entry panel, or a window closing) is seen
// on the screen: a button, a check box or an option button with it looks other than without it.
TEST(FuocoReale, IlControlloConIlFuocoSiVede)
{
    ConPulsanti f;
    f.Show();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.widget()->isActiveWindow(); }, schermo::kAttesaSchermo));
    for (forms::Control* c : std::initializer_list<forms::Control*>{&f.Riquadri, &f.Scelta, &f.Opzione}) {
        SCOPED_TRACE(c->Name().toStdString());
        f.Testo.SetFocus();
        forms::DoEvents();
        const QImage senza = SulloSchermo(*c);
        c->SetFocus();
        forms::DoEvents();
        FuocoSu(f, *c);
        const QImage con = SulloSchermo(*c);
        EXPECT_NE(con, senza);
    }
    schermo::Foto(f, QStringLiteral("FuocoPulsante"));
    f.Unload();
}
