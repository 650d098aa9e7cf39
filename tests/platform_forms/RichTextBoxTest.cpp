// The rich text box, our RTF writer and reader, the font and print dialogs' responders and the
// commands of a menu bar answering Alt+letter.
#include "platform/forms/forms.h"
#include "platform/forms/richtext.h"
#include "platform/forms/rtf.h"
#include "support/disco.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cerrno>

using namespace forms;

namespace {

// Form with a rich text box and two menu commands. The base font set here is what text without a
// font of its own reports, and the tests below expect its 10.5 points.
class FinestraTesto : public Form {
public:
    FinestraTesto() : Form(QStringLiteral("FinestraTesto"))
    {
        Move(0, 0, 6000, 4000);
        Box.setBaseFont(QStringLiteral("Courier New"), 10.5);
        Uscita.Click = [this] { ++uscite; };
    }
    Menu Uscita{*this, "Mv_end", "&Uscita"};
    Menu Salva{*this, "Mv_save", "&Salva con nome"};
    RichTextBox Box{*this, "Box", {100, 100, 5000, 3000}};
    int uscite = 0;
};

// One run of a document: text and its font.
struct Pezzo {
    QString testo;
    QString font;
    double punti;
    bool bold = false, italic = false, underline = false, strike = false;
};

// Inserts the runs one after another through one cursor. A line feed inside a run becomes a new
// block rather than a character, so E with a line feed inserts E, opens a block and then inserts
// an empty piece.
void ScriviRuns(QTextDocument& doc, const std::vector<Pezzo>& pezzi)
{
    QTextCursor c(&doc);
    for (const Pezzo& p : pezzi) {
        QTextCharFormat f;
        rtf::setFontName(f, p.font);
        f.setFontPointSize(p.punti);
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        f.setFontUnderline(p.underline);
        f.setFontStrikeOut(p.strike);
        const QStringList righe = p.testo.split('\n');
        for (qsizetype i = 0; i < righe.size(); ++i) {
            if (i)
                c.insertBlock();
            c.insertText(righe.at(i), f);
        }
    }
}

// The runs of a document read back (adjacent runs of one format are one).
std::vector<Pezzo> LeggiRuns(const QTextDocument& doc)
{
    std::vector<Pezzo> r;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The break between two blocks is added to the run before it, whichever run brought it in:
        // a line feed written at the head of "secondo" reads back at the end of the run that
        // precedes it.
        if (b != doc.begin()) {
            // A document starting with an empty block has no run yet, so a run without font and
            // with size 0 takes the break; text with a font then starts a run of its own.
            if (r.empty())
                r.push_back({});
            r.back().testo += '\n';
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            Pezzo p{
                it.fragment().text(), rtf::fontName(f, QString()), f.fontPointSize(), f.fontWeight() > QFont::Normal,
                f.fontItalic(),       f.fontUnderline(),           f.fontStrikeOut()};
            // Only the format is compared, so equal runs join across blocks too, and the way the
            // document splits its fragments doesn't show.
            if (!r.empty() && r.back().font == p.font && r.back().punti == p.punti && r.back().bold == p.bold &&
                r.back().italic == p.italic && r.back().underline == p.underline && r.back().strike == p.strike)
                r.back().testo += p.testo;
            else
                r.push_back(p);
        }
    }
    return r;
}

} // namespace

TEST(Rtf, WrittenAndReadBackTheSame)
{
    const QString cn = QStringLiteral("Courier New");
    const std::vector<std::vector<Pezzo>> casi{
        {{QStringLiteral("ABCDE"), cn, 10.5}},
        {{QStringLiteral("AB"), cn, 10.5}, {QStringLiteral("CD"), cn, 7.5}, {QStringLiteral("E\n"), cn, 10.5}},
        {{QStringLiteral("città È perché € Œ"), cn, 12, true},
         {QStringLiteral("\nsecondo"), QStringLiteral("Arial"), 9, false, true}},
        {{QStringLiteral("sottolineato"), cn, 8, false, false, true},
         {QStringLiteral(" barrato"), cn, 8, false, false, false, true}},
        {{QStringLiteral("graffe {} e \\barra\\ e łódź"), cn, 10}},
        {{QStringLiteral("\n\nrighe vuote\n\n"), cn, 10.5}},
    };
    for (const auto& caso : casi) {
        QTextDocument doc;
        ScriviRuns(doc, caso);
        const QByteArray rtf = rtf::write(doc);
        QTextDocument letto;
        ASSERT_TRUE(rtf::read(rtf, letto));
        const std::vector<Pezzo> r = LeggiRuns(letto);
        // The expected runs come from the source document, not from the case, because LeggiRuns
        // moves breaks to the preceding run and joins equal neighbours; both sides go through the
        // same reading.
        const std::vector<Pezzo> atteso = LeggiRuns(doc);
        ASSERT_EQ(r.size(), atteso.size()) << rtf.constData();
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].testo, atteso[i].testo) << rtf.constData();
            EXPECT_EQ(r[i].font, atteso[i].font);
            EXPECT_EQ(r[i].punti, atteso[i].punti);
            EXPECT_EQ(r[i].bold, atteso[i].bold);
            EXPECT_EQ(r[i].italic, atteso[i].italic);
            EXPECT_EQ(r[i].underline, atteso[i].underline);
            EXPECT_EQ(r[i].strike, atteso[i].strike);
        }
    }
}

TEST(Rtf, TheFormOfTheFile)
{
    QTextDocument doc;
    rtf::setBaseFont(doc, QStringLiteral("Courier New"), 10.5);
    ScriviRuns(doc, {{QStringLiteral("àb"), QStringLiteral("Courier New"), 7.5},
                     {QStringLiteral("\nc€"), QStringLiteral("Courier New"), 10.5}});
    const QByteArray rtf = rtf::write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fmodern Courier New;}}")) << rtf.constData();
    // \fs counts half points, so 7.5 gives 15 and 10.5 gives 21. à and € are written as their code
    // page 1252 bytes, e0 and 80. \plain clears the character format, so font and size are stated
    // again, and the last block ends with \par as well.
    EXPECT_TRUE(rtf.contains("\\fs15 \\'e0b\\par\r\n\\plain\\f0\\fs21 c\\'80\\par\r\n}")) << rtf.constData();
    // Only 7-bit bytes: everything else is escaped.
    for (const char c : rtf)
        EXPECT_LT(uchar(c), 128);
}

TEST(Rtf, ReadsAnotherWritersSubsetAndRefusesPlainText)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("prima"));
    // A refused text must leave the document alone: what it held before is still there.
    EXPECT_FALSE(rtf::read("ABCDE\r\n", doc));
    EXPECT_EQ(doc.toPlainText(), "prima");

    const QByteArray altro = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times New Roman;}}"
                             "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator Altro;}"
                             "\\pard\\f1\\fs20 Uno {\\b grassetto}\\par\r\nDue \\'e8\\u8364?\\par\r\n}";
    ASSERT_TRUE(rtf::read(altro, doc));
    // The closing \par ends the second line and adds no empty third one, and the raw CR LF after
    // \par isn't text.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Uno grassetto\nDue è€"));
    const std::vector<Pezzo> r = LeggiRuns(doc);
    // "Uno " in Times New Roman, the bold "grassetto" with the break, and "Due è€", no longer bold
    // because the group has closed.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].font, "Times New Roman");
    EXPECT_EQ(r[0].punti, 10);
    EXPECT_TRUE(r[1].bold);
    EXPECT_FALSE(r[2].bold);
}

TEST(RichTextBox, PositionsCountALineBreakAsTwo)
{
    FinestraTesto f;
    f.Show();
    f.Box.setText(QStringLiteral("AB\r\nCDE\r\n"));
    EXPECT_EQ(f.Box.Text(), QStringLiteral("AB\r\nCDE\r\n"));
    // The offsets are A0 B1 CR2 LF3 C4 D5 E6 CR7 LF8, so start 4 with length 3 is CDE, and start 1
    // with length 4 spans the break.
    f.Box.setSelStart(4);
    f.Box.setSelLength(3);
    EXPECT_EQ(f.Box.SelText(), "CDE");
    EXPECT_EQ(f.Box.SelStart(), 4);
    EXPECT_EQ(f.Box.SelLength(), 3);
    f.Box.setSelStart(1);
    f.Box.setSelLength(4);
    EXPECT_EQ(f.Box.SelText(), QStringLiteral("B\r\nC"));
    EXPECT_EQ(f.Box.SelLength(), 4);
    // Past the end: cut at the end.
    f.Box.setSelStart(7);
    f.Box.setSelLength(50);
    EXPECT_EQ(f.Box.SelText(), QStringLiteral("\r\n"));
}

TEST(RichTextBox, SelectionFontAndMixedSelections)
{
    FinestraTesto f;
    f.Show();
    f.Box.setText(QStringLiteral("ABCDE"));
    f.Box.setSelStart(2);
    f.Box.setSelLength(2);
    f.Box.setSelFontSize(7.5);
    f.Box.setSelBold(true);
    EXPECT_EQ(f.Box.SelFontSize().toDouble(), 7.5);
    f.Box.setSelStart(0);
    f.Box.setSelLength(2);
    EXPECT_EQ(f.Box.SelFontSize().toDouble(), 10.5); // the base size
    EXPECT_EQ(f.Box.SelFontName().toString(), "Courier New");
    // Takes in C as well, at 7.5 and bold beside two characters at 10.5, so no single value holds
    // and the result is invalid.
    f.Box.setSelLength(3);
    EXPECT_FALSE(f.Box.SelFontSize().isValid()); // mixed
    EXPECT_FALSE(f.Box.SelBold().isValid());
    // The base size moves the text without a size of its own only.
    f.Box.setBaseFont(QStringLiteral("Courier New"), 12);
    f.Box.setSelStart(0);
    f.Box.setSelLength(1);
    EXPECT_EQ(f.Box.SelFontSize().toDouble(), 12);
    f.Box.setSelStart(2);
    f.Box.setSelLength(1);
    EXPECT_EQ(f.Box.SelFontSize().toDouble(), 7.5);
}

TEST(RichTextBox, LockedTakesNoTypingAndEnterBreaksTheLine)
{
    FinestraTesto f;
    f.Show();
    f.Box.setText(QStringLiteral("AB"));
    f.Box.SetFocus();
    f.Box.setSelStart(2);
    f.Box.setLocked(true);
    test::typeText(QStringLiteral("x"), &f.Box);
    EXPECT_EQ(f.Box.Text(), "AB");
    f.Box.setLocked(false);
    // The refused x has left the caret at 2, so this one lands after AB.
    test::typeText(QStringLiteral("x"), &f.Box);
    test::pressKey(vbKeyReturn);
    test::typeText(QStringLiteral("y"));
    EXPECT_EQ(f.Box.Text(), QStringLiteral("ABx\r\ny"));
}

// A letter and its accent pasted apart become one composed letter, as in every other box.
TEST(RichTextBox, APastedAccentJoinsItsLetter)
{
    FinestraTesto f;
    f.Show();
    f.Box.setText(QStringLiteral("AB"));
    f.Box.SetFocus();
    f.Box.setSelStart(2);
    // Each letter is followed by its combining accent: E with U+0301 becomes U+00C9 and A with
    // U+0300 becomes U+00C0, while the bare line feed comes out as CR LF.
    QApplication::clipboard()->setText(QStringLiteral("E\u0301\nA\u0300"));
    test::pressKey(vbKeyV, vbCtrlMask);
    EXPECT_EQ(f.Box.Text(), QStringLiteral("AB\u00C9\r\n\u00C0"));
}

TEST(RichTextBox, SavedAndLoadedAsRichTextOnly)
{
    testsupport::TempDir dir;
    FinestraTesto f;
    f.Show();
    f.Box.setText(QStringLiteral("perché\r\nZ"));
    // Only "perché" gets its own size; the break takes offsets 6 and 7, so Z, checked after
    // loading, is at 8 and still in the base size.
    f.Box.setSelStart(0);
    f.Box.setSelLength(6);
    f.Box.setSelFontSize(7.5);
    const QString file = dir.path() + QStringLiteral("/doc.rtf");
    ASSERT_TRUE(f.Box.SaveFile(file));

    // A second form, so the text and the 7.5 points checked can only come from the file.
    FinestraTesto g;
    g.Show();
    const QString piano = dir.path() + QStringLiteral("/piano.txt");
    QFile p(piano);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("testo\r\n");
    p.close();
    // Both failures, a file that isn't RTF and a missing one, leave the box empty.
    EXPECT_FALSE(g.Box.LoadFile(piano));
    EXPECT_FALSE(g.Box.LoadFile(dir.path() + QStringLiteral("/manca.rtf")));
    EXPECT_EQ(g.Box.Text(), "");
    ASSERT_TRUE(g.Box.LoadFile(file));
    EXPECT_EQ(g.Box.FileName(), file);
    EXPECT_EQ(g.Box.Text(), QStringLiteral("perché\r\nZ"));
    g.Box.setSelStart(0);
    g.Box.setSelLength(6);
    EXPECT_EQ(g.Box.SelFontSize().toDouble(), 7.5);
    g.Box.setSelStart(8);
    g.Box.setSelLength(1);
    EXPECT_EQ(g.Box.SelFontSize().toDouble(), 10.5);
    EXPECT_EQ(g.Box.SelFontName().toString(), "Courier New");
}

// Saved onto a file system that is really full: false with the system's reason, and the file
// chosen keeps what it held (no empty file put in its place).
TEST(RichTextBox, ASaveOnAFullDiskLeavesTheFileAsItWas)
{
    testsupport::DiscoVero disco(256);
    SARVEL_DISCO_VERO(disco);
    FinestraTesto f;
    f.Show();
    f.Box.setText(QString(2000, QLatin1Char('A')));
    const QString file = disco.file(QStringLiteral("EXB00010.rtf"));
    QFile vecchio(file);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("{\\rtf1 VECCHIO}");
    vecchio.close();
    // The old file is written before the disk is filled, as there would be no room for it
    // afterwards.
    disco.riempi();
    int errore = 0;
    EXPECT_FALSE(f.Box.SaveFile(file, &errore));
    EXPECT_EQ(errore, ENOSPC);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), "{\\rtf1 VECCHIO}");
    // Hidden files are listed too, so a partial copy left by the failed save would show.
    EXPECT_EQ(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"EXB00010.rtf", "riempimento"}));
}

TEST(Dialoghi, FontAndPrintAnsweredByTheScriptOrCancelled)
{
    {
        // Without callbacks both dialogs count as cancelled. The inner scope ends this object
        // before the next one is set up.
        test::ScriptedDialogs nessuno;
        EXPECT_FALSE(ShowFont({}).has_value());
        EXPECT_FALSE(ShowPrinter({}).has_value());
    }
    // Both requests are declared before d, whose callbacks hold references to them and copy in
    // what they were asked, for the checks at the end.
    FontDialogRequest chiesto;
    PrintDialogRequest stampa;
    test::ScriptedDialogs d(
        {}, {},
        [&](const FontDialogRequest& r) {
            chiesto = r;
            return std::optional<FontChoice>(FontChoice{QStringLiteral("Arial"), 9, true});
        },
        [&](const PrintDialogRequest& r) {
            stampa = r;
            return std::optional<PrintChoice>(PrintChoice{true});
        });
    const auto font = ShowFont({nullptr, {QStringLiteral("Courier New"), 10.5}});
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->name, "Arial");
    EXPECT_EQ(chiesto.start.size, 10.5);
    const auto scelta = ShowPrinter({nullptr, true, true});
    ASSERT_TRUE(scelta.has_value());
    EXPECT_TRUE(scelta->selection);
    EXPECT_TRUE(stampa.selectionAllowed);
}

TEST(MenuBar, AltLetterRunsATopLevelCommand)
{
    FinestraTesto f;
    f.Show();
    f.Box.SetFocus();
    test::pressKey(vbKeyU, vbAltMask);
    EXPECT_EQ(f.uscite, 1);
    // % stands for Alt; DoEvents lets the sent keys be handled before the count is read.
    SendKeys(QStringLiteral("%U"));
    DoEvents();
    EXPECT_EQ(f.uscite, 2);
    f.Uscita.setEnabled(false);
    test::pressKey(vbKeyU, vbAltMask);
    EXPECT_EQ(f.uscite, 2);
}
