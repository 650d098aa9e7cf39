// On a real X server: a character made of several code points (an emoji with its skin tone, a
// flag's two letters, emoji joined into one) is drawn as one glyph in a box, a label and a grid's
// cell, a drop-down list and its rows, a button: its ink no wider than the font shapes it whole,
// not its parts side by side.
#include "Schermo.h"

#include "platform/forms/kit_p.h"
#include "support/programmi.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGlyphRun>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QImage>
#include <QRawFont>
#include <QTableView>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>

namespace {

class ConEmoji : public forms::Form {
public:
    ConEmoji() : Form(QStringLiteral("ConEmoji"))
    {
        setCaption(QStringLiteral("EMOJI"));
        Move(300, 300, 7000, 3400);
        Griglia.setRows(2);
        Griglia.setCols(2);
        Griglia.setColWidth(1, 3000);
        Griglia.setRowHeight(1, 500);
    }
    forms::TextBox Casella{*this, "Casella", {100, 100, 3000, 500}};
    forms::Label Etichetta{*this, "Etichetta", {100, 700, 3000, 500}};
    forms::MSFlexGrid Griglia{*this, "Griglia", {100, 1300, 4500, 1100}};
    forms::CommandButton Fuoco{*this, "Fuoco", {100, 2600, 1500, 400}, QStringLiteral("OK")};
    forms::ComboBox Elenco{*this, "Elenco", {3300, 100, 3000, 500}, forms::vbComboDropdownList};
    forms::CommandButton Bottone{*this, "Bottone", {3300, 700, 3000, 500}};
};

// A font of the machine draws the emoji (else every code point is the same empty box, shaped
// or not, and nothing can be told apart).
bool EmojiDisegnati()
{
    QTextLayout l(QString::fromUcs4(U"\U0001F44D"), forms::shapingWhole(forms::makeFont(QStringLiteral("Arial"), 12)));
    l.beginLayout();
    l.createLine();
    l.endLayout();
    const auto corse = l.glyphRuns();
    return std::any_of(corse.cbegin(), corse.cend(),
                       [](const QGlyphRun& r) { return r.rawFont().supportsCharacter(char32_t(0x1F44D)); });
}

// The width of the ink the screen shows of `w` within `r` (its own coordinates), from the first
// column that differs from the background (read at the right end of `r`, left empty) to the last.
int Inchiostro(QWidget* w, const QRect& r)
{
    const QPoint p = w->mapToGlobal(r.topLeft());
    const QImage img = QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), r.width(), r.height()).toImage();
    const QColor fondo = img.pixelColor(img.width() - 3, img.height() / 2);
    int prima = -1;
    int ultima = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                    std::abs(c.blue() - fondo.blue()) >
                90) {
                prima = prima < 0 ? x : prima;
                ultima = x;
                break;
            }
        }
    return prima < 0 ? 0 : ultima - prima + 1;
}

// The width of `testo` shaped as one in `font`.
int Intero(const QFont& font, const QString& testo)
{
    return QFontMetrics(forms::shapingWhole(font)).horizontalAdvance(testo);
}

} // namespace

TEST(EmojiSulloSchermo, UnCarattereDiPiuCodiciSiDisegnaIntero)
{
    if (!EmojiDisegnati())
        SARVEL_MANCA_PROGRAMMA("no font draws emoji (fonts-noto-color-emoji): run scripts/setup.sh");
    ConEmoji f;
    f.Show();
    schermo::Cornice(f);
    const QString caratteri[] = {QString::fromUcs4(U"\U0001F44D\U0001F3FD"), QString::fromUcs4(U"\U0001F1F9\U0001F1F7"),
                                 QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467")};
    for (const QString& c : caratteri) {
        SCOPED_TRACE(c.toStdString());
        // The box's text first, its font after (the program sets the font of a box it has filled).
        f.Casella.setText(c);
        f.Casella.setFont(QStringLiteral("MS Sans Serif"), 14);
        f.Etichetta.setFont(QStringLiteral("MS Sans Serif"), 14);
        f.Etichetta.setCaption(c);
        f.Griglia.setFont(QStringLiteral("MS Sans Serif"), 14);
        f.Griglia.setTextMatrix(1, 1, c);
        f.Elenco.Clear();
        f.Elenco.AddItem(QStringLiteral("ROSSI"));
        f.Elenco.AddItem(c);
        f.Elenco.setListIndex(1);
        f.Elenco.setFont(QStringLiteral("MS Sans Serif"), 14);
        f.Bottone.setFont(QStringLiteral("MS Sans Serif"), 14);
        f.Bottone.setCaption(c);
        f.Fuoco.SetFocus();
        ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.Fuoco.widget()->hasFocus(); }, schermo::kAttesaSchermo));
        ASSERT_TRUE(schermo::Fermo(f.canvas())) << "the window never stood still on the screen";

        QLineEdit* casella = f.Casella.lineEdit();
        const int inCasella = Inchiostro(casella, casella->rect().adjusted(3, 3, -3, -3));
        QLabel* etichetta = f.Etichetta.label();
        const int inEtichetta = Inchiostro(etichetta, etichetta->rect());
        QTableView* t = f.Griglia.table();
        const QRect cella = t->visualRect(t->model()->index(1, 1)).adjusted(1, 1, -1, -1);
        const int inCella = Inchiostro(t->viewport(), cella);
        QComboBox* elenco = f.Elenco.comboBox();
        QStyleOptionComboBox opzioni;
        opzioni.initFrom(elenco);
        const QRect campo =
            elenco->style()->subControlRect(QStyle::CC_ComboBox, &opzioni, QStyle::SC_ComboBoxEditField, elenco);
        const int inElenco = Inchiostro(elenco, campo.adjusted(1, 2, 0, -2));
        QPushButton* bottone = f.Bottone.button();
        const int inBottone = Inchiostro(bottone, bottone->rect().adjusted(5, 5, -5, -5));
        // The row of the open list.
        elenco->showPopup();
        QAbstractItemView* righe = elenco->view();
        EXPECT_TRUE(schermo::Fermo(righe->viewport())) << "the open list never stood still on the screen";
        const QRect riga = righe->visualRect(righe->model()->index(1, 0));
        const int inRiga = Inchiostro(
            righe->viewport(), QRect(riga.left() + 1, riga.top() + 1, 2 * riga.height() + 40, riga.height() - 2));
        elenco->hidePopup();
        const int intero = Intero(casella->font(), c);
        for (const auto& [dove, larghezza] :
             {std::pair{"box", inCasella}, std::pair{"label", inEtichetta}, std::pair{"grid cell", inCella},
              std::pair{"drop-down list", inElenco}, std::pair{"list's row", inRiga}, std::pair{"button", inBottone}}) {
            EXPECT_GT(larghezza, intero / 2) << dove << ": nothing drawn";
            EXPECT_LE(larghezza, intero + 2)
                << dove << ": drawn apart, " << larghezza << " px for a glyph of " << intero;
        }
        // Back to plain letters, the box draws them glyph by glyph again, in the font set last.
        f.Casella.setText(QStringLiteral("ROSSI"));
        EXPECT_TRUE(casella->font().styleStrategy() & QFont::PreferNoShaping);
        EXPECT_EQ(casella->font().pointSizeF(), 14);
    }
    f.Casella.setText(caratteri[0] + QStringLiteral(" ") + caratteri[1] + QStringLiteral(" ") + caratteri[2]);
    f.Etichetta.setCaption(f.Casella.Text());
    f.Griglia.setTextMatrix(1, 1, f.Casella.Text());
    f.Bottone.setCaption(f.Casella.Text());
    f.Elenco.AddItem(f.Casella.Text());
    f.Elenco.setListIndex(f.Elenco.NewIndex());
    EXPECT_TRUE(schermo::Fermo(f.canvas()));
    schermo::Foto(f, QStringLiteral("emoji"));
    f.Unload();
}
