// On a real X server with a window manager, at 1024x768: the texts a broker reads can be read
// whole: labels and cells shown whole or condensed at most to the narrowest readable, else cut at
// a word with the whole text as their tooltip; titles whole, or with the declaration's number kept.
#include "Schermo.h"

#include "platform/forms/kit_p.h"

#include "catalogue/GesParam.h"
#include "catalogue/RexCorpo.h"
#include "catalogue/RexPiede.h"
#include "catalogue/RexTesta.h"
#include "catalogue/Startup.h"
#include "details/GesNolo.h"
#include "editor/FexTesta.h"
#include "platform/dao/dao.h"
#include "printing/Stampanti.h"
#include "search/CercaboM.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/VediCIN.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/sopra.h"
#include "tariff/GesTaric.h"

#include <QGroupBox>
#include <QListView>

namespace {

namespace ft = forms::test;

class Testi : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this pass runs on a real X server";
        ASSERT_TRUE(shared::AggiungiBolleDemo(shared::avvio.PercorsoDogana).riuscito);
        shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
    }

    // The label of `etichette` whose caption starts with `inizio`.
    static const forms::Label* Etichetta(const forms::ControlArray<forms::Label>& etichette, const QString& inizio)
    {
        const forms::Label* trovata = nullptr;
        etichette.forEach([&](const forms::Label& l) {
            if (l.Caption().startsWith(inizio))
                trovata = &l;
        });
        return trovata;
    }
};

// Small windows are as wide as their titles; the main window keeps the declaration's number in its
// title while the header is open.
TEST_F(Testi, ITitoliSiLeggono)
{
    shared::VediCIN cin;
    cin.Show();
    schermo::TitoloIntero(cin);
    schermo::Foto(cin, QStringLiteral("VediCIN"));
    cin.Unload();

    details::GesNolo nolo(QStringLiteral("1"));
    nolo.Show();
    schermo::TitoloIntero(nolo);
    schermo::Foto(nolo, QStringLiteral("GesNolo"));
    nolo.Unload();

    catalogue::Startup principale;
    ASSERT_TRUE(principale.Load());
    principale.Show();
    schermo::Cornice(principale);
    // As narrow as with the model's panel open.
    principale.setWidth(9150);
    QString visto;
    const ft::ModalDriver testata(QStringLiteral("FexTesta"), [&](forms::Form& f) {
        visto = principale.widget()->windowTitle();
        f.Unload();
    });
    forms::setStartupForm(&principale);
    editor::ApriTestata(1, false, QStringLiteral("MODELLO BOLLA"));
    forms::setStartupForm(nullptr);
    ASSERT_EQ(testata.runs(), 1);
    EXPECT_TRUE(visto.startsWith(QStringLiteral("(01) MODELLO EXPORT - TESTATA BOLLA N. 1 "))) << visto.toStdString();
    EXPECT_LE(forms::titleBarWidth(visto, principale.widget()->windowHandle()->frameMargins()),
              principale.widget()->frameGeometry().width());
    principale.Unload();
}

// The tariff search's descriptions, the declaration search's names, the code-table lookup's rows.
TEST_F(Testi, LeCelleSiLeggono)
{
    {
        const ft::ModalWindow<tariff::GesTaric> ricerca(QStringLiteral("GesTaric"), [](tariff::GesTaric& w) {
            schermo::Cornice(w);
            ASSERT_GT(w.GridRic.Rows(), 1);
            for (int r = 1; r < w.GridRic.Rows(); ++r)
                for (int c = 0; c < w.GridRic.Cols(); ++c)
                    EXPECT_TRUE(schermo::CellaIntera(w.GridRic, r, c));
            schermo::Foto(w, QStringLiteral("GesTaricTesti"));
            w.Unload();
        });
        tariff::CercaTaric(QStringLiteral("8471"));
        EXPECT_EQ(ricerca.runs(), 1);
    }
    {
        search::CercaboM f;
        f.Show();
        schermo::Cornice(f);
        ft::click(f.CmdR[2]);
        forms::DoEvents();
        ASSERT_GT(f.GridRic.Rows(), 2);
        for (int r = 1; r < f.GridRic.Rows(); ++r)
            for (int c = 0; c < f.GridRic.Cols(); ++c)
                EXPECT_TRUE(schermo::CellaIntera(f.GridRic, r, c));
        schermo::Foto(f, QStringLiteral("CercaboMTesti"));
        f.Unload();
    }
    {
        shared::ricerche.NomeTabella = QStringLiteral("CERTIFICATI");
        shared::ricerche.CodiceRicerca = QStringLiteral("C651");
        shared::ricerche.RicercaDaMenu = true;
        const ft::ModalWindow<shared::GesTab> elenco(QStringLiteral("GesTab"), [](shared::GesTab& w) {
            schermo::Cornice(w);
            QListView* l = w.Lista.listView();
            bool trovata = false;
            for (int r = 0; r < w.Lista.ListCount(); ++r) {
                const QString riga = w.Lista.List(r);
                if (!riga.startsWith(QStringLiteral("C651")))
                    continue;
                trovata = true;
                l->scrollTo(l->model()->index(r, 0));
                forms::DoEvents();
                const QRect posto = l->visualRect(l->model()->index(r, 0));
                const QString mostrata = schermo::Suggerimento(l->viewport(), posto.center());
                // Within the list, not past its side: whole, or cut with its tooltip.
                EXPECT_TRUE(mostrata == riga || (mostrata.isEmpty() && QFontMetrics(l->font()).horizontalAdvance(riga) <
                                                                           l->viewport()->width()))
                    << riga.toStdString() << " / " << mostrata.toStdString();
            }
            EXPECT_TRUE(trovata);
            schermo::Foto(w, QStringLiteral("GesTabC651"));
            w.Unload();
        });
        shared::RicercaTabella();
        shared::ricerche.RicercaDaMenu = false;
        EXPECT_EQ(elenco.runs(), 1);
    }
}

// Labels: the printer pairing's documents, the field selections' boxes 34 and 54, the header's
// box 10 and P.S. panel; the parameters' security check boxes within their frame.
TEST_F(Testi, LeDidascalieSiLeggono)
{
    {
        const ft::ModalWindow<printing::Stampanti> abbinamento(QStringLiteral("Stampanti"), [](printing::Stampanti& w) {
            schermo::Cornice(w);
            schermo::DidascalieIntere(w);
            schermo::Foto(w, QStringLiteral("StampanteTesti"));
            w.Unload();
        });
        printing::MostraStampanti();
        EXPECT_EQ(abbinamento.runs(), 1);
    }

    ASSERT_TRUE(catalogue::ApriSelezioneCampi(QStringLiteral("STANDARD"), 0, 1));
    catalogue::RexCorpo& corpo = catalogue::FinestraCorpo();
    corpo.Show();
    schermo::Cornice(corpo);
    schermo::DidascalieIntere(corpo);
    const forms::Label* casella34 = Etichetta(corpo.Etichetta, QStringLiteral(" 34"));
    ASSERT_TRUE(casella34);
    EXPECT_FALSE(casella34->Cut());
    // Its lines stand above the boxes drawn over it; its sub-boxes' letters lie under none.
    {
        const QLabel* l = casella34->label();
        const int righe = int(l->text().count(QLatin1Char('\n'))) + 1;
        const int fine = l->geometry().top() + l->contentsRect().top() + righe * QFontMetrics(l->font()).height();
        bool sopra = false;
        for (const QObject* o : l->parentWidget()->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (o == l) {
                sopra = true;
            } else if (sopra && w && !w->isHidden() && w->geometry().intersects(l->geometry()) &&
                       w->geometry().top() > l->geometry().top()) {
                EXPECT_GE(w->geometry().top(), fine) << w->objectName().toStdString();
            }
        }
        for (const QString& lettera : {QStringLiteral("a"), QStringLiteral("b")}) {
            const forms::Label* sottocasella = Etichetta(corpo.Etichetta, lettera);
            ASSERT_TRUE(sottocasella) << lettera.toStdString();
            EXPECT_TRUE(sottocasella->label()->isVisible());
            EXPECT_TRUE(testsupport::FratelliSopra(sottocasella->label()).isEmpty());
            EXPECT_TRUE(schermo::DidascaliaIntera(*sottocasella));
        }
    }
    schermo::Foto(corpo, QStringLiteral("RexCorpoTesti"));
    catalogue::RexPiede& piede = catalogue::FinestraPiede();
    piede.Show();
    schermo::Cornice(piede);
    schermo::DidascalieIntere(piede);
    const forms::Label* casella54 = Etichetta(piede.Etichetta, QStringLiteral(" 54"));
    ASSERT_TRUE(casella54);
    EXPECT_FALSE(casella54->Cut());
    // Its words stand beside the place and date boxes, none under them, each whole in the label.
    for (const QString& parola :
         {QStringLiteral("Luogo"), QStringLiteral("Data"), QStringLiteral("Firma"), QStringLiteral("Dichiarante")}) {
        const QRect dove = casella54->WordRect(parola);
        ASSERT_FALSE(dove.isNull()) << parola.toStdString();
        EXPECT_TRUE(casella54->label()->contentsRect().contains(dove)) << parola.toStdString();
        const QRect inFinestra = dove.translated(casella54->label()->pos());
        for (const int casella : {30, 31})
            EXPECT_FALSE(inFinestra.intersects(piede.Txt[casella].widget()->geometry()))
                << parola.toStdString() << " under box " << casella;
    }
    schermo::Foto(piede, QStringLiteral("RexPiedeTesti"));
    catalogue::ChiudiSelezioneCampi();

    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = 1;
    aperto.ModelloCumulativo = QStringLiteral("N");
    editor::FexTesta testata(aperto);
    ASSERT_TRUE(testata.Load());
    // A declaration under the simplified procedure: its panel shows the P.S. register's values.
    aperto.modello.Testata.BolDFS = QStringLiteral("S");
    aperto.modello.Testata.BolSeriePS = QStringLiteral("PS01");
    aperto.modello.Testata.BolNumeroPS = 123456;
    aperto.modello.Testata.BolDataPS = QDate(2026, 12, 15);
    aperto.modello.Testata.BolProtocollo = 9876;
    aperto.modello.Testata.BolProtocolloPrg = 12;
    testata.MostraDatiPS();
    testata.Show();
    schermo::Cornice(testata);
    schermo::DidascalieIntere(testata);
    // The P.S. values stand whole within their boxes: a line higher than its box gives up at most
    // the room above its capitals.
    for (int k = 1; k <= 6; ++k) {
        const QLabel* valore = testata.LbTxt[k].label();
        const QFontMetrics fm(valore->font());
        EXPECT_LE(fm.height() - std::max(0, fm.ascent() - fm.capHeight() - 1), valore->contentsRect().height()) << k;
        EXPECT_FALSE(testata.LbTxt[k].Cut()) << k;
        // As the screen shows it: the room under the figures kept clear inside the border (the
        // descent of the line), none of them standing on it.
        const QImage visto = const_cast<QLabel*>(valore)->grab().toImage();
        const QRect dentro = valore->contentsRect();
        int scuri = 0;
        for (int y = dentro.bottom() - fm.descent() + 1; y <= dentro.bottom(); ++y)
            for (int x = dentro.left(); x <= dentro.right(); ++x)
                scuri += qGray(visto.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_EQ(scuri, 0) << k << " " << testata.LbTxt[k].Caption().toStdString();
    }
    EXPECT_EQ(testata.LbTxt[1].Caption(), QStringLiteral("PS01"));
    EXPECT_EQ(testata.LbTxt[2].Caption(), QStringLiteral("123456"));
    EXPECT_EQ(testata.LbTxt[3].Caption(), QStringLiteral("15/12/26"));
    EXPECT_EQ(testata.LbTxt[4].Caption(), QStringLiteral("9876"));
    // Box 10's title stands on its one line, over the boxes below it.
    const forms::Label* casella10 = Etichetta(testata.Lbl, QStringLiteral(" 10"));
    ASSERT_TRUE(casella10);
    EXPECT_FALSE(casella10->label()->wordWrap());
    EXPECT_TRUE(schermo::DidascaliaIntera(*casella10));
    schermo::Foto(testata, QStringLiteral("FexTestaTesti"));
    testata.Unload();

    catalogue::GesParam parametri;
    parametri.Show();
    schermo::Cornice(parametri);
    schermo::DidascalieIntere(parametri);
    // The security check boxes within their frame, below its title.
    const QWidget* cornice = parametri.frmSicurezza.widget();
    const int titolo = QFontMetrics(cornice->font()).height();
    for (int i = 0; i <= 1; ++i) {
        const QRect casella = parametri.chkSicur[i].widget()->geometry();
        EXPECT_GT(casella.top(), titolo) << i;
        EXPECT_LE(casella.bottom(), cornice->height() - 2) << i;
    }
    schermo::Foto(parametri, QStringLiteral("GesParamTesti"));
    parametri.Unload();
}

} // namespace
