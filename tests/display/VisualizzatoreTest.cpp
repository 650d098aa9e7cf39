// On a real X server with a window manager, on the real event loop: the document viewer opened as
// the user opens it, from the declaration search ("s", VISUALIZZA) and from the footer (STAMPA,
// VISUALIZZA), lies wholly on the screen at every opening, and once it is left the window that
// opened the print is in front again and takes the keys. Each road runs several times: the
// window manager's order of events varies from one run to the next.
#include "Schermo.h"

#include "catalogue/Collegamenti.h"
#include "editor/FexPiede.h"
#include "editor/FexTesta.h"
#include "printing/PrintBol.h"
#include "printing/VediDoc.h"
#include "search/CercaboM.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <functional>
#include <vector>

namespace {

namespace ft = forms::test;

// Six times each road; a run started for the first opening of a process says how many.
const int Ripetizioni =
    qEnvironmentVariableIsSet("SARVEL_RIPETIZIONI") ? qEnvironmentVariableIntValue("SARVEL_RIPETIZIONI") : 6;

// The user's steps on the real loop: each waits until its window is in front (visible and active
// for the window manager), then acts once, outside the poll.
class Utente {
public:
    struct Passo {
        QString finestra;
        std::function<void(forms::Form&)> azione;
    };
    explicit Utente(std::vector<Passo> passi) : passi_(std::move(passi))
    {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Guarda(); });
        timer_.start();
    }
    bool finito() const { return prossimo_ == passi_.size(); }
    // The steps not taken, for the failure's message.
    std::string mancanti() const
    {
        std::string s;
        for (size_t i = prossimo_; i < passi_.size(); ++i)
            s += passi_[i].finestra.toStdString() + " ";
        return s;
    }

private:
    void Guarda()
    {
        if (inCorso_ || finito())
            return;
        forms::Form* f = forms::findForm(passi_[prossimo_].finestra);
        if (!f || !f->Visible() || !f->widget()->isActiveWindow())
            return;
        inCorso_ = true;
        QTimer::singleShot(0, [this, f] {
            // The step may open a modal window of its own: the next steps are watched meanwhile.
            const auto azione = passi_[prossimo_].azione;
            ++prossimo_;
            inCorso_ = false;
            azione(*f);
        });
    }

    std::vector<Passo> passi_;
    size_t prossimo_ = 0;
    bool inCorso_ = false;
    QTimer timer_;
};

class Visualizzatore : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    search::CercaboM ricerca;
    int aperture = 0;

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this pass runs on a real X server";
        ASSERT_TRUE(shared::AggiungiBolleDemo(shared::avvio.PercorsoDogana).riuscito);
        catalogue::CollegaFinestre();
        ricerca.Show();
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return ricerca.widget()->isActiveWindow(); }, 3000));
        ft::click(ricerca.CmdR[2]); // the declarations found
        forms::DoEvents();
        ASSERT_GT(ricerca.GridRic.Rows(), 2) << "the demo declarations found";
        ft::click(ricerca.CmdR[1]); // the list takes the keys
        forms::DoEvents();
    }
    void TearDown() override
    {
        if (ricerca.Loaded())
            ricerca.Unload();
    }

    // The viewer as the screen shows it: wholly on it, as high as the screen; then left with F2.
    Utente::Passo Visualizza()
    {
        return {QStringLiteral("VediDoc"), [this](forms::Form& v) {
                    ++aperture;
                    SCOPED_TRACE("opening " + std::to_string(aperture));
                    // Framed in a frame other than the one it was sized for, it is sized again at
                    // once: whole on the screen a moment after it is in front.
                    testsupport::AttendiCiclo(
                        [&] { return schermo::Cornice(v).height() == schermo::Disponibile().height(); }, 5000);
                    schermo::SulloSchermo(v);
                    EXPECT_EQ(schermo::Cornice(v).height(), schermo::Disponibile().height());
                    if (aperture == 1)
                        schermo::Foto(v, QStringLiteral("VediDoc"));
                    ft::pressKey(forms::vbKeyF2);
                }};
    }
    // The search is in front again and stays so: the keys reach its list.
    void RicercaDiNuovoDavanti(const char* strada, int volta)
    {
        SCOPED_TRACE(std::string(strada) + " " + std::to_string(volta));
        EXPECT_TRUE(
            testsupport::AttendiCiclo([&] { return ricerca.widget()->isActiveWindow(); }, schermo::kAttesaSchermo))
            << "no window in front after the viewer";
        // Still in front once the screen has settled.
        EXPECT_TRUE(schermo::Assestata(ricerca));
        EXPECT_TRUE(ricerca.widget()->isActiveWindow());
        EXPECT_EQ(QApplication::activeWindow(), ricerca.widget());
    }
};

// "s" on a row, COMPLEMENTARI or the base sheet, VISUALIZZA; F2 in the viewer.
TEST_F(Visualizzatore, DallaRicerca)
{
    const testsupport::Sorveglianza guardia(60000, "the viewer from the search");
    for (int volta = 1; volta <= Ripetizioni; ++volta) {
        const bool complementari = volta % 2 == 0;
        Utente utente({{QStringLiteral("PrintBol"),
                        [complementari](forms::Form& f) {
                            auto& stampa = dynamic_cast<printing::PrintBol&>(f);
                            if (complementari)
                                ft::click(stampa.Option1[2]);
                            ft::click(stampa.Command1[printing::cmdVisualizza]);
                        }},
                       Visualizza()});
        ft::pressKey(forms::vbKeyS);
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return utente.finito(); }, 10000)) << utente.mancanti();
        RicercaDiNuovoDavanti("search", volta);
    }
    EXPECT_EQ(aperture, Ripetizioni);
}

// Enter on a row opens the header window; PIEDE, then STAMPA in the footer: the header window
// stores the declaration and opens the print; VISUALIZZA; F2 in the viewer. The header window
// closes after the print, and the search is in front again.
TEST_F(Visualizzatore, DalPiede)
{
    const testsupport::Sorveglianza guardia(60000, "the viewer from the footer");
    for (int volta = 1; volta <= Ripetizioni; ++volta) {
        // Each time as in a run whose windows so far had fixed borders: the viewer, the first
        // sizable window, is sized on their frame.
        forms::setFrameEstimate(forms::frameEstimate());
        Utente utente({{QStringLiteral("FexTesta"),
                        [](forms::Form& f) { ft::click(dynamic_cast<editor::FexTesta&>(f).CmdT[1]); }},
                       {QStringLiteral("FexPiede"),
                        [](forms::Form& f) { ft::click(dynamic_cast<editor::FexPiede&>(f).CmdP_si[1]); }},
                       {QStringLiteral("PrintBol"),
                        [](forms::Form& f) {
                            ft::click(dynamic_cast<printing::PrintBol&>(f).Command1[printing::cmdVisualizza]);
                        }},
                       Visualizza()});
        ft::pressKey(forms::vbKeyReturn);
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return utente.finito(); }, 10000)) << utente.mancanti();
        RicercaDiNuovoDavanti("footer", volta);
    }
    EXPECT_EQ(aperture, Ripetizioni);
}

// The first opening of the viewer in a process: this executable started again on the same display
// for the road of the footer alone, so that no window of the run has been framed before; the
// viewer lies whole on the screen there too.
TEST(VisualizzatoreNuovoProcesso, DalPiedeLaPrimaApertura)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this pass runs on a real X server";
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("SARVEL_RIPETIZIONI"), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The one case runs whole, whichever part of the pass this one is.
    for (const char* parte : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        ambiente.remove(QString::fromLatin1(parte));
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=Visualizzatore.DalPiede"), QStringLiteral("--gtest_color=no")});
    ASSERT_TRUE(figlio.waitForStarted(5000));
    ASSERT_TRUE(figlio.waitForFinished(60000)) << "the run of the footer's road did not end";
    const QString uscita = QString::fromLocal8Bit(figlio.readAll());
    EXPECT_EQ(figlio.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uscita.toStdString();
}

} // namespace
