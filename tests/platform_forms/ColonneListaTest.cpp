// A list in a fixed-pitch font keeps its columns under each other whatever a row holds: a letter
// with a combining accent, an emoji or a joined emoji takes one cell, as it takes one column of
// the row's text.
#include "platform/forms/forms.h"
#include "support/screenshot.h"

#include <QListView>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class FinestraLista : public Form {
public:
    FinestraLista() : Form(QStringLiteral("FinestraLista")) { Move(0, 0, 6000, 3000); }
    ListBox lista{*this, "lista", {100, 100, 5600, 2400}};
};

// The rightmost column of pixels darker than the background within `r`, -1 when none.
int UltimoInchiostro(const QImage& img, const QRect& r)
{
    for (int x = std::min(r.right(), img.width() - 1); x >= r.left(); --x)
        for (int y = r.top(); y <= std::min(r.bottom(), img.height() - 1); ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return x;
    return -1;
}

} // namespace

TEST(ColonneLista, OgniRigaTieneLeColonneDelleAltre)
{
    FinestraLista f;
    f.lista.setFont(QStringLiteral("Courier New"), 9.75);
    const QStringList righe{
        QStringLiteral("AXB   815     7 Z"),
        QStringLiteral("AE") + QChar(0x0301) + QStringLiteral("B   815     7 Z"),
        QStringLiteral("A") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("B   815     7 Z"),
        QStringLiteral("A") + QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7") +
            QStringLiteral("B   815     7 Z"),
    };
    for (const QString& r : righe)
        f.lista.AddItem(r);
    f.Show();
    DoEvents();
    QListView* l = f.lista.listView();
    const QImage img = l->viewport()->grab().toImage();
    testsupport::screenshot(f.widget(), QStringLiteral("ColonneLista"));
    QList<int> fine;
    for (int i = 0; i < righe.size(); ++i)
        fine << UltimoInchiostro(img, l->visualRect(l->model()->index(i, 0)));
    ASSERT_GT(fine[0], 0);
    for (int i = 1; i < fine.size(); ++i)
        EXPECT_NEAR(fine[i], fine[0], 1) << righe[i].toStdString();
    f.Unload();
}
