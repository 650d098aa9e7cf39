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
#include "editor/FexCorpo.h"
#include "editor/FexTesta.h"
#include "platform/dao/dao.h"
#include "printing/Stampanti.h"
#include "search/CercaboM.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/VediCIN.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/sopra.h"
#include "tariff/GesTaric.h"

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <vector>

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
        // The entry read as the main window's panel reads it before its RIQUADRI.
        catalogue::sceltaCampi.CampiLetti = model::LeggiCampiModello(QStringLiteral("STANDARD")).value();
    }

    // Model 1, a single declaration, as the editor windows open it.
    static void Modello1(model::ModelloAperto& aperto)
    {
        aperto.modello.ChiaveModello = 1;
        aperto.ModelloCumulativo = QStringLiteral("N");
    }

    // `f` loaded, shown and framed by the window manager.
    static void Mostra(forms::Form& f)
    {
        ASSERT_TRUE(f.Load());
        f.Show();
        schermo::Cornice(f);
    }

    // The focus on `c`, given by the window system.
    static void Fuoco(forms::Control& c)
    {
        c.SetFocus();
        ASSERT_TRUE(testsupport::AttendiCiclo([&c] { return c.widget()->hasFocus(); }, 2000)) << "no focus";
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
    // The window manager gets the caption whole, the date with its year too (its window lists show it).
    EXPECT_TRUE(visto.endsWith(QString::number(QDate::currentDate().year()))) << visto.toStdString();
    EXPECT_FALSE(visto.contains(QStringLiteral("\u2026"))) << visto.toStdString();
    principale.Unload();
}

// A button whose caption fills it keeps its letters clear of its focus frame: no pixel of text on
// either side of the frame's dotted line.
TEST_F(Testi, IlRiquadroDelFuocoNonTagliaLeLettere)
{
    const auto guarda = [](forms::CommandButton& b, const QString& foto) {
        b.SetFocus();
        ASSERT_TRUE(testsupport::AttendiCiclo([&b] { return b.widget()->hasFocus(); }, 2000))
            << "no focus on " << b.Caption().toStdString();
        const QWidget* w = b.widget();
        const QPoint origine = w->mapToGlobal(QPoint(0, 0));
        QImage img;
        // The screen read once the focus frame stands on it: its dotted line, 3 pixels in.
        const auto conCornice = [&] {
            img = QGuiApplication::primaryScreen()
                      ->grabWindow(0, origine.x(), origine.y(), w->width(), w->height())
                      .toImage();
            const QColor sfondo = img.pixelColor(1, img.height() / 2);
            int punti = 0;
            for (int y = 5; y < img.height() - 5; ++y)
                if (std::abs(img.pixelColor(3, y).lightness() - sfondo.lightness()) > 60)
                    ++punti;
            return punti >= (img.height() - 10) / 4;
        };
        const bool cornice = testsupport::AttendiCiclo(conCornice, 3000);
        QDir().mkpath(testsupport::buildDir() + QStringLiteral("/screenshots"));
        img.save(testsupport::buildDir() + QStringLiteral("/screenshots/") + foto + QStringLiteral(".png"));
        ASSERT_TRUE(cornice) << "no focus frame seen on " << b.Caption().toStdString();
        const QColor fondo = img.pixelColor(1, img.height() / 2);
        int scuri = 0;
        // The columns beside the frame's line (3 pixels in), inside and outside it, on both sides.
        for (const int x : {2, 4, img.width() - 3, img.width() - 5})
            for (int y = 5; y < img.height() - 5; ++y)
                if (std::abs(img.pixelColor(x, y).lightness() - fondo.lightness()) > 60)
                    ++scuri;
        EXPECT_EQ(scuri, 0) << b.Caption().toStdString();
    };
    shared::VediCIN cin;
    cin.Show();
    schermo::Cornice(cin);
    guarda(cin.Ccin, QStringLiteral("VediCINUscita"));
    cin.Unload();

    catalogue::GesParam parametri;
    parametri.Show();
    schermo::Cornice(parametri);
    guarda(parametri.cmdPDF, QStringLiteral("GesParamCartellaStampe"));
    parametri.Unload();
}

// The lines of boxes 2 and 8 show their 35 characters whole, the box with the focus (in bold) too:
// the text with its caret within the room the box leaves it, never scrolled.
TEST_F(Testi, LeRigheDeiRiquadri2E8SiLeggonoIntere)
{
    model::ModelloAperto aperto;
    Modello1(aperto);
    editor::FexTesta testata(aperto);
    ASSERT_NO_FATAL_FAILURE(Mostra(testata));
    const QString lunga = QStringLiteral("16121 GENOVA VIA XX SETTEMBRE 41 GE");
    ASSERT_EQ(lunga.size(), 35);
    // The address lines as one flat block, then in their own boxes (street, postcode, town).
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate" : "flat");
        aperto.modello.Testata.BolSpKmitt = separate ? 0 : 1;
        aperto.modello.Testata.BolSpKdest = separate ? 0 : 1;
        testata.ImpostaRigheIndirizzo(QStringLiteral("M"));
        testata.ImpostaRigheIndirizzo(QStringLiteral("D"));
        for (int i = editor::ctSpeditore1; i <= editor::ctDestinatario5; ++i) {
            if (i == editor::ctDestinatarioN)
                continue;
            forms::TextBox& box = testata.Txt[i];
            box.SetFocus(); // in bold
            ASSERT_TRUE(testsupport::AttendiCiclo([&box] { return box.widget()->hasFocus(); }, 2000))
                << "no focus on box " << i;
            box.setText(lunga.left(box.MaxLength()));
            EXPECT_TRUE(schermo::DallInizio(box.lineEdit())) << i << " " << box.Text().toStdString();
        }
    }
    schermo::Foto(testata, QStringLiteral("FexTestaRiquadri2e8"));
    testata.Unload();
}

namespace {

// The ink of a box's text on the screen, against the box's background: its first and last rows and
// columns (-1 where there is none) and, column by column, whether it has ink.
struct InchiostroCasella {
    int alto = -1, basso = -1, sinistra = -1, destra = -1;
    std::vector<bool> colonne;
};
InchiostroCasella InchiostroNellaCasella(const QImage& img, const QRect& dentro)
{
    InchiostroCasella i;
    const QColor fondo = img.pixelColor(dentro.left(), dentro.top());
    i.colonne.assign(size_t(img.width()), false);
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            if (std::abs(img.pixelColor(x, y).lightness() - fondo.lightness()) > 80) {
                i.alto = i.alto < 0 ? y : std::min(i.alto, y);
                i.basso = std::max(i.basso, y);
                i.sinistra = i.sinistra < 0 ? x : std::min(i.sinistra, x);
                i.destra = std::max(i.destra, x);
                i.colonne[size_t(x)] = true;
            }
    return i;
}

// What the screen shows of `box` once it stands still, and the room inside its frame.
QImage CasellaSulloSchermo(forms::TextBox& box, QRect& dentro)
{
    QLineEdit* e = box.lineEdit();
    e->repaint();
    EXPECT_TRUE(schermo::Fermo(e)) << "the box never stood still on the screen";
    const int cornice = e->hasFrame() ? 2 : 0;
    dentro = e->rect().adjusted(cornice, cornice, -cornice, -cornice);
    return schermo::Mostrato(e);
}

} // namespace

// Boxes 41 and 42 of the articles window draw their digits as tall as box 46 does: the boxes keep
// the window's size of type, condensed at most to the narrowest readable.
TEST_F(Testi, LeCifreDeiRiquadri41E42AlteComeNel46)
{
    model::ModelloAperto aperto;
    Modello1(aperto);
    aperto.StatoModello = 2;
    aperto.ArticoloCorrente = 1;
    aperto.NumeroArticoli = 1;
    aperto.CampoArticolo = 1;
    editor::FexCorpo corpo(aperto);
    ASSERT_NO_FATAL_FAILURE(Mostra(corpo));
    ASSERT_NO_FATAL_FAILURE(Fuoco(corpo.Txt[editor::CasTaric]));
    const QString valore = QStringLiteral("5000") + shared::SeparatoreDecimale() + QStringLiteral("00");
    std::map<int, InchiostroCasella> visti;
    for (const int i : {int(editor::CasUnita), int(editor::CasPrezzo), int(editor::CasStatistico)}) {
        forms::TextBox& box = corpo.Txt[i];
        box.setText(valore);
        QRect dentro;
        const QImage img = CasellaSulloSchermo(box, dentro);
        visti[i] = InchiostroNellaCasella(img, dentro);
        ASSERT_GE(visti[i].alto, 0) << "box " << i << " shows nothing";
    }
    schermo::Foto(corpo, QStringLiteral("FexCorpoRiquadri41e42"));
    const int alte46 = visti[editor::CasStatistico].basso - visti[editor::CasStatistico].alto + 1;
    EXPECT_GE(alte46, 10) << "box 46's digits";
    for (const int i : {int(editor::CasUnita), int(editor::CasPrezzo)})
        EXPECT_EQ(visti[i].basso - visti[i].alto + 1, alte46) << "box " << i << "'s digits against box 46's";
    corpo.Unload();
}

// Line 2 of box 8 holding 40 characters (another program's text, longer than the field of 35)
// shows the field's 35 places as they show alone, then the cut mark whole: three dots, low.
TEST_F(Testi, LaRiga2DelRiquadro8MostraITrentacinquePostiEIlSegno)
{
    model::ModelloAperto aperto;
    Modello1(aperto);
    editor::FexTesta testata(aperto);
    ASSERT_NO_FATAL_FAILURE(Mostra(testata));
    ASSERT_NO_FATAL_FAILURE(Fuoco(testata.Txt[editor::ctDestinatario1]));
    forms::TextBox& box = testata.Txt[editor::ctDestinatario2];
    ASSERT_EQ(box.MaxLength(), 35);
    const QString lunga = QStringLiteral("VIA DELLE INDUSTRIE ARTIGIANALI 12BIS SUD"); // 41: place 35 is "B"
    ASSERT_EQ(lunga.mid(34, 1), QStringLiteral("B"));
    QRect dentro;
    box.setText(lunga.left(35));
    const QImage soloCampo = CasellaSulloSchermo(box, dentro);
    const InchiostroCasella campo = InchiostroNellaCasella(soloCampo, dentro);
    box.setText(lunga);
    ASSERT_TRUE(box.Cut());
    const QImage tagliata = CasellaSulloSchermo(box, dentro);
    schermo::Foto(testata, QStringLiteral("FexTestaRiga8Tagliata"));
    ASSERT_GE(campo.destra, 0);
    // The 35 places: column for column as the field alone shows them.
    int diverse = 0;
    for (int x = dentro.left(); x <= campo.destra; ++x)
        for (int y = dentro.top(); y <= dentro.bottom(); ++y)
            diverse += soloCampo.pixel(x, y) != tagliata.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(diverse, 0) << "the 35 places are not shown as the field alone shows them";
    // After them, the mark: three runs of ink, low on the line, as wide as a mark drawn whole.
    const InchiostroCasella segno = InchiostroNellaCasella(
        tagliata, QRect(campo.destra + 1, dentro.top(), dentro.right() - campo.destra, dentro.height()));
    ASSERT_GE(segno.destra, 0) << "no mark after the 35 places";
    int gruppi = 0;
    for (int x = segno.sinistra; x <= segno.destra; ++x)
        gruppi += segno.colonne[size_t(x)] && !segno.colonne[size_t(x - 1)] ? 1 : 0;
    EXPECT_EQ(gruppi, 3) << "the mark is no \"…\"";
    EXPECT_LE(segno.basso - segno.alto + 1, (campo.basso - campo.alto + 1) / 3) << "the mark is no \"…\"";
    EXPECT_GE(segno.destra - segno.sinistra + 1,
              QFontMetrics(box.lineEdit()->font()).horizontalAdvance(QStringLiteral("\u2026")) / 2)
        << "the mark is squeezed";
    testata.Unload();
}

// The field selections' boxes 15 and 17: their letters a and b stand clear of the boxes, each just
// before its own box; the articles' row of boxes 37 to 39: every label's letters whole above the
// boxes below it, the box numbers on one line.
TEST_F(Testi, LeLettereDeiRiquadriStannoFuoriDalleCaselle)
{
    ASSERT_TRUE(catalogue::ApriSelezioneCampi(QStringLiteral("STANDARD"), 0, 1));
    catalogue::RexTesta& testa = catalogue::FinestraTesta();
    testa.Show();
    schermo::Cornice(testa);
    // The letters in their order, a and b of 15, then of 17, and the box each stands before.
    const int caselle[] = {50, 51, 52, 53};
    std::vector<const forms::Label*> lettere;
    testa.Etichetta.forEach([&lettere](const forms::Label& l) {
        if (l.Caption() == QLatin1String("a") || l.Caption() == QLatin1String("b"))
            lettere.push_back(&l);
    });
    ASSERT_EQ(lettere.size(), 4u);
    for (size_t k = 0; k < lettere.size(); ++k) {
        const forms::Label* l = lettere[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(l->Caption(), k % 2 ? QStringLiteral("b") : QStringLiteral("a"));
        EXPECT_TRUE(l->label()->isVisible());
        EXPECT_TRUE(testsupport::FratelliSopra(l->label()).isEmpty());
        EXPECT_FALSE(l->Cut());
        const QRect dove = l->label()->geometry();
        for (int i = 0; i < 69; ++i) {
            if (testa.Txt.exists(i) && testa.Txt[i].widget()->isVisible()) {
                EXPECT_FALSE(dove.intersects(testa.Txt[i].widget()->geometry())) << "under box " << i;
            }
        }
        const QRect box = testa.Txt[caselle[k]].widget()->geometry();
        EXPECT_LE(dove.right(), box.left());
        EXPECT_GE(dove.left(), box.left() - 20);
    }
    schermo::Foto(testa, QStringLiteral("RexTestaLettere"));
    catalogue::ChiudiSelezioneCampi();

    ASSERT_TRUE(catalogue::ApriSelezioneCampi(QStringLiteral("STANDARD"), 0, 1));
    catalogue::RexCorpo& corpo = catalogue::FinestraCorpo();
    corpo.Show();
    schermo::Cornice(corpo);
    int base = -1;
    for (const char* inizio : {" 37 Regime", " 38 Massa netta", " 39"}) {
        SCOPED_TRACE(inizio);
        const forms::Label* l = Etichetta(corpo.Etichetta, QString::fromLatin1(inizio));
        ASSERT_TRUE(l);
        const QLabel* q = l->label();
        const QImage visto = const_cast<QLabel*>(q)->grab().toImage();
        // The lowest row of ink ends above every box laid over the label.
        int basso = -1;
        for (int y = 1; y < visto.height() - 1; ++y)
            for (int x = 1; x < visto.width() - 1; ++x)
                if (qGray(visto.pixel(x, y)) < 100)
                    basso = y;
        ASSERT_GE(basso, 0);
        const int fine = q->geometry().top() + basso;
        for (const QObject* o : q->parentWidget()->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (w && w != q && !w->isHidden() && w->geometry().top() > q->geometry().top() &&
                w->geometry().intersects(q->geometry())) {
                EXPECT_LT(fine, w->geometry().top()) << w->objectName().toStdString();
            }
        }
        // The top of the ink of the box number.
        const int finoA = QFontMetrics(q->font()).horizontalAdvance(QStringLiteral(" 39")) + 6;
        int cima = -1;
        for (int y = 1; y < visto.height() - 1 && cima < 0; ++y)
            for (int x = 1; x < std::min(finoA, visto.width() - 1); ++x)
                if (qGray(visto.pixel(x, y)) < 100) {
                    cima = q->geometry().top() + y;
                    break;
                }
        if (base < 0)
            base = cima;
        EXPECT_EQ(cima, base);
    }
    schermo::Foto(corpo, QStringLiteral("RexCorpoRiga37"));
    catalogue::ChiudiSelezioneCampi();
}

// The lines of boxes 31 and 44 show every column whole, normal and compressed, with the focus and
// the caret at the end: in the articles window and in the articles' field selection.
TEST_F(Testi, LeRigheDeiRiquadri31E44SiLeggonoIntere)
{
    // Each line full, its last column an accented letter.
    const auto piena = [](int n) { return QString(n - 1, QLatin1Char('X')) + QChar(0x00C8); };
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = 1;
    aperto.ModelloCumulativo = QStringLiteral("N");
    aperto.StatoModello = 2;
    aperto.ArticoloCorrente = 1;
    aperto.NumeroArticoli = 2;
    aperto.CampoArticolo = 1;
    {
        editor::FexCorpo corpo(aperto);
        ASSERT_TRUE(corpo.Load());
        aperto.modello.Articolo.BolQtaColli1 = 1; // the packages line opens no packages window
        corpo.Show();
        schermo::Cornice(corpo);
        const testsupport::Sorveglianza guardia(60000, "the lines of boxes 31 and 44");
        for (const bool compressa : {false, true}) {
            for (int i = editor::CasDescrizione1; i <= editor::CasMenzioni5; ++i) {
                SCOPED_TRACE(std::to_string(i) + (compressa ? " compressed" : ""));
                corpo.FormatoRiga(i, compressa);
                forms::TextBox& box = corpo.Txt[i];
                box.SetFocus(); // in bold
                ASSERT_TRUE(testsupport::AttendiCiclo([&box] { return box.widget()->hasFocus(); }, 2000))
                    << "no focus on the box";
                box.setText(piena(box.MaxLength()));
                EXPECT_TRUE(schermo::DallInizio(box.lineEdit())) << box.Text().toStdString();
            }
            schermo::Foto(corpo,
                          compressa ? QStringLiteral("FexCorpoRigheCompresse") : QStringLiteral("FexCorpoRighe"));
        }
        corpo.Unload();
    }

    QStringList righe;
    for (int n = 1; n <= 8; ++n)
        righe << QStringLiteral("Bol31Descrizione%1 = '%2'").arg(n).arg(piena(n == 1 ? 39 : 43));
    for (int n = 1; n <= 5; ++n)
        righe << QStringLiteral("Bol44Descrizione%1 = '%2'").arg(n).arg(piena(n == 1 ? 43 : 55));
    shared::avvio.DbDogana->execute(QStringLiteral("UPDATE ModelloArticoli SET ") + righe.join(QStringLiteral(", ")) +
                                    QStringLiteral(" WHERE BolBaseRif = 1 AND Bol32Articolo = 1"));
    ASSERT_TRUE(catalogue::ApriSelezioneCampi(QStringLiteral("STANDARD"), 0, 1));
    ft::click(catalogue::FinestraTesta().cmdAltri[0]);
    catalogue::RexCorpo& selezione = catalogue::FinestraCorpo();
    ASSERT_TRUE(selezione.Loaded());
    schermo::Cornice(selezione);
    for (int i = 5; i <= 17; ++i) {
        SCOPED_TRACE(i);
        forms::TextBox& box = selezione.Txt[i];
        ASSERT_TRUE(box.Text().endsWith(QChar(0x00C8))) << box.Text().toStdString();
        EXPECT_TRUE(schermo::DallInizio(box.lineEdit())) << box.Text().toStdString();
    }
    schermo::Foto(selezione, QStringLiteral("RexCorpoRighe"));
    catalogue::ChiudiSelezioneCampi();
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
            // Every document's name cut keeps its first letters and is drawn in the column's one
            // font: the names alike up to their last words, which keep them, too.
            int tagliati = 0;
            int nelMezzo = 0;
            w.LbDoc.forEach([&](const forms::Label& l) {
                if (!l.widget()->isVisible() || !l.Cut())
                    return;
                ++tagliati;
                const QString visto = l.Shown();
                if (visto.contains(QStringLiteral("\u2026 ")))
                    ++nelMezzo;
                EXPECT_TRUE(l.Caption().startsWith(visto.left(visto.indexOf(QChar(0x2026))))) << visto.toStdString();
                EXPECT_LE(QFontMetrics(l.label()->font()).horizontalAdvance(visto), l.label()->contentsRect().width())
                    << visto.toStdString();
            });
            EXPECT_GT(tagliati, 0);
            EXPECT_GT(nelMezzo, 1);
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
