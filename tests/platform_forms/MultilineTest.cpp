// The wrapping text box of several lines and the filling of a list at once.
#include "platform/forms/comboitems.h"
#include "platform/forms/forms.h"
#include "platform/forms/multiline.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Form under test. Its controls are built before the constructor's body runs, so the body can
// already order them and hang handlers on them; log keeps the order of Note's focus events and
// cambi counts its Change events.
class Finestra : public Form {
public:
    Finestra() : Form(QStringLiteral("Finestra"))
    {
        Move(0, 0, 6000, 3000);
        // Lista stays out of this list; the Tab test below relies on cmdOk coming right after
        // Note.
        TabOrder({&Codice, &Note, &cmdOk});
        Note.GotFocus = [this] { log << "Note.GotFocus"; };
        Note.LostFocus = [this] { log << "Note.LostFocus"; };
        Note.Change = [this] { ++cambi; };
    }
    TextBox Codice{*this, "Codice", {100, 100, 1000, 300}};
    MultiLineTextBox Note{*this, "Note", {100, 500, 3000, 600}};
    CommandButton cmdOk{*this, "cmdOk", {3500, 100, 1200, 375}, "&OK"};
    ComboBox Lista{*this, "Lista", {100, 1300, 3000, 315}, vbComboDropdownList};
    QStringList log;
    int cambi = 0;
};

} // namespace

TEST(MultiLinea, TypingWithinMaxLengthAndNoLineBreaks)
{
    Finestra f;
    f.Show();
    f.Note.setMaxLength(5);
    test::typeText(QStringLiteral("ab"), &f.Note);
    test::pressKey(vbKeyReturn); // Enter never breaks the line
    test::pressKey(vbKeyReturn, vbShiftMask);
    test::pressKey(vbKeyReturn, vbCtrlMask);
    // Three places are left after "ab", so "cde" goes in and "fg" is dropped; a break slipped in
    // by one of the Enters would take a place and show here.
    test::typeText(QStringLiteral("cdefg"));
    EXPECT_EQ(f.Note.Text(), "abcde");
    // Backspace, then typing over a selection within the limit.
    test::pressKey(vbKeyBack);
    EXPECT_EQ(f.Note.Text(), "abcd");
    f.Note.setSelStart(1);
    f.Note.setSelLength(2);
    EXPECT_EQ(f.Note.SelText(), "bc");
    // X replaces the two selected characters and leaves "aXd", so Y and Z still fit and the text
    // ends at exactly five.
    test::typeText(QStringLiteral("XYZ"));
    EXPECT_EQ(f.Note.Text(), "aXYZd");
    // Text set by code and a lowered limit are not cut.
    f.Note.setText(QString(120, QChar('W')));
    f.Note.setMaxLength(90);
    EXPECT_EQ(f.Note.Text().size(), 120);
}

TEST(MultiLinea, LongTextWrapsOverSeveralLines)
{
    Finestra f;
    f.Show();
    f.Note.setText(QStringLiteral("LA SPEZIA - PORTO COMMERCIALE, TERMINAL CONTAINER DEL MOLO FORNELLI E BANCHINE"));
    // The layout has to catch up before LineCount is read, as it counts wrapped lines; Text must
    // stay free of the breaks seen on screen.
    QApplication::processEvents();
    EXPECT_GT(f.Note.LineCount(), 1);
    EXPECT_FALSE(f.Note.Text().contains(QLatin1Char('\n')));
    f.Note.setText(QStringLiteral("GENOVA"));
    QApplication::processEvents();
    EXPECT_EQ(f.Note.LineCount(), 1);
}

// A paste by Ctrl+V and by the box's own menu alike: line breaks become blanks, the limit holds
// and never halves an emoji (two UTF-16 units), each character passes the box's filter.
TEST(MultiLinea, PastedLineBreaksBecomeBlanksAndTheLimitHolds)
{
    // Takes a character code and returns the code to insert: 0 refuses '!', anything else becomes
    // its capital.
    const auto capitali = [](int k) { return k == '!' ? 0 : int(QChar(k).toUpper().unicode()); };
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    // prima is the text before the paste and dopo the one expected. In the first case the CR LF
    // pair gives one blank, so "PORTO DI GENOVA EST" is cut after 12 places. An emoji counts as
    // one place, so it still fits after 11 characters but not after 12. Without a filter the
    // control character just drops out; with one, the refused '!' turns away the whole paste and
    // GENOVA stays.
    const struct {
        bool filtro;
        const char* prima;
        QString incollato;
        QString dopo;
    } casi[] = {
        {false, "", QStringLiteral("PORTO\r\nDI\nGENOVA EST"), QStringLiteral("PORTO DI GEN")},
        {false, "", QStringLiteral("PORTO GENOV") + faccina, QStringLiteral("PORTO GENOV") + faccina}, // one place
        {false, "", QStringLiteral("PORTO GENOVA") + faccina, QStringLiteral("PORTO GENOVA")},
        {false, "", QStringLiteral("porto") + QChar(7) + QStringLiteral(" di"), QStringLiteral("porto di")},
        {true, "", QStringLiteral("porto\ndi genova"), QStringLiteral("PORTO DI GEN")},
        {true, "GENOVA", QStringLiteral("porto!"), QStringLiteral("GENOVA")},
    };
    for (const bool menu : {false, true})
        for (const auto& c : casi) {
            Finestra f;
            f.Show();
            f.Note.setMaxLength(12);
            f.Note.setCharacterFilter(c.filtro ? std::function<int(int)>(capitali) : nullptr);
            f.Note.setText(QString::fromLatin1(c.prima));
            f.Note.SetFocus();
            DoEvents();
            f.Note.setSelLength(int(f.Note.Text().size()));
            QApplication::clipboard()->setText(c.incollato);
            if (menu)
                f.Note.textEdit()->paste();
            else
                test::pressKey(vbKeyV, vbCtrlMask);
            EXPECT_EQ(f.Note.Text(), c.dopo) << c.incollato.toStdString() << (menu ? " menu" : " Ctrl+V");
        }
}

TEST(MultiLinea, LockedTakesNoTypingAndTabMovesOn)
{
    Finestra f;
    f.Show();
    f.Note.setText(QStringLiteral("FISSO"));
    f.Note.setLocked(true);
    test::typeText(QStringLiteral("x"), &f.Note);
    test::pressKey(vbKeyBack);
    EXPECT_EQ(f.Note.Text(), "FISSO");
    // Drops the GotFocus logged when typing went to Note, so that only the effect of Tab is
    // compared.
    f.log.clear();
    test::pressKey(vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.cmdOk);
    EXPECT_EQ(f.log, QStringList{"Note.LostFocus"});
}

TEST(MultiLinea, ChangeOnlyWhenTheTextDiffers)
{
    Finestra f;
    f.Show();
    // Counting starts after Show, so the one Change expected is that of the first setText.
    f.cambi = 0;
    f.Note.setText(QStringLiteral("A"));
    f.Note.setText(QStringLiteral("A"));
    EXPECT_EQ(f.cambi, 1);
}

TEST(ListaInBlocco, SortedItemsNoSelectionNoClick)
{
    Finestra f;
    int click = 0;
    f.Lista.Click = [&] { ++click; };
    f.Lista.setSorted(true);
    setComboItems(f.Lista, {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("B")});
    EXPECT_EQ(f.Lista.ListCount(), 4);
    // Case is ignored first, then the capital goes before its small letter: B precedes b though it
    // was given last.
    EXPECT_EQ(f.Lista.List(0), "a");
    EXPECT_EQ(f.Lista.List(1), "B");
    EXPECT_EQ(f.Lista.List(2), "b");
    EXPECT_EQ(f.Lista.List(3), "C");
    EXPECT_EQ(f.Lista.ListIndex(), -1);
    EXPECT_EQ(click, 0);
    // An item added afterwards still takes its sorted place.
    f.Lista.AddItem(QStringLiteral("AA"));
    EXPECT_EQ(f.Lista.List(f.Lista.NewIndex()), "AA");
    EXPECT_EQ(f.Lista.NewIndex(), 1);
    // Filling again replaces every item.
    setComboItems(f.Lista, {QStringLiteral("z")});
    EXPECT_EQ(f.Lista.ListCount(), 1);
}
