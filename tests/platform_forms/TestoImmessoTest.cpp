// Typed and pasted text: one rule on every road into a box (keys, Ctrl+V, the box's menu,
// Shift+Insert, the middle button, a drop).
#include "platform/forms/forms.h"
#include "platform/forms/kit_p.h"
#include "platform/forms/multiline.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace forms;

namespace {

const QString kEmoji = QString::fromUcs4(U"\U0001F600");

int soloCifre(int c) { return c >= '0' && c <= '9' ? c : 0; }

class Immissione : public Form {
public:
    Immissione() : Form(QStringLiteral("Immissione"))
    {
        Move(0, 0, 6000, 3000);
        Cifre.setCharacterFilter(soloCifre);
        NoteCifre.setCharacterFilter(soloCifre);
        TabOrder({&Cifre, &Libero, &NoteCifre, &Note});
    }
    TextBox Cifre{*this, "Cifre", {100, 100, 2000, 300}};
    TextBox Libero{*this, "Libero", {100, 500, 2000, 300}};
    MultiLineTextBox NoteCifre{*this, "NoteCifre", {100, 900, 3000, 600}};
    MultiLineTextBox Note{*this, "Note", {100, 1600, 3000, 600}};
};

enum class Strada { CtrlV, Menu, ShiftIns, Centrale, Trascina };

const char* nomeStrada(Strada s)
{
    switch (s) {
    case Strada::CtrlV: return "Ctrl+V";
    case Strada::Menu: return "the box's menu";
    case Strada::ShiftIns: return "Shift+Insert";
    case Strada::Centrale: return "middle button";
    case Strada::Trascina: return "drop";
    }
    return "";
}

QWidget* editOf(Control& c) { return c.widget(); }

// The text put into the box by one road; false when the platform has no such road here.
bool incolla(Control& box, const QString& testo, Strada strada)
{
    QWidget* w = editOf(box);
    box.SetFocus();
    switch (strada) {
    case Strada::CtrlV:
        QApplication::clipboard()->setText(testo);
        test::pressKey(vbKeyV, vbCtrlMask);
        return true;
    case Strada::Menu:
        // The menu's Paste of a line edit is the kit's; that of the box of several lines is the
        // edit's own paste.
        QApplication::clipboard()->setText(testo);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            emit e->customContextMenuRequested(QPoint(2, 2));
            QMenu* menu = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible())
                    menu = m;
            if (!menu)
                return false;
            // Its Paste item: the one that names Ctrl+V.
            const QString tasti = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            for (QAction* a : menu->actions())
                if (a->text().endsWith(QLatin1Char('\t') + tasti))
                    a->trigger();
            menu->close();
        } else {
            static_cast<QPlainTextEdit*>(w)->paste();
        }
        QApplication::processEvents();
        return true;
    case Strada::ShiftIns:
        QApplication::clipboard()->setText(testo);
        test::pressKey(vbKeyInsert, vbShiftMask);
        return true;
    case Strada::Centrale: {
        if (!QApplication::clipboard()->supportsSelection())
            return false;
        QApplication::clipboard()->setText(testo, QClipboard::Selection);
        test::click(box, vbMiddleButton);
        return true;
    }
    case Strada::Trascina: {
        QWidget* target = w;
        if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
            target = pt->viewport();
        QMimeData dati;
        dati.setText(testo);
        const QPointF at(target->width() - 2, target->height() / 2.0);
        QDragEnterEvent entra(at.toPoint(), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &entra);
        QDragMoveEvent muovi(at.toPoint(), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &muovi);
        QDropEvent lascia(at, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &lascia);
        QApplication::processEvents();
        return true;
    }
    }
    return false;
}

QString testoDi(Control& c)
{
    if (auto* t = dynamic_cast<TextBox*>(&c))
        return t->Text();
    return static_cast<MultiLineTextBox&>(c).Text();
}

void svuota(Control& c)
{
    if (auto* t = dynamic_cast<TextBox*>(&c))
        t->setText(QString());
    else
        static_cast<MultiLineTextBox&>(c).setText(QString());
}

} // namespace

TEST(TestoImmesso, ACharacterOutsideTheBasicPlaneTypedArrivesWholeOrIsRefusedWhole)
{
    Immissione f;
    f.Show();
    struct Caso {
        const char* nome;
        Control* box;
        QString battuto;
        QString atteso;
    };
    const Caso casi[] = {
        {"free box", &f.Libero, QStringLiteral("A") + kEmoji + QStringLiteral("B"), QStringLiteral("A") + kEmoji + "B"},
        {"digits box refuses it whole", &f.Cifre, QStringLiteral("1") + kEmoji + QStringLiteral("2"),
         QStringLiteral("12")},
        {"box of several lines", &f.Note, kEmoji + kEmoji, kEmoji + kEmoji},
        {"its digits refuse it whole", &f.NoteCifre, QStringLiteral("3") + kEmoji, QStringLiteral("3")},
    };
    for (const Caso& c : casi) {
        svuota(*c.box);
        c.box->SetFocus();
        test::typeText(c.battuto, c.box);
        EXPECT_EQ(testoDi(*c.box), c.atteso) << c.nome;
        EXPECT_FALSE(testoDi(*c.box).contains(QChar::ReplacementCharacter)) << c.nome;
    }
    // The character reaches the KeyPress handlers whole too.
    int visto = 0;
    f.Libero.KeyPress = [&visto](int& k) { visto = k; };
    svuota(f.Libero);
    test::typeText(kEmoji, &f.Libero);
    EXPECT_EQ(visto, 0x1F600);
}

TEST(TestoImmesso, APasteTakesTheSameTextOnEveryRoad)
{
    Immissione f;
    f.Show();
    struct Caso {
        const char* nome;
        Control* box;
        QString incollato;
        QString atteso;      // "<" when the box keeps its text (the paste refused whole)
        bool avviso = false; // refused with a message: a line would be lost
    };
    const QString rifiutato = QStringLiteral("<");
    const Caso casi[] = {
        // A tab is a blank: refused where a blank is, a blank where one is taken.
        {"tab in digits", &f.Cifre, QStringLiteral("3\t4"), rifiutato},
        {"blank in digits", &f.Cifre, QStringLiteral("4 2"), rifiutato},
        {"tab in a free box", &f.Libero, QStringLiteral("NOME\tCOGNOME"), QStringLiteral("<NOME COGNOME")},
        {"tab in digits of several lines", &f.NoteCifre, QStringLiteral("3\t4"), rifiutato},
        {"tab in a box of several lines", &f.Note, QStringLiteral("A\tB"), QStringLiteral("<A B")},
        // A line break: a box of one line refuses a text whose later lines hold something, and
        // takes the first line when nothing follows it; one of several takes the lines joined.
        {"lines in digits", &f.Cifre, QStringLiteral("12\n34"), rifiutato, true},
        {"a cell copied with its line end", &f.Cifre, QStringLiteral("56\r\n"), QStringLiteral("<56")},
        {"lines in a free box", &f.Libero, QStringLiteral("RIGA1\r\nRIGA2"), rifiutato, true},
        {"blank lines after the first", &f.Libero, QStringLiteral("RIGA1\n  \r\n\n"), QStringLiteral("<RIGA1")},
        // A letter and its accent written apart: one composed character.
        {"accent apart", &f.Libero, QStringLiteral("DUPE\u0301"), QStringLiteral("<DUP\u00C9")},
        {"accent apart, several lines", &f.Note, QStringLiteral("E\u0301\nA\u0300"), QStringLiteral("<\u00C9 \u00C0")},
        {"lines in a box of several lines", &f.Note, QStringLiteral("RIGA1\r\nRIGA2\nRIGA3"),
         QStringLiteral("<RIGA1 RIGA2 RIGA3")},
        {"lines in digits of several lines", &f.NoteCifre, QStringLiteral("12\n34"), rifiutato},
        // Other control characters go; a character outside the basic plane stays whole.
        {"NUL and escape", &f.Libero, QStringLiteral("AB") + QChar(0) + QChar(27) + QStringLiteral("CD"),
         QStringLiteral("<ABCD")},
        {"emoji", &f.Libero, QStringLiteral("A") + kEmoji, QStringLiteral("<A") + kEmoji},
        {"emoji in digits", &f.Cifre, QStringLiteral("1") + kEmoji, rifiutato},
    };
    ScriptedResponder risposte;
    for (const Strada strada : {Strada::CtrlV, Strada::Menu, Strada::ShiftIns, Strada::Centrale, Strada::Trascina})
        for (const Caso& c : casi) {
            risposte.clear();
            // A text already there, the caret after it: what the paste puts in comes after "<".
            svuota(*c.box);
            c.box->SetFocus();
            if (auto* t = dynamic_cast<TextBox*>(c.box)) {
                t->setText(QStringLiteral("<"));
                t->setSelStart(1);
            } else {
                auto& m = static_cast<MultiLineTextBox&>(*c.box);
                m.setText(QStringLiteral("<"));
                m.setSelStart(1);
            }
            if (!incolla(*c.box, c.incollato, strada))
                continue;
            DoEvents();
            EXPECT_EQ(testoDi(*c.box), c.atteso) << nomeStrada(strada) << ": " << c.nome;
            ASSERT_EQ(risposte.shown().size(), c.avviso ? 1u : 0u) << nomeStrada(strada) << ": " << c.nome;
            if (c.avviso) {
                EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("PIU' RIGHE")));
            }
        }
}

// A box's places count characters as its column stores them: an accent typed or pasted after its
// letter takes none (the two composed are one), an emoji with its skin tone takes two, what would
// not fit is refused, and a cut never splits a character.
TEST(TestoImmesso, ABoxsLengthCountsCharactersAsItsColumnStoresThem)
{
    Immissione f;
    f.Show();
    f.Libero.setMaxLength(4);
    const QString pollice = QString::fromUcs4(U"\U0001F44D\U0001F3FD");
    struct Caso {
        const char* nome;
        QString prima;
        QString battuto; // typed key by key
        QString incollato;
        QString atteso;
    };
    const Caso casi[] = {
        {"accent typed into a full box", "ABCE", QStringLiteral("\u0301"), {}, QStringLiteral("ABC\u00C9")},
        {"letter and accent typed key by key",
         "AB",
         QStringLiteral("E\u0301E\u0301Z"),
         {},
         QStringLiteral("AB\u00C9\u00C9")},
        {"skin tone typed after its emoji",
         "AB",
         QString::fromUcs4(U"\U0001F44D") + QString::fromUcs4(U"\U0001F3FD"),
         {},
         QStringLiteral("AB") + pollice},
        {"skin tone refused where the column has no room for it",
         "ABC",
         QString::fromUcs4(U"\U0001F44D") + QString::fromUcs4(U"\U0001F3FD"),
         {},
         QStringLiteral("ABC") + QString::fromUcs4(U"\U0001F44D")},
        {"flag refused whole where only one of its two fits",
         "ABC",
         {},
         QString::fromUcs4(U"\U0001F1EE\U0001F1F9"),
         QStringLiteral("ABC")},
        {"accent pasted into a full box", "ABCE", {}, QStringLiteral("\u0301"), QStringLiteral("ABC\u00C9")},
        {"paste cut after an emoji with its modifier",
         "AB",
         {},
         pollice + QStringLiteral("XY"),
         QStringLiteral("AB") + pollice},
        {"paste cut before a whole emoji", "ABC", {}, QStringLiteral("X") + pollice, QStringLiteral("ABCX")},
    };
    for (const Caso& c : casi) {
        f.Libero.setText(c.prima);
        f.Libero.SetFocus();
        f.Libero.setSelStart(int(c.prima.size()));
        if (!c.battuto.isEmpty()) {
            for (const char32_t k : c.battuto.toUcs4())
                test::typeText(QString::fromUcs4(&k, 1), &f.Libero);
        } else {
            incolla(f.Libero, c.incollato, Strada::CtrlV);
        }
        EXPECT_EQ(f.Libero.Text(), c.atteso) << c.nome;
    }
    f.Libero.setMaxLength(0);
}

// What is put in before a text the box keeps has the places that text leaves, counted as the
// column stores it: an emoji with its skin tone or a flag after the caret takes two.
TEST(TestoImmesso, WhatFollowsTheCaretTakesItsStoredPlaces)
{
    struct Caso {
        const char* nome;
        QString prima, dopo; // around the caret, in a box of five places
        QString incollato;
        QString entra;
    };
    const Caso casi[] = {
        {"letters after", QStringLiteral("A"), QStringLiteral("BC"), QStringLiteral("XYZ"), QStringLiteral("XY")},
        {"an emoji with its skin tone after", QStringLiteral("A"), QString::fromUcs4(U"\U0001F44D\U0001F3FD"),
         QStringLiteral("XYZ"), QStringLiteral("XY")},
        {"a flag after", QString(), QString::fromUcs4(U"\U0001F1F9\U0001F1F7"), QStringLiteral("\u00C7\u011E\u0130Z"),
         QStringLiteral("\u00C7\u011E\u0130")},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(fittingPiece(c.prima, c.incollato, c.dopo, 5), c.entra) << c.nome;
}

// The characters drawn as one glyph run, shaped whole, are those made of several code points as the
// reader counts them (an emoji outside the basic plane alone is one code point, not two).
TEST(TestoImmesso, ACharacterOfSeveralCodePointsIsShapedWhole)
{
    struct Caso {
        const char* nome;
        QString testo;
        bool unito;
    };
    const Caso casi[] = {
        {"Latin", QStringLiteral("ROSSI SPA"), false},
        {"accents composed, Turkish", QStringLiteral("CAF\u00C9 \u00C7A\u011ERI \u0130ZM\u0130R"), false},
        {"Cyrillic", QStringLiteral("\u041C\u041E\u0421\u041A\u0412\u0410"), false},
        {"an emoji alone", QStringLiteral("OK ") + kEmoji + kEmoji, false},
        {"an accent apart from its letter", QStringLiteral("Q\u0301"), true},
        {"an accent apart, the letter first in the text", QStringLiteral("\u0301"), false},
        {"an emoji with its skin tone", QString::fromUcs4(U"OK \U0001F44D\U0001F3FD"), true},
        {"a flag's two letters", QString::fromUcs4(U"\U0001F1F9\U0001F1F7 TR"), true},
        {"emoji joined into one", QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"), true},
        {"a joined one after a simple emoji", kEmoji + QString::fromUcs4(U"\u2764\uFE0F"), true},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(joinsCodePoints(c.testo), c.unito) << c.nome;
}

// A box the program cleared to blanks shows nothing: what the user types or pastes takes the
// blanks' place wherever the caret stands (a click in a box that has the focus places it). Blanks
// beside a text are the text's own, and a full box takes nothing more.
TEST(TestoImmesso, TheBlanksOfABoxClearedGiveWayToWhatIsPutIn)
{
    Immissione f;
    f.Show();
    struct Caso {
        const char* nome;
        int lunghezza;
        QString prima;
        int cursore; // the caret, no selection
        QString battuto;
        QString incollato;
        QString atteso;
    };
    const Caso casi[] = {
        {"two blanks, caret after them", 2, "  ", 2, "03", {}, "03"},
        {"two blanks, caret between them", 2, "  ", 1, "03", {}, "03"},
        {"two blanks, caret before them", 2, "  ", 0, "03", {}, "03"},
        {"one blank in a box of one", 1, " ", 1, "A", {}, "A"},
        {"one blank in a longer box keeps its place", 4, " ", 1, "AB", {}, " AB"},
        {"paste into blanks", 2, "  ", 1, {}, "12", "12"},
        {"paste longer than the box into blanks", 2, "  ", 2, {}, "1234", "12"},
        {"a letter and a blank stay: the box is full", 2, "A ", 2, "B", {}, "A "},
        {"a full box takes nothing more", 2, "01", 1, "3", {}, "01"},
    };
    for (const Caso& c : casi) {
        f.Libero.setMaxLength(c.lunghezza);
        f.Libero.setText(c.prima);
        f.Libero.SetFocus();
        f.Libero.setSelStart(c.cursore);
        f.Libero.setSelLength(0);
        if (!c.battuto.isEmpty())
            test::typeText(c.battuto, &f.Libero);
        else
            incolla(f.Libero, c.incollato, Strada::CtrlV);
        EXPECT_EQ(f.Libero.Text(), c.atteso) << c.nome;
    }
    f.Libero.setMaxLength(0);
}
