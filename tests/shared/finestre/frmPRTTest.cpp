// The printer chooser over a fixed list of printers.
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/printer/printers.h"
#include "shared/servizi/Tasti.h"
#include "shared/finestre/frmPRT.h"
#include "shared/servizi/StatoStampa.h"

#include <gtest/gtest.h>

using namespace shared;
namespace ft = forms::test;

namespace {

std::vector<printer::Printer> treStampanti()
{
    return {{"Laser Ufficio", "laser_ufficio"}, {"Ad Aghi", "aghi"}, {"PDF", "pdf"}};
}

class frmPRTTest : public ::testing::Test {
protected:
    void SetUp() override { tastiera.TitoloFinestra = "STAMPANTE PER DAU"; }

    // Runs the chooser through ScegliStampante with `azioni` as the user.
    bool scegli(const std::function<void(frmPRT&)>& azioni)
    {
        ft::ModalWindow<frmPRT> driver("frmPRT", [&](frmPRT& w) {
            azioni(w);
            forms::DoEvents();
        });
        return ScegliStampante(modoStampa);
    }

    // Index of the selected option, -1 for none.
    static int selezionata(const frmPRT& f)
    {
        for (int i = 0; i < f.Option1.Count(); ++i)
            if (f.Option1[i].Value())
                return i;
        return -1;
    }

    printer::FixedPrinters elenco_{treStampanti(), "Ad Aghi"};
    QString modoStampa = "S"; // the print mode of the print that asks
};

} // namespace

TEST_F(frmPRTTest, EmptyNameTakesTheCurrentPrinterAndConfirmGoesOn)
{
    const bool confermato = scegli([](frmPRT& f) {
        EXPECT_EQ(f.Caption(), "STAMPANTE PER DAU");
        ASSERT_EQ(f.Option1.Count(), 3);
        EXPECT_EQ(f.Option1[0].Caption(), "Laser Ufficio (laser_ufficio)");
        EXPECT_EQ(f.Option1[2].Caption(), "PDF (pdf)");
        EXPECT_EQ(selezionata(f), 1);
        ft::click(f.Command1[0]);
    });
    EXPECT_TRUE(confermato);
    EXPECT_EQ(modoStampa, "S");              // the print goes on in the mode its caller set
    EXPECT_EQ(stampa.NomeStampante, "aghi"); // the queue: what identifies a printer
    EXPECT_EQ(printer::currentPrinter().name, "Ad Aghi");
}

TEST_F(frmPRTTest, PairedPrinterBecomesCurrentAsTheWindowLoads)
{
    stampa.NomeStampante = "PDF";
    const bool confermato = scegli([](frmPRT& f) {
        EXPECT_EQ(selezionata(f), 2);
        EXPECT_EQ(printer::currentPrinter().name, "PDF");
        ft::pressKey(forms::vbKeyC, forms::vbAltMask);
    });
    EXPECT_TRUE(confermato);
    EXPECT_EQ(printer::currentPrinter().port, "pdf");
}

TEST_F(frmPRTTest, TwoPrintersOfOneDescriptionAreToldApartAndChosenByQueue)
{
    elenco_.set({{"Coda PDF", "PDFQ"}, {"Coda PDF", "PDFQ2"}});
    stampa.NomeStampante = "PDFQ2";
    const bool confermato = scegli([](frmPRT& f) {
        ASSERT_EQ(f.Option1.Count(), 2);
        EXPECT_EQ(f.Option1[0].Caption(), "Coda PDF (PDFQ)");
        EXPECT_EQ(f.Option1[1].Caption(), "Coda PDF (PDFQ2)");
        EXPECT_EQ(selezionata(f), 1);
        ft::click(f.Option1[0]);
        ft::click(f.Option1[1]);
        ft::click(f.Command1[0]);
    });
    EXPECT_TRUE(confermato);
    EXPECT_EQ(stampa.NomeStampante, "PDFQ2");
    EXPECT_EQ(printer::currentPrinter().port, "PDFQ2");
}

// A name no installed printer answers to marks nothing and switches nothing; CONFERMA then
// confirms no printer the user did not mark: it says so and the chooser stays.
TEST_F(frmPRTTest, NameOfNoInstalledPrinterSelectsAndSwitchesNothing)
{
    forms::ScriptedResponder risposte;
    for (const char* nome : {"Pdf", "Stampante di rete"}) {
        stampa.NomeStampante = nome;
        risposte.clear();
        bool aperta = false;
        const bool confermato = scegli([&aperta](frmPRT& f) {
            EXPECT_EQ(selezionata(f), -1);
            ft::click(f.Command1[0]);
            aperta = f.Loaded();
            ft::click(f.Command1[1]);
        });
        EXPECT_TRUE(aperta) << nome;
        EXPECT_FALSE(confermato) << nome;
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "NESSUNA STAMPANTE SCELTA: SCEGLIERNE UNA DALL'ELENCO");
        EXPECT_EQ(risposte.last().title, "STAMPANTE PER DAU");
        EXPECT_EQ(printer::currentPrinter().name, "Ad Aghi") << nome;
        EXPECT_EQ(stampa.NomeStampante, nome);
    }
}

TEST_F(frmPRTTest, ClickSwitchesAtOnceAndCancelKeepsItButStopsThePrint)
{
    const bool confermato = scegli([&](frmPRT& f) {
        ft::click(f.Option1[0]);
        EXPECT_EQ(printer::currentPrinter().name, "Laser Ufficio");
        EXPECT_EQ(stampa.NomeStampante, "laser_ufficio");
        ft::pressKey(forms::vbKeyA, forms::vbAltMask);
    });
    EXPECT_FALSE(confermato);
    EXPECT_EQ(modoStampa, " ");
    EXPECT_EQ(printer::currentPrinter().name, "Laser Ufficio");
}

TEST_F(frmPRTTest, CloseBoxCancels)
{
    const bool confermato = scegli([](frmPRT& f) { ft::closeByUser(f); });
    EXPECT_FALSE(confermato);
    EXPECT_EQ(modoStampa, " ");
}

TEST_F(frmPRTTest, WindowGrowsToShowEveryPrinter)
{
    struct Caso {
        int stampanti;
        int altezza;
    };
    // 20 printers: 360 + 19 x 300 + 350 = 6410 for the list, 6410 + 90 + 375 + 450 = 7325.
    for (const Caso& c : {Caso{3, 5730}, Caso{20, 7325}, Caso{0, 5730}}) {
        std::vector<printer::Printer> v;
        for (int i = 0; i < c.stampanti; ++i)
            v.push_back({QString("Stampante %1").arg(i + 1), QString("coda%1").arg(i + 1)});
        elenco_.set(v);
        scegli([&](frmPRT& f) {
            EXPECT_EQ(f.Option1.Count(), c.stampanti);
            // Outer measures, less the frame that the window system may add once shown.
            EXPECT_NEAR(f.ScaleWidth(), 4990, 15) << c.stampanti;
            EXPECT_NEAR(f.ScaleHeight(), c.altezza, 15) << c.stampanti;
            EXPECT_NEAR(f.Frame1.Height(), MisurePRT::AltezzaLista(c.stampanti), 15) << c.stampanti;
            EXPECT_NEAR(f.Command1[0].Top(), f.ScaleHeight() - 375 - 20, 15) << c.stampanti;
            EXPECT_EQ(f.Command1[1].Top(), f.Command1[0].Top());
            if (c.stampanti > 0) {
                EXPECT_NEAR(f.Option1[c.stampanti - 1].Top(), 360 + (c.stampanti - 1) * 300, 15);
            }
            ft::click(f.Command1[0]);
        });
    }
    EXPECT_EQ(MisurePRT::AltezzaLista(20), 6410);
    EXPECT_EQ(MisurePRT::AltezzaMinima(6410), 7325);
    EXPECT_EQ(MisurePRT::LarghezzaMinima(), 4990);
}

TEST_F(frmPRTTest, OpensInTheUpperThirdCentredAcross)
{
    frmPRT f;
    ASSERT_TRUE(f.Load());
    EXPECT_NEAR(f.Left(), (forms::Screen::Width() - 4860) / 2, 15);
    EXPECT_NEAR(f.Top(), (forms::Screen::Height() - 5730) / 3, 15);
    f.Unload();
}

TEST_F(frmPRTTest, HeaderMenuCaption)
{
    tastiera.TitoloFinestra = "STAMPANTI";
    modoStampa = " ";
    EXPECT_TRUE(scegli([](frmPRT& f) {
        EXPECT_EQ(f.Caption(), "STAMPANTI");
        ft::click(f.Option1[2]);
        ft::click(f.Command1[0]);
    }));
    EXPECT_EQ(printer::currentPrinter().name, "PDF");
    EXPECT_EQ(modoStampa, " ");
}

// The printer a window made current is the program's state: the reset makes the default current
// again, so that no case prints on the printer an earlier one chose.
TEST_F(frmPRTTest, ResetMakesTheDefaultPrinterCurrentAgain)
{
    ASSERT_TRUE(printer::SelezionaStampante("PDF"));
    ASSERT_EQ(printer::currentPrinter().name, "PDF");
    AzzeraStatoProgramma();
    EXPECT_EQ(printer::currentPrinter().name, "Ad Aghi");
    EXPECT_EQ(printer::installedPrinters().size(), 3u); // the list in use stays
}
