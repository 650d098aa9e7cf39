// On a real X server with a window manager, at 1024x768: every model window, and every window
// placed against an edge of the screen, opens wholly on the screen, its frame included.
#include "Schermo.h"

#include "catalogue/RexTesta.h"
#include "catalogue/Startup.h"
#include "details/GesFatt.h"
#include "details/GesNctsA.h"
#include "details/frmSicur.h"
#include "editor/FexCorpo.h"
#include "editor/FexPiede.h"
#include "editor/FexTesta.h"
#include "editor/FexTribu.h"
#include "model/ModelloAperto.h"
#include "platform/dao/dao.h"
#include "platform/forms/kit_p.h"
#include "printing/LavoroStampa.h"
#include "printing/VediDoc.h"
#include "search/CercaboM.h"
#include "shared/finestre/Fsalta.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "tables/GesCambi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTest>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace {

namespace ft = forms::test;

// The demo company, message boxes answered with their default button, the header window's code.
class Schermo : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    model::ModelloAperto aperto;

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this pass runs on a real X server";
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
        ASSERT_TRUE(shared::AggiungiBolleDemo(shared::avvio.PercorsoDogana).riuscito);
        shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
        aperto.modello.ChiaveModello = 1; // a demo declaration of two articles
        aperto.ModelloCumulativo = QStringLiteral("N");
    }
    // The articles window on the declaration, article 1, as the header window shows it.
    void Articoli()
    {
        aperto.StatoModello = 2;
        aperto.ArticoloCorrente = 1;
        aperto.NumeroArticoli = 2;
        aperto.CampoArticolo = 1;
    }
    // A window shown modally by the program: measured where it opened, then closed.
    static ft::ModalDriver Misura(const char* nome)
    {
        return ft::ModalDriver(QString::fromLatin1(nome), [](forms::Form& f) {
            schermo::SulloSchermo(f);
            f.Unload();
        });
    }
};

TEST_F(Schermo, LaTestataEIlPiede)
{
    {
        editor::FexTesta testata(aperto);
        ASSERT_TRUE(testata.Load());
        testata.Show();
        schermo::SulloSchermo(testata);
        testata.Unload();
    }
    model::ModelloAperto piede;
    piede.modello.ChiaveModello = 12;
    piede.modello.Testata.BolDataLimite = QDate(2026, 12, 31);
    editor::FexPiede p(piede);
    ASSERT_TRUE(p.Load());
    p.Show();
    schermo::SulloSchermo(p);
    p.Unload();
}

// A line of box B compressed with F12 and typed long, then TESTATA and PIEDE: the line comes back
// shown from its start, as it fits its box.
TEST_F(Schermo, LaRigaCompressaDelRiquadroBTornaDallInizio)
{
    model::ModelloAperto piede;
    piede.modello.ChiaveModello = 12;
    editor::FexPiede p(piede);
    ASSERT_TRUE(p.Load());
    p.Show();
    schermo::Cornice(p);
    forms::TextBox& riga = p.Txt[editor::cpB1];
    riga.SetFocus();
    ASSERT_TRUE(testsupport::AttendiCiclo([&riga] { return riga.widget()->hasFocus(); }, 2000)) << "no focus on B1";
    QTest::keyClick(riga.widget(), Qt::Key_F12);
    ASSERT_EQ(riga.MaxLength(), editor::LunghezzaRigaCompressa);
    const QString testo = QStringLiteral("PROVA ") + QString(42, QLatin1Char('X'));
    riga.lineEdit()->selectAll();
    QTest::keyClicks(riga.widget(), testo);
    ASSERT_EQ(riga.Text().trimmed(), testo);
    const auto dallInizio = [&riga] { return schermo::DallInizio(riga.lineEdit()); };
    EXPECT_TRUE(dallInizio()) << "as typed";
    for (int volta = 1; volta <= 2; ++volta) {
        p.CmdP_tes.SetFocus();
        ft::click(p.CmdP_tes);
        forms::DoEvents();
        ASSERT_FALSE(p.Visible());
        p.setMostraAllaAttivazione(true);
        p.Show();
        schermo::Cornice(p);
        forms::DoEvents();
        EXPECT_EQ(riga.Text().trimmed(), testo) << volta;
        EXPECT_TRUE(dallInizio()) << volta;
    }
    // Its longest, 59 characters, whole too.
    riga.setText(QStringLiteral("PROVA ") + QString(53, QLatin1Char('Y')));
    EXPECT_TRUE(dallInizio());
    schermo::Foto(p, QStringLiteral("FexPiedeRigaCompressa"));
    p.Unload();
}

// The articles window and the windows it opens against its bottom edge or the screen's.
TEST_F(Schermo, GliArticoliELeFinestreCheApre)
{
    Articoli();
    editor::FexCorpo articoli(aperto);
    ASSERT_TRUE(articoli.Load());
    articoli.Show();
    schermo::SulloSchermo(articoli);
    const int sinistra = std::min(articoli.Width() - 1620, forms::Screen::Width() - 9400);
    const int basso = articoli.Top() + articoli.Height();
    {
        const auto misura = Misura("GesNctsA");
        details::MostraDocumenti(aperto.modello, sinistra, basso);
        EXPECT_EQ(misura.runs(), 1);
    }
    {
        const auto misura = Misura("frmSicur");
        details::MostraSicurezza(aperto.modello, std::min(articoli.Width() - 1620, forms::Screen::Width() - 9740),
                                 basso);
        EXPECT_EQ(misura.runs(), 1);
    }
    {
        const auto misura = Misura("GesFatt");
        details::GestisciFattura(aperto.modello);
        EXPECT_EQ(misura.runs(), 1);
    }
    {
        const auto misura = Misura("FexTribu");
        editor::MostraLiquidazione(aperto, &articoli);
        EXPECT_EQ(misura.runs(), 1);
    }
    articoli.Unload();
}

// The viewer: against the right edge, as high as the screen.
TEST_F(Schermo, IlVisualizzatore)
{
    aperto.modello.CartellaDocumenti = ditta.cartella() + QStringLiteral("documenti/");
    QDir().mkpath(aperto.modello.CartellaDocumenti);
    printing::LavoroStampa lavoro{aperto};
    lavoro.ModoStampa = QStringLiteral("V");
    lavoro.FileStampa = aperto.modello.CartellaDocumenti + QStringLiteral("EXB1234000056");
    QFile file(lavoro.FileStampa);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIGA UNO\r\nRIGA DUE\r\n");
    file.close();
    const auto misura = Misura("VediDoc");
    printing::VisualizzaDocumento(lavoro);
    EXPECT_EQ(misura.runs(), 1);
}

// The viewer of a document deep in its folders: after Modifica the title bar shows the zoom and
// the mark of a change, the path cut in its middle.
TEST_F(Schermo, IlVisualizzatoreMostraLaModificaConUnPercorsoLungo)
{
    aperto.modello.CartellaDocumenti = ditta.cartella() + QStringLiteral("documenti/spedizioni ") +
                                       QString(40, QLatin1Char('x')) + QStringLiteral("/anno corrente/");
    QDir().mkpath(aperto.modello.CartellaDocumenti);
    printing::LavoroStampa lavoro{aperto};
    lavoro.ModoStampa = QStringLiteral("V");
    lavoro.FileStampa = aperto.modello.CartellaDocumenti + QStringLiteral("EXB1234000056");
    QFile file(lavoro.FileStampa);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIGA UNO\r\nRIGA DUE\r\n");
    file.close();
    QString titolo;
    int larghezza = 0, serve = 0;
    const ft::ModalWindow<printing::VediDoc> visore(QStringLiteral("VediDoc"), [&](printing::VediDoc& w) {
        const QRect cornice = schermo::Cornice(w);
        w.Mv_mod.trigger();
        forms::DoEvents();
        titolo = w.widget()->windowTitle();
        larghezza = cornice.width();
        serve = forms::titleBarWidth(titolo, w.widget()->windowHandle()->frameMargins());
        schermo::Foto(w, QStringLiteral("VediDocModificato"));
        w.Mv_mod.trigger();
        ft::closeByUser(w);
    });
    risposte.push(forms::vbNo); // not saved
    printing::VisualizzaDocumento(lavoro);
    ASSERT_EQ(visore.runs(), 1);
    EXPECT_TRUE(titolo.endsWith(QStringLiteral("ZOOM= 50%       (Modificato)"))) << titolo.toStdString();
    EXPECT_TRUE(titolo.contains(QStringLiteral("EXB1234000056"))) << titolo.toStdString();
    EXPECT_LE(serve, larghezza) << titolo.toStdString();
}

// The field selection at the bottom-left corner; the rates as high as the screen less 140.
TEST_F(Schermo, SelezioneCampiECambi)
{
    ASSERT_TRUE(catalogue::ApriSelezioneCampi(QStringLiteral("STANDARD"), 0, 1));
    schermo::SulloSchermo(catalogue::FinestraTesta());
    catalogue::ChiudiSelezioneCampi();

    tables::GesCambi cambi;
    ASSERT_TRUE(cambi.Load());
    cambi.Show();
    schermo::SulloSchermo(cambi);
    cambi.Unload();
}

// The jump dialog at the screen's bottom-right corner: its frame is wide enough for the caption in
// the title bar (the caption in bold, beside it the icon and the three buttons openbox draws, with
// their spacing and margins: five title bars' heights), and it lies wholly on the screen.
TEST_F(Schermo, IlPosizionamentoMostraIlSuoTitolo)
{
    shared::scelte.SaltaSinistra = forms::Screen::Width() - 1665;
    shared::scelte.SaltaAlto = forms::Screen::Height() - 525;
    const auto misura = ft::ModalDriver(QStringLiteral("Fsalta"), [](forms::Form& f) {
        schermo::SulloSchermo(f);
        const QRect cornice = schermo::Cornice(f);
        const int barra = f.widget()->windowHandle()->frameMargins().top();
        QFont grassetto = QApplication::font();
        grassetto.setBold(true);
        EXPECT_GE(cornice.width(), QFontMetrics(grassetto).horizontalAdvance(f.Caption()) + 5 * barra)
            << schermo::Testo(cornice);
        schermo::Foto(f, QStringLiteral("Fsalta"));
        f.Unload();
    });
    shared::Fsalta salto;
    salto.tFSmin = 1;
    salto.tFSmax = 54;
    salto.Show(forms::vbModal);
    EXPECT_EQ(misura.runs(), 1);
}

// The first window of a run, sized before any frame was measured: once framed, its client area
// is its design's, the outer size that of the frame drawn around it.
TEST_F(Schermo, LaPrimaFinestraTieneLAreaDelDisegno)
{
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    shared::avvio.PercorsoIni = ditta.cartella() + QStringLiteral("SarvelEx.ini");
    forms::setFrameEstimate(QMargins(4, 24, 4, 4)); // as before any window is framed
    catalogue::Startup principale;
    const QSize disegno = principale.widget()->size();
    ASSERT_TRUE(principale.Load());
    principale.Show();
    schermo::SulloSchermo(principale);
    EXPECT_EQ(principale.widget()->size(), disegno);
    const QMargins cornice = principale.widget()->windowHandle()->frameMargins();
    EXPECT_EQ(principale.widget()->frameGeometry().size(), disegno.grownBy(cornice));
    principale.Unload();
}

// The opening of an older company file: the window of the search indexes stands first, framed and
// measured; the main window shown after it keeps its design's client area all the same, its canvas
// filling it, the outer size that of the frame drawn around it.
TEST_F(Schermo, DopoGliIndiciLaFinestraPrincipaleTieneIlSuoDisegno)
{
    testsupport::TogliIndiciRicerca(*shared::avvio.DbDogana);
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    shared::avvio.PercorsoIni = ditta.cartella() + QStringLiteral("SarvelEx.ini");
    forms::setFrameEstimate(QMargins(4, 24, 4, 4)); // as before any window is framed
    catalogue::Startup principale;
    const QSize disegno = principale.widget()->size();
    ASSERT_TRUE(principale.Load());
    principale.Show();
    schermo::SulloSchermo(principale);
    EXPECT_EQ(principale.widget()->size(), disegno);
    EXPECT_EQ(principale.canvas()->size(), principale.widget()->size());
    const QMargins cornice = principale.widget()->windowHandle()->frameMargins();
    EXPECT_EQ(principale.widget()->frameGeometry().size(), disegno.grownBy(cornice));
    schermo::Foto(principale, QStringLiteral("StartupDopoGliIndici"));
    principale.Unload();
}

// The declaration search's results scrolled right: BOLLA stays, and the first column shown right
// of it starts at its edge (whole columns, none half under it).
TEST_F(Schermo, LaRicercaScorreAColonneIntere)
{
    search::CercaboM f;
    f.Show();
    schermo::Cornice(f);
    ft::click(f.CmdR[2]);
    forms::DoEvents();
    ASSERT_GT(f.GridRic.Rows(), 2) << "the demo declarations found";
    QTableView* t = f.GridRic.table();
    t->horizontalScrollBar()->setValue(3);
    forms::DoEvents();
    const int prima = f.GridRic.LeftCol();
    EXPECT_GT(prima, 1);
    EXPECT_EQ(t->columnViewportPosition(prima), t->columnWidth(0));
    schermo::Foto(f, QStringLiteral("CercaboMDestra"));
    f.Unload();
}

} // namespace
