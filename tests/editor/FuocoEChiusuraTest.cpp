// The editor windows on the real event loop: a check message shown while box 32 is left never
// freezes the articles window; a close from the desktop goes the way of USCITA; a click that
// enters a box selects its text as a key does.
#include "AiutoArticoli.h"

#include "details/GesNctsA.h"
#include "editor/FexPiede.h"
#include "editor/FexTesta.h"
#include "support/ciclo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

using namespace aiutoarticoli;

namespace {

namespace ft = forms::test;

// A demo company with a stored model of two articles whose regime is unknown (error 21), the
// articles window shown on article 2; message boxes are the real ones, answered on the loop.
class ArticoliCicloReale : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::test::ModalDriver documenti{"GesNctsA", [](forms::Form& finestra) { finestra.Unload(); }};
    model::ModelloAperto aperto;
    std::unique_ptr<editor::FexCorpo> f;
    qint32 chiave = 0;

    void SetUp() override
    {
        chiave = CreaModello();
        for (int n = 1; n <= 2; ++n)
            Articolo(chiave, n, QStringLiteral("MERCE %1").arg(n));
        // A regime that no code table row holds: error 21 on box 37.
        Db().execute("UPDATE ModelloArticoli SET Bol37Regime = '9999' WHERE BolBaseRif = ?", {chiave});
        aperto.modello = {};
        SullArticolo(aperto, chiave, 2, 2);
        f = std::make_unique<editor::FexCorpo>(aperto);
        ASSERT_TRUE(f->Load());
        f->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        if (f && f->Loaded())
            f->Unload();
        f.reset();
    }
    // The box index that a check message names in its title "SARVEL - ERRORE (n)".
    static int CasellaDelTitolo(const QString& titolo)
    {
        const auto m = QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(titolo);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

TEST_F(ArticoliCicloReale, UscireDallaCasella32ConErroriNonBloccaLaFinestra)
{
    for (const char* risposta : {"No", "Sì"}) {
        SCOPED_TRACE(risposta);
        aperto.ArticoloCorrente = 2;
        f->CaricaSingolo();
        f->ImpostaPulsanti();
        f->Txt[0].SetFocus();
        forms::DoEvents();
        ASSERT_EQ(f->ActiveControl(), &f->Txt[0]);
        f->Txt[0].setText(QStringLiteral("1"));
        testsupport::RisposteReali risposte(
            [&](const QString&, const QString&) { return QString::fromUtf8(risposta); });
        const testsupport::Sorveglianza guardia(60000, "la casella 32 lasciata con un errore");
        QElapsedTimer tempo;
        tempo.start();
        // The user leaves box 32 with Tab, on the real loop.
        QTimer::singleShot(0, [] { ft::pressKey(forms::vbKeyTab); });
        const bool no = QString::fromUtf8(risposta) == QLatin1String("No");
        const bool finito = testsupport::AttendiCiclo(
            [&] {
                if (QApplication::activeModalWidget() || risposte.titoli().isEmpty())
                    return false;
                auto* c = f->ActiveControl();
                return c && c != &f->Txt[0] && c != &f->txtErr;
            },
            20000);
        ASSERT_TRUE(finito) << "the window did not settle: boxes " << risposte.titoli().join('|').toStdString()
                            << ", a modal box " << (QApplication::activeModalWidget() != nullptr) << ", focus "
                            << (f->ActiveControl() ? f->ActiveControl()->Name().toStdString() + " " +
                                                         std::to_string(f->ActiveControl()->Index())
                                                   : std::string("none"));
        EXPECT_LT(tempo.elapsed(), 20000);
        const QStringList titoli = risposte.titoli();
        ASSERT_FALSE(titoli.isEmpty());
        EXPECT_TRUE(titoli.contains(QStringLiteral("SARVEL - ERRORE (21)"))) << titoli.join('|').toStdString();
        if (no) {
            // No: the window stays on its article, the focus on the box in error.
            EXPECT_EQ(titoli.size(), 1);
            EXPECT_EQ(aperto.ArticoloCorrente, 2);
            const int inErrore = CasellaDelTitolo(titoli.front());
            ASSERT_GT(inErrore, 0);
            EXPECT_EQ(f->ActiveControl(), &f->Txt[inErrore]);
            EXPECT_EQ(f->Txt[0].Text(), "2");
        } else {
            // Every error forced: the article is saved and article 1 shown, the focus on its box 33.
            EXPECT_EQ(aperto.ArticoloCorrente, 1);
            EXPECT_EQ(f->ActiveControl(), &f->Txt[1]);
            EXPECT_EQ(f->Txt[0].Text(), "1");
        }
    }
}

// ---- Close from the desktop --------------------------------------------------------------------

// A close event as the desktop's close button or Alt+F4 sends it.
void ChiudiDalDesktop(forms::Form& f)
{
    QCloseEvent chiusura;
    QApplication::sendEvent(f.widget(), &chiusura);
    forms::DoEvents();
}

class Chiusura : public ConArticoli {};

TEST_F(Chiusura, FinestraArticoliChiusaDalDesktopComeUscita)
{
    Articolo(chiave, 1, QStringLiteral("PRIMO"));
    Apri(1, 1);
    EXPECT_FALSE(f->widget()->windowFlags() & Qt::WindowCloseButtonHint);
    box(5).setText(QStringLiteral("CAMBIATO"));
    ChiudiDalDesktop(*f);
    // USCITA: the window unloads, its tables closed, the article as stored.
    EXPECT_FALSE(f->Loaded());
    EXPECT_FALSE(aperto.ArticoliAperti);
    EXPECT_FALSE(aperto.tabelle.TabArticoliAperta);
    EXPECT_EQ(Tabelle(chiave), "1:PRIMO:A1:D1");
    EXPECT_TRUE(risposte.shown().empty());
}

TEST(ChiusuraPiede, ChiusoDalDesktopComeUscita)
{
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    shared::avvio.CodiceDichiarante = QStringLiteral("ABC");
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = 12;
    aperto.modello.Testata.BolDataLimite = QDate(2026, 12, 31);
    editor::FexPiede p(aperto);
    ASSERT_TRUE(p.Load());
    p.Show();
    forms::DoEvents();
    EXPECT_FALSE(p.widget()->windowFlags() & Qt::WindowCloseButtonHint);
    aperto.PiedeConfermato = true;
    ChiudiDalDesktop(p);
    EXPECT_FALSE(p.Loaded());
    EXPECT_FALSE(aperto.PiedeAperto);
    EXPECT_FALSE(aperto.PiedeConfermato) << "closed as USCITA, not as CONFERMA";
}

class ChiusuraTestata : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    model::ModelloAperto aperto;
    std::unique_ptr<editor::FexTesta> f;

    void SetUp() override
    {
        shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
        aperto.modello.ChiaveModello = 0;
        aperto.ModelloCumulativo = QStringLiteral("N");
        f = std::make_unique<editor::FexTesta>(aperto);
        f->Load();
        f->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        if (f && f->Loaded())
            f->Unload();
        f.reset();
    }
    int Modelli(qint32 chiave)
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT COUNT(*) FROM Modellobase WHERE BolKey = ?"), {chiave});
        return int(rs->field(0).toLong());
    }
};

TEST_F(ChiusuraTestata, ChiusaDalDesktopFaLaDomandaDellUscitaEPulisce)
{
    ASSERT_TRUE(f->Loaded());
    EXPECT_FALSE(f->widget()->windowFlags() & Qt::WindowCloseButtonHint);
    const qint32 chiave = aperto.modello.ChiaveModello;
    ASSERT_GT(chiave, 0);
    ASSERT_EQ(Modelli(chiave), 1);
    struct Via {
        const char* nome;
        std::function<void()> chiudi;
    };
    const Via vie[] = {
        {"close event", [&] { ChiudiDalDesktop(*f); }},
        {"Alt+F4", [&] { ft::pressKey(forms::vbKeyF4, forms::vbAltMask); }},
    };
    for (const Via& v : vie) {
        // No: the window stays, the new model too.
        risposte.clear();
        risposte.push(forms::vbNo);
        v.chiudi();
        ASSERT_EQ(risposte.shown().size(), 1u) << v.nome;
        EXPECT_EQ(risposte.last().text, "CONFERMI L'ABBANDONO DELLA BOLLA?") << v.nome;
        EXPECT_EQ(risposte.last().title, "SARVEL - USCITA BOLLA EXPORT") << v.nome;
        EXPECT_TRUE(f->Loaded()) << v.nome;
        EXPECT_EQ(Modelli(chiave), 1) << v.nome;
    }
    // Yes: the clean-up of USCITA, the new model deleted.
    risposte.clear();
    risposte.push(forms::vbYes);
    ChiudiDalDesktop(*f);
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(aperto.modello.ChiaveModello, 0);
    EXPECT_EQ(Modelli(chiave), 0);
}

// ---- A click that enters a box -----------------------------------------------------------------

TEST_F(Chiusura, ClicNellaCasella37ConDueSpaziPoiScrittura)
{
    Apri(1, 1); // a new article: box 37 holds two blanks
    ASSERT_EQ(box(21).Text(), "  ");
    ft::click(box(21));
    EXPECT_EQ(f->ActiveControl(), &box(21));
    ft::typeText(QStringLiteral("10"));
    EXPECT_EQ(box(21).Text(), "10");
}

TEST_F(ChiusuraTestata, ClicNellaCasella1ScriveSopraEX)
{
    f->Txt[33].setText(QStringLiteral("EX"));
    ft::click(f->Txt[33]);
    EXPECT_EQ(f->ActiveControl(), &f->Txt[33]);
    ft::typeText(QStringLiteral("IM"));
    EXPECT_EQ(f->Txt[33].Text(), "IM");
}

TEST(ClicDocumenti, LaSiglaDelContainerScrittaDopoUnClicStaNellaSuaCasella)
{
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    model::ModelloAperto aperto;
    aperto.modello.Testata.Bol19Ctr = QStringLiteral("1");
    aperto.modello.Articolo.BolCntNum = 0;
    QString prima;
    QString seconda;
    forms::test::ModalDriver driver(QStringLiteral("GesNctsA"), [&](forms::Form& finestra) {
        auto& w = static_cast<details::GesNctsA&>(finestra);
        w.Txt(91).setText(QStringLiteral(" "));
        ft::click(w.Txt(91));
        ft::typeText(QStringLiteral("MSCU1234565"));
        prima = w.Txt(91).Text();
        seconda = w.Txt(92).Text();
        w.Unload();
    });
    details::MostraDocumenti(aperto.modello, 300, 8000);
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_EQ(prima, "MSCU1234565");
    EXPECT_EQ(seconda.trimmed(), "");
}

} // namespace
