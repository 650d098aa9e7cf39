// On a real X server with a window manager: a list of columns in a fixed-pitch font, rows longer
// than the list: every row is cut at the same column with the same mark, whatever its letters
// (blanks between words, one long word, accents apart from their letters, Cyrillic, Turkish).
#include "Schermo.h"

#include <QImage>
#include <QLineEdit>
#include <QListView>

namespace {

class ConElenco : public forms::Form {
public:
    ConElenco() : Form(QStringLiteral("ConElenco"))
    {
        setCaption(QStringLiteral("ELENCO"));
        Move(0, 0, 6000, 3000);
        Elenco.setFont(QStringLiteral("Courier New"), 9);
    }
    forms::ListBox Elenco{*this, "Elenco", {120, 120, 4000, 2200}};
};

// Columns of the image where row `r` (its rectangle in the viewport) has ink, as a bitmap per x.
std::vector<bool> Inchiostro(const QImage& img, const QRect& r)
{
    const QColor fondo = img.pixelColor(r.left() + 1, r.top() + 1);
    std::vector<bool> colonne(size_t(img.width()), false);
    for (int x = r.left(); x <= r.right() && x < img.width(); ++x)
        for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
            if (std::abs(img.pixelColor(x, y).lightness() - fondo.lightness()) > 80)
                colonne[size_t(x)] = true;
    return colonne;
}

// The ink of the cell `r`, pixel by pixel, against the row's own background (a row may be current).
std::vector<bool> Segno(const QImage& img, const QRect& r)
{
    const QColor fondo = img.pixelColor(r.left(), r.top() + 1);
    std::vector<bool> punti;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            punti.push_back(std::abs(img.pixelColor(x, y).lightness() - fondo.lightness()) > 80);
    return punti;
}

} // namespace

TEST(TagliReali, OgniRigaTagliataPortaLoStessoSegnoNellaStessaColonna)
{
    ConElenco f;
    const QStringList righe = {
        QStringLiteral("ROSSI SPA                     VIA ROMA 1             MILANO       MI"),
        QStringLiteral("BIANCHISRLVIAGARIBALDIDUEMILAGENOVAGENOVAGENOVAGENOVAGENOVAGENOVAGENOVA"),
        QStringLiteral("RE\u0301MY SARL                    RUE DE LA PAIX 12      PARIS        FR"),
        QStringLiteral("\u041E\u041E\u041E \u0418\u0412\u0410\u041D\u041E\u0412                   "
                       "\u0423\u041B\u0418\u0426\u0410 \u041B\u0415\u041D\u0418\u041D\u0410 3    "
                       "\u041C\u041E\u0421\u041A\u0412\u0410       RU"),
        QStringLiteral("\u00C7A\u011ERI \u00D6ZT\u00DCRK \u0130\u015E                 ATAT\u00DCRK CAD. 5        "
                       "\u0130ZM\u0130R        TR"),
    };
    for (const QString& r : righe)
        f.Elenco.AddItem(r);
    f.Show();
    schermo::Cornice(f);
    // No row current: each drawn on the list's own background.
    f.Elenco.setListIndex(-1);
    if (auto* v = qobject_cast<QListView*>(f.Elenco.widget()))
        v->selectionModel()->clearCurrentIndex();
    auto* vista = qobject_cast<QListView*>(f.Elenco.widget());
    ASSERT_TRUE(vista);
    ASSERT_TRUE(schermo::Fermo(vista->viewport())) << "the list never stood still on the screen";
    const QImage img = vista->viewport()->grab().toImage();
    schermo::Foto(f, QStringLiteral("ElencoTagliato"));
    const int cella = QFontMetrics(vista->font()).horizontalAdvance(QLatin1Char('M'));
    int fine = -1;
    std::vector<bool> segno;
    for (int r = 0; r < righe.size(); ++r) {
        SCOPED_TRACE(righe[r].toStdString());
        const QRect rettangolo = vista->visualRect(vista->model()->index(r, 0));
        const std::vector<bool> inchiostro = Inchiostro(img, rettangolo);
        int ultima = -1;
        for (int x = 0; x < int(inchiostro.size()); ++x)
            if (inchiostro[size_t(x)])
                ultima = x;
        ASSERT_GT(ultima, 0);
        // The last cell drawn: the mark, the same on every row and at the same place.
        const std::vector<bool> questo =
            Segno(img, QRect(ultima - cella + 1, rettangolo.top(), cella, rettangolo.height()));
        if (fine < 0) {
            fine = ultima;
            segno = questo;
            continue;
        }
        EXPECT_EQ(ultima, fine);
        const auto disegno = [cella](const std::vector<bool>& m) {
            std::string d;
            for (size_t i = 0; i < m.size(); ++i)
                d += std::string(m[i] ? "#" : ".") + ((i + 1) % size_t(cella) == 0 ? "\n" : "");
            return d;
        };
        EXPECT_EQ(disegno(questo), disegno(segno));
    }
    f.Unload();
}

namespace {

// The ink of `img` in the columns `x0`..`x1` of the rectangle `r`: the rows it spans and the runs of
// inked columns it makes from left to right.
struct Macchia {
    int righe = 0;
    int gruppi = 0;
};
Macchia MacchiaIn(const QImage& img, const QRect& r, const QColor& fondo)
{
    Macchia m;
    int prima = -1, ultima = -1;
    bool dentro = false;
    for (int x = r.left(); x <= r.right(); ++x) {
        bool colonna = false;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (std::abs(img.pixelColor(x, y).lightness() - fondo.lightness()) > 80) {
                colonna = true;
                prima = prima < 0 ? y : std::min(prima, y);
                ultima = std::max(ultima, y);
            }
        }
        if (colonna && !dentro)
            ++m.gruppi;
        dentro = colonna;
    }
    m.righe = prima < 0 ? 0 : ultima - prima + 1;
    return m;
}

} // namespace

// A box whose text is wider than itself, without the focus, shows the cut mark "…" at its right
// edge on the screen (three dots low on the line, where a digit would stand tall); with the focus
// its characters are there instead.
TEST(TagliReali, UnaCasellaTagliataMostraIlSegnoSulloSchermo)
{
    forms::Form f(QStringLiteral("FinestraCaselle"));
    f.setCaption(QStringLiteral("CASELLE"));
    f.Move(0, 0, 6000, 2000);
    forms::TextBox altra(f, QStringLiteral("altra"), {100, 100, 1500, 300});
    forms::TextBox lunga(f, QStringLiteral("lunga"), {100, 500, 1500, 300});
    lunga.setFont(QStringLiteral("Courier New"), 11.25);
    lunga.setText(QStringLiteral("12345678901234567890"));
    f.Show();
    schermo::Cornice(f);
    altra.SetFocus();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return altra.widget()->hasFocus(); }, schermo::kAttesaSchermo));
    auto* casella = qobject_cast<QLineEdit*>(lunga.widget());
    ASSERT_TRUE(casella);
    ASSERT_TRUE(lunga.Cut());
    const QFontMetrics metrica(casella->font());
    const int segno = metrica.horizontalAdvance(QStringLiteral("\u2026"));
    // The last cell of ink inside the box (its frame left out), on what the screen shows.
    const auto ultimaCella = [&](const QImage& img) {
        const QRect dentro = casella->contentsRect().adjusted(3, 3, -3, -3);
        const QColor fondo = img.pixelColor(dentro.left(), dentro.top());
        int ultima = -1;
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            for (int y = dentro.top(); y <= dentro.bottom(); ++y)
                if (std::abs(img.pixelColor(x, y).lightness() - fondo.lightness()) > 80)
                    ultima = x;
        return MacchiaIn(img, QRect(ultima - segno + 1, dentro.top(), segno, dentro.height()), fondo);
    };
    ASSERT_TRUE(schermo::Fermo(casella)) << "the box never stood still on the screen";
    const Macchia tagliata = ultimaCella(schermo::Mostrato(casella));
    schermo::Foto(f, QStringLiteral("CasellaTagliata"));
    EXPECT_EQ(tagliata.gruppi, 3) << "the last cell on the screen is no \"…\"";
    EXPECT_LE(tagliata.righe, metrica.height() / 4) << "the last cell on the screen is no \"…\"";
    lunga.SetFocus();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return casella->hasFocus(); }, schermo::kAttesaSchermo));
    ASSERT_TRUE(schermo::Fermo(casella)) << "the box never stood still on the screen";
    const Macchia intera = ultimaCella(schermo::Mostrato(casella));
    EXPECT_GT(intera.righe, metrica.height() / 3) << "with the focus the box still shows the mark";
    f.Unload();
}
