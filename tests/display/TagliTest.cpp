// On a real X server with a window manager: a list of columns in a fixed-pitch font, rows longer
// than the list: every row is cut at the same column with the same mark, whatever its letters
// (blanks between words, one long word, accents apart from their letters, Cyrillic, Turkish).
#include "Schermo.h"

#include <QImage>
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
