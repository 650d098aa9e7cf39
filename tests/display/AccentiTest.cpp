// On a real X server: a letter whose accent is stored apart (E and U+0301) is drawn as the one
// composed letter (É), with the accent over it, in a list of either font.
#include "Schermo.h"

#include <QListView>

namespace {

const QString kApart = QStringLiteral("DUPE\u0301 CAFE\u0301");
const QString kComposed = QStringLiteral("DUP\u00C9 CAF\u00C9");

class Accenti : public forms::Form {
public:
    Accenti() : Form(QStringLiteral("Accenti"))
    {
        setCaption(QStringLiteral("ACCENTI"));
        Move(300, 300, 7000, 2800);
        Proporzionale.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        Fisso.setFont(QStringLiteral("Courier New"), 9);
        for (forms::ListBox* l : {&Proporzionale, &Fisso}) {
            l->AddItem(kApart);
            l->AddItem(kComposed);
        }
    }
    forms::ListBox Proporzionale{*this, "Proporzionale", {100, 100, 3000, 1200}};
    forms::ListBox Fisso{*this, "Fisso", {3300, 100, 3000, 1200}};
    forms::CommandButton Fuoco{*this, "Fuoco", {100, 1500, 1500, 400}, QStringLiteral("OK")};
};

} // namespace

TEST(AccentiSulloSchermo, ALetterAndItsAccentApartLookAsTheComposedLetter)
{
    Accenti f;
    f.Show();
    schermo::Cornice(f);
    // The focus on the button: no row of the lists drawn as the current one.
    f.Fuoco.SetFocus();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return f.Fuoco.widget()->hasFocus(); }, schermo::kAttesaSchermo));
    for (forms::ListBox* l : {&f.Proporzionale, &f.Fisso}) {
        SCOPED_TRACE(l->Name().toStdString());
        QListView* v = l->listView();
        ASSERT_TRUE(schermo::Fermo(v->viewport())) << "the list never stood still on the screen";
        const QRect prima = v->visualRect(v->model()->index(0, 0));
        const QRect seconda = v->visualRect(v->model()->index(1, 0));
        ASSERT_FALSE(prima.isEmpty());
        EXPECT_EQ(schermo::Mostrato(v->viewport(), prima), schermo::Mostrato(v->viewport(), seconda));
    }
    schermo::Foto(f, QStringLiteral("accenti"));
    f.Unload();
}
