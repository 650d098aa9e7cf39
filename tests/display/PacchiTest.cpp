// On a real X server with openbox, keys typed as a user types them: a new article, Esc 31 Enter
// (box 31), Down into the packages line, which opens GESTIONE COLLI; a package kind and a quantity,
// CONFERMA. The packages line keeps the focus, shows the packages and its COLLI button.
#include "Schermo.h"

#include "editor/AiutoArticoli.h"
#include "details/GesColli.h"
#include "editor/FexCorpo.h"
#include "support/ciclo.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <vector>

using namespace aiutoarticoli;

namespace {

using schermo::Xdotool;
void Tasti(const QString& tasti)
{
    Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), tasti});
}
void Scrivi(const QString& testo)
{
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), testo});
}

details::GesColli* Colli() { return dynamic_cast<details::GesColli*>(forms::findForm(QStringLiteral("GesColli"))); }

bool Davanti(const QString& nome)
{
    const forms::Form* f = forms::findForm(nome);
    return f && f->Visible() && f->widget()->isActiveWindow();
}

// Steps run one after another from the event loop, each once its condition holds: the modal
// windows they open run their own loops meanwhile.
struct Passo {
    std::function<bool()> quando;
    std::function<void()> fai;
};

} // namespace

TEST(ColliReali, LaRigaDeiColliTieneIlFuocoDopoGestioneColli)
{
    testsupport::Ditta ditta{true};
    const qint32 chiave = CreaModello();
    model::ModelloAperto aperto;
    SullArticolo(aperto, chiave, 1, 1);
    editor::FexCorpo f(aperto);
    ASSERT_TRUE(f.Load());
    f.Show();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.widget()->isActiveWindow(); }, 3000));
    schermo::Cornice(f);
    const testsupport::Sorveglianza guardia(40000, "the packages window from box 31");
    // A message box would stop the road: answered, and told.
    testsupport::RisposteReali risposte([](const QString&, const QString&) { return QStringLiteral("No"); });

    bool colliVisti = false;
    const std::vector<Passo> passi = {
        {[] { return Davanti(QStringLiteral("FexCorpo")); }, [] { Tasti(QStringLiteral("Escape")); }},
        {[] { return Davanti(QStringLiteral("Fsalta")); },
         [] {
             Scrivi(QStringLiteral("31"));
             Tasti(QStringLiteral("Return"));
         }},
        {[&] { return Davanti(QStringLiteral("FexCorpo")) && f.ActiveControl() == &f.Txt[5]; },
         [] { Tasti(QStringLiteral("Down")); }},
        {[] { return Davanti(QStringLiteral("GesColli")); },
         [&] {
             colliVisti = true;
             Scrivi(QStringLiteral("CT"));
             Tasti(QStringLiteral("Return"));
         }},
        // The kind found, its description filled: the quantity.
        {[] { return Colli() && Colli()->ActiveControl() == &Colli()->Ftxt[3]; }, [] { Scrivi(QStringLiteral("5")); }},
        {[] { return Colli() && Colli()->Ftxt[3].Text() == QLatin1String("5"); },
         [] { Tasti(QStringLiteral("alt+c")); }},
    };
    size_t prossimo = 0;
    QTimer orologio;
    orologio.setInterval(60);
    QObject::connect(&orologio, &QTimer::timeout, [&] {
        if (prossimo < passi.size() && passi[prossimo].quando()) {
            // Once: the step's keys may open a window that runs its own loop.
            const size_t n = prossimo++;
            testsupport::AttendiCiclo([] { return false; }, 150);
            passi[n].fai();
        }
    });
    orologio.start();
    ASSERT_TRUE(testsupport::AttendiCiclo(
        [&] {
            return prossimo == passi.size() && !forms::findForm(QStringLiteral("GesColli")) &&
                   f.widget()->isActiveWindow();
        },
        20000))
        << "step " << prossimo;
    orologio.stop();
    testsupport::AttendiCiclo([] { return false; }, 500);
    EXPECT_TRUE(colliVisti);
    EXPECT_TRUE(risposte.titoli().isEmpty()) << risposte.titoli().join('|').toStdString();
    EXPECT_TRUE(f.Txt[6].Text().contains(QStringLiteral("5 CARTONI"))) << f.Txt[6].Text().toStdString();
    EXPECT_EQ(f.ActiveControl(), &f.Txt[6]) << (f.ActiveControl() ? f.ActiveControl()->Name().toStdString() + " " +
                                                                        std::to_string(f.ActiveControl()->Index())
                                                                  : std::string("none"));
    EXPECT_EQ(QApplication::focusWidget(), f.Txt[6].widget());
    EXPECT_TRUE(f.CmdTC.Visible());
    schermo::Foto(f, QStringLiteral("FexCorpoDopoColli"));
    f.Unload();
}
