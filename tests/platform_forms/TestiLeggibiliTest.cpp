// Texts wider than their place: condensed at most to the narrowest readable, beyond that cut at a
// word with "…" and shown whole as a tooltip (labels, grid cells); a window's title keeps its
// first words.
#include "platform/forms/forms.h"
#include "platform/forms/kit_p.h"
#include "support/ciclo.h"
#include "support/larghezze.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListView>
#include <QTableView>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace forms;

namespace {

const QString Lungo = QStringLiteral("DOCUMENTO AMMINISTRATIVO DI ACCOMPAGNAMENTO DEI PRODOTTI SOTTOPOSTI AD ACCISA");

QFont Carattere()
{
    QFont f = makeFont(QStringLiteral("MS Sans Serif"), 8.25);
    return f;
}

// The tooltip `w` shows when the pointer rests at `p` ("" when none).
QString Suggerimento(QWidget* w, QPoint p)
{
    QToolTip::hideText();
    testsupport::AttendiCiclo([] { return !QToolTip::isVisible(); }, 2000);
    QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(TestiLeggibili, UnTestoSiCondensaFinoAlLimiteLeggibilePoiSiTagliaAUnaParola)
{
    const QFont f = Carattere();
    const QFontMetrics fm(f);
    const int intero = fm.horizontalAdvance(Lungo);
    struct Caso {
        const char* nome;
        int larghezza;
        bool condensato, tagliato;
    } casi[] = {
        {"room to spare", intero + 10, false, false},
        {"a little narrow: condensed whole", intero * 95 / 100, true, false},
        {"half: cut", intero / 2, true, true},
        {"the first word only", fm.horizontalAdvance(QStringLiteral("DOCUMENTO")) + 2, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const FittedText t = fitText(f, Lungo, c.larghezza);
        EXPECT_EQ(t.cut, c.tagliato);
        EXPECT_EQ(t.font.stretch() != QFont::AnyStretch && t.font.stretch() != 100, c.condensato);
        if (c.condensato) {
            EXPECT_GE(t.font.stretch(), kNarrowestStretch);
        }
        EXPECT_LE(QFontMetrics(t.font).horizontalAdvance(t.text), c.larghezza);
        if (!c.tagliato) {
            EXPECT_EQ(t.text, Lungo);
            continue;
        }
        // Whole words, then the mark.
        ASSERT_TRUE(t.text.endsWith(QStringLiteral("\u2026")));
        const QString parole = t.text.chopped(1);
        EXPECT_TRUE(Lungo.startsWith(parole + QLatin1Char(' '))) << parole.toStdString();
    }
    // A single word wider than the room is cut within it.
    const FittedText parola =
        fitText(f, QStringLiteral("ACCOMPAGNAMENTO"), fm.horizontalAdvance(QStringLiteral("ACCO")));
    EXPECT_TRUE(parola.cut);
    EXPECT_TRUE(parola.text.startsWith(QStringLiteral("A")));
    EXPECT_TRUE(parola.text.endsWith(QStringLiteral("\u2026")));
}

class FinestraTesti : public Form {
public:
    FinestraTesti() : Form(QStringLiteral("FinestraTesti")) { Move(0, 0, 9000, 5000); }
    Label corta{*this, "corta", {100, 100, 3000, 255}, QStringLiteral("BOLLA DI ESPORTAZIONE")};
    Label lunga{*this, "lunga", {100, 500, 3000, 255}, Lungo};
    Label righe{*this, "righe", {100, 900, 1500, 400}, Lungo};
    Label propria{*this, "propria", {100, 1500, 1500, 255}, Lungo};
    MSFlexGrid griglia{*this, "griglia", {100, 2000, 6000, 2000}};
    ListBox lista{*this, "lista", {6200, 2000, 2600, 1500}};
};

TEST(TestiLeggibili, UnaDidascaliaTagliataMostraIlTestoInteroComeSuggerimento)
{
    FinestraTesti f;
    f.righe.setWordWrap(true);
    f.propria.setToolTipText(QStringLiteral("SUO"));
    f.Show();
    DoEvents();
    testsupport::screenshot(f.widget(), QStringLiteral("TestiLeggibili"));
    const QPoint dentro(5, 5);
    EXPECT_FALSE(f.corta.Cut());
    EXPECT_EQ(Suggerimento(f.corta.widget(), dentro), QString());
    struct Caso {
        Label* etichetta;
        QString suggerimento;
    } casi[] = {{&f.lunga, Lungo}, {&f.righe, Lungo}, {&f.propria, QStringLiteral("SUO")}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.etichetta->Name().toStdString());
        EXPECT_TRUE(c.etichetta->Cut());
        EXPECT_EQ(Suggerimento(c.etichetta->widget(), dentro), c.suggerimento);
    }
    // Made wide enough, the caption shows whole and no tooltip is needed.
    f.lunga.Move(100, 500, 8800, 255);
    DoEvents();
    EXPECT_FALSE(f.lunga.Cut());
    EXPECT_EQ(Suggerimento(f.lunga.widget(), dentro), QString());
    f.Unload();
}

TEST(TestiLeggibili, UnaCellaTagliataMostraIlTestoInteroComeSuggerimento)
{
    FinestraTesti f;
    f.griglia.setCols(2);
    f.griglia.setRows(2);
    f.griglia.setFixedRows(1);
    f.griglia.setFixedCols(0);
    f.griglia.setColWidth(0, 900);
    f.griglia.setColWidth(1, 1500);
    f.griglia.setTextMatrix(1, 0, QStringLiteral("C651"));
    f.griglia.setTextMatrix(1, 1, Lungo);
    f.Show();
    DoEvents();
    QTableView* t = f.griglia.table();
    QWidget* vista = t->viewport();
    const auto centro = [t](int col) { return t->visualRect(t->model()->index(1, col)).center(); };
    EXPECT_EQ(Suggerimento(vista, centro(0)), QString());
    EXPECT_EQ(Suggerimento(vista, centro(1)), Lungo);

    // A list's row: cut at a word, not condensed (its columns stay under each other).
    f.lista.AddItem(QStringLiteral("C651 - ") + Lungo);
    f.lista.AddItem(QStringLiteral("C652 - DAA"));
    DoEvents();
    QListView* l = f.lista.listView();
    const auto riga = [l](int r) { return l->visualRect(l->model()->index(r, 0)).center(); };
    EXPECT_EQ(Suggerimento(l->viewport(), riga(0)), QStringLiteral("C651 - ") + Lungo);
    EXPECT_EQ(Suggerimento(l->viewport(), riga(1)), QString());
    testsupport::screenshot(f.widget(), QStringLiteral("TestiLeggibiliCelle"));
    f.Unload();
}

TEST(TestiLeggibili, IlGestoreDelleFinestreHaIlTitoloIntero)
{
    const QMargins cornice(1, 21, 1, 1);
    const QString numero = QStringLiteral("(01) MODELLO EXPORT - TESTATA BOLLA N. 12");
    const QString titolo = numero + QString(40, QLatin1Char(' ')) + QStringLiteral("martedì 15 dicembre 2026");
    const QString parole = titolo.simplified();
    struct Caso {
        const char* nome;
        int larghezza;
        QString atteso;
    } casi[] = {
        {"wide", titleBarWidth(titolo, cornice), titolo},
        {"the blanks as one", titleBarWidth(parole, cornice), parole},
        {"narrow: the words whole, the window manager cuts", titleBarWidth(numero, cornice), parole},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(fittedTitle(titolo, c.larghezza, cornice), c.atteso);
    }
}

// A long path in a caption is cut in its middle in the title bar: what follows it stays in view,
// the caption the window's code reads stays whole.
TEST(TestiLeggibili, UnPercorsoLungoSiTagliaInMezzo)
{
    const QMargins prima = frameEstimate();
    const QMargins cornice(1, 21, 1, 1);
    setFrameEstimate(cornice);
    Form f(QStringLiteral("Visore"));
    f.Move(0, 0, 9000, 3000);
    const QString percorso = QStringLiteral("/home/spedizioni/documenti/") + QString(60, QLatin1Char('x')) +
                             QStringLiteral("/EXB1234000056");
    const QString dopo = QStringLiteral("      ZOOM= 50%       (Modificato)");
    f.setTitleCutInTheMiddle(percorso);
    f.setCaption(QStringLiteral("VISUALIZZAZIONE ") + percorso + dopo);
    EXPECT_EQ(f.Caption(), QStringLiteral("VISUALIZZAZIONE ") + percorso + dopo);
    const QString titolo = f.widget()->windowTitle();
    // The path's start, then its file's name whole.
    EXPECT_TRUE(titolo.startsWith(QStringLiteral("VISUALIZZAZIONE /"))) << titolo.toStdString();
    EXPECT_TRUE(titolo.endsWith(QStringLiteral("\u2026/EXB1234000056") + dopo)) << titolo.toStdString();
    EXPECT_LE(titleBarWidth(titolo, cornice), f.widget()->width() + 2);
    // Room enough: the path whole.
    f.setTitleCutInTheMiddle(QStringLiteral("/tmp/EXB1"));
    f.setCaption(QStringLiteral("V /tmp/EXB1") + dopo);
    EXPECT_EQ(f.widget()->windowTitle(), QStringLiteral("V /tmp/EXB1") + dopo);
    setFrameEstimate(prima);
}

// Cut in its middle where even its first word does not fit beside the last: the first letters that
// fit, the mark, then the last word whole.
TEST(TestiLeggibili, TagliataInMezzoTieneLUltimaParolaIntera)
{
    const QFontMetrics m(Carattere());
    const QString segno = QStringLiteral("\u2026 ");
    struct Caso {
        QString testo;
        QString inizio; // what fits of the first word
    };
    const Caso casi[] = {
        {QStringLiteral("SPEDIZIONIERIDOGANALI ESPORTAZIONE"), QStringLiteral("SPEDI")},
        {QStringLiteral("\u00C7A\u011ERI\u015EKAYALAR \u0130ZM\u0130RL\u0130O\u011ELU"),
         QStringLiteral("\u00C7A\u011E")},
        {QStringLiteral("/home/ditta/documenti/archivio EXB1234000056"), QStringLiteral("/home/")},
    };
    for (const Caso& c : casi) {
        const QString ultima = c.testo.section(QLatin1Char(' '), -1);
        const QString atteso = c.inizio + segno + ultima;
        EXPECT_EQ(cutInTheMiddle(m, c.testo, m.horizontalAdvance(atteso)), atteso);
    }
}

// With a title bar, a window narrower than its caption's words is widened to show them; the
// caption the window's code reads stays as it set it.
TEST(TestiLeggibili, UnaFinestraStrettaSiAllargaPerIlSuoTitolo)
{
    const QMargins prima = frameEstimate();
    setFrameEstimate(QMargins(1, 21, 1, 1));
    Form f(QStringLiteral("Stretta"));
    f.setBorderStyle(vbFixedSingle);
    f.setCaption(QStringLiteral("CIN DI UN NUMERO DI 6 CIFRE"));
    f.Move(0, 0, 3255, 1005);
    EXPECT_GE(f.widget()->width() + 2, titleBarWidth(f.Caption(), QMargins(1, 21, 1, 1)));
    EXPECT_EQ(f.widget()->windowTitle(), f.Caption());
    setFrameEstimate(prima);
}

} // namespace

// The window shown with `etichette` in the windows' 8-point bold (framed or not), its picture taken.
void MostraInGrassetto(FinestraTesti& f, std::initializer_list<Label*> etichette, bool cornice, const QString& foto)
{
    for (Label* l : etichette) {
        l->setBorderStyle(cornice ? 1 : 0);
        l->setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l->setFontBold(true);
    }
    f.Show();
    DoEvents();
    testsupport::screenshot(f.widget(), foto);
}

TEST(TestiLeggibili, UnaDidascaliaAltaDueRigheVaACapoPrimaDiCondensarsiOTagliarsi)
{
    // As the offices of exit window draws its labels: 8-point bold, two lines high.
    FinestraTesti f;
    Label alta{f, "alta", {90, 3000, 1455, 420}, QStringLiteral("Ufficio di Uscita (Riq. 29)")};
    Label bassa{f, "bassa", {1800, 3000, 1455, 195}, QStringLiteral("Ufficio di Uscita (Riq. 29)")};
    Label troppo{f, "troppo", {3600, 3000, 900, 420}, Lungo};
    MostraInGrassetto(f, {&alta, &bassa, &troppo}, false, QStringLiteral("TestiLeggibiliDueRighe"));
    // Room for two lines: wrapped at a word, whole, the box number on the second line.
    EXPECT_FALSE(alta.Cut());
    EXPECT_EQ(Suggerimento(alta.widget(), QPoint(5, 5)), QString());
    // One line: condensed, then cut as before.
    EXPECT_TRUE(bassa.Cut());
    // More than two lines hold: cut at the end of the last line that shows.
    EXPECT_TRUE(troppo.Cut());
    EXPECT_EQ(Suggerimento(troppo.widget(), QPoint(5, 5)), Lungo);
    f.Unload();
}

TEST(TestiLeggibili, IBianchiInCodaLasciatiFuoriNonSonoUnTaglio)
{
    const QFont f = Carattere();
    const QFontMetrics fm(f);
    const QString descrizione = QStringLiteral("PS01     -REGISTRO CARICO ESPORTAZIONE");
    const QString riempita = descrizione + QString(60, QLatin1Char(' '));
    const int stanza = fm.horizontalAdvance(descrizione) + 2;
    const FittedText t = fitText(f, riempita, stanza);
    EXPECT_FALSE(t.cut);
    EXPECT_FALSE(t.text.contains(QStringLiteral("\u2026")));
    EXPECT_EQ(t.font.stretch() == QFont::AnyStretch || t.font.stretch() == 100, true);
    EXPECT_EQ(cutAtWord(fm, riempita, stanza), descrizione);
    // A description that does not fit without its blanks is still cut.
    EXPECT_TRUE(fitText(f, riempita, stanza / 2).cut);

    // A list's row padded to its length: no "…", no tooltip.
    FinestraTesti w;
    w.lista.Move(6200, 2000, int(pixelsToTwipsX(stanza + 30)), 1500);
    w.lista.AddItem(riempita);
    w.lista.AddItem(descrizione + QStringLiteral(" E ALTRO") + QString(40, QLatin1Char(' ')));
    w.Show();
    DoEvents();
    QListView* l = w.lista.listView();
    const auto riga = [l](int r) { return l->visualRect(l->model()->index(r, 0)).center(); };
    EXPECT_EQ(Suggerimento(l->viewport(), riga(0)), QString());
    EXPECT_FALSE(Suggerimento(l->viewport(), riga(1)).isEmpty());
    w.Unload();
}

TEST(TestiLeggibili, UnaDidascaliaIncorniciataCedeIlMarginePrimaDiTagliarsi)
{
    // The articles window's box captions: framed, 8-point bold, one line of 1170 twips.
    FinestraTesti f;
    Label unita{f, "unita", {100, 3000, 1170, 240}, QStringLiteral(" 41 Unit\u00e0 supplem.")};
    Label valore{f, "valore", {1300, 3000, 1170, 240}, QStringLiteral(" 42 Valore Fattura")};
    Label lunga{f, "lunga2", {2500, 3000, 1170, 240}, QStringLiteral(" 40 Dich. sommaria/Doc. precedente")};
    MostraInGrassetto(f, {&unita, &valore, &lunga}, true, QStringLiteral("TestiLeggibiliIncorniciate"));
    EXPECT_FALSE(unita.Cut());
    EXPECT_FALSE(valore.Cut());
    EXPECT_TRUE(lunga.Cut());
    f.Unload();
}

// A box whose text is wider than itself, seen from its first character without the focus, ends
// with the cut mark drawn at its right edge; with the focus, or with a text that fits, there is
// none.
TEST(TestiLeggibili, UnaCasellaColTestoPiuLargoMostraIlSegnoDelTaglio)
{
    Form f(QStringLiteral("FinestraCaselle"));
    f.Move(0, 0, 6000, 2000);
    TextBox corta(f, QStringLiteral("corta"), {100, 100, 1500, 300});
    TextBox lunga(f, QStringLiteral("lunga"), {100, 500, 1500, 300});
    TextBox bianchi(f, QStringLiteral("bianchi"), {100, 900, 1500, 300});
    const std::pair<TextBox*, QString> testi[] = {{&corta, QStringLiteral("12,5")},
                                                  {&lunga, QStringLiteral("12345678901234567890")},
                                                  {&bianchi, QStringLiteral("12") + QString(40, ' ')}};
    for (const auto& [b, testo] : testi) {
        b->setFont(QStringLiteral("Courier New"), 11.25);
        b->setAlignment(vbRightJustify);
        b->setText(testo);
    }
    f.Show();
    DoEvents();
    EXPECT_FALSE(corta.Cut());
    EXPECT_TRUE(lunga.Cut());
    EXPECT_FALSE(bianchi.Cut()); // trailing blanks are no cut
    testsupport::screenshot(f.widget(), QStringLiteral("CaselleTagliate"));
    lunga.SetFocus();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return lunga.widget()->hasFocus(); }, 2000));
    EXPECT_FALSE(lunga.Cut());
    corta.SetFocus();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return corta.widget()->hasFocus(); }, 2000));
    EXPECT_TRUE(lunga.Cut());
    lunga.setText(QStringLiteral("1234"));
    EXPECT_FALSE(lunga.Cut());
    lunga.setText(QStringLiteral("12345678901234567890"));
    EXPECT_TRUE(lunga.Cut());
    f.Unload();
}

// A box that shows its field whole (`showWholeLength`) is condensed just enough for its places, the
// caret and the mark after them, never narrower than the narrowest readable nor in a smaller
// size: a box too narrow even then holds what fits, its window makes it wider. A box that holds its
// field's places but not the mark after them shows the places first, the mark in the room left.
TEST(TestiLeggibili, UnaCasellaStrettaRestaLeggibileEMostraPrimaIPostiDelCampo)
{
    constexpr int posti = 12;
    const QString piuLungo = QStringLiteral("MALPENSA CARGO CITY"); // 19: the field's 12th place "R"
    const QString mark = QStringLiteral("\u2026");
    QFont carattere = makeFont(QStringLiteral("Courier New"), 11.25);
    // The room the places and the mark take at a stretch, the caret's pixel included.
    const auto occupa = [&](int stretch, bool colSegno) {
        QFont f = carattere;
        f.setStretch(stretch);
        return QFontMetrics(f).horizontalAdvance(QString(posti, QLatin1Char('W')) + (colSegno ? mark : QString())) + 1;
    };
    Form f(QStringLiteral("FinestraCaselle"));
    f.Move(0, 0, 9000, 6000);
    TextBox fuoco(f, QStringLiteral("fuoco"), {3500, 100, 1500, 345}); // the focus: the others show their cut
    struct Caso {
        const char* nome;
        int spazio;     // the room inside the box, in pixels
        bool intera;    // showWholeLength called
        int stretto;    // the stretch it takes: 0 none, -1 between the narrowest and none
        QString mostra; // what it shows of the longer text
    } casi[] = {
        {"room to spare", occupa(100, true) + 4, true, 0, piuLungo.left(posti) + mark},
        {"a little narrow: condensed, places and mark", occupa(90, true), true, -1, piuLungo.left(posti) + mark},
        {"places at the narrowest, not the mark", occupa(kNarrowestStretch, false) + 1, true, kNarrowestStretch,
         piuLungo.left(posti) + mark},
        {"far too narrow: the narrowest, what fits", occupa(100, true) * 6 / 10, true, kNarrowestStretch, QString()},
        {"the field's places, not the mark, no condensing", occupa(100, false) + 1, false, 0,
         piuLungo.left(posti) + mark},
    };
    std::vector<std::unique_ptr<TextBox>> caselle;
    const int tpp = Screen::TwipsPerPixelX();
    int alto = 100;
    for (const Caso& c : casi) {
        auto& b = *caselle.emplace_back(
            std::make_unique<TextBox>(f, QString::fromLatin1(c.nome), Twips{100, alto, 3000, 345}));
        b.setFont(QStringLiteral("Courier New"), 11.25);
        b.setMaxLength(posti);
        // As wide as the room asked for, the box's frame and margins around it.
        const int bordi = b.lineEdit()->width() - testsupport::SpazioTesto(b);
        b.Move(100, alto, (c.spazio + bordi) * tpp, 345);
        if (c.intera)
            b.showWholeLength();
        b.setText(piuLungo);
        alto += 420;
    }
    f.Show();
    fuoco.SetFocus();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return fuoco.widget()->hasFocus(); }, 2000));
    testsupport::screenshot(f.widget(), QStringLiteral("CaselleStrette"));
    for (size_t k = 0; k < std::size(casi); ++k) {
        const Caso& c = casi[k];
        const TextBox& b = *caselle[k];
        SCOPED_TRACE(c.nome);
        const QFont font = b.lineEdit()->font();
        ASSERT_EQ(testsupport::SpazioTesto(b), c.spazio);
        EXPECT_EQ(font.pointSizeF(), 11.25);
        const int stretch = font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
        if (c.stretto == 0) {
            EXPECT_EQ(stretch, 100);
        } else if (c.stretto < 0) {
            EXPECT_GT(stretch, kNarrowestStretch);
            EXPECT_LT(stretch, 100);
        } else {
            EXPECT_EQ(stretch, c.stretto);
        }
        // Condensed above the narrowest, the places and the mark after them fit.
        if (c.intera && stretch > kNarrowestStretch) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(QString(posti, QLatin1Char('W')) + mark) + 1, c.spazio);
        }
        EXPECT_TRUE(b.Cut());
        const QString mostrato = b.Shown();
        if (!c.mostra.isEmpty()) {
            EXPECT_EQ(mostrato, c.mostra);
        } else {
            EXPECT_TRUE(mostrato.endsWith(mark));
            EXPECT_LT(mostrato.size() - 1, posti);
            EXPECT_TRUE(piuLungo.startsWith(mostrato.chopped(1)));
        }
    }
    f.Unload();
}
