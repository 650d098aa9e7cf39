// Colour chooser with the custom colours kept in the table Colori.
#include "platform/forms/msgbox.h"
#include "platform/forms/testdriver.h"
#include "shared/accesso/Colori.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace shared;

namespace {

// The tables come from the SQL script in the source tree, so the tests run on the schema that
// script declares; Colori and StampantiDogana are the two used here.
QString schemaAbbPrt()
{
    QFile f(testsupport::sourceDir() + "/db/AbbPrtEX.sql");
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// A scripted colour chooser: records the custom colours it was shown, may change some, and answers
// with a colour or a cancel.
struct DialogoFinto {
    // An empty optional stands for Cancel, a colour for OK with that colour chosen.
    std::optional<QColor> risposta;
    // Pairs of slot index and new colour. They are applied on Cancel as well as on OK, and the
    // index must be 0 to 15.
    std::vector<std::pair<int, QColor>> modifiche;
    std::vector<ColoriDialogo> visti;

    forms::ColorDialogResponder funzione()
    {
        // The lambda keeps a pointer to this object, so the object must stay in place for as long
        // as the responder can be called. The copy into visti is made before the changes, so it
        // holds what the caller loaded and not what the script altered.
        return [this](forms::ColorDialogRequest& r) {
            visti.push_back(r.customColors);
            for (const auto& [i, c] : modifiche)
                r.customColors[i] = c;
            return risposta;
        };
    }
};

class ColoriTest : public ::testing::Test {
protected:
    // Only the folder is set: a test that wants the database file calls creaDatabase itself, and
    // two tests start without it. The slash is there because the file name is appended directly to
    // the folder.
    void SetUp() override { avvio.CartellaAbbPrt = tmp_.path() + "/"; }
    void TearDown() override
    {
        // The program state may still hold Colori open, and resetting it closes the table, so this
        // comes before the workspace is reset.
        AzzeraStatoProgramma();
        dao::resetDefaultWorkspace();
    }
    void creaDatabase() { dao::createDatabase(tmp_.file("AbbPrtEX.mdb"), schemaAbbPrt()); }

    // Rows of Colori as (ColInd, ColRgb), read on a database handle of the test's own.
    std::vector<std::pair<int, int>> righe()
    {
        auto db = dao::defaultWorkspace().openDatabase(tmp_.file("AbbPrtEX.mdb"));
        auto rs = db->openSnapshot("SELECT ColInd, ColRgb FROM Colori ORDER BY ColInd");
        std::vector<std::pair<int, int>> r;
        for (; !rs->eof(); rs->moveNext())
            r.emplace_back(rs->field(0).toLong(), rs->field(1).toLong());
        return r;
    }

    testsupport::TempDir tmp_;
    DialogoFinto dialogo_;
    // Declared after dialogo_ because its responder points there; members are destroyed in reverse
    // order, so the responder goes first.
    forms::test::ScriptedDialogs dialoghi_{{}, dialogo_.funzione()};
};

} // namespace

TEST(NumeriColore, LowByteIsRedAndTextHasALeadingBlank)
{
    EXPECT_EQ(NumeroColore(QColor(255, 0, 0)), 255u);
    EXPECT_EQ(NumeroColore(QColor(0, 0, 255)), 0xFF0000u);
    // Blue 192 is C0 in the high byte, green and red 255 fill the two lower ones: 0xC0FFFF.
    EXPECT_EQ(NumeroColore(QColor(255, 255, 192)), 0xC0FFFFu);
    EXPECT_EQ(NumeroColore(Qt::white), 16777215u);
    EXPECT_EQ(ColoreDaNumero(0xC0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(ColoreDaNumero(0), QColor(Qt::black));
    // Zero and positive numbers carry a blank where a minus sign would stand.
    EXPECT_EQ(TestoNumero(255), " 255");
    EXPECT_EQ(TestoNumero(0), " 0");
    EXPECT_EQ(TestoNumero(16777215), " 16777215");
    EXPECT_EQ(TestoNumero(-1), "-1");
}

TEST(NumeriColore, BlockHoldsRedGreenBlueAndAZeroByte)
{
    ColoriDialogo c;
    c.fill(QColor(Qt::black));
    c[0] = QColor(1, 2, 3);
    // Slot i starts at byte 4 * i, so slot 15 fills bytes 60 to 63 with 250, 251, 252 and 0.
    c[15] = QColor(250, 251, 252);
    const BloccoColori b = BloccoDaColori(c);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(b[60], 250);
    EXPECT_EQ(b[62], 252);
    EXPECT_EQ(b[63], 0);
    EXPECT_EQ(ColoriDaBlocco(b), c);
}

TEST_F(ColoriTest, FirstUseShowsBlackAndOkCreatesTheRows)
{
    creaDatabase();
    dialogo_.risposta = QColor(Qt::white);
    EXPECT_EQ(ScegliColore(nullptr), " 16777215");
    ASSERT_EQ(dialogo_.visti.size(), 1u);
    for (const QColor& c : dialogo_.visti[0])
        EXPECT_EQ(c, QColor(Qt::black));
    const auto r = righe();
    // 16 slots of 4 bytes make 64 rows, written on OK even though no custom colour was changed.
    ASSERT_EQ(r.size(), 64u);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(r[i], std::make_pair(i, 0));
    EXPECT_FALSE(TabColoriAperta());
}

TEST_F(ColoriTest, TheResetClosesTheTable)
{
    creaDatabase();
    ApriTabColori();
    ASSERT_TRUE(TabColoriAperta());
    AzzeraStatoProgramma();
    EXPECT_FALSE(TabColoriAperta());
}

TEST_F(ColoriTest, CancelStoresNothing)
{
    creaDatabase();
    dialogo_.risposta = std::nullopt;
    // The change is made in the dialog before the Cancel, so it reaches the request but must not
    // reach the table.
    dialogo_.modifiche = {{0, QColor(9, 9, 9)}};
    EXPECT_EQ(ScegliColore(nullptr), "");
    EXPECT_TRUE(righe().empty());
}

TEST_F(ColoriTest, CustomColoursRoundTrip)
{
    creaDatabase();
    dialogo_.risposta = QColor(255, 0, 0);
    dialogo_.modifiche = {{3, QColor(10, 20, 30)}, {15, QColor(255, 255, 255)}};
    EXPECT_EQ(ScegliColore(nullptr), " 255");

    // The next use, by this or another window, shows them.
    dialogo_.modifiche.clear();
    // The second opening is cancelled, so the rows read below are still those of the first.
    dialogo_.risposta = std::nullopt;
    EXPECT_EQ(ScegliColore(nullptr), "");
    ASSERT_EQ(dialogo_.visti.size(), 2u);
    EXPECT_EQ(dialogo_.visti[1][3], QColor(10, 20, 30));
    EXPECT_EQ(dialogo_.visti[1][15], QColor(255, 255, 255));
    EXPECT_EQ(dialogo_.visti[1][0], QColor(Qt::black));

    const auto r = righe();
    ASSERT_EQ(r.size(), 64u);
    // Slot 3 lies in rows 12 to 15: red 10, green 20, blue 30 and the zero byte.
    EXPECT_EQ(r[12].second, 10);
    EXPECT_EQ(r[13].second, 20);
    EXPECT_EQ(r[14].second, 30);
    EXPECT_EQ(r[15].second, 0);
}

TEST_F(ColoriTest, RowsOutsideTheBlockAreIgnored)
{
    creaDatabase();
    {
        auto db = dao::defaultWorkspace().openDatabase(tmp_.file("AbbPrtEX.mdb"));
        // No row 0; rows 1 and 2 set; -1 and 64 are not part of the block.
        for (auto [i, v] : std::vector<std::pair<int, int>>{{-1, 99}, {1, 200}, {2, 100}, {64, 77}})
            db->execute("INSERT INTO Colori (ColInd, ColRgb) VALUES (?, ?)", {i, v});
    }
    dialogo_.risposta = QColor(Qt::black);
    EXPECT_EQ(ScegliColore(nullptr), " 0");
    // The missing row 0 counts as 0 for red; rows 1 and 2 supply green 200 and blue 100.
    EXPECT_EQ(dialogo_.visti[0][0], QColor(0, 200, 100));
    // The block is written back whole; the stray rows stay as they were.
    const auto r = righe();
    // The 64 rows of the block plus the two strays. In index order -1 comes first and row 0, now
    // added, second, so row 1 is at r[2].
    ASSERT_EQ(r.size(), 66u);
    EXPECT_EQ(r.front(), std::make_pair(-1, 99));
    EXPECT_EQ(r[2], std::make_pair(1, 200));
    EXPECT_EQ(r.back(), std::make_pair(64, 77));
}

TEST_F(ColoriTest, TableThatCannotBeOpenedAsksRetryThenTheDialogStillOpens)
{
    forms::ScriptedResponder risposte;
    // The file does not exist, so the Retry fails too and brings a second box, which the Cancel
    // ends.
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    dialogo_.risposta = QColor(0, 128, 0);
    EXPECT_EQ(ScegliColore(nullptr), " 32768");
    ASSERT_EQ(risposte.shown().size(), 2u);
    const forms::ShownBox& b = risposte.shown()[0];
    EXPECT_TRUE(b.text.startsWith("ERRORE IN APERTURA TABELLA 'COLORI'\n3024: ")) << b.text.toStdString();
    EXPECT_EQ(b.title, b.text);
    EXPECT_EQ(b.buttons, forms::vbRetryCancel | forms::vbExclamation);
    EXPECT_EQ(messaggi.RispostaMsgBox, forms::vbCancel);
    ASSERT_EQ(dialogo_.visti.size(), 1u);
    EXPECT_EQ(dialogo_.visti[0][0], QColor(Qt::black));
    // A failed opening must not leave an empty database behind.
    EXPECT_FALSE(QFile::exists(tmp_.file("AbbPrtEX.mdb")));
}

TEST_F(ColoriTest, RetryOpensTheTableOnceItIsThere)
{
    forms::ScriptedResponder risposte;
    // The hook runs before the box takes its answer, so the file is in place by the time the
    // queued Retry is acted on.
    risposte.onShow = [&](const forms::ShownBox&) {
        creaDatabase();
        risposte.push(forms::vbRetry);
    };
    dialogo_.risposta = QColor(Qt::white);
    EXPECT_EQ(ScegliColore(nullptr), " 16777215");
    EXPECT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(righe().size(), 64u);
}

TEST_F(ColoriTest, PairingTableOpenedBeforeStaysUsable)
{
    creaDatabase();
    tabelleComuni.DbAbbPrt = dao::defaultWorkspace().openDatabase(tmp_.file("AbbPrtEX.mdb"));
    tabelleComuni.RsStampanti = tabelleComuni.DbAbbPrt->openTable("StampantiDogana");
    // The flag is set by hand because the table was opened here directly. Adding a row after the
    // colour choice proves that ScegliColore left the shared database and recordset open.
    tabelleComuni.TabStampantiAperta = true;

    dialogo_.risposta = QColor(Qt::white);
    EXPECT_EQ(ScegliColore(nullptr), " 16777215");
    ASSERT_TRUE(tabelleComuni.DbAbbPrt);
    tabelleComuni.RsStampanti->addNew();
    tabelleComuni.RsStampanti->field("PrtCodice") = "DAU";
    tabelleComuni.RsStampanti->update();
    EXPECT_EQ(tabelleComuni.RsStampanti->recordCount(), 1);
}
